#include "platform/audio/AudioSource.h"

#include "platform/core/FieldTraits.h"

namespace hw {

HW_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(Fields<AudioSource>& f) {
    f("clip", &AudioSource::clip)("volume", &AudioSource::volume)("pitch", &AudioSource::pitch)(
        "loop", &AudioSource::loop)("playOnAwake", &AudioSource::playOnAwake);

}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() { playing_ = true; }

void AudioSource::PlayOneShot(const std::string&, float) { ++oneShots_; }

void AudioSource::Stop() { playing_ = false; }

}  // namespace hw
