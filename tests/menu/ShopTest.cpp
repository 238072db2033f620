#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localization/TextManager.h"
#include "menu/ShopController.h"
#include "platform/core/GameObject.h"
#include "platform/host/Notifications.h"
#include "platform/time/WallClock.h"
#include "platform/tween/TweenService.h"
#include "platform/util/DateTime.h"
#include "state/PrefKeys.h"
#include "support/HostTest.h"
#include "support/MenuTest.h"

namespace {

const std::string kCoin = " <sprite=0>";
constexpr const char* kShopButton = "Canvas/Garage/ShopButton";
constexpr const char* kClaim = "Canvas/ShopWindow/DailyBonus/ClaimButton";
constexpr const char* kWatch = "Canvas/ShopWindow/Wallet/WatchButton";
constexpr const char* kBag = "Canvas/ShopWindow/Wallet/Bag";
constexpr const char* kAdButton = "Canvas/Garage/AdPanel/AdButton";
// The scene's first daily bonus and video reward.
constexpr int kFirstBonus = 200, kVideoReward = 1500;
// A Tuesday in November, far from any change of summer time; 0.3 s into its second.
constexpr std::int64_t kClaimMoment = 1700000000;
constexpr int kClaimMs = 300;

// Every cancel and schedule of a notification, in order.
class NotificationLog : public hw::NotificationScheduler {
public:
    void Schedule(const hw::LocalNotification& n) override {
        calls.push_back("schedule " + std::to_string(n.id));
        last = n;
    }
    void Cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    std::vector<std::string> calls;
    hw::LocalNotification last;
};

// The desktop host, answering at once, with its notifications recorded.
class ShopHost : public hw::DesktopHost {
public:
    explicit ShopHost(hw::HostAnswer answer) : DesktopHost(answer) {}
    hw::NotificationScheduler& notifications() override { return log; }
    NotificationLog log;
};

class Shop : public hwtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        hw::WallClock::Hold(kClaimMoment, kClaimMs);
    }
    std::shared_ptr<ShopHost> UseHost(hw::HostAnswer answer = hw::HostAnswer::Finish) {
        host = std::make_shared<ShopHost>(answer);
        hw::HostBridge::SetHost(host);
        return host;
    }
    ShopController& shop() { return *menu().shopController; }
    std::string Caption() { return shop().claimBtnText->text; }
    bool Claimable() { return shop().claimButton->interactable; }
    bool Badges() { return Active(kShopButton + std::string("/Badge")) && shop().shopNotificationIcon->activeSelf(); }
    bool NoBadges() { return !Active(kShopButton + std::string("/Badge")) && !shop().shopNotificationIcon->activeSelf(); }
    void OpenShop() {
        Tap(kShopButton);
        Wait(0.6f);
    }
    // Claims and lets the coins land; returns what it paid.
    int Claim() {
        const int before = CoinManager::coins;
        Tap(kClaim);
        Wait(1.5f);
        return CoinManager::coins - before;
    }
    // The clock jumps; the countdown notices within two of its one-second steps.
    void MoveClock(std::int64_t seconds) {
        hw::WallClock::Move(seconds);
        Wait(2.1f);
    }
    std::shared_ptr<ShopHost> host;
};

TEST(DateFormat, WritesAndReadsTheBonusDateExactly) {
    const hw::LocalDateTime d{2023, 1, 5, 7, 4, 9};
    EXPECT_EQ(hw::FormatDate(d, ShopController::kDateFormat), "01/05/23 7:04:09");
    EXPECT_EQ(hw::ParseDateExact("01/05/23 7:04:09", ShopController::kDateFormat), d);
    EXPECT_EQ(hw::ParseDateExact("12/31/99 23:59:59", ShopController::kDateFormat),
              (hw::LocalDateTime{1999, 12, 31, 23, 59, 59}));
    for (const char* bad : {"", "1/05/23 7:04:09", "01/05/23 7:04", "01/05/2023 7:04:09", "02/30/23 7:04:09",
                            "13/01/23 7:04:09", "01/05/23 24:00:00", "01/05/23 7:04:09 ", "01-05-23 7:04:09"})
        EXPECT_FALSE(hw::ParseDateExact(bad, ShopController::kDateFormat)) << bad;
}

