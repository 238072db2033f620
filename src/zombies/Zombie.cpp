/*
 * Carries out what the zombie kinds share: being hit, dying, moving, and going in and out of view.
 * A contact marks the zombie dead and calls the kind's HitZombie, which counts and pays through
 * BeginHit and throws the ragdoll through EndHit. Two flags keep this in order: ragdollApplied
 * lets only one death through, and isZombieDead keeps ComeIntoView from starting the movement
 * routine again. The body may be gone while the zombie still exists, so code that uses it tests
 * the pointer first.
 */
#include "zombies/Zombie.h"

#include "platform/core/ClassState.h"

#include "level/Layers.h"
#include "level/LevelController.h"
#include "level/RunStats.h"
#include "level_ui/LevelMusicController.h"
#include "platform/anim/SkeletonRagdoll2D.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "vehicle/CarController.h"

HW_STATE(Zombie, smallZombieWeightCoef, 2.0f);
HW_STATE(Zombie, runningZombieWeightCoef, 20.0f);
HW_STATE(Zombie, bigZombieWeightCoef, 5.0f);
HW_STATE(Zombie, hangingZombieWeightCoef, 4.0f);
HW_STATE(Zombie, bossZombieWeightCoef, 30.0f);

namespace {
// Null when there is no level controller or it has no music; the callers then stay silent.
LevelMusicController* Music() {
    LevelController* run = LevelController::Instance.get();
    return run ? run->levelMusicController : nullptr;
}
}  // namespace

float Zombie::BodyMass() const { return _rigidbody2D ? _rigidbody2D->GetMass() : bodyMass_; }

void Zombie::OnCollisionEnter2D(const hw::Collision2D& collision) {
    if (ragdollApplied) return;
    // The rules read the collider of the first contact point; a contact without one is let be.
    if (collision.contactCount < 1 || !collision.collider) return;
    const hw::Collider2D* other = collision.collider;
    const int layer = other->gameObject()->layer();
    if (layer == Layers::kCar && !isZombieDead) {
        // Set before the hit, so another contact in the meantime finds it dead.
        isZombieDead = true;
        HitZombie();
        return;
    }
    if (layer == Layers::kZombieHitter && !isZombieDead) {
        isZombieDead = true;
        // Pushed across the hitter's parent's x axis; a hitter at the root pushes across its own.
        const hw::Transform* parent = other->transform().parent();
        hw::Vec2 r = (parent ? *parent : other->transform()).right();
        // A quarter turn of the axis: right (1, 0) gives (0, 1), and with a mass of 2 the force is
        // (0, 5000).
        HitZombie(hw::Vec2{-r.y, r.x} * (BodyMass() * 2500));
    }
}

bool Zombie::BeginHit(int coins) {
    if (ragdollApplied) return false;
    ragdollApplied = true;
    LevelController::zombiesHit += 1;
    LevelController::zombieCoins += coins;
    RunStats::CountZombieHit(type().name);
    if (LevelMusicController* music = Music()) music->PlayZombieSplatSound();
    return true;
}

void Zombie::DropRagdoll() {
    for (hw::Collider2D* c : colliders)
        if (c) c->SetEnabled(false);
    if (skeletonRagdoll) skeletonRagdoll->Apply();
}

void Zombie::EndHit(hw::Vec2 force) {
    DropRagdoll();
    hw::Rigidbody2D* root = skeletonRagdoll ? skeletonRagdoll->RootRigidbody() : nullptr;
    if (root) root->AddForce(force, hw::ForceMode::Force);
}

void Zombie::KillZombie() {
    if (ragdollApplied) return;
    ragdollApplied = true;
    EndHit({0, -1500});
}

hw::Vec2 Zombie::CarThrow() const {
    LevelController* run = LevelController::Instance.get();
    const hw::Rigidbody2D* car = run && run->carController ? run->carController->carBody : nullptr;
    // A car moving at (10, 0) and a mass of 2 give (5000, 0); without a car the throw is zero.
    return car ? car->velocity() * BodyMass() * 250 : hw::Vec2{};
}

