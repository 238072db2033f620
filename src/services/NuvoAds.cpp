#include "services/NuvoAds.h"

#include "platform/core/FieldTraits.h"

#include "level/LevelController.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/Object.h"
#include "platform/host/Analytics.h"
#include "platform/host/RewardedVideo.h"
#include "platform/util/Log.h"
#include "state/CoinManager.h"

HW_REGISTER_COMPONENT(NuvoAds);

namespace {
constexpr const char* kPlacement = "rewardedVideo";
}

void NuvoAds::Reflect(hw::Fields<NuvoAds>& f) { f("inMenu", &NuvoAds::inMenu); }

bool NuvoAds::IsAdReady() { return hw::RewardedVideo::service().IsReady(kPlacement); }

void NuvoAds::ShowRewardedAd() {
    if (!IsAdReady()) return;
    // The answer may come after the scene has gone.
    hw::WeakRef<NuvoAds> self(this);
    hw::RewardedVideo::service().Show(kPlacement, [self](hw::ShowResult result) {
        if (NuvoAds* ads = self.get()) ads->HandleShowResult(int(result));
    });
}

void NuvoAds::HandleShowResult(int result) {
    if (result == int(hw::ShowResult::Finished))
        hw::Log::Info("The ad was successfully shown.");
    else if (result == int(hw::ShowResult::Skipped))
        hw::Log::Info("The ad was skipped before reaching the end.");
    else
        hw::Log::Error("The ad failed to be shown.");
    LevelController* run = LevelController::Instance.get();
    LevelUIController* ui = run ? run->levelUIController : nullptr;
    if (inMenu || !ui) return;
    if (result == int(hw::ShowResult::Finished)) {
        hw::Analytics::CustomEvent("coinsAfterAd", {{"coinsAfterAd", 2 * ui->totalCoins}});
        CoinManager::AddCoins(ui->totalCoins);
        ui->SetResultAfterAd();
    } else {
        ui->VideoNotWatched();
    }
}
