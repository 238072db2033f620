#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/util/DateTime.h"

namespace hw {

// The wall clock the game reads for dates (the daily bonus): the system's time, moved by an
// offset, or held at a fixed moment. Tests hold it and move it; a script step moves it
// ("clock", "+24h") so a scripted session can live through a day in seconds. Both go back to
// the plain system clock at every fresh start.
class WallClock {
public:
    // Seconds (and milliseconds) since the epoch, as the game sees them.
    static std::int64_t NowSeconds();
    static std::int64_t NowMilliseconds();
    // The local date and time of that moment.
    static LocalDateTime Now();

    // Moves the clock by this many seconds (negative: back), on top of earlier moves; offset()
    // is the sum in seconds.
    static void Move(std::int64_t seconds);
    static std::int64_t offset();
    // Holds the clock at a moment (seconds since the epoch), replacing earlier moves, until
    // Release; Move moves the held moment.
    static void Hold(std::int64_t epochSeconds, int milliseconds = 0);
    static void Release();
    static void Reset();

    // "+24h", "-2h", "+90s", "-30s": the signed amount in seconds, or nothing for any other text.
    static std::optional<std::int64_t> ParseShift(std::string_view text);
};

}  // namespace hw
