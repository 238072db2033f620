#include "services/NuvoAds.h"

#if __has_include("menu/MenuController.h")
#include "menu/MenuController.h"
#define HILLWRECK_HAS_MENU_CONTROLLER 1
#endif

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/host/Analytics.h"
#include "platform/host/RewardedVideo.h"
#include "platform/util/Log.h"
#include "state/CoinManager.h"
#include "state/GameData.h"

namespace {
constexpr const char* kPlacement = "rewardedVideo";

LevelUIController* ResultScreen() {
    LevelController* run = LevelController::Instance.get();
    return run ? run->levelUIController : nullptr;
}
}  // namespace

void NuvoAds::Reflect(hw::Fields<NuvoAds>& f) { f("inMenu", &NuvoAds::inMenu); }

void NuvoAds::OnEnable() {
    if (!inMenu) return;
#ifdef HILLWRECK_HAS_MENU_CONTROLLER
    hw::GameObject* menu = hw::GameObject::FindWithTag("MenuController");
    menuController = menu ? menu->GetComponent<MenuController>() : nullptr;
#endif
    wasReady_ = false;
    untilReadyCheck_ = 0;
}

void NuvoAds::Update() {
    if (!inMenu) return;
    untilReadyCheck_ -= hw::Time::unscaledDeltaTime();
    if (untilReadyCheck_ > 0) return;
    untilReadyCheck_ = kReadyCheckInterval;
    const bool ready = IsAdReady();
    // Both ways: a video that is no longer ready (the host's limit) greys the button out.
#ifdef HILLWRECK_HAS_MENU_CONTROLLER
    if (ready != wasReady_ && menuController) menuController->SetAdButton();
#endif
    wasReady_ = ready;
}

bool NuvoAds::IsAdReady() { return hw::RewardedVideo::service().IsReady(kPlacement); }

void NuvoAds::ShowRewardedAd() {
    if (!IsAdReady()) {
        // The result screen has already disabled its garage button for the video.
        if (!inMenu)
            if (LevelUIController* ui = ResultScreen()) {
                hw::Log::Info("no rewarded video is ready");
                ui->VideoNotWatched();
            }
        return;
    }
    const unsigned show = ++shows_;
    // The next video may take a while to be ready; the menu's button waits for it.
    wasReady_ = false;
    // The answer may come after the scene has gone.
    hw::WeakRef<NuvoAds> self(this);
    hw::RewardedVideo::service().Show(kPlacement, [self, show](hw::ShowResult result) {
        NuvoAds* ads = self.get();
        if (!ads) return;
        // One result a show, and none for a show that a later one has overtaken; a result that
        // comes after its wait ran out still counts.
        if (show <= ads->resulted_) return;
        ads->resulted_ = show;
        ads->HandleShowResult(int(result));
    });
    if (!inMenu) StartCoroutine(WaitForResult(show));
}

hw::Routine NuvoAds::WaitForResult(unsigned show) {
    co_await hw::WaitRealSeconds(kResultWait);
    if (resulted_ >= show) co_return;
    hw::Log::Error("no result came for the rewarded video in " + std::to_string(int(kResultWait)) + " s");
    if (LevelUIController* ui = ResultScreen()) ui->VideoNotWatched();
}

void NuvoAds::HandleShowResult(int result) {
    if (result == int(hw::ShowResult::Finished))
        hw::Log::Info("The ad was successfully shown.");
    else if (result == int(hw::ShowResult::Skipped))
        hw::Log::Info("The ad was skipped before reaching the end.");
    else
        hw::Log::Error("The ad failed to be shown.");
    if (inMenu)
        PayMenu(result);
    else
        PayLevel(result);
}

void NuvoAds::PayLevel(int result) {
    LevelUIController* ui = ResultScreen();
    if (!ui) return;
    if (result == int(hw::ShowResult::Finished)) {
        hw::Analytics::CustomEvent("coinsAfterAd", {{"coinsAfterAd", 2 * ui->totalCoins}});
        CoinManager::AddCoins(ui->totalCoins);
        ui->SetResultAfterAd();
    } else {
        ui->VideoNotWatched();
    }
}

void NuvoAds::PayMenu(int result) {
    if (result == int(hw::ShowResult::Finished)) {
        hw::Analytics::CustomEvent("garage_ad", {{"coinsBeforeAd", CoinManager::coins},
                                                 {"levelnumber", GameData::actualLevelId},
                                                 {"sectionnumber", GameData::actualSectionId}});
        CoinManager::AddCoins(CoinManager::MenuVideoReward());
#ifdef HILLWRECK_HAS_MENU_CONTROLLER
        if (menuController) menuController->CoinTextAfterAdAnimation();
#endif
    }
#ifdef HILLWRECK_HAS_MENU_CONTROLLER
    if (menuController) menuController->SetAdButton();
#endif
}
