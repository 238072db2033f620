#pragma once
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/util/Random.h"

// The level's music loop with its soft fades, and every short sound effect of the level, each
// a one-shot on the sound source that varies a little in volume and, where there are two or
// three recordings, in which one plays. Music and effects follow the player's two switches.
// Its fades are bound to its own object, so it must not share that object with other tweens.
class LevelMusicController : public hw::Component {
public:
    hw::AudioSource* musicSource = nullptr;
    hw::AudioSource* soundSource = nullptr;
    // Clips: sound files below resources/.
    std::string buttonClick;
    std::string gpLoop1, gpLoop2, gpLoop3, gpLoop4;
    std::string zombieRoar1, zombieRoar2;
    std::string zombieDeath1, zombieDeath2;
    std::string zombieSplat;
    std::string shot1, shot2;
    std::string explosion;
    std::string crateBreak1, crateBreak2, crateBreak3;
    std::string coin1, coin2;

    // How many of each effect the level asked for, heard or not (other parts' tests read them).
    int shotsPlayed = 0;
    int crateBreaksPlayed = 0;
    int explosionsPlayed = 0;
    int zombieSplatsPlayed = 0;
    int zombieRoarsPlayed = 0;

    void Init();
    void PlayBackgroundMusic();
    void StopBackgroundMusic();
    void PlayClickSound();
    void PlayShotSound();
    void PlayZombieDeathSound();
    void PlayZombieRoarSound();
    void PlayZombieSplatSound();
    void PlayExplosionSound();
    void PlayCreateBreakSound();
    void PlayCoinSound();
    // The pitch of both sources (the explosion's slow motion lowers it with the time scale).
    void SetPitch(float pitch);

    // Which recording a draw picks: of two (0 to 98), of the three crate breaks (0 to 98) and
    // of the two coins (1 to 99); 0 is the first.
    static int PickOfTwo(int draw) { return draw <= 49 ? 0 : 1; }
    static int PickCrateBreak(int draw) { return draw <= 32 ? 0 : (draw <= 65 ? 1 : 2); }
    static int PickCoin(int draw) { return draw > 50 ? 1 : 0; }

    static void Reflect(hw::Fields<LevelMusicController>& f);

    // The stream the effects draw from (tests pin its draws).
    hw::RandomStream& soundDraws() { return sounds_; }

private:
    // The volume spread of most effects, drawn anew for each play.
    float Spread();
    void PlayEffect(const std::string& clip, float volume);
    void FadeMusicTo(float volume, bool stopAtEnd);
    // Sounds draw from a stream of their own, so what is heard never changes how a run plays.
    hw::RandomStream sounds_;
};
