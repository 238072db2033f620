#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

// Holds the four car templates of a level section and makes the live copy of the chosen car.
class CarLoader : public hw::Component {
public:
    hw::GameObject* car1 = nullptr;
    hw::GameObject* car2 = nullptr;
    hw::GameObject* car3 = nullptr;
    hw::GameObject* car4 = nullptr;

    static hw::InstanceSlot<CarLoader> Instance;

    void Awake() override;
    hw::GameObject* GetCar();

    static void Reflect(hw::Fields<CarLoader>& f);
};
