/*
 * Sends an advert request to the overlay by name: one with a coin callback plays a video, any
 * other shows the card. Both paths get the overlay from overlay(), where null means nothing may
 * show. A video's result goes through HostBridge::PostTask instead of straight to the caller, and
 * a coin video watched to the end then posts its callback to "AD".
 */
#include "platform/host/HouseAdverts.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "platform/core/World.h"
#include "platform/host/Host.h"
#include "platform/host/HostOverlay.h"
#include "platform/util/Log.h"

namespace hw {
namespace {

constexpr std::array<std::string_view, 5> kCards{"ShowStartAD", "ShowWinLoseAD", "ShowPauseAD", "ShowStartPlayAD",
                                                 "Show30AD"};
// The coin videos and the call that reports each one watched to the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kCoinVideos{
    {{"ShowVideoAD_Coin", "BuyCoinCallBack"}, {"ShowVideoAD_CoinBar", "CoinBarCallBack"}}};

}  // namespace

HouseAdverts::HouseAdverts(std::function<bool()> mayShow, std::function<ShowResult()> atOnce)
    : mayShow_(std::move(mayShow)), atOnce_(std::move(atOnce)) {}

bool HouseAdverts::IsCard(std::string_view request) {
    return std::find(kCards.begin(), kCards.end(), request) != kCards.end();
}

std::optional<std::string_view> HouseAdverts::CoinCallback(std::string_view request) {
    for (auto& [video, callback] : kCoinVideos)
        if (video == request) return callback;
    return std::nullopt;
}

// mayShow_ is asked on each call, so an overlay already built is withheld as well; an empty
// mayShow_ counts as no. The weak reference lets a new overlay be built once the old one is
// destroyed.
HostOverlay* HouseAdverts::overlay() {
    if (!mayShow_ || !mayShow_()) return nullptr;
    if (!overlay_) overlay_ = HostOverlay::Create(World::Current());
    return overlay_.get();
}

void HouseAdverts::Request(std::string_view request) {
    if (CoinCallback(request))
        PlayCoinVideo(request);
    else
        ShowCard(request);
}

// When this returns false, onClosed is dropped without being called.
bool HouseAdverts::ShowCard(std::string_view request, std::function<void()> onClosed) {
    HostOverlay* o = overlay();
    if (!o) return false;
    if (!o->ShowCard(std::move(onClosed))) {
        Log::Info("host: something shows already; '" + std::string(request) + "' shows nothing");
        return false;
    }
    return true;
}

bool HouseAdverts::PlayCoinVideo(std::string_view request) {
    std::optional<std::string_view> callback = CoinCallback(request);
    if (!callback) return false;
    return PlayVideo(request, [call = std::string(*callback)](ShowResult result) {
        // A skipped or failed video posts nothing.
        if (result == ShowResult::Finished) HostBridge::Post("AD", call);
    });
}

bool HouseAdverts::PlayVideo(std::string_view what, std::function<void(ShowResult)> onEnd) {
    auto report = [onEnd = std::move(onEnd)](ShowResult result) {
        HostBridge::PostTask([onEnd, result] {
            if (onEnd) onEnd(result);
        });
    };
    HostOverlay* o = overlay();
    if (!o) {
        // An empty atOnce_ counts as watched to the end.
        report(atOnce_ ? atOnce_() : ShowResult::Finished);
        return false;
    }
    // report is copied in, so it is still here to deliver Failed when the overlay refuses.
    if (!o->ShowVideo(report)) {
        Log::Info("host: something shows already; the video '" + std::string(what) + "' failed");
        report(ShowResult::Failed);
        return false;
    }
    return true;
}

}  // namespace hw
