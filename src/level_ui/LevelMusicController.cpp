/*
 * Counts requested sound effects and plays them when it can. Each public play method hands its own
 * counter and clip to PlayEffect, which holds the shared conditions, so a new effect needs only a
 * counter, a clip and one such call.
 */
#include "level_ui/LevelMusicController.h"

#include "platform/core/FieldTraits.h"

#include "state/GameData.h"

HW_REGISTER_COMPONENT(LevelMusicController);

void LevelMusicController::Reflect(hw::Fields<LevelMusicController>& f) {
    f("effectsSource", &LevelMusicController::effectsSource);
}

void LevelMusicController::Init() {
    shotsPlayed = crateBreaksPlayed = explosionsPlayed = zombieSplatsPlayed = zombieRoarsPlayed = 0;
    pitch = 1;
}

void LevelMusicController::PlayEffect(int& counter, const char* clip) {
    // Counted before the check, so the number records requests: it rises even with sounds turned
    // off or no source set.
    ++counter;
    if (effectsSource && GameData::isSoundsEnabled) effectsSource->PlayOneShot(clip);
}

void LevelMusicController::PlayShotSound() { PlayEffect(shotsPlayed, "audio/shot1.ogg"); }
void LevelMusicController::PlayCreateBreakSound() { PlayEffect(crateBreaksPlayed, "audio/crate_break1.ogg"); }
void LevelMusicController::PlayExplosionSound() { PlayEffect(explosionsPlayed, "audio/explosion.ogg"); }
void LevelMusicController::PlayZombieSplatSound() { PlayEffect(zombieSplatsPlayed, "audio/zombie_splat.ogg"); }
void LevelMusicController::PlayZombieRoarSound() { PlayEffect(zombieRoarsPlayed, "audio/zombie_roar1.ogg"); }
void LevelMusicController::SetPitch(float value) {
    pitch = value;
    if (effectsSource) effectsSource->pitch = value;
}
