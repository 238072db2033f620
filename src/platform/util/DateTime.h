#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

// A date and time on the local wall clock, to the second, with no zone attached: two of them
// differ by their calendar distance, as the clock on the wall shows it.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;

    // Seconds from 1970-01-01 00:00:00 of the same (zone-less) calendar.
    std::int64_t CalendarSeconds() const;
    static LocalDateTime FromCalendarSeconds(std::int64_t seconds);
    // The local wall-clock time of a moment (seconds since the epoch), by the system's zone.
    static LocalDateTime FromEpochSeconds(std::int64_t epochSeconds);

    bool operator==(const LocalDateTime&) const = default;
};

// Writes and reads dates with a fixed pattern and the invariant culture. The pattern letters:
// yyyy and yy (the year; two digits read as 1950 to 2049), MM and M (month), dd and d (day),
// HH and H (hour of a 24-hour clock), mm and m (minute), ss and s (second); one letter allows one
// or two digits, two letters take exactly two. '/' and ':' and every other character stand for
// themselves. Reading is exact: the whole text, nothing before or after, and a real date.
std::string FormatDate(const LocalDateTime& date, std::string_view pattern);
// A number's digits (without its sign), with zeros in front up to `width`: 7 at width 2 is "07".
std::string ZeroPadded(std::int64_t value, size_t width);
std::optional<LocalDateTime> ParseDateExact(std::string_view text, std::string_view pattern);

}  // namespace hw
