#include "platform/render/SpriteRenderer.h"

#include "platform/core/FieldTraits.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace hw {

HW_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::Reflect(Fields<SpriteRenderer>& f) {
    f.Inherit<Renderer>();
    f("sprite", &SpriteRenderer::sprite)("flipX", &SpriteRenderer::flipX)("flipY", &SpriteRenderer::flipY);

}

Vec2 SpriteRenderer::DrawnSize() const {
    if (!sprite) return {};
    Vec2 s = transform().lossyScale();
    Vec2 w = sprite->worldSize();
    return {std::fabs(w.x * s.x), std::fabs(w.y * s.y)};
}

bool SpriteRenderer::WorldBounds(Bounds& out) const {
    if (!sprite) return false;
    Vec2 size = DrawnSize();
    // The box around the picture as it is turned about its pivot.
    Vec2 pivotOffset{(0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y};
    float r = transform().rotation() * kDeg2Rad, c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    Vec2 center = transform().position().xy() + pivotOffset.Rotated(transform().rotation());
    out = {center, {size.x * c + size.y * s, size.x * s + size.y * c}};
    return true;
}

}  // namespace hw
