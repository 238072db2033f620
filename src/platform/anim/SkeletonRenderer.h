#pragma once
#include "platform/anim/SkeletonData.h"
#include "platform/core/Object.h"
#include "platform/render/Renderer.h"

namespace hw {

class SkeletonAnimation;

// Draws the posed skeleton of the SkeletonAnimation on its object: every slot's attachment as a
// picture with its bone's transform and the object's, back to front in slot order, tinted by
// the renderer's colour. Its bounds are those of the attachments as posed, so a thrown ragdoll
// is seen where its limbs are, not where its object stayed.
class SkeletonRenderer : public Renderer {
public:
    bool WorldBounds(Bounds& out) const override;

    // Calls fn(attachment, corners) for each shown attachment in drawing order, with its
    // corners in the world (bottom left, bottom right, top right, top left of the picture).
    template <class Fn>
    void ForEachAttachment(Fn&& fn) const;

    SkeletonAnimation* animation() const;

    static void Reflect(Fields<SkeletonRenderer>& f);

    void Awake() override;

private:
    mutable WeakRef<SkeletonAnimation> animation_;
    // The attachments' box in the object's own frame, for the pose it was worked out for: a
    // zombie standing unseen (animation off) costs the visibility test four points, not its parts.
    mutable Bounds localBounds_;
    mutable bool hasLocalBounds_ = false;
    mutable std::uint64_t boundsPose_ = ~std::uint64_t(0);
    mutable const void* boundsSkeleton_ = nullptr;
    // The world bounds for that pose and the world matrix they were worked out for.
    mutable Bounds worldBounds_;
    mutable std::uint64_t worldBoundsSerial_ = 0;
};

}  // namespace hw

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"

namespace hw {

template <class Fn>
void SkeletonRenderer::ForEachAttachment(Fn&& fn) const {
    const SkeletonAnimation* anim = animation();
    if (!anim) return;
    const Skeleton& skeleton = anim->skeleton();
    const std::vector<SlotData>& slots = skeleton.data().slots;
    const Affine2 toWorld = transform().LocalToWorld();
    for (size_t i = 0; i < slots.size(); ++i) {
        const RegionAttachment* a = skeleton.attachment(int(i));
        if (!a) continue;
        const Affine2 m = toWorld * skeleton.bones()[size_t(slots[i].bone)].world;
        const Vec2 corners[4] = {m.Apply(a->corners[0]), m.Apply(a->corners[1]), m.Apply(a->corners[2]),
                                 m.Apply(a->corners[3])};
        fn(*a, corners);
    }
}

}  // namespace hw
