#pragma once
#include <array>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLine.h"
#include "platform/util/NumberFormat.h"
#include "services/AdvertListeners.h"

class CarUIObject;
class CheckpointUIObject;
class MenuMusicController;
class MenuTextController;
class TypeWriterEffect;
class NuvoAds;
class ShopController;
class UpgradeUIObject;

// The menu scene's controller (on the object tagged "MenuController"): the menu's start-up, the
// garage with its upgrade cards, upgrade window and car, the map with its checkpoints and the
// level-up animation, and the window and fade tweens every menu window shares. One hub split
// over files: MenuController.cpp (start-up, tweens, coin label), MenuController_Garage.cpp,
// MenuController_Map.cpp, MenuController_Shop.cpp (the shop window, the flying coins and the
// garage's advert button) and MenuController_Windows.cpp.
class MenuController : public hw::Component, public MenuVideoListener {
public:
    MenuController();

    // Garage.
    std::vector<UpgradeUIObject*> upgradeUIObjects;
    std::vector<CarUIObject*> carUIObjects;
    std::vector<CarUIObject*> mapCarUIObjects;
    hw::RectTransform* playButton = nullptr;
    hw::RectTransform* mapButton = nullptr;
    hw::RectTransform* upgradeInfoWindow = nullptr;
    hw::Label* upgradeWindowHeaderText = nullptr;
    hw::Label* upgradeWindowInfoText = nullptr;
    hw::Label* upgradeWindowBtnText = nullptr;
    hw::Button* upgradeWindowBuyButton = nullptr;
    // The upgrade window's own closing control (the close action).
    hw::Button* upgradeWindowCloseButton = nullptr;
    hw::Label* coinText = nullptr;
    MenuMusicController* musicController = nullptr;
    hw::GameObject* upgradeTutorialArrowsParenth = nullptr;
    hw::GameObject* buyButtonTutorialArrowsParenth = nullptr;
    hw::GameObject* playButtonTutorialArrowsParenth = nullptr;

    hw::NumberFormat nfi;
    int prevUgradeIdx = -1;
    int actualUpgradeIdx = -1;
    int actualUpgradePrice = 0;
    bool canClickOnUpgrades = true;
    bool canClickOnPlay = true;
    bool canCloseBuyWindow = true;
    int numberOfUpgradeBought = 0;
    bool animateTurbo = false;
    bool animateWheels = false;
    bool animateArmore = false;
    bool animateGun = false;
    bool animateCardown = false;

    // Map.
    hw::GameObject* map = nullptr;
    hw::GameObject* mapElements = nullptr;
    hw::RectTransform* menuFader = nullptr;
    hw::RectTransform* topFader = nullptr;
    std::vector<CheckpointUIObject*> checkpointUIObjects;
    hw::RectTransform* actualCheckpointMarker = nullptr;
    hw::UiLine* mapRoadLR = nullptr;
    hw::UiLine* animatedRoadLR = nullptr;
    hw::RectTransform* finishX = nullptr;
    hw::Button* mapGarageBtn = nullptr;
    // Watches the best run of the section under the marker with the current car.
    hw::Button* mapReplayBtn = nullptr;
    hw::Label* mapActualPositionText = nullptr;
    hw::Label* stageText = nullptr;

    // Binds the buttons; Start runs the menu's start-up.
    void Awake() override;
    // The garage hears the rewarded video while it is there.
    void OnEnable() override { AdvertListeners::Listen<MenuVideoListener>(this); }
    void OnDisable() override { AdvertListeners::Stop<MenuVideoListener>(this); }
    void Start() override;
    void OnDestroy() override;

    // Garage.
    void SetUpgradePanels();
    void SetActualCar();
    void SetUpgradePriceColor();
    void UpdateCoinText();
    void StopCoinTextAnimation();
    void UpgradeUIObjPressed(int upgradeIdx);
    void BuyUpgrade();
    void DeleteUpgrades();
    void UpgradeAll();

