#pragma once
#include <cstdint>

namespace hw {

// The game's one random generator (PCG32), seedable so simulations repeat.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // Whole numbers from min up to, not including, max (min when max <= min).
    static int Range(int min, int max);
    // Numbers from min to max, both ends included.
    static float Range(float min, float max);
    // 0 to 1, both included.
    static float value();
    static std::uint32_t NextU32();
};

}  // namespace hw
