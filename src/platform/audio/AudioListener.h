#pragma once
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {

// Where the sound is heard from, and its master volume. The first enabled listener counts;
// with none, sound is heard at full volume.
class AudioListener : public Component {
public:
    ~AudioListener() override;
    float volume = 1;

    static void Reflect(Fields<AudioListener>& f);

protected:
    void JoinEngine() override;
    void LeaveEngine() override;
};

}  // namespace hw
