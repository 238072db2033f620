#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The level's HUD and result screen. The run controller and the car report warnings, the
// bullet count and the end of the run here; the HUD shows them.
class LevelUIController : public hw::Component {
public:
    // A warning of each kind is on screen from its request until it has faded out (the
    // too-slow warning until it is hidden).
    bool isFuelWarningOnScreen = false;
    bool isTurboWarningOnScreen = false;
    bool isSlowSpeedWarningOnScreen = false;
    std::string bulletCounterText;
    // The warning shown last (1 no fuel, 2 no turbo, 3 too slow), 0 before any.
    int lastWarningShown = 0;
    // Which result screen the run ended with: 0 none yet, 1 lost, 2 section finished.
    int resultScreen = 0;

    void Init();
    void ShowWarningText(int warningId);
    void HideTooSlowText();
    void UpdateBulletCounterText(int bullets);
    void GameLostRC();
    void SectionFinishedRC();

    // The run's total on the result screen; the rewarded video pays it again.
    int totalCoins = 0;
    // After a video watched to the end, and after one that was not.
    void SetResultAfterAd();
    void VideoNotWatched();
};
