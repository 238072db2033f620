/*
 * Runs the level's HUD: it wires the buttons, shows the car's progress and supplies, puts up short
 * warnings, and opens and closes the pause and tutorial windows. Awake attaches the handlers; Init
 * measures the bar and the gauges, and LateUpdate turns those measures and the car's state into
 * fills, marker positions and needle angles. A pause stops the tweens and the time scale together,
 * and resuming releases them once the window has slid away. The isPaused flag, the back handlers
 * and the warning flags keep these paths from running twice. During a replay the player's own
 * driving input is ignored.
 */
#include "level_ui/LevelUIController.h"

#include "platform/core/FieldTraits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "level/LevelController.h"
#include "level_ui/LevelMusicController.h"
#include "localization/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"
#include "platform/util/Log.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "services/AD.h"
#include "services/NuvoAds.h"
#include "state/GameData.h"
#include "state/PrefKeys.h"
#include "state/SceneController.h"
#include "vehicle/CarController.h"
#include "vehicle/Gun.h"

namespace {

constexpr float kFadeSeconds = 0.4f;
constexpr float kDimmedAlpha = 0.75f;
// Where the windows wait below the screen.
constexpr hw::Vec2 kWindowAway{0, -1550};
constexpr hw::Vec2 kWindowIn{0, 0};
// The speed gauge reads km/h, 2.2 × world units per second, 120 at full scale.
constexpr float kKmhPerUnit = 2.2f;
constexpr float kSpeedFullScale = 120;

hw::TweenService& Tweens() { return hw::TweenService::Current(); }

// Null while there is no run or the run has no music controller, so Click and FadeOutMusic do
// nothing then.
LevelMusicController* Music() {
    LevelController* run = LevelController::Instance.get();
    return run ? run->levelMusicController : nullptr;
}

void Click() {
    if (LevelMusicController* m = Music()) m->PlayClickSound();
}

void FadeOutMusic() {
    if (LevelMusicController* m = Music()) m->StopBackgroundMusic();
}

void SetActive(hw::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

template <class C>
hw::GameObject* ObjectOf(C* c) {
    return c ? c->gameObject() : nullptr;
}

}  // namespace

// The strings are the names the fields are registered under and do not follow a renamed member.
// State that is worked out during play, such as isPaused or distanceBarLength, is not listed.
void LevelUIController::Reflect(hw::Fields<LevelUIController>& f) {
    using L = LevelUIController;
    f("distanceBar", &L::distanceBar)("distanceBarActualDistanceMarker", &L::distanceBarActualDistanceMarker)(
        "bestDistanceMarker", &L::bestDistanceMarker)("distanceBarTents", &L::distanceBarTents)(
        "fuelHand", &L::fuelHand)("speedHand", &L::speedHand)("turboHand", &L::turboHand)(
        "fuelHandLeftRightAngle", &L::fuelHandLeftRightAngle)("speedHandLeftRightAngle", &L::speedHandLeftRightAngle)(
        "turboHandLeftRightAngle", &L::turboHandLeftRightAngle)("bulletBar", &L::bulletBar)(
        "turboButton", &L::turboButton)("bulletCounterText", &L::bulletCounterText)("fader", &L::fader)(
        "pauseWindow", &L::pauseWindow)("soundOffIcon", &L::soundOffIcon)("musicOffIcon", &L::musicOffIcon)(
        "musicButtonBg", &L::musicButtonBg)("soundButtonBg", &L::soundButtonBg)("btnBgs", &L::btnBgs)(
        "turboTutorialWindow", &L::turboTutorialWindow)("warningTexts", &L::warningTexts)(
        "gasButton", &L::gasButton)("turboControl", &L::turboControl)("tiltBackButton", &L::tiltBackButton)(
        "tiltForwardButton", &L::tiltForwardButton)("pauseButton", &L::pauseButton)(
        "resumeButton", &L::resumeButton)("resultScreenWindow", &L::resultScreenWindow)(
        "resultScreenSkipGO", &L::resultScreenSkipGO)("resScrn_garageButton", &L::resScrn_garageButton)(
        "resScrn_garageButtonText", &L::resScrn_garageButtonText)("resScrn_headerText", &L::resScrn_headerText)(
        "resScrn_distanceBar", &L::resScrn_distanceBar)("resScrn_bestDistanceMarker", &L::resScrn_bestDistanceMarker)(
        "resScrn_distanceText", &L::resScrn_distanceText)("resScrn_distanceDiffText", &L::resScrn_distanceDiffText)(
        "resScrn_distanceCoinsText", &L::resScrn_distanceCoinsText)("resScrn_zombiesHitText", &L::resScrn_zombiesHitText)(
        "resScrn_zombiesHitDiffText", &L::resScrn_zombiesHitDiffText)(
        "resScrn_zombiesHitCoinsText", &L::resScrn_zombiesHitCoinsText)(
        "resScrn_averageSpeedText", &L::resScrn_averageSpeedText)(
        "resScrn_averageSpeedDiffText", &L::resScrn_averageSpeedDiffText)(
        "resScrn_averageSpeedCoinsText", &L::resScrn_averageSpeedCoinsText)(
        "resScrn_totalCoinsText", &L::resScrn_totalCoinsText)("resScrn_adGO", &L::resScrn_adGO)(
        "neutralColor", &L::neutralColor)("negativeColor", &L::negativeColor)("positiveColor", &L::positiveColor)(
        "resScrn_adRewardText", &L::resScrn_adRewardText)("resScrn_adButton", &L::resScrn_adButton)(
        "resScrn_replayButton", &L::resScrn_replayButton)(
        "resScrn_adButtonCG", &L::resScrn_adButtonCG)("resScrn_adCoinAnimPos", &L::resScrn_adCoinAnimPos)(
        "resScrn_totalCoinAnimPos", &L::resScrn_totalCoinAnimPos)("resScrn_coinAnimParent", &L::resScrn_coinAnimParent)(
        "animationCoinGO", &L::animationCoinGO)("nuvoAds", &L::nuvoAds)("adButtonGlareRT", &L::adButtonGlareRT)(
        "coinAnimCurve", &L::coinAnimCurve);
}

// Looked up at each call instead of being kept, so callers must be ready for null, when there is
// no run or the run has no car.
CarController* LevelUIController::Car() const {
    LevelController* run = LevelController::Instance.get();
    return run ? run->carController : nullptr;
}

void LevelUIController::Awake() { WireControls(); }

// The scene names the controls; what each does is the game's, so the handlers are set here.
void LevelUIController::WireControls() {
    auto on = [this](hw::Button* b, void (LevelUIController::*fn)()) {
        if (b) b->onClick.Add([this, fn] { (this->*fn)(); });
    };
    // A pedal needs both edges, down to begin and up to end, where the plain buttons act on a
    // click.
    auto pedal = [this](hw::Button* b, void (LevelUIController::*down)(), void (LevelUIController::*up)()) {
        if (!b) return;
        b->onDown.Add([this, down] { (this->*down)(); });
        b->onUp.Add([this, up] { (this->*up)(); });
    };
    pedal(gasButton, &LevelUIController::GasDown, &LevelUIController::GasUp);
    pedal(turboControl, &LevelUIController::TurboDown, &LevelUIController::TurboUp);
    // Both tilt buttons share TurnUp for their release, so letting one go ends the tilt even while
    // the other is held; KeyboardCarControls tilts again in that case.
    pedal(tiltBackButton, &LevelUIController::TurnLeft, &LevelUIController::TurnUp);
    pedal(tiltForwardButton, &LevelUIController::TurnRight, &LevelUIController::TurnUp);
    on(pauseButton, &LevelUIController::CallPauseMenu);
    on(resumeButton, &LevelUIController::ContinuePlay);
    on(resScrn_garageButton, &LevelUIController::BackToGarageFromResultScreen);
    on(resScrn_adButton, &LevelUIController::OnAdsButtonClick);
    on(resScrn_replayButton, &LevelUIController::WatchRunAgain);
    if (resultScreenSkipGO)
        if (auto* skip = resultScreenSkipGO->GetComponent<hw::Button>())
            on(skip, &LevelUIController::SkipResultScreenAnimation);
    // The pause window's other buttons and the tutorial's close button are found by name.
    auto byName = [&](hw::RectTransform* window, const char* child, void (LevelUIController::*fn)()) {
        if (!window) return;
        if (hw::Transform* t = window->transform().Find(child))
            if (auto* b = t->gameObject()->GetComponent<hw::Button>()) on(b, fn);
    };
    // The paths are relative to the window and must match its child objects: where one does not,
    // byName adds no handler and gives no message.
    byName(pauseWindow, "Panel/RestartButton", &LevelUIController::RestartGame);
    byName(pauseWindow, "Panel/GarageButton", &LevelUIController::BackToGarage);
    byName(pauseWindow, "Panel/MusicButton", &LevelUIController::MusicButtonPressed);
    byName(pauseWindow, "Panel/SoundButton", &LevelUIController::SoundButtonPressed);
    byName(turboTutorialWindow, "Panel/CloseButton", &LevelUIController::CloseTutorialWindow);
}

// Expects the run's car and the current level and section to be set. Without a car the fuel and
// turbo units come out as 0, and the turbo button and bullet bar stay off.
void LevelUIController::Init() {
    SetDistanceBar();
    SetDashboard();
    SetPauseWindow();
    CarController* car = Car();
    // The turbo and the gun count as fitted when their objects are active on the car; a set
    // pointer alone is not enough.
    SetActive(turboButton, car && car->turbo && car->turbo->activeInHierarchy());
    if (car && car->gun && car->gun->gameObject()->activeInHierarchy()) {
        SetActive(bulletBar, true);
        UpdateBulletCounterText(car->gun->bullets);
    } else {
        SetActive(bulletBar, false);
    }
    gameObject()->SetActive(true);
    // A replay shows no tutorial and writes nothing.
    if (!ReplayPlayer::IsPlaying() && hw::PrefsStore::HasKey(PrefKeys::showTurboTutorial) &&
        hw::PrefsStore::GetInt(PrefKeys::showTurboTutorial) == 1) {
        // The fader stays dimmed behind the tutorial. The window waits for the same 1.5 seconds,
        // so both begin to move together.
        FadeOutImage(fader, FaderColor(kDimmedAlpha), 1.5f, nullptr);
        if (turboTutorialWindow) {
            turboTutorialWindow->gameObject()->SetActive(true);
            hw::TweenAnchoredPosition(turboTutorialWindow, kWindowIn, 0.3f).SetDelay(1.5f);
        }
        // Cleared as soon as the window is on its way, so the tutorial is shown once even if the
        // player leaves without closing it.
        hw::PrefsStore::SetInt(PrefKeys::showTurboTutorial, 0);
    } else {
        // The tween may outlast the fader, so the callback that switches it off holds a weak
        // reference.
        hw::WeakRef<hw::RectTransform> f(fader);
        FadeOutImage(fader, FaderColor(0), 1.5f, [f] {
            if (hw::RectTransform* t = f.get()) t->gameObject()->SetActive(false);
        });
    }
    // Esc (or a controller's B) opens the pause window while the run goes.
    hw::UiSystem& ui = hw::UiSystem::Current();
    // A repeated Init adds no second handler. The isPaused check keeps this one quiet while the
    // pause window has its own.
    if (!backHandler_)
        backHandler_ = ui.PushBackHandler(this, [this] {
            if (!LevelController::isGameover && !isPaused) CallPauseMenu();
        });
    // Comes last, after the bar length, section rates and needle units that LateUpdate reads have
    // been set.
    SetEnabled(true);
}

// Lays the whole stage out on the bar, one tent at the end of each section, and works out which
// stretch of the bar the current section fills. LateUpdate later needs only startFillAmount and
// sectionLevelBarLengthRate.
void LevelUIController::SetDistanceBar() {
    // Level ids count from 1, while the stage distances are indexed from 0.
    const int n = GameData::ActualLevelId() - 1;
    const int s = GameData::ActualSectionId();
    const float L = GameData::GetStageDistance(n);
    hw::RectTransform* barRect = distanceBar ? distanceBar->rectTransform() : nullptr;
    const float W = barRect ? barRect->size().x : 0;
    distanceBarLength = W;
    if (distanceBar) distanceBar->SetFillAmount(0);
    if (distanceBarActualDistanceMarker) distanceBarActualDistanceMarker->SetAnchoredPosition({0, 0});
    float x = 0;
    float ends[3] = {0, 0, 0};
    // Adds the sections up in bar units. A bar 600 wide with sections of 1000, 1500 and 2500 in a
    // stage of 5000 puts the tents at 120, 300 and 600.
    for (size_t i = 0; i < distanceBarTents.size(); ++i) {
        x += W / L * GameData::GetSectionDistance(n, int(i));
        if (i < 3) ends[i] = x;
        if (distanceBarTents[i]) distanceBarTents[i]->SetAnchoredPosition({x, 0});
    }
    sectionLength = GameData::GetSectionDistance(n, s - 1);
    // Section ids count from 1, so section 2 spans ends[0] to ends[1]. With the tents above it
    // starts at 120 / 600 = 0.2 and covers 180 / 600 = 0.3 of the bar. An id outside 1 to 3 gives
    // an empty span at the left end.
    const float spanStart = s >= 2 && s <= 3 ? ends[s - 2] : 0;
    const float spanEnd = s >= 1 && s <= 3 ? ends[s - 1] : 0;
    startFillAmount = W > 0 ? spanStart / W : 0;
    sectionLevelBarLengthRate = W > 0 ? (spanEnd - spanStart) / W : 0;
    if (distanceBar) distanceBar->SetFillAmount(startFillAmount);
    const float markerX = W * startFillAmount;
    if (distanceBarActualDistanceMarker) distanceBarActualDistanceMarker->SetAnchoredPosition({markerX, 0});
    // The best distance counts from the section's start, so it is scaled to the section's stretch
    // and moved by its start: 500 of 1500 in section 2 lands at 180 / 1500 * 500 + 120 = 180.
    if (bestDistanceMarker && sectionLength > 0)
        bestDistanceMarker->SetAnchoredPosition(
            {(spanEnd - spanStart) / sectionLength *
                     GameData::GetBestDistance(GameData::ActualLevelId(), GameData::ActualSectionId()) +
                 markerX,
             0});
    if (LevelController* run = LevelController::Instance.get(); run && run->startPosition && run->finishPosition)
        hw::Log::Info("section length: " + std::to_string(run->finishPosition->transform().position().x -
                                                          run->startPosition->transform().position().x));
}

void LevelUIController::SetDashboard() {
    CarController* car = Car();
    // Degrees per unit of the amount shown. The two absolute values add up to the needle's sweep
    // when the angles lie on either side of zero: 120 and -120 over a full scale of 120 give 2
    // degrees per unit. A full amount of 0 gives 0 instead of a division by zero.
    auto unit = [](const std::vector<float>& a, float full) {
        return full > 0 && a.size() >= 2 ? (std::fabs(a[0]) + std::fabs(a[1])) / full : 0.0f;
    };
    fuelAngleUnit = unit(fuelHandLeftRightAngle, car ? car->maxFuelAmount : 0);
    turboAngleUnit = unit(turboHandLeftRightAngle, car ? car->maxTurboAmount : 0);
    speedAngleUnit = unit(speedHandLeftRightAngle, kSpeedFullScale);
    const bool hasTurbo = car && car->turbo && car->turbo->activeInHierarchy();
    // Entry 0 is a gauge's empty end and entry 1 its full end. Fuel and a fitted turbo therefore
    // start full, while the speed and a missing turbo start at empty.
    if (turboHandLeftRightAngle.size() >= 2)
        SetNeedle(turboHand, hasTurbo ? turboHandLeftRightAngle[1] : turboHandLeftRightAngle[0]);
    if (speedHandLeftRightAngle.size() >= 2) SetNeedle(speedHand, speedHandLeftRightAngle[0]);
    if (fuelHandLeftRightAngle.size() >= 2) SetNeedle(fuelHand, fuelHandLeftRightAngle[1]);
}

void LevelUIController::SetNeedle(hw::GameObject* hand, float angle) {
    if (hand) hand->transform().SetLocalEulerAngles({0, 0, angle});
}

// Reads the car and the run and changes nothing in them; without either, the gauges keep their
// last reading.
void LevelUIController::LateUpdate() {
    CarController* car = Car();
    LevelController* run = LevelController::Instance.get();
    if (!car || !run) return;
    if (run->startPosition && sectionLength > 0) {
        // Held within the section, so a car behind the start or past the finish leaves the marker
        // at the end of its stretch.
        float d = std::clamp(car->transform().position().x - run->startPosition->transform().position().x, 0.0f,
                             sectionLength);
        // With a start of 0.2 and a rate of 0.3, a car 750 into a section of 1500 fills 0.2 + 0.5
        // * 0.3 = 0.35, which puts the marker at 210 on a bar 600 wide.
        float fill = std::clamp(startFillAmount + d / sectionLength * sectionLevelBarLengthRate, 0.0f, 1.0f);
        if (distanceBar) distanceBar->SetFillAmount(fill);
        if (distanceBarActualDistanceMarker)
            distanceBarActualDistanceMarker->SetAnchoredPosition({fill * distanceBarLength, 0});
    }
    auto needle = [this](hw::GameObject* hand, const std::vector<float>& a, float unit, float amount) {
        // The angle falls from a[0] towards a[1] as the amount grows, and the clamp needs a[1] to
        // be no greater than a[0]. Amounts beyond full scale rest at a[1].
        if (a.size() >= 2) SetNeedle(hand, std::clamp(a[0] - unit * amount, a[1], a[0]));
    };
    needle(fuelHand, fuelHandLeftRightAngle, fuelAngleUnit, car->fuelAmount);
    // A length has no sign, so reversing and falling read as speed too. At 30 units per second the
    // gauge shows 66 km/h, which on a dial from 120 to -120 is 120 - 2 * 66 = -12 degrees.
    const float speed = car->carBody ? car->carBody->velocity().Length() : 0;
    needle(speedHand, speedHandLeftRightAngle, speedAngleUnit, speed * kKmhPerUnit);
    if (car->turbo && car->turbo->activeInHierarchy())
        needle(turboHand, turboHandLeftRightAngle, turboAngleUnit, car->turboAmount);
}

void LevelUIController::UpdateBulletCounterText(int bullets) {
    if (bulletCounterText) bulletCounterText->SetText(std::to_string(bullets));
}

void LevelUIController::ShowNoFuelText() {
    // The flag is cleared when the fade-out in ShowWarningText ends, so repeated calls in the
    // meantime put up no second text.
    if (isFuelWarningOnScreen) return;
    isFuelWarningOnScreen = true;
    ShowWarningText(1);
}

void LevelUIController::ShowNoTurboText() {
    if (isTurboWarningOnScreen) return;
    isTurboWarningOnScreen = true;
    ShowWarningText(2);
}

void LevelUIController::ShowTooSlowText() {
    // Unlike the other two flags, this one can also be cleared early, by HideTooSlowText.
    if (isSlowSpeedWarningOnScreen) return;
    isSlowSpeedWarningOnScreen = true;
    ShowWarningText(3);
}

void LevelUIController::ShowWarningText(int warningId) {
    // Set before the checks below, so it holds the last warning asked for, whether or not it is
    // shown.
    lastWarningShown = warningId;
    if (LevelController::isGameover) return;
    // A label is free while its object is inactive. The first free one is taken, so different
    // warnings can be on screen side by side.
    int slot = -1;
    for (size_t i = 0; i < warningTexts.size(); ++i)
        if (warningTexts[i] && !warningTexts[i]->gameObject()->activeSelf()) {
            slot = int(i);
            break;
        }
    if (slot < 0) return;
    hw::Label* label = warningTexts[size_t(slot)];
    switch (warningId) {
        case 1: label->SetText(TextManager::outOfFuelText); break;
        case 2: label->SetText(TextManager::outOfTurboText); break;
        case 3:
            label->SetText(TextManager::tooSlowText);
            // Kept so that HideTooSlowText can find the label among the slots.
            tooSlowTextId = slot;
            break;
        default: break;
    }
    // Made clear before the object comes on, so the text does not show at full strength ahead of
    // the first tween step.
    label->color.a = 0;
    label->gameObject()->SetActive(true);
    // The tweens belong to the label's object, so they end with it; the callbacks hold no more
    // than this controller, the slot and the warning, which fit without an allocation (the
    // car's step shows warnings).
    Tweens()
        .Value(label->gameObject(), 0, 1, 0.2f)
        .SetOnUpdate([label](float a) { label->color.a = a; })
        .SetOnComplete([this, slot, warningId] {
            hw::Label* l = warningTexts[size_t(slot)];
            if (LevelController::isGameover || !l) return;
            // The 0.2 second fade-in, the 2.5 second wait and the 0.2 second fade-out keep a
            // warning up for about 2.9 seconds. The label is switched off only then, which frees
            // its slot.
            Tweens()
                .Value(l->gameObject(), 1, 0, 0.2f)
                .SetDelay(2.5f)
                .SetOnUpdate([l](float a) { l->color.a = a; })
                .SetOnComplete([this, slot, warningId] {
                    if (hw::Label* done = warningTexts[size_t(slot)]) done->gameObject()->SetActive(false);
                    if (warningId == 1) isFuelWarningOnScreen = false;
                    if (warningId == 2) isTurboWarningOnScreen = false;
                    if (warningId == 3) {
                        isSlowSpeedWarningOnScreen = false;
                        tooSlowTextId = -1;
                    }
                });
        });
}

void LevelUIController::HideTooSlowText() {
    isSlowSpeedWarningOnScreen = false;
    // Only a too-slow warning that is on screen goes: the slot may hold another warning now.
    if (tooSlowTextId < 0 || size_t(tooSlowTextId) >= warningTexts.size()) return;
    // Takes the label down at once instead of through its fade-out, so this method itself resets
    // what the end of that fade would: the object, the flag and the remembered slot.
    if (hw::Label* l = warningTexts[size_t(tooSlowTextId)]) {
        hw::TweenService::Current().Cancel(l->gameObject());
        l->gameObject()->SetActive(false);
        l->color.a = 0;
    }
    tooSlowTextId = -1;
}

// Keeps the fader picture's own red, green and blue, so a fade to this colour changes only the
// alpha. Without a fader or a picture the colour is black.
hw::Color LevelUIController::FaderColor(float alpha) const {
    hw::Color c{0, 0, 0, alpha};
    if (fader)
        if (auto* image = fader->gameObject()->GetComponent<hw::Image>()) c = {image->color.r, image->color.g, image->color.b, alpha};
    return c;
}

// Fades to whatever colour it is given: Init uses it to dim the screen as well as to clear it. The
// object comes on at once, before the delay, unlike in FadeInImage. OnTweenEnd runs at the end of
// the tween, so without an Image it is not called.
void LevelUIController::FadeOutImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                                     std::function<void()> OnTweenEnd) {
    if (!transformToFade) return;
    transformToFade->gameObject()->SetActive(true);
    auto* image = transformToFade->gameObject()->GetComponent<hw::Image>();
    if (!image) return;
    hw::Tween& t = hw::TweenColor(image, colorToFade, kFadeSeconds).SetDelay(delay);
    if (OnTweenEnd) t.SetOnComplete(std::move(OnTweenEnd));
}

