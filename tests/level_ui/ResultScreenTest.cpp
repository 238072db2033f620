#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "state/CoinManager.h"
#include "state/PrefKeys.h"
#include "support/HostTest.h"
#include "support/SectionTest.h"

namespace {

class ResultScreen : public hwtest::SectionTest {
protected:
    // Drives the factory car on until the run is lost (it stalls on the first big hill).
    void DriveUntilLost(int stage = 1, int section = 1) {
        LoadSection(stage, section, 0);
        Frames(1);
        car().GasDown();
        for (int i = 0; i < 60 * 30 && !LevelController::isGameover; ++i) Frames(1);
        ASSERT_TRUE(LevelController::isGameover);
    }
    // Waits until the count-up has begun (the fader's second, its fade, the window's slide).
    void UntilCounting() {
        for (int i = 0; i < 200 && !ui().canSkip; ++i) Frames(1);
        ASSERT_TRUE(ui().canSkip);
    }
    static std::string Coins(int n) { return std::to_string(n) + TextManager::coinSpriteSuffix; }
    std::string Text(hw::Label* l) { return l ? l->text : "<none>"; }
};

// The Part's worked formulas for whatever the run did: every product left to right in 32-bit
// floats, truncated toward zero.
struct Expected {
    int distanceCoins, zombieCoins, speedCoins, total;
};
Expected FromRun(float distance, float averageSpeedUnits, int zombieCoins, int car) {
    const float coef = CoinManager::carCoinsCoef[size_t(car)];
    Expected e{};
    e.distanceCoins = int(distance * 0.3f * 2.0f * coef);
    e.zombieCoins = int(coef * float(zombieCoins * 2));
    e.speedCoins = int(averageSpeedUnits * 2.2f * 1.0f * 2.0f * coef);
    e.total = e.distanceCoins + e.zombieCoins + e.speedCoins;
    return e;
}

TEST_F(ResultScreen, ALostRunPaysThePartsFormulasAtOnceAndCountsUpRowByRow) {
    const int before = CoinManager::coins;
    DriveUntilLost();
    const float distance = LevelController::distance, speed = LevelController::averageSpeed;
    const int zombieCoins = LevelController::zombieCoins;
    EXPECT_EQ(ui().resultScreen, 1);
    EXPECT_EQ(Text(ui().resScrn_headerText), TextManager::stageText + " 1-1");
    EXPECT_EQ(CoinManager::coins, before) << "nothing is paid while the level dims";
    UntilCounting();

    const Expected e = FromRun(distance, speed, zombieCoins, 0);
    EXPECT_EQ(ui().totalCoins, e.total);
    EXPECT_EQ(ui().distanceCoins, e.distanceCoins);
    EXPECT_EQ(ui().zombieCoins, e.zombieCoins);
    EXPECT_EQ(ui().averageSpeedCoins, e.speedCoins);
    EXPECT_EQ(CoinManager::coins, before + e.total) << "paid as the count-up begins";
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::coins), before + e.total) << "and stored";
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::menuAdReward), e.total);
    EXPECT_NEAR(LevelController::averageSpeed, speed * 2.2f, 1e-3f) << "the run's speed now reads km/h";

    // Row by row: the distance row runs from f to 2f seconds, the total from 4f to 5.5f.
    const float f = distance / ui().sectionLength;
    EXPECT_NEAR(ui().distBarfillAmount, f, 1e-5f);
    EXPECT_EQ(Text(ui().resScrn_totalCoinsText), Coins(0));
    EXPECT_TRUE(ui().resultScreenSkipGO->activeSelf());
    EXPECT_FALSE(ui().resScrn_garageButton->interactable);
    Seconds(f * 2.2);
    EXPECT_EQ(Text(ui().resScrn_distanceText), std::to_string(int(distance)) + " m");
    EXPECT_EQ(Text(ui().resScrn_distanceCoinsText), Coins(e.distanceCoins));
    EXPECT_EQ(Text(ui().resScrn_averageSpeedText), "0 km/h") << "the speed row has not begun";
    Seconds(f * 3.5);
    EXPECT_EQ(Text(ui().resScrn_totalCoinsText), Coins(e.total));
    EXPECT_EQ(Text(ui().resScrn_adRewardText), "+" + Coins(e.total));
    EXPECT_TRUE(ui().resScrn_garageButton->interactable);
    EXPECT_FLOAT_EQ(ui().resScrn_garageButtonText->color.a, 1);
    EXPECT_FALSE(ui().resultScreenSkipGO->activeSelf());
    EXPECT_TRUE(ui().adButtonGlareRT->gameObject()->activeSelf()) << "the glare sweeps the video offer";
    EXPECT_EQ(CoinManager::coins, before + e.total) << "paid once";
}

