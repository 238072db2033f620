/*
 * Turns a skeleton's JSON text into checked SkeletonData, and serves the lookups and curve values
 * that playing needs from it. Bones, slots, skins, animations and ragdoll are read in that order,
 * because the later sections refer to earlier ones by name and are stored with indices. The first
 * problem ends the read: each step returns false up the chain and the message stays in the reader.
 * Loading from a file adds the sprites and a cache shared between threads. Curves are sampled
 * while reading, so that evaluating a timeline is a search among its keys and a table lookup.
 */
#include "platform/anim/SkeletonData.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/util/JsonText.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"

namespace hw {

namespace {

using json = nlohmann::json;

// Reads one document; the first problem found is kept, with the JSON path that leads to it.
class Reader {
public:
    explicit Reader(std::string label) : label_(std::move(label)) {}

    bool Read(const json& doc, SkeletonData& out);
    const std::string& error() const { return error_; }

private:
    // Returns false in every case, so a check can report and leave in one statement. With a path
    // the text reads like "label: bones[2].name: message"; a problem of the whole document has an
    // empty path and leaves that part out.
    bool Fail(const std::string& path, const std::string& message) {
        if (error_.empty()) error_ = label_ + ": " + (path.empty() ? "" : path + ": ") + message;
        return false;
    }
    // Besides catching misspelled keys, this establishes that j is an object, which the contains
    // and [] calls after it rely on. A "comment" key passes in any object checked here, whatever
    // its value.
    bool Keys(const json& j, const std::string& path, std::initializer_list<const char*> allowed) {
        if (!j.is_object()) return Fail(path, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "comment") continue;
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
                return Fail(path, "unknown key \"" + key + "\"");
        }
        return true;
    }
    bool Number(const json& j, const std::string& path, float& out) {
        if (!j.is_number()) return Fail(path, "expected a number");
        double v = j.get<double>();
        // Checked as a double, before narrowing, so the conversion to float cannot overflow.
        // Exactly 1e9 still passes.
        if (!std::isfinite(v) || std::fabs(v) > 1e9) return Fail(path, "the number is out of range");
        out = float(v);
        return true;
    }
    bool Vector(const json& j, const std::string& path, Vec2& out) {
        if (!j.is_array() || j.size() != 2) return Fail(path, "expected [x, y]");
        // When the second number is bad, out.x is already written. That does no harm because a
        // failed read gives up the whole document.
        return Number(j[0], path + "[0]", out.x) && Number(j[1], path + "[1]", out.y);
    }
    bool Text(const json& j, const std::string& path, std::string& out) {
        if (!j.is_string()) return Fail(path, "expected a string");
        out = j.get<std::string>();
        // Refusing empty names leaves the empty string free to mean "not given", as
        // SlotData::attachment uses it.
        if (out.empty()) return Fail(path, "expected a name, not an empty string");
        return true;
    }
    // Reads `key` of an object when it is there.
    template <class T, class Fn>
    bool Optional(const json& obj, const char* key, const std::string& path, T& out, Fn read) {
        // A missing key counts as success and leaves the default that out already holds. The
        // reading method comes as a member pointer, so its type must match T.
        auto it = obj.find(key);
        return it == obj.end() || (this->*read)(*it, path + "." + key, out);
    }

    bool ReadBones(const json& list, SkeletonData& out);
    bool ReadSlots(const json& list, SkeletonData& out);
    bool ReadSkins(const json& skins, SkeletonData& out);
    bool ReadAttachment(const json& j, const std::string& path, RegionAttachment& out);
    bool ReadAnimation(const json& j, const std::string& path, AnimationData& out);
    bool ReadTimeline(const json& keys, const std::string& path, BoneTimeline& out);
    bool ReadCurve(const json& j, const std::string& path, CurveSegment& out);
    bool ReadRagdoll(const json& j, SkeletonData& out);

    // Names to indices as they are read: a skeleton of thousands of bones reads in n log n.
    int Bone(std::string_view name) const {
        auto it = bones_.find(name);
        return it == bones_.end() ? -1 : it->second;
    }
    int Slot(std::string_view name) const {
        auto it = slots_.find(name);
        return it == slots_.end() ? -1 : it->second;
    }

