/*
 * Fades the background music by tweening the source's volume and plays effects as one-shots on a
 * second source. All fades run as tweens on this component's object, so a new one cancels the last
 * and music never has two fades pulling at it.
 */
#include "menu/MenuMusicController.h"

#include "platform/core/FieldTraits.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenService.h"
#include "platform/util/Random.h"
#include "state/GameData.h"

namespace {
constexpr float kMusicVolume = 0.7f;
constexpr float kMusicFadeSeconds = 0.6f;
}  // namespace

void MenuMusicController::Reflect(hw::Fields<MenuMusicController>& f) {
    f("musicSource", &MenuMusicController::musicSource)("soundSource", &MenuMusicController::soundSource)(
        "buttonClick", &MenuMusicController::buttonClick)("katching", &MenuMusicController::katching)(
        "drill", &MenuMusicController::drill)("coin1", &MenuMusicController::coin1)("coin2", &MenuMusicController::coin2);
}

// The volume starts at zero so that the first fade rises from silence.
void MenuMusicController::InitMusic() {
    if (musicSource) musicSource->volume = 0;
    if (GameData::isMusicEnabled) PlayBackgroundMusic();
}

void MenuMusicController::FadeMusicTo(float volume, bool stopAtEnd) {
    hw::TweenService& tweens = hw::TweenService::Current();
    tweens.Cancel(gameObject());
    if (!musicSource) return;
    hw::WeakRef<hw::AudioSource> source(musicSource);
    // Starts from the current volume, so a fade reversed halfway, say at 0.3, continues from 0.3
    // without a jump.
    tweens.Value(gameObject(), musicSource->volume, volume, kMusicFadeSeconds)
        .SetOnUpdate([source](float v) {
            if (hw::AudioSource* s = source.get()) s->volume = v;
        })
        .SetOnComplete([source, stopAtEnd] {
            if (hw::AudioSource* s = source.get(); s && stopAtEnd) s->Stop();
        });
}

void MenuMusicController::PlayBackgroundMusic() {
    // Drops a fade-out still under way, whose completion would stop the source that is about to
    // play.
    hw::TweenService::Current().Cancel(gameObject());
    if (musicSource) musicSource->Play();
    FadeMusicTo(kMusicVolume, false);
}

void MenuMusicController::StopBackgroundMusic() { FadeMusicTo(0, true); }

void MenuMusicController::PlayEffect(const std::string& clip) {
    if (GameData::isSoundsEnabled && soundSource && !clip.empty()) soundSource->PlayOneShot(clip);
}

void MenuMusicController::PlayClickSound() { PlayEffect(buttonClick); }
void MenuMusicController::PlayKatchingSound() { PlayEffect(katching); }
void MenuMusicController::PlayDrillSound() { PlayEffect(drill); }

void MenuMusicController::PlayCoinSound() {
    if (!GameData::isSoundsEnabled) return;
    int r = hw::Random::Range(1, 100);
    // An equal choice around 50: 50 gives coin1, 51 gives coin2.
    PlayEffect(r > 50 ? coin2 : coin1);
}
