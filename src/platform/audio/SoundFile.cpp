#include "platform/audio/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/util/LittleEndian.h"

namespace hw {
namespace {

// An Ogg page header: "OggS", version 0, flags, granule position, serial, sequence, CRC, the
// segment count and table, then the body.
constexpr std::size_t kPageHeader = 27;

// The channels, rate and length of a single-stream Ogg Vorbis file; false for anything else
// (chained or multiplexed streams included), which libsndfile then reads.
bool ReadOggVorbisInfo(const std::filesystem::path& file, SoundFile::Info& info) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::uint8_t head[kPageHeader + 255 + 30];
    in.read(reinterpret_cast<char*>(head), sizeof head);
    const std::size_t got = std::size_t(in.gcount());
    if (got < kPageHeader || std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) return false;
    const std::size_t segments = head[26];
    const std::size_t body = kPageHeader + segments;
    // The identification header: type 1, "vorbis", version 0, channels, rate.
    if (got < body + 16 || head[body] != 1 || std::memcmp(head + body + 1, "vorbis", 6) != 0 ||
        ReadLe32(head + body + 7) != 0)
        return false;
    const std::uint32_t serial = ReadLe32(head + 14);
    info.channels = head[body + 11];
    info.sampleRate = int(ReadLe32(head + body + 12));

    // The last page of the stream, looked for from the end of the file.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::int64_t size = in.tellg();
    const std::int64_t window = std::min<std::int64_t>(size, 65536 + 282);
    std::vector<std::uint8_t> tail(static_cast<std::size_t>(window));
    in.seekg(size - window);
    in.read(reinterpret_cast<char*>(tail.data()), window);
    if (in.gcount() != window) return false;
    for (std::int64_t at = window - std::int64_t(kPageHeader); at >= 0; --at) {
        const std::uint8_t* p = tail.data() + at;
        if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) continue;
        // Only the stream's own last page (flag 4) says how long it is.
        if (ReadLe32(p + 14) != serial || !(p[5] & 4)) return false;
        info.frames = std::int64_t(ReadLe64(p + 6));
        return info.frames > 0;
    }
    return false;
}

}  // namespace

bool SoundFile::ReadInfo(const std::filesystem::path& file, Info& info, std::string& error) {
    info = {};
    if (ReadOggVorbisInfo(file, info) && info.channels >= 1 && info.channels <= 2 && info.sampleRate > 0) return true;
    std::unique_ptr<SoundFile> f = Open(file, error);
    if (!f) return false;
    info = f->info();
    return true;
}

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