    std::string label_;
    std::string error_;
    // The transparent std::less<> allows looking up a string_view without building a std::string
    // first.
    std::map<std::string, int, std::less<>> bones_, slots_;
};

bool Reader::Read(const json& doc, SkeletonData& out) {
    if (!Keys(doc, "", {"bones", "slots", "skins", "animations", "ragdoll"})) return false;
    if (!doc.contains("bones")) return Fail("", "a skeleton needs \"bones\"");
    if (!ReadBones(doc["bones"], out)) return false;
    if (doc.contains("slots") && !ReadSlots(doc["slots"], out)) return false;
    // Comes after the slots, since it needs one attachment list for each, and before ReadSkins,
    // which expects the default skin at index 0.
    out.skins.push_back({"default", std::vector<std::vector<RegionAttachment>>(out.slots.size())});
    if (doc.contains("skins") && !ReadSkins(doc["skins"], out)) return false;
    // Possible only once all skins are read. One skin having the attachment is enough, so a slot
    // may start with a name that the default skin lacks. In a file without skins, a slot that
    // names an attachment fails here.
    for (size_t i = 0; i < out.slots.size(); ++i) {
        const std::string& shown = out.slots[i].attachment;
        if (shown.empty()) continue;
        bool found = std::any_of(out.skins.begin(), out.skins.end(),
                                 [&](const SkinData& s) { return s.Find(int(i), shown) != nullptr; });
        if (!found)
            return Fail("slots[" + std::to_string(i) + "].attachment", "no skin has an attachment \"" + shown +
                                                                           "\" for the slot \"" + out.slots[i].name +
                                                                           "\"");
    }
    if (doc.contains("animations")) {
        const json& anims = doc["animations"];
        if (!anims.is_object()) return Fail("animations", "expected an object of animations by name");
        // A nlohmann::json object keeps its keys sorted, so the animations end up in order of
        // name, not in the order of the file.
        for (auto& [name, spec] : anims.items()) {
            if (name == "comment") continue;
            AnimationData a;
            a.name = name;
            if (!ReadAnimation(spec, "animations." + name, a)) return false;
            out.animations.push_back(std::move(a));
        }
    }
    return !doc.contains("ragdoll") || ReadRagdoll(doc["ragdoll"], out);
}

bool Reader::ReadBones(const json& list, SkeletonData& out) {
    if (!list.is_array() || list.empty()) return Fail("bones", "expected a list of one or more bones");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "bones[" + std::to_string(i) + "]";
        const json& j = list[i];
        if (!Keys(j, path, {"name", "parent", "length", "position", "rotation", "scale"})) return false;
        BoneData b;
        if (!j.contains("name")) return Fail(path, "a bone needs a \"name\"");
        if (!Text(j["name"], path + ".name", b.name)) return false;
        if (Bone(b.name) >= 0) return Fail(path + ".name", "a second bone named \"" + b.name + "\"");
        if (j.contains("parent")) {
            std::string parent;
            if (!Text(j["parent"], path + ".parent", parent)) return false;
            // Only bones already read are in the map, so a parent's index is lower than its
            // child's. This rules out cycles and a bone that names itself, and lets later passes
            // go through the list once from front to back. With "hip" first and "leg" hanging from
            // it, "leg" gets parent 0; the other way round the file is refused.
            b.parent = Bone(parent);
            if (b.parent < 0) return Fail(path + ".parent", "no bone \"" + parent + "\" before this one");
        }
        if (!Optional(j, "length", path, b.length, &Reader::Number) ||
            !Optional(j, "position", path, b.position, &Reader::Vector) ||
            !Optional(j, "rotation", path, b.rotation, &Reader::Number) ||
            !Optional(j, "scale", path, b.scale, &Reader::Vector))
            return false;
        if (b.length < 0) return Fail(path + ".length", "a length cannot be negative");
        // The size before the push is the index the bone is about to get. The name must be copied
        // into the map first, because the next line moves the bone away.
        bones_.emplace(b.name, int(out.bones.size()));
        out.bones.push_back(std::move(b));
    }
    return true;
}

