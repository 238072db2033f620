#include "platform/audio/AudioListener.h"

#include "platform/core/FieldTraits.h"

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"

namespace hw {

void AudioListener::Reflect(Fields<AudioListener>& f) { f("volume", &AudioListener::volume); }

AudioListener::~AudioListener() {
    if (Engine* e = Engine::CurrentOrNull()) e->audio().RemoveListener(this);
}

void AudioListener::JoinEngine() { Engine::Current().audio().AddListener(this); }
void AudioListener::LeaveEngine() { Engine::Current().audio().RemoveListener(this); }

}  // namespace hw
