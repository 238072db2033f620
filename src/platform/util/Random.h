#pragma once
#include <cstdint>
#include <vector>

namespace hw {

// One stream of random numbers (PCG32), seedable so runs repeat.
class RandomStream {
public:
    void Seed(std::uint64_t seed);
    // Whole numbers from min up to, not including, max (min when max <= min).
    int Range(int min, int max);
    // Numbers from min to max, both ends included.
    float Range(float min, float max);
    // 0 to 1, both included.
    float value();
    std::uint32_t NextU32();

    // Tests pin a chance by its boundary draws: the next draw of exactly this range gives this
    // result (pins of one range in the order pinned) without touching the stream; draws of other
    // ranges go on as before. A result outside its range is not pinned (false).
    bool Pin(int min, int max, int result);
    bool Pin(float min, float max, float result);
    void ClearPins() { pins_.clear(); }
    bool pinsLeft() const { return !pins_.empty(); }
    // The whole state, so a replay can start where a run started.
    struct State {
        std::uint64_t state, inc;
    };
    State GetState() const { return {state_, inc_}; }
    void SetState(State s) { state_ = s.state, inc_ = s.inc; }

private:
    struct Pinned {
        bool whole;
        double min, max, result;
    };
    bool TakePin(bool whole, double min, double max, double& result);

    std::uint64_t state_ = 0x853c49e6748fea9bULL;
    std::uint64_t inc_ = 0xda3e39cb94b95bdbULL;
    std::vector<Pinned> pins_;
};

// The game's one random generator, seedable so simulations repeat.
class Random {
public:
    static void Seed(std::uint64_t seed) { Gen().Seed(seed); }
    static int Range(int min, int max) { return Gen().Range(min, max); }
    static float Range(float min, float max) { return Gen().Range(min, max); }
    static float value() { return Gen().value(); }
    static std::uint32_t NextU32() { return Gen().NextU32(); }
    // The game's stream itself (tests pin its draws).
    static RandomStream& Stream() { return Gen(); }
    static RandomStream::State GetState() { return Gen().GetState(); }
    static void SetState(RandomStream::State s) { Gen().SetState(s); }

private:
    static RandomStream& Gen();
};

}  // namespace hw
