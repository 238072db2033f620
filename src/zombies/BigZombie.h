#pragma once
#include <string>

#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"
#include "zombies/Zombie.h"

// The big one: before its first frame it makes up its mind, once, to walk or to run, and then
// goes at that pace on every frame while it is seen.
class BigZombie : public Zombie {
public:
    hw::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string walkAnimation;
    std::string runAnimation;
    std::string idleAnimation;
    float walkAnimationSpeed = 1.0f;
    float runAnimationSpeed = 1.0f;
    float idleAnimationSpeed = 1.0f;
    float walkingSpeed = 1.0f;
    float runningSpeed = 1.0f;
    hw::ResumableRoutine moveZombie;  // walking
    hw::ResumableRoutine runZombie;   // running
    bool run = false;
    bool roarSoundPlayed = false;

    void HitZombie() override;
    void HitZombie(hw::Vec2 force) override;
    void StartMove();
    void StopAnimation();

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    static void Reflect(hw::Fields<BigZombie>& f);

private:
    hw::ResumableRoutine& Chosen() { return run ? runZombie : moveZombie; }
    hw::Routine Walk();
    hw::Routine Run();
};
