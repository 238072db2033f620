#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"

namespace hw {

// A skeleton file as read (docs/skeleton-format.md): bones, slots, skins, animations and the
// ragdoll's settings. Read once per file and shared by every skeleton made from it. Units are
// those of the object the skeleton is drawn on; angles are degrees, counter-clockwise.

struct BoneData {
    std::string name;
    int parent = -1;  // an earlier bone, or -1 for a root
    float length = 0;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

// A picture fixed to a bone: the sprite's rectangle of `size`, centred at `position` in the
// bone's space, turned and scaled there.
struct RegionAttachment {
    std::string name;
    std::string spriteFile;
    SpriteRef sprite;  // filled in by LoadSkeletonData
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 size;
    // The rectangle's corners in the bone's space: bottom left, bottom right, top right, top left.
    Vec2 corners[4];
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown at the start; empty for none
};

struct SkinData {
    std::string name;
    // The attachments each slot may show in this skin, by slot index.
    std::vector<std::vector<RegionAttachment>> slots;
    const RegionAttachment* Find(int slot, std::string_view attachment) const;
};

// How a key's value goes over to the next key's.
struct CurveSegment {
    enum class Kind { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // the Bezier's control points, 0..1 across the segment
    // The share (0..1) of the change reached at `percent` of the segment's time.
    float Apply(float percent) const;
    // A Bezier's share at evenly spaced times, worked out once when it is read: playing looks it
    // up instead of solving the curve for every bone every frame.
    static constexpr int kSamples = 32;
    std::array<float, kSamples + 1> samples{};
    void Sample();

private:
    // The share at `percent` of the segment's time; `s` is where the search starts on the
    // curve, and where the answer lies on it after.
    float Solve(float percent, float& s) const;
};

struct Keyframe {
    float time = 0;
    Vec2 value;  // a rotation keeps its degrees in x
    CurveSegment curve;
};

struct BoneTimeline {
    enum class Kind { Rotation, Position, Scale };
    Kind kind = Kind::Rotation;
    int bone = 0;
    std::vector<Keyframe> keys;  // by time
    // The keyed value at a time: the first key's before it, the last key's after it.
    Vec2 Evaluate(float time) const;
};

struct EventKey {
    float time = 0;
    std::string name;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> timelines;
    std::vector<EventKey> events;  // by time
};

struct RagdollBoneData {
    int bone = 0;
    int jointParent = -1;  // index into RagdollData::bones of the body it hangs from; -1 for the root
    float thickness = 0.2f;
    bool circle = false;
    bool hasLimits = false;
    float minAngle = 0, maxAngle = 0;  // how far it turns from its setup angle against its joint parent
};

struct RagdollData {
    std::vector<RagdollBoneData> bones;  // the root first, parents before children
    bool empty() const { return bones.empty(); }
};

struct SkeletonData {
    std::string file;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // in drawing order, back to front
    std::vector<SkinData> skins;  // the first is "default", present even when the file has none
    std::vector<AnimationData> animations;
    RagdollData ragdoll;

    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;
    const AnimationData* FindAnimation(std::string_view name) const;
};
using SkeletonDataRef = std::shared_ptr<const SkeletonData>;

struct SkeletonReadResult {
    std::shared_ptr<SkeletonData> data;
    std::string error;  // names the file and the JSON path of what is wrong
};

// Reads a skeleton document. Sprites are named, not loaded. Never throws.
SkeletonReadResult ReadSkeletonData(std::string_view text, const std::string& label);
// Reads resources/<file> once and loads its sprites; null with the reason when it cannot.
SkeletonDataRef LoadSkeletonData(const std::string& file, std::string& error);

template <>
struct FieldTraits<SkeletonDataRef> {
    // "skeletons/name.json": a skeleton file below resources/.
    static bool Read(SkeletonDataRef& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(SkeletonDataRef& dst, const SkeletonDataRef& src, const CopyContext&) { dst = src; }
};

}  // namespace hw
