// The shop window, the coins that fly to the coin label when the shop or a video pays, and the
// garage's advert button with its glare.
#include <algorithm>
#include <string>

#include "platform/core/FieldTraits.h"

#include "localization/TextManager.h"
#include "menu/ClickBinding.h"
#include "menu/MenuController.h"
#include "menu/MenuFaders.h"
#include "menu/MenuMusicController.h"
#include "menu/ShopController.h"
#include "platform/core/GameObject.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "services/NuvoAds.h"
#include "state/CoinManager.h"
#include "state/GameData.h"

namespace {

constexpr hw::Vec2 kShopShown{0, 0};
constexpr hw::Vec2 kShopHidden{0, 1350};
constexpr float kMaskDelay = 0.1f;
constexpr float kAdButtonBackDelay = 0.4f;
// Per shop source: where the count-up starts below the balance, and how many coins fly.
constexpr int kCountUpStart[] = {50, 1500};
// Source 0 sends 5 coins and counts up the last 50; source 1 sends 8 and counts up the last 1500.
// Both arrays share this index, so they must have the same length.
constexpr int kShopCoins[] = {5, 8};
constexpr float kCoinInterval = 0.1f;
constexpr float kShopCoinFlight = 0.3f;
constexpr int kAdCoins = 10;
constexpr float kAdCoinInterval = 0.05f;
constexpr float kAdCoinFlight = 0.2f;
// The ten coins start 0.05 seconds apart, so the last lands about 0.65 seconds after the first
// leaves. The count-up begins with the first coin and outlasts them all.
constexpr float kAdCountUpSeconds = 0.8f;
constexpr float kAdCountUpDelay = 0.4f;
// Must stay longer than the sweep, so the glare is back at its rest position before the next one
// starts: 1.2 seconds of motion, then 0.8 of rest.
constexpr float kGlareInterval = 2.0f;
constexpr float kGlareSweep = 1.2f;

// A missing reference gives the origin, so a coin's path can always be worked out.
hw::Vec2 CanvasPositionOf(const hw::RectTransform* rt) { return rt ? rt->canvasPosition() : hw::Vec2{}; }

}  // namespace

// Pairs each member with its name as text. The compiler can't check these strings, so a renamed
// member needs its entry looked at by hand.
void MenuController::ReflectShop(hw::Fields<MenuController>& f) {
    f("shopController", &MenuController::shopController)("shopWindow", &MenuController::shopWindow)(
        "inverseMask", &MenuController::inverseMask)(
        "shopButton", &MenuController::shopButton)("shopCloseButton", &MenuController::shopCloseButton)(
        "coinForAnimationGO", &MenuController::coinForAnimationGO)(
        "buttonAnimCoinPositions", &MenuController::buttonAnimCoinPositions)(
        "coinAnimationTargetPosition", &MenuController::coinAnimationTargetPosition)(
        "coinAnimCurve", &MenuController::coinAnimCurve)("adButtonGO", &MenuController::adButtonGO)(
        "adButton", &MenuController::adButton)("adRewardText", &MenuController::adRewardText)(
        "adButtonGlareGO", &MenuController::adButtonGlareGO)("adButtonCoinPosition", &MenuController::adButtonCoinPosition)(
        "rewardedVideo", &MenuController::rewardedVideo);
}

void MenuController::BindShop() {
    BindClick(shopButton, this, &MenuController::ShopWindowIn);
    BindClick(shopCloseButton, this, &MenuController::ShopWindowOut);
    // The advert button stops the glare first, then shows the video.
    BindClick(adButton, this, &MenuController::OnAdButtonClick);
    BindClick(adButton, rewardedVideo, &NuvoAds::ShowRewardedAd);
    // Remembers the rest position before any sweep, because StopAdBtnAnimation writes it back and
    // may run before the glare was ever started.
    if (adButtonGlareGO) adBtnGlareStartPos = adButtonGlareGO->anchoredPosition;
}