void LevelUIController::FadeInImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                                    std::function<void()> OnTweenEnd) {
    if (!transformToFade) return;
    auto* image = transformToFade->gameObject()->GetComponent<hw::Image>();
    if (!image) return;
    // The object comes on as the fade starts, after its delay: a delayed call on the fader
    // (cancelled with it) starts the colour tween.
    hw::WeakRef<hw::Image> ref(image);
    // Good for one call: it moves its own copy of OnTweenEnd into the tween, which is why the
    // lambda is mutable.
    auto start = [ref, colorToFade, end = std::move(OnTweenEnd)]() mutable {
        hw::Image* img = ref.get();
        if (!img) return;
        img->gameObject()->SetActive(true);
        hw::Tween& t = hw::TweenColor(img, colorToFade, kFadeSeconds);
        if (end) t.SetOnComplete(std::move(end));
    };
    if (delay <= 0)
        start();
    else
        Tweens().DelayedCall(transformToFade->gameObject(), delay, std::move(start));
}

void LevelUIController::SetPauseWindow() {
    RefreshMusicToggle();
    RefreshSoundToggle();
}

void LevelUIController::RefreshMusicToggle() {
    SetActive(musicOffIcon, !GameData::IsMusicEnabled());
    // Sprite 0 is the background for on and sprite 1 for off; with fewer than two sprites the
    // background stays as it is.
    if (musicButtonBg && btnBgs.size() >= 2) musicButtonBg->sprite = btnBgs[GameData::IsMusicEnabled() ? 0 : 1];
}

