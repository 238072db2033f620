#include "menu/ShopController.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/FieldTraits.h"

#include "localization/TextManager.h"
#include "menu/ClickBinding.h"
#include "menu/MenuController.h"
#include "platform/core/GameObject.h"
#include "platform/host/Host.h"
#include "platform/host/Notifications.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/routine/Routine.h"
#include "platform/time/WallClock.h"
#include "platform/util/DateTime.h"
#include "platform/util/Log.h"
#include "platform/util/TextCase.h"
#include "services/AD.h"
#include "state/CoinManager.h"
#include "state/PrefKeys.h"

namespace {

// More claims than this many are not a count the game wrote (one a day for centuries); the
// bonus they make must fit the coins' integer.
constexpr int kMostClaims = 100000;

// The claims stored so far, read within what a real count can be: a value written by something
// else (negative, or near the integer's end) would take coins or overflow.
int StoredClaims() {
    const int stored = hw::PrefsStore::GetInt(PrefKeys::bonusDays);
    if (stored >= 0 && stored <= kMostClaims) return stored;
    const int kept = std::clamp(stored, 0, kMostClaims);
    hw::Log::Error("the stored \"" + std::string(PrefKeys::bonusDays) + "\" " + std::to_string(stored) +
                   " is not a count of claims; it counts as " + std::to_string(kept));
    return kept;
}

// The local time now to the millisecond, on the calendar's scale.
std::int64_t NowCalendarMilliseconds() {
    const std::int64_t ms = hw::WallClock::NowMilliseconds();
    const std::int64_t seconds = ms / 1000 - (ms % 1000 < 0);  // one reading of the clock
    return hw::LocalDateTime::FromEpochSeconds(seconds).CalendarSeconds() * 1000 + (ms - seconds * 1000);
}

}  // namespace

ShopController::ShopController() {
    nfi.groupSeparator = " ";
    nfi.decimalSeparator = ".";
}

void ShopController::Reflect(hw::Fields<ShopController>& f) {
    f("menuController", &ShopController::menuController)("dailyBonusCoins", &ShopController::dailyBonusCoins)(
        "smallPackCoins", &ShopController::smallPackCoins)("claimButton", &ShopController::claimButton)(
        "claimBtnText", &ShopController::claimBtnText)("claimWindowText", &ShopController::claimWindowText)(
        "walletOfCashWindowText", &ShopController::walletOfCashWindowText)("nextInText", &ShopController::nextInText)(
        "menuNotificationIcon", &ShopController::menuNotificationIcon)(
        "shopNotificationIcon", &ShopController::shopNotificationIcon)("coinADButton", &ShopController::coinADButton)(
        "barADButton", &ShopController::barADButton);
}

void ShopController::Awake() {
    BindClick(claimButton, this, &ShopController::ClaimBonus);
    BindClick(coinADButton, this, &ShopController::coinAD);
    BindClick(barADButton, this, &ShopController::barAD);
}

void ShopController::OnEnable() {
    // The shop hears the coin videos while it is there.
    AdvertListeners::Listen<CoinVideoListener>(this);
    SetClaimButtonText();
}

void ShopController::OnDisable() {
    AdvertListeners::Stop<CoinVideoListener>(this);
    StopAllCoroutines();
    countdown_ = {};
}

std::string ShopController::Amount(int coins) const { return "+ " + nfi.Format(coins) + TextManager::coinSpriteSuffix; }

void ShopController::Start() {
    if (hw::PrefsStore::HasKey(PrefKeys::firstDailyBonusClaimed)) {
        if (hw::PrefsStore::HasKey(PrefKeys::bonusDays)) {
            dailyBonusCoins = StoredClaims() * kBonusStep;
        } else {
            dailyBonusCoins = 2 * kBonusStep;
            hw::PrefsStore::SetInt(PrefKeys::bonusDays, 2);
        }
    }
    if (claimWindowText) claimWindowText->text = Amount(dailyBonusCoins);
    if (walletOfCashWindowText) walletOfCashWindowText->text = Amount(smallPackCoins);
    if (nextInText) nextInText->text = NextInCaption();
}

std::string ShopController::NextInCaption() { return TextManager::nextinText + ":"; }

void ShopController::SetClaimButtonText() {
    if (hw::PrefsStore::HasKey(PrefKeys::playDate)) {
        StartCountdown();
    } else {
        StopCountdown();
        ShowClaimable();
    }
}

void ShopController::SetNotificationIcons(bool on) {
    if (menuNotificationIcon) menuNotificationIcon->SetActive(on);
    if (shopNotificationIcon) shopNotificationIcon->SetActive(on);
}

void ShopController::ShowClaimable() {
    SetNotificationIcons(true);
    if (claimButton) claimButton->interactable = true;
    if (claimBtnText) claimBtnText->text = TextManager::collectText;
    if (nextInText) nextInText->gameObject()->SetActive(false);
}