bool Reader::ReadSlots(const json& list, SkeletonData& out) {
    if (!list.is_array()) return Fail("slots", "expected a list of slots");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = "slots[" + std::to_string(i) + "]";
        const json& j = list[i];
        if (!Keys(j, path, {"name", "bone", "attachment"})) return false;
        SlotData s;
        if (!j.contains("name") || !j.contains("bone")) return Fail(path, "a slot needs a \"name\" and a \"bone\"");
        std::string bone;
        if (!Text(j["name"], path + ".name", s.name) || !Text(j["bone"], path + ".bone", bone)) return false;
        if (Slot(s.name) >= 0) return Fail(path + ".name", "a second slot named \"" + s.name + "\"");
        s.bone = Bone(bone);
        if (s.bone < 0) return Fail(path + ".bone", "no bone \"" + bone + "\"");
        // Only the name is taken here; Read checks it against the skins after they are read.
        if (j.contains("attachment") && !Text(j["attachment"], path + ".attachment", s.attachment)) return false;
        slots_.emplace(s.name, int(out.slots.size()));
        out.slots.push_back(std::move(s));
    }
    return true;
}

bool Reader::ReadSkins(const json& skins, SkeletonData& out) {
    if (!skins.is_object()) return Fail("skins", "expected an object of skins by name");
    for (auto& [skinName, slots] : skins.items()) {
        if (skinName == "comment") continue;
        const std::string path = "skins." + skinName;
        // A "default" entry in the file fills the skin that Read has already put in front, so
        // there are never two of that name.
        SkinData* skin = skinName == "default" ? &out.skins[0] : nullptr;
        if (!skin) {
            out.skins.push_back({skinName, std::vector<std::vector<RegionAttachment>>(out.slots.size())});
            // Taken after the push, since growing the vector may move the skins. The pointer is
            // used only within this round of the loop, before the next push.
            skin = &out.skins.back();
        }
        if (!slots.is_object()) return Fail(path, "expected an object of attachments by slot");
        for (auto& [slotName, attachments] : slots.items()) {
            if (slotName == "comment") continue;
            int slot = Slot(slotName);
            if (slot < 0) return Fail(path + "." + slotName, "no slot \"" + slotName + "\"");
            if (!attachments.is_object()) return Fail(path + "." + slotName, "expected an object of attachments by name");
            for (auto& [name, spec] : attachments.items()) {
                if (name == "comment") continue;
                RegionAttachment a;
                a.name = name;
                if (!ReadAttachment(spec, path + "." + slotName + "." + name, a)) return false;
                skin->slots[size_t(slot)].push_back(std::move(a));
            }
        }
    }
    return true;
}

// Works out the rectangle around the origin and carries it into the bone's space. A size of {2, 1}
// at position {3, 0}, unturned and unscaled, gives (2, -0.5), (4, -0.5), (4, 0.5), (2, 0.5). The
// corners are stored, not derived on demand, so this must run again after a change of size,
// position, rotation or scale.
void PlaceCorners(RegionAttachment& a) {
    Affine2 m = Affine2::TRS(a.position, a.rotation, a.scale);
    Vec2 h = a.size * 0.5f;
    a.corners[0] = m.Apply({-h.x, -h.y});
    a.corners[1] = m.Apply({h.x, -h.y});
    a.corners[2] = m.Apply({h.x, h.y});
    a.corners[3] = m.Apply({-h.x, h.y});
}

bool Reader::ReadAttachment(const json& j, const std::string& path, RegionAttachment& out) {
    if (!Keys(j, path, {"sprite", "position", "rotation", "scale", "size"})) return false;
    if (!j.contains("sprite")) return Fail(path, "an attachment needs a \"sprite\"");
    if (!Text(j["sprite"], path + ".sprite", out.spriteFile)) return false;
    const std::string& f = out.spriteFile;
    // The length test must come before substr, as f.size() - 4 would wrap around for a shorter
    // name. Five characters is the least that leaves something before the ending, as in "a.svg".
    // The ending is compared with its case.
    if (!Paths::IsResourcePath(f) || f.size() < 5 || f.substr(f.size() - 4) != ".svg")
        return Fail(path + ".sprite", "\"" + f + "\" is not an SVG file below resources/");
    if (!Optional(j, "position", path, out.position, &Reader::Vector) ||
        !Optional(j, "rotation", path, out.rotation, &Reader::Number) ||
        !Optional(j, "scale", path, out.scale, &Reader::Vector) || !Optional(j, "size", path, out.size, &Reader::Vector))
        return false;
    if (out.size.x < 0 || out.size.y < 0) return Fail(path + ".size", "a size cannot be negative");
    PlaceCorners(out);
    return true;
}

