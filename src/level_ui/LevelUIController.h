#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "services/AdvertListeners.h"

namespace hw {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace hw
class CarController;
class NuvoAds;
struct Replay;

// The level's HUD: the dashboard's three needles, the stage bar, the bullet counter, the
// on-screen controls, the warnings, the one-time turbo tutorial, the fader and the pause window;
// and the result screen that ends every run, with its count-up, the payout and the way back to
// the garage. The run controller sets it up once the car is placed and reports to it.
class LevelUIController : public hw::Component, public ResultVideoListener {
public:
    // The HUD.
    hw::Image* distanceBar = nullptr;
    hw::RectTransform* distanceBarActualDistanceMarker = nullptr;
    hw::RectTransform* bestDistanceMarker = nullptr;
    std::vector<hw::RectTransform*> distanceBarTents;
    hw::GameObject* fuelHand = nullptr;
    hw::GameObject* speedHand = nullptr;
    hw::GameObject* turboHand = nullptr;
    // Degrees: [0] at the zero reading (0 or more), [1] at the full reading (0 or less).
    std::vector<float> fuelHandLeftRightAngle{90, -90};
    std::vector<float> speedHandLeftRightAngle{90, -90};
    std::vector<float> turboHandLeftRightAngle{90, -90};
    hw::GameObject* bulletBar = nullptr;
    hw::GameObject* turboButton = nullptr;
    hw::Label* bulletCounterText = nullptr;
    hw::RectTransform* fader = nullptr;
    hw::RectTransform* pauseWindow = nullptr;
    hw::GameObject* soundOffIcon = nullptr;
    hw::GameObject* musicOffIcon = nullptr;
    hw::Image* musicButtonBg = nullptr;
    hw::Image* soundButtonBg = nullptr;
    std::vector<hw::SpriteRef> btnBgs;
    hw::RectTransform* turboTutorialWindow = nullptr;
    std::vector<hw::Label*> warningTexts;
    // The on-screen pedals and tilt buttons, which the desktop's keys press too.
    hw::Button* gasButton = nullptr;
    hw::Button* turboControl = nullptr;
    hw::Button* tiltBackButton = nullptr;
    hw::Button* tiltForwardButton = nullptr;
    hw::Button* pauseButton = nullptr;
    hw::Button* resumeButton = nullptr;

    // The result screen.
    hw::RectTransform* resultScreenWindow = nullptr;
    hw::GameObject* resultScreenSkipGO = nullptr;
    hw::Button* resScrn_garageButton = nullptr;
    hw::Label* resScrn_garageButtonText = nullptr;
    hw::Label* resScrn_headerText = nullptr;
    hw::Image* resScrn_distanceBar = nullptr;
    hw::RectTransform* resScrn_bestDistanceMarker = nullptr;
    hw::Label* resScrn_distanceText = nullptr;
    hw::Label* resScrn_distanceDiffText = nullptr;
    hw::Label* resScrn_distanceCoinsText = nullptr;
    hw::Label* resScrn_zombiesHitText = nullptr;
    hw::Label* resScrn_zombiesHitDiffText = nullptr;
    hw::Label* resScrn_zombiesHitCoinsText = nullptr;
    hw::Label* resScrn_averageSpeedText = nullptr;
    hw::Label* resScrn_averageSpeedDiffText = nullptr;
    hw::Label* resScrn_averageSpeedCoinsText = nullptr;
    hw::Label* resScrn_totalCoinsText = nullptr;
    hw::GameObject* resScrn_adGO = nullptr;
    hw::Color neutralColor{1, 1, 1, 1};
    hw::Color negativeColor{1, 0.3f, 0.3f, 1};
    hw::Color positiveColor{0.4f, 1, 0.4f, 1};
    hw::Label* resScrn_adRewardText = nullptr;
    hw::Button* resScrn_adButton = nullptr;
    // Watches the run that just ended (or the replay just watched) again.
    hw::Button* resScrn_replayButton = nullptr;
    hw::CanvasGroup* resScrn_adButtonCG = nullptr;
    hw::GameObject* resScrn_adCoinAnimPos = nullptr;
    hw::GameObject* resScrn_totalCoinAnimPos = nullptr;
    hw::GameObject* resScrn_coinAnimParent = nullptr;
    hw::GameObject* animationCoinGO = nullptr;
    NuvoAds* nuvoAds = nullptr;
    hw::RectTransform* adButtonGlareRT = nullptr;
    hw::AnimationCurve coinAnimCurve;

