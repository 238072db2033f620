#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/routine/Routine.h"

// The rewarded video wrapper: shows the placement "rewardedVideo" and pays for a video watched
// to the end. The level's instance pays the run's total a second time on the result screen;
// the menu's (inMenu) pays the larger of 150 and the last run's total.
class NuvoAds : public hw::Component {
public:
    // How long a shown video may stay without a result, in seconds of real frames, before the
    // result screen takes it as failed, so its garage button never stays disabled. A result
    // that comes later still counts.
    static constexpr float kResultWait = 30;

    bool inMenu = false;

    static bool IsAdReady();
    // Nothing when no video is ready (and then no result comes), except on the result screen,
    // which hears it as a video that failed.
    void ShowRewardedAd();

    // How often the menu's instance asks whether a video is ready, in real seconds.
    static constexpr float kReadyCheckInterval = 1;

    void OnEnable() override;
    // The menu's instance sets the garage's advert button up whenever a video becomes ready,
    // and again when none is any longer.
    void Update() override;
    static void Reflect(hw::Fields<NuvoAds>& f);

private:
    void HandleShowResult(int result);
    hw::Routine WaitForResult(unsigned show);
    void PayLevel(int result);
    void PayMenu(int result);

    // The shows so far, and the last one whose result came.
    unsigned shows_ = 0;
    unsigned resulted_ = 0;
    bool wasReady_ = false;
    float untilReadyCheck_ = 0;
};
