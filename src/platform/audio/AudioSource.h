#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace hw {

class AudioDevice;
struct AudioClip;

// A sound source on a scene object: a clip, volume and pitch, looping or not, plus one-shots
// that overlap it and each other. Sources are heard the same wherever they are (the game is
// 2D); the engine's audio step picks up changes of volume and pitch every frame. A source stops
// when it is switched off or destroyed. Headless runs keep and time the state, and play nothing.
class AudioSource : public Component {
public:
    ~AudioSource() override;
    std::string clip;  // a sound file below resources/
    float volume = 1;
    float pitch = 1;  // the game clock's time scale does not change it; game code does
    bool loop = false;
    bool playOnAwake = false;

    // Plays `clip` from its start (again, if it was playing); one-shots go on.
    void Play();
    // Plays a clip once beside whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1);
    // Loads a clip now, so that its first one-shot neither waits for it nor allocates.
    void Preload(const std::string& oneShotClip);
    // Stops the clip and the one-shots.
    void Stop();
    // True while the clip or a one-shot of this source plays.
    bool isPlaying() const;
    int oneShotsPlayed() const { return oneShots_; }
    // The clip and volume scale of the last one-shot that started (empty before any), so a
    // test can tell which recording an event played, heard or not.
    const std::string& lastOneShot() const;
    float lastOneShotVolume() const { return lastOneShotVolume_; }

    void Awake() override;

    static void Reflect(Fields<AudioSource>& f);

protected:
    void JoinEngine() override;
    void LeaveEngine() override;

private:
    AudioDevice* Device();
    const AudioClip* Resolve();

    AudioDevice* device_ = nullptr;
    const AudioClip* resolved_ = nullptr;
    std::string resolvedName_;
    int oneShots_ = 0;
    const AudioClip* lastOneShot_ = nullptr;
    float lastOneShotVolume_ = 0;
};

}  // namespace hw