    // Set by code.
    float fuelAngleUnit = 0, turboAngleUnit = 0, speedAngleUnit = 0;
    float distanceBarLength = 0;
    float sectionLength = 0;
    float startFillAmount = 0;
    float sectionLevelBarLengthRate = 0;
    bool isFuelWarningOnScreen = false;
    bool isTurboWarningOnScreen = false;
    bool isSlowSpeedWarningOnScreen = false;
    // The slot of the too-slow warning on screen; -1 when none is.
    int tooSlowTextId = -1;

    hw::Vec2 adBtnGlareStartPos{0, 0};
    bool isAfterAd = false;
    float distBarfillAmount = 0;
    int distanceCoins = 0, zombieCoins = 0, averageSpeedCoins = 0;
    int totalCoins = 0;
    float distanceDiff = 0, zombiesHitDiff = 0, avgSpeedDiff = 0;
    std::string distDiffPrefix, zombiesHitPrefix, avgSpeedPrefix;
    bool canSkip = false;
    // Which result screen the run ended with: 0 none yet, 1 lost, 2 section finished.
    int resultScreen = 0;
    // The warning asked for last (1 no fuel, 2 no turbo, 3 too slow), 0 before any.
    int lastWarningShown = 0;
    // Whether the pause window is open (from its call until its closing move ends).
    bool isPaused = false;

    // The HUD while the run goes.
    void Init();
    void UpdateBulletCounterText(int bullets);
    void ShowNoFuelText();
    void ShowNoTurboText();
    void ShowTooSlowText();
    void ShowWarningText(int warningId);
    void HideTooSlowText();
    void CallPauseMenu();
    void ContinuePlay();
    void RestartGame();
    void BackToGarage();
    void MusicButtonPressed();
    void SoundButtonPressed();
    void CloseTutorialWindow();
    void GasDown();
    void GasUp();
    void TurboDown();
    void TurboUp();
    void TurnLeft();
    void TurnRight();
    void TurnUp();

    // The result screen.
    void GameLostRC();
    void SectionFinishedRC();
    void SkipResultScreenAnimation();
    void OnAdsButtonClick();
    void SetResultAfterAd() override;
    // A video that was skipped, failed or never came: the garage button works again.
    void VideoNotWatched() override;
    int VideoRewardCoins() const override { return totalCoins; }
    void StartAdBtnAnimation();
    void StopAdBtnAnimation();
    void BackToGarageFromResultScreen();
    void WatchRunAgain();

    void Awake() override;
    // The result screen hears the rewarded video while it is there.
    void OnEnable() override { AdvertListeners::Listen<ResultVideoListener>(this); }
    void OnDisable() override { AdvertListeners::Stop<ResultVideoListener>(this); }
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;
    static void Reflect(hw::Fields<LevelUIController>& f);

private:
    void WireControls();
    void SetDistanceBar();
    void SetDashboard();
    void SetPauseWindow();
    void RefreshMusicToggle();
    void RefreshSoundToggle();
    void OpenPauseWindow();
    void LeaveThroughFader(std::function<void()> afterFade, bool resumeTweens);
    void SetNeedle(hw::GameObject* hand, float angle);
    void FadeOutImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                      std::function<void()> OnTweenEnd);
    void FadeInImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                     std::function<void()> OnTweenEnd);
    hw::Color FaderColor(float alpha) const;
    CarController* Car() const;

    void EndingFlow(bool lost);
    void SetResultScreen();
    void ResultScreenIn();
    void AnimateResultScreen();
    // The run's coins by row and their total, counted once.
    void CountRunCoins();
    // Pays the run's total and stores it as "menuAdReward", together and once per run.
    void PayRun();
    void WriteFinalValues();
    void EnableResultButtons();
    void AdCoinAnimation(float delay, int coins);
    void SelectIfDesktop(hw::Button* button);
    // The run the replay button shows: the replay playing, else this run's recording once kept.
    const Replay* RunToWatch() const;

    // Esc (or B): the run's own, the pause window's and the result window's. The pause window
    // may open while the result is on its way in, so each window keeps its own.
    int backHandler_ = 0;
    int pauseBackHandler_ = 0;
    int resultBackHandler_ = 0;
    bool runCoinsCounted_ = false;
    bool runPaid_ = false;
};
