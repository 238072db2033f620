#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace hw {

// A sound file open for reading, as 16-bit samples. libsndfile reads it, so besides the game's
// Ogg Vorbis clips it takes WAV (tests make exact signals that way, and read their recordings).
class SoundFile {
public:
    // What a clip is made of, without decoding it.
    struct Info {
        int channels = 0;
        int sampleRate = 0;
        std::int64_t frames = 0;
    };
    // An Ogg Vorbis file's channels and rate come from its first header and its length from
    // the last page's sample position, so a device that plays nothing learns a clip's length
    // without setting up the decoder; any other file is opened as Open does. False with `error`
    // set as Open would.
    static bool ReadInfo(const std::filesystem::path& file, Info& info, std::string& error);

    // Null with `error` set when the file is missing, is not a sound file, or has no samples or
    // more channels than mono and stereo.
    static std::unique_ptr<SoundFile> Open(const std::filesystem::path& file, std::string& error);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    int channels() const { return channels_; }
    int sampleRate() const { return rate_; }
    std::int64_t frames() const { return frames_; }
    Info info() const { return {channels_, rate_, frames_}; }

    // Reads up to `frames` frames (interleaved); fewer at the end of the file.
    std::int64_t Read(std::int16_t* out, std::int64_t frames);
    std::int64_t ReadFloat(float* out, std::int64_t frames);
    bool Rewind();

private:
    SoundFile() = default;
    void* file_ = nullptr;  // SNDFILE, kept out of the header
    int channels_ = 0;
    int rate_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace hw