TEST_F(ResultScreen, SkippingWritesTheFinalValuesAndPaysNothingMoreEvenTwice) {
    DriveUntilLost();
    UntilCounting();
    const int paid = CoinManager::coins;
    ui().SkipResultScreenAnimation();
    const std::string total = Text(ui().resScrn_totalCoinsText), distance = Text(ui().resScrn_distanceText);
    EXPECT_EQ(total, Coins(ui().totalCoins));
    EXPECT_EQ(distance, std::to_string(int(LevelController::distance)) + " m");
    EXPECT_EQ(Text(ui().resScrn_averageSpeedText), std::to_string(int(LevelController::averageSpeed)) + " km/h");
    EXPECT_FLOAT_EQ(ui().resScrn_distanceBar->fillAmount, ui().distBarfillAmount);
    EXPECT_TRUE(ui().resScrn_garageButton->interactable);
    ui().SkipResultScreenAnimation();
    Frames(3);
    EXPECT_EQ(Text(ui().resScrn_totalCoinsText), total);
    EXPECT_EQ(CoinManager::coins, paid);
}

TEST_F(ResultScreen, DifferencesShowTheirSignInTheirColour) {
    // A best far beyond this run, as many zombies as this run will hit, and a slower best speed.
    GameData::SetBestDistance(1000, 1, 1);
    GameData::SetBestAvgSpeed(1, 1, 1);
    DriveUntilLost();
    // The most zombies stored before the run is what the run compares with; set it equal.
    LevelController::mostZombiesHit = LevelController::zombiesHit;
    ui().SkipResultScreenAnimation();  // not counting yet: nothing happens
    UntilCounting();
    ui().SkipResultScreenAnimation();
    auto colour = [](hw::Label* l) { return l->color; };
    EXPECT_EQ(colour(ui().resScrn_distanceDiffText), ui().negativeColor);
    EXPECT_EQ(Text(ui().resScrn_distanceDiffText), std::to_string(int(LevelController::distance - 1000)) + " m")
        << "the number's own minus";
    EXPECT_EQ(colour(ui().resScrn_averageSpeedDiffText), ui().positiveColor);
    EXPECT_EQ(Text(ui().resScrn_averageSpeedDiffText).substr(0, 1), "+");
}

TEST_F(ResultScreen, AWatchedVideoPaysTheTotalAgainAndCountsToTwiceIt) {
    DriveUntilLost();
    UntilCounting();
    ui().SkipResultScreenAnimation();
    const int paid = CoinManager::coins, total = ui().totalCoins;
    ui().OnAdsButtonClick();
    EXPECT_FALSE(ui().resScrn_garageButton->interactable) << "both wait for the video";
    EXPECT_FLOAT_EQ(ui().resScrn_adButtonCG->alpha, 0.5f);
    Seconds(8);
    EXPECT_EQ(CoinManager::coins, paid + total);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::menuAdReward), total) << "the single total";
    EXPECT_TRUE(ui().isAfterAd);
    EXPECT_EQ(Text(ui().resScrn_totalCoinsText), Coins(2 * total));
    EXPECT_EQ(Text(ui().resScrn_adRewardText), "+" + Coins(0));
    EXPECT_TRUE(ui().resScrn_garageButton->interactable);
    EXPECT_FALSE(ui().resScrn_adButton->interactable) << "one video per screen";
    EXPECT_EQ(ui().resScrn_coinAnimParent->transform().childCount(), 1) << "every flying coin landed; the template stays";
}

TEST_F(ResultScreen, TheGarageButtonLeavesForTheMenuWithTheCoinsKept) {
    DriveUntilLost();
    UntilCounting();
    const int paid = CoinManager::coins;
    ui().resScrn_garageButton->SetInteractable(true);  // before the count-up ends
    ui().resScrn_garageButton->Click();
    for (int i = 0; i < 120 && engine().scenes().GetActiveScene()->name().rfind("lvl_", 0) == 0; ++i) Frames(1);
    EXPECT_EQ(engine().scenes().GetActiveScene()->name().rfind("lvl_", 0), std::string::npos) << "left the level";
    EXPECT_EQ(CoinManager::coins, paid);
    EXPECT_EQ(hw::Time::timeScale(), 1.0f);
}

