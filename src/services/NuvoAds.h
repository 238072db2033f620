#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The rewarded video wrapper: shows the placement "rewardedVideo" and pays for a video watched
// to the end. The level's instance pays the run's total a second time on the result screen.
class NuvoAds : public hw::Component {
public:
    bool inMenu = false;

    static bool IsAdReady();
    // Nothing when no video is ready (and then no result comes).
    void ShowRewardedAd();

    static void Reflect(hw::Fields<NuvoAds>& f);

private:
    void HandleShowResult(int result);
};