    // The shared window tweens (0.4 s each).
    // `shown` runs as the element comes into sight (after the delay), when its controls can be used.
    void MoveTransformInTween(hw::Vec2 moveTo, hw::RectTransform* transformToMove, float delay,
                              std::function<void()> shown = nullptr);
    void MoveTransformOutTween(hw::Vec2 moveTo, hw::RectTransform* transformToMove, float delay);
    void FadeInImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                     std::function<void()> OnTweenEnd = nullptr);
    void FadeOutImage(hw::RectTransform* transformToFade, hw::Color colorToFade, float delay,
                      std::function<void()> OnTweenEnd = nullptr);
    void MapAndPlayButtonsIn(float delay);
    void MapAndPlayButtonsOut(float delay);
    void UpgradeInfoWindowIn(float delay);
    void UpgradeInfoWindowOut(float delay);

    // Map.
    void MapIn();
    void MapOut();
    void SetMap();
    void SetMapAfterGameEnd();
    void AnimateMapRoad(hw::Vec2 startPos, hw::Vec2 endPos, float delay);
    void SetStageName();
    void PlayButtonPressed();
    // Plays the best run of the section under the marker with the current car.
    void WatchBestRun();

    static void Reflect(hw::Fields<MenuController>& f);

    // Shop and advert button.
    ShopController* shopController = nullptr;
    hw::RectTransform* shopWindow = nullptr;
    hw::RectTransform* inverseMask = nullptr;
    // The menu's shop button and the shop's close button.
    hw::Button* shopButton = nullptr;
    hw::Button* shopCloseButton = nullptr;
    hw::GameObject* coinForAnimationGO = nullptr;
    std::vector<hw::RectTransform*> buttonAnimCoinPositions;
    hw::RectTransform* coinAnimationTargetPosition = nullptr;
    hw::AnimationCurve coinAnimCurve;
    hw::GameObject* adButtonGO = nullptr;
    hw::Button* adButton = nullptr;
    hw::Label* adRewardText = nullptr;
    hw::RectTransform* adButtonGlareGO = nullptr;
    hw::RectTransform* adButtonCoinPosition = nullptr;
    // The menu's rewarded video, which the advert button shows.
    NuvoAds* rewardedVideo = nullptr;

    void ShopWindowIn();
    void ShopWindowOut();
    // The count-up and the flying coins of a shop payment: 0 the daily bonus, 1 the video reward.
    void ShopCoinAnimation(int buttonIdx);
    // The garage's advert button, offering the last run's coins again while a video is ready.
    void SetAdButton() override;
    void OnAdButtonClick();
    void StartAdBtnAnimation();
    void StopAdBtnAnimation();
    // After the menu's video paid (the balance holds the reward): count-up and flying coins.
    void CoinTextAfterAdAnimation() override;
    void AdCoinAnimation(float delay);

private:
    static void ReflectShop(hw::Fields<MenuController>& f);
    void BindShop();
    // The coin label counts from `from` to the balance.
    void CountUpCoinText(int from, float seconds, float delay);
    hw::Routine CoinAnimationEnumerator(hw::Vec2 startPosition, hw::RectTransform* animTargetGO,
                                        hw::GameObject* coinToAnimateGO, float delay);
    hw::Routine AdCoinAnimationEnumerator(hw::GameObject* coinToAnimateGO, float delay);
    // One flying coin: after `delay` (shown then, if asked), placed every frame at place(t) with t
    // growing by the frame time over `flightSeconds`; on the frame that begins at t >= 1 it
    // lands with the coin sound and goes.
    hw::Routine CoinFlight(hw::GameObject* coinToAnimateGO, float delay, float flightSeconds, bool showAtStart,
                           std::function<hw::Vec2(float)> place);
    // A copy of the coin template under `parent`, its middle at a canvas point.
    hw::GameObject* CloneCoin(hw::Transform* parent, hw::Vec2 at);

    hw::Vec2 adBtnGlareStartPos;
    int shopBackHandler_ = 0;

    void SetUpgradeWindow(int upgradeIdx);
    // The buy button and its caption for the kind in the window: its price, or the maximum.
    void SetBuyButton();
    // The coin label from the balance.
    void WriteCoinText();

    // The fader covers the screen, the map is shown (and laid out) or hidden, the fader lifts.
    void SwitchMap(bool show);
    void ListenForMapBack();
    void SetCheckpointUIObjects();
    void SetActualLevelMarker(int levelIdx);
    void AnimateMap();
    hw::Routine AnimateLine(hw::Vec2 startPos, hw::Vec2 endPos, float delay);
    void FinishMapAnimation();
    void RefreshMapReplayButton();
    hw::Vec2 CheckpointPosition(int checkpoint) const;

    // Lifts the top fader off the menu after a second, then runs `then`.
    void UncoverMenu(std::function<void()> then);
    // The start's cover has lifted, or play took it over: it catches the pointer again.
    void EndCoverLift();

    int unlockedLevelsCount = 0;
    int levelId = 1;
    int sectionId = 1;
    bool levelUp = false;
    bool isGameFinished = false;

    // Esc and a controller's B while the upgrade window or the map is open.
    int windowBackHandler_ = 0;
    int mapBackHandler_ = 0;

    // Menu windows, stories and tutorial.
