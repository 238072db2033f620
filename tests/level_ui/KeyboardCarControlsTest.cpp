#include <gtest/gtest.h>

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/KeyNames.h"
#include "state/ControlBindings.h"
#include "state/GameData.h"
#include "support/EngineTest.h"
#include "vehicle/CarController.h"

namespace {

// The keys press the HUD's own controls, so they reach the car only through them.
class DesktopControls : public hwtest::EngineTest {
protected:
    void SetUp() override { EngineTest::SetUp(); }
    // The factory car 0, or with its first turbo level (the HUD then shows the turbo control).
    void Load(bool withTurbo) {
        GameData::SetUpgradeLevels(0, {withTurbo ? 1 : 0, 0, 0, 0, 0, 0, 0, 0});
        ASSERT_TRUE(engine().scenes().LoadSceneNow("lvl_1_1"));
        car = LevelController::Instance->carController;
        engine().RunFrame();
        Seconds(2);  // the fader has cleared
    }
    void Seconds(double s) { hwtest::RunGameSeconds(engine(), s); }
    void Key(hw::Key k, bool down) {
        engine().input().PostKey(k, down);
        engine().RunFrame();
    }
    CarController* car = nullptr;
};

TEST_F(DesktopControls, KeysAndPadButtonsPressTheCarsControls) {
    Load(true);
    Key(hw::Key::Right, true);
    EXPECT_FALSE(car->firstStart);
    EXPECT_EQ(car->direction, 1);
    Key(hw::Key::PadA, true);
    Key(hw::Key::Right, false);
    EXPECT_EQ(car->direction, 1) << "the pad's gas button still holds the gas";
    Key(hw::Key::PadA, false);
    EXPECT_EQ(car->direction, 0);

    Key(hw::Key::Left, true);
    EXPECT_EQ(car->torqueDirection, 1);
    Key(hw::Key::S, true);
    EXPECT_EQ(car->torqueDirection, -1);
    Key(hw::Key::S, false);
    EXPECT_EQ(car->torqueDirection, 1) << "the tilt key still held takes over again";
    Key(hw::Key::Left, false);
    EXPECT_EQ(car->torqueDirection, 0);

    Key(hw::Key::D, true);
    Key(hw::Key::Space, true);
    EXPECT_EQ(car->direction, 0) << "the turbo takes the place of the gas";
    Key(hw::Key::Space, false);
    EXPECT_FALSE(car->isTurboEnabled);
    EXPECT_EQ(car->direction, 1) << "letting the turbo go drives on with the gas still held";
}

TEST_F(DesktopControls, WithoutATurboTheTurboKeysDoNothing) {
    Load(false);
    EXPECT_FALSE(LevelController::Instance->levelUIController->turboButton->activeSelf());
    Key(hw::Key::D, true);
    Key(hw::Key::Shift, true);
    EXPECT_FALSE(car->isTurboEnabled);
    EXPECT_EQ(car->direction, 1) << "the gas holds on";
}

TEST_F(DesktopControls, AGasKeyHeldThroughTheTurboDrivesOnWhenTheTurboStops) {
    // The first turbo level runs out soon, with the gas key still down.
    Load(true);
    float start = car->transform().position().x;
    Key(hw::Key::D, true);
    Key(hw::Key::Shift, true);
    hwtest::RunGameSeconds(engine(), 8);
    EXPECT_FALSE(car->isEnoughTurbo);
    EXPECT_EQ(car->direction, 1) << "the held gas key pressed the gas again";
    EXPECT_FALSE(LevelController::isGameover);
    EXPECT_GT(car->transform().position().x - start, 40);

    // Released turbo, same again: on a car whose turbo is still running.
    Key(hw::Key::Shift, false);
    car->isEnoughTurbo = true;
    car->turboAmount = 5;
    Key(hw::Key::Space, true);
    EXPECT_TRUE(car->isTurboEnabled);
    EXPECT_EQ(car->direction, 0);
    Key(hw::Key::Space, false);
    EXPECT_EQ(car->direction, 1);
}

TEST_F(DesktopControls, ThePauseKeysOpenThePauseWindowAndResume) {
    // A second key of the player's own beside P; Start on a controller.
    ASSERT_EQ(ControlBindings::Bind(DrivingControl::Pause, 1, hw::Key::Tab).outcome, ControlBindings::Outcome::Bound);
    Load(false);
    LevelUIController& ui = *LevelController::Instance->levelUIController;
    for (hw::Key open : {hw::Key::P, hw::Key::Tab, hw::Key::PadStart}) {
        Key(open, true);
        Key(open, false);
        engine().RunFrames(FramesIn(0.6));  // real time: the game clock stands while paused
        EXPECT_TRUE(ui.isPaused) << hw::KeyName(open);
        Key(open, true);
        Key(open, false);
        engine().RunFrames(FramesIn(0.6));  // real time: the game clock stands while paused
        EXPECT_FALSE(ui.isPaused) << hw::KeyName(open) << " resumes";
    }
}

}  // namespace
