#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/SoundFile.h"
#include "platform/core/Installed.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace hw {

class AudioSource;
class AudioListener;

// A sound clip as the device holds it: read once per file, shared by every source that plays it.
struct AudioClip {
    std::string name;    // as asked for: a path below resources/
    bool valid = false;  // false when the file is missing or unreadable (logged once): plays nothing
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;
    bool streamed = false;  // long music: decoded from its file a few buffers ahead while it plays
    unsigned buffer = 0;    // the whole decoded clip in OpenAL; none when streamed or silent
    float length() const { return sampleRate ? float(double(frames) / sampleRate) : 0.0f; }
};

// The sound output of one engine: an OpenAL Soft context, or none (headless runs, and machines
// where no output opens), in which case sources keep and time their state and nothing is heard.
// It owns the clips, a fixed pool of voices that sources play on and the streams of long music;
// the frame loop calls Update once a frame (after LateUpdate) to follow the sources' volume and
// pitch, refill the streams and free the voices that have finished. None of that allocates;
// OpenAL Soft 1.19 itself takes one small block for each buffer a stream queues (a few a second).
class AudioDevice {
public:
    // The running engine's sound output.
    static AudioDevice& Current() { return *Installed<AudioDevice>::Get(); }
    static AudioDevice* CurrentOrNull() { return Installed<AudioDevice>::Get(); }

    static constexpr int kVoices = 32;
    static constexpr int kStreams = 4;
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamFrames = 8192;

    // open = false makes the silent device. Otherwise OpenAL's default output, or the one named;
    // when that cannot be opened it says so in the log and stays silent.
    AudioDevice(bool open, const std::string& deviceName);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True when sound is heard (an OpenAL context plays it).
    bool hasDevice() const { return context_ != nullptr; }

    // The clip of a sound file below resources/, read the first time it is asked for. A file
    // that is missing or cannot be read is logged, naming it, and gives an invalid clip.
    const AudioClip& Clip(const std::string& name);
    // Clips longer than this stream from their file; shorter ones are decoded whole at load.
    void SetStreamAbove(float seconds) { streamAbove_ = seconds; }
    float streamAbove() const { return streamAbove_; }

    // Playback for AudioSource. A main sound replaces the owner's previous one; a one-shot plays
    // beside whatever it has. False when nothing plays (no clip, or no voice to be had).
    bool Start(AudioSource* owner, const AudioClip& clip, bool loop, bool oneShot, float volumeScale);
    // Every sound of the owner stops at once.
    void StopAll(const AudioSource* owner);
    bool IsPlaying(const AudioSource* owner) const;
    int voicesPlaying() const;

    // The listener whose volume and position are heard: the first enabled one.
    void AddListener(AudioListener* listener) { listeners_.Add(listener); }
    void RemoveListener(AudioListener* listener) { listeners_.Remove(listener); }

    // Holds every sound where it is (a video plays over the game) and lets them go on; sounds
    // started while paused wait too.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Once a frame, on real (unscaled) time: the game clock's time scale changes no pitch.
    void Update(float unscaledDt);
    // Seconds of sound the output has made since it opened (the silent device counts frames).
    double clockSeconds() const;

private:
    struct Stream {
        std::array<unsigned, kStreamBuffers> buffers{};
        std::vector<std::int16_t> scratch;  // one buffer's samples, made once
        std::unique_ptr<SoundFile> file;
        bool loop = false;
        bool ended = false;
    };
    struct Voice {
        unsigned source = 0;
        AudioSource* owner = nullptr;
        const AudioClip* clip = nullptr;
        bool loop = false;
        bool oneShot = false;
        float volumeScale = 1;
        float gain = -1, pitch = -1;  // as last given to OpenAL
        double remaining = 0;         // seconds left, timed by the silent device
        std::uint64_t started = 0;
        int stream = -1;
    };

    int VoiceFor(const AudioSource* owner, bool oneShot);
    void Release(Voice& v);
    void Apply(Voice& v);
    // Fills one buffer of the stream; false when a stream that does not loop has run out.
    bool Fill(Stream& s, const AudioClip& clip, unsigned buffer);
    void Refill(Voice& v);
    void Load(AudioClip& clip);

    void* device_ = nullptr;   // ALCdevice
    void* context_ = nullptr;  // ALCcontext
    void* clockFn_ = nullptr;  // alcGetInteger64vSOFT where the device has a clock
    double silentClock_ = 0;
    float streamAbove_ = 10;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::array<Voice, kVoices> voices_{};
    int voiceCount_ = 0;
    std::array<Stream, kStreams> streams_{};
    std::uint64_t serial_ = 0;
    bool warnedFull_ = false;
    bool paused_ = false;
    Registry<AudioListener> listeners_;
    float listenerGain_ = 1;  // as last given to OpenAL
    Vec3 listenerAt_;
};

}  // namespace hw
