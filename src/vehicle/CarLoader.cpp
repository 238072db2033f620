/*
 * Creates a new copy of the car template that matches the chosen car index.
 */
#include "vehicle/CarLoader.h"

#include "platform/core/ClassState.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "state/GameData.h"

void CarLoader::Reflect(hw::Fields<CarLoader>& f) {
    f("car1", &CarLoader::car1)("car2", &CarLoader::car2)("car3", &CarLoader::car3)("car4", &CarLoader::car4);

}

HW_STATE(CarLoader, Instance);

void CarLoader::Awake() { Instance.TryRegister(this); }

hw::GameObject* CarLoader::GetCar() {
    switch (GameData::actualCarIndex) {
        case 0: return hw::Instantiate(car1);
        case 1: return hw::Instantiate(car2);
        case 2: return hw::Instantiate(car3);
        // Every index other than 0, 1 and 2 ends up here, so an unexpected value selects car4
        // instead of failing.
        default: return hw::Instantiate(car4);
    }
}