TEST(WallClockShift, ReadsSignedHoursAndSeconds) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"+24h", 86400}, {"-2h", -7200}, {"+90s", 90}, {"-30s", -30}, {"24h", std::nullopt},
        {"+h", std::nullopt}, {"+2m", std::nullopt}, {"+1.5h", std::nullopt}, {"", std::nullopt}};
    for (auto& [text, seconds] : cases) EXPECT_EQ(hw::WallClock::ParseShift(text), seconds) << text;
}

// First start to the third claim: the scene's amount, then 250, then 500 a week later; the
// countdown from 23:59:59 through its last second to the collect caption; one notification a
// claim, replacing the one before.
TEST_F(Shop, ClaimsPayTheFirstBonusThenStepBy250AndCountDownADay) {
    UseHost();
    Returning(1000);
    LoadMenu();
    EXPECT_TRUE(Badges());
    EXPECT_TRUE(Claimable());
    EXPECT_EQ(Caption(), TextManager::collectText);
    EXPECT_FALSE(Active("Canvas/ShopWindow/DailyBonus/NextIn"));
    OpenShop();
    ASSERT_TRUE(Active("Canvas/ShopWindow"));
    EXPECT_EQ(shop().claimWindowText->text, "+ 200" + kCoin);

    EXPECT_EQ(Claim(), kFirstBonus);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::coins), 1000 + kFirstBonus);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::bonusDays), 1);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::firstDailyBonusClaimed), 1);
    EXPECT_EQ(hw::PrefsStore::GetString(PrefKeys::playDate),
              hw::FormatDate(hw::LocalDateTime::FromEpochSeconds(kClaimMoment), ShopController::kDateFormat));
    EXPECT_EQ(shop().claimWindowText->text, "+ 250" + kCoin);
    EXPECT_EQ(shop().nextInText->text, TextManager::nextinText + ":");
    EXPECT_TRUE(Active("Canvas/ShopWindow/DailyBonus/NextIn"));
    EXPECT_FALSE(Claimable());
    EXPECT_TRUE(NoBadges());
    EXPECT_EQ(host->log.calls, (std::vector<std::string>{"cancel 1", "schedule 1"}));
    const hw::LocalNotification& n = host->log.last;
    EXPECT_EQ(n.delaySeconds, 86400);
    EXPECT_EQ(n.title, "your daily bonus is ready! come back and collect it.");
    EXPECT_EQ(n.message, "don't miss your chance!");
    EXPECT_FALSE(n.sound);
    EXPECT_TRUE(n.vibrate && n.lights);
    EXPECT_EQ(n.largeIcon, "app_icon");
    EXPECT_EQ(n.ticker, "");

    // The clock stood still during the coins' flight: 0.3 s after the stored whole second.
    EXPECT_EQ(Caption(), "23:59:59");
    Tap(kClaim);
    EXPECT_EQ(CoinManager::coins, 1000 + kFirstBonus) << "no second claim while counting down";
    MoveClock(86399);
    EXPECT_EQ(Caption(), "00:00:00") << "the last second";
    EXPECT_FALSE(Claimable());
    MoveClock(1);
    EXPECT_EQ(Caption(), TextManager::collectText);
    EXPECT_TRUE(Claimable());
    EXPECT_TRUE(Badges());
    EXPECT_FALSE(Active("Canvas/ShopWindow/DailyBonus/NextIn"));

    EXPECT_EQ(Claim(), 250);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::bonusDays), 2);
    EXPECT_EQ(shop().claimWindowText->text, "+ 500" + kCoin);
    // A week away changes nothing: the next step waits.
    MoveClock(7 * 86400);
    EXPECT_EQ(Claim(), 500);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::bonusDays), 3);
    EXPECT_EQ(shop().claimWindowText->text, "+ 750" + kCoin);
    EXPECT_EQ(host->log.calls.size(), 6u);
}

