/*
 * Gives a skin and a mass to a zombie with no movement routine, and lets either a hit or a drop
 * apply its ragdoll.
 */
#include "zombies/HangingZombie.h"

#include "platform/core/FieldTraits.h"

#include "state/CoinManager.h"

void HangingZombie::Reflect(hw::Fields<HangingZombie>& f) {
    f.Inherit<Zombie>();
    f("skeletonAnimation", &HangingZombie::skeletonAnimation)("skinName", &HangingZombie::skinName);
}

void HangingZombie::Start() {
    if (skeletonAnimation) skeletonAnimation->skeleton().SetSkin(skinName);
    ApplyMassRule(hangingZombieWeightCoef, 0.6f);
}

void HangingZombie::OnBecameVisible() { ComeIntoView(nullptr, skeletonAnimation, roarSoundPlayed); }

void HangingZombie::OnBecameInvisible() { LeaveView(nullptr, skeletonAnimation); }

void HangingZombie::ApplyRagdoll() {
    // Shares the flag with BeginHit, so whichever comes first wins: a zombie already dropped pays
    // no coins when the car hits it.
    if (ragdollApplied) return;
    ragdollApplied = true;
    DropRagdoll();
}

void HangingZombie::HitZombie() { HitZombie(CarThrow()); }

// Its body stays where it hangs, and it is not marked dead by the hit itself.
void HangingZombie::HitZombie(hw::Vec2 force) {
    if (BeginHit(CoinManager::hangingZombieCoins)) EndHit(force);
}
