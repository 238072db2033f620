/*
 * Starts the menu and provides the slides and fades that its windows share. Start fills the
 * garage, then takes one of three ways: the intro, the map with its level-up animation, or the
 * plain garage, the last two revealed by UncoverMenu. A slide activates its element as it starts
 * to come in and deactivates it when it has finished going out. The callbacks that touch an object
 * hold a weak reference to it, so a click or tween that outlives the object does nothing.
 */
#include "menu/MenuController.h"
#include "menu/MenuFaders.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>

#include "localization/TextManager.h"
#include "menu/CarUIObject.h"
#include "menu/CheckpointUIObject.h"
#include "menu/ClickBinding.h"
#include "menu/MenuMusicController.h"
#include "menu/UpgradeUIObject.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "state/CoinManager.h"
#include "state/GameController.h"
#include "state/GameData.h"

namespace {
constexpr float kWindowTweenSeconds = 0.4f;

// Where an element waits out of sight. The hidden places are beyond the edge of a 16:9 canvas;
// a window narrower than that shows a taller canvas (it scales to its width), so the place
// moves out as far as the element needs to stay out of sight.
hw::Vec2 OutOfSight(hw::RectTransform* t, hw::Vec2 hidden) {
    // A place with y 0 is neither above nor below the screen and is returned as given, as is the
    // place of an element without a canvas.
    const hw::Canvas* canvas = t->canvas();
    if (!canvas || hidden.y == 0) return hidden;
    // The element stands at the hidden place just long enough to have its corners measured, and is
    // put back before the return, so the caller finds it unmoved.
    const hw::Vec2 was = t->anchoredPosition;
    t->anchoredPosition = hidden;
    hw::Vec2 c[4];
    t->GetCanvasCorners(c);
    const float low = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), high = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    const float top = canvas->size().y;
    // For a place above, the lowest corner must reach the canvas top; for one below, the highest
    // corner must come down to 0. With a canvas 1200 high and the lowest corner at 1100, the shift
    // is 100 up; a highest corner at 40 gives 40 down. An element already out of sight gets 0.
    const float shift = hidden.y > 0 ? std::max(0.0f, top - low) : std::min(0.0f, -high);
    if (shift != 0) t->SetCanvasPosition(t->canvasPosition() + hw::Vec2{0, shift});
    hidden = t->anchoredPosition;
    t->anchoredPosition = was;
    return hidden;
}
}  // namespace

MenuController::MenuController() {
    prevUgradeIdx = -1;
    actualUpgradeIdx = -1;
    canClickOnUpgrades = true;
    canClickOnPlay = true;
    canCloseBuyWindow = true;
    nfi.groupSeparator = " ";
    nfi.decimalSeparator = ".";
}

void MenuController::Reflect(hw::Fields<MenuController>& f) {
    f("upgradeUIObjects", &MenuController::upgradeUIObjects)("carUIObjects", &MenuController::carUIObjects)(
        "mapCarUIObjects", &MenuController::mapCarUIObjects)("playButton", &MenuController::playButton)(
        "mapButton", &MenuController::mapButton)("upgradeInfoWindow", &MenuController::upgradeInfoWindow)(
        "upgradeWindowHeaderText", &MenuController::upgradeWindowHeaderText)(
        "upgradeWindowInfoText", &MenuController::upgradeWindowInfoText)(
        "upgradeWindowBtnText", &MenuController::upgradeWindowBtnText)(
        "upgradeWindowBuyButton", &MenuController::upgradeWindowBuyButton)(
        "upgradeWindowCloseButton", &MenuController::upgradeWindowCloseButton)("coinText", &MenuController::coinText)(
        "musicController", &MenuController::musicController)(
        "upgradeTutorialArrowsParenth", &MenuController::upgradeTutorialArrowsParenth)(
        "buyButtonTutorialArrowsParenth", &MenuController::buyButtonTutorialArrowsParenth)(
        "playButtonTutorialArrowsParenth", &MenuController::playButtonTutorialArrowsParenth)("map", &MenuController::map)(
        "mapElements", &MenuController::mapElements)("menuFader", &MenuController::menuFader)(
        "topFader", &MenuController::topFader)("checkpointUIObjects", &MenuController::checkpointUIObjects)(
        "actualCheckpointMarker", &MenuController::actualCheckpointMarker)("mapRoadLR", &MenuController::mapRoadLR)(
        "animatedRoadLR", &MenuController::animatedRoadLR)("finishX", &MenuController::finishX)(
        "mapGarageBtn", &MenuController::mapGarageBtn)("mapReplayBtn", &MenuController::mapReplayBtn)("mapActualPositionText", &MenuController::mapActualPositionText)(
        "stageText", &MenuController::stageText);
    ReflectWindows(f);
    ReflectShop(f);
}

