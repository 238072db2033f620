/*
 * Keeps a listener on the sound device's list from when it joins the engine until it leaves or is
 * destroyed.
 */
#include "platform/audio/AudioListener.h"

#include "platform/core/FieldTraits.h"

#include "platform/audio/AudioDevice.h"

namespace hw {

void AudioListener::Reflect(Fields<AudioListener>& f) { f("volume", &AudioListener::volume); }

AudioListener::~AudioListener() {
    // At destruction the device may already be gone.
    if (AudioDevice* device = AudioDevice::CurrentOrNull()) device->RemoveListener(this);
}

void AudioListener::JoinEngine() { AudioDevice::Current().AddListener(this); }
void AudioListener::LeaveEngine() { AudioDevice::Current().RemoveListener(this); }

}  // namespace hw
