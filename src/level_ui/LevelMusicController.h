#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The level's music and its sound effects.
class LevelMusicController : public hw::Component {
public:
    hw::AudioSource* effectsSource = nullptr;
    int shotsPlayed = 0;

    void Init();
    void PlayShotSound();

    static void Reflect(hw::Fields<LevelMusicController>& f);
};
