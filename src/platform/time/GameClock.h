#pragma once
#include <cstdint>

namespace hw {

// The game clock: scaled and unscaled frame time, the fixed physics step, the time scale,
// game time and the frame count. Inside a fixed step, deltaTime is the fixed step and time
// is the fixed-step time.
class GameClock {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The frame time a headless run steps with: one frame of the target rate.
    float HeadlessFrameTime() const { return 1.0f / float(targetFrameRate_ > 0 ? targetFrameRate_ : 30); }

    // The frame loop drives these.
    void BeginFrame(float unscaledDt);
    bool NextFixedStep();  // true while a fixed step is due; advances fixed time
    void EndFixedSteps() { inFixedStep_ = false; }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = kFixedDeltaTime;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 30;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace hw
