#include "platform/time/GameClock.h"

#include <algorithm>

namespace hw {

void GameClock::BeginFrame(float unscaledDt) {
    ++frameCount_;
    frameStart_ = Mark{time_, fixedTime_, accumulator_};
    inFrame_ = true;
    pastFixedSteps_ = false;
    stepsThisFrame_ = 0;
    unscaledDeltaTime_ = unscaledDt;
    unscaledTime_ += unscaledDt;
    // A long hitch does not make the game run a burst of catch-up steps.
    float capped = std::min(unscaledDt, kMaximumDeltaTime);
    deltaTime_ = capped * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
}

bool GameClock::NextFixedStep() {
    // A small tolerance keeps frames of exactly one step from missing it to rounding.
    if (timeScale_ <= 0 || accumulator_ + 1e-7 < fixedDeltaTime_) {
        inFixedStep_ = false;
        return false;
    }
    accumulator_ -= fixedDeltaTime_;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
    ++stepsThisFrame_;
    inFixedStep_ = true;
    return true;
}

void GameClock::RestartFrameFrom(const Mark& mark, float scaledDt) {
    frameStart_ = mark;
    deltaTime_ = scaledDt;
    time_ = mark.time + scaledDt;
    fixedTime_ = mark.fixedTime;
    accumulator_ = mark.accumulator + scaledDt;
}

}  // namespace hw
