#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hw {

// How often the desktop host shows what the game asks for, from "adverts" in
// resources/host.json. The game asks at its own moments (every play, pause and run's end, every
// 30 s of a run); like an advert network on a phone, the host decides what of that it shows.
struct AdvertLimits {
    // A house card at most once in this many seconds, counted from the last one's close.
    double cardIntervalSeconds = 180;
    // No card in the session's first seconds.
    double firstCardAfterSeconds = 60;
    // Rewarded and coin videos in any hour; after that no video is ready until the oldest of
    // them is an hour old.
    int videosPerHour = 6;

    // No limit at all (tests of what the card and the video do).
    static AdvertLimits None() { return {0, 0, 1 << 30}; }
};

// The host's count of cards and videos. Card times are seconds of the session (the engine's
// real frame time since it started), so a scripted run repeats them exactly. Video times are
// the wall clock's seconds, kept in a file of the data folder once KeepVideosIn names it, so
// that starting the game again does not start a fresh hour.
class AdvertPolicy {
public:
    static constexpr double kHour = 3600;

    explicit AdvertPolicy(AdvertLimits limits = {}) : limits_(limits) {}
    const AdvertLimits& limits() const { return limits_; }

    // Why no card may show at `now` (for the log); nothing when one may.
    std::optional<std::string> CardRefusal(double now) const;
    void CardClosed(double now) { lastCardClosed_ = now; }

    bool VideoReady(double now) const;
    void VideoStarted(double now);
    // Seconds until the next video is ready (0 when one is).
    double SecondsUntilVideo(double now) const;

    // Reads the videos of the last hour from `file` ({"videos": [seconds, ...]}) and writes them
    // there from now on. A file that does not read is logged, set aside as FILE.damaged, and
    // the hour starts afresh.
    void KeepVideosIn(const std::filesystem::path& file);

private:
    void Forget(double now) const;
    void Save() const;

    AdvertLimits limits_;
    std::optional<double> lastCardClosed_;
    // Start times of the videos of the last hour, oldest first.
    mutable std::vector<double> videos_;
    std::filesystem::path file_;
};

}  // namespace hw