void LevelUIController::RefreshSoundToggle() {
    SetActive(soundOffIcon, !GameData::IsSoundsEnabled());
    if (soundButtonBg && btnBgs.size() >= 2) soundButtonBg->sprite = btnBgs[GameData::IsSoundsEnabled() ? 0 : 1];
}

void LevelUIController::CallPauseMenu() {
    // During a replay the pause is the recorded one; the player's own leaves the replay.
    if (ReplayPlayer::IsPlaying() && !ReplayPlayer::IsApplying()) {
        ReplayPlayer::Leave();
        return;
    }
    // A run that has ended has nothing left to pause; its result is on its way.
    if (LevelController::isGameover) return;
    // Comes after the checks above, so a pause that was refused is not reported to the recorder.
    ReplayRecorder::Heard(ReplayControl::Pause);
    Click();
    // The running tweens are paused before OpenPauseWindow starts those that bring in the fader
    // and the window. In the other order the window's own tweens would be paused with the rest.
    Tweens().PauseAll();
    hw::Time::SetTimeScale(0);
    if (GameData::IsSoundsEnabled())
        if (CarController* car = Car()) {
            car->StopEngineSound();
            car->StopTurboSound();
        }
    OpenPauseWindow();
}

void LevelUIController::OpenPauseWindow() {
    // From here on the handler pushed in Init ignores the back key, and the one pushed below
    // answers it by resuming.
    isPaused = true;
    FadeInImage(fader, FaderColor(kDimmedAlpha), 0, nullptr);
    if (!pauseWindow) return;
    pauseWindow->gameObject()->SetActive(true);
    hw::TweenAnchoredPosition(pauseWindow, kWindowIn, 0.25f).SetDelay(0.1f);
    // A replay's recorded pause asks for no advert.
    if (pauseWindow->gameObject()->activeInHierarchy() && !ReplayPlayer::IsPlaying())
        if (AD* ad = AD::Instance.get()) ad->PauseAD();
    hw::UiSystem& ui = hw::UiSystem::Current();
    // The id is 0 while no handler is pushed, so opening the window again adds no second one;
    // ContinuePlay sets it back to 0.
    if (!pauseBackHandler_)
        pauseBackHandler_ = ui.PushBackHandler(pauseWindow, [this] {
            if (isPaused) ContinuePlay();
        });
    SelectIfDesktop(resumeButton);
}

