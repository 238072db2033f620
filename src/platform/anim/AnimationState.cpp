/*
 * Keeps one animation per track, advances the track times in Update, and calls the subscribers for
 * the event keys passed on the way. ApplyEarlier poses a skeleton from those same track times, so
 * a pose shows the time reached by the last Update. Handlers may change tracks and subscriptions
 * while they are being called. A track's serial shows that its animation was replaced, and
 * delivering_ postpones the removal of subscribers until the keys have been delivered.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Skeleton.h"
#include "platform/util/Log.h"

namespace hw {

namespace {
// A long frame with a very short looping animation runs through at most this many passes; the
// events of the rest would only repeat within one frame.
constexpr double kMaxPassesPerUpdate = 64;
}  // namespace

float TrackEntry::AnimationTime() const {
    if (!animation) return 0;
    double d = animation->duration;
    // At track time 5 with a duration of 2, a loop stands at 1 and a single run stays at 2. A zero
    // duration skips the remainder, which would not be a number.
    if (loop && d > 0) return float(std::fmod(trackTime, d));
    return float(std::min(trackTime, d));
}

AnimationState::AnimationState(SkeletonDataRef data) : data_(std::move(data)) {
    // A zombie that comes into view listens to its feet; made with the skeleton, at the load.
    subscribers_.reserve(4);
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    if (track < 0) return nullptr;
    const AnimationData* a = data_->FindAnimation(name);
    if (!a) {
        if (std::find(unknownAnimations_.begin(), unknownAnimations_.end(), name) == unknownAnimations_.end()) {
            unknownAnimations_.emplace_back(name);
            Log::Error(data_->file + ": no animation named \"" + std::string(name) + "\"");
        }
        return nullptr;
    }
    // Growing the list can move every entry, so a TrackEntry pointer obtained earlier may no
    // longer be valid after this call.
    if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
    Track& t = tracks_[size_t(track)];
    t.entry = TrackEntry{a, track, loop, 0};
    t.started = false;
    t.serial = nextSerial_++;
    return &t.entry;
}

TrackEntry* AnimationState::GetCurrent(int track) {
    if (track < 0 || size_t(track) >= tracks_.size() || !tracks_[size_t(track)].entry.animation) return nullptr;
    return &tracks_[size_t(track)].entry;
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || size_t(track) >= tracks_.size()) return;
    // The empty track has serial 0 while real serials start at 1, so clearing a track from its own
    // handler also ends that delivery.
    tracks_[size_t(track)] = Track{};
}

void AnimationState::Subscribe(const void* owner, EventHandler handler) {
    for (Subscriber& s : subscribers_)
        if (s.owner == owner) {
            // A handler may subscribe while it runs: it is not replaced under its own feet.
            if (delivering_) {
                s.owner = nullptr;
                break;
            }
            s.handler = std::move(handler);
            return;
        }
    subscribers_.push_back({owner, std::move(handler)});
}

void AnimationState::Unsubscribe(const void* owner) {
    for (Subscriber& s : subscribers_)
        if (s.owner == owner) s.owner = nullptr;
    if (!delivering_) DropUnsubscribed();
}

void AnimationState::DropUnsubscribed() {
    subscribers_.erase(std::remove_if(subscribers_.begin(), subscribers_.end(),
                                      [](const Subscriber& s) { return s.owner == nullptr; }),
                       subscribers_.end());
}

void AnimationState::Update(float deltaTime) {
    float step = deltaTime * timeScale;
    // Written this way round, the test turns a NaN step into 0 as well as a negative one.
    if (!(step >= 0)) step = 0;
    // The index and size are read anew each round because a handler may add tracks. One added
    // above the current track is advanced in this same Update.
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.entry.animation) continue;
        double from = t.entry.trackTime;
        // Stored before the events fire: a handler may start a new animation here, and a later
        // write would overwrite its zero time.
        t.entry.trackTime = from + step;
        FireEvents(t, from, from + step);
    }
}

void AnimationState::FireEvents(Track& track, double from, double to) {
    const AnimationData& a = *track.entry.animation;
    const bool fromStart = !track.started;
    // Set before the early returns, so a key at time 0 that nobody heard on the first update is
    // not delivered late.
    track.started = true;
    if (a.events.empty() || subscribers_.empty()) return;
    const double d = a.duration;
    const bool looping = track.entry.loop && d > 0;
    if (!looping) to = std::min(to, d);
    if (to < from) return;
    const size_t index = size_t(track.entry.track);
    const std::uint64_t serial = track.serial;
    // With a duration of 2 and a key at 0.5, a step from 1.8 to 2.6 covers passes 0 and 1. The key
    // falls at 0.5, already past, and at 2.5, which fires.
    double firstPass = looping ? std::floor(from / d) : 0;
    double lastPass = looping ? std::min(std::floor(to / d), firstPass + kMaxPassesPerUpdate) : 0;
    delivering_ = true;
    for (double pass = firstPass; pass <= lastPass; ++pass)
        for (const EventKey& key : a.events) {
            double at = pass * d + key.time;
            // Each key once a pass: after the last update's time, up to and with this one's.
            if (!(at > from || (fromStart && at >= from)) || at > to) continue;
            for (size_t s = 0; s < subscribers_.size(); ++s) {
                if (!subscribers_[s].owner) continue;
                // A copy: a handler may start animations, and the track list may move.
                TrackEntry entry = tracks_[index].entry;
                subscribers_[s].handler(entry, key);
                // The remaining keys belong to an animation that no longer plays on this track, so
                // they are dropped.
                if (tracks_[index].serial != serial) {
                    delivering_ = false;
                    DropUnsubscribed();
                    return;
                }
            }
        }
    delivering_ = false;
    DropUnsubscribed();
}

void AnimationState::ApplyEarlier(Skeleton& skeleton, double secondsBack) const {
    // Timelines name bones by index, which has meaning just for a skeleton built from the same
    // data; another one is left untouched.
    if (skeleton.dataRef() != data_) return;
    skeleton.SetToSetupPose();
    std::vector<Bone>& bones = skeleton.bones();
    for (const Track& t : tracks_) {
        if (!t.entry.animation) continue;
        TrackEntry then = t.entry;
        // Going back 0.5 from a track time of 0.3 gives 0, not the animation that played before.
        then.trackTime = std::max(0.0, then.trackTime - secondsBack);
        float time = then.AnimationTime();
        for (const BoneTimeline& tl : t.entry.animation->timelines) {
            Vec2 v = tl.Evaluate(time);
            Bone& b = bones[size_t(tl.bone)];
            const BoneData& setup = data_->bones[size_t(tl.bone)];
            switch (tl.kind) {
                // Values are relative to the setup pose: setup rotation 30 with value 15 gives 45.
                // A higher track overwrites the result instead of adding to it.
                case BoneTimeline::Kind::Rotation: b.rotation = setup.rotation + v.x; break;
                case BoneTimeline::Kind::Position: b.position = setup.position + v; break;
                case BoneTimeline::Kind::Scale: b.scale = {setup.scale.x * v.x, setup.scale.y * v.y}; break;
            }
        }
    }
}

}  // namespace hw