// The video offer and the garage button stand side by side about the panel's middle; with no
// video on offer the garage button stands alone in the middle.
TEST_F(ResultScreen, WithNoVideoOnOfferTheGarageButtonStandsInTheMiddle) {
    for (hw::HostAnswer answer : {hw::HostAnswer::Finish, hw::HostAnswer::None}) {
        SCOPED_TRACE(std::string(hw::HostAnswerName(answer)));
        auto host = hwtest::UseDesktopHost(answer);
        DriveUntilLost();
        UntilCounting();
        ui().SkipResultScreenAnimation();
        engine().ui().Layout();
        auto middle = [](hw::Component* c) {
            hw::Vec2 corners[4];
            c->GetComponent<hw::RectTransform>()->GetCanvasCorners(corners);
            return (corners[0].x + corners[2].x) * 0.5f;
        };
        const float panel = middle(ui().resScrn_garageButton->transform().parent()->gameObject()->GetComponent<hw::RectTransform>());
        const float garage = middle(ui().resScrn_garageButton);
        if (answer == hw::HostAnswer::None) {
            EXPECT_FALSE(ui().resScrn_adGO->activeSelf());
            EXPECT_NEAR(garage, panel, 0.5f);
        } else {
            ASSERT_TRUE(ui().resScrn_adGO->activeSelf());
            EXPECT_NEAR(garage - panel, panel - middle(ui().resScrn_adButton), 0.5f) << "side by side about the middle";
        }
    }
}

TEST_F(ResultScreen, LosingFocusOnTheResultScreenDoesNotPause) {
    DriveUntilLost();
    UntilCounting();
    ui().OnApplicationFocus(false);
    EXPECT_FALSE(ui().isPaused);
    EXPECT_FALSE(ui().pauseWindow->gameObject()->activeSelf());
}

// At a run's end the host's advert card takes the focus while the level dims, before the result
// window comes in. No pause window opens over the ended run, its engine stays quiet, and the run
// is paid once however the player leaves it: through the result window (Esc skips the count-up,
// then takes the garage button), or by closing the game while the card shows or after the payout.
TEST_F(ResultScreen, ACardAtTheRunsEndOpensNoPauseAndTheRunIsPaidOnceHoweverItIsLeft) {
    enum class Leave { ThroughTheGarageButton, ClosingTheGameUnderTheCard, ClosingTheGameAfterThePayout };
    for (Leave leave : {Leave::ThroughTheGarageButton, Leave::ClosingTheGameUnderTheCard,
                        Leave::ClosingTheGameAfterThePayout}) {
        SCOPED_TRACE(int(leave));
        hw::PrefsStore::SetInt(PrefKeys::coins, 300);
        CoinManager::coins = 300;
        DriveUntilLost();
        const Expected e = FromRun(LevelController::distance, LevelController::averageSpeed,
                                   LevelController::zombieCoins, 0);
        ASSERT_GT(e.total, 0);
        ASSERT_FALSE(ui().resultScreenWindow->gameObject()->activeInHierarchy());
        engine().PostFocusChange(false);  // the card comes up
        Frames(5);
        EXPECT_FALSE(ui().isPaused);
        EXPECT_FALSE(ui().pauseWindow->gameObject()->activeSelf());
        if (leave == Leave::ClosingTheGameUnderTheCard) {
            EXPECT_EQ(CoinManager::coins, 300) << "not paid yet";
            engine().scenes().UnloadAll();
        } else {
            engine().PostFocusChange(true);  // the card closes
            UntilCounting();
            EXPECT_FALSE(ui().isPaused);
            EXPECT_FALSE(car().engineSound->isPlaying()) << "no engine over the result";
            if (leave == Leave::ClosingTheGameAfterThePayout) {
                engine().scenes().UnloadAll();
            } else {
                auto escape = [this] {
                    engine().input().PostKey(hw::Key::Escape, true);
                    Frames(1);
                    engine().input().PostKey(hw::Key::Escape, false);
                    Frames(1);
                };
                escape();
                EXPECT_TRUE(ui().resScrn_garageButton->IsInteractable()) << "Esc skipped the count-up";
                escape();
                for (int i = 0; i < 120 && engine().scenes().GetActiveScene()->name().rfind("lvl_", 0) == 0; ++i)
                    Frames(1);
                EXPECT_EQ(engine().scenes().GetActiveScene()->name().rfind("lvl_", 0), std::string::npos)
                    << "Esc took the garage button";
            }
        }
        EXPECT_EQ(CoinManager::coins, 300 + e.total);
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::coins), 300 + e.total) << "stored, once";
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::menuAdReward), e.total);
    }
}