void Zombie::ApplyMassRule(float weightCoef, float centreDrop) {
    // The kind's counter is there before the first hit, which then allocates nothing.
    RunStats::zombiesByKind.try_emplace(type().name, 0);
    const float mass = weightCoef * float(LevelController::obstacleWeightsCoef);
    if (_rigidbody2D) {
        if (centreDrop != 0) {
            hw::Vec2 centre = _rigidbody2D->localCenterOfMass();
            _rigidbody2D->useCustomCenterOfMass = true;
            // A centre at (0, 1) with a drop of 0.6 moves to (0, 0.4).
            _rigidbody2D->centerOfMass = centre - hw::Vec2{0, centreDrop};
        }
        _rigidbody2D->SetMass(mass);
    }
    if (skeletonRagdoll) skeletonRagdoll->rootMass = mass;
}

void Zombie::StopMoving(hw::ResumableRoutine* routine) {
    isZombieDead = true;
    if (routine) routine->Stop();
    if (_rigidbody2D) {
        // Kept for BodyMass before the pointer is cleared; a second call finds no body and leaves
        // the value alone.
        bodyMass_ = _rigidbody2D->GetMass();
        hw::Destroy(_rigidbody2D);
        _rigidbody2D = nullptr;
    }
}

void Zombie::RoarOnFirstSight(bool& roarSoundPlayed) {
    if (roarSoundPlayed) return;
    if (LevelMusicController* music = Music()) music->PlayZombieRoarSound();
    roarSoundPlayed = true;
}

void Zombie::FootEvent(const std::string& name, bool& canMove) {
    // Other event names leave the flag as it was.
    if (name == "nohadole")
        canMove = true;
    else if (name == "nohahore")
        canMove = false;
}

hw::Routine Zombie::Move(Gait g) {
    hw::AnimationState* state = g.skeleton ? &g.skeleton->state() : nullptr;
    if (g.canMove) *g.canMove = false;
    if (state) {
        state->SetAnimation(0, *g.animation, true);
        state->timeScale = *g.animationSpeed;
    }
    for (;;) {
        // Without a body there is nothing to move, so the routine switches to the idle loop and
        // ends.
        if (!_rigidbody2D) {
            if (state) {
                state->SetAnimation(0, *g.idleAnimation, true);
                state->timeScale = *g.idleAnimationSpeed;
            }
            co_return;
        }
        if (!g.canMove || *g.canMove) {
            // At speed 2, a frame of 0.02 seconds moves it 0.04 against its right axis.
            hw::Vec2 back = transform().right() * (*g.speed * hw::Time::deltaTime());
            _rigidbody2D->MovePosition(_rigidbody2D->position() - back);
        }
        float z = hw::WrapDegrees360(transform().rotation());
        // Tipped over one way only: 80 degrees counts, 280 does not, nor do 60 and 100 themselves.
        if (z > 60 && z < 100) {
            StopMoving(g.routine);
            // Still takes effect, because StopMoving sets isZombieDead but not ragdollApplied, the
            // flag KillZombie tests.
            KillZombie();
        }
        co_await hw::NextFrame{};
    }
}

void Zombie::ComeIntoView(hw::ResumableRoutine* routine, hw::SkeletonAnimation* animation, bool& roarSoundPlayed) {
    gameObject()->SetActive(true);
    RoarOnFirstSight(roarSoundPlayed);
    if (!started()) seenBeforeStart_ = true;
    if (!isZombieDead && routine) routine->Start(*this);
    if (animation) animation->SetEnabled(true);
}

void Zombie::MoveIfSeenBeforeStart(hw::ResumableRoutine* routine) {
    if (seenBeforeStart_ && !isZombieDead && routine) routine->Start(*this);
    seenBeforeStart_ = false;
}

void Zombie::LeaveView(hw::ResumableRoutine* routine, hw::SkeletonAnimation* animation) {
    if (routine) routine->Stop();
    if (animation) animation->SetEnabled(false);
    // Both flags are tested because HangingZombie's drop sets only ragdollApplied.
    if (isZombieDead || ragdollApplied) gameObject()->SetActive(false);
}

void Zombie::OnDestroy() {
    // The animation may outlive this component; its events must not reach it then.
    if (hw::SkeletonAnimation* a = listenedTo_.getEvenIfDestroying()) a->state().Unsubscribe(this);
}
