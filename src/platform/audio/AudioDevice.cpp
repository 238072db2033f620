/*
 * Plays clips for audio sources through a fixed set of OpenAL voices, and keeps time for them when
 * no output is open. Start takes a clip loaded by Clip, picks a voice and either attaches the
 * clip's one buffer or queues a stream's buffers. Update must then run every frame: it passes on
 * volume and pitch, refills streams and releases finished voices. A voice is taken exactly while
 * it has an owner, and a stream while it has a file. Without a context the same voices are handed
 * out, but they only count down their clip's length.
 */
#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <limits>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundFile.h"
#include "platform/core/GameObject.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"

namespace hw {
namespace {

ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }

ALenum Format(int channels) { return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16; }

// OpenAL wants a pitch above zero; the explosion's slow motion goes low but never stops sound.
float ClampPitch(float p) { return std::clamp(p, 0.01f, 8.0f); }

// Effects are played louder than their file (an explosion at three times), so allow that much.
constexpr float kMaxGain = 4.0f;

}  // namespace

AudioDevice::AudioDevice(bool open, const std::string& deviceName) {
    if (!open) {
        // Silent voices have no sources, yet Start, IsPlaying and the count of playing voices work
        // on them as usual.
        voiceCount_ = kVoices;
        return;
    }
    ALCdevice* dev = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    ALCcontext* ctx = dev ? alcCreateContext(dev, nullptr) : nullptr;
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        if (dev) alcCloseDevice(dev);
        Log::Info("audio: no sound output could be opened" +
                  (deviceName.empty() ? std::string() : " ('" + deviceName + "')") +
                  "; the game plays on without sound");
        voiceCount_ = kVoices;
        return;
    }
    device_ = dev;
    context_ = ctx;
    if (alcIsExtensionPresent(dev, "ALC_SOFT_device_clock"))
        clockFn_ = reinterpret_cast<void*>(alcGetProcAddress(dev, "alcGetInteger64vSOFT"));
    for (Voice& v : voices_) {
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        // The output may grant fewer sources than asked for. voiceCount_ stops at the last one
        // made, so loops up to it never meet a voice without a source.
        if (alGetError() != AL_NO_ERROR) break;
        v.source = s;
        // Heard from wherever the listener is: the game is flat.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        // OpenAL caps a source's gain at 1 unless told otherwise, which would undo volumes above
        // that.
        alSourcef(s, AL_MAX_GAIN, kMaxGain);
        ++voiceCount_;
    }
    for (Stream& st : streams_) {
        alGenBuffers(kStreamBuffers, st.buffers.data());
        st.scratch.resize(std::size_t(kStreamFrames) * 2);
    }
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("audio: playing through '") + (name ? name : "?") + "'");
}

AudioDevice::~AudioDevice() {
    // The order matters: voices let go of their buffers first, since OpenAL refuses to delete a
    // buffer still attached to a source, and the context must go before its device can close.
    for (int i = 0; i < voiceCount_; ++i) Release(voices_[i]);
    if (!context_) return;
    for (int i = 0; i < voiceCount_; ++i) alDeleteSources(1, &voices_[i].source);
    for (Stream& st : streams_) alDeleteBuffers(kStreamBuffers, st.buffers.data());
    for (auto& [name, clip] : clips_)
        if (clip->buffer) alDeleteBuffers(1, &clip->buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(Dev(device_));
}

// A clip that fails to load is kept as well, with valid unset, so its error is logged once and
// Start turns it down. Voices point at the clip, which stays in place because the map holds it by
// pointer.
const AudioClip& AudioDevice::Clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return *it->second;
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    Load(*clip);
    return *clips_.emplace(name, std::move(clip)).first->second;
}

void AudioDevice::Load(AudioClip& clip) {
    if (!Paths::IsResourcePath(clip.name)) {
        Log::Error("sound clip \"" + clip.name + "\" must be a path below resources/; it plays nothing");
        return;
    }
    std::filesystem::path path = Paths::Resource(clip.name);
    std::string error;
    // A playing device decodes every clip here; with nothing playing, the clip's length is all
    // that counts, read without the decoder.
    std::unique_ptr<SoundFile> file = context_ ? SoundFile::Open(path, error) : nullptr;
    SoundFile::Info info;
    if (file) info = file->info();
    // With a context the file has to open for decoding; without one, reading its header is enough.
    // Either failure leaves the clip invalid.
    if (context_ ? !file : !SoundFile::ReadInfo(path, info, error)) {
        Log::Error("sound clip " + path.string() + ": " + error + "; it plays nothing");
        return;
    }
    clip.channels = info.channels;
    clip.sampleRate = info.sampleRate;
    clip.frames = info.frames;
    clip.streamed = clip.length() > streamAbove_;
    // A streamed clip gets no buffer here: Start opens its file anew for each voice that plays it.
    if (!context_ || clip.streamed) {
        clip.valid = true;
        return;
    }
    std::vector<std::int16_t> samples(std::size_t(clip.frames) * std::size_t(clip.channels));
    std::int64_t got = file->Read(samples.data(), clip.frames);
    if (got <= 0) {
        Log::Error("sound clip " + path.string() + ": its samples cannot be decoded; it plays nothing");
        return;
    }
    clip.frames = got;
    // Clears any error left by earlier calls, so that the check below speaks only for this buffer.
    alGetError();
    alGenBuffers(1, &clip.buffer);
    alBufferData(clip.buffer, Format(clip.channels), samples.data(),
                 ALsizei(got * clip.channels * ALsizei(sizeof(std::int16_t))), clip.sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("sound clip " + path.string() + ": OpenAL refused its samples; it plays nothing");
        alDeleteBuffers(1, &clip.buffer);
        clip.buffer = 0;
        return;
    }
    clip.valid = true;
}

