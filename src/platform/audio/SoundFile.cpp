/*
 * Wraps a libsndfile handle: Open checks the file and hands over an object that closes it when
 * destroyed.
 */
#include "platform/audio/SoundFile.h"

#include <sndfile.h>

namespace hw {

std::unique_ptr<SoundFile> SoundFile::Open(const std::filesystem::path& file, std::string& error) {
    // With an error code passed, a failed lookup gives false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no such file";
        return nullptr;
    }
    // libsndfile wants the format field zero when opening to read.
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        error = std::string("not a sound file that can be read (") + sf_strerror(nullptr) + ")";
        return nullptr;
    }
    if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || info.samplerate <= 0) {
        error = info.frames <= 0 ? "holds no samples"
                                 : "has " + std::to_string(info.channels) + " channels; only mono and stereo play";
        // No SoundFile owns the handle yet, so it is closed by hand.
        sf_close(sf);
        return nullptr;
    }
    // Vorbis decodes to floats that may overshoot full scale a little: clip them, never wrap.
    sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    std::unique_ptr<SoundFile> f(new SoundFile);
    f->file_ = sf;
    f->channels_ = info.channels;
    f->rate_ = info.samplerate;
    f->frames_ = info.frames;
    return f;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(static_cast<SNDFILE*>(file_));
}

// Counts are in frames, not samples: 100 stereo frames need room for 200 values. Each read goes on
// where the last one stopped.
std::int64_t SoundFile::Read(std::int16_t* out, std::int64_t frames) {
    return sf_readf_short(static_cast<SNDFILE*>(file_), out, frames);
}

std::int64_t SoundFile::ReadFloat(float* out, std::int64_t frames) {
    return sf_readf_float(static_cast<SNDFILE*>(file_), out, frames);
}

bool SoundFile::Rewind() { return sf_seek(static_cast<SNDFILE*>(file_), 0, SEEK_SET) == 0; }

}  // namespace hw
