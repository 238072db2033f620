#pragma once
#include <cstdint>

#include "platform/core/Installed.h"

namespace hw {

// The game clock: scaled and unscaled frame time, the fixed physics step, the time scale,
// game time and the frame count. Inside a fixed step, deltaTime is the fixed step and time
// is the fixed-step time.
class GameClock {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // The running engine's clock.
    static GameClock& Current() { return *Installed<GameClock>::Get(); }
    static GameClock* CurrentOrNull() { return Installed<GameClock>::Get(); }

    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double fixedTime() const { return fixedTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Fixed steps since the clock began, and of the current frame so far.
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    int fixedStepsThisFrame() const { return stepsThisFrame_; }
    // Between BeginFrame and EndFrame; past the frame's fixed steps.
    bool inFrame() const { return inFrame_; }
    bool pastFixedSteps() const { return pastFixedSteps_; }

    // Where the game clock stood as a frame began: a replay puts a run's first frame back
    // there, so its fixed steps fall where they fell when it was recorded.
    struct Mark {
        double time = 0, fixedTime = 0, accumulator = 0;
    };
    // The current frame's start inside a frame, else where the next frame will start.
    Mark FrameStartMark() const { return inFrame_ ? frameStart_ : Mark{time_, fixedTime_, accumulator_}; }
    // Inside a frame: the frame restarts from `mark` with this scaled frame time.
    void RestartFrameFrom(const Mark& mark, float scaledDt);

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The frame time a headless run steps with: one frame of the target rate.
    float HeadlessFrameTime() const { return 1.0f / float(targetFrameRate_ > 0 ? targetFrameRate_ : 30); }

    // The frame loop drives these.
    void BeginFrame(float unscaledDt);
    bool NextFixedStep();  // true while a fixed step is due; advances fixed time
    void EndFixedSteps() {
        inFixedStep_ = false;
        pastFixedSteps_ = true;
    }
    void EndFrame() { inFrame_ = false; }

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
    std::uint64_t fixedStepCount_ = 0;
    int stepsThisFrame_ = 0;
    Mark frameStart_;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    bool pastFixedSteps_ = false;
};

}  // namespace hw