void ShopController::ShowCountingDown() {
    if (nextInText) nextInText->gameObject()->SetActive(true);
    if (claimButton) claimButton->interactable = false;
}

void ShopController::StartCountdown() {
    ShowCountingDown();
    // One countdown at a time: enabling and the labels both ask for it as the menu loads.
    StopCountdown();
    if (gameObject()->activeInHierarchy()) countdown_ = StartCoroutine(TimeText());
}

void ShopController::StopCountdown() {
    if (countdown_) StopCoroutine(countdown_);
    countdown_ = {};
}

hw::Routine ShopController::TimeText() {
    ShowCountingDown();
    if (!hw::PrefsStore::HasKey(PrefKeys::playDate))
        hw::PrefsStore::SetString(PrefKeys::playDate, hw::FormatDate(hw::WallClock::Now(), kDateFormat));
    const std::string stored = hw::PrefsStore::GetString(PrefKeys::playDate);
    const std::optional<hw::LocalDateTime> oldDate = hw::ParseDateExact(stored, kDateFormat);
    if (!oldDate) {
        // Written by something else, or damaged: the wait cannot be known, so the bonus waits no
        // longer; the next claim stores a good date.
        hw::Log::Error("the stored \"" + std::string(PrefKeys::playDate) + "\" value '" + stored +
                       "' is not a date of the form " + kDateFormat + "; the daily bonus can be claimed");
        ShowClaimable();
        countdown_ = {};
        co_return;
    }
    const std::int64_t claimedMs = oldDate->CalendarSeconds() * 1000;
    auto timeToReward = [claimedMs] { return std::int64_t(kRewardSeconds) * 1000 - (NowCalendarMilliseconds() - claimedMs); };
    std::int64_t left = timeToReward();
    while (left >= 0) {
        const std::int64_t totalMinutes = left / 60000;
        if (claimBtnText)
            claimBtnText->text =
                hw::ZeroPadded(totalMinutes / 60, 2) + ":" + hw::ZeroPadded(totalMinutes % 60, 2) + ":" +
                hw::ZeroPadded(left / 1000 % 60, 2);
        left = timeToReward();
        co_await hw::WaitSeconds(1);
    }
    ShowClaimable();
    countdown_ = {};
}

void ShopController::ClaimBonus() {
    // The coins and the claim's date and count are stored together: a claim is paid once. The
    // reminder is written before they are, so a stored claim always has its notification.
    hw::PrefsStore::Transaction claim;
    CoinManager::AddCoins(dailyBonusCoins);
    if (menuController) menuController->ShopCoinAnimation(0);
    if (claimButton) claimButton->interactable = false;
    hw::PrefsStore::SetString(PrefKeys::playDate, hw::FormatDate(hw::WallClock::Now(), kDateFormat));
    SetNotificationIcons(false);
    SetRewardNotification();
    StartCountdown();
    const int claims = hw::PrefsStore::HasKey(PrefKeys::bonusDays) ? std::min(StoredClaims() + 1, kMostClaims) : 1;
    hw::PrefsStore::SetInt(PrefKeys::bonusDays, claims);
    if (hw::PrefsStore::HasKey(PrefKeys::firstDailyBonusClaimed)) {
        dailyBonusCoins = claims * kBonusStep;
    } else {
        dailyBonusCoins = kBonusStep;
        hw::PrefsStore::SetInt(PrefKeys::firstDailyBonusClaimed, 1);
    }
    if (claimWindowText) claimWindowText->text = Amount(dailyBonusCoins);
}

void ShopController::BuyWalletOfCash() {
    // The coins (and a first countdown's date) are stored with the reminder written.
    hw::PrefsStore::Transaction reward;
    CoinManager::AddCoins(smallPackCoins);
    if (menuController) menuController->ShopCoinAnimation(1);
    SetNotificationIcons(false);
    SetRewardNotification();
    StartCountdown();
}

void ShopController::coinAD() {
    if (AD* ad = AD::Instance.get()) ad->VideoAD_Coin();
}

void ShopController::barAD() {
    if (AD* ad = AD::Instance.get()) ad->VideoAD_CoinBar();
}

void ShopController::SetRewardNotification() {
    hw::NotificationScheduler& scheduler = hw::HostBridge::host().notifications();
    scheduler.Cancel(kNotificationId);
    hw::LocalNotification n;
    n.id = kNotificationId;
    n.title = hw::ToLowerInvariant(TextManager::dailyBonusNotificationText);
    n.message = hw::ToLowerInvariant(TextManager::dontMissTheChanceText);
    n.delaySeconds = kRewardSeconds;
    n.sound = false;
    n.vibrate = true;
    n.lights = true;
    n.smallIconColor[0] = 0;
    n.smallIconColor[1] = 0.5f;
    n.smallIconColor[2] = 0.5f;
    n.smallIconColor[3] = 1;
    n.largeIcon = "app_icon";
    n.ticker.clear();
    scheduler.Schedule(n);
}
