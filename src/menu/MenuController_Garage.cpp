// The garage: the upgrade cards, the upgrade window with its purchase, the car and the moves of
// the window and of the play and map buttons.
#include <array>

#include "localization/TextManager.h"
#include "menu/CarUIObject.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "menu/UpgradeUIObject.h"
#include "platform/core/GameObject.h"
#include "platform/host/Analytics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "state/CarUpgrades.h"
#include "state/CoinManager.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"

namespace {
// Where the window and the buttons sit when shown and where they wait above the screen.
constexpr hw::Vec2 kWindowShown{0, 100};
constexpr hw::Vec2 kWindowHidden{0, 900};
constexpr float kButtonsShownY = 117;
// Only the height is fixed for the buttons. MapAndPlayButtonsIn and MapAndPlayButtonsOut keep the
// x each button already has.
constexpr float kButtonsHiddenY = 900;
// The window comes in once the buttons are on their way out, and the other way round.
constexpr float kSwapDelay = 0.45f;
// The car's part animations wait for the window to leave.
constexpr float kCarAnimationDelay = 0.7f;
}  // namespace

// Must run again whenever stored levels change by other means than a purchase; BuyUpgrade
// refreshes just the one card it touched.
void MenuController::SetUpgradePanels() {
    for (UpgradeUIObject* card : upgradeUIObjects)
        if (card) card->SetUpgradeUIObject();
}

// The index decides which car stays visible. If actualCarIndex matches no entry, every car in the
// list ends up hidden.
void MenuController::SetActualCar() {
    for (size_t i = 0; i < carUIObjects.size(); ++i) {
        if (!carUIObjects[i]) continue;
        if (int(i) == GameData::actualCarIndex)
            carUIObjects[i]->SetCarUIObject();
        else
            carUIObjects[i]->gameObject()->SetActive(false);
    }
}

// The delay holds back the moves only. The tutorial arrows are switched on at once, so they can be
// there before the buttons arrive.
void MenuController::MapAndPlayButtonsIn(float delay) {
    for (hw::RectTransform* button : {playButton, mapButton})
        if (button) MoveTransformInTween({button->anchoredPosition.x, kButtonsShownY}, button, delay);
    if (GameData::showTutorial && playButtonTutorialArrowsParenth) playButtonTutorialArrowsParenth->SetActive(true);
}

void MenuController::MapAndPlayButtonsOut(float delay) {
    for (hw::RectTransform* button : {playButton, mapButton})
        if (button) MoveTransformOutTween({button->anchoredPosition.x, kButtonsHiddenY}, button, delay);
}

void MenuController::UpgradeInfoWindowIn(float delay) {
    hw::UiSystem& ui = hw::UiSystem::Current();
    // The window leaves the cards and the top bar within reach, so the keyboard's focus is put
    // in it: on the buy button as it comes if a focus is shown, else there for the first arrow
    // or Enter.
    hw::WeakRef<hw::Button> buy(upgradeWindowBuyButton);
    // Sampled now, then checked again in the callback: the focus moves to the buy button only if
    // one was shown at opening and is still shown then. The weak reference covers a button
    // destroyed in between.
    const bool focusShown = ui.selected() != nullptr;
    MoveTransformInTween(kWindowShown, upgradeInfoWindow, delay, [buy, focusShown] {
        hw::UiSystem& ui = hw::UiSystem::Current();
        if (hw::Button* b = buy.get(); b && focusShown && ui.selected()) ui.SetSelected(b);
    });
    ui.SetFocusStart(upgradeWindowBuyButton);
    if (GameData::showTutorial && buyButtonTutorialArrowsParenth) buyButtonTutorialArrowsParenth->SetActive(true);
    // Esc and a controller's B close the window as its close button does.
    ui.RemoveBackHandler(windowBackHandler_);
    // The old handler is removed first, so opening twice in a row still leaves a single handler
    // for one press of Esc.
    windowBackHandler_ = ui.PushBackHandler(this, [this] { CloseActualWindow(); });
}

