/*
 * Works out the box a posed skeleton fills in the world, in two cached steps: the pose gives a box
 * in the object's own frame, and the object's transform maps that box into the world. WorldBounds
 * redoes only the step whose input has changed.
 */
#include "platform/anim/SkeletonRenderer.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

namespace hw {

void SkeletonRenderer::Reflect(Fields<SkeletonRenderer>& f) { f.Inherit<Renderer>(); }

void SkeletonRenderer::Awake() { animation_ = GetComponent<SkeletonAnimation>(); }

SkeletonAnimation* SkeletonRenderer::animation() const {
    // Looked up for as long as the reference is empty, so a call before Awake still finds the
    // animation.
    if (!animation_) animation_ = GetComponent<SkeletonAnimation>();
    return animation_.get();
}

bool SkeletonRenderer::WorldBounds(Bounds& out) const {
    const SkeletonAnimation* anim = animation();
    if (!anim) return false;
    const Skeleton& skeleton = anim->skeleton();
    const std::uint64_t serial = transform().WorldSerial();
    if (boundsPose_ == skeleton.poseVersion() && boundsSkeleton_ == &skeleton && serial == worldBoundsSerial_) {
        if (!hasLocalBounds_) return false;
        out = worldBounds_;
        return true;
    }
    // An object that only moved skips the slots. The skeleton's address counts too, as another
    // skeleton may carry the same version number.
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
    // Kept even when nothing is shown, so that the next call answers false from the cache.
    worldBoundsSerial_ = serial;
    if (!hasLocalBounds_) return false;
    worldBounds_ = MappedBox(transform().LocalToWorld(), localBounds_.Min(), localBounds_.Max());
    out = worldBounds_;
    return true;
}

}  // namespace hw
