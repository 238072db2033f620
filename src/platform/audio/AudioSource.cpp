#include "platform/audio/AudioSource.h"

#include "platform/core/FieldTraits.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/GameObject.h"

namespace hw {

void AudioSource::Reflect(Fields<AudioSource>& f) {
    f("clip", &AudioSource::clip)("volume", &AudioSource::volume)("pitch", &AudioSource::pitch)(
        "loop", &AudioSource::loop)("playOnAwake", &AudioSource::playOnAwake);
}

// The device's voices point at this object, so they must let go before it is gone.
AudioSource::~AudioSource() {
    if (device_) device_->StopAll(this);
}

AudioDevice* AudioSource::Device() {
    if (!device_) device_ = AudioDevice::CurrentOrNull();
    return device_;
}

const AudioClip* AudioSource::Resolve() {
    // The clip is a plain field the game may change; it is looked up again only when it has.
    if (clip != resolvedName_ || (!resolved_ && !clip.empty())) {
        resolvedName_ = clip;
        AudioDevice* d = Device();
        // A clip that failed to load is still remembered, so only a missing device leads to
        // another lookup under the same name.
        resolved_ = d && !clip.empty() ? &d->Clip(clip) : nullptr;
    }
    return resolved_ && resolved_->valid ? resolved_ : nullptr;
}

// The clip loads with its scene, not at its first play.
void AudioSource::Awake() { Resolve(); }

void AudioSource::JoinEngine() {
    if (playOnAwake) Play();
}

void AudioSource::LeaveEngine() { Stop(); }

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    if (const AudioClip* c = Resolve()) Device()->Start(this, *c, loop, false, 1);
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    ++oneShots_;
    AudioDevice* d = Device();
    if (!d || !isActiveAndEnabled() || oneShotClip.empty()) return;
    const AudioClip& c = d->Clip(oneShotClip);
    if (!c.valid) return;
    // The device keeps its clips for its whole life: the pointer stays good, and nothing allocates.
    lastOneShot_ = &c;
    lastOneShotVolume_ = volumeScale;
    d->Start(this, c, false, true, volumeScale);
}

const std::string& AudioSource::lastOneShot() const {
    static const std::string none;
    return lastOneShot_ ? lastOneShot_->name : none;
}

void AudioSource::Preload(const std::string& oneShotClip) {
    if (AudioDevice* d = Device(); d && !oneShotClip.empty()) d->Clip(oneShotClip);
}

void AudioSource::Stop() {
    if (device_) device_->StopAll(this);
}

bool AudioSource::isPlaying() const { return device_ && device_->IsPlaying(this); }

}  // namespace hw
