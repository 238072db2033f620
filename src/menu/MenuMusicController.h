#pragma once
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

// The menu's sounds: the background music, faded in and out, and the one-shot effects, which
// play only while sounds are switched on.
class MenuMusicController : public hw::Component {
public:
    hw::AudioSource* musicSource = nullptr;
    hw::AudioSource* soundSource = nullptr;
    std::string buttonClick;
    std::string katching;
    std::string drill;
    std::string coin1;
    std::string coin2;

    void InitMusic();
    void PlayBackgroundMusic();
    void StopBackgroundMusic();
    void PlayClickSound();
    void PlayKatchingSound();
    void PlayDrillSound();
    void PlayCoinSound();

    static void Reflect(hw::Fields<MenuMusicController>& f);

private:
    void PlayEffect(const std::string& clip);
    void FadeMusicTo(float volume, bool stopAtEnd);
};
