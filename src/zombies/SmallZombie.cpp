/*
 * Moves a zombie in time with its feet. The animation's events reach HandleEvent, which sets
 * canMove, and the routine from Walk reads that flag on each frame before it takes a step.
 * ListenToFeet subscribes when the zombie comes into view, and OnDestroy in the base ends the
 * subscription.
 */
#include "zombies/SmallZombie.h"

#include "platform/core/FieldTraits.h"
#include "platform/routine/Routine.h"

#include "state/CoinManager.h"

void SmallZombie::Reflect(hw::Fields<SmallZombie>& f) {
    f.Inherit<Zombie>();
    f("skeletonAnimation", &SmallZombie::skeletonAnimation)("walkAnimation", &SmallZombie::walkAnimation)(
        "idleAnimation", &SmallZombie::idleAnimation)("idleAnimationSpeed", &SmallZombie::idleAnimationSpeed)(
        "walkAnimationSpeed", &SmallZombie::walkAnimationSpeed)("walkSpeed", &SmallZombie::walkSpeed);
}

void SmallZombie::Start() {
    moveZombie.Set(Walk());
    ApplyMassRule(smallZombieWeightCoef, 0.6f);
    MoveIfSeenBeforeStart(&moveZombie);
}

hw::Routine SmallZombie::Walk() {
    // Move clears canMove as it begins, so the zombie stands until the first foot-down event.
    return Move({skeletonAnimation, &moveZombie, &walkAnimation, &walkAnimationSpeed, &idleAnimation,
                 &idleAnimationSpeed, &walkSpeed, &canMove});
}

void SmallZombie::StartMove() {
    // StopMoving marks it dead, so a hit zombie cannot be set going again here.
    if (!isZombieDead) moveZombie.Start(*this);
}

void SmallZombie::StopAnimation() { StopMoving(&moveZombie); }

void SmallZombie::HandleEvent(const hw::TrackEntry&, const hw::EventKey& e) { FootEvent(e.name, canMove); }

void SmallZombie::OnBecameVisible() {
    ComeIntoView(&moveZombie, skeletonAnimation, roarSoundPlayed);
    ListenToFeet(this, skeletonAnimation);
}

void SmallZombie::OnBecameInvisible() { LeaveView(&moveZombie, skeletonAnimation); }

void SmallZombie::HitZombie() { HitZombie(CarThrow()); }

void SmallZombie::HitZombie(hw::Vec2 force) { Hit(*this, CoinManager::smallZombieCoins, force); }
