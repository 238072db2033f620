#include "platform/anim/SkeletonRenderer.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

namespace hw {

HW_REGISTER_COMPONENT(SkeletonRenderer);

void SkeletonRenderer::Reflect(Fields<SkeletonRenderer>& f) { f.Inherit<Renderer>(); }

void SkeletonRenderer::Awake() { animation_ = GetComponent<SkeletonAnimation>(); }

SkeletonAnimation* SkeletonRenderer::animation() const {
    if (!animation_) animation_ = GetComponent<SkeletonAnimation>();
    return animation_.get();
}

bool SkeletonRenderer::WorldBounds(Bounds& out) const {
    bool any = false;
    Vec2 lo, hi;
    ForEachAttachment([&](const RegionAttachment&, const Vec2(&corners)[4]) {
        for (const Vec2& c : corners) {
            lo = any ? Vec2{std::min(lo.x, c.x), std::min(lo.y, c.y)} : c;
            hi = any ? Vec2{std::max(hi.x, c.x), std::max(hi.y, c.y)} : c;
            any = true;
        }
    });
    if (any) out = Bounds::FromMinMax(lo, hi);
    return any;
}

}  // namespace hw
