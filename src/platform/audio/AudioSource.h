#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {

// A sound source on a scene object: a clip, volume and pitch, looping or not. Headless runs
// and machines without an audio device keep the state and play nothing.
class AudioSource : public Component {
public:
    std::string clip;  // a sound file below resources/
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    void Stop();
    bool isPlaying() const { return playing_; }
    int oneShotsPlayed() const { return oneShots_; }

    void Awake() override;
    void OnDisable() override { Stop(); }

    static void Reflect(Fields<AudioSource>& f);

private:
    bool playing_ = false;
    int oneShots_ = 0;
};

}  // namespace hw
