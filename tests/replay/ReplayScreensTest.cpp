#include <gtest/gtest.h>

#include "app/RunDriver.h"
#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "replay/ReplayGhost.h"
#include "replay/ReplayLibrary.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "support/MenuTest.h"

namespace {

constexpr float kFrame = 1.0f / 30;
constexpr int kFrameLimit = 30 * 120;

// Where a player watches a run again: the result window's button, the map's, and the settings
// window's ghost switch; pressed as a player presses them (keys, the pointer, a controller).
class ReplayScreens : public hwtest::MenuTest {
protected:
    // The autopilot's run of 1-1 up to its payout, as the play button would start it.
    void DriveARun() {
        Returning(0);
        hw::GameObject* driver = engine().scenes().dontDestroyScene()->CreateObject("RunDriver");
        driver->AddComponent<RunDriver>()->autopilot = true;
        engine().scenes().LoadScene("lvl_1_1");
        for (int f = 0; f < kFrameLimit && !(ReplayRecorder::Instance && ReplayRecorder::Instance->kept()); ++f)
            engine().RunFrame();
        hw::DestroyImmediate(driver);
        ASSERT_TRUE(ReplayRecorder::Instance && ReplayRecorder::Instance->kept());
    }
    // Frames as the game gives them: a replay's own times while one plays.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine().RunFrame(ReplayPlayer::NextFrameTime(kFrame));
    }
    void UntilReplayEnds() {
        for (int f = 0; f < kFrameLimit && !(ReplayPlayer::Current() && ReplayPlayer::Current()->ended()); ++f)
            Frames(1);
        ASSERT_TRUE(ReplayPlayer::Current() && ReplayPlayer::Current()->ended());
    }
    static LevelUIController& Ui() { return *LevelController::Instance->levelUIController; }
    static constexpr const char* kReplayButton = "HUD/Canvas/ResultWindow/Panel/ReplayButton";
};

TEST_F(ReplayScreens, TheResultWindowWatchesTheRunAgainFromItsButton) {
    DriveARun();
    const ReplayOutcome live = ReplayRecorder::Instance->recording().outcome;
    auto* button = Object(kReplayButton)->GetComponent<hw::Button>();
    EXPECT_FALSE(button->IsInteractable()) << "not while the count-up runs";
    Key(hw::Key::Return);  // skips the count-up
    ASSERT_TRUE(button->IsInteractable());

    // Reached by the keyboard from the garage button, and pressed with Enter.
    engine().ui().SetSelected(Ui().resScrn_garageButton);
    Key(hw::Key::Right);
    ASSERT_EQ(Focus(), button) << "the arrows reach it";
    Key(hw::Key::Return);
    Frames(30);
    ASSERT_TRUE(ReplayPlayer::IsPlaying());
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "lvl_1_1");
    UntilReplayEnds();
    EXPECT_EQ(*ReplayPlayer::Current()->replayed(), live);

    // The replay's result window offers it again, and its garage button leads back to the menu
    // with the game's own progress.
    Key(hw::Key::Return);
    ASSERT_TRUE(Object(kReplayButton)->GetComponent<hw::Button>()->IsInteractable());
    Ui().BackToGarageFromResultScreen();
    EXPECT_FALSE(ReplayPlayer::IsPlaying());
    Frames(90);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "menu");
}

TEST_F(ReplayScreens, TheMapWatchesTheBestRunOfItsSection) {
    Returning(0);
    LoadMenu();
    Tap(kMap);
    Wait(2);  // the fader over the map has lifted
    auto* button = Object("Canvas/MapElements/ReplayButton")->GetComponent<hw::Button>();
    EXPECT_FALSE(button->IsInteractable()) << "no run of 1-1 yet";

    DriveARun();
    const ReplayOutcome best = ReplayLibrary::Best("lvl_1_1", 0)->outcome;
    LoadMenu();
    Tap(kMap);
    Wait(2);  // the fader over the map has lifted
    button = Object("Canvas/MapElements/ReplayButton")->GetComponent<hw::Button>();
    ASSERT_TRUE(button->IsInteractable());
    Tap("Canvas/MapElements/ReplayButton");
    Frames(30);
    ASSERT_TRUE(ReplayPlayer::IsPlaying());
    EXPECT_EQ(engine().scenes().GetActiveScene()->name(), "lvl_1_1");
    UntilReplayEnds();
    EXPECT_EQ(*ReplayPlayer::Current()->replayed(), best);
}

TEST_F(ReplayScreens, TheSettingsWindowSwitchesTheGhostAndStoresIt) {
    Returning(0);
    LoadMenu();
    Tap("Canvas/Garage/SettingsButton");
    Wait(0.6f);
    EXPECT_FALSE(menu().ghostDisGO->activeSelf());
    Tap("Canvas/SettingsWindow/GhostButton");
    EXPECT_EQ(hw::PrefsStore::GetInt(ReplayGhost::kSettingKey, -1), 0);
    EXPECT_TRUE(menu().ghostDisGO->activeSelf());
    EXPECT_NE(menu().ghostBtnBg->sprite, menu().musicSoundBgSprites[0]);
    // The next start shows it as it was left.
    LoadMenu();
    EXPECT_TRUE(menu().ghostDisGO->activeSelf());
    Tap("Canvas/Garage/SettingsButton");
    Wait(0.6f);
    // A controller's A on the switch, reached from the sound switch beside it.
    engine().ui().SetSelected(menu().soundButton);
    Key(hw::Key::PadRight);
    ASSERT_EQ(Focus(), menu().ghostButton);
    Key(hw::Key::PadA);
    EXPECT_EQ(hw::PrefsStore::GetInt(ReplayGhost::kSettingKey, -1), 1);
    EXPECT_FALSE(menu().ghostDisGO->activeSelf());
}

}  // namespace