bool Reader::ReadAnimation(const json& j, const std::string& path, AnimationData& out) {
    if (!Keys(j, path, {"duration", "bones", "events"})) return false;
    // The latest time of a key or an event, which becomes the duration when the file gives none.
    // Rotation keys up to 1.2 and an event at 1.5 make it 1.5; a given duration of 2 is kept,
    // while 1 is refused. With neither keys nor events it stays 0.
    float last = 0;
    if (j.contains("bones")) {
        const json& bones = j["bones"];
        if (!bones.is_object()) return Fail(path + ".bones", "expected an object of timelines by bone");
        for (auto& [boneName, timelines] : bones.items()) {
            if (boneName == "comment") continue;
            const std::string bonePath = path + ".bones." + boneName;
            int bone = Bone(boneName);
            if (bone < 0) return Fail(bonePath, "no bone \"" + boneName + "\"");
            if (!Keys(timelines, bonePath, {"rotation", "position", "scale"})) return false;
            static const std::pair<const char*, BoneTimeline::Kind> kinds[] = {
                {"rotation", BoneTimeline::Kind::Rotation},
                {"position", BoneTimeline::Kind::Position},
                {"scale", BoneTimeline::Kind::Scale}};
            for (auto& [key, kind] : kinds) {
                if (!timelines.contains(key)) continue;
                BoneTimeline t;
                t.kind = kind;
                t.bone = bone;
                if (!ReadTimeline(timelines[key], bonePath + "." + key, t)) return false;
                // back() is valid because ReadTimeline refuses an empty list, and it is the latest
                // key because the times must rise.
                last = std::max(last, t.keys.back().time);
                out.timelines.push_back(std::move(t));
            }
        }
    }
    if (j.contains("events")) {
        const json& events = j["events"];
        if (!events.is_array()) return Fail(path + ".events", "expected a list of [time, name]");
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string p = path + ".events[" + std::to_string(i) + "]";
            const json& e = events[i];
            EventKey k;
            if (!e.is_array() || e.size() != 2) return Fail(p, "expected [time, name]");
            if (!Number(e[0], p + "[0]", k.time) || !Text(e[1], p + "[1]", k.name)) return false;
            if (k.time < 0) return Fail(p + "[0]", "a time cannot be negative");
            last = std::max(last, k.time);
            out.events.push_back(std::move(k));
        }
        // Unlike keys, events may stand in any order in the file. The sort is stable, so events at
        // the same time keep the file's order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const EventKey& a, const EventKey& b) { return a.time < b.time; });
    }
    out.duration = last;
    if (j.contains("duration")) {
        if (!Number(j["duration"], path + ".duration", out.duration)) return false;
        if (out.duration < last) {
            std::ostringstream m;
            m << "the duration " << out.duration << " ends before the last key at " << last;
            return Fail(path + ".duration", m.str());
        }
    }
    return true;
}

bool Reader::ReadTimeline(const json& keys, const std::string& path, BoneTimeline& out) {
    if (!keys.is_array() || keys.empty()) return Fail(path, "expected a list of one or more keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string p = path + "[" + std::to_string(i) + "]";
        const json& k = keys[i];
        if (!k.is_array() || k.size() < 2 || k.size() > 3) return Fail(p, "expected [time, value] or [time, value, curve]");
        Keyframe key;
        if (!Number(k[0], p + "[0]", key.time)) return false;
        if (key.time < 0) return Fail(p + "[0]", "a time cannot be negative");
        // Evaluate divides by the time between two neighbouring keys and finds them by binary
        // search, so times must strictly rise. They are compared as floats, after narrowing: two
        // times that differ only beyond float precision count as equal and are refused.
        if (!out.keys.empty() && key.time <= out.keys.back().time)
            return Fail(p + "[0]", "keys must come in order of time, each later than the one before");
        bool ok = out.kind == BoneTimeline::Kind::Rotation ? Number(k[1], p + "[1]", key.value.x)
                                                            : Vector(k[1], p + "[1]", key.value);
        // The curve belongs to the key that starts a segment and shapes the way to the next one.
        // On the last key it is checked like the others but has no effect on the value.
        if (!ok || (k.size() == 3 && !ReadCurve(k[2], p + "[2]", key.curve))) return false;
        out.keys.push_back(key);
    }
    return true;
}

