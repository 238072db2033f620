/*
 * Runs a zombie that either walks in step with its feet or runs without pause, as its animation
 * name decides. Start picks the routine; coming into view starts it and subscribes to the
 * animation's events. The events set canMove, which only the walk reads, so they do not hold a
 * runner back. A hit pays the same coins as a small zombie.
 */
#include "zombies/ZombieWithSkins.h"

#include "platform/core/FieldTraits.h"
#include "platform/routine/Routine.h"

#include "state/CoinManager.h"

void ZombieWithSkins::Reflect(hw::Fields<ZombieWithSkins>& f) {
    f.Inherit<Zombie>();
    f("skeletonAnimation", &ZombieWithSkins::skeletonAnimation)("animationName", &ZombieWithSkins::animationName)(
        "idleAnimationName", &ZombieWithSkins::idleAnimationName)("skinName", &ZombieWithSkins::skinName)(
        "idleAnimationSpeed", &ZombieWithSkins::idleAnimationSpeed)(
        "walkAnimationSpeed", &ZombieWithSkins::walkAnimationSpeed)(
        "runAnimationSpeed", &ZombieWithSkins::runAnimationSpeed)("walkSpeed", &ZombieWithSkins::walkSpeed)(
        "runSpeed", &ZombieWithSkins::runSpeed);
}

void ZombieWithSkins::Start() {
    if (skeletonAnimation) skeletonAnimation->skeleton().SetSkin(skinName);
    // Exact names: any other leaves it without a movement routine, standing where it is.
    if (animationName == "Run")
        moveZombie.Set(Run());
    else if (animationName == "walk")
        moveZombie.Set(Walk());
    // The centre of mass drops by 1.0 here, against 0.6 for SmallZombie, which uses the same
    // weight.
    ApplyMassRule(smallZombieWeightCoef, 1.0f);
    // The routine has to be stored by now, or a zombie seen before Start would stay still.
    MoveIfSeenBeforeStart(&moveZombie);
}

hw::Routine ZombieWithSkins::Walk() {
    return Move({skeletonAnimation, &moveZombie, &animationName, &walkAnimationSpeed, &idleAnimationName,
                 &idleAnimationSpeed, &walkSpeed, &canMove});
}

hw::Routine ZombieWithSkins::Run() {
    // The null takes the place of canMove, and Move then steps on every frame without waiting for
    // a foot.
    return Move({skeletonAnimation, &moveZombie, &animationName, &runAnimationSpeed, &idleAnimationName,
                 &idleAnimationSpeed, &runSpeed, nullptr});
}

void ZombieWithSkins::StartMove() {
    if (!isZombieDead) moveZombie.Start(*this);
}

void ZombieWithSkins::StopAnimation() { StopMoving(&moveZombie); }

void ZombieWithSkins::HandleEvent(const hw::TrackEntry&, const hw::EventKey& e) { FootEvent(e.name, canMove); }

void ZombieWithSkins::OnBecameVisible() {
    ComeIntoView(&moveZombie, skeletonAnimation, roarSoundPlayed);
    ListenToFeet(this, skeletonAnimation);
}

void ZombieWithSkins::OnBecameInvisible() { LeaveView(&moveZombie, skeletonAnimation); }

void ZombieWithSkins::HitZombie() { HitZombie(CarThrow()); }

void ZombieWithSkins::HitZombie(hw::Vec2 force) { Hit(*this, CoinManager::smallZombieCoins, force); }
