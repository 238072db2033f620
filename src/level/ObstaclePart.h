#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"

namespace hw {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace hw
class Obstacle;

// One piece of a broken crate: it flies off with the crate's velocity and goes after three
// seconds of game time, or sooner when it leaves the view.
class ObstaclePart : public hw::Component {
public:
    Obstacle* obstacle = nullptr;
    hw::SpriteRenderer* spriteRenderer = nullptr;
    hw::Rigidbody2D* rb2D = nullptr;
    bool destroyRoutineIsRunning = false;

    // Launches the piece with the crate's velocity and starts its removal.
    void AddForce(hw::Vec2 relativeVelocity);
    void OnBecameInvisible() override;

    static void Reflect(hw::Fields<ObstaclePart>& f);

private:
    hw::Routine DestroyPartRoutine();
    void Vanish();

    hw::RoutineHandle destroyRoutine_;
};
