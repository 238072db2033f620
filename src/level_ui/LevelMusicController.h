#pragma once
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The level's music and its sound effects. Until the level's sounds land each effect is
// counted (and played on the effects source when one is set), and the pitch is kept and given
// to the effects source.
class LevelMusicController : public hw::Component {
public:
    hw::AudioSource* effectsSource = nullptr;
    int shotsPlayed = 0;
    int crateBreaksPlayed = 0;
    int explosionsPlayed = 0;
    int zombieSplatsPlayed = 0;
    int zombieRoarsPlayed = 0;
    float pitch = 1;

    void Init();
    void PlayShotSound();
    void PlayCreateBreakSound();
    void PlayExplosionSound();
    void PlayZombieSplatSound();
    void PlayZombieRoarSound();
    // The music's pitch (the explosion's slow motion lowers it with the time scale).
    void SetPitch(float value);

    static void Reflect(hw::Fields<LevelMusicController>& f);

private:
    void PlayEffect(int& counter, const char* clip);
};
