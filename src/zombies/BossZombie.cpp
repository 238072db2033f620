/*
 * Plays one looping animation for a zombie that has no movement routine. Each time it comes into
 * view the loop is set again, but the roar is played once. A hit pays the boss's coins and takes
 * its body away.
 */
#include "zombies/BossZombie.h"

#include "platform/core/FieldTraits.h"

#include "state/CoinManager.h"

void BossZombie::Reflect(hw::Fields<BossZombie>& f) {
    f.Inherit<Zombie>();
    f("skeletonAnimation", &BossZombie::skeletonAnimation)("animationName", &BossZombie::animationName)(
        "animationSpeed", &BossZombie::animationSpeed);
}

// A drop of 0 leaves the centre of mass as it is.
void BossZombie::Start() { ApplyMassRule(bossZombieWeightCoef, 0); }

void BossZombie::OnBecameVisible() {
    if (skeletonAnimation) {
        skeletonAnimation->state().SetAnimation(0, animationName, true);
        skeletonAnimation->state().timeScale = animationSpeed;
    }
    RoarOnFirstSight(roarSoundPlayed);
    if (skeletonAnimation) skeletonAnimation->SetEnabled(true);
}

void BossZombie::StopAnimation() { StopMoving(nullptr); }

void BossZombie::HitZombie() { HitZombie(CarThrow()); }

void BossZombie::HitZombie(hw::Vec2 force) { Hit(*this, CoinManager::bossZombieCoins, force); }