void LevelUIController::SelectIfDesktop(hw::Button* button) {
    // The keyboard's focus starts on the window's first choice, so Enter takes it at once.
    if (button) hw::UiSystem::Current().SetSelected(button);
}

void LevelUIController::ContinuePlay() {
    // While a replay runs, only the resume that the replay itself applies gets through; the
    // player's press does nothing.
    if (ReplayPlayer::IsPlaying() && !ReplayPlayer::IsApplying()) return;
    ReplayRecorder::Heard(ReplayControl::Continue);
    Click();
    // Undoes the sound stop in CallPauseMenu. The turbo sound returns only if the turbo was
    // running when the pause began.
    if (GameData::IsSoundsEnabled() && !LevelController::isGameover)
        if (CarController* car = Car()) {
            car->PlayEngineSound();
            if (car->isTurboEnabled) car->PlayTurboSound();
        }
    hw::WeakRef<hw::RectTransform> f(fader);
    FadeOutImage(fader, FaderColor(0), 0.1f, [f] {
        if (hw::RectTransform* t = f.get()) t->gameObject()->SetActive(false);
    });
    // Removed at once, while isPaused stays true until the window has gone. The back key therefore
    // neither resumes a second time nor opens the window again during the slide.
    if (pauseBackHandler_) hw::UiSystem::Current().RemoveBackHandler(pauseBackHandler_);
    pauseBackHandler_ = 0;
    hw::UiSystem::Current().SetSelected(nullptr);
    if (!pauseWindow) return;
    hw::WeakRef<LevelUIController> self(this);
    // The run stays frozen for the 0.35 seconds of the slide. Tweens and time go on together in
    // the callback, so neither gets ahead of the other.
    hw::TweenAnchoredPosition(pauseWindow, kWindowAway, 0.35f).SetOnComplete([self] {
        LevelUIController* ui = self.get();
        if (!ui) return;
        ui->pauseWindow->gameObject()->SetActive(false);
        ui->isPaused = false;
        Tweens().ResumeAll();
        hw::Time::SetTimeScale(1);
    });
}

