#include "services/NuvoAds.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/host/Analytics.h"
#include "platform/host/RewardedVideo.h"
#include "platform/routine/Routine.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "services/AdvertListeners.h"
#include "state/CoinManager.h"
#include "state/GameData.h"

namespace {
constexpr const char* kPlacement = "rewardedVideo";

ResultVideoListener* ResultScreen() { return AdvertListeners::Get<ResultVideoListener>(); }
MenuVideoListener* Garage() { return AdvertListeners::Get<MenuVideoListener>(); }
}  // namespace

void NuvoAds::Reflect(hw::Fields<NuvoAds>& f) { f("inMenu", &NuvoAds::inMenu); }

void NuvoAds::OnEnable() {
    if (!inMenu) return;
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
    if (ready != wasReady_)
        if (MenuVideoListener* garage = Garage()) garage->SetAdButton();
    wasReady_ = ready;
}

bool NuvoAds::IsAdReady() { return hw::RewardedVideo::service().IsReady(kPlacement); }

void NuvoAds::ShowRewardedAd() {
    if (!IsAdReady()) {
        // The result screen has already disabled its garage button for the video.
        if (!inMenu)
            if (ResultVideoListener* ui = ResultScreen()) {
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
    if (ResultVideoListener* ui = ResultScreen()) ui->VideoNotWatched();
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
    ResultVideoListener* ui = ResultScreen();
    if (!ui) return;
    if (result == int(hw::ShowResult::Finished)) {
        const int total = ui->VideoRewardCoins();
        hw::Analytics::CustomEvent("coinsAfterAd", {{"coinsAfterAd", 2 * total}});
        CoinManager::AddCoins(total);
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
        if (MenuVideoListener* garage = Garage()) garage->CoinTextAfterAdAnimation();
    }
    if (MenuVideoListener* garage = Garage()) garage->SetAdButton();
}
