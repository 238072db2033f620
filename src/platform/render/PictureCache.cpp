#include "platform/render/PictureCache.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/TextFile.h"

namespace hw {

namespace fs = std::filesystem;

namespace {

// Raised whenever what RasteriseSvg makes of a file changes, so older pictures are not taken.
constexpr std::uint32_t kFormatVersion = 1;
constexpr char kMagic[8] = {'H', 'W', 'P', 'I', 'C', 'T', '\r', '\n'};
constexpr const char* kExtension = ".pic";
// Evicting goes below the limit by this much, so one new picture does not evict every time.
constexpr double kEvictTo = 0.9;
// Rows read at a time: a small buffer whatever the picture's size.
constexpr int kBandRows = 64;

struct Header {
    char magic[8];
    std::uint64_t key;
    std::uint32_t width, height;
    std::uint64_t checksum;
};
static_assert(sizeof(Header) == 32);

struct State {
    std::mutex lock;
    fs::path dir;
    std::uint64_t mostBytes = PictureCache::kDefaultBytes;
    std::uint64_t bytes = 0;  // of the pictures kept, as last counted and since changed
    PictureCache::Counts counts;
};

State& S() {
    static State s;
    return s;
}

std::uint64_t Fnv(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}

// A word at a time: a 4-megapixel picture is checked in a few milliseconds. Goes on from `h`, so
// a picture can be checked a band at a time.
constexpr std::uint64_t kChecksumStart = 0xcbf29ce484222325ull;
std::uint64_t Checksum(std::uint64_t h, const std::uint32_t* words, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) h = (h ^ words[i]) * 0x100000001b3ull;
    return h;
}

// What the file holds, its size in pixels and what makes the picture: the SVG library's and
// cairo's versions and ours. Nullopt when the file cannot be read (then nothing is kept).
std::optional<std::uint64_t> KeyOf(const std::string& file, int width, int height) {
    std::string error;
    std::optional<std::string> text = ReadTextFile(Paths::Resource(file), error);
    if (!text) return std::nullopt;
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = Fnv(h, text->data(), text->size());
    const std::int32_t size[2] = {width, height};
    h = Fnv(h, size, sizeof size);
    h = Fnv(h, &kFormatVersion, sizeof kFormatVersion);
    static constexpr char kMakers[] = LIBRSVG_VERSION "/" CAIRO_VERSION_STRING;
    return Fnv(h, kMakers, sizeof kMakers);
}

fs::path FileFor(const fs::path& dir, std::uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return dir / (std::string(name) + kExtension);
}

// Removes the least recently used pictures until they take no more than `target` bytes.
void Evict(const fs::path& dir, std::uint64_t target, PictureCache::Counts& counts, std::uint64_t& bytes) {
    struct Kept {
        fs::file_time_type used;
        fs::path path;
        std::uint64_t size;
    };
    std::vector<Kept> kept;
    std::uint64_t total = 0;
    std::error_code ec;
    const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        // What a game killed while writing left behind; a recent one may be another's, writing.
        if (it->path().filename().string().find(".tmp-") != std::string::npos) {
            if (it->last_write_time(e) < stale && !e) fs::remove(it->path(), e);
            continue;
        }
        if (it->path().extension() != kExtension) continue;
        const std::uint64_t size = it->file_size(e);
        if (e) continue;
        kept.push_back({it->last_write_time(e), it->path(), size});
        total += size;
    }
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& k : kept) {
        if (total <= target) break;
        std::error_code e;
        if (fs::remove(k.path, e)) {
            total -= k.size;
            ++counts.evicted;
        }
    }
    bytes = total;
}

}  // namespace

fs::path PictureCache::DefaultDirectory() {
    // A relative XDG_CACHE_HOME is to be ignored, as the base directory rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "hillwreck" / "pictures";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "hillwreck" / "pictures";
    return {};
}

void PictureCache::SetDirectory(const fs::path& dir, std::uint64_t mostBytes) {
    State& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    s.counts = {};
    s.dir.clear();
    s.bytes = 0;
    s.mostBytes = mostBytes;
    if (dir.empty()) return;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        Log::Info("pictures are not kept between runs: cannot make the folder " + dir.string());
        return;
    }
    s.dir = dir;
    // Counted once; a limit lowered since the last run takes effect now.
    Evict(s.dir, s.mostBytes, s.counts, s.bytes);
}