// Stored progress read before the first frame: the flag alone means the third step; a stored
// count gives its amount; a stored date counts down from where it is.
TEST_F(Shop, TheStoredRecordsSetTheAmountAndTheStateAtStart) {
    UseHost();
    struct Case {
        std::optional<int> bonusDays;
        bool flag;
        std::optional<std::int64_t> claimedAgo;
        const char* amount;
        std::optional<int> storedDays;
        const char* caption;
    };
    const Case cases[] = {
        {std::nullopt, true, std::nullopt, "+ 500", 2, nullptr},
        {4, true, 3600, "+ 1 000", 4, "22:59:59"},
        {1, false, 90000, "+ 200", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        hw::PrefsStore::DeleteKey(PrefKeys::bonusDays);
        hw::PrefsStore::DeleteKey(PrefKeys::firstDailyBonusClaimed);
        hw::PrefsStore::DeleteKey(PrefKeys::playDate);
        if (c.bonusDays) hw::PrefsStore::SetInt(PrefKeys::bonusDays, *c.bonusDays);
        if (c.flag) hw::PrefsStore::SetInt(PrefKeys::firstDailyBonusClaimed, 1);
        if (c.claimedAgo)
            hw::PrefsStore::SetString(PrefKeys::playDate,
                                      hw::FormatDate(hw::LocalDateTime::FromEpochSeconds(kClaimMoment - *c.claimedAgo),
                                                     ShopController::kDateFormat));
        Returning(0);
        LoadMenu();
        EXPECT_EQ(shop().claimWindowText->text, c.amount + kCoin);
        EXPECT_EQ(hw::PrefsStore::HasKey(PrefKeys::bonusDays), c.storedDays.has_value());
        if (c.storedDays) {
            EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::bonusDays), *c.storedDays);
        }
        EXPECT_EQ(Caption(), c.caption ? std::string(c.caption) : TextManager::collectText);
        EXPECT_EQ(Claimable(), c.caption == nullptr);
    }
    // The flag alone, claimed: 500, and the count goes on from 2.
    hw::PrefsStore::DeleteKey(PrefKeys::bonusDays);
    hw::PrefsStore::DeleteKey(PrefKeys::playDate);
    hw::PrefsStore::SetInt(PrefKeys::firstDailyBonusClaimed, 1);
    LoadMenu();
    OpenShop();
    EXPECT_EQ(Claim(), 500);
    EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::bonusDays), 3);
}

// A count of claims written by something else takes no coins and cannot overflow them: it is
// read within what a real count can be, and the claim stores a sound one.
TEST_F(Shop, AStoredCountOfClaimsOutOfRangeNeitherTakesCoinsNorOverflows) {
    UseHost();
    struct Case {
        int stored;
        const char* amount;
        int paid, next;
    } cases[] = {
        {-5, "+ 0", 0, 1},
        {std::numeric_limits<int>::max(), "+ 25 000 000", 25000000, 100000},
        {std::numeric_limits<int>::min(), "+ 0", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        hw::PrefsStore::DeleteKey(PrefKeys::playDate);
        hw::PrefsStore::SetInt(PrefKeys::bonusDays, c.stored);
        hw::PrefsStore::SetInt(PrefKeys::firstDailyBonusClaimed, 1);
        Returning(0);
        LoadMenu();
        EXPECT_EQ(shop().claimWindowText->text, c.amount + kCoin);
        EXPECT_TRUE(Logged("the stored \"bonusDays\" " + std::to_string(c.stored) + " is not a count of claims"));
        OpenShop();
        EXPECT_EQ(Claim(), c.paid);
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::bonusDays), c.next);
    }
}

// A clock set back lengthens the wait beyond a day, one set forward shortens it; neither
// allows a second claim before the countdown has passed zero.
TEST_F(Shop, AClockSetBackOrForwardMovesTheCountdown) {
    UseHost();
    Returning(0);
    LoadMenu();
    OpenShop();
    Claim();
    // The held clock stands still but for the moves: 0.3 s after the claim.
    MoveClock(-2 * 3600);
    EXPECT_EQ(Caption(), "25:59:59");
    EXPECT_FALSE(Claimable());
    MoveClock(2 * 3600 + 23 * 3600);
    EXPECT_EQ(Caption(), "00:59:59");
    EXPECT_FALSE(Claimable());
}

