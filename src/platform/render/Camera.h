#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace hw {

// An orthographic camera looking down the Z axis. Its view is orthographicSize world units
// from the centre to the top edge; the width follows the screen's aspect. With minAspect set,
// a screen narrower than that aspect (4:3, portrait) keeps the width the view has at that
// aspect, and gains height instead.
class Camera : public Component {
public:
    ~Camera() override;
    float orthographicSize = 5;
    float minAspect = 0;
    Color backgroundColor{0.45f, 0.7f, 0.9f, 1};
    int depth = 0;

    float aspect() const;
    // The half height it sees: orthographicSize, grown on a screen narrower than minAspect.
    float viewSize() const;
    // The world rectangle it sees (a rotated view gives its enclosing box).
    Bounds ViewBounds() const;
    Vec2 ScreenToWorld(Vec2 screenPixels) const;
    Vec2 WorldToScreen(Vec2 world) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera.
    static Camera* main();

    static void Reflect(Fields<Camera>& f);

protected:
    void JoinEngine() override;
    void LeaveEngine() override;
};

}  // namespace hw
