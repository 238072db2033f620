/*
 * Sets up a zombie that either walks or runs, leaving movement, hits and visibility to shared
 * helpers. Start prepares both routines and picks one at random, and the later calls act on the
 * picked one.
 */
#include "zombies/BigZombie.h"

#include "platform/core/FieldTraits.h"

#include "platform/routine/Routine.h"
#include "platform/util/Random.h"
#include "state/CoinManager.h"

void BigZombie::Reflect(hw::Fields<BigZombie>& f) {
    f.Inherit<Zombie>();
    f("skeletonAnimation", &BigZombie::skeletonAnimation)("walkAnimation", &BigZombie::walkAnimation)(
        "runAnimation", &BigZombie::runAnimation)("idleAnimation", &BigZombie::idleAnimation)(
        "walkAnimationSpeed", &BigZombie::walkAnimationSpeed)("runAnimationSpeed", &BigZombie::runAnimationSpeed)(
        "idleAnimationSpeed", &BigZombie::idleAnimationSpeed)("walkingSpeed", &BigZombie::walkingSpeed)(
        "runningSpeed", &BigZombie::runningSpeed);
}

void BigZombie::Start() {
    // 50 chances in 99 to run.
    run = hw::Random::Range(0, 99) <= 49;
    // Both routines are prepared whatever the choice, which only decides the one to be used.
    moveZombie.Set(Walk());
    runZombie.Set(Run());
    ApplyMassRule(bigZombieWeightCoef, 0.6f);
    // Stays last because it is handed the chosen routine, so the choice and both routines must be
    // in place.
    MoveIfSeenBeforeStart(&Chosen());
}

hw::Routine BigZombie::Walk() {
    // Names and speeds are passed by address, so these fields must live as long as the routine.
    return Move({skeletonAnimation, &moveZombie, &walkAnimation, &walkAnimationSpeed, &idleAnimation,
                 &idleAnimationSpeed, &walkingSpeed, nullptr});
}

hw::Routine BigZombie::Run() {
    return Move({skeletonAnimation, &runZombie, &runAnimation, &runAnimationSpeed, &idleAnimation,
                 &idleAnimationSpeed, &runningSpeed, nullptr});
}

void BigZombie::StartMove() {
    // Keeps a dead zombie from being set moving again.
    if (!isZombieDead) Chosen().Start(*this);
}

void BigZombie::StopAnimation() { StopMoving(&Chosen()); }

// Seen, it starts (or goes on with) the routine it chose, as its StartMove does.
void BigZombie::OnBecameVisible() { ComeIntoView(&Chosen(), skeletonAnimation, roarSoundPlayed); }

void BigZombie::OnBecameInvisible() { LeaveView(&Chosen(), skeletonAnimation); }

// A hit without a force of its own takes CarThrow's, then goes through the same path as a gunshot.
void BigZombie::HitZombie() { HitZombie(CarThrow()); }

void BigZombie::HitZombie(hw::Vec2 force) { Hit(*this, CoinManager::bigZombieCoins, force); }