// A stored date that does not read (another program's, a damaged one) does not hold the bonus
// back: it is logged with its key and value, the bonus can be claimed, and the claim stores a
// good date.
TEST_F(Shop, AStoredDateThatDoesNotReadLeavesTheBonusClaimableAndTheClaimMendsIt) {
    UseHost();
    for (const char* bad : {"2023-11-14T22:13:20", "13/45/23 7:00:00", ""}) {
        SCOPED_TRACE(bad);
        hw::Log::ClearCaptured();
        hw::PrefsStore::SetString(PrefKeys::playDate, bad);
        Returning(0);
        LoadMenu();
        EXPECT_TRUE(Logged("the stored \"playDate\" value '" + std::string(bad) + "' is not a date"));
        EXPECT_EQ(Caption(), TextManager::collectText);
        EXPECT_TRUE(Claimable());
        EXPECT_TRUE(Badges());
        OpenShop();
        EXPECT_EQ(Claim(), kFirstBonus);
        EXPECT_TRUE(hw::ParseDateExact(hw::PrefsStore::GetString(PrefKeys::playDate), ShopController::kDateFormat));
        EXPECT_EQ(Caption(), "23:59:59");
        hw::PrefsStore::DeleteKey(PrefKeys::bonusDays);
        hw::PrefsStore::DeleteKey(PrefKeys::firstDailyBonusClaimed);
    }
}

// The shop's coin videos, through the host's callbacks: the reward, the coins from the wallet,
// and, before any claim, the start of the first day's wait.
TEST_F(Shop, ACoinVideoPaysTheRewardAndStartsTheWaitBeforeTheFirstClaim) {
    for (const char* control : {kWatch, kBag}) {
        SCOPED_TRACE(control);
        UseHost();
        hw::PrefsStore::DeleteKey(PrefKeys::playDate);
        Returning(100);
        LoadMenu();
        OpenShop();
        const int sounds = SoundsPlayed();
        Tap(control);
        Wait(0.2f);
        EXPECT_EQ(CoinManager::coins, 100 + kVideoReward);
        EXPECT_EQ(hw::PrefsStore::GetInt(PrefKeys::coins), 100 + kVideoReward);
        EXPECT_EQ(shop().walletOfCashWindowText->text, "+ 1 500" + kCoin);
        EXPECT_TRUE(hw::PrefsStore::HasKey(PrefKeys::playDate)) << "the countdown stored the moment";
        EXPECT_EQ(Caption(), "23:59:59");
        EXPECT_FALSE(Claimable());
        EXPECT_TRUE(NoBadges());
        EXPECT_EQ(host->log.calls, (std::vector<std::string>{"cancel 1", "schedule 1"}));
        Wait(1.5f);
        EXPECT_EQ(menu().coinText->text, "1 600" + kCoin) << "the count-up ends on the balance";
        EXPECT_EQ(SoundsPlayed() - sounds, 8) << "a coin sound for each of the eight coins";
        EXPECT_FALSE(hw::PrefsStore::HasKey(PrefKeys::bonusDays));
    }
}

