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
    const SkeletonAnimation* anim = animation();
    if (!anim) return false;
    const Skeleton& skeleton = anim->skeleton();
    if (boundsPose_ != skeleton.poseVersion() || boundsSkeleton_ != &skeleton) {
        boundsPose_ = skeleton.poseVersion();
        boundsSkeleton_ = &skeleton;
        bool any = false;
        Vec2 lo, hi;
        const std::vector<SlotData>& slots = skeleton.data().slots;
        for (size_t i = 0; i < slots.size(); ++i) {
            const RegionAttachment* a = skeleton.attachment(int(i));
            if (!a) continue;
            const Affine2& m = skeleton.bones()[size_t(slots[i].bone)].world;
            for (const Vec2& corner : a->corners) {
                Vec2 c = m.Apply(corner);
                lo = any ? Vec2{std::min(lo.x, c.x), std::min(lo.y, c.y)} : c;
                hi = any ? Vec2{std::max(hi.x, c.x), std::max(hi.y, c.y)} : c;
                any = true;
            }
        }
        hasLocalBounds_ = any;
        if (any) localBounds_ = Bounds::FromMinMax(lo, hi);
    }
    if (!hasLocalBounds_) return false;
    const Affine2 toWorld = transform().LocalToWorld();
    Vec2 mn = localBounds_.Min(), mx = localBounds_.Max();
    const Vec2 box[4] = {toWorld.Apply(mn), toWorld.Apply({mx.x, mn.y}), toWorld.Apply(mx), toWorld.Apply({mn.x, mx.y})};
    Vec2 lo = box[0], hi = box[0];
    for (const Vec2& c : box) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    out = Bounds::FromMinMax(lo, hi);
    return true;
}

}  // namespace hw