// The common way out of a run: music and engine fall silent, the pause window slides off, the
// screen goes to full cover and then afterFade loads what comes next. Callers that have cancelled
// the tweens pass false for resumeTweens, since nothing is left to resume.
void LevelUIController::LeaveThroughFader(std::function<void()> afterFade, bool resumeTweens) {
    FadeOutMusic();
    if (GameData::IsSoundsEnabled())
        if (CarController* car = Car()) {
            car->StopEngineSound();
            car->StopTurboSound();
        }
    if (pauseWindow) {
        hw::WeakRef<LevelUIController> self(this);
        // The slide takes 0.35 seconds and the fader 0.25 + 0.4 = 0.65, so by these lengths the
        // time scale is back at 1 before afterFade runs.
        hw::TweenAnchoredPosition(pauseWindow, kWindowAway, 0.35f).SetOnComplete([self, resumeTweens] {
            LevelUIController* ui = self.get();
            if (!ui) return;
            ui->pauseWindow->gameObject()->SetActive(false);
            ui->isPaused = false;
            if (resumeTweens) Tweens().ResumeAll();
            hw::Time::SetTimeScale(1);
        });
    }
    FadeInImage(fader, FaderColor(1), 0.25f, std::move(afterFade));
}

void LevelUIController::RestartGame() {
    // Has to come before LeaveThroughFader, or it would cancel the very tweens that lead out of
    // the scene.
    Tweens().CancelAll();
    Click();
    // In a replay's recorded pause, restart plays the replay from its start.
    if (ReplayPlayer* replay = ReplayPlayer::Current()) {
        // The replay and its standalone flag are captured now, so the callback after the fade does
        // not need the current player any more.
        LeaveThroughFader([run = replay->replay(), standalone = replay->standalone()] { ReplayPlayer::Play(run, standalone); },
                          false);
        return;
    }
    LeaveThroughFader(
        [] {
            hw::SceneManager& scenes = hw::World::Current().scenes();
            // Loads the active scene again by its build index, which starts the same level afresh.
            if (hw::Scene* active = scenes.GetActiveScene()) scenes.LoadScene(active->buildIndex());
        },
        false);
}

