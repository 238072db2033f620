#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostOverlay.h"
#include "platform/host/HostSettings.h"
#include "platform/time/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "support/GameTest.h"
#include "support/HostTest.h"
#include "support/ScreenShapes.h"

namespace {

using hw::HostOverlay;

// Hears the focus as the game's components do.
class TestFocusListener : public hw::Component {
public:
    std::vector<bool> heard;
    void OnApplicationFocus(bool hasFocus) override { heard.push_back(hasFocus); }
};

// The desktop host as a player meets it: an engine that is not headless (with no window to draw
// in), so the host shows its card and its video.
class InteractiveHost : public hwtest::GameTest {
protected:
    void SetUp() override {
        engine = std::make_unique<hw::Engine>(
            hw::EngineOptions{.headless = false, .audio = hw::EngineOptions::Audio::Silent});
        engine->scenes().CreateScene("game");
        focus = engine->scenes().GetActiveScene()->CreateObject("Focus")->AddComponent<TestFocusListener>();
        host = hwtest::UseDesktopHost(hw::HostAnswer::Interactive, nullptr, limits);
    }
    // What the card and the video do, with no limit on how often they come.
    std::optional<hw::AdvertLimits> limits = hw::AdvertLimits::None();
    void TearDown() override { engine.reset(); }
    hw::GameObject* Part(const char* path) { return hw::GameObject::Find(path); }
    void Seconds(float s) { engine->RunFrames(int(s * 30 + 0.5f)); }

