#include "level_ui/LevelMusicController.h"

#include "platform/core/FieldTraits.h"

#include "state/GameData.h"

HW_REGISTER_COMPONENT(LevelMusicController);

void LevelMusicController::Reflect(hw::Fields<LevelMusicController>& f) {
    f("effectsSource", &LevelMusicController::effectsSource);

}

void LevelMusicController::Init() { shotsPlayed = 0; }

void LevelMusicController::PlayShotSound() {
    ++shotsPlayed;
    if (effectsSource && GameData::isSoundsEnabled) effectsSource->PlayOneShot("audio/shot.wav");
}
