#include "level_ui/LevelMusicController.h"

#include "state/GameData.h"

HW_REGISTER_COMPONENT(LevelMusicController);

void LevelMusicController::Init() { shotsPlayed = 0; }

void LevelMusicController::PlayShotSound() {
    ++shotsPlayed;
    if (effectsSource && GameData::isSoundsEnabled) effectsSource->PlayOneShot("audio/shot.wav");
}
