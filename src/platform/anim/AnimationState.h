#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/SkeletonData.h"

namespace hw {

class Skeleton;

// What plays on one track: an animation, whether it loops, and how far it has run.
struct TrackEntry {
    const AnimationData* animation = nullptr;
    int track = 0;
    bool loop = false;
    double trackTime = 0;  // seconds of animation time since it was set, counting every loop
    // Where in the animation it stands now: the track time wrapped when looping, else held at
    // the end.
    float AnimationTime() const;
};

// The animations playing on a skeleton, one per track (track 0 is the main one; a higher
// track's timelines win over a lower one's for the bones they key). It advances by the time it
// is given, scaled by its `timeScale`, and tells its subscribers of every event key the time
// passes, across the loop seam too, once for each pass.
class AnimationState {
public:
    using EventHandler = std::function<void(const TrackEntry&, const EventKey&)>;

    explicit AnimationState(SkeletonDataRef data);

    float timeScale = 1;

    // Starts an animation from its beginning. An unknown name is logged (once) and leaves the
    // track as it was; null then.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* GetCurrent(int track);
    void ClearTrack(int track);

    // One subscription per owner: subscribing again replaces the handler.
    void Subscribe(const void* owner, EventHandler handler);
    void Unsubscribe(const void* owner);

    void Update(float deltaTime);
    // Poses the skeleton's bones: the setup pose, then every track's timelines in track order.
    void Apply(Skeleton& skeleton) const { ApplyEarlier(skeleton, 0); }
    // The pose the tracks had this many seconds of animation time ago (never before their start).
    void ApplyEarlier(Skeleton& skeleton, double secondsBack) const;

private:
    struct Track {
        TrackEntry entry;
        bool started = false;     // an event at the very start fires on the first update
        std::uint64_t serial = 0;  // changes with every new animation on the track
    };
    struct Subscriber {
        const void* owner = nullptr;
        EventHandler handler;
    };
    void FireEvents(Track& track, double from, double to);
    void DropUnsubscribed();

    SkeletonDataRef data_;
    std::vector<Track> tracks_;
    std::vector<Subscriber> subscribers_;
    std::vector<std::string> unknownAnimations_;  // already reported
    std::uint64_t nextSerial_ = 1;
    bool delivering_ = false;
};

}  // namespace hw