bool Reader::ReadCurve(const json& j, const std::string& path, CurveSegment& out) {
    if (j == "linear") {
        out.kind = CurveSegment::Kind::Linear;
        return true;
    }
    if (j == "stepped") {
        out.kind = CurveSegment::Kind::Stepped;
        return true;
    }
    if (!j.is_array() || j.size() != 4) return Fail(path, "a curve is \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    float c[4];
    for (size_t i = 0; i < 4; ++i)
        if (!Number(j[i], path + "[" + std::to_string(i) + "]", c[i])) return false;
    // With both control times in this range the curve never runs back in time, so each moment has
    // one share, which Solve depends on. cy1 and cy2 are not held to the range: a curve may
    // overshoot the next key's value and come back.
    if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1)
        return Fail(path, "the control points' times (cx1, cx2) must lie from 0 to 1");
    out = CurveSegment{};
    out.kind = CurveSegment::Kind::Bezier;
    out.cx1 = c[0], out.cy1 = c[1], out.cx2 = c[2], out.cy2 = c[3];
    // The table is made from the control points, so it has to be filled after they are set.
    // Changing them later without sampling again would leave Apply on the old curve.
    out.Sample();
    return true;
}

bool Reader::ReadRagdoll(const json& j, SkeletonData& out) {
    if (!Keys(j, "ragdoll", {"root", "bones"})) return false;
    if (!j.contains("root") || !j.contains("bones")) return Fail("ragdoll", "a ragdoll needs a \"root\" and \"bones\"");
    std::string rootName;
    if (!Text(j["root"], "ragdoll.root", rootName)) return false;
    int root = Bone(rootName);
    if (root < 0) return Fail("ragdoll.root", "no bone \"" + rootName + "\"");
    const json& bones = j["bones"];
    if (!bones.is_object()) return Fail("ragdoll.bones", "expected an object of settings by bone");
    std::vector<RagdollBoneData> list;
    // The JSON path of each listed bone, kept because the check for bones outside the root's tree
    // runs after sorting, when the entry's name is no longer at hand.
    std::map<int, std::string> paths;
    for (auto& [name, spec] : bones.items()) {
        if (name == "comment") continue;
        const std::string path = "ragdoll.bones." + name;
        RagdollBoneData r;
        r.bone = Bone(name);
        if (r.bone < 0) return Fail(path, "no bone \"" + name + "\"");
        if (!Keys(spec, path, {"thickness", "shape", "limits"})) return false;
        if (!Optional(spec, "thickness", path, r.thickness, &Reader::Number)) return false;
        if (!(r.thickness > 0)) return Fail(path + ".thickness", "a thickness must be above 0");
        if (spec.contains("shape")) {
            if (spec["shape"] != "box" && spec["shape"] != "circle")
                return Fail(path + ".shape", "a shape is \"box\" or \"circle\"");
            r.circle = spec["shape"] == "circle";
        }
        if (spec.contains("limits")) {
            Vec2 l;
            if (!Vector(spec["limits"], path + ".limits", l)) return false;
            if (l.x > l.y) return Fail(path + ".limits", "expected [lowest, highest] angle");
            r.hasLimits = true;
            r.minAngle = l.x;
            r.maxAngle = l.y;
        }
        paths[r.bone] = path;
        list.push_back(r);
    }
    // Parents before children, as the bones are.
    std::sort(list.begin(), list.end(), [](const RagdollBoneData& a, const RagdollBoneData& b) { return a.bone < b.bone; });
    // Sorted by index, the first entry has to be the root: it is the one body that keeps
    // jointParent at -1, and the loop that assigns joint parents starts after it.
    if (list.empty() || list.front().bone != root)
        return Fail("ragdoll.bones", "the root bone \"" + rootName + "\" must be listed, and no bone above it");
    // A body hangs from the body of its nearest ragdolled ancestor. Parents come before
    // children, so each bone's nearest one is known from its parent's in one pass.
    std::vector<int> bodyOf(out.bones.size(), -1), nearestAbove(out.bones.size(), -1);
    for (size_t k = 0; k < list.size(); ++k) bodyOf[size_t(list[k].bone)] = int(k);
    // Take hip 0, spine 1 below it and head 2 below the spine, with only hip and head in the
    // ragdoll. bodyOf is {0, -1, 1}. The spine's parent has body 0, so its nearest is 0; the
    // head's parent has no body, so the head takes over the spine's 0. The head thus hangs from
    // the hip's body.
    for (size_t b = 0; b < out.bones.size(); ++b)
        if (int parent = out.bones[b].parent; parent >= 0)
            nearestAbove[b] = bodyOf[size_t(parent)] >= 0 ? bodyOf[size_t(parent)] : nearestAbove[size_t(parent)];
    // An ancestor has a lower bone index, so jointParent is lower than i and bodies can be made in
    // list order. A value still at -1 means that no listed bone lies above this one, so it belongs
    // to another branch or tree.
    for (size_t i = 1; i < list.size(); ++i) {
        list[i].jointParent = nearestAbove[size_t(list[i].bone)];
        if (list[i].jointParent < 0)
            return Fail(paths[list[i].bone], "the bone is not below the ragdoll's root \"" + rootName + "\"");
    }
    out.ragdoll.bones = std::move(list);
    return true;
}

}  // namespace

