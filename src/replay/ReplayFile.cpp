/*
 * Turns a recorded run into a compact byte string and back, and decides whether this build may
 * play it. Encode and Decode walk the same fields in the same order with no tags between them, so
 * a change to one needs the same change in the other. Writer and Reader supply the matching
 * primitives, and a checksum over everything before it closes the data. Decode treats every count
 * and number as possibly damaged and yields either a whole replay or an empty one. Incompatibility
 * then compares the stored game version and physics fingerprint with those computed here.
 */
#include "replay/ReplayFile.h"

#include <box2d/box2d.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/time/GameClock.h"
#include "platform/util/Paths.h"

namespace {

constexpr char kMagic[4] = {'H', 'W', 'R', 'P'};
// Limits far above any real run (an hour at 1000 frames a second), so a damaged count cannot
// make the reader reserve gigabytes.
constexpr std::uint64_t kMaxFrames = 3'600'000, kMaxEvents = 3'600'000, kMaxPoses = 720'000;
// In bytes. Reader::Text refuses anything longer, so a string that must survive a round trip has
// to fit.
constexpr std::size_t kMaxText = 64;

// FNV-1a, 32 bits: xor the byte in first, then multiply. Going through unsigned char keeps bytes
// above 127 from being sign-extended into the hash.
std::uint32_t Fnv32(std::string_view bytes) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}

// The 64-bit form updates a running hash, so several pieces can be chained. The caller supplies
// the starting value, and the order of the pieces changes the result.
void Fnv64(std::uint64_t& h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
}