// Every run pays at the coefficient of the car driven in it, lost as well as finished: a lost
// run of each stage with that stage's car, one after the other as a player goes on.
TEST_F(ResultScreen, ALostRunPaysAtTheCoefficientOfTheCarDrivenInIt) {
    const float coefficients[] = {1.0f, 1.75f, 2.5f, 3.25f};
    for (int stage = 1; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        const int driven = stage - 1;
        LoadSection(stage, 1, driven);
        Frames(1);
        car().GasDown();
        Seconds(1.5);
        car().GasUp();
        ASSERT_TRUE(FramesUntil([] { return LevelController::isGameover; }, 30, "the lost run"));
        ASSERT_EQ(ui().resultScreen, 1);
        const int before = CoinManager::coins;
        UntilCounting();
        const float k = coefficients[driven];
        const int distanceCoins = int(LevelController::distance * 0.3f * 2.0f * k);
        const int zombieCoins = int(k * float(LevelController::zombieCoins * 2));
        const int speedCoins = int(LevelController::averageSpeed * 1.0f * 2.0f * k);  // in km/h by now
        EXPECT_EQ(ui().distanceCoins, distanceCoins);
        EXPECT_EQ(ui().zombieCoins, zombieCoins);
        EXPECT_EQ(ui().averageSpeedCoins, speedCoins);
        EXPECT_EQ(CoinManager::coins - before, distanceCoins + zombieCoins + speedCoins);
        EXPECT_GT(distanceCoins, 0);
    }
}

// The worked example of the payout: a car of coefficient 1.75, 300 m, 7 zombie coins and 15
// units a second (33 km/h) pay 315 + 24 + 115 = 454; and 333 m at 1.0 pay 199 for the distance.
TEST_F(ResultScreen, TheWorkedExamplesPay454And199) {
    struct Case {
        int stage, car;
        float distance, speed;
        int zombieCoins;
        int distanceCoins, zombieRowCoins, speedCoins, total;
        const char* speedText;
    } cases[] = {{2, 1, 300, 15, 7, 315, 24, 115, 454, "33 km/h"}, {1, 0, 333, 0, 0, 199, 0, 0, 199, "0 km/h"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        LoadSection(c.stage, 1, c.car);
        Frames(1);
        run().GameLost();
        // The run's statistics, as the run controller leaves them for the count-up to read.
        LevelController::distance = c.distance;
        LevelController::averageSpeed = c.speed;
        LevelController::zombieCoins = c.zombieCoins;
        const int before = CoinManager::coins;
        UntilCounting();
        EXPECT_EQ(ui().distanceCoins, c.distanceCoins);
        EXPECT_EQ(ui().zombieCoins, c.zombieRowCoins);
        EXPECT_EQ(ui().averageSpeedCoins, c.speedCoins);
        EXPECT_EQ(ui().totalCoins, c.total);
        EXPECT_EQ(CoinManager::coins, before + c.total);
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::menuAdReward), c.total);
        ui().SkipResultScreenAnimation();
        EXPECT_EQ(Text(ui().resScrn_distanceText), std::to_string(int(c.distance)) + " m");
        EXPECT_EQ(Text(ui().resScrn_distanceCoinsText), Coins(c.distanceCoins));
        EXPECT_EQ(Text(ui().resScrn_zombiesHitCoinsText), Coins(c.zombieRowCoins));
        EXPECT_EQ(Text(ui().resScrn_averageSpeedText), c.speedText);
        EXPECT_EQ(Text(ui().resScrn_averageSpeedCoinsText), Coins(c.speedCoins));
        EXPECT_EQ(Text(ui().resScrn_totalCoinsText), Coins(c.total));
    }
}

