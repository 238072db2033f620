/*
 * Draws numbers from a PCG32 generator, with pinned results that can replace chosen draws. Both
 * Range methods first look for a pin with the same type and bounds; a hit is used once and leaves
 * state_ alone, otherwise NextU32 advances it. The same seed and calls therefore repeat the same
 * results.
 */
#include "platform/util/Random.h"

namespace hw {

std::uint32_t RandomStream::NextU32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = std::uint32_t(old >> 59u);
    // The mask keeps the shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

void RandomStream::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the generator to reach its full period.
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

bool RandomStream::Pin(int min, int max, int result) {
    // max is excluded here, but allowed for floats, matching each Range.
    if (result < min || result >= max) return false;
    pins_.push_back({true, double(min), double(max), double(result)});
    return true;
}

bool RandomStream::Pin(float min, float max, float result) {
    if (result < min || result > max) return false;
    pins_.push_back({false, double(min), double(max), double(result)});
    return true;
}

bool RandomStream::TakePin(bool whole, double min, double max, double& result) {
    for (auto it = pins_.begin(); it != pins_.end(); ++it)
        if (it->whole == whole && it->min == min && it->max == max) {
            result = it->result;
            pins_.erase(it);
            return true;
        }
    return false;
}

int RandomStream::Range(int min, int max) {
    if (double pinned = 0; !pins_.empty() && TakePin(true, min, max, pinned)) return int(pinned);
    if (max <= min) return min;
    auto span = std::uint32_t(std::int64_t(max) - std::int64_t(min));
    // Lemire's unbiased bounded draw.
    std::uint64_t m = std::uint64_t(NextU32()) * span;
    auto low = std::uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so a low part of 0 to 3 is drawn again.
        std::uint32_t threshold = std::uint32_t(-span) % span;
        while (low < threshold) {
            m = std::uint64_t(NextU32()) * span;
            low = std::uint32_t(m);
        }
    }
    return int(std::int64_t(min) + std::int64_t(m >> 32));
}

// Dividing by 2^32 - 1 makes both 0 and 1 possible.
float RandomStream::value() { return float(double(NextU32()) / 4294967295.0); }

float RandomStream::Range(float min, float max) {
    if (double pinned = 0; !pins_.empty() && TakePin(false, min, max, pinned)) return float(pinned);
    return float(double(min) + (double(max) - double(min)) * double(value()));
}

RandomStream& Random::Gen() {
    static RandomStream g;
    return g;
}

}  // namespace hw