void MenuController::Awake() {
    // The play and map buttons are held as rects, so their Button component is looked up here;
    // BindClick ignores a null one.
    BindClick(playButton ? playButton->GetComponent<hw::Button>() : nullptr, this, &MenuController::PlayButtonPressed);
    BindClick(mapButton ? mapButton->GetComponent<hw::Button>() : nullptr, this, &MenuController::MapIn);
    BindClick(upgradeWindowBuyButton, this, &MenuController::BuyUpgrade);
    BindClick(upgradeWindowCloseButton, this, &MenuController::CloseActualWindow);
    BindClick(mapGarageBtn, this, &MenuController::MapOut);
    BindClick(mapReplayBtn, this, &MenuController::WatchBestRun);
    BindWindowControls();
    BindShop();
}

void MenuController::OnDestroy() {
    if (hw::UiSystem* ui = hw::UiSystem::CurrentOrNull()) {
        ui->RemoveBackHandler(windowBackHandler_);
        ui->RemoveBackHandler(mapBackHandler_);
        ui->RemoveBackHandler(menuBackHandler_);
        ui->RemoveBackHandler(shopBackHandler_);
    }
}

void MenuController::Start() {
    canClickOnPlay = true;
    SetUpgradePanels();
    SetActualCar();
    InitSettingsWindow();
    if (musicController) musicController->InitMusic();
    WriteCoinText();
    SetStageName();
    // The advert button shows, still locked, until a ready video sets it up.
    if (adButtonGO) adButtonGO->SetActive(true);
    if (GameData::showIntro) {
        SetIntro();
    } else if (GameController::isLevelUp) {
        // The map is laid out under the cover, and its animation waits until the cover is off, so
        // that it is seen from the beginning.
        if (map) map->SetActive(true);
        if (mapElements) mapElements->SetActive(true);
        SetCheckpointUIObjects();
        ListenForMapBack();
        hw::WeakRef<MenuController> self(this);
        UncoverMenu([self] {
            if (MenuController* m = self.get()) m->AnimateMap();
        });
    } else {
        UncoverMenu(nullptr);
    }
    // The tutorial starts with the flags for play and for closing the buy window both off, and
    // switches on just the arrows for the upgrades.
    if (GameData::showTutorial) {
        canClickOnPlay = false;
        canCloseBuyWindow = false;
        if (upgradeTutorialArrowsParenth) upgradeTutorialArrowsParenth->SetActive(true);
    }
}

void MenuController::UncoverMenu(std::function<void()> then) {
    if (!topFader) {
        if (then) then();
        return;
    }
    auto* image = topFader->GetComponent<hw::Image>();
    if (image) image->color = menu_faders::FaderColor(topFader, 1);
    hw::WeakRef<MenuController> self(this);
    // The cover stands for 1 second and fades for 0.4, so the callback runs about 1.4 seconds
    // after the call. Pointer catching is restored before the cover is hidden, and `then` comes
    // last, when the menu is clear.
    FadeOutImage(topFader, menu_faders::FaderColor(topFader, 0), 1.0f,
                 [hide = menu_faders::HideWhenDone(topFader), then, self] {
                     if (MenuController* m = self.get()) m->EndCoverLift();
                     hide();
                     if (then) then();
                 });
    // The garage takes input from the moment it shows: the cover catches nothing as it lifts. The
    // map's step waits for it.
    if (!then && image)
        hw::TweenService::Current().DelayedCall(topFader->gameObject(), 1.0f, [self] {
            MenuController* m = self.get();
            if (!m || !m->topFader) return;
            if (auto* cover = m->topFader->GetComponent<hw::Image>()) cover->raycastTarget = false;
            m->coverLifting_ = true;
        });
}