// Refused during the tutorial. The window, its mask and the fader are started together, with the
// mask following 0.1 seconds later.
void MenuController::ShopWindowIn() {
    if (GameData::showTutorial) return;
    if (musicController) musicController->PlayClickSound();
    MoveTransformInTween(kShopShown, shopWindow, 0);
    if (inverseMask) {
        hw::WeakRef<hw::RectTransform> mask(inverseMask);
        hw::TweenService::Current().DelayedCall(inverseMask->gameObject(), kMaskDelay, [mask] {
            if (hw::RectTransform* m = mask.get()) m->gameObject()->SetActive(true);
        });
    }
    FadeInImage(windowFader, menu_faders::FaderColor(windowFader, menu_faders::kWindowFaderAlpha), 0);
    // Esc and a controller's B close the shop as its close button does.
    hw::UiSystem& ui = hw::UiSystem::Current();
    // Removing the earlier handler first keeps just one registered, even if the shop is opened
    // again before it was closed.
    ui.RemoveBackHandler(shopBackHandler_);
    shopBackHandler_ = ui.PushBackHandler(this, [this] { ShopWindowOut(); });
}

void MenuController::ShopWindowOut() {
    hw::TweenService& tweens = hw::TweenService::Current();
    // A close asked for while the window is still moving is ignored. This comes before the handler
    // is removed, so Esc still works once the window has settled.
    if (!shopWindow || tweens.IsTweening(shopWindow->gameObject())) return;
    hw::UiSystem::Current().RemoveBackHandler(shopBackHandler_);
    shopBackHandler_ = 0;
    StopCoinTextAnimation();
    // The advert button comes back only if a video is ready at this moment. The call runs 0.4
    // seconds later, so the controller and both button references are checked again inside it.
    if (adButtonGO && NuvoAds::IsAdReady()) {
        hw::WeakRef<MenuController> self(this);
        tweens.DelayedCall(adButtonGO, kAdButtonBackDelay, [self] {
            MenuController* m = self.get();
            if (!m) return;
            if (m->adButtonGO) m->adButtonGO->SetActive(true);
            if (m->adButton) m->adButton->interactable = true;
        });
    }
    MoveTransformOutTween(kShopHidden, shopWindow, 0);
    // The mask and the fader are hidden when the fade is over, not now, or the darkening would
    // vanish at once instead of fading.
    FadeOutImage(windowFader, menu_faders::FaderColor(windowFader, 0), 0,
                 [hideMask = menu_faders::HideWhenDone(inverseMask), hideFader = menu_faders::HideWhenDone(windowFader)] {
                     hideMask();
                     hideFader();
                 });
}

// Changes the label only. The coins must already be in the balance, because the end value is read
// from it here, once. Fractions are cut off, so 1499.7 shows as 1499, and the last value is the
// balance itself.
void MenuController::CountUpCoinText(int from, float seconds, float delay) {
    if (!coinText) return;
    hw::WeakRef<MenuController> self(this);
    // The tween belongs to the label's object, which is how OnAdButtonClick can tell that a
    // count-up is running.
    hw::TweenService::Current()
        .Value(coinText->gameObject(), float(from), float(CoinManager::coins), seconds)
        .SetDelay(delay)
        .SetOnUpdate([self](float value) {
            MenuController* m = self.get();
            if (m && m->coinText) m->coinText->text = m->nfi.Format((long long)value) + TextManager::coinSpriteSuffix;
        });
}

// Gives null when there is no template or the copy fails, and callers stop their loop on it.
// Whether the copy is visible is left to the caller.
hw::GameObject* MenuController::CloneCoin(hw::Transform* parent, hw::Vec2 at) {
    if (!coinForAnimationGO) return nullptr;
    hw::GameObject* clone = hw::Instantiate(coinForAnimationGO, parent);
    if (!clone) return nullptr;
    if (auto* rt = clone->GetComponent<hw::RectTransform>()) rt->SetCanvasPosition(at);
    return clone;
}

