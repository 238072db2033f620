#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace hw {

// How long the game itself takes per frame, split into the frame's updates, the UI's layout
// and hit tests, and building the frame's draw lists. The driver's present and the frame
// pacing are not the game's time and are left out. Off until enabled; once on, recording a
// frame only adds to fixed histograms (5 µs bins up to 100 ms), so it allocates nothing.
class FrameStats {
public:
    enum class Phase : std::uint8_t { Update, Ui, Render, None };
    static constexpr int kPhases = 3;

    bool enabled() const { return enabled_; }
    void Enable();

    // The frame loop brackets every frame; the frame starts in Update.
    void BeginFrame();
    void EndFrame();
    // Time from now on counts to `phase`; returns the phase it interrupts, for Scope.
    Phase Switch(Phase phase);

    // Counts to a phase while it lives, then goes back to the one it interrupted.
    class Scope {
    public:
        Scope(FrameStats& stats, Phase phase) : stats_(stats), previous_(stats.Switch(phase)) {}
        ~Scope() { stats_.Switch(previous_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FrameStats& stats_;
        Phase previous_;
    };

    struct Figures {
        double p50Ms = 0, p99Ms = 0, maxMs = 0;
    };
    std::int64_t frames() const { return frames_; }
    // The whole frame (the three phases together), and each phase.
    Figures total() const { return Summarise(total_); }
    Figures phase(Phase p) const { return Summarise(phases_[std::size_t(p)]); }

    // Records a frame of these phase times (seconds) as if it had been measured; for tests.
    void RecordFrame(double updateSeconds, double uiSeconds, double renderSeconds);

private:
    using Clock = std::chrono::steady_clock;
    struct Histogram {
        std::vector<std::uint32_t> bins;  // the last one holds everything at or past 100 ms
        double maxSeconds = 0;
        void Add(double seconds);
    };
    Figures Summarise(const Histogram& h) const;
    void Stop(Clock::time_point now);

    bool enabled_ = false;
    std::int64_t frames_ = 0;
    Histogram total_;
    std::array<Histogram, kPhases> phases_;
    std::array<double, kPhases> frame_{};
    Phase current_ = Phase::None;
    Clock::time_point mark_{};
};

}  // namespace hw