public:
    MenuTextController* menuTextController = nullptr;
    hw::RectTransform* settingsWindow = nullptr;
    hw::RectTransform* quitWindow = nullptr;
    hw::RectTransform* gameFinishedWindow = nullptr;
    hw::RectTransform* rateUsWindow = nullptr;
    // Behind the settings, quit and shop windows (the menu fader is behind the other two).
    hw::RectTransform* windowFader = nullptr;
    hw::Image* musicBtnBg = nullptr;
    hw::Image* soundBtnBg = nullptr;
    hw::GameObject* musicDisGO = nullptr;
    hw::GameObject* soundDisGO = nullptr;
    // The ghost's switch: the best run drives along in every section.
    hw::Image* ghostBtnBg = nullptr;
    hw::GameObject* ghostDisGO = nullptr;
    // 0 a switch that is on, 1 one that is off.
    std::array<hw::SpriteRef, 2> musicSoundBgSprites;
    hw::Label* gameNameText = nullptr;
    hw::Label* versionText = nullptr;
    hw::Image* languageImg = nullptr;
    // One flag per language index.
    std::vector<hw::SpriteRef> languageSprites;
    hw::GameObject* intro = nullptr;
    hw::GameObject* outro = nullptr;
    TypeWriterEffect* typeWriterEffectIntro = nullptr;
    TypeWriterEffect* typeWriterEffectOutro = nullptr;
    // The controls bound to the operations below.
    hw::Button* settingsButton = nullptr;
    hw::Button* quitButton = nullptr;
    hw::Button* musicButton = nullptr;
    hw::Button* soundButton = nullptr;
    hw::Button* ghostButton = nullptr;
    hw::Button* languageLeftButton = nullptr;
    hw::Button* languageRightButton = nullptr;
    hw::Button* quitYesButton = nullptr;
    hw::Button* rateUsButton = nullptr;
    // Every control that closes a window of these (the quit window's "no" among them).
    std::vector<hw::Button*> closeWindowButtons;

    void SettingsWindowIn();
    void MusicButtonPressed();
    void SoundButtonPressed();
    void GhostButtonPressed();
    void RollLanguageLeft();
    void RollLanguageRight();
    void QuitWindowIn();
    void QuitGame();
    void CloseActualWindow();
    void GameFinishedWindowIn();
    void RateUs();
    void SetOutro();
    void IntroOutroOut();

private:
    static void ReflectWindows(hw::Fields<MenuController>& f);
    void BindWindowControls();
    void InitSettingsWindow();
    void ShowGhostSwitch();
    void SetIntro();
    void SettingsWindowOut();
    void QuitWindowOut();
    void GameFinishedWindowOut();
    void RateUsWindowIn(float delay);
    void RateUsWindowOut(float delay);
    void SetLanguage(int languageIdx);
    // Esc and a controller's B in the garage: close the open window, or offer to quit.
    void BackPressed();
    // The window's object is active and it is not moving.
    bool CanClose(const hw::RectTransform* window) const;
    // A keyboard focus inside a window that closes goes back to the control that opened it.
    static void FocusBackTo(hw::Selectable* opener, const hw::GameObject* window);

    int menuBackHandler_ = 0;
    // The start's cover is lifting: the garage under it takes input.
    bool coverLifting_ = false;
};
