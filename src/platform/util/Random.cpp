/*
 * Draws its numbers from one shared Pcg32, created on first use with a fixed state, so runs
 * without a seed repeat too. The state has no lock.
 */
#include "platform/util/Random.h"

namespace hw {
namespace {
struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t inc = 0xda3e39cb94b95bdbULL;
    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
        auto rot = std::uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
    void Seed(std::uint64_t seed) {
        state = 0;
        // The shift and the set low bit keep the increment odd, which the generator needs for its
        // full period.
        inc = (seed << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};
Pcg32& Gen() {
    static Pcg32 g;
    return g;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().Seed(seed); }
std::uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The subtraction is done in 64 bits because max - min can exceed int.
    auto span = std::uint32_t(std::int64_t(max) - std::int64_t(min));
    // Lemire's unbiased bounded draw.
    std::uint64_t m = std::uint64_t(NextU32()) * span;
    auto low = std::uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span: for span 10 it is 6, so draws with low 0 to 5 are repeated.
        std::uint32_t threshold = std::uint32_t(-span) % span;
        while (low < threshold) {
            m = std::uint64_t(NextU32()) * span;
            low = std::uint32_t(m);
        }
    }
    return int(std::int64_t(min) + std::int64_t(m >> 32));
}

float Random::value() { return float(double(NextU32()) / 4294967295.0); }

float Random::Range(float min, float max) { return float(double(min) + (double(max) - double(min)) * double(value())); }

}  // namespace hw