// Slides the window away, hands the focus back to the card that opened it and then plays what the
// purchases left pending. BuyUpgrade sets the animate flags; this method uses them up.
void MenuController::UpgradeInfoWindowOut(float delay) {
    MoveTransformOutTween(kWindowHidden, upgradeInfoWindow, delay);
    hw::UiSystem& ui = hw::UiSystem::Current();
    ui.RemoveBackHandler(windowBackHandler_);
    windowBackHandler_ = 0;
    // Cleared only while it still points at the buy button, so a focus start set by someone else
    // in the meantime survives.
    if (ui.focusStart() == upgradeWindowBuyButton) ui.SetFocusStart(nullptr);
    // UpgradeUIObjPressed stores the pressed card before it calls here, so this is the card the
    // focus returns to. The range check covers an index that belongs to no card.
    const int shown = actualUpgradeIdx;
    UpgradeUIObject* opener =
        shown >= 0 && size_t(shown) < upgradeUIObjects.size() ? upgradeUIObjects[size_t(shown)] : nullptr;
    if (upgradeInfoWindow)
        FocusBackTo(opener ? opener->GetComponent<hw::Button>() : nullptr, upgradeInfoWindow->gameObject());

    // With a delay of 0 the car starts moving after 0.7 seconds.
    const float d = delay + kCarAnimationDelay;
    const int car = GameData::actualCarIndex;
    CarUIObject* card = car >= 0 && size_t(car) < carUIObjects.size() ? carUIObjects[size_t(car)] : nullptr;
    // Without a car object the flags stay set and wait for a later close.
    if (!card) return;
    if (animateTurbo) {
        // Each flag is cleared before its animation starts, so the next close doesn't play it
        // again.
        animateTurbo = false;
        card->AnimateTurbo(d);
    }
    if (animateWheels) {
        animateWheels = false;
        card->AnimateWheels(d);
    }
    if (animateArmore) {
        animateArmore = false;
        // Armour needs the level reached and how many steps were bought since the last close: two
        // purchases in one visit pass a count of 2. The count is then reset for the next visit.
        card->AnimateArmor(GameData::GetCarUpgradeLevel(car, int(CarUpgrades::Armor)), numberOfUpgradeBought, d);
        numberOfUpgradeBought = 0;
    }
    if (animateGun) {
        animateGun = false;
        card->AnimateGun(d);
    }
    if (animateCardown) {
        animateCardown = false;
        card->CarDownAnimation(d);
    }
}

// One handler with three outcomes. With the window closed, pressing card 2 opens it; pressing card
// 3 then swaps the contents in place; pressing card 3 again closes it. prevUgradeIdx holds the
// card the window shows, while actualUpgradeIdx holds the last one pressed and is what
// SetBuyButton and BuyUpgrade work on.
void MenuController::UpgradeUIObjPressed(int upgradeIdx) {
    actualUpgradeIdx = upgradeIdx;
    if (!upgradeInfoWindow) return;
    if (!upgradeInfoWindow->gameObject()->activeSelf()) {
        prevUgradeIdx = upgradeIdx;
        SetUpgradeWindow(upgradeIdx);
        MapAndPlayButtonsOut(0);
        UpgradeInfoWindowIn(kSwapDelay);
    } else if (upgradeIdx == prevUgradeIdx) {
        UpgradeInfoWindowOut(0);
        MapAndPlayButtonsIn(kSwapDelay);
    } else {
        SetUpgradeWindow(upgradeIdx);
        // The window stays open here, so the other cards have to be told that they are no longer
        // the chosen one.
        for (size_t i = 0; i < upgradeUIObjects.size(); ++i)
            if (int(i) != upgradeIdx && upgradeUIObjects[i]) upgradeUIObjects[i]->DeactivateUpgrade();
        prevUgradeIdx = upgradeIdx;
    }
}

// An index outside the name list leaves the old texts in place. The info list is read with the
// same index, so it must be at least as long as the name list. The button follows actualUpgradeIdx
// and not the parameter, so that field must be set before the call.
void MenuController::SetUpgradeWindow(int upgradeIdx) {
    if (upgradeIdx >= 0 && size_t(upgradeIdx) < TextManager::upgradeNameTexts.size()) {
        if (upgradeWindowHeaderText) upgradeWindowHeaderText->text = TextManager::upgradeNameTexts[size_t(upgradeIdx)];
        if (upgradeWindowInfoText) upgradeWindowInfoText->text = TextManager::upgradeInfoTexts[size_t(upgradeIdx)];
    }
    SetBuyButton();
}

// Also stores the price that BuyUpgrade will charge, so it has to run whenever the chosen upgrade,
// its level or the balance changes.
void MenuController::SetBuyButton() {
    const int car = GameData::actualCarIndex, kind = actualUpgradeIdx;
    bool canBuy = false;
    if (!GameData::CanUpgradeCar(car, kind)) {
        if (upgradeWindowBtnText) upgradeWindowBtnText->text = TextManager::maxText;
    } else {
        actualUpgradePrice = GameData::GetUpgradePrice(car, kind);
        // Plain digits on the button, unlike the cards.
        if (upgradeWindowBtnText)
            upgradeWindowBtnText->text = std::to_string(actualUpgradePrice) + TextManager::coinSpriteSuffix;
        canBuy = CoinManager::IsEnoughtCoinsToBuy(actualUpgradePrice);
    }
    if (upgradeWindowBuyButton) upgradeWindowBuyButton->interactable = canBuy;
    if (upgradeWindowBtnText) upgradeWindowBtnText->color.a = canBuy ? 1.0f : 0.5f;
}

