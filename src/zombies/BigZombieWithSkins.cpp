/*
 * Sets up a zombie that walks or runs depending on its animation name, and leaves the rest to the
 * shared Zombie code. Start puts on the skin, stores the one movement routine that fits the name
 * and sets the mass. Coming into view starts that routine and leaving view stops it, while a hit
 * stops it for good through StopAnimation.
 */
#include "zombies/BigZombieWithSkins.h"

#include "platform/core/FieldTraits.h"
#include "platform/routine/Routine.h"

#include "state/CoinManager.h"

void BigZombieWithSkins::Reflect(hw::Fields<BigZombieWithSkins>& f) {
    f.Inherit<Zombie>();
    f("skeletonAnimation", &BigZombieWithSkins::skeletonAnimation)(
        "animationName", &BigZombieWithSkins::animationName)(
        "idleAnimationName", &BigZombieWithSkins::idleAnimationName)("skinName", &BigZombieWithSkins::skinName)(
        "idleAnimationSpeed", &BigZombieWithSkins::idleAnimationSpeed)(
        "walkAnimationSpeed", &BigZombieWithSkins::walkAnimationSpeed)(
        "runAnimationSpeed", &BigZombieWithSkins::runAnimationSpeed)("walkSpeed", &BigZombieWithSkins::walkSpeed)(
        "runSpeed", &BigZombieWithSkins::runSpeed);
}

void BigZombieWithSkins::Start() {
    if (skeletonAnimation) skeletonAnimation->skeleton().SetSkin(skinName);
    // Exact names: any other leaves it without a movement routine, standing where it is.
    if (animationName == "run2")
        moveZombie.Set(Run());
    else if (animationName == "walk")
        moveZombie.Set(Walk());
    // The start weight of 5 with an obstacle coefficient of 2 gives a mass of 10.
    ApplyMassRule(bigZombieWeightCoef, 0.6f);
    // Must follow Set: a zombie seen before Start has nothing to start until the routine is
    // stored.
    MoveIfSeenBeforeStart(&moveZombie);
}

// No foot events: the walk goes on every frame, as the run does.
hw::Routine BigZombieWithSkins::Walk() {
    return Move({skeletonAnimation, &moveZombie, &animationName, &walkAnimationSpeed, &idleAnimationName,
                 &idleAnimationSpeed, &walkSpeed, nullptr});
}

hw::Routine BigZombieWithSkins::Run() {
    return Move({skeletonAnimation, &moveZombie, &animationName, &runAnimationSpeed, &idleAnimationName,
                 &idleAnimationSpeed, &runSpeed, nullptr});
}

void BigZombieWithSkins::StartMove() {
    if (!isZombieDead) moveZombie.Start(*this);
}

void BigZombieWithSkins::StopAnimation() { StopMoving(&moveZombie); }

void BigZombieWithSkins::OnBecameVisible() { ComeIntoView(&moveZombie, skeletonAnimation, roarSoundPlayed); }

void BigZombieWithSkins::OnBecameInvisible() { LeaveView(&moveZombie, skeletonAnimation); }

// The throw is worked out before Hit runs, while the body still exists.
void BigZombieWithSkins::HitZombie() { HitZombie(CarThrow()); }

void BigZombieWithSkins::HitZombie(hw::Vec2 force) { Hit(*this, CoinManager::bigZombieCoins, force); }
