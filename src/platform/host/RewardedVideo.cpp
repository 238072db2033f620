#include "platform/host/RewardedVideo.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/tween/TweenService.h"
#include "platform/util/Log.h"

namespace hw {
namespace {
std::shared_ptr<RewardedVideoService>& Slot() {
    static std::shared_ptr<RewardedVideoService> service;
    return service;
}
}  // namespace

bool DesktopRewardedVideo::IsReady(std::string_view) { return true; }

void DesktopRewardedVideo::Show(std::string_view placement, std::function<void(ShowResult)> onResult) {
    Log::Info("rewarded video '" + std::string(placement) + "': the desktop has none to show; counted as watched");
    // On real time, as a video plays whatever the game clock does.
    Engine::Current().tweens().DelayedCall(nullptr, kSeconds, [onResult = std::move(onResult)] {
        if (onResult) onResult(ShowResult::Finished);
    });
}

RewardedVideoService& RewardedVideo::service() {
    if (!Slot()) Slot() = std::make_shared<DesktopRewardedVideo>();
    return *Slot();
}

void RewardedVideo::SetService(std::shared_ptr<RewardedVideoService> service) { Slot() = std::move(service); }

}  // namespace hw
