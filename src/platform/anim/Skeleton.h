#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/SkeletonData.h"
#include "platform/core/Math.h"

namespace hw {

// A bone's pose: local to its parent bone, and the matrix into the skeleton's space (the space
// of the object it is drawn on) that UpdateWorldTransform works out from it.
struct Bone {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Affine2 world;
    // A bone a ragdoll body carries takes its matrix from there, not from its parent.
    bool held = false;
    Affine2 heldWorld;
};

// One posable copy of a skeleton: its bones, the skin it wears and what each slot shows.
class Skeleton {
public:
    explicit Skeleton(SkeletonDataRef data);

    const SkeletonData& data() const { return *data_; }
    const SkeletonDataRef& dataRef() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    int FindBone(std::string_view name) const { return data_->FindBone(name); }

    // Every bone back to its setup position, rotation and scale.
    void SetToSetupPose();
    void UpdateWorldTransform();
    // Counts the poses worked out, so what depends on the pose knows when to work again.
    std::uint64_t poseVersion() const { return poseVersion_; }

    const SkinData& skin() const { return *skin_; }
    // Wears a skin by name; each slot keeps showing the attachment of the same name, from the
    // new skin or else the default one. An unknown name is logged (once) and changes nothing.
    bool SetSkin(std::string_view name);
    // What a slot shows: from the skin, else the default skin; null for nothing.
    const RegionAttachment* attachment(int slot) const { return slotAttachments_[size_t(slot)]; }
    // Shows the named attachment in a slot ("" for none); false when there is no such one.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

private:
    const RegionAttachment* Resolve(int slot, std::string_view attachment) const;

    SkeletonDataRef data_;
    std::vector<Bone> bones_;
    std::uint64_t poseVersion_ = 0;
    const SkinData* skin_;
    std::vector<const RegionAttachment*> slotAttachments_;
    std::vector<std::string> unknownSkins_;  // already reported
};

}  // namespace hw
