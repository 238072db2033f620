/*
 * Fetches the video service from the current host on each call.
 */
#include "platform/host/RewardedVideo.h"

#include "platform/host/Host.h"

namespace hw {

RewardedVideoService& RewardedVideo::service() { return HostBridge::host().rewardedVideo(); }

}  // namespace hw
