#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/HostOverlay.h"
#include "support/ScreenShapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiSystem.h"
#include "support/GameTest.h"
#include "support/HostTest.h"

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
        host = hwtest::UseDesktopHost(hw::HostAnswer::Interactive);
    }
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