// A slot of -1, as FindSlot returns for an unknown name, gives null like any other index out of
// range. The pointer leads into the skin's own list and holds only as long as that list is
// unchanged.
const RegionAttachment* SkinData::Find(int slot, std::string_view attachment) const {
    if (slot < 0 || size_t(slot) >= slots.size()) return nullptr;
    for (const RegionAttachment& a : slots[size_t(slot)])
        if (a.name == attachment) return &a;
    return nullptr;
}

// A stepped segment stays at share 0, so the value jumps when the next key's time is reached. A
// Bezier is read between two samples: percent 0.51 gives 16.32, which is sample 16 plus 0.32 of
// the way to sample 17.
float CurveSegment::Apply(float percent) const {
    switch (kind) {
        case Kind::Stepped: return 0;
        case Kind::Linear: return percent;
        case Kind::Bezier: break;
    }
    float at = std::clamp(percent, 0.0f, 1.0f) * kSamples;
    // At percent 1 the position is 32, and without the cap i + 1 would read past the last of the
    // 33 samples. Capped at 31, the remainder is 1 and the result is the last sample.
    int i = std::min(int(at), kSamples - 1);
    return samples[size_t(i)] + (samples[size_t(i) + 1] - samples[size_t(i)]) * (at - float(i));
}

// s carries over from one sample to the next. The curve's time rises with s, so the last answer is
// a close starting point for the next search.
void CurveSegment::Sample() {
    float s = 0;
    for (int i = 0; i <= kSamples; ++i) samples[size_t(i)] = Solve(float(i) / kSamples, s);
}

float CurveSegment::Solve(float percent, float& s) const {
    // x(s) grows with s when both control times lie in 0..1. Newton's steps from the last
    // sample's s, kept inside a bracket that halves whenever a step would leave it.
    auto bezier = [](float t, float c1, float c2) {
        // The curve runs from 0 to 1, so the first point's term drops out and the last one's is t
        // cubed. The same formula serves x with the control times and y with the control shares.
        float u = 1 - t;
        return 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t;
    };
    auto slope = [](float t, float c1, float c2) {
        float u = 1 - t;
        return 3 * u * u * c1 + 6 * u * t * (c2 - c1) + 3 * t * t * (1 - c2);
    };
    float lo = 0, hi = 1;
    for (int i = 0; i < 48 && hi - lo > 1e-7f; ++i) {
        // x is how far the curve's time at s misses the wanted one. Below 0 means s is too small
        // and becomes the lower bound, otherwise the upper one, so the answer stays between lo and
        // hi.
        float x = bezier(s, cx1, cx2) - percent;
        if (x == 0) break;
        (x < 0 ? lo : hi) = s;
        float d = slope(s, cx1, cx2);
        // Where the slope is not positive there is no usable Newton step, so next is put outside
        // the bracket on purpose and the following line halves instead. With cx1 = 0 and s = 0 the
        // slope is 0: next becomes -1, then 0.5. The negated test there also sends a NaN to the
        // halving.
        float next = d > 0 ? s - x / d : lo - 1;
        if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
        // Newton's steps may close in from one side and leave the bracket wide, so the bracket's
        // width alone would not end the loop early.
        bool settled = std::fabs(next - s) <= 1e-7f;
        s = next;
        if (settled) break;
    }
    return bezier(s, cy1, cy2);
}

