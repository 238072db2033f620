/*
 * Measures how long each frame spends in its phases and summarises the times as percentiles.
 * BeginFrame, Switch and EndFrame charge the time since mark_ to the current phase, and
 * RecordFrame adds the frame's sums to histograms of fixed size, so memory does not grow with the
 * number of frames. Until Enable is called, nothing is recorded.
 */
#include "platform/time/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace hw {
namespace {
constexpr double kBinSeconds = 5e-6;
constexpr std::size_t kBins = 20000;  // 100 ms
}  // namespace

void FrameStats::Enable() {
    if (enabled_) return;
    enabled_ = true;
    // The extra last bin takes every time of 100 ms or more.
    total_.bins.assign(kBins + 1, 0);
    for (Histogram& h : phases_) h.bins.assign(kBins + 1, 0);
}

void FrameStats::Histogram::Add(double seconds) {
    // A time of 12 µs falls in bin 2, which covers 10 to 15 µs.
    std::size_t bin = seconds <= 0 ? 0 : std::min(kBins, std::size_t(seconds / kBinSeconds));
    ++bins[bin];
    maxSeconds = std::max(maxSeconds, seconds);
}

void FrameStats::Stop(Clock::time_point now) {
    if (current_ != Phase::None) frame_[std::size_t(current_)] += std::chrono::duration<double>(now - mark_).count();
    mark_ = now;
}

// Returns the phase it replaced, so a caller can switch back to it afterwards.
FrameStats::Phase FrameStats::Switch(Phase phase) {
    if (!enabled_) return Phase::None;
    Phase previous = current_;
    if (phase != previous) {
        Stop(Clock::now());
        current_ = phase;
    }
    return previous;
}

void FrameStats::BeginFrame() {
    if (!enabled_) return;
    frame_.fill(0);
    current_ = Phase::Update;
    mark_ = Clock::now();
}

void FrameStats::EndFrame() {
    if (!enabled_) return;
    Stop(Clock::now());
    current_ = Phase::None;
    RecordFrame(frame_[0], frame_[1], frame_[2]);
}

void FrameStats::RecordFrame(double updateSeconds, double uiSeconds, double renderSeconds) {
    if (!enabled_) return;
    ++frames_;
    phases_[0].Add(updateSeconds);
    phases_[1].Add(uiSeconds);
    phases_[2].Add(renderSeconds);
    total_.Add(updateSeconds + uiSeconds + renderSeconds);
}

FrameStats::Figures FrameStats::Summarise(const Histogram& h) const {
    Figures f;
    if (frames_ == 0 || h.bins.empty()) return f;
    // The upper edge of the bin that holds the frame of that rank: no more than 5 µs high.
    auto at = [&](double share) {
        // The rank counts frames from the fastest: with 250 frames, the 99% share is 247.5, so
        // frame 248.
        auto rank = std::int64_t(std::ceil(share * double(frames_)));
        rank = std::max<std::int64_t>(rank, 1);
        std::int64_t seen = 0;
        for (std::size_t i = 0; i < h.bins.size(); ++i) {
            seen += h.bins[i];
            // The last bin has no upper edge, so the longest time stands in. Elsewhere the edge is
            // capped by it: if every frame took 12 µs, the result is 12 and not 15.
            if (seen >= rank) return i == kBins ? h.maxSeconds : std::min(double(i + 1) * kBinSeconds, h.maxSeconds);
        }
        return h.maxSeconds;
    };
    f.p50Ms = at(0.5) * 1000;
    f.p99Ms = at(0.99) * 1000;
    f.maxMs = h.maxSeconds * 1000;
    return f;
}

}  // namespace hw
