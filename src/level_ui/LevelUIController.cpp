#include "level_ui/LevelUIController.h"

#include <string>

HW_REGISTER_COMPONENT(LevelUIController);

void LevelUIController::Init() {
    isFuelWarningOnScreen = isTurboWarningOnScreen = isSlowSpeedWarningOnScreen = false;
    lastWarningShown = 0;
    resultScreen = 0;
}

void LevelUIController::ShowWarningText(int warningId) { lastWarningShown = warningId; }

void LevelUIController::HideTooSlowText() { isSlowSpeedWarningOnScreen = false; }

void LevelUIController::UpdateBulletCounterText(int bullets) { bulletCounterText = std::to_string(bullets); }

void LevelUIController::GameLostRC() { resultScreen = 1; }

void LevelUIController::SectionFinishedRC() { resultScreen = 2; }

void LevelUIController::SetResultAfterAd() {}

void LevelUIController::VideoNotWatched() {}