// Needs at least one key, which ReadTimeline ensures. The two early returns leave only times
// strictly between the first and last key, so the search below finds neither begin() nor end() and
// both neighbours exist.
Vec2 BoneTimeline::Evaluate(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    // Keys of 10 at time 0 and 50 at time 2, linear, give share 0.25 and value 20 at time 0.5.
    // Rotations are blended as plain numbers, not by the shorter way round: halfway from 350 to 10
    // is 180.
    float share = a.curve.Apply((time - a.time) / (b.time - a.time));
    return a.value + (b.value - a.value) * share;
}

// Goes through the whole list, unlike the reader's maps, which are gone once the file is read. A
// caller that needs a bone often does better to keep the index.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return int(i);
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
    for (const SkinData& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const {
    for (const AnimationData& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

SkeletonReadResult ReadSkeletonData(std::string_view text, const std::string& label) {
    std::string error;
    std::optional<json> doc = ParseJsonText(text, error);
    if (!doc) return {nullptr, label + ": " + error};
    auto data = std::make_shared<SkeletonData>();
    data->file = label;
    Reader reader(label);
    // On failure the partly filled data is dropped with the pointer, so the caller gets either a
    // complete skeleton or null and the reason.
    if (!reader.Read(*doc, *data)) return {nullptr, reader.error()};
    return {std::move(data), {}};
}

SkeletonDataRef LoadSkeletonData(const std::string& file, std::string& error) {
    // By the whole path: the resource folder may change (tools, tests). Scenes are read on
    // threads of their own: the cache is shared, the file is read unlocked.
    static std::mutex lock;
    static std::map<std::string, SkeletonDataRef, std::less<>> cache;
    if (!Paths::IsResourcePath(file)) {
        error = "the skeleton file \"" + file + "\" must be a path below resources/";
        return nullptr;
    }
    auto path = Paths::Resource(file);
    {
        // Held for the lookup alone: the block ends before the file is read, and the same mutex is
        // locked again further down. Failures are not stored, so a later call tries the file
        // again, while a loaded skeleton stays in the cache and is not read anew.
        std::lock_guard<std::mutex> hold(lock);
        if (auto it = cache.find(path.string()); it != cache.end()) return it->second;
    }
    std::optional<std::string> text = ReadTextFile(path, error);
    if (!text) {
        error = path.string() + ": the skeleton file cannot be read: " + error;
        return nullptr;
    }
    SkeletonReadResult r = ReadSkeletonData(*text, path.string());
    if (!r.data) {
        error = r.error;
        return nullptr;
    }
    // Sprites go in before the skeleton enters the cache. From then on it is shared as const
    // between threads, so nothing may change in it afterwards.
    for (SkinData& skin : r.data->skins)
        for (auto& slot : skin.slots)
            for (RegionAttachment& a : slot) {
                std::string spriteError;
                a.sprite = LoadSprite(a.spriteFile, 100, spriteError);
                if (!a.sprite) {
                    error = path.string() + ": skins." + skin.name + ", attachment \"" + a.name + "\": " + spriteError;
                    return nullptr;
                }
                // An attachment without a size is drawn at its picture's own size.
                if (a.size == Vec2{}) {
                    a.size = a.sprite->worldSize();
                    // The corners made while reading came from a size of zero and all lay on the
                    // attachment's position, so they are worked out again.
                    PlaceCorners(a);
                }
            }
    std::lock_guard<std::mutex> hold(lock);
    // Another thread may have read the same file meanwhile: one skeleton for both.
    return cache.emplace(path.string(), std::move(r.data)).first->second;
}

// A JSON null clears the reference and counts as success. On failure out keeps what it held, since
// it is assigned only after the load has succeeded.
bool FieldTraits<SkeletonDataRef>::Read(SkeletonDataRef& out, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Fail("a skeleton is the name of a skeleton file below resources/");
        return false;
    }
    std::string error;
    SkeletonDataRef data = LoadSkeletonData(j.get<std::string>(), error);
    if (!data) {
        ctx.Fail(error);
        return false;
    }
    out = std::move(data);
    return true;
}

}  // namespace hw
