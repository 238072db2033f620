#pragma once
#include <functional>
#include <string_view>

namespace hw {

// How a rewarded video ended, as the service reports it.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// The rewarded video service: whether a placement has a video ready, and showing it. The
// result comes later, on the main thread at the start of a frame, once the player has watched,
// skipped or lost it; at most once for each Show.
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    virtual bool IsReady(std::string_view placement) = 0;
    virtual void Show(std::string_view placement, std::function<void(ShowResult)> onResult) = 0;
};

class RewardedVideo {
public:
    // The service of the host in use (HostBridge::host()).
    static RewardedVideoService& service();
};

}  // namespace hw
