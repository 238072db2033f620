/*
 * Declares a walker whose step depends on a flag that its animation's foot events switch on and
 * off.
 */
#pragma once
#include <string>

#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"
#include "zombies/Zombie.h"

// The plain walker: it steps towards the car only while a foot is on the ground.
class SmallZombie : public Zombie {
public:
    hw::SkeletonAnimation* skeletonAnimation = nullptr;
    std::string walkAnimation;
    std::string idleAnimation;
    float idleAnimationSpeed = 0.7f;
    float walkAnimationSpeed = 1.0f;
    float walkSpeed = 1.0f;
    hw::ResumableRoutine moveZombie;
    // Written by HandleEvent and by Move, which holds its address, so the routine must not run
    // after the zombie is gone.
    bool canMove = false;
    // Stays true after the first sighting, so coming back into view is silent.
    bool roarSoundPlayed = false;

    void HitZombie() override;
    void HitZombie(hw::Vec2 force) override;
    void StartMove();
    void StopAnimation();
    void HandleEvent(const hw::TrackEntry& entry, const hw::EventKey& e);

    void Start() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

    static void Reflect(hw::Fields<SmallZombie>& f);

private:
    hw::Routine Walk();
};