// Call it after the coins were added. With source 1 and a balance of 2000 the label runs from 500
// to 2000 in 8 * 0.1 + 0.2 = 1 second; the last coin leaves at 0.7 and flies for 0.3, so both end
// together. Any other source is ignored.
void MenuController::ShopCoinAnimation(int buttonIdx) {
    if (buttonIdx < 0 || buttonIdx > 1) return;
    const int coins = kShopCoins[buttonIdx];
    CountUpCoinText(CoinManager::coins - kCountUpStart[buttonIdx], float(coins) * kCoinInterval + 0.2f, 0);
    hw::RectTransform* from =
        size_t(buttonIdx) < buttonAnimCoinPositions.size() ? buttonAnimCoinPositions[size_t(buttonIdx)] : nullptr;
    // The coins are made beside the window, not inside it, so they don't slide away with it when
    // the shop closes.
    hw::Transform* parent = shopWindow ? shopWindow->transform().parent() : nullptr;
    const hw::Vec2 start = CanvasPositionOf(from);
    for (int i = 0; i < coins; ++i) {
        hw::GameObject* clone = CloneCoin(parent, start);
        if (!clone) break;
        // The template waits hidden in the scene; its copies show at the start.
        clone->SetActive(true);
        StartCoroutine(CoinAnimationEnumerator(start, coinAnimationTargetPosition, clone, float(i) * kCoinInterval));
    }
    SetUpgradePriceColor();
}

// Not a coroutine itself: it only builds the path and hands back CoinFlight's routine. The start
// is fixed, while the target is read anew on each frame; if the target is gone, the coin stays at
// its start.
hw::Routine MenuController::CoinAnimationEnumerator(hw::Vec2 startPosition, hw::RectTransform* animTargetGO,
                                                    hw::GameObject* coinToAnimateGO, float delay) {
    hw::WeakRef<hw::RectTransform> target(animTargetGO);
    // Fractions past the end stay on the landing point.
    return CoinFlight(coinToAnimateGO, delay, kShopCoinFlight, false, [target, startPosition](float t) {
        const hw::Vec2 end = target ? target->canvasPosition() : startPosition;
        return startPosition + (end - startPosition) * std::min(t, 1.0f);
    });
}

// The flight shared by shop and advert coins; place turns the elapsed fraction into a canvas
// position. It is taken by value because the routine goes on after the caller has returned, when a
// reference would dangle.
hw::Routine MenuController::CoinFlight(hw::GameObject* coinToAnimateGO, float delay, float flightSeconds,
                                       bool showAtStart, std::function<hw::Vec2(float)> place) {
    // The coin can be destroyed during the wait or the flight, so it is looked up again after each
    // pause.
    hw::WeakRef<hw::GameObject> coin(coinToAnimateGO);
    co_await hw::WaitSeconds(delay);
    // Advert coins are left as they were cloned until their turn comes; shop coins were already
    // shown by ShopCoinAnimation.
    if (hw::GameObject* c = coin.get(); c && showAtStart) c->SetActive(true);
    for (float t = 0;;) {
        // Tested before the step, so the landing position stays for a frame before the coin is
        // removed. With 0.1-second frames and a 0.2-second flight, t is 0.5, then 1, and the third
        // pass plays the sound and destroys the coin.
        if (t >= 1) {
            if (musicController) musicController->PlayCoinSound();
            if (hw::GameObject* c = coin.get()) hw::Destroy(c);
            co_return;
        }
        t += hw::Time::deltaTime() / flightSeconds;
        hw::GameObject* c = coin.get();
        // A coin that vanished in mid-flight ends the routine without the landing sound.
        if (!c) co_return;
        if (auto* rt = c->GetComponent<hw::RectTransform>()) rt->SetCanvasPosition(place(t));
        co_await hw::NextFrame{};
    }
}

// Matches the button to whether a video is ready, and leaves it untouched during the tutorial. The
// glare runs only while the button can be used.
void MenuController::SetAdButton() {
    const int reward = CoinManager::MenuVideoReward();
    if (GameData::showTutorial) return;
    if (!NuvoAds::IsAdReady()) {
        // No video to show: the button looks unavailable rather than doing nothing when pressed.
        if (adButton) adButton->interactable = false;
        StopAdBtnAnimation();
        return;
    }
    if (adRewardText) adRewardText->text = "+" + std::to_string(reward) + TextManager::coinSpriteSuffix;
    if (adButton) adButton->interactable = true;
    if (adButtonGO) adButtonGO->SetActive(true);
    StartAdBtnAnimation();
}

