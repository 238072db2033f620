/*
 * Draws one upgrade kind's level and price for the current car, and passes accepted taps on to the
 * menu. SetUpgradeUIObject redraws the bar and the price, while SetUpgradePriceColor renews just
 * the price's opacity, which also depends on the coins held. OnClick flips the selection and
 * reports it to MenuController; DeactivateUpgrade clears the selection without a report.
 */
#include "menu/UpgradeUIObject.h"

#include "platform/core/FieldTraits.h"

#include "localization/TextManager.h"
#include "menu/ClickBinding.h"
#include "menu/MenuController.h"
#include "menu/MenuMusicController.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "state/CarUpgrades.h"
#include "state/CoinManager.h"
#include "state/GameData.h"

void UpgradeUIObject::Reflect(hw::Fields<UpgradeUIObject>& f) {
    f("upgradeIndex", &UpgradeUIObject::upgradeIndex)("upgradeBarImgs", &UpgradeUIObject::upgradeBarImgs)(
        "backgroundImg", &UpgradeUIObject::backgroundImg)("upgradePriceText", &UpgradeUIObject::upgradePriceText)(
        "barSprites", &UpgradeUIObject::barSprites)("backgroundSprites", &UpgradeUIObject::backgroundSprites)(
        "menuController", &UpgradeUIObject::menuController);
}

void UpgradeUIObject::Awake() { BindClick(GetComponent<hw::Button>(), this, &UpgradeUIObject::OnClick); }

void UpgradeUIObject::SetUpgradeUIObject() {
    const int car = GameData::actualCarIndex;
    const int level = GameData::GetCarUpgradeLevel(car, upgradeIndex);
    const int max = GameData::GetMaxUpdateLevel(upgradeIndex);
    // At level 2 of 5, segments 0 and 1 get the bought sprite and 2 to 4 the empty one. Images
    // past the maximum level keep the sprite they have.
    for (int i = 0; i < max && size_t(i) < upgradeBarImgs.size(); ++i)
        if (hw::Image* segment = upgradeBarImgs[size_t(i)])
            segment->sprite = level != 0 && i < level ? barSprites[0] : barSprites[1];
    if (!upgradePriceText) return;
    if (GameData::CanUpgradeCar(car, upgradeIndex)) {
        upgradePriceText->text = nfi.Format(GameData::GetUpgradePrice(car, upgradeIndex)) + TextManager::coinSpriteSuffix;
        SetUpgradePriceColor();
    } else {
        // The card's maximum mark is a fixed text, the same in every language.
        upgradePriceText->text = "最高级";
        upgradePriceText->color.a = 0.5f;
    }
}

void UpgradeUIObject::SetUpgradePriceColor() {
    if (!upgradePriceText) return;
    const int car = GameData::actualCarIndex;
    // Checked before the price is asked for, because at the maximum there is no next level to pay
    // for.
    if (!GameData::CanUpgradeCar(car, upgradeIndex)) {
        upgradePriceText->color.a = 0.5f;
        return;
    }
    upgradePriceText->color.a = CoinManager::IsEnoughtCoinsToBuy(GameData::GetUpgradePrice(car, upgradeIndex)) ? 1.0f : 0.5f;
}

void UpgradeUIObject::OnClick() {
    if (!menuController) return;
    hw::TweenService& tweens = hw::TweenService::Current();
    auto moving = [&tweens](hw::Component* c) { return c && tweens.IsTweening(c->gameObject()); };
    // Every refusal comes before the selection flips, so an ignored tap cannot leave the card
    // marked differently from what the menu was told.
    if (moving(menuController->upgradeInfoWindow) || moving(menuController->playButton)) return;
    if (GameData::showTutorial && upgradeIndex != int(CarUpgrades::Fuel)) return;
    if (!menuController->canClickOnUpgrades) return;
    if (menuController->musicController) menuController->musicController->PlayClickSound();
    if (GameData::showTutorial) {
        // In the tutorial one accepted tap closes the gate tested above, so further taps are
        // dropped until the flag is set again.
        menuController->canClickOnUpgrades = false;
        if (menuController->upgradeTutorialArrowsParenth) menuController->upgradeTutorialArrowsParenth->SetActive(false);
    }
    // Flipped before the menu is called, so selected() already gives the new state there.
    isActive = !isActive;
    ChangeBackground();
    menuController->UpgradeUIObjPressed(upgradeIndex);
}

void UpgradeUIObject::DeactivateUpgrade() {
    if (!isActive) return;
    isActive = false;
    ChangeBackground();
}

void UpgradeUIObject::ChangeBackground() {
    if (backgroundImg) backgroundImg->sprite = isActive ? backgroundSprites[0] : backgroundSprites[1];
}
