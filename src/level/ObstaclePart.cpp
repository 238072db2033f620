/*
 * Launches a crate piece with random speed and spin, then retires it on whichever comes first, the
 * timed routine or the exit from view. Both ways end in Vanish, and destroyRoutineIsRunning tells
 * them whether a removal is still pending.
 */
#include "level/ObstaclePart.h"

#include "platform/core/FieldTraits.h"

#include "level/Obstacle.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/util/Random.h"

void ObstaclePart::Reflect(hw::Fields<ObstaclePart>& f) {
    f("obstacle", &ObstaclePart::obstacle)("spriteRenderer", &ObstaclePart::spriteRenderer)("rb2D",
                                                                                            &ObstaclePart::rb2D);
}

void ObstaclePart::AddForce(hw::Vec2 relativeVelocity) {
    if (rb2D) {
        // The factor scales speed and keeps direction: a crate at 10 throws pieces at 8.5 to 18.
        rb2D->SetVelocity(relativeVelocity * hw::Random::Range(0.85f, 1.8f));
        rb2D->SetAngularVelocity(hw::Random::Range(40.0f, 70.0f));
    }
    if (!isActiveAndEnabled()) return;
    // One removal per launch, or the crate would hear of this piece twice.
    if (destroyRoutineIsRunning) StopCoroutine(destroyRoutine_);
    destroyRoutine_ = StartCoroutine(DestroyPartRoutine());
}

hw::Routine ObstaclePart::DestroyPartRoutine() {
    destroyRoutineIsRunning = true;
    co_await hw::WaitSeconds{3};
    Vanish();
}

void ObstaclePart::OnBecameInvisible() {
    if (!destroyRoutineIsRunning) return;
    StopCoroutine(destroyRoutine_);
    Vanish();
}

void ObstaclePart::Vanish() {
    // Cleared before the object is switched off, so an invisibility call that follows finds
    // nothing pending and does not count the piece twice.
    destroyRoutineIsRunning = false;
    if (obstacle) obstacle->AddDestroyedPart();
    gameObject()->SetActive(false);
}
