/*
 * Holds the changeable side of a skeleton on top of shared data: local bone poses, their matrices,
 * the skin worn and the attachment each slot shows. Callers set the local values first and then
 * run UpdateWorldTransform, since the matrices do not follow by themselves. The skin and the
 * attachments are plain pointers into the data that data_ keeps alive.
 */
#include "platform/anim/Skeleton.h"

#include <algorithm>

#include "platform/util/Log.h"

namespace hw {

Skeleton::Skeleton(SkeletonDataRef data) : data_(std::move(data)), bones_(data_->bones.size()) {
    // The data must have at least one skin; the reader puts the default one first.
    skin_ = &data_->skins.front();
    slotAttachments_.resize(data_->slots.size());
    for (size_t i = 0; i < data_->slots.size(); ++i) slotAttachments_[i] = Resolve(int(i), data_->slots[i].attachment);
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = data_->bones[i];
        bones_[i].position = d.position;
        bones_[i].rotation = d.rotation;
        bones_[i].scale = d.scale;
    }
}

void Skeleton::UpdateWorldTransform() {
    ++poseVersion_;
    // One pass is enough because a parent comes before its children in the list, so its matrix
    // already belongs to this pose.
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        if (b.held) {
            b.world = b.heldWorld;
            continue;
        }
        Affine2 local = Affine2::TRS(b.position, b.rotation, b.scale);
        int parent = data_->bones[i].parent;
        b.world = parent >= 0 ? bones_[size_t(parent)].world * local : local;
    }
}

const RegionAttachment* Skeleton::Resolve(int slot, std::string_view attachment) const {
    if (attachment.empty()) return nullptr;
    if (const RegionAttachment* a = skin_->Find(slot, attachment)) return a;
    return data_->skins.front().Find(slot, attachment);
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* next = data_->FindSkin(name);
    if (!next) {
        if (std::find(unknownSkins_.begin(), unknownSkins_.end(), name) == unknownSkins_.end()) {
            unknownSkins_.emplace_back(name);
            Log::Error(data_->file + ": no skin named \"" + std::string(name) + "\"; the skeleton keeps the skin \"" +
                       skin_->name + "\"");
        }
        return false;
    }
    skin_ = next;
    // The pointers lead into the old skin's lists, so each is looked up again by name.
    for (size_t i = 0; i < slotAttachments_.size(); ++i)
        if (const RegionAttachment* shown = slotAttachments_[i]) slotAttachments_[i] = Resolve(int(i), shown->name);
    ++poseVersion_;  // other pictures, other bounds
    return true;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
    int s = data_->FindSlot(slot);
    if (s < 0) return false;
    const RegionAttachment* a = Resolve(s, attachment);
    // An unknown name leaves the slot as it was; only an empty one clears it.
    if (!a && !attachment.empty()) return false;
    slotAttachments_[size_t(s)] = a;
    ++poseVersion_;
    return true;
}

}  // namespace hw
