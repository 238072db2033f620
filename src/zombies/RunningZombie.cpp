/*
 * Drives a zombie that advances on every frame while it is in view. Start stores the routine made
 * by Run, sightings start it and leaving view stops it. A hit goes through Hit, which counts it,
 * calls StopAnimation and then throws the ragdoll.
 */
#include "zombies/RunningZombie.h"

#include "platform/core/FieldTraits.h"
#include "platform/routine/Routine.h"

#include "state/CoinManager.h"

void RunningZombie::Reflect(hw::Fields<RunningZombie>& f) {
    f.Inherit<Zombie>();
    f("skeletonAnimation", &RunningZombie::skeletonAnimation)("animationName", &RunningZombie::animationName)(
        "idleAnimationName", &RunningZombie::idleAnimationName)("skinName", &RunningZombie::skinName)(
        "idleAnimationSpeed", &RunningZombie::idleAnimationSpeed)(
        "runAnimationSpeed", &RunningZombie::runAnimationSpeed)("runSpeed", &RunningZombie::runSpeed);
}

void RunningZombie::Start() {
    if (skeletonAnimation) skeletonAnimation->skeleton().SetSkin(skinName);
    moveZombie.Set(Run());
    ApplyMassRule(runningZombieWeightCoef, 0.6f);
    // Comes after Set, since a sighting before Start found no routine to start.
    MoveIfSeenBeforeStart(&moveZombie);
}

hw::Routine RunningZombie::Run() {
    // runSpeed is read through its address on every frame, but runAnimationSpeed only once, as the
    // routine begins.
    return Move({skeletonAnimation, &moveZombie, &animationName, &runAnimationSpeed, &idleAnimationName,
                 &idleAnimationSpeed, &runSpeed, nullptr});
}

void RunningZombie::StartMove() {
    if (!isZombieDead) moveZombie.Start(*this);
}

void RunningZombie::StopAnimation() { StopMoving(&moveZombie); }

void RunningZombie::OnBecameVisible() { ComeIntoView(&moveZombie, skeletonAnimation, roarSoundPlayed); }

void RunningZombie::OnBecameInvisible() { LeaveView(&moveZombie, skeletonAnimation); }

void RunningZombie::HitZombie() { HitZombie(CarThrow()); }

void RunningZombie::HitZombie(hw::Vec2 force) { Hit(*this, CoinManager::runningZombieCoins, force); }