void LevelUIController::BackToGarage() {
    // A replay is left first, so the garage finds the game's own progress.
    if (ReplayPlayer::IsPlaying()) return ReplayPlayer::Leave();
    Click();
    // Nothing was cancelled on this path, so the tweens that the pause had stopped are resumed
    // once the window is away.
    LeaveThroughFader([] { SceneController::LoadScene("menu", SceneController::LoadingScene::GameToMenu); }, true);
    if (AD* ad = AD::Instance.get()) ad->isPlaying = false;
}

void LevelUIController::MusicButtonPressed() {
    // The music is told first and the switch flipped after, because StopBackgroundMusic does
    // nothing once the switch reads off.
    if (LevelMusicController* m = Music()) {
        if (GameData::IsMusicEnabled())
            m->StopBackgroundMusic();
        else
            m->PlayBackgroundMusic();
    }
    GameData::EnableMusic(!GameData::IsMusicEnabled());
    Click();
    RefreshMusicToggle();
}

void LevelUIController::SoundButtonPressed() {
    // Flipped before the click, and PlayEffect checks the switch: turning the sounds on is heard,
    // turning them off is silent.
    GameData::EnableSounds(!GameData::IsSoundsEnabled());
    Click();
    RefreshSoundToggle();
}

void LevelUIController::CloseTutorialWindow() {
    Click();
    hw::WeakRef<hw::RectTransform> f(fader);
    FadeOutImage(fader, FaderColor(0), 0.1f, [f] {
        if (hw::RectTransform* t = f.get()) t->gameObject()->SetActive(false);
    });
    if (!turboTutorialWindow) return;
    hw::WeakRef<hw::RectTransform> w(turboTutorialWindow);
    // The window is switched off only after it has slid away; the weak reference covers a window
    // that is gone by then.
    hw::TweenAnchoredPosition(turboTutorialWindow, kWindowAway, 0.35f).SetOnComplete([w] {
        if (hw::RectTransform* t = w.get()) t->gameObject()->SetActive(false);
    });
}

