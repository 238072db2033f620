#pragma once
#include <string>

#include "platform/core/Reflection.h"
#include "zombies/Zombie.h"

// The boss: the heaviest and best paid, it stands its ground and never leaves the scene.
class BossZombie : public Zombie {
public:
    hw::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string animationName;
    float animationSpeed = 1.0f;
    bool roarSoundPlayed = false;

    void HitZombie() override;
    void HitZombie(hw::Vec2 force) override;
    void StopAnimation();

    void Start() override;
    void OnBecameVisible() override;

    static void Reflect(hw::Fields<BossZombie>& f);
};