// Charges the price SetBuyButton stored and relies on the button having been enabled only when the
// coins covered it. The transaction is a local object, so everything down to the end of the method
// runs while it is open.
void MenuController::BuyUpgrade() {
    const int car = GameData::actualCarIndex, kind = actualUpgradeIdx;
    // The coins, the level and the turbo tutorial's flag are stored together or not at all.
    hw::PrefsStore::Transaction purchase;
    if (musicController) musicController->PlayKatchingSound();
    CoinManager::Buy(actualUpgradePrice);
    GameData::IncreaseCarUpdateLevel(car, kind);
    // Read after the increase, so the event reports the new level, just as the coins are those
    // left after paying.
    const int level = GameData::GetCarUpgradeLevel(car, kind);
    hw::Analytics::CustomEvent("buy_event", {{"buy_event_coins", CoinManager::coins},
                                             {"buy_event_upgradenumber", kind + 1},
                                             {"buy_event_upgradelevel", level},
                                             {"buy_event_levelnumber", GameData::actualLevelId},
                                             {"buy_event_sectionnumber", GameData::actualSectionId}});
    // Written only when the key is absent, so a later turbo purchase can't overwrite a value
    // already stored.
    if (kind == int(CarUpgrades::Turbo) && !hw::PrefsStore::HasKey(PrefKeys::showTurboTutorial))
        hw::PrefsStore::SetInt(PrefKeys::showTurboTutorial, 1);
    // The next level has its own price, or there is none left, so price and button are worked out
    // anew.
    SetBuyButton();
    // The map's copy of the car is redrawn at once. The garage car isn't touched here: its change
    // is played when the window closes.
    if (car >= 0 && size_t(car) < mapCarUIObjects.size() && mapCarUIObjects[size_t(car)])
        mapCarUIObjects[size_t(car)]->SetCarUIObject();
    if (kind >= 0 && size_t(kind) < upgradeUIObjects.size() && upgradeUIObjects[size_t(kind)])
        upgradeUIObjects[size_t(kind)]->SetUpgradeUIObject();
    UpdateCoinText();

    if (GameData::showTutorial) {
        // Pressing the card that is already shown takes the closing branch, so the tutorial shuts
        // the window itself. That branch doesn't deactivate the card, hence the separate call
        // after it.
        UpgradeUIObjPressed(prevUgradeIdx);
        if (prevUgradeIdx >= 0 && size_t(prevUgradeIdx) < upgradeUIObjects.size() && upgradeUIObjects[size_t(prevUgradeIdx)])
            upgradeUIObjects[size_t(prevUgradeIdx)]->DeactivateUpgrade();
        // Lets PlayButtonPressed through, which returns early while this is false.
        canClickOnPlay = true;
        if (buyButtonTutorialArrowsParenth) buyButtonTutorialArrowsParenth->SetActive(false);
    }

    // What the car owes at the window's next close, by the kind the window shows.
    const int shown = prevUgradeIdx;
    const int shownLevel = GameData::GetCarUpgradeLevel(car, shown);
    switch (CarUpgrades(shown)) {
        // Going from level 0 to 1 plays the turbo's own animation; from 1 to 2 only the car-down
        // one. The gun follows the same rule.
        case CarUpgrades::Turbo: (shownLevel == 1 ? animateTurbo : animateCardown) = true; break;
        case CarUpgrades::Wheel: animateWheels = true; break;
        case CarUpgrades::Armor:
            animateArmore = true;
            ++numberOfUpgradeBought;
            break;
        case CarUpgrades::Gun: (shownLevel == 1 ? animateGun : animateCardown) = true; break;
        default: animateCardown = true; break;
    }
    // A part's animation wins over the general one. Buying turbo levels 1 and 2 in one visit sets
    // both flags, and only the turbo's is kept.
    if (animateTurbo || animateWheels || animateArmore || animateGun) animateCardown = false;
}

// The levels are stored first, because the cards, the price colours and the car are redrawn after
// it to match them.
void MenuController::DeleteUpgrades() {
    GameData::SetUpgradeLevels(GameData::actualCarIndex, {});
    SetUpgradePanels();
    SetUpgradePriceColor();
    SetActualCar();
}

// Same order as DeleteUpgrades, with the highest levels in place of empty ones.
void MenuController::UpgradeAll() {
    GameData::SetUpgradeLevels(GameData::actualCarIndex, GameData::maxUpdateLevels);
    SetUpgradePanels();
    SetUpgradePriceColor();
    SetActualCar();
}
