/*
 * Checks the frame timing figures in two ways: by running the engine with a component and a
 * backend that burn known amounts of time, and by feeding made-up durations straight into
 * FrameStats. A further test compares allocation counts with measuring off and on.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/physics/AllocationCounter.h"
#include "platform/window/RenderBackend.h"
#include "support/EngineTest.h"

namespace {

using Phase = hw::FrameStats::Phase;

// Busy-waits instead of sleeping and does not return before ms have passed, so the tests can use
// ms as a lower bound.
void Spin(double ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
    while (std::chrono::steady_clock::now() < until) {
    }
}

class SlowUpdate : public hw::Component {
public:
    void Update() override { Spin(2); }
};

// Builds its lists in 1 ms, then waits 3 ms on the "driver", which is not the game's time.
class SlowBackend : public hw::RenderBackend {
public:
    void RenderFrame(const hw::FrameSources& frame) override {
        Spin(1);
        // Until this scope ends, time is booked to no phase, so render gets the 1 ms before it and
        // not the 3 ms after.
        hw::FrameStats::Scope driver(frame.stats, Phase::None);
        Spin(3);
    }
};

class FrameStatsTest : public hwtest::EngineTest {};

TEST_F(FrameStatsTest, TheFrameLoopSplitsTheGamesTimeAndLeavesOutTheDriver) {
    Make("Slow")->AddComponent<SlowUpdate>();
    SlowBackend backend;
    engine().SetRenderBackend(&backend);
    engine().RunFrames(3);
    EXPECT_EQ(engine().frameStats().frames(), 0) << "off until asked for";

    engine().frameStats().Enable();
    engine().RunFrames(20);
    // The backend is a local variable, so the engine must let go of it before the test returns.
    engine().SetRenderBackend(nullptr);
    const hw::FrameStats& stats = engine().frameStats();
    EXPECT_EQ(stats.frames(), 20);
    auto total = stats.total(), update = stats.phase(Phase::Update), render = stats.phase(Phase::Render);
    EXPECT_GE(update.p50Ms, 2.0);
    EXPECT_GE(render.p50Ms, 1.0);
    EXPECT_LT(render.p50Ms, 3.0) << "the driver's wait is not counted";
    EXPECT_GE(total.p50Ms, 3.0);
    EXPECT_LE(total.p50Ms, total.p99Ms);
    EXPECT_LE(total.p99Ms, total.maxMs);
}

TEST(FrameStatsFigures, PercentilesComeFromTheHistogram) {
    hw::FrameStats stats;
    stats.RecordFrame(0.001, 0, 0);
    EXPECT_EQ(stats.frames(), 0) << "nothing is kept while it is off";
    stats.Enable();
    // The arguments are seconds. Frame i is split into 0.8, 0.1 and 0.1 ms times i, so frame 99
    // has 79.2 ms of update and 99 ms in all.
    for (int i = 1; i <= 100; ++i) stats.RecordFrame(i * 0.0008, i * 0.0001, i * 0.0001);  // 1 to 100 ms in all
    EXPECT_EQ(stats.frames(), 100);
    auto total = stats.total();
    EXPECT_NEAR(total.p50Ms, 50, 0.006);
    EXPECT_NEAR(total.p99Ms, 99, 0.006);
    EXPECT_NEAR(total.maxMs, 100, 1e-9);
    EXPECT_NEAR(stats.phase(Phase::Update).p99Ms, 79.2, 0.006);
    EXPECT_NEAR(stats.phase(Phase::Ui).p50Ms, 5, 0.006);
    EXPECT_NEAR(stats.phase(Phase::Render).maxMs, 10, 1e-9);
    // Past the histogram's end a frame still counts, at its own length.
    stats.RecordFrame(0.25, 0, 0);
    EXPECT_NEAR(stats.total().maxMs, 250, 1e-9);
    // There are now 101 frames, and the middle one, the 51st by length, took 51 ms.
    EXPECT_NEAR(stats.total().p50Ms, 51, 0.006);
}

TEST_F(FrameStatsTest, MeasuringAllocatesNothingPerFrame) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    Make("Slow");
    engine().RunFrames(5);
    auto count = [&] {
        hwtest::AllocationCounter counter;
        engine().RunFrames(30);
        return counter.count();
    };
    std::size_t without = count();
    engine().frameStats().Enable();
    // This frame runs uncounted after enabling; with the 30 counted ones it makes the 31 expected
    // below.
    engine().RunFrames(1);
    std::size_t with = count();
    EXPECT_EQ(with, without);
    EXPECT_EQ(engine().frameStats().frames(), 31);
}

}  // namespace
