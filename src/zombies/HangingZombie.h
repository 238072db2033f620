#pragma once
#include <string>

#include "platform/core/Reflection.h"
#include "zombies/Zombie.h"

// A zombie hanging over the road. Hit, it is counted and thrown like the others but its own
// body stays; its trigger in front of it drops it, uncounted, when the car comes near.
class HangingZombie : public Zombie {
public:
    hw::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string skinName;
    bool roarSoundPlayed = false;

    void HitZombie() override;
    void HitZombie(hw::Vec2 force) override;
    // Drops it: no force, no count, no coins, no sound.
    void ApplyRagdoll();

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    static void Reflect(hw::Fields<HangingZombie>& f);
};