// Returns the owner's main voice if it has one, even when a free voice comes first, so an owner
// never holds two main sounds. Otherwise it gives a free voice, then the oldest one-shot: of
// one-shots started at 7 and 5 beside a main sound from 2, the 5 gives way. It is -1 when other
// owners' main sounds hold every voice.
int AudioDevice::VoiceFor(const AudioSource* owner, bool oneShot) {
    int freeVoice = -1, oldestShot = -1;
    for (int i = 0; i < voiceCount_; ++i) {
        const Voice& v = voices_[i];
        if (!oneShot && v.owner == owner && !v.oneShot) return i;  // its main sound starts over
        if (!v.owner && freeVoice < 0) freeVoice = i;
        if (v.owner && v.oneShot && (oldestShot < 0 || v.started < voices_[oldestShot].started)) oldestShot = i;
    }
    // Out of voices, the oldest one-shot gives way: it is the least missed.
    return freeVoice >= 0 ? freeVoice : oldestShot;
}

bool AudioDevice::Start(AudioSource* owner, const AudioClip& clip, bool loop, bool oneShot, float volumeScale) {
    if (!clip.valid) return false;
    int index = VoiceFor(owner, oneShot);
    if (index < 0) {
        if (!warnedFull_) Log::Error("audio: every voice is taken by a playing clip; " + clip.name + " is not heard");
        warnedFull_ = true;
        return false;
    }
    Voice& v = voices_[index];
    // Comes before the fields are set, because Release clears them. It also frees the voice's old
    // stream, so a streamed sound that starts over can take the same slot again.
    Release(v);
    v.owner = owner;
    v.clip = &clip;
    v.loop = loop;
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.started = ++serial_;
    // Only the silent countdown in Update reads this; infinity keeps a loop going until it is
    // stopped.
    v.remaining = loop ? std::numeric_limits<double>::infinity() : double(clip.length());
    if (!context_) return true;

    ALuint s = v.source;
    if (clip.streamed) {
        for (int i = 0; i < kStreams && v.stream < 0; ++i)
            if (!streams_[i].file) v.stream = i;
        std::string error;
        std::unique_ptr<SoundFile> file;
        if (v.stream >= 0) file = SoundFile::Open(Paths::Resource(clip.name), error);
        if (!file) {
            Log::Error("audio: " + clip.name + " cannot stream (" + (error.empty() ? "too many streams" : error) + ")");
            Release(v);
            return false;
        }
        Stream& st = streams_[v.stream];
        st.file = std::move(file);
        st.loop = loop;
        st.ended = false;
        // Looping is left to Fill: on a looping source OpenAL never reports queued buffers as
        // processed, and Refill would get none back.
        alSourcei(s, AL_LOOPING, AL_FALSE);
        for (unsigned b : st.buffers) {
            if (!Fill(st, clip, b)) break;
            alSourceQueueBuffers(s, 1, &b);
        }
    } else {
        alSourcei(s, AL_BUFFER, ALint(clip.buffer));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    // Set before playing, so the first samples already have the right volume and pitch.
    Apply(v);
    alSourcePlay(s);
    return true;
}

// Fills one buffer with up to kStreamFrames frames and returns false once nothing is left. The
// last buffer may be short; the stream is marked ended only by the next call, which reads nothing.
// If 1000 frames were wanted and a loop had 300 left, it would take those, rewind and read 700
// more.
bool AudioDevice::Fill(Stream& st, const AudioClip& clip, unsigned buffer) {
    if (st.ended) return false;
    const std::int64_t want = kStreamFrames;
    std::int64_t have = 0;
    std::int16_t* out = st.scratch.data();
    bool rewound = false;
    while (have < want) {
        std::int64_t got = st.file->Read(out + have * clip.channels, want - have);
        if (got > 0) {
            have += got;
            rewound = false;
            continue;
        }
        // A loop goes on from its first sample inside the same buffer, so the loop has no seam.
        if (!st.loop || rewound || !st.file->Rewind()) break;
        rewound = true;
    }
    if (have == 0) {
        st.ended = true;
        return false;
    }
    alBufferData(buffer, Format(clip.channels), out, ALsizei(have * clip.channels * ALsizei(sizeof(std::int16_t))),
                 clip.sampleRate);
    return true;
}

void AudioDevice::Refill(Voice& v) {
    Stream& st = streams_[v.stream];
    ALint processed = 0;
    alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint b = 0;
        alSourceUnqueueBuffers(v.source, 1, &b);
        // A buffer that cannot be filled stays off the queue, so an ended stream's queue shrinks
        // to nothing, which Update takes as its end.
        if (Fill(st, *v.clip, b)) alSourceQueueBuffers(v.source, 1, &b);
    }
}

