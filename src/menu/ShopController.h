#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/util/NumberFormat.h"
#include "services/AdvertListeners.h"

class MenuController;

// The shop: the daily bonus, claimed once and then counted down for 24 hours on the claim
// button, growing by 250 coins with every claim after the first, with a local notification for
// the moment it is ready again; and the coin video's reward. The badges in the menu and in the
// shop tell that the bonus can be claimed. It sits on an object that stays active, so the
// countdown (and with it the badges) runs while the shop window is closed.
class ShopController : public hw::Component, public CoinVideoListener {
public:
    // The form of the stored moment of the last claim.
    static constexpr const char* kDateFormat = "MM/dd/yy H:mm:ss";
    static constexpr int kBonusStep = 250;
    static constexpr int kNotificationId = 1;
    static constexpr int kRewardSeconds = 86400;

    ShopController();

    MenuController* menuController = nullptr;
    // The next daily bonus; the scene's value is the amount of the very first claim.
    int dailyBonusCoins = 0;
    int smallPackCoins = 0;
    hw::Button* claimButton = nullptr;
    hw::Label* claimBtnText = nullptr;
    hw::Label* claimWindowText = nullptr;
    hw::Label* walletOfCashWindowText = nullptr;
    hw::Label* nextInText = nullptr;
    hw::GameObject* menuNotificationIcon = nullptr;
    hw::GameObject* shopNotificationIcon = nullptr;
    // The shop's two coin video controls.
    hw::Button* coinADButton = nullptr;
    hw::Button* barADButton = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The claim button as the stored date says: counting down, or ready to claim.
    void SetClaimButtonText();
    void ClaimBonus();
    // The coin video was watched to the end: its reward, and the wait for the next bonus.
    void BuyWalletOfCash() override;
    void coinAD();
    void barAD();

    // The words before the countdown, "NEXT IN:" in English: the shop's start and every change
    // of language write them alike.
    static std::string NextInCaption();

    static void Reflect(hw::Fields<ShopController>& f);

private:
    void SetRewardNotification();
    void StartCountdown();
    void StopCountdown();
    hw::Routine TimeText();
    // Badges shown, the claim button free with the collect caption, the words before the
    // countdown hidden.
    void ShowClaimable();
    void ShowCountingDown();
    void SetNotificationIcons(bool on);
    std::string Amount(int coins) const;

    hw::NumberFormat nfi;
    hw::RoutineHandle countdown_;
};
