/*
 * Checks the in-level HUD against a really loaded section: the stage progress bar, the gauges,
 * pause and its sound switches, restart, the turbo tutorial and the warning texts. A test first
 * stores whatever the level reads at start, then loads a section, lets frames run and compares the
 * HUD's widgets with the car's state or with the stored settings. Two clocks matter throughout:
 * game time stops while the pause window is open, so waits there are counted in real frames
 * instead. Preferences and several flags are static and outlive a scene load, which some tests
 * rely on and others have to undo.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "level_ui/LevelMusicController.h"
#include "localization/TextManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "services/AD.h"
#include "state/PrefKeys.h"
#include "support/HostTest.h"
#include "support/SectionTest.h"
#include "vehicle/Gun.h"

namespace {

// Nothing is loaded in advance, so a test must call LoadSection before it uses the helpers below.
// They go through ui(), run() and car() afresh on each call and keep no pointer from an earlier
// section.
class LevelHud : public hwtest::SectionTest {
protected:
    float Fill() { return ui().distanceBar->fillAmount; }
    float MarkerX() { return ui().distanceBarActualDistanceMarker->GetAnchoredPosition().x; }
    float TentX(int i) { return ui().distanceBarTents[size_t(i)]->GetAnchoredPosition().x; }
    float Angle(hw::GameObject* hand) { return hand->transform().localEulerAngles().z; }
    // Places the car dx units along from the section's start, 3 units above the start's height,
    // then runs one frame so that the HUD has read the new position before the caller checks it.
    void PutCarAt(float dx) {
        hw::Vec3 p = run().startPosition->transform().position();
        car().transform().SetPosition({p.x + dx, p.y + 3, 0});
        Frames(1);
    }
    hw::Image& FaderImage() { return *ui().fader->gameObject()->GetComponent<hw::Image>(); }
    // Frames for so many seconds of real time: the pause window, its fades and moves run on it
    // while the game clock stands still.
    void RealSeconds(double s) { Frames(int(s * 30 + 0.5)); }
    // Counts every one-shot on the effects source, not clicks alone, so tests compare it with a
    // count taken just before the press.
    int Clicks() { return run().levelMusicController->soundSource->oneShotsPlayed(); }
    // Press and release fall in separate frames, so the key is seen down for one whole frame and a
    // second call counts as a new press.
    void Key(hw::Key k) {
        engine().input().PostKey(k, true);
        Frames(1);
        engine().input().PostKey(k, false);
        Frames(1);
    }
};

// The bar stands for the whole stage; each section fills its own span of it, from its start
// marker to its end marker and never beyond.
TEST_F(LevelHud, EachSectionFillsItsOwnSpanOfTheStageBar) {
    for (int section = 1; section <= 3; ++section) {
        SCOPED_TRACE(section);
        LoadSection(2, section);
        Frames(1);
        const float W = ui().distanceBarLength;
        ASSERT_GT(W, 0);
        // Tents mark the section ends. Section 1 runs from 0 to tent 0, section 2 from tent 0 to
        // tent 1, section 3 from tent 1 to tent 2, which stands at the full length W.
        const float spanStart = section == 1 ? 0 : TentX(section - 2), spanEnd = TentX(section - 1);
        EXPECT_NEAR(TentX(2), W, 1e-3) << "the last section ends at the bar's end";
        // The fill is a fraction of the whole bar, so it is multiplied by W to compare it with
        // marker positions.
        EXPECT_NEAR(Fill() * W, spanStart, 1e-3) << "the bar starts at the section's start";
        EXPECT_NEAR(ui().bestDistanceMarker->GetAnchoredPosition().x, spanStart, 1e-3) << "no best yet";
        PutCarAt(-20);
        EXPECT_NEAR(Fill() * W, spanStart, 1e-3) << "rolled back past the start";
        PutCarAt(ui().sectionLength / 2);
        EXPECT_NEAR(Fill() * W, (spanStart + spanEnd) / 2, 0.5f);
        EXPECT_NEAR(MarkerX(), Fill() * W, 1e-3);
        PutCarAt(ui().sectionLength + 50);
        EXPECT_NEAR(Fill() * W, spanEnd, 1e-3) << "beyond the section: its end, never more";
    }
}

TEST_F(LevelHud, TheBestMarkerSitsAtTheBestDistanceInsideTheSpan) {
    // Stored before the load, because the marker is read straight after it with no frame in
    // between. In a section 400 units long, a best of 100 would put the marker a quarter of the
    // way along the span.
    GameData::SetBestDistance(100, 1, 2);
    LoadSection(1, 2);
    const float spanStart = TentX(0), spanEnd = TentX(1);
    EXPECT_NEAR(ui().bestDistanceMarker->GetAnchoredPosition().x,
                spanStart + (spanEnd - spanStart) * 100 / ui().sectionLength, 1e-3);
}

TEST_F(LevelHud, ACarWithNeitherTurboNorGunShowsNoTurboControlNoCounterAndARestingTurboNeedle) {
    LoadSection(1, 1, 0);
    EXPECT_FALSE(ui().turboButton->activeSelf());
    EXPECT_FALSE(ui().bulletBar->activeSelf());
    // For these gauges index 0 is the empty or zero end and index 1 the full end. The angle falls
    // as the reading rises, so a moving speed needle drops below its [0] while burnt fuel lifts
    // the fuel needle above its [1].
    const float rest = ui().turboHandLeftRightAngle[0];
    EXPECT_EQ(Angle(ui().turboHand), rest);
    EXPECT_EQ(Angle(ui().fuelHand), ui().fuelHandLeftRightAngle[1]) << "a full tank";
    car().GasDown();
    Seconds(3);
    EXPECT_EQ(Angle(ui().turboHand), rest) << "never updated";
    EXPECT_LT(Angle(ui().speedHand), ui().speedHandLeftRightAngle[0]) << "the speed needle moved off zero";
    EXPECT_GT(Angle(ui().fuelHand), ui().fuelHandLeftRightAngle[1]) << "fuel was burnt";
}

TEST_F(LevelHud, AFullyUpgradedCarShowsItsTurboControlAndBullets) {
    LoadSection(3, 1, 2, kEverything);
    EXPECT_TRUE(ui().turboButton->activeSelf());
    EXPECT_EQ(Angle(ui().turboHand), ui().turboHandLeftRightAngle[1]) << "a full turbo";
    ASSERT_TRUE(ui().bulletBar->activeSelf());
    // Compared with the gun's own count rather than a fixed number, so a change to the upgrade
    // values does not break the test.
    EXPECT_EQ(ui().bulletCounterText->text, std::to_string(car().gun->bullets));
}

TEST_F(LevelHud, PauseStopsTheClockAndTheRunningTweensAndResumeGoesOnWhereTheyStopped) {
    auto host = hwtest::UseDesktopHost(hw::HostAnswer::Finish);
    // The advert object must exist before the section loads and be kept across the load, so that
    // the pause can reach the host through it.
    hw::GameObject* adObject = Make("AD");
    adObject->AddComponent<AD>();
    hw::DontDestroyOnLoad(adObject);
    LoadSection(1, 1);
    Seconds(2);
    car().GasDown();
    Seconds(1);
    ui().ShowNoFuelText();
    hw::Label* warning = ui().warningTexts[0];
    // The warning takes 0.2 s to fade in, so 0.1 s stops about halfway. The two asserts below make
    // sure the fade really is under way; a finished one would stay unchanged during the pause
    // whatever the tweens did.
    Seconds(0.1);
    const float halfway = warning->color.a;
    ASSERT_GT(halfway, 0.2f);
    ASSERT_LT(halfway, 0.8f);
    // Only the increase from here on is checked, so requests made earlier do not matter.
    const int requests = hwtest::CountCalls(*host, "ShowPauseAD");

    Key(hw::Key::Escape);
    EXPECT_TRUE(ui().isPaused);
    EXPECT_EQ(hw::Time::timeScale(), 0.0f);
    EXPECT_EQ(hwtest::CountCalls(*host, "ShowPauseAD"), requests + 1);
    const float carX = car().transform().position().x;
    RealSeconds(1);
    EXPECT_EQ(ui().pauseWindow->GetAnchoredPosition(), (hw::Vec2{0, 0})) << "the window slid in on real time";
    EXPECT_NEAR(FaderImage().color.a, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(warning->color.a, halfway) << "the warning's fade waits";
    EXPECT_EQ(car().transform().position().x, carX) << "the world stands still";

    ui().OnApplicationFocus(false);
    EXPECT_TRUE(ui().isPaused) << "losing focus again keeps it open";
    EXPECT_EQ(hwtest::CountCalls(*host, "ShowPauseAD"), requests + 2) << "and asks for the pause advert again";

    Key(hw::Key::Escape);
    RealSeconds(0.5);
    EXPECT_FALSE(ui().isPaused);
    EXPECT_FALSE(ui().pauseWindow->gameObject()->activeSelf());
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    // About 0.1 s of fade-in and 2.5 s of hold were left at the pause. The half second of resuming
    // and this wait end well inside that, so the alpha is either still rising or held at 1, and
    // above halfway in both cases.
    Seconds(0.05);
    EXPECT_GT(warning->color.a, halfway) << "the fade goes on from where it stopped";
    Seconds(1);
    // The gas was pressed before the pause and is not pressed again.
    EXPECT_GT(car().transform().position().x, carX);
}

TEST_F(LevelHud, TheSwitchesPersistAndTheClickIsHeardOnlyWithSoundOn) {
    LoadSection(1, 1);
    Seconds(2);
    ui().CallPauseMenu();
    RealSeconds(1);
    ASSERT_TRUE(GameData::IsSoundsEnabled());
    int clicks = Clicks();
    // The switch flips before the click is asked for. Turning sound off therefore adds no
    // one-shot, and turning it on again adds exactly one.
    ui().SoundButtonPressed();
    EXPECT_FALSE(GameData::IsSoundsEnabled());
    EXPECT_EQ(Clicks(), clicks) << "no click with the sound now off";
    EXPECT_TRUE(ui().soundOffIcon->activeSelf());
    EXPECT_EQ(ui().soundButtonBg->sprite, ui().btnBgs[1]);
    ui().SoundButtonPressed();
    EXPECT_TRUE(GameData::IsSoundsEnabled());
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_FALSE(ui().soundOffIcon->activeSelf());

    hw::AudioSource& music = *run().levelMusicController->musicSource;
    ui().MusicButtonPressed();
    EXPECT_FALSE(GameData::IsMusicEnabled());
    EXPECT_TRUE(ui().musicOffIcon->activeSelf());
    RealSeconds(1);
    EXPECT_FLOAT_EQ(music.volume, 0) << "the music faded out";

    // Stored: the next level starts with both as they were left.
    GameData::isMusicEnabled = true;
    // The flag in memory was just set to the opposite of the stored one, so reading false
    // afterwards proves that it came from the store.
    GameData::LoadGameData();
    EXPECT_FALSE(GameData::IsMusicEnabled());
    EXPECT_TRUE(GameData::IsSoundsEnabled());
    // The pause window was never closed, so the clock still stands at 0 and has to be started by
    // hand before the next level.
    hw::Time::SetTimeScale(1);
    LoadSection(1, 1);
    Frames(1);
    EXPECT_TRUE(ui().musicOffIcon->activeSelf());
    EXPECT_FALSE(run().levelMusicController->musicSource->isPlaying()) << "the new level's music stays off";
}

TEST_F(LevelHud, RestartReloadsTheSameSectionAtNormalSpeed) {
    LoadSection(1, 2);
    Seconds(2);
    ui().CallPauseMenu();
    RealSeconds(0.5);
    ui().RestartGame();
    // Waits at most 60 frames for the paused level to go. The instance can be null between the old
    // scene and the new one, so it is tested before its UI is touched.
    for (int i = 0; i < 60 && LevelController::Instance.get() && LevelController::Instance->levelUIController->isPaused;
         ++i)
        Frames(1);
    Frames(2);
    EXPECT_EQ(level().name(), "lvl_1_2");
    EXPECT_FALSE(ui().isPaused);
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
    EXPECT_FALSE(LevelController::isGameover);
}

TEST_F(LevelHud, TheTurboTutorialShowsOnceOverTheDimmedLevel) {
    hw::PrefsStore::SetInt(PrefKeys::showTurboTutorial, 1);
    LoadSection(1, 1);
    Seconds(2.5);
    EXPECT_TRUE(ui().turboTutorialWindow->gameObject()->activeSelf());
    EXPECT_EQ(ui().turboTutorialWindow->GetAnchoredPosition(), (hw::Vec2{0, 0}));
    EXPECT_NEAR(FaderImage().color.a, 0.75f, 1e-4f);
    // The default of -1 tells a stored 0 from a missing key: showing the tutorial must have
    // written the 0.
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::showTurboTutorial, -1), 0);
    EXPECT_EQ(ui().turboTutorialWindow->transform().Find("Panel/Text1")->gameObject()->GetComponent<hw::Label>()->text,
              TextManager::turboWindow1Text);
    ui().CloseTutorialWindow();
    Seconds(1);
    EXPECT_FALSE(ui().turboTutorialWindow->gameObject()->activeSelf());
    EXPECT_FALSE(ui().fader->gameObject()->activeSelf());

    // The preference is left as the first showing wrote it, so this load takes the ordinary path,
    // where the fader clears instead of staying dimmed behind a window.
    LoadSection(1, 1);
    Seconds(1);
    EXPECT_FALSE(ui().turboTutorialWindow->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(FaderImage().color.a, 1) << "the fader waits 1.5 s";
    Seconds(1.5);
    EXPECT_FALSE(ui().fader->gameObject()->activeSelf()) << "then fades out and goes";
}

TEST_F(LevelHud, WarningsNeedAFreeSlotAndARunThatGoesOn) {
    LoadSection(1, 1);
    Seconds(2);
    // Three calls fill slots 0, 1 and 2. The argument picks the kind of warning, not the slot:
    // kind 3, the slow-speed one, lands in slot 2, which tooSlowTextId remembers.
    ui().ShowWarningText(1);
    ui().ShowWarningText(2);
    ui().ShowWarningText(3);
    EXPECT_EQ(ui().tooSlowTextId, 2);
    EXPECT_EQ(ui().warningTexts[2]->text, TextManager::tooSlowText);
    // Cleared by hand so that the check after the call shows that the call itself set the flag,
    // even though no slot was free to show the text.
    ui().isFuelWarningOnScreen = false;
    ui().ShowNoFuelText();  // a fourth: no slot
    EXPECT_TRUE(ui().isFuelWarningOnScreen) << "dropped, its flag stays set";
    ui().HideTooSlowText();
    EXPECT_FALSE(ui().warningTexts[2]->gameObject()->activeSelf());
    EXPECT_FALSE(ui().isSlowSpeedWarningOnScreen);
    // A warning lasts 0.2 + 2.5 + 0.2 = 2.9 s, so all slots have run out by now. Slot 0 being free
    // matters below: only the ended run can then keep the next warning away.
    Seconds(3.5);
    EXPECT_FALSE(ui().warningTexts[0]->gameObject()->activeSelf()) << "faded out and freed";

    LevelController::isGameover = true;
    ui().ShowWarningText(2);
    EXPECT_FALSE(ui().warningTexts[0]->gameObject()->activeSelf()) << "not once the run is over";
}

// The speed gauge reads km/h, 2.2 for every world unit a second, over 120 km/h of sweep.
TEST_F(LevelHud, TheSpeedNeedleReadsTwoPointTwoKilometresAnHourPerUnit) {
    LoadSection(1, 1);
    Frames(1);
    const float a0 = ui().speedHandLeftRightAngle[0], a1 = ui().speedHandLeftRightAngle[1];
    for (float speed : {10.0f, 25.0f, 80.0f}) {
        SCOPED_TRACE(speed);
        PutCarAt(40);
        // Body and wheels get the same velocity, so that the wheels do not hold the body back
        // during the frame.
        for (hw::Rigidbody2D* rb : {&body(), car().wheelBodies[0], car().wheelBodies[1]}) rb->SetVelocity({speed, 0});
        Frames(1);
        // What the needle showed after the frame's physics, read off the same body.
        const float kmh = body().velocity().Length() * 2.2f;
        // The two ends lie on either side of zero, so their absolute values add up to the sweep.
        // At 10 units a second the needle shows 22 km/h, 22/120 or about 0.18 of the sweep; 80
        // gives 176 km/h, beyond the scale, and the needle stops at a1.
        const float expected = std::max(a1, a0 - (std::fabs(a0) + std::fabs(a1)) * kmh / 120);
        // Compares the angles modulo a full turn, as one may read 350 where the other is -10: 350
        // + 10 + 180 = 540 wraps to 180, and less 180 the difference is 0.
        EXPECT_NEAR(hw::WrapDegrees360(Angle(ui().speedHand) - expected + 180) - 180, 0, 0.05f) << kmh << " km/h";
    }
}

// A warning fades in over 0.2 s, holds 2.5 s, fades out over 0.2 s; then its slot and its kind
// are free again. Each kind shows its own text.
TEST_F(LevelHud, EachWarningShowsItsTextHoldsTwoAndAHalfSecondsAndFreesItsKind) {
    // Each case pairs the method that shows a warning with its text and its on-screen flag, as
    // member pointers, so one loop covers all three kinds.
    struct Case {
        void (LevelUIController::*show)();
        std::string* text;
        bool LevelUIController::*onScreen;
    } cases[] = {{&LevelUIController::ShowNoFuelText, &TextManager::outOfFuelText, &LevelUIController::isFuelWarningOnScreen},
                 {&LevelUIController::ShowNoTurboText, &TextManager::outOfTurboText,
                  &LevelUIController::isTurboWarningOnScreen},
                 {&LevelUIController::ShowTooSlowText, &TextManager::tooSlowText,
                  &LevelUIController::isSlowSpeedWarningOnScreen}};
    // Distinct texts, set before the level loads, so that a warning showing another kind's text
    // cannot pass.
    TextManager::outOfFuelText = "NO FUEL";
    TextManager::outOfTurboText = "NO TURBO";
    TextManager::tooSlowText = "TOO SLOW";
    LoadSection(1, 1);
    Seconds(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.text);
        (ui().*c.show)();
        // Slot 0 is expected in each round, which also proves that the warning before it gave the
        // slot back.
        hw::Label* slot = ui().warningTexts[0];
        EXPECT_TRUE(ui().*c.onScreen);
        EXPECT_EQ(slot->text, *c.text);
        // The checks fall at 2.6 s, just before the hold ends at 2.7; at 2.8, halfway through the
        // fade-out; and at 3.0, past the end at 2.9.
        Frames(FramesIn(2.6));
        EXPECT_TRUE(slot->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(slot->color.a, 1) << "held";
        Frames(FramesIn(0.2));
        EXPECT_GT(slot->color.a, 0.2f) << "fading out";
        EXPECT_LT(slot->color.a, 0.8f);
        EXPECT_TRUE(ui().*c.onScreen);
        Frames(FramesIn(0.2));
        EXPECT_FALSE(slot->gameObject()->activeSelf());
        EXPECT_FALSE(ui().*c.onScreen) << "its kind may show again";
        for (const Case& other : cases) EXPECT_FALSE(ui().*other.onScreen);
    }
}

}  // namespace