    std::unique_ptr<hw::Engine> engine;
    TestFocusListener* focus = nullptr;
    std::shared_ptr<hw::DesktopHost> host;
};

TEST_F(InteractiveHost, AnAdvertRequestShowsTheHouseCardWhichClosesAfterTwoSeconds) {
    host->Call("ShowWinLoseAD");
    ASSERT_NE(Part("HostOverlay/Card"), nullptr);
    EXPECT_EQ(Part("HostOverlay/Card/Close"), nullptr) << "the close button comes after 2 s";
    engine->RunFrame();
    EXPECT_EQ(focus->heard, (std::vector<bool>{false})) << "like an advert's activity, the card takes the focus";

    // Requests while it shows show nothing more.
    host->Call("ShowPauseAD");
    EXPECT_TRUE(Logged("something shows already; 'ShowPauseAD' shows nothing"));

    // Real time: a paused game clock does not hold the card.
    hw::Time::SetTimeScale(0);
    Seconds(1.9f);
    EXPECT_EQ(Part("HostOverlay/Card/Close"), nullptr);
    Seconds(0.2f);
    hw::GameObject* close = Part("HostOverlay/Card/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(engine->ui().selected(), close->GetComponent<hw::Button>()) << "Enter closes it";
    close->GetComponent<hw::Button>()->Click();
    EXPECT_EQ(Part("HostOverlay/Card"), nullptr);
    engine->RunFrame();
    EXPECT_EQ(focus->heard, (std::vector<bool>{false, true}));

    // The overlay stays for the next card.
    host->Call("Show30AD");
    EXPECT_NE(Part("HostOverlay/Card"), nullptr);
}

TEST_F(InteractiveHost, TheVideoCountsDownFiveSecondsWithTheSoundPausedAndReportsHowItEnded) {
    std::optional<hw::ShowResult> result;
    host->Show("rewardedVideo", [&](hw::ShowResult r) { result = r; });
    ASSERT_NE(Part("HostOverlay/Video"), nullptr);
    EXPECT_TRUE(engine->audio().paused());
    auto* countdown = Part("HostOverlay/Video/Countdown")->GetComponent<hw::Label>();
    EXPECT_EQ(countdown->text, "5");
    Seconds(2.5f);
    EXPECT_EQ(countdown->text, "3");
    Seconds(2.45f);
    EXPECT_FALSE(result);
    Seconds(0.1f);
    EXPECT_EQ(result, hw::ShowResult::Finished);
    EXPECT_EQ(Part("HostOverlay/Video"), nullptr);
    EXPECT_FALSE(engine->audio().paused());

    // Skipped: the skip button reports it at the start of the next frame.
    result.reset();
    host->Show("rewardedVideo", [&](hw::ShowResult r) { result = r; });
    Seconds(1);
    Part("HostOverlay/Video/Skip")->GetComponent<hw::Button>()->Click();
    EXPECT_FALSE(result);
    engine->RunFrame();
    EXPECT_EQ(result, hw::ShowResult::Skipped);
    EXPECT_FALSE(engine->audio().paused());

    // A video asked for while the card shows fails at once.
    host->Call("ShowStartAD");
    result.reset();
    host->Show("rewardedVideo", [&](hw::ShowResult r) { result = r; });
    engine->RunFrame();
    EXPECT_EQ(result, hw::ShowResult::Failed);
}

// The card's close button and the video's skip button are whole on the window and reached by a
// press at every window shape.
TEST_F(InteractiveHost, TheCardAndTheVideoFitEveryWindowShape) {
    for (const hwtest::ScreenShape& shape : hwtest::kScreenShapes) {
        SCOPED_TRACE(hwtest::ShapeName(shape));
        engine->SetScreenSize(shape.width, shape.height);
        host->Call("ShowWinLoseAD");
        Seconds(2.2f);
        hw::GameObject* close = Part("HostOverlay/Card/Close");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(hwtest::ExpectControlsOnScreen(*engine, {Part("HostOverlay/Card")}, "the card"), 1);
        close->GetComponent<hw::Button>()->Click();
        engine->RunFrame();
        host->Show("rewardedVideo", [](hw::ShowResult) {});
        engine->RunFrame();
        EXPECT_EQ(hwtest::ExpectControlsOnScreen(*engine, {Part("HostOverlay/Video")}, "the video"), 1);
        Part("HostOverlay/Video/Skip")->GetComponent<hw::Button>()->Click();
        engine->RunFrame();
    }
}

TEST_F(InteractiveHost, ACoinVideoWatchedToTheEndCallsBackOnAD) {
    host->Call("ShowVideoAD_CoinBar");
    ASSERT_NE(Part("HostOverlay/Video"), nullptr);
    Seconds(5.1f);
    engine->RunFrame();
    // Nothing here is called "AD": the callback is logged as undelivered, with its name.
    EXPECT_TRUE(Logged("no live object named 'AD' for 'CoinBarCallBack'"));
    hw::Log::ClearCaptured();
    host->Call("ShowVideoAD_Coin");
    Part("HostOverlay/Video/Skip")->GetComponent<hw::Button>()->Click();
    Seconds(1);
    EXPECT_FALSE(Logged("BuyCoinCallBack"));
}

// The host with the limits of the shipped resources/host.json: a card at most once in three
// minutes and none in the first minute, six videos an hour.
class LimitedHost : public InteractiveHost {
protected:
    LimitedHost() { limits.reset(); }
    bool CardUp() { return Part("HostOverlay/Card") != nullptr; }
    void CloseCard() {
        Seconds(2.1f);
        Part("HostOverlay/Card/Close")->GetComponent<hw::Button>()->Click();
    }
    // Long stretches in frames of a third of a second, the longest the clock takes.
    void Minutes(double m) {
        for (int i = 0; i < int(m * 180 + 0.5); ++i) engine->RunFrame(1.0f / 3);
    }
};

TEST_F(LimitedHost, ACardAtMostOnceInThreeMinutesAndNoneInTheFirstMinute) {
    ASSERT_EQ(host->policy().limits().cardIntervalSeconds, 180);
    host->Call("ShowPauseAD");
    EXPECT_FALSE(CardUp());
    EXPECT_TRUE(Logged("host: 'ShowPauseAD' shows nothing: the session's first 60 s"));
    Seconds(59.5f);
    host->Call("Show30AD");
    EXPECT_FALSE(CardUp());
    Seconds(0.6f);
    host->Call("Show30AD");
    ASSERT_TRUE(CardUp());
    EXPECT_TRUE(Logged("host: 'Show30AD' shows the house card"));
    CloseCard();

    // Three minutes from the close, whatever asks in between.
    const double closed = engine->clock().unscaledTime();
    for (const char* ask : {"ShowWinLoseAD", "ShowPauseAD", "Show30AD", "ShowStartAD"}) {
        host->Call(ask);
        EXPECT_FALSE(CardUp()) << ask;
        Minutes(0.7);
    }
    ASSERT_LT(engine->clock().unscaledTime() - closed, 180);
    EXPECT_TRUE(Logged("shows nothing: a card closed less than 180 s ago"));
    while (engine->clock().unscaledTime() - closed < 179.9) engine->RunFrame();
    host->Call("ShowWinLoseAD");
    EXPECT_FALSE(CardUp()) << "a moment short of three minutes";
    Seconds(0.2f);
    host->Call("ShowWinLoseAD");
    EXPECT_TRUE(CardUp());
    EXPECT_EQ(host->cardsShown(), 2);
    EXPECT_EQ(hwtest::CountCalls(*host, "Show30AD"), 3) << "every request is still heard";
}

// The play button asks on every press, also on one that the tutorial refuses: the card comes
// only with the press that takes the game out of the menu.
TEST_F(LimitedHost, ThePlayAdvertShowsOnlyWhenThePressLeadsOutOfTheScene) {
    Minutes(1.1);
    host->Call("ShowStartPlayAD");
    Seconds(3.2f);
    EXPECT_FALSE(CardUp());
    EXPECT_TRUE(Logged("host: 'ShowStartPlayAD' shows nothing: the game stayed in the menu"));

    host->Call("ShowStartPlayAD");
    Seconds(0.5f);
    EXPECT_FALSE(CardUp());
    engine->scenes().SetActiveScene(engine->scenes().CreateScene("menuToGameLoadingScene"));
    engine->RunFrame();
    EXPECT_TRUE(CardUp());
    EXPECT_EQ(host->cardsShown(), 1);
}

// Six videos in an hour of the wall clock, rewarded or coin videos alike; then the host has
// none ready and says when the next one comes, until the first of them is an hour old. The hour
// is kept in the data folder: starting the game again does not start a fresh one.
TEST_F(LimitedHost, SixVideosAnHourThenNoneIsReadyAndACoinVideoSaysWhenTheNextComes) {
    hw::WallClock::Hold(1700000000);
    int results = 0;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(host->IsReady("rewardedVideo")) << i;
        if (i % 2)
            host->Call("ShowVideoAD_Coin");
        else
            host->Show("rewardedVideo", [&](hw::ShowResult) { ++results; });
        ASSERT_NE(Part("HostOverlay/Video"), nullptr) << i;
        Seconds(1);
        Part("HostOverlay/Video/Skip")->GetComponent<hw::Button>()->Click();
        Seconds(0.1f);
        hw::WallClock::Move(60);
    }
    EXPECT_EQ(results, 3);
    EXPECT_EQ(host->videosShown(), 6);
    EXPECT_FALSE(host->IsReady("rewardedVideo"));

    host->Call("ShowVideoAD_CoinBar");
    EXPECT_EQ(Part("HostOverlay/Video"), nullptr);
    hw::GameObject* notice = Part("HostOverlay/Notice");
    ASSERT_NE(notice, nullptr) << "not silence";
    // The first video started six minutes ago.
    EXPECT_EQ(notice->transform().Find("Text")->gameObject()->GetComponent<hw::Label>()->text,
              "No video is ready. Try again in 54 minutes.");
    EXPECT_TRUE(Logged("host: no video is ready for 'ShowVideoAD_CoinBar': the hour's 6 are shown"));
    Seconds(hw::HostOverlay::kNoticeSeconds + 0.1f);
    EXPECT_EQ(Part("HostOverlay/Notice"), nullptr);
    std::optional<hw::ShowResult> result;
    host->Show("rewardedVideo", [&](hw::ShowResult r) { result = r; });
    engine->RunFrame();
    EXPECT_EQ(result, hw::ShowResult::Failed);
    EXPECT_EQ(Part("HostOverlay/Video"), nullptr);

    // The game started again: the same hour.
    host = hwtest::UseDesktopHost(hw::HostAnswer::Interactive);
    EXPECT_FALSE(host->IsReady("rewardedVideo"));
    hw::WallClock::Move(3600 - 360 - 30);
    EXPECT_FALSE(host->IsReady("rewardedVideo"));
    hw::WallClock::Move(31);
    EXPECT_TRUE(host->IsReady("rewardedVideo")) << "the first is an hour old";
    host->Call("ShowVideoAD_Coin");
    EXPECT_NE(Part("HostOverlay/Video"), nullptr);
    EXPECT_FALSE(host->IsReady("rewardedVideo"));

    // A file that does not read is named and set aside; the hour starts afresh.
    std::ofstream(dir / hw::DesktopHost::kVideosFile) << "{\"videos\": [1, \"two\"]}";
    host = hwtest::UseDesktopHost(hw::HostAnswer::Interactive);
    EXPECT_TRUE(host->IsReady("rewardedVideo"));
    EXPECT_TRUE(Logged(std::string(hw::DesktopHost::kVideosFile) +
                       ": not a list of video times; the hour's count starts afresh; the file is kept as " +
                       (dir / hw::DesktopHost::kVideosFile).string() + ".damaged-"));
    EXPECT_FALSE(std::filesystem::exists(dir / hw::DesktopHost::kVideosFile));
}

TEST(HostSettingsFile, AdvertLimitsOfTheWrongFormAreNamedAndKeepTheirDefaults) {
    struct Case {
        const char* json;
        const char* logged;  // empty: taken
        hw::AdvertLimits expected;
    };
    const hw::AdvertLimits d;
    const Case cases[] = {
        {R"({"adverts": {"cardIntervalSeconds": 300, "firstCardAfterSeconds": 0, "videosPerHour": 2}})",
         "",
         {300, 0, 2}},
        {R"({"adverts": [180]})", "\"adverts\" must be an object", d},
        {R"({"adverts": {"cardIntervalSeconds": -1}})",
         "\"adverts\".cardIntervalSeconds must be seconds from 0 to 86400; it stays 180", d},
        {R"({"adverts": {"firstCardAfterSeconds": "60"}})", "\"adverts\".firstCardAfterSeconds must be seconds", d},
        {R"({"adverts": {"cardIntervalSeconds": 1e9}})", "\"adverts\".cardIntervalSeconds must be seconds", d},
        {R"({"adverts": {"videosPerHour": 2.5}})",
         "\"adverts\".videosPerHour must be a whole number from 0 to 60; it stays 6", d},
        {R"({"adverts": {"videosPerHour": 1000}})", "\"adverts\".videosPerHour must be a whole number", d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        hw::Log::ClearCaptured();
        hw::AdvertLimits got = hw::HostSettings::Parse(c.json, "host.json").adverts;
        if (*c.logged)
            EXPECT_TRUE(hwtest::Logged(std::string("host.json: ") + c.logged));
        else
            EXPECT_TRUE(hw::Log::Captured().empty());
        EXPECT_EQ(got.cardIntervalSeconds, c.expected.cardIntervalSeconds);
        EXPECT_EQ(got.firstCardAfterSeconds, c.expected.firstCardAfterSeconds);
        EXPECT_EQ(got.videosPerHour, c.expected.videosPerHour);
    }
}

TEST(HostAnswers, HeadlessTheHostAnswersAtOnceAndShowsNothing) {
    hw::Engine engine;
    engine.scenes().CreateScene("game");
    auto host = hwtest::UseDesktopHost(hw::HostAnswer::Interactive);
    host->Call("ShowWinLoseAD");
    std::optional<hw::ShowResult> result;
    host->Show("rewardedVideo", [&](hw::ShowResult r) { result = r; });
    engine.RunFrame();
    EXPECT_EQ(hw::GameObject::Find("HostOverlay"), nullptr);
    EXPECT_EQ(result, hw::ShowResult::Finished);
    EXPECT_TRUE(host->IsReady("rewardedVideo"));
    // --host none: never a video.
    EXPECT_FALSE(hwtest::UseDesktopHost(hw::HostAnswer::None)->IsReady("rewardedVideo"));
    // Unknown methods and wrong arguments are logged and dropped.
    host->Call("ShowBanner");
    host->Call("ShowWinLoseAD", {"x"});
    host->Call("SetEmail", {"only", "two"});
    EXPECT_TRUE(hwtest::Logged("host: no method 'ShowBanner' with 0 arguments"));
    EXPECT_TRUE(hwtest::Logged("'ShowWinLoseAD' takes no arguments"));
    EXPECT_TRUE(hwtest::Logged("2 arguments came, dropped"));
}

}  // namespace
