/*
 * Forwards static calls to the installed GameClock, so a clock must be installed before they run.
 * Inside a fixed step deltaTime() and time() therefore give the fixed-step values.
 */
#pragma once
#include <cstdint>

#include "platform/time/GameClock.h"

namespace hw {

// Shortcuts to the running engine's clock, as the game's components read time.
struct Time {
    static float deltaTime() { return GameClock::Current().deltaTime(); }
    static float unscaledDeltaTime() { return GameClock::Current().unscaledDeltaTime(); }
    static float fixedDeltaTime() { return GameClock::Current().fixedDeltaTime(); }
    // The clock sums in double; only the value handed out is narrowed to float.
    static float time() { return float(GameClock::Current().time()); }
    static float unscaledTime() { return float(GameClock::Current().unscaledTime()); }
    static float timeScale() { return GameClock::Current().timeScale(); }
    static void SetTimeScale(float s) { GameClock::Current().SetTimeScale(s); }
    static std::uint64_t frameCount() { return GameClock::Current().frameCount(); }
};

}  // namespace hw
