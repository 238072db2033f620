#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "level/LevelController.h"
#include "platform/physics/Collider2D.h"
#include "state/GameData.h"
#include "vehicle/CarController.h"

namespace {

class SectionScenes : public hwtest::EngineTest {};

TEST_F(SectionScenes, EveryStageAndSectionLoadsWithItsLengthFromStartToFinish) {
    for (int stage = 1; stage <= 4; ++stage)
        for (int section = 1; section <= 3; ++section) {
            std::string name = "lvl_" + std::to_string(stage) + "_" + std::to_string(section);
            SCOPED_TRACE(name);
            hw::Log::ClearCaptured();
            GameData::actualCarIndex = stage - 1;
            ASSERT_TRUE(engine().scenes().LoadSceneNow(name)) << engine().scenes().lastError();
            EXPECT_TRUE(hw::Log::Captured().size() == 1 && Logged("loaded")) << "the scene loads without complaint";
            LevelController* run = LevelController::Instance.get();
            ASSERT_NE(run, nullptr);
            float start = run->startPosition->transform().position().x;
            float finish = run->finishPosition->transform().position().x;
            EXPECT_EQ(finish - start, GameData::GetSectionDistance(stage - 1, section - 1));
            ASSERT_NE(run->carController, nullptr);
            EXPECT_EQ(run->carController->carID, stage - 1) << "each stage's own car";
            EXPECT_EQ(run->carController->transform().position().x, start);
            // Ground lies under the start and under the finish for the wheels' rays.
            for (float x : {start, finish}) {
                auto hit = engine().scenes().GetActiveScene()->physics().Raycast({x, 50}, {0, -1}, 200,
                                                                                  hw::LayerMask::Of({9}));
                EXPECT_TRUE(hit) << "no ground at x = " << x;
            }
        }
}

}  // namespace
