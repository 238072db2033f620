/*
 * Holds the crate pictures, the object pools and one list of crate numbers per level in a single
 * component, which other code finds through the static Instance.
 */
#pragma once
#include <vector>

#include "level/ObjectPooler.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"

// The level's registry of pools and crate pictures, for the crate spawners.
class LevelObjectPooler : public hw::Component {
public:
    std::vector<hw::SpriteRef> crateSprites;
    // The pools are plain pointers; this class neither creates nor deletes them.
    std::vector<ObjectPooler*> crateOPs;
    std::vector<ObjectPooler*> woodPlankOPs;
    std::vector<int> level1CrateNumbers;
    std::vector<int> level2CrateNumbers;
    std::vector<int> level3CrateNumbers;
    std::vector<int> level4CrateNumbers;

    static hw::InstanceSlot<LevelObjectPooler> Instance;

    void Awake() override;

    static void Reflect(hw::Fields<LevelObjectPooler>& f);
};
