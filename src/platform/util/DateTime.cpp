/*
 * Converts LocalDateTime to and from seconds and text. Calendar seconds go through a count of days
 * from 1970-01-01 and involve no zone; only FromEpochSeconds asks the system for one. FormatDate
 * and ParseDateExact walk the pattern alike, one run of equal letters at a time, and share the
 * helpers that tell a field from a literal and pick the member it stands for.
 */
#include "platform/util/DateTime.h"

#include <ctime>

namespace hw {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March here, so the leap day comes last; January and February belong
    // to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first: -1 gives -400 / 400 =
    // -1, which keeps yoe within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year: March 1 gives 0, April 1 gives (153 + 2) / 5 = 31.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years.
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing. The era's last day, 146096, gives (146096 - 100 + 4
    // - 1) / 365 = 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return kDays[m - 1];
}

// Rounds down, not toward zero: -1 by 86400 is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The run of one pattern letter starting at i.
size_t RunLength(std::string_view pattern, size_t i) {
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
    return n;
}

bool IsField(char c) { return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's'; }

// Call it only for letters IsField accepts: any other would land on the seconds.
int* FieldOf(LocalDateTime& date, char c) {
    switch (c) {
        case 'y': return &date.year;
        case 'M': return &date.month;
        case 'd': return &date.day;
        case 'H': return &date.hour;
        case 'm': return &date.minute;
        default: return &date.second;
    }
}

}  // namespace

std::string ZeroPadded(std::int64_t value, size_t width) {
    std::string s = std::to_string(value < 0 ? -value : value);
    while (s.size() < width) s.insert(s.begin(), '0');
    return s;
}

std::int64_t LocalDateTime::CalendarSeconds() const {
    return DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromCalendarSeconds(std::int64_t seconds) {
    LocalDateTime out;
    const std::int64_t days = FloorDiv(seconds, 86400);
    // Never negative, thanks to FloorDiv: -1 second is day -1 with 86399 left, so 1969-12-31
    // 23:59:59.
    std::int64_t rest = seconds - days * 86400;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = int(rest / 3600);
    out.minute = int(rest / 60 % 60);
    out.second = int(rest % 60);
    return out;
}

LocalDateTime LocalDateTime::FromEpochSeconds(std::int64_t epochSeconds) {
    const std::time_t t = std::time_t(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

std::string FormatDate(const LocalDateTime& date, std::string_view pattern) {
    std::string out;
    LocalDateTime d = date;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (!IsField(c)) {
            out += c;
            ++i;
            continue;
        }
        const size_t n = RunLength(pattern, i);
        int value = *FieldOf(d, c);
        // 2024 gives 24 under "yy"; three or more letters keep the whole year.
        if (c == 'y' && n <= 2) value %= 100;
        out += ZeroPadded(value, n);
        i += n;
    }
    return out;
}

std::optional<LocalDateTime> ParseDateExact(std::string_view text, std::string_view pattern) {
    // Fields the pattern lacks keep their defaults, 1970-01-01 00:00:00.
    LocalDateTime d;
    bool twoDigitYear = false;
    size_t at = 0;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (!IsField(c)) {
            if (at >= text.size() || text[at] != c) return std::nullopt;
            ++at;
            ++i;
            continue;
        }
        const size_t n = RunLength(pattern, i);
        // One letter: one or two digits; more: exactly that many.
        const size_t least = n == 1 ? 1 : n, most = n == 1 ? 2 : n;
        size_t digits = 0;
        int value = 0;
        // Takes as many digits as allowed without looking ahead: "123" under "Hmm" reads hour 12,
        // then fails on the lone 3.
        while (digits < most && at < text.size() && text[at] >= '0' && text[at] <= '9') {
            value = value * 10 + (text[at] - '0');
            ++digits;
            ++at;
        }
        if (digits < least) return std::nullopt;
        if (c == 'y' && n <= 2) twoDigitYear = true;
        *FieldOf(d, c) = value;
        i += n;
    }
    if (at != text.size()) return std::nullopt;
    // 49 becomes 2049 and 50 becomes 1950.
    if (twoDigitYear) d.year += d.year < 50 ? 2000 : 1900;
    // The month is checked before DaysInMonth uses it. Hours, minutes and seconds need no lower
    // bound, since a sign is never read as a digit.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) || d.hour > 23 ||
        d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

}  // namespace hw
