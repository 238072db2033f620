#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace hw {
class Collider2D;
class Rigidbody2D;
}  // namespace hw

// The base of every zombie kind: its own body and colliders while it is alive, and the two
// ways it can be hit.
class Zombie : public hw::Component {
public:
    std::vector<hw::Collider2D*> colliders;
    hw::Rigidbody2D* _rigidbody2D = nullptr;
    bool ragdollApplied = false;
    bool isZombieDead = false;

    static float smallZombieWeightCoef;
    static float runningZombieWeightCoef;
    static float bigZombieWeightCoef;
    static float hangingZombieWeightCoef;
    static float bossZombieWeightCoef;

    // Hit by the car's body: the throw comes from the car's velocity.
    virtual void HitZombie() = 0;
    // Hit with a given force.
    virtual void HitZombie(hw::Vec2 force) = 0;

    template <class D>
    static void ReflectBase(hw::Fields<D>& f) {
        f("colliders", &Zombie::colliders)("_rigidbody2D", &Zombie::_rigidbody2D);
    }
};