// The garage's advert button while a video is ready: the larger of 150 and the last run's total,
// the glare, the video paying it with coins flying to the label, and the button set up again.
TEST_F(Shop, TheAdvertButtonOffersTheLargerOf150AndTheLastRunsTotal) {
    struct Case {
        std::optional<int> stored;
        int reward;
    };
    for (Case c : {Case{std::nullopt, 150}, Case{40, 150}, Case{454, 454}}) {
        SCOPED_TRACE(c.reward);
        UseHost();
        if (c.stored)
            hw::PrefsStore::SetInt(PrefKeys::menuAdReward, *c.stored);
        else
            hw::PrefsStore::DeleteKey(PrefKeys::menuAdReward);
        Returning(1000);
        LoadMenu();
        ASSERT_TRUE(Active(kAdButton));
        EXPECT_EQ(menu().adRewardText->text, "+" + std::to_string(c.reward) + kCoin);
        EXPECT_TRUE(menu().adButton->interactable);
        EXPECT_TRUE(Active(std::string(kAdButton) + "/GlareClip/Glare"));
        Tap(kAdButton);
        Wait(0.2f);
        EXPECT_EQ(CoinManager::coins, 1000 + c.reward);
        Wait(1.5f);
        EXPECT_EQ(menu().coinText->text, hw::NumberFormat{}.Format(1000 + c.reward) + kCoin);
        EXPECT_EQ(hwtest::CountCalls(*host, "ShowRewardedVideo(rewardedVideo)"), 1);
        EXPECT_TRUE(Active(std::string(kAdButton) + "/GlareClip/Glare")) << "set up again after the video";
    }
}

TEST_F(Shop, WithNoVideoReadyTheAdvertButtonStaysAwayAndClosingTheShopDoesNotBringItBack) {
    UseHost(hw::HostAnswer::None);
    Returning(1000);
    LoadMenu();
    // The button stands in the garage from the start, locked until a ready video sets it up.
    EXPECT_TRUE(Active(kAdButton));
    EXPECT_FALSE(menu().adButton->interactable);
    OpenShop();
    Tap("Canvas/ShopWindow/CloseButton");
    Wait(1);
    EXPECT_FALSE(Active("Canvas/ShopWindow"));
    EXPECT_FALSE(menu().adButton->interactable);
    EXPECT_FALSE(Active(std::string(kAdButton) + "/GlareClip/Glare"));
}

// The desktop host as a player meets it (an engine that is not headless, with no window), two
// videos an hour: once they are used, by the garage's button or the shop's, the advert button
// looks unavailable and the shop's video says that none is ready.
TEST_F(Shop, PastTheHostsVideosOfTheHourTheAdvertButtonLooksUnavailableAndTheShopSaysSo) {
    engine_.reset();
    engine_ =
        std::make_unique<hw::Engine>(hw::EngineOptions{.headless = false, .audio = hw::EngineOptions::Audio::Silent});
    scene_ = engine_->scenes().CreateScene("test");
    auto limited = hwtest::UseDesktopHost(hw::HostAnswer::Interactive, nullptr, hw::AdvertLimits{0, 0, 2});
    Returning(1000);
    LoadMenu();
    ASSERT_TRUE(menu().adButton->interactable);
    Tap(kAdButton);
    ASSERT_TRUE(Active("HostOverlay/Video"));
    Wait(6);
    EXPECT_EQ(CoinManager::coins, 1000 + 150);
    EXPECT_TRUE(menu().adButton->interactable) << "one video of the two";

    OpenShop();
    Tap(kWatch);
    ASSERT_TRUE(Active("HostOverlay/Video"));
    Wait(6);
    EXPECT_EQ(CoinManager::coins, 1000 + 150 + kVideoReward);
    Tap(kWatch);
    EXPECT_FALSE(Active("HostOverlay/Video"));
    EXPECT_TRUE(Active("HostOverlay/Notice")) << "not silence";
    Tap("Canvas/ShopWindow/CloseButton");
    Wait(1.5f);
    EXPECT_FALSE(menu().adButton->interactable);
    EXPECT_FALSE(Active(std::string(kAdButton) + "/Glare"));
    Tap(kAdButton);
    EXPECT_FALSE(Active("HostOverlay/Video"));
    EXPECT_EQ(CoinManager::coins, 1000 + 150 + kVideoReward);
    EXPECT_EQ(limited->videosShown(), 2);
}

TEST_F(Shop, DuringTheTutorialTheShopDoesNotOpenAndTheAdvertButtonIsNotSetUp) {
    UseHost();
    LoadMenu();
    ASSERT_TRUE(GameData::showTutorial);
    Wait(1.5f);
    EXPECT_FALSE(menu().adButton->interactable);
    EXPECT_FALSE(Active(std::string(kAdButton) + "/GlareClip/Glare"));
    EXPECT_EQ(menu().adRewardText->text, "");
    Tap(kShopButton);
    Wait(0.6f);
    EXPECT_FALSE(Active("Canvas/ShopWindow"));
    EXPECT_FALSE(Active("Canvas/WindowFader"));
}

