#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "app/RunDriver.h"
#include "level/RunStats.h"
#include "platform/physics/AllocationCounter.h"
#include "support/SectionTest.h"
#include "vehicle/CameraFollow.h"
#include "vehicle/Parallax.h"

namespace {

class SteadyDriving : public hwtest::SectionTest {};

// Counts allocations by frame phase. The phases that hold the car's physics step (fixed), the
// world's step and its contacts (physics), the parallax (update), the camera (late), the
// engine sound (audio) and the car's routines (routines, endofframe) must allocate nothing while
// the car drives on.
TEST_F(SteadyDriving, TheCarsStepTheCameraAndTheParallaxAllocateNothing) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    LoadSection(1, 1);
    car().GasDown();
    Seconds(4);  // up to speed, every routine and emitter under way
    ASSERT_GT(car().speed(), 10.0f);
    ASSERT_TRUE(car().engineSound->isPlaying());

    static constexpr std::array<const char*, 7> kWatched{"fixed",  "physics", "update",    "routines",
                                                         "late",   "audio",   "endofframe"};
    std::array<std::size_t, kWatched.size()> counts{};
    const char* current = nullptr;
    std::size_t mark = 0;
    hwtest::AllocationCounter counter;
    engine().SetPhaseTrace([&](const char* phase) {
        std::size_t now = counter.count();
        for (std::size_t i = 0; current && i < kWatched.size(); ++i)
            if (std::strcmp(current, kWatched[i]) == 0) counts[i] += now - mark;
        current = phase;
        mark = counter.count();
    });

    float carFrom = car().transform().position().x;
    float cameraFrom = run().camerafollow->gameCamera->transform().position().x;
    float backgroundFrom = run().parallax->transform().position().x;
    int zoomChanges = 0;
    for (int frame = 0; frame < 60; ++frame) {
        bool zoomedOut = run().camerafollow->isZoomedOut;
        Frames(1);
        // A new zoom makes its tween; that is an event, not steady driving.
        zoomChanges += zoomedOut != run().camerafollow->isZoomedOut;
    }
    engine().SetPhaseTrace(nullptr);
    current = nullptr;

    ASSERT_EQ(zoomChanges, 0) << "the factory car holds its zoom at its steady top speed";
    for (std::size_t i = 0; i < kWatched.size(); ++i) EXPECT_EQ(counts[i], 0u) << kWatched[i];
    EXPECT_FALSE(LevelController::isGameover);
    EXPECT_GT(car().transform().position().x - carFrom, 20.0f);
    EXPECT_GT(run().camerafollow->gameCamera->transform().position().x - cameraFrom, 20.0f);
    EXPECT_GT(run().parallax->transform().position().x - backgroundFrom, 15.0f);
}

// Driving through a section's events: zombies hit (the gun's and the car's), crate stacks
// started from the pools, crates burst and their pieces gone, ragdolls switched off out of view.
// Every phase of the frame takes from pools made at the load; only the render step, which lays
// out the HUD's texts for the window, is left out.
TEST_F(SteadyDriving, ZombieHitsCrateStartsAndDestructionAllocateNothing) {
    if (!hwtest::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted in sanitizer builds";
    auto* driver = engine().scenes().dontDestroyScene()->CreateObject("Driver")->AddComponent<RunDriver>();
    // Every phase of the frame, counted in a table made beforehand.
    static constexpr std::array<const char*, 14> kPhases{"input",      "loads",    "start",      "fixed",  "physics",
                                                         "update",     "routines", "tweens",     "late",   "audio",
                                                         "visibility", "render",   "endofframe", "destroy"};
    for (int stage : {4, 3, 1}) {
        SCOPED_TRACE("lvl_" + std::to_string(stage) + "_3");
        driver->Restart(true, {});
        LoadSection(stage, 3, stage - 1, kEverything);
        Seconds(1);

        std::array<std::size_t, kPhases.size()> counts{};
        int steps = 0;
        const char* current = nullptr;
        std::size_t mark = 0;
        hwtest::AllocationCounter counter;
        engine().SetPhaseTrace([&](const char* phase) {
            for (std::size_t i = 0; current && i < kPhases.size(); ++i)
                if (std::strcmp(current, kPhases[i]) == 0) counts[i] += counter.count() - mark;
            current = phase;
            steps += std::strcmp(phase, "physics") == 0;
            mark = counter.count();
        });
        const int zombiesFrom = LevelController::zombiesHit, cratesFrom = RunStats::cratesBroken;
        const std::size_t objectsFrom = level().objects().size();
        std::size_t fewestObjects = objectsFrom;
        while (steps < 1000 && !LevelController::isGameover) {
            Frames(1);
            fewestObjects = std::min(fewestObjects, level().objects().size());
        }
        engine().SetPhaseTrace(nullptr);

        ASSERT_GE(steps, 1000) << "the run ended first";
        EXPECT_GE(LevelController::zombiesHit - zombiesFrom, 2);
        EXPECT_GE(RunStats::cratesBroken - cratesFrom, 5);
        EXPECT_LT(fewestObjects, objectsFrom) << "spent ragdolls went";
        for (std::size_t i = 0; i < kPhases.size(); ++i) {
            if (std::strcmp(kPhases[i], "render") != 0) {
                EXPECT_EQ(counts[i], 0u) << kPhases[i];
            }
        }
    }
}

}  // namespace