void MenuController::StartAdBtnAnimation() {
    if (!adButtonGlareGO) return;
    hw::TweenService& tweens = hw::TweenService::Current();
    hw::GameObject* glare = adButtonGlareGO->gameObject();
    // A glare already sweeping keeps its rest position and its one repeating action.
    if (glare->activeSelf() && tweens.IsTweening(glare)) return;
    glare->SetActive(true);
    // Can be read here because the check above has ruled out a sweep in progress; read in the
    // middle of one, a passing position would become the rest position.
    adBtnGlareStartPos = adButtonGlareGO->anchoredPosition;
    hw::WeakRef<hw::RectTransform> rt(adButtonGlareGO);
    const hw::Vec2 p = adBtnGlareStartPos;
    tweens.RepeatingCall(glare, kGlareInterval, [rt, p] {
        hw::RectTransform* g = rt.get();
        if (!g) return;
        // The sweep ends at the mirrored position: a glare resting at (-150, 0) crosses to (150,
        // 0) and then jumps back. This needs a rest position away from the centre of its anchor.
        hw::TweenAnchoredPosition(g, -p, kGlareSweep).SetOnComplete([rt, p] {
            if (hw::RectTransform* back = rt.get()) back->anchoredPosition = p;
        });
    });
}

void MenuController::StopAdBtnAnimation() {
    if (!adButtonGlareGO) return;
    // Cancelled before the position is restored, so no running sweep can move the glare again. The
    // reset is needed because a sweep cut short hasn't reached the step that returns it.
    hw::TweenService::Current().Cancel(adButtonGlareGO->gameObject());
    adButtonGlareGO->anchoredPosition = adBtnGlareStartPos;
    adButtonGlareGO->gameObject()->SetActive(false);
}

// Bound ahead of the call that shows the video, so the count-up and the glare are stopped before
// it.
void MenuController::OnAdButtonClick() {
    if (musicController) musicController->PlayClickSound();
    if (coinText && hw::TweenService::Current().IsTweening(coinText->gameObject())) StopCoinTextAnimation();
    StopAdBtnAnimation();
}

// The reward must already be in the balance: with 730 coins and a reward of 30 the label counts
// from 700 to 730. The price colours are refreshed at once, without waiting for the coins to land.
void MenuController::CoinTextAfterAdAnimation() {
    const int reward = CoinManager::MenuVideoReward();
    CountUpCoinText(CoinManager::coins - reward, kAdCountUpSeconds, kAdCountUpDelay);
    AdCoinAnimation(kAdCountUpDelay);
    SetUpgradePriceColor();
}

// The copies go two levels above the button, so they don't depend on the button staying active.
// With a delay of 0.4 the ten coins leave from 0.4 to 0.85 seconds.
void MenuController::AdCoinAnimation(float delay) {
    hw::Transform* parent = nullptr;
    if (adButtonGO && adButtonGO->transform().parent()) parent = adButtonGO->transform().parent()->parent();
    for (int i = 0; i < kAdCoins; ++i) {
        hw::GameObject* clone = CloneCoin(parent, CanvasPositionOf(adButtonCoinPosition));
        if (!clone) break;
        StartCoroutine(AdCoinAnimationEnumerator(clone, delay + float(i) * kAdCoinInterval));
    }
}

// Unlike the shop's coins, both ends are read on each frame, so the path follows the button as
// well as the label.
hw::Routine MenuController::AdCoinAnimationEnumerator(hw::GameObject* coinToAnimateGO, float delay) {
    hw::WeakRef<MenuController> self(this);
    // From the button to the coin label, both where they are now, lifted by the designer's arc.
    return CoinFlight(coinToAnimateGO, delay, kAdCoinFlight, true, [self](float t) {
        MenuController* m = self.get();
        if (!m) return hw::Vec2{};
        const hw::Vec2 from = CanvasPositionOf(m->adButtonCoinPosition);
        const hw::Vec2 to = CanvasPositionOf(m->coinAnimationTargetPosition);
        // The curve shifts the straight path by ten units per unit of its value: 2 on the curve
        // moves the coin by -20 in y. It should be zero at both ends for the coin to start on the
        // button and land on the label.
        return from + (to - from) * t + hw::Vec2{0, -10 * m->coinAnimCurve.Evaluate(t)};
    });
}