// The shop by keys: the focus stays inside the open window, Esc closes it and lifts the fader.
TEST_F(Shop, KeysMoveInsideTheShopAndEscapeClosesIt) {
    UseHost();
    Returning(0);
    LoadMenu();
    Key(hw::Key::Right);
    ASSERT_EQ(Focus(), Object(kShopButton)->GetComponent<hw::Button>());
    Key(hw::Key::Return);
    Wait(0.6f);
    ASSERT_TRUE(Active("Canvas/ShopWindow"));
    EXPECT_TRUE(Active("Canvas/WindowFader"));
    EXPECT_TRUE(Active("Canvas/ShopLight"));
    for (hw::Key k : {hw::Key::Down, hw::Key::Right, hw::Key::Down, hw::Key::Left}) {
        Key(k);
        ASSERT_NE(Focus(), nullptr);
        EXPECT_EQ(Focus()->gameObject()->Path().rfind("Canvas/ShopWindow/", 0), 0u) << Focus()->gameObject()->Path();
    }
    // Down and left from the top: the claim button.
    EXPECT_EQ(Focus(), shop().claimButton);
    Key(hw::Key::Return);
    Wait(1.5f);
    EXPECT_EQ(CoinManager::coins, kFirstBonus);
    Key(hw::Key::Escape);
    Wait(1);
    EXPECT_FALSE(Active("Canvas/ShopWindow"));
    EXPECT_FALSE(Active("Canvas/WindowFader"));
    EXPECT_FALSE(Active("Canvas/ShopLight"));
    EXPECT_EQ(shop().claimBtnText->text.substr(0, 5), "23:59") << "the countdown runs on with the shop closed";
}

// The daily bonus's coins: five fly from the bonus to the coin label, each landing with the coin
// sound and going; the count-up covers only the last 50 of the amount.
TEST_F(Shop, TheBonusCoinsFlyToTheCoinLabelAndGo) {
    UseHost();
    Returning(0);
    hw::PrefsStore::SetInt(PrefKeys::firstDailyBonusClaimed, 1);
    hw::PrefsStore::SetInt(PrefKeys::bonusDays, 3);
    LoadMenu();
    OpenShop();
    hw::GameObject* canvas = Object("Canvas");
    const size_t children = canvas->transform().children().size();
    Tap(kClaim);
    EXPECT_EQ(canvas->transform().children().size(), children + 5);
    const int shown = std::stoi(menu().coinText->text);
    EXPECT_TRUE(shown >= 700 && shown < 720) << "the count-up starts 50 below the balance: " << shown;
    const int sounds = SoundsPlayed();
    Wait(1.5f);
    EXPECT_EQ(canvas->transform().children().size(), children);
    EXPECT_EQ(SoundsPlayed() - sounds, 5);
    EXPECT_EQ(menu().coinText->text, "750" + kCoin);
}

// The first visit's tutorial, its intro seen: the shop button is in reach of a tap, and the
// tap opens nothing until the tutorial is over.
TEST_F(Shop, DuringTheTutorialATapOnTheReachableShopButtonOpensNothing) {
    UseHost();
    GameData::SetIntro(false);
    LoadMenu();
    ASSERT_TRUE(GameData::showTutorial);
    ASSERT_FALSE(Active("Canvas/Intro"));
    const int sounds = SoundsPlayed();
    Tap(kShopButton);
    Wait(0.6f);
    EXPECT_FALSE(Active("Canvas/ShopWindow"));
    EXPECT_FALSE(Active("Canvas/WindowFader"));
    EXPECT_EQ(SoundsPlayed(), sounds) << "refused before the click";
    // The same tap, once the tutorial is done, reaches the button and opens the shop.
    GameData::SetShowTutorial(false);
    Tap(kShopButton);
    Wait(0.6f);
    EXPECT_TRUE(Active("Canvas/ShopWindow"));
}

}  // namespace