void LevelUIController::OnApplicationFocus(bool hasFocus) {
    // A replay goes on: it keeps to its recorded frames.
    if (hasFocus || ReplayPlayer::IsPlaying()) return;
    // With the result on screen there is no run to pause. Between the end of a run and its result,
    // CallPauseMenu refuses by itself.
    if (resultScreenWindow && resultScreenWindow->gameObject()->activeInHierarchy()) return;
    CallPauseMenu();
}

// The on-screen controls drive the car and do nothing else.
#define HW_CAR_CONTROL(Name)                     \
    void LevelUIController::Name() {             \
        if (ReplayPlayer::IsPlaying()) return;   \
        if (CarController* car = Car()) car->Name(); \
    }
// Each line defines a handler that calls the car's method of the same name, so GasDown here
// becomes car->GasDown(). A replay returns early, which keeps the player's pedals out of the
// recorded drive, and without a car the press does nothing.
HW_CAR_CONTROL(GasDown)
HW_CAR_CONTROL(GasUp)
HW_CAR_CONTROL(TurboDown)
HW_CAR_CONTROL(TurboUp)
HW_CAR_CONTROL(TurnLeft)
HW_CAR_CONTROL(TurnRight)
HW_CAR_CONTROL(TurnUp)
#undef HW_CAR_CONTROL
