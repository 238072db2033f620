#pragma once
#include <string>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/routine/ResumableRoutine.h"

// The base of every zombie kind: its own body and colliders while it is alive, the contact rules
// that get it hit, the hit that counts and pays it and throws its ragdoll, and the tip-over death.
class Zombie : public hw::Component {
public:
    hw::SkeletonRagdoll2D* skeletonRagdoll = nullptr;
    std::vector<hw::Collider2D*> colliders;
    // Null from the moment the zombie destroys it.
    hw::Rigidbody2D* _rigidbody2D = nullptr;
    bool ragdollApplied = false;
    bool isZombieDead = false;

    static float smallZombieWeightCoef;
    static float runningZombieWeightCoef;
    static float bigZombieWeightCoef;
    static float hangingZombieWeightCoef;
    static float bossZombieWeightCoef;

    // Hit by the car's body: the throw comes from the car's velocity.
    virtual void HitZombie() = 0;
    // Hit with a given force.
    virtual void HitZombie(hw::Vec2 force) = 0;

    // The tip-over death: the ragdoll is pushed down; nothing is counted, paid or heard.
    void KillZombie();
    // The contact handler: the car (layer 8) and the zombie hitters (layer 21) hit it once.
    void OnCollisionEnter2D(const hw::Collision2D& collision) final;
    void OnDestroy() override;

    // The mass of its own body; once the body is destroyed, the mass it had, so the throw of
    // the hit that destroyed it (and any later shot) still reads it.
    float BodyMass() const;

    template <class D>
    static void ReflectBase(hw::Fields<D>& f) {
        f("skeletonRagdoll", &Zombie::skeletonRagdoll)("colliders", &Zombie::colliders)(
            "_rigidbody2D", &Zombie::_rigidbody2D);
    }

protected:
    // The common hit up to the stop: false when the ragdoll is already applied and the hit is
    // ignored; else it is counted and paid as `coins` and the splat is heard.
    bool BeginHit(int coins);
    // The common hit after the stop: the ragdoll dropped and pushed by `force`.
    void EndHit(hw::Vec2 force);
    // The whole common hit of a kind that stops when hit.
    template <class Kind>
    void Hit(Kind& kind, int coins, hw::Vec2 force) {
        if (!BeginHit(coins)) return;
        kind.StopAnimation();
        EndHit(force);
    }
    // Colliders off, ragdoll applied.
    void DropRagdoll();
    // The throw of a hit by the car: its velocity times this zombie's mass times 250.
    hw::Vec2 CarThrow() const;
    // Each kind's weight times the car's obstacle weight, for the body and the ragdoll's root;
    // the body's centre of mass lowered by `centreDrop` first.
    void ApplyMassRule(float weightCoef, float centreDrop);
    // Dead for good: the movement routine stops (it may be null) and the body goes at the end
    // of the frame.
    void StopMoving(hw::ResumableRoutine* routine);
    void RoarOnFirstSight(bool& roarSoundPlayed);
    // The foot events of a walking animation: a foot down lets the zombie advance, a foot up
    // holds it.
    static void FootEvent(const std::string& name, bool& canMove);
    // Subscribes the kind's HandleEvent to the animation's events (once, however often seen).
    template <class Kind>
    void ListenToFeet(Kind* kind, hw::SkeletonAnimation* animation) {
        if (!animation) return;
        animation->state().Subscribe(
            this, [kind](const hw::TrackEntry& entry, const hw::EventKey& e) { kind->HandleEvent(entry, e); });
        listenedTo_ = animation;
    }

    // What a movement routine plays and how fast it goes; the fields are read as they are on
    // every frame, so designers' changes take effect at once.
    struct Gait {
        hw::SkeletonAnimation* skeleton = nullptr;
        hw::ResumableRoutine* routine = nullptr;  // the routine itself, stopped by a tip-over
        const std::string* animation = nullptr;
        const float* animationSpeed = nullptr;
        const std::string* idleAnimation = nullptr;
        const float* idleAnimationSpeed = nullptr;
        const float* speed = nullptr;
        bool* canMove = nullptr;  // null: it moves on every frame
    };
    // Walks (with foot events) or runs along the zombie's negative x axis, one step a frame,
    // until its body is gone (then it idles) or it tips over (then it dies).
    hw::Routine Move(Gait gait);
    // Seen: switched on, it roars the first time, goes on moving unless dead, animates again.
    void ComeIntoView(hw::ResumableRoutine* routine, hw::SkeletonAnimation* animation, bool& roarSoundPlayed);
    // A zombie made during a frame may be seen before its first frame, when it has no routine
    // yet: its Start then sets off what the sighting could not.
    void MoveIfSeenBeforeStart(hw::ResumableRoutine* routine);
    // Out of sight: it stands still, and a dead one is switched off.
    void LeaveView(hw::ResumableRoutine* routine, hw::SkeletonAnimation* animation);

private:
    float bodyMass_ = 0;
    bool seenBeforeStart_ = false;
    hw::WeakRef<hw::SkeletonAnimation> listenedTo_;
};
