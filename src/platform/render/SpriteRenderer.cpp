#include "platform/render/SpriteRenderer.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace hw {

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
    // The picture's corners in the object's frame, about its pivot, through the object's one
    // world matrix: no angles worked out again, whatever the parents do.
    const std::uint64_t serial = transform().WorldSerial();
    if (serial != boundsSerial_ || sprite.get() != boundsSprite_) {
        Vec2 w = sprite->worldSize();
        Vec2 lo{-sprite->pivot.x * w.x, -sprite->pivot.y * w.y}, hi{lo.x + w.x, lo.y + w.y};
        bounds_ = MappedBox(transform().LocalToWorld(), lo, hi);
        boundsSerial_ = serial;
        boundsSprite_ = sprite.get();
    }
    out = bounds_;
    return true;
}

}  // namespace hw
