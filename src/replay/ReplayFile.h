#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What the player did that the car and the run's windows heard. The gun fires by itself, so it
// is no control of its own.
enum class ReplayControl : std::uint8_t { GasDown, GasUp, TurboDown, TurboUp, TurnLeft, TurnRight, TurnUp, Pause, Continue };
constexpr int kReplayControlCount = 9;

// Where in its frame a control was pressed: with the input (before the frame's physics steps),
// at the start of one of its physics steps, or in the frame's updates after them.
enum class ReplayPhase : std::uint8_t { Input, Step, Update };

struct ReplayEvent {
    std::uint32_t frame = 0;  // frames since the run's first
    ReplayPhase phase = ReplayPhase::Input;
    std::uint8_t step = 0;  // which physics step of the frame (Step only)
    ReplayControl control = ReplayControl::GasDown;
};

// What the result screen made of the run. Compared bit for bit with a replay's.
struct ReplayOutcome {
    bool finished = false;
    float distance = 0;
    float averageSpeedKmh = 0;
    float time = 0;
    int zombiesHit = 0;
    int zombieCoins = 0;
    int coins = 0;

    bool operator==(const ReplayOutcome&) const = default;
};

// The car's pose every few physics steps once it drives, for the ghost: the body (its angle
// unwrapped, so it turns on smoothly past a full turn) and each wheel's centre in the body's
// frame. Kept to centimetres and tenths of a degree in the file; the ghost turns its wheels by
// the way it rolls.
struct ReplayPose {
    static constexpr int kMaxWheels = 4;
    float x = 0, y = 0, angle = 0;
    std::array<float, kMaxWheels> wheelX{}, wheelY{};
};

// One run: everything that decides it, what the player pressed and when, and how it ended.
struct Replay {
    static constexpr std::uint16_t kFormatVersion = 1;
    static constexpr int kPoseEvery = 5;  // physics steps between two poses

    std::string gameVersion;
    std::uint64_t physicsFingerprint = 0;
    std::int64_t recordedAt = 0;  // seconds since 1970, UTC
    std::string scene;
    int carIndex = 0;
    std::array<int, 8> levels{};
    int carIndexForBonus = 0;
    std::uint64_t randomState = 0, randomInc = 0;
    // The game clock as the run's first frame began, that frame's scaled time and the time scale.
    double clockTime = 0, clockFixedTime = 0, clockAccumulator = 0;
    float firstFrameScaledDt = 0;
    float timeScale = 1;
    ReplayOutcome outcome;
    // Physics steps from the first to the one where the car first drove (its first gas press).
    std::uint32_t driveStep = 0;
    int wheelCount = 0;
    std::vector<float> frameTimes;  // each frame's real time, seconds
    std::vector<ReplayEvent> events;
    std::vector<ReplayPose> poses;  // from driveStep on, one every kPoseEvery steps
};

// The replay file: a small versioned binary format (docs/replay-format.md). Reading never
// trusts the file: every count, length and value is checked, and a checksum covers it whole.
class ReplayFile {
public:
    static std::string Encode(const Replay& replay);
    // False with `error` saying what is wrong with the bytes.
    static bool Decode(std::string_view bytes, Replay& out, std::string& error);

    // lvl_1_1 to lvl_4_3.
    static bool SceneName(const std::string& scene);
    // The physics a run of `scene` with car `carIndex` rests on: the layers' file, the
    // section's scene file, the car's prefab, the fixed step and the physics library's version.
    static std::uint64_t PhysicsFingerprint(const std::string& scene, int carIndex);
    // Why this build cannot play the replay as it happened; empty when it can.
    static std::string Incompatibility(const Replay& replay);

    // A frame time of the window: whole milliseconds, so the file keeps it in a byte or two.
    static float WholeMilliseconds(long long ms) { return float(double(ms) / 1000.0); }
};
