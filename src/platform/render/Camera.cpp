/*
 * Maps between screen pixels and world units for an orthographic view, and picks the main camera.
 * The conversions and the bounds build on viewSize() and aspect(), which read the current World's
 * screen size at each call, so a resize takes effect without stored state. Cameras enter and leave
 * the RenderRegistry through JoinEngine and LeaveEngine, and main() searches that list.
 */
#include "platform/render/Camera.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/RenderRegistry.h"

namespace hw {

void Camera::Reflect(Fields<Camera>& f) {
    f("orthographicSize", &Camera::orthographicSize)("minAspect", &Camera::minAspect)(
        "backgroundColor", &Camera::backgroundColor)("depth", &Camera::depth);
}

float Camera::aspect() const {
    const World& e = World::Current();
    return e.screenHeight() > 0 ? float(e.screenWidth()) / float(e.screenHeight()) : 1.0f;
}

float Camera::viewSize() const {
    float a = aspect();
    // Dividing by the aspect keeps the width: with size 5 and minAspect 1.5 on a square screen the
    // half height is 7.5, and so is the half width, as 5 * 1.5 gives.
    return minAspect > a ? orthographicSize * minAspect / a : orthographicSize;
}

Bounds Camera::ViewBounds() const {
    float h = viewSize() * 2, w = h * aspect();
    float r = transform().rotation() * kDeg2Rad;
    float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    return {transform().position().xy(), {w * c + h * s, w * s + h * c}};
}

Vec2 Camera::ScreenToWorld(Vec2 px) const {
    const World& e = World::Current();
    float h = viewSize() * 2, w = h * aspect();
    // Pixel y grows downwards and world y upwards, so y is subtracted from 0.5; WorldToScreen
    // undoes these steps in reverse order.
    Vec2 local{(px.x / float(e.screenWidth()) - 0.5f) * w, (0.5f - px.y / float(e.screenHeight())) * h};
    return transform().position().xy() + local.Rotated(transform().rotation());
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const World& e = World::Current();
    float h = viewSize() * 2, w = h * aspect();
    Vec2 local = (world - transform().position().xy()).Rotated(-transform().rotation());
    return {(local.x / w + 0.5f) * float(e.screenWidth()), (0.5f - local.y / h) * float(e.screenHeight())};
}

Camera::~Camera() {
    // The registry may already be gone when a camera is destroyed, hence the lookup that can
    // return null.
    if (RenderRegistry* r = RenderRegistry::CurrentOrNull()) r->Remove(this);
}

void Camera::JoinEngine() { RenderRegistry::Current().Add(this); }
void Camera::LeaveEngine() { RenderRegistry::Current().Remove(this); }

Camera* Camera::main() {
    RenderRegistry* r = RenderRegistry::CurrentOrNull();
    if (!r) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : r->cameras()) {
        // One on its way out (destroyed this frame) no longer counts.
        if (!c->IsAlive() || c->gameObject()->isPendingDestroy()) continue;
        if (c->gameObject()->CompareTag(Tags::kMainCamera)) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace hw