void MenuController::EndCoverLift() {
    // The flag is set once UncoverMenu's delayed call has turned pointer catching off; without it,
    // as on a second call, the cover is left as it is.
    if (!coverLifting_) return;
    coverLifting_ = false;
    if (auto* cover = topFader ? topFader->GetComponent<hw::Image>() : nullptr) cover->raycastTarget = true;
}

// The element is activated when the tween starts, after the delay, and not at the call. One that
// is already active keeps its place and moves on from there; `shown` is skipped if the element has
// gone by then.
void MenuController::MoveTransformInTween(hw::Vec2 moveTo, hw::RectTransform* transformToMove, float delay,
                                          std::function<void()> shown) {
    if (!transformToMove) return;
    hw::WeakRef<hw::RectTransform> target(transformToMove);
    hw::TweenAnchoredPosition(transformToMove, moveTo, kWindowTweenSeconds)
        .SetDelay(delay)
        .SetEase(hw::Ease::EaseOutBack)
        .SetOnStart([target, shown = std::move(shown)] {
            hw::RectTransform* t = target.get();
            if (!t) return;
            // A hidden element comes in from out of sight.
            if (!t->gameObject()->activeSelf()) t->anchoredPosition = OutOfSight(t, t->anchoredPosition);
            t->gameObject()->SetActive(true);
            if (shown) shown();
        });
}

// The target is worked out at the call, but the object is deactivated only when the slide ends.
// Until then activeSelf is true, which ControlsPage relies on to refuse a window that is still
// leaving.
void MenuController::MoveTransformOutTween(hw::Vec2 moveTo, hw::RectTransform* transformToMove, float delay) {
    if (!transformToMove) return;
    hw::WeakRef<hw::RectTransform> target(transformToMove);
    hw::TweenAnchoredPosition(transformToMove, OutOfSight(transformToMove, moveTo), kWindowTweenSeconds)
        .SetDelay(delay)
        .SetEase(hw::Ease::EaseInBack)
        .SetOnComplete([target] {
            if (hw::RectTransform* t = target.get()) t->gameObject()->SetActive(false);
        });
}

// Without an Image the call ends at once and OnTweenEnd is not run. OnTweenEnd gets no check that
// its owner still lives, so a caller that touches a component in it must hold a weak reference, as
// UncoverMenu does.
void MenuController::FadeInImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                                 std::function<void()> OnTweenEnd) {
    auto* image = transformToFade ? transformToFade->GetComponent<hw::Image>() : nullptr;
    if (!image) return;
    // A cover on its way in takes the presses meant for what it covers.
    image->raycastTarget = true;
    hw::WeakRef<hw::RectTransform> target(transformToFade);
    hw::TweenColor(image, colorToFade, kWindowTweenSeconds)
        .SetDelay(delay)
        .SetOnStart([target] {
            if (hw::RectTransform* t = target.get()) t->gameObject()->SetActive(true);
        })
        .SetOnComplete([OnTweenEnd] {
            if (OnTweenEnd) OnTweenEnd();
        });
}

void MenuController::FadeOutImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                                  std::function<void()> OnTweenEnd) {
    auto* image = transformToFade ? transformToFade->GetComponent<hw::Image>() : nullptr;
    if (!image) return;
    // Active from the call on, so the image shows through the delay as well. It is not deactivated
    // when the fade ends; that is left to OnTweenEnd.
    transformToFade->gameObject()->SetActive(true);
    hw::TweenColor(image, colorToFade, kWindowTweenSeconds).SetDelay(delay).SetOnComplete([OnTweenEnd] {
        if (OnTweenEnd) OnTweenEnd();
    });
}

void MenuController::WriteCoinText() {
    if (coinText) coinText->text = nfi.Format(CoinManager::coins) + TextManager::coinSpriteSuffix;
}

// Rewrites the label and has the cards set their price colours again for the new balance. A count
// still running on the label is not stopped here; StopCoinTextAnimation does that.
void MenuController::UpdateCoinText() {
    WriteCoinText();
    SetUpgradePriceColor();
}

void MenuController::StopCoinTextAnimation() {
    // Cancelled first, or the next step of a running count would write over the balance just
    // shown.
    if (coinText) hw::TweenService::Current().Cancel(coinText->gameObject());
    WriteCoinText();
}

void MenuController::SetUpgradePriceColor() {
    for (UpgradeUIObject* card : upgradeUIObjects)
        if (card) card->SetUpgradePriceColor();
}
