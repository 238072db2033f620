#include <gtest/gtest.h>

#include <set>

#include "platform/core/Curve.h"
#include "platform/util/Noise.h"
#include "platform/util/Random.h"

namespace {

TEST(Curve, HermiteBetweenKeysAndHeldOutside) {
    // The camera shake's damper: (0, 1), (0.9, 0.33, tangents -2), (1, 0, tangents -5.65).
    hw::AnimationCurve c({{0, 1, 0, 0}, {0.9f, 0.33f, -2, -2}, {1, 0, -5.65f, -5.65f}});
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.9f), 0.33f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 0);
    // Midway between (0, 1, out 0) and (0.9, 0.33, in -2): h00 = h01 = 0.5, h11 = -0.125.
    EXPECT_NEAR(c.Evaluate(0.45f), 0.5f * 1 + 0.5f * 0.33f + (-0.125f) * 0.9f * -2, 1e-5);
    // A straight line with matching tangents stays straight.
    hw::AnimationCurve line({{0, 0, 2, 2}, {1, 2, 2, 2}});
    // The line rises 2 over a length of 1, so its slope equals both tangents and the cubic terms
    // cancel.
    for (float t : {0.1f, 0.37f, 0.8f}) EXPECT_NEAR(line.Evaluate(t), 2 * t, 1e-5);
}

TEST(Noise, StaysWithinZeroToOneAndVaries) {
    // The bounds start crossed over, so the first sample sets both.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        // x runs from -900 to about 2560, so negative coordinates and the change of sign are
        // sampled too.
        float x = float(i) * 0.173f - 900.0f, y = float(i % 97) * 0.61f;
        float n = hw::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    // Noise stuck near 0.5 would pass the range checks above; these limits demand a real spread.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    EXPECT_FLOAT_EQ(hw::PerlinNoise(3, 4), 0.5f) << "integer lattice points are zero crossings";
    EXPECT_FLOAT_EQ(hw::PerlinNoise(0.3f, 1.7f), hw::PerlinNoise(0.3f, 1.7f));
}

TEST(Random, RangesAndRepeatability) {
    hw::Random::Seed(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = hw::Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4) << "the upper end of a whole-number range is excluded";
        seen.insert(v);
        float f = hw::Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // The set drops duplicates, so a size of 4 means 0, 1, 2 and 3 have all been drawn.
    EXPECT_EQ(seen.size(), 4u);
    // An empty range gives back its lower bound.
    EXPECT_EQ(hw::Random::Range(5, 5), 5);
    EXPECT_FLOAT_EQ(hw::Random::Range(2.0f, 2.0f), 2.0f);
    hw::Random::Seed(7);
    int a = hw::Random::Range(0, 1000000);
    // Seeding again with the same number must restart the sequence, so the first draw is repeated.
    hw::Random::Seed(7);
    EXPECT_EQ(hw::Random::Range(0, 1000000), a);
}

// A pinned draw is taken by the next draw of its very range, in the order pinned; other draws go
// on from the stream untouched, and a result outside its range is not pinned.
TEST(Random, PinnedDrawsAnswerTheirOwnRangeInOrder) {
    hw::RandomStream pinned, plain;
    pinned.Seed(3);
    plain.Seed(3);
    EXPECT_FALSE(pinned.Pin(0, 100, 100));
    EXPECT_FALSE(pinned.Pin(0.8f, 1.3f, 1.4f));
    ASSERT_TRUE(pinned.Pin(0, 100, 29));
    ASSERT_TRUE(pinned.Pin(0, 100, 30));
    ASSERT_TRUE(pinned.Pin(0.8f, 1.3f, 1.3f));
    EXPECT_EQ(pinned.Range(0, 99), plain.Range(0, 99)) << "another range draws from the stream";
    EXPECT_EQ(pinned.Range(0, 100), 29);
    EXPECT_EQ(pinned.Range(0.8f, 1.3f), 1.3f);
    EXPECT_EQ(pinned.Range(0, 100), 30);
    EXPECT_FALSE(pinned.pinsLeft());
    EXPECT_EQ(pinned.Range(0, 100), plain.Range(0, 100)) << "the stream was not touched by the pins";
}

}  // namespace
