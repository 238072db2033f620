/*
 * Plays the level's music loop and its effects. Init picks the loop, silences the source, preloads
 * the effects and starts the music if its switch is on; after that, starts and stops go through
 * FadeMusicTo, which keeps one fade at a time on this object. The effect methods draw a recording
 * and a volume from sounds_ and hand both to PlayEffect, which checks the sound switch.
 */
#include "level_ui/LevelMusicController.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/util/Random.h"
#include "state/GameData.h"

namespace {

constexpr float kMusicVolume = 0.7f;
constexpr float kFadeSeconds = 0.6f;

}  // namespace

void LevelMusicController::Reflect(hw::Fields<LevelMusicController>& f) {
    f("musicSource", &LevelMusicController::musicSource)("soundSource", &LevelMusicController::soundSource)(
        "buttonClick", &LevelMusicController::buttonClick)("gpLoop1", &LevelMusicController::gpLoop1)(
        "gpLoop2", &LevelMusicController::gpLoop2)("gpLoop3", &LevelMusicController::gpLoop3)(
        "gpLoop4", &LevelMusicController::gpLoop4)("zombieRoar1", &LevelMusicController::zombieRoar1)(
        "zombieRoar2", &LevelMusicController::zombieRoar2)("zombieDeath1", &LevelMusicController::zombieDeath1)(
        "zombieDeath2", &LevelMusicController::zombieDeath2)("zombieSplat", &LevelMusicController::zombieSplat)(
        "shot1", &LevelMusicController::shot1)("shot2", &LevelMusicController::shot2)(
        "explosion", &LevelMusicController::explosion)("crateBreak1", &LevelMusicController::crateBreak1)(
        "crateBreak2", &LevelMusicController::crateBreak2)("crateBreak3", &LevelMusicController::crateBreak3)(
        "coin1", &LevelMusicController::coin1)("coin2", &LevelMusicController::coin2);
}

void LevelMusicController::Init() {
    if (musicSource) {
        const std::string* loops[] = {&gpLoop1, &gpLoop2, &gpLoop3, &gpLoop4};
        // Level ids count from 1, so level 3 takes loops[2], which is gpLoop3. An id outside 1 to
        // 4 keeps the source's present clip.
        if (GameData::actualLevelId >= 1 && GameData::actualLevelId <= 4)
            musicSource->clip = *loops[GameData::actualLevelId - 1];
        // Starts from silence, because the fade-in begins at whatever volume the source has.
        musicSource->volume = 0;
    }
    // Every effect is loaded with the level, not at its first play in the middle of a run.
    if (soundSource)
        for (const std::string* clip : {&buttonClick, &zombieRoar1, &zombieRoar2, &zombieDeath1, &zombieDeath2,
                                        &zombieSplat, &shot1, &shot2, &explosion, &crateBreak1, &crateBreak2,
                                        &crateBreak3, &coin1, &coin2})
            soundSource->Preload(*clip);
    if (GameData::isMusicEnabled) PlayBackgroundMusic();
}

void LevelMusicController::FadeMusicTo(float volume, bool stopAtEnd) {
    if (!musicSource) return;
    hw::TweenService& tweens = hw::TweenService::Current();
    // A fade the other way gives way, so a stop during a fade-in fades out from where it got.
    if (tweens.IsTweening(gameObject())) tweens.Cancel(gameObject());
    // The tween belongs to this object, not to the source, so its callbacks check that the source
    // still exists.
    hw::WeakRef<hw::AudioSource> music(musicSource);
    hw::Tween& t = tweens.Value(gameObject(), musicSource->volume, volume, kFadeSeconds).SetOnUpdate([music](float v) {
        if (hw::AudioSource* m = music.get()) m->volume = v;
    });
    if (stopAtEnd)
        t.SetOnComplete([music] {
            if (hw::AudioSource* m = music.get()) m->Stop();
        });
}

// Does not look at the music switch: Init checks it first, and the pause window's button calls
// this while the switch still reads off.
void LevelMusicController::PlayBackgroundMusic() {
    if (!musicSource) return;
    hw::TweenService& tweens = hw::TweenService::Current();
    if (tweens.IsTweening(gameObject())) tweens.Cancel(gameObject());
    musicSource->Play();
    FadeMusicTo(kMusicVolume, false);
}

void LevelMusicController::StopBackgroundMusic() {
    // Fades only while the switch reads on, so a caller that turns the music off must call this
    // before it flips the switch.
    if (GameData::isMusicEnabled) FadeMusicTo(0, true);
}

float LevelMusicController::Spread() { return sounds_.Range(0.8f, 1.3f); }

void LevelMusicController::PlayEffect(const std::string& clip, float volume) {
    if (soundSource && GameData::isSoundsEnabled) soundSource->PlayOneShot(clip, volume);
}

void LevelMusicController::PlayClickSound() { PlayEffect(buttonClick, 1); }

void LevelMusicController::PlayShotSound() {
    // Counted before PlayEffect, so a shot counts even with the sounds switched off.
    ++shotsPlayed;
    // Range(0, 99) gives 0 to 98, so the first recording has 50 draws and the second 49. The
    // volume lies between 0.9 and 1.4.
    PlayEffect(PickOfTwo(sounds_.Range(0, 99)) == 0 ? shot1 : shot2, Spread() + 0.1f);
}

void LevelMusicController::PlayZombieDeathSound() {
    PlayEffect(PickOfTwo(sounds_.Range(0, 99)) == 0 ? zombieDeath1 : zombieDeath2, Spread());
}

void LevelMusicController::PlayZombieRoarSound() {
    ++zombieRoarsPlayed;
    PlayEffect(PickOfTwo(sounds_.Range(0, 99)) == 0 ? zombieRoar1 : zombieRoar2, 0.25f);
}

void LevelMusicController::PlayZombieSplatSound() {
    ++zombieSplatsPlayed;
    PlayEffect(zombieSplat, Spread() + 0.1f);
}

void LevelMusicController::PlayExplosionSound() {
    ++explosionsPlayed;
    PlayEffect(explosion, Spread() + 2.0f);
}

void LevelMusicController::PlayCreateBreakSound() {
    ++crateBreaksPlayed;
    const std::string* clips[] = {&crateBreak1, &crateBreak2, &crateBreak3};
    // The 99 possible draws split evenly, 33 to each recording: 0 to 32, 33 to 65 and 66 to 98.
    PlayEffect(*clips[PickCrateBreak(sounds_.Range(0, 99))], Spread() - 0.1f);
}

// Draws 1 to 50 play coin1 and 51 to 99 play coin2, both at full volume without the spread.
void LevelMusicController::PlayCoinSound() { PlayEffect(PickCoin(sounds_.Range(1, 100)) == 1 ? coin2 : coin1, 1); }

void LevelMusicController::SetPitch(float pitch) {
    if (!soundSource) return;
    soundSource->pitch = pitch;
    if (musicSource) musicSource->pitch = pitch;
}
