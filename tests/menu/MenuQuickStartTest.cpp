/*
 * Enter alone takes the player from the menu into the current section, and the controller's B
 * leads back after a lost run.
 */
#include <gtest/gtest.h>

#include "support/EngineTest.h"
#include "level/LevelController.h"
#include "platform/core/Input.h"
#include "state/GameData.h"
#include "vehicle/CarController.h"

namespace {

class QuickStart : public hwtest::EngineTest {
protected:
    // The key is held for one frame, and the two frames after its release give a scene change time
    // to happen.
    void Press(hw::Key k) {
        engine().input().PostKey(k, true);
        engine().RunFrame();
        engine().input().PostKey(k, false);
        engine().RunFrames(2);
    }
    std::string Active() { return engine().scenes().GetActiveScene()->name(); }
};

TEST_F(QuickStart, EnterDrivesTheCurrentSectionAndLeadsBackOnceTheRunIsOver) {
    ASSERT_TRUE(engine().scenes().LoadSceneNow("menu"));
    GameData::SetActualLevelId(2);
    GameData::SetActualSectionId(3);
    engine().RunFrame();
    Press(hw::Key::Return);
    EXPECT_EQ(Active(), "lvl_2_3");
    Press(hw::Key::Return);
    EXPECT_EQ(Active(), "lvl_2_3") << "Enter does nothing while the run goes on";
    // A lost run does not advance the progress, so stage 2 is still expected at the end.
    LevelController::Instance->GameLost();
    engine().RunSeconds(4);  // the result window is in and counted
    Press(hw::Key::PadB);     // back: its garage button
    engine().RunSeconds(1);
    EXPECT_EQ(Active(), "menu");
    EXPECT_EQ(GameData::actualLevelId, 2) << "the menu's bootstrap read the progress back";
}

}  // namespace
