#include "platform/audio/AudioSource.h"

namespace hw {

HW_REGISTER_COMPONENT(AudioSource);

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() { playing_ = true; }

void AudioSource::PlayOneShot(const std::string&, float) { ++oneShots_; }

void AudioSource::Stop() { playing_ = false; }

}  // namespace hw
