#pragma once
#include <string>

#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"
#include "zombies/Zombie.h"

// The fast one: it runs at the car on every frame, heavy and worth the most of the walkers.
class RunningZombie : public Zombie {
public:
    hw::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string animationName;
    std::string idleAnimationName;
    std::string skinName;
    float idleAnimationSpeed = 0.7f;
    float runAnimationSpeed = 1.0f;
    float runSpeed = 1.0f;
    hw::ResumableRoutine moveZombie;
    bool roarSoundPlayed = false;

    void HitZombie() override;
    void HitZombie(hw::Vec2 force) override;
    void StartMove();
    void StopAnimation();

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    static void Reflect(hw::Fields<RunningZombie>& f);

private:
    hw::Routine Run();
};
