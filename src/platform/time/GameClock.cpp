#include "platform/time/GameClock.h"

#include <algorithm>

namespace hw {

void GameClock::BeginFrame(float unscaledDt) {
    ++frameCount_;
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
    inFixedStep_ = true;
    return true;
}

}  // namespace hw
