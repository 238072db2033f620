#pragma once
#include <functional>
#include <memory>
#include <string_view>

namespace hw {

// How a rewarded video ended, as the service reports it.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// The rewarded video service: whether a placement has a video ready, and showing it. The
// result comes later, on the main thread, once the player has watched, skipped or lost it.
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    virtual bool IsReady(std::string_view placement) = 0;
    virtual void Show(std::string_view placement, std::function<void(ShowResult)> onResult) = 0;
};

// The desktop has no video service: this one always has a video, "plays" it for a second of
// real time and reports it watched to the end.
class DesktopRewardedVideo : public RewardedVideoService {
public:
    static constexpr float kSeconds = 1.0f;
    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement, std::function<void(ShowResult)> onResult) override;
};

class RewardedVideo {
public:
    // The service in use; the desktop's until another is set (null puts that one back).
    static RewardedVideoService& service();
    static void SetService(std::shared_ptr<RewardedVideoService> service);
};

}  // namespace hw