// Appends to `out` and has no failure state; limits are enforced only when reading.
class Writer {
public:
    std::string out;
    void U8(unsigned v) { out.push_back(char(v & 0xff)); }
    // Lowest byte first, whatever the machine's own byte order.
    void Fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) U8(unsigned(v >> (8 * i)));
    }
    // Floats go out as their bit pattern, so they come back exactly, with no rounding through
    // text.
    void F32(float v) { Fixed(std::bit_cast<std::uint32_t>(v), 4); }
    void F64(double v) { Fixed(std::bit_cast<std::uint64_t>(v), 8); }
    // Seven bits a byte, lowest group first, with the high bit set while more follow. 300 becomes
    // 0xAC 0x02; anything below 128 takes one byte.
    void Var(std::uint64_t v) {
        while (v >= 0x80) {
            U8(unsigned(v) | 0x80);
            v >>= 7;
        }
        U8(unsigned(v));
    }
    // Folds the sign into the lowest bit so that small negatives stay short too: 0, -1, 1, -2
    // become 0, 1, 2, 3. A plain cast would make -1 a ten-byte number.
    void Signed(std::int64_t v) { Var((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    void Text(const std::string& s) {
        Var(s.size());
        out += s;
    }
};

// Reads what Writer wrote. A failure does not throw: it is kept in `error`, and later reads still
// return values, so callers must check ok() before trusting a result or looping on it.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::string error;
    bool ok() const { return error.empty(); }
    std::size_t left() const { return in_.size() - at_; }

    unsigned U8() {
        if (at_ >= in_.size()) return Fail("it ends too early"), 0;
        return unsigned(static_cast<unsigned char>(in_[at_++]));
    }
    // Past the end the missing bytes count as zero, so a short read gives a partial number
    // together with an error.
    std::uint64_t Fixed(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(U8()) << (8 * i);
        return v;
    }
    float F32() { return std::bit_cast<float>(std::uint32_t(Fixed(4))); }
    double F64() { return std::bit_cast<double>(Fixed(8)); }
    // Ten bytes carry any 64-bit value, so a tenth byte that still asks for more is an error
    // rather than an endless loop.
    std::uint64_t Var() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            unsigned b = U8();
            if (!ok()) return 0;
            v |= std::uint64_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        return Fail("a number runs on too long"), 0;
    }
    // Undoes the folding: 3 gives 1 xor -1, which is -2.
    std::int64_t Signed() {
        std::uint64_t v = Var();
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    std::string Text(const char* what) {
        std::uint64_t n = Var();
        if (!ok()) return {};
        // Checked against what is left before cutting, so at_ never passes the end of the input.
        if (n > kMaxText || n > left()) return Fail(std::string(what) + " is too long"), std::string{};
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    void Fail(std::string why) {
        // The first failure wins, since later ones are often only its consequences.
        if (error.empty()) error = std::move(why);
    }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// Centimetres, tenths of a degree: a ghost needs no finer, and whole numbers delta-code small.
long long Cm(float v) { return std::llround(double(v) * 100.0); }
long long Decidegrees(float v) { return std::llround(double(v) * 10.0); }
bool Finite(float v) { return std::isfinite(v); }

// Each value is written as its difference from the pose before, the first from zero. Rounding
// comes before subtracting, so errors do not add up along the run: x of 1.00 then 1.03 m writes
// 100, then 3. The wheel count is not repeated here; it must already be in the data and be at most
// kMaxWheels.
void WritePoses(Writer& w, const Replay& r) {
    w.Var(r.poses.size());
    long long px = 0, py = 0, pa = 0;
    std::array<long long, ReplayPose::kMaxWheels> wx{}, wy{};
    for (const ReplayPose& p : r.poses) {
        long long x = Cm(p.x), y = Cm(p.y), a = Decidegrees(p.angle);
        w.Signed(x - px), w.Signed(y - py), w.Signed(a - pa);
        px = x, py = y, pa = a;
        for (size_t k = 0; k < size_t(r.wheelCount); ++k) {
            long long ox = Cm(p.wheelX[k]), oy = Cm(p.wheelY[k]);
            w.Signed(ox - wx[k]), w.Signed(oy - wy[k]);
            wx[k] = ox, wy[k] = oy;
        }
    }
}

// Needs r.wheelCount read and range-checked beforehand, because it sets both the bytes per pose
// and the indexing of the wheel arrays.
void ReadPoses(Reader& rd, Replay& r) {
    std::uint64_t n = rd.Var();
    // Each pose takes at least three bytes.
    if (n > kMaxPoses || n * 3 > rd.left()) return rd.Fail("it counts more poses than it holds");
    // The count was held against the remaining bytes first, so a short file cannot ask for a huge
    // allocation.
    r.poses.resize(size_t(n));
    long long px = 0, py = 0, pa = 0;
    std::array<long long, ReplayPose::kMaxWheels> wx{}, wy{};
    // Positions stay within what a float holds to the centimetre; a damaged file's sums do not.
    constexpr long long kFar = 1LL << 40;
    for (ReplayPose& p : r.poses) {
        bool far = false;
        // The difference is checked before it is added: with both it and the sum within 2^40, the
        // addition cannot overflow.
        auto add = [&](long long& sum) {
            long long d = rd.Signed();
            if (d > kFar || d < -kFar) far = true;
            else sum += d;
            if (sum > kFar || sum < -kFar) far = true;
        };
        add(px), add(py), add(pa);
        p.x = float(double(px) / 100.0), p.y = float(double(py) / 100.0), p.angle = float(double(pa) / 10.0);
        for (size_t k = 0; k < size_t(r.wheelCount) && !far; ++k) {
            add(wx[k]), add(wy[k]);
            p.wheelX[k] = float(double(wx[k]) / 100.0);
            p.wheelY[k] = float(double(wy[k]) / 100.0);
        }
        if (far) return rd.Fail("a pose in it lies out of any section");
        if (!rd.ok()) return;
    }
}

// Frame times in runs of equal ones: a fixed-rate run is one run, a window's whole
// milliseconds take a byte each, anything else its four bytes.
void WriteFrameTimes(Writer& w, const std::vector<float>& times) {
    std::vector<std::pair<float, std::uint64_t>> runs;
    for (float t : times) {
        // Compared by bits, not by value, so a run never merges two times that differ in any bit,
        // such as 0 and -0.
        if (!runs.empty() && std::bit_cast<std::uint32_t>(runs.back().first) == std::bit_cast<std::uint32_t>(t))
            ++runs.back().second;
        else
            runs.push_back({t, 1});
    }
    w.Var(runs.size());
    for (auto& [t, count] : runs) {
        w.Var(count);
        long long ms = std::llround(double(t) * 1000.0);
        // The short form is used only if the reader's own conversion gives back the very same
        // bits. The lowest bit of the code tells the forms apart: 16 ms is written as 32, while a
        // code of 1 means four raw bytes follow.
        if (ms >= 0 && ms < (1LL << 40) && std::bit_cast<std::uint32_t>(ReplayFile::WholeMilliseconds(ms)) ==
                                               std::bit_cast<std::uint32_t>(t)) {
            w.Var(std::uint64_t(ms) << 1);
        } else {
            w.Var(1);
            w.F32(t);
        }
    }
}

void ReadFrameTimes(Reader& rd, std::vector<float>& times) {
    std::uint64_t runs = rd.Var();
    // A run takes at least two bytes, one for its count and one for its code.
    if (runs > kMaxFrames || runs * 2 > rd.left()) return rd.Fail("it counts more frame times than it holds");
    for (std::uint64_t i = 0; i < runs && rd.ok(); ++i) {
        std::uint64_t count = rd.Var();
        std::uint64_t code = rd.Var();
        float t = (code & 1) ? rd.F32() : ReplayFile::WholeMilliseconds((long long)(code >> 1));
        if (!rd.ok()) return;
        // Subtracting from the limit, instead of adding to the size, keeps a huge count from
        // wrapping round. This also bounds the insert below, where a few bytes can stand for
        // millions of frames.
        if (count == 0 || count > kMaxFrames - times.size()) return rd.Fail("it holds more frames than a run can have");
        if (!Finite(t) || t < 0 || t > 10) return rd.Fail("a frame time is not a time");
        times.insert(times.end(), size_t(count), t);
    }
}

// A file that cannot be opened gives the same empty string as an empty one.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Assumes a well-formed replay: small fields are cut to one byte, and nothing is validated.
std::string ReplayFile::Encode(const Replay& r) {
    Writer w;
    w.out.append(kMagic, 4);
    w.Fixed(Replay::kFormatVersion, 2);
    w.Text(r.gameVersion);
    w.Fixed(r.physicsFingerprint, 8);
    w.Fixed(std::uint64_t(r.recordedAt), 8);
    w.Text(r.scene);
    w.U8(unsigned(r.carIndex));
    for (int l : r.levels) w.U8(unsigned(l));
    w.U8(unsigned(r.carIndexForBonus));
    w.Fixed(r.randomState, 8);
    w.Fixed(r.randomInc, 8);
    w.F64(r.clockTime), w.F64(r.clockFixedTime), w.F64(r.clockAccumulator);
    w.F32(r.firstFrameScaledDt), w.F32(r.timeScale);
    const ReplayOutcome& o = r.outcome;
    w.U8(o.finished ? 1 : 0);
    w.F32(o.distance), w.F32(o.averageSpeedKmh), w.F32(o.time);
    w.Var(std::uint64_t(o.zombiesHit)), w.Var(std::uint64_t(o.zombieCoins)), w.Var(std::uint64_t(o.coins));
    w.Var(r.driveStep);
    w.U8(unsigned(r.wheelCount));
    WriteFrameTimes(w, r.frameTimes);
    w.Var(r.events.size());
    std::uint32_t lastFrame = 0;
    for (const ReplayEvent& e : r.events) {
        // Events must be in frame order. A step backwards would wrap to a huge difference, which
        // Decode refuses as past the last frame.
        w.Var(e.frame - lastFrame);
        lastFrame = e.frame;
        // Control in the low four bits, phase in the high four: control 2 in phase 1 is 0x12. Only
        // the Step phase adds a byte for its step.
        w.U8(unsigned(e.control) | unsigned(e.phase) << 4);
        if (e.phase == ReplayPhase::Step) w.U8(e.step);
    }
    WritePoses(w, r);
    // Must stay last, as it covers all bytes so far, the magic and version included.
    w.Fixed(Fnv32(w.out), 4);
    return w.out;
}

// On false, `error` says why and r is left as a default Replay, never half filled.
bool ReplayFile::Decode(std::string_view bytes, Replay& r, std::string& error) {
    r = Replay{};
    // Ten bytes are the magic, the version and the checksum, so the cuts below stay in range.
    if (bytes.size() < 10 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "it is not a Hillwreck replay";
        return false;
    }
    std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader sum(bytes.substr(bytes.size() - 4));
    if (std::uint32_t(sum.Fixed(4)) != Fnv32(body)) {
        error = "it is damaged (its checksum does not match)";
        return false;
    }
    Reader rd(body.substr(4));
    unsigned version = unsigned(rd.Fixed(2));
    // Checked before any other field, since another format may lay them out differently.
    if (version != Replay::kFormatVersion) {
        error = "its format " + std::to_string(version) + " is not the one this game reads (" +
                std::to_string(Replay::kFormatVersion) + ")";
        return false;
    }
    r.gameVersion = rd.Text("the game version");
    r.physicsFingerprint = rd.Fixed(8);
    r.recordedAt = std::int64_t(rd.Fixed(8));
    r.scene = rd.Text("the scene name");
    r.carIndex = int(rd.U8());
    for (int& l : r.levels) l = int(rd.U8());
    r.carIndexForBonus = int(rd.U8());
    r.randomState = rd.Fixed(8);
    r.randomInc = rd.Fixed(8);
    r.clockTime = rd.F64(), r.clockFixedTime = rd.F64(), r.clockAccumulator = rd.F64();
    r.firstFrameScaledDt = rd.F32(), r.timeScale = rd.F32();
    ReplayOutcome& o = r.outcome;
    o.finished = rd.U8() != 0;
    o.distance = rd.F32(), o.averageSpeedKmh = rd.F32(), o.time = rd.F32();
    // The limit keeps the value within an int. After a failure the returned number is meaningless,
    // but the whole replay is dropped at the end.
    auto count = [&](const char* what) {
        std::uint64_t v = rd.Var();
        if (v > 1'000'000'000) rd.Fail(std::string(what) + " is out of range");
        return int(v);
    };
    o.zombiesHit = count("the zombies hit");
    o.zombieCoins = count("the zombie coins");
    o.coins = count("the coins");
    std::uint64_t drive = rd.Var();
    // The limit is 72,000,000, which fits the 32-bit field.
    if (drive > kMaxFrames * 20) rd.Fail("the first driving step is out of range");
    r.driveStep = std::uint32_t(drive);
    r.wheelCount = int(rd.U8());
    // These checks come before the lists because the lists rely on them, and each tests ok() first
    // so as not to judge values from a failed read.
    if (rd.ok() && !SceneName(r.scene)) rd.Fail("'" + r.scene + "' is not a level section");
    if (rd.ok() && (r.carIndex > 3 || r.carIndexForBonus > 3)) rd.Fail("its car index is out of range");
    if (rd.ok() && r.wheelCount > ReplayPose::kMaxWheels) rd.Fail("its car has more wheels than a car can have");
    if (rd.ok() && !(Finite(o.distance) && Finite(o.averageSpeedKmh) && Finite(o.time) &&
                     std::isfinite(r.clockAccumulator) && std::isfinite(r.clockTime) &&
                     std::isfinite(r.clockFixedTime) && Finite(r.firstFrameScaledDt) && Finite(r.timeScale) &&
                     r.timeScale >= 0 && r.firstFrameScaledDt >= 0))
        rd.Fail("a number in it is not a number");
    if (rd.ok()) ReadFrameTimes(rd, r.frameTimes);
    if (rd.ok()) {
        std::uint64_t n = rd.Var();
        if (n > kMaxEvents || n * 2 > rd.left()) rd.Fail("it counts more presses than it holds");
        // Summed in 64 bits and compared with the frame count that way, so a value cut down to 32
        // bits cannot pass as a valid frame. The frame times must therefore be read before the
        // events.
        std::uint64_t frame = 0;
        for (std::uint64_t i = 0; i < n && rd.ok(); ++i) {
            frame += rd.Var();
            unsigned b = rd.U8();
            ReplayEvent e;
            e.frame = std::uint32_t(frame);
            unsigned control = b & 0x0f, phase = b >> 4;
            if (control >= unsigned(kReplayControlCount) || phase > unsigned(ReplayPhase::Update))
                rd.Fail("a press in it is of no known control");
            e.control = ReplayControl(control);
            e.phase = ReplayPhase(phase);
            if (e.phase == ReplayPhase::Step) e.step = std::uint8_t(rd.U8());
            if (frame >= r.frameTimes.size()) rd.Fail("a press in it comes after its last frame");
            r.events.push_back(e);
        }
    }
    if (rd.ok()) ReadPoses(rd, r);
    // The checksum is not part of this body, so a complete read leaves exactly nothing.
    if (rd.ok() && rd.left() != 0) rd.Fail("it has bytes after its end");
    if (!rd.ok()) {
        error = rd.error;
        r = Replay{};
        return false;
    }
    return true;
}

// Accepts lvl_1_1 to lvl_4_3 and nothing else. Decode relies on this before the name becomes part
// of a resource path in PhysicsFingerprint.
bool ReplayFile::SceneName(const std::string& s) {
    return s.size() == 7 && s.compare(0, 4, "lvl_") == 0 && s[4] >= '1' && s[4] <= '4' && s[5] == '_' && s[6] >= '1' &&
           s[6] <= '3';
}

// Hashes the name and contents of the physics settings, the scene and the car, then the fixed time
// step and the Box2D version. A change to any byte of these files, even in spacing, makes older
// replays count as recorded under other physics.
std::uint64_t ReplayFile::PhysicsFingerprint(const std::string& scene, int carIndex) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::string& file : {std::string("physics.json"), "scenes/" + scene + ".json",
                                    "prefabs/car_" + std::to_string(carIndex) + ".json"}) {
        Fnv64(h, file);
        Fnv64(h, ReadWhole(hw::Paths::Resource(file)));
    }
    const float step = hw::GameClock::kFixedDeltaTime;
    Fnv64(h, std::string_view(reinterpret_cast<const char*>(&step), sizeof step));
    const std::string box2d = "box2d " + std::to_string(b2_version.major) + "." + std::to_string(b2_version.minor) +
                              "." + std::to_string(b2_version.revision);
    Fnv64(h, box2d);
    return h;
}

// An empty result means the replay may be played. Either difference alone is enough to refuse it,
// so matching physics does not excuse another game version. The fingerprint is recomputed from the
// resource files on each call.
std::string ReplayFile::Incompatibility(const Replay& r) {
    const std::string here = HILLWRECK_VERSION;
    const bool otherVersion = r.gameVersion != here;
    const bool otherPhysics = r.physicsFingerprint != PhysicsFingerprint(r.scene, r.carIndex);
    if (!otherVersion && !otherPhysics) return {};
    std::string what = otherVersion ? "Hillwreck " + r.gameVersion : "this version of Hillwreck";
    if (otherPhysics) what += " with other physics";
    return "it was recorded by " + what + " (this is Hillwreck " + here +
           "); it would not play as it happened, so it is not played";
}
