#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

class HangingZombie;

// The area in front of a hanging zombie: the car entering it drops the zombie.
class HangingZombieTrigger : public hw::Component {
public:
    HangingZombie* hangingZombie = nullptr;

    void OnTriggerEnter2D(hw::Collider2D* other) override;

    static void Reflect(hw::Fields<HangingZombieTrigger>& f);
};
