#include "platform/render/Camera.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hw {

void Camera::Reflect(Fields<Camera>& f) {
    f("orthographicSize", &Camera::orthographicSize)("minAspect", &Camera::minAspect)(
        "backgroundColor", &Camera::backgroundColor)("depth", &Camera::depth);
}

float Camera::aspect() const {
    Engine& e = Engine::Current();
    return e.screenHeight() > 0 ? float(e.screenWidth()) / float(e.screenHeight()) : 1.0f;
}

float Camera::viewSize() const {
    float a = aspect();
    return minAspect > a ? orthographicSize * minAspect / a : orthographicSize;
}

Bounds Camera::ViewBounds() const {
    float h = viewSize() * 2, w = h * aspect();
    float r = transform().rotation() * kDeg2Rad;
    float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    return {transform().position().xy(), {w * c + h * s, w * s + h * c}};
}

Vec2 Camera::ScreenToWorld(Vec2 px) const {
    Engine& e = Engine::Current();
    float h = viewSize() * 2, w = h * aspect();
    Vec2 local{(px.x / float(e.screenWidth()) - 0.5f) * w, (0.5f - px.y / float(e.screenHeight())) * h};
    return transform().position().xy() + local.Rotated(transform().rotation());
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    Engine& e = Engine::Current();
    float h = viewSize() * 2, w = h * aspect();
    Vec2 local = (world - transform().position().xy()).Rotated(-transform().rotation());
    return {(local.x / w + 0.5f) * float(e.screenWidth()), (0.5f - local.y / h) * float(e.screenHeight())};
}

Camera::~Camera() {
    if (Engine* e = Engine::CurrentOrNull()) e->UnregisterCamera(this);
}

void Camera::JoinEngine() { Engine::Current().RegisterCamera(this); }
void Camera::LeaveEngine() { Engine::Current().UnregisterCamera(this); }

Camera* Camera::main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : e->cameras()) {
        // One on its way out (destroyed this frame) no longer counts.
        if (!c->IsAlive() || c->gameObject()->isPendingDestroy()) continue;
        if (c->gameObject()->CompareTag(Tags::kMainCamera)) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace hw
