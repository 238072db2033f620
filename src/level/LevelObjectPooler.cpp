/*
 * Publishes the component as the shared Instance when it wakes, and lists seven fields by name for
 * reflection: the crate sprites, crateOPs, woodPlankOPs and one set of crate numbers for each of
 * levels 1 to 4.
 */
#include "level/LevelObjectPooler.h"

#include "platform/core/ClassState.h"

#include "platform/core/FieldTraits.h"

void LevelObjectPooler::Reflect(hw::Fields<LevelObjectPooler>& f) {
    f("crateSprites", &LevelObjectPooler::crateSprites)("crateOPs", &LevelObjectPooler::crateOPs)(
        "woodPlankOPs", &LevelObjectPooler::woodPlankOPs)("level1CrateNumbers", &LevelObjectPooler::level1CrateNumbers)(
        "level2CrateNumbers", &LevelObjectPooler::level2CrateNumbers)(
        "level3CrateNumbers", &LevelObjectPooler::level3CrateNumbers)(
        "level4CrateNumbers", &LevelObjectPooler::level4CrateNumbers);

}

HW_STATE(LevelObjectPooler, Instance);

void LevelObjectPooler::Awake() { Instance.TryRegister(this); }