bool PictureCache::Enabled() {
    State& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    return !s.dir.empty();
}

PictureCache::Counts PictureCache::counts() {
    State& s = S();
    std::lock_guard<std::mutex> hold(s.lock);
    return s.counts;
}

bool PictureCache::Load(const std::string& file, int width, int height, std::vector<std::uint32_t>& pixels) {
    // Made room for with the first band, so a picture that is not kept costs no allocation.
    const bool found = LoadRows(file, width, height, kBandRows, [&](int y, int rows, const std::uint32_t* p) {
        if (y == 0) pixels.resize(std::size_t(width) * std::size_t(height));
        std::copy(p, p + std::size_t(rows) * std::size_t(width), pixels.begin() + std::ptrdiff_t(y) * width);
    });
    if (!found) pixels.clear();
    return found;
}

bool PictureCache::LoadRows(const std::string& file, int width, int height, int bandRows, const TakeRows& take) {
    State& s = S();
    fs::path dir;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        dir = s.dir;
    }
    if (dir.empty() || width <= 0 || height <= 0) return false;
    const std::optional<std::uint64_t> key = KeyOf(file, width, height);
    if (!key) return false;
    const fs::path path = FileFor(dir, *key);
    bool found = false, damaged = false;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            Header h{};
            in.read(reinterpret_cast<char*>(&h), sizeof h);
            if (!in || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != *key ||
                h.width != std::uint32_t(width) || h.height != std::uint32_t(height)) {
                damaged = true;
            } else {
                const int band = std::clamp(bandRows, 1, height);
                std::vector<std::uint32_t> rows(std::size_t(band) * std::size_t(width));
                std::uint64_t sum = kChecksumStart;
                for (int y = 0; y < height && !damaged; y += band) {
                    const int n = std::min(band, height - y);
                    const std::size_t count = std::size_t(n) * std::size_t(width);
                    in.read(reinterpret_cast<char*>(rows.data()), std::streamsize(count * 4));
                    if (!in) {
                        damaged = true;
                        break;
                    }
                    sum = Checksum(sum, rows.data(), count);
                    take(y, n, rows.data());
                }
                // Exactly the picture, nothing short and nothing after it.
                damaged = damaged || in.peek() != std::ifstream::traits_type::eof() || sum != h.checksum;
                found = !damaged;
            }
        }
    }
    std::error_code ec;
    if (found) {
        // The time of last use, which eviction goes by.
        fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    } else if (damaged) {
        fs::remove(path, ec);
    }
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.dir != dir) return found;
    ++(found ? s.counts.found : s.counts.missed);
    if (damaged) {
        ++s.counts.dropped;
        Log::Info("a kept picture of " + file + " did not read back whole; it is drawn again (" + path.string() + ")");
    }
    return found;
}

void PictureCache::Store(const std::string& file, int width, int height, const std::vector<std::uint32_t>& pixels) {
    State& s = S();
    fs::path dir;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        dir = s.dir;
    }
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (dir.empty() || width <= 0 || height <= 0 || pixels.size() != count) return;
    const std::optional<std::uint64_t> key = KeyOf(file, width, height);
    if (!key) return;
    const fs::path path = FileFor(dir, *key);
    // Written beside it and renamed in place whole: a kill never leaves half a picture under the
    // picture's name, and two games never write the same temporary file.
    static std::atomic<unsigned> serial{0};
    const fs::path temporary =
        path.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = *key;
    h.width = std::uint32_t(width);
    h.height = std::uint32_t(height);
    h.checksum = Checksum(kChecksumStart, pixels.data(), count);
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(pixels.data()), std::streamsize(count * 4));
        out.close();
        written = bool(out);
    }
    std::error_code ec;
    if (!written || (fs::rename(temporary, path, ec), ec)) {
        fs::remove(temporary, ec);
        return;
    }
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.dir != dir) return;
    ++s.counts.stored;
    s.bytes += sizeof h + count * 4;
    if (s.bytes > s.mostBytes) Evict(s.dir, std::uint64_t(double(s.mostBytes) * kEvictTo), s.counts, s.bytes);
}

}  // namespace hw