// The level dims a second after the run's end, over 0.4 s, and only then does the window slide in.
TEST_F(ResultScreen, TheLevelDimsForASecondBeforeTheWindowComes) {
    LoadSection(1, 1, 0);
    Seconds(2.5);  // the start's fade is over and the fader is away
    hw::Image& fader = *ui().fader->gameObject()->GetComponent<hw::Image>();
    run().GameLost();
    Frames(FramesIn(0.9));
    EXPECT_FALSE(ui().fader->gameObject()->activeSelf() && fader.color.a > 0) << "not dimmed before a second";
    EXPECT_FALSE(ui().resultScreenWindow->gameObject()->activeSelf());
    Frames(FramesIn(0.3));
    EXPECT_TRUE(ui().fader->gameObject()->activeSelf());
    EXPECT_GT(fader.color.a, 0.05f);
    EXPECT_LT(fader.color.a, 0.7f) << "dimming";
    EXPECT_FALSE(ui().resultScreenWindow->gameObject()->activeSelf());
    Frames(FramesIn(0.3));
    EXPECT_NEAR(fader.color.a, 0.75f, 1e-4f);
    EXPECT_TRUE(ui().resultScreenWindow->gameObject()->activeSelf()) << "sliding in once dimmed";
}

// A run lost before the car moved, with no bests yet: with nothing to count the final values
// stand at once, and every difference is zero, a plain "0" in the neutral colour.
TEST_F(ResultScreen, ARunLostBeforeTheCarMovedShowsZeroDifferencesInTheNeutralColour) {
    LoadSection(1, 1, 0);
    const hw::Color marked{0.1f, 0.2f, 0.3f, 1};
    const std::array<hw::Label*, 3> diffs{ui().resScrn_distanceDiffText, ui().resScrn_zombiesHitDiffText,
                                          ui().resScrn_averageSpeedDiffText};
    for (hw::Label* l : diffs) l->color = marked;
    run().GameLost();
    ASSERT_EQ(LevelController::distance, 0.0f);
    UntilCounting();
    Frames(2);
    EXPECT_TRUE(ui().resScrn_garageButton->interactable) << "nothing to count";
    EXPECT_EQ(Text(ui().resScrn_distanceDiffText), "0 m");
    EXPECT_EQ(Text(ui().resScrn_zombiesHitDiffText), "0");
    EXPECT_EQ(Text(ui().resScrn_averageSpeedDiffText), "0 km/h");
    for (hw::Label* l : diffs) EXPECT_EQ(l->color, ui().neutralColor);
    EXPECT_EQ(Text(ui().resScrn_totalCoinsText), Coins(0));
}

// After a watched video 20 coins fly, 0.05 s apart after half a second, 0.2 s each; skipping
// then shows twice the total and a reward of 0 at once and takes the coins away.
TEST_F(ResultScreen, AfterAVideoTwentyCoinsFlyAndSkippingShowsTwiceTheTotalAtOnce) {
    DriveUntilLost();
    UntilCounting();
    ui().SkipResultScreenAnimation();
    const int total = ui().totalCoins;
    ASSERT_GT(total, 0);
    ui().OnAdsButtonClick();
    ASSERT_TRUE(FramesUntil([this] { return ui().isAfterAd; }, 1, "the video's reward"));
    hw::Transform& coins = ui().resScrn_coinAnimParent->transform();
    EXPECT_EQ(coins.childCount(), 1 + 20) << "the template and twenty coins";
    Frames(FramesIn(1.3));
    EXPECT_GT(coins.childCount(), 1) << "the last leaves at 1.45 s";
    Frames(FramesIn(0.4));
    EXPECT_EQ(coins.childCount(), 1) << "all landed";

    // Once more, skipped while the coins fly.
    DriveUntilLost();
    UntilCounting();
    ui().SkipResultScreenAnimation();
    const int second = ui().totalCoins;
    ui().OnAdsButtonClick();
    ASSERT_TRUE(FramesUntil([this] { return ui().isAfterAd; }, 1, "the video's reward"));
    Frames(FramesIn(0.7));
    ui().SkipResultScreenAnimation();
    EXPECT_EQ(Text(ui().resScrn_totalCoinsText), Coins(2 * second));
    EXPECT_EQ(Text(ui().resScrn_adRewardText), "+" + Coins(0));
    EXPECT_FALSE(ui().resScrn_coinAnimParent->activeSelf()) << "the flying coins are gone";
    const int childrenNow = ui().resScrn_coinAnimParent->transform().childCount();
    Frames(FramesIn(1.5));
    EXPECT_EQ(ui().resScrn_coinAnimParent->transform().childCount(), childrenNow) << "and land no more";
    EXPECT_EQ(Text(ui().resScrn_totalCoinsText), Coins(2 * second)) << "no count runs on";
}

}  // namespace
