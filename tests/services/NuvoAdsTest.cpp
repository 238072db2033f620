/*
 * Drives rewarded videos through a test host and checks what each outcome does to the balance, the
 * stored balance, the log and the analytics events. SetUp puts a recording sink in place,
 * ResultScreen loses a run and places the ads object on its result screen, and a test then calls
 * ShowRewardedAd and gives the result a few frames to arrive. Two tests use a host that holds the
 * callback back, so that the test itself decides when a result comes and how often.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/Analytics.h"
#include "platform/prefs/PrefsStore.h"
#include "services/NuvoAds.h"
#include "state/CoinManager.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "support/HostTest.h"
#include "support/SectionTest.h"

namespace {

using hw::HostAnswer;

// Keeps each event with the balance at the moment it was sent.
class BalanceAtSend : public hw::MemoryAnalyticsSink {
public:
    void Send(const hw::AnalyticsEvent& event) override {
        MemoryAnalyticsSink::Send(event);
        balances.push_back(CoinManager::coins);
    }
    // Runs parallel to the sink's events: entry i is the balance when event i was sent. A test
    // that reads it must clear both lists together.
    std::vector<int> balances;
};

// A host whose videos never report back, as a phone's might when its activity is lost.
class SilentVideoHost : public hw::DesktopHost {
public:
    // With an answer other than None a video counts as ready, so ShowRewardedAd gets as far as
    // Show.
    SilentVideoHost() : DesktopHost(HostAnswer::Finish) {}
    void Show(std::string_view, std::function<void(hw::ShowResult)> onResult) override {
        // Keeps the callback instead of calling it; a second Show would replace the first one's.
        pending = std::move(onResult);
    }
    std::function<void(hw::ShowResult)> pending;
};

class RewardedVideos : public hwtest::SectionTest {
protected:
    void SetUp() override {
        SectionTest::SetUp();
        sink = std::make_shared<BalanceAtSend>();
        // The same object serves twice: sink gives the tests its balances, sink_ is the inherited
        // handle.
        sink_ = sink;
        hw::Analytics::SetSink(sink);
        CoinManager::coins = 500;
    }
    NuvoAds* Place(bool inMenu) {
        auto* o = level().CreateObject(inMenu ? "MenuAds" : "LevelAds");
        // Kept inactive until inMenu is set, so that the component wakes already knowing which of
        // the two videos it offers.
        o->SetActive(false);
        auto* ads = o->AddComponent<NuvoAds>();
        ads->inMenu = inMenu;
        o->SetActive(true);
        return ads;
    }
    // The result screen of a lost run with this total.
    NuvoAds* ResultScreen(int total) {
        // The wait below ends with canSkip or after 200 frames, and running out is no failure by
        // itself; it would show only in the caller's checks.
        LoadSection(1, 1);
        run().GameLost();
        // The screen works its total out as its count-up begins; the test's total goes in after.
        for (int i = 0; i < 200 && !ui().canSkip; ++i) Frames(1);
        ui().totalCoins = total;
        return Place(false);
    }
    std::shared_ptr<BalanceAtSend> sink;
};

TEST_F(RewardedVideos, TheResultScreensVideoPaysTheTotalAgainOnlyWhenWatchedToTheEnd) {
    struct Case {
        HostAnswer answer;
        int coins;
        const char* logged;
    };
    const Case cases[] = {{HostAnswer::Finish, 620, "The ad was successfully shown."},
                          {HostAnswer::Skip, 500, "The ad was skipped before reaching the end."},
                          {HostAnswer::Fail, 500, "The ad failed to be shown."},
                          {HostAnswer::None, 500, "no rewarded video is ready"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(hw::HostAnswerName(c.answer)));
        auto host = hwtest::UseDesktopHost(c.answer);
        CoinManager::coins = 500;
        // Stored as well, so that the stored balance can be checked after the outcomes that pay
        // nothing.
        CoinManager::SaveCoins();
        sink->events.clear();
        sink->balances.clear();
        hw::Log::ClearCaptured();
        NuvoAds* ads = ResultScreen(120);
        EXPECT_EQ(NuvoAds::IsAdReady(), c.answer != HostAnswer::None);
        ads->ShowRewardedAd();
        Frames(2);
        EXPECT_EQ(CoinManager::coins, c.coins);
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::coins), c.coins);
        EXPECT_TRUE(Logged(c.logged));
        const hw::AnalyticsEvent* e = FindEvent("coinsAfterAd");
        if (c.answer == HostAnswer::Finish) {
            ASSERT_NE(e, nullptr);
            // The event carries twice the total, 2 * 120 = 240, while the balance grows by 120
            // once, from 500 to 620.
            EXPECT_EQ(e->params, (hw::AnalyticsParams{{"coinsAfterAd", 240}}));
            // Sent before the coins were added.
            EXPECT_EQ(sink->balances[std::size_t(e - sink->events.data())], 500);
        } else {
            EXPECT_EQ(e, nullptr);
        }
        // With no video ready the host is not asked to show one.
        EXPECT_EQ(hwtest::CountCalls(*host, "ShowRewardedVideo(rewardedVideo)"), c.answer == HostAnswer::None ? 0 : 1);
    }
}

TEST_F(RewardedVideos, AVideoThatNeverReportsCountsAsFailedAfterAWaitAndALateResultStillPays) {
    auto host = std::make_shared<SilentVideoHost>();
    hw::HostBridge::SetHost(host);
    NuvoAds* ads = ResultScreen(80);
    ads->ShowRewardedAd();
    ASSERT_TRUE(host->pending);
    // Real time: a paused game clock does not hold the wait.
    hw::Time::SetTimeScale(0);
    // At 30 frames a second a wait of 30 s is 900 frames: 895 stay short of it, and the ten that
    // follow reach 905.
    engine().RunFrames(int(NuvoAds::kResultWait * 30) - 5);
    EXPECT_FALSE(Logged("no result came"));
    engine().RunFrames(10);
    EXPECT_TRUE(Logged("no result came for the rewarded video in 30 s"));
    EXPECT_EQ(CoinManager::coins, 500);
    // Giving up the wait does not cancel the callback, so the late result adds the total: 500 + 80
    // = 580.
    host->pending(hw::ShowResult::Finished);
    EXPECT_EQ(CoinManager::coins, 580);
    // One result a show.
    host->pending(hw::ShowResult::Finished);
    EXPECT_EQ(CoinManager::coins, 580);
}

TEST_F(RewardedVideos, AResultAfterTheSceneWentIsDropped) {
    auto host = std::make_shared<SilentVideoHost>();
    hw::HostBridge::SetHost(host);
    ResultScreen(80)->ShowRewardedAd();
    LoadSection(1, 2);
    // The host still holds the callback of an object that went with the old section; calling it
    // must leave the balance at 500.
    host->pending(hw::ShowResult::Finished);
    EXPECT_EQ(CoinManager::coins, 500);
}

TEST_F(RewardedVideos, TheMenuVideoPaysTheLargerOf150AndTheLastRunsTotal) {
    hwtest::UseDesktopHost(HostAnswer::Finish);
    LoadSection(2, 3);
    struct Case {
        std::optional<int> stored;
        int paid;
    };
    for (Case c : {Case{std::nullopt, 150}, Case{40, 150}, Case{150, 150}, Case{454, 454}}) {
        SCOPED_TRACE(c.stored.value_or(-1));
        if (c.stored)
            hw::PrefsStore::SetInt(PrefKeys::menuAdReward, *c.stored);
        else
            hw::PrefsStore::DeleteKey(PrefKeys::menuAdReward);
        CoinManager::coins = 1000;
        sink->events.clear();
        sink->balances.clear();
        // Each round adds another ads object to the same scene; the single event below shows that
        // the earlier ones do not answer too.
        Place(true)->ShowRewardedAd();
        Frames(2);
        EXPECT_EQ(CoinManager::coins, 1000 + c.paid);
        ASSERT_EQ(sink->events.size(), 1u);
        EXPECT_EQ(sink->events[0].name, "garage_ad");
        EXPECT_EQ(sink->events[0].params, (hw::AnalyticsParams{{"coinsBeforeAd", 1000},
                                                               {"levelnumber", GameData::actualLevelId},
                                                               {"sectionnumber", GameData::actualSectionId}}));
        // The expected event reads this same variable, so its value is pinned to the loaded level
        // here.
        EXPECT_EQ(GameData::actualLevelId, 2);
        EXPECT_EQ(sink->balances[0], 1000);
    }
    // A skipped or failed video pays nothing and sends nothing.
    for (HostAnswer answer : {HostAnswer::Skip, HostAnswer::Fail}) {
        hwtest::UseDesktopHost(answer);
        sink->events.clear();
        Place(true)->ShowRewardedAd();
        Frames(2);
        // Still the result of the last paid round, 1000 + 454, since the balance is not set again.
        EXPECT_EQ(CoinManager::coins, 1454);
        EXPECT_TRUE(sink->events.empty());
    }
}

}  // namespace
