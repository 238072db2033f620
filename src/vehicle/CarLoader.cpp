#include "vehicle/CarLoader.h"

#include "platform/core/GameObject.h"
#include "state/GameData.h"

HW_REGISTER_COMPONENT(CarLoader);

hw::InstanceSlot<CarLoader> CarLoader::Instance;

void CarLoader::Awake() { Instance.TryRegister(this); }

hw::GameObject* CarLoader::GetCar() {
    switch (GameData::actualCarIndex) {
        case 0: return hw::Instantiate(car1);
        case 1: return hw::Instantiate(car2);
        case 2: return hw::Instantiate(car3);
        default: return hw::Instantiate(car4);
    }
}