void AudioDevice::Apply(Voice& v) {
    float gain = std::max(0.0f, v.owner->volume * v.volumeScale);
    float pitch = ClampPitch(v.owner->pitch);
    // Only changes are sent. Release sets both remembered values to -1, which neither gain nor
    // pitch can be here, so a reused voice gets both again.
    if (gain != v.gain) alSourcef(v.source, AL_GAIN, v.gain = gain);
    if (pitch != v.pitch) alSourcef(v.source, AL_PITCH, v.pitch = pitch);
}

void AudioDevice::Release(Voice& v) {
    if (!v.owner) return;
    if (context_) {
        // The source must be stopped first, as OpenAL does not let a playing one change its
        // buffer. Setting buffer 0 then also empties a stream's queue, which frees its buffers for
        // the next sound.
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    if (v.stream >= 0) streams_[v.stream].file.reset();
    v.owner = nullptr;
    v.clip = nullptr;
    v.stream = -1;
    v.gain = v.pitch = -1;
}

void AudioDevice::StopAll(const AudioSource* owner) {
    for (int i = 0; i < voiceCount_; ++i)
        if (voices_[i].owner == owner) Release(voices_[i]);
}

// Counts one-shots and paused sounds too. A sound that has run out still counts until Update
// releases its voice.
bool AudioDevice::IsPlaying(const AudioSource* owner) const {
    for (int i = 0; i < voiceCount_; ++i)
        if (voices_[i].owner == owner) return true;
    return false;
}

int AudioDevice::voicesPlaying() const {
    int n = 0;
    for (int i = 0; i < voiceCount_; ++i) n += voices_[i].owner != nullptr;
    return n;
}

void AudioDevice::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!context_) return;
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[i];
        if (!v.owner) continue;
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (paused && state == AL_PLAYING) alSourcePause(v.source);
        // Only paused sources are resumed, since playing one that already sounds would start it
        // again from the beginning.
        if (!paused && state == AL_PAUSED) alSourcePlay(v.source);
    }
}

void AudioDevice::Update(float unscaledDt) {
    if (paused_) {
        // A sound started during the pause waits with the others.
        for (int i = 0; i < voiceCount_ && context_; ++i) {
            ALint state = AL_STOPPED;
            if (voices_[i].owner) alGetSourcei(voices_[i].source, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) alSourcePause(voices_[i].source);
        }
        return;
    }
    silentClock_ += unscaledDt;
    if (context_) {
        float gain = 1;
        Vec3 at;
        // The first enabled listener decides; with none, the gain is 1.
        for (AudioListener* l : listeners_)
            if (l->isActiveAndEnabled()) {
                gain = std::max(0.0f, l->volume);
                at = l->transform().position();
                break;
            }
        if (gain != listenerGain_) alListenerf(AL_GAIN, listenerGain_ = gain);
        if (at.x != listenerAt_.x || at.y != listenerAt_.y || at.z != listenerAt_.z)
            alListener3f(AL_POSITION, at.x, at.y, at.z);
        listenerAt_ = at;
    }
    for (int i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[i];
        if (!v.owner) continue;
        if (!context_) {
            // Pitch changes how long a clip lasts: 3 seconds at pitch 0.5 take 6 seconds to run
            // out.
            v.remaining -= double(unscaledDt) * ClampPitch(v.owner->pitch);
            if (v.remaining <= 0) Release(v);
            continue;
        }
        Apply(v);
        // Refilled before the state is read, so that a stream that ran dry has fresh buffers
        // queued when it is started again below.
        if (v.stream >= 0) Refill(v);
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state != AL_STOPPED) continue;
        ALint queued = 0;
        if (v.stream >= 0) alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        // A stream whose buffers ran dry (a long frame) goes on; one that ended is done.
        if (queued > 0)
            alSourcePlay(v.source);
        else
            Release(v);
    }
}

double AudioDevice::clockSeconds() const {
    // Without the device's clock, time is the sum of the unpaused frame times given to Update.
    if (!clockFn_) return silentClock_;
    ALCint64SOFT ns = 0;
    reinterpret_cast<LPALCGETINTEGER64VSOFT>(clockFn_)(Dev(device_), ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    // The device counts in nanoseconds: 2500000000 becomes 2.5.
    return double(ns) * 1e-9;
}

}  // namespace hw
