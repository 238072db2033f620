/*
 * Computes the game's wall time as a base, either the held moment or the system clock, plus an
 * offset in milliseconds. Both settings live in one shared state, which is read again on each
 * call, so a change shows at the next reading.
 */
#include "platform/time/WallClock.h"

#include <chrono>

#include "platform/core/ClassState.h"

namespace hw {
namespace {

// In milliseconds.
struct State {
    std::int64_t offset = 0;
    std::optional<std::int64_t> held;
};

State& state() {
    static State s;
    return s;
}

nlohmann::ordered_json Dump() {
    nlohmann::ordered_json out;
    out["offsetSeconds"] = state().offset / 1000;
    out["held"] = state().held.has_value();
    return out;
}

}  // namespace

HW_CLASS_STATE(WallClock, Dump, WallClock::Reset)

std::int64_t WallClock::NowMilliseconds() {
    if (state().held) return *state().held + state().offset;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + state().offset;
}

// Integer division rounds toward zero, so a moment before the epoch needs one less to round down:
// -1500 ms gives -1 - 1 = -2, while -1000 ms stays -1.
std::int64_t WallClock::NowSeconds() {
    const std::int64_t ms = NowMilliseconds();
    return ms / 1000 - (ms % 1000 < 0);
}

LocalDateTime WallClock::Now() { return LocalDateTime::FromEpochSeconds(NowSeconds()); }

void WallClock::Move(std::int64_t seconds) { state().offset += seconds * 1000; }
std::int64_t WallClock::offset() { return state().offset / 1000; }
void WallClock::Hold(std::int64_t epochSeconds, int milliseconds) {
    state().held = epochSeconds * 1000 + milliseconds;
    state().offset = 0;
}
// Drops only the held moment; the offset stays and goes on shifting the system time.
void WallClock::Release() { state().held.reset(); }
void WallClock::Reset() { state() = State{}; }

std::optional<std::int64_t> WallClock::ParseShift(std::string_view text) {
    // The shortest accepted text is a sign, one digit and a unit: "+2h" gives 2 * 3600 = 7200.
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const char unit = text.back();
    if (unit != 'h' && unit != 's') return std::nullopt;
    const std::string_view digits = text.substr(1, text.size() - 2);
    // Ten digits of hours are far more than any clock needs, and cannot overflow.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::int64_t amount = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        amount = amount * 10 + (c - '0');
    }
    if (unit == 'h') amount *= 3600;
    return text[0] == '-' ? -amount : amount;
}

}  // namespace hw
