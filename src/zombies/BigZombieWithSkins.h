#pragma once
#include <string>

#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"
#include "zombies/Zombie.h"

// The big one in one of its skeleton's skins: "walk" makes it walk, "run2" run, both at their
// pace on every frame.
class BigZombieWithSkins : public Zombie {
public:
    hw::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string animationName;
    std::string idleAnimationName;
    std::string skinName;
    float idleAnimationSpeed = 0.7f;
    float walkAnimationSpeed = 1.0f;
    float runAnimationSpeed = 1.0f;
    float walkSpeed = 1.0f;
    float runSpeed = 1.0f;
    hw::ResumableRoutine moveZombie;
    bool canMove = false;
    bool roarSoundPlayed = false;

    void HitZombie() override;
    void HitZombie(hw::Vec2 force) override;
    void StartMove();
    void StopAnimation();

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    static void Reflect(hw::Fields<BigZombieWithSkins>& f);

private:
    hw::Routine Walk();
    hw::Routine Run();
};
