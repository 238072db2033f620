#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunDriver.h"

namespace hw {
class Engine;
}

// The headless world of one command, from a fresh start: the data folder given (or a throwaway
// one of its own, removed at the end, with the store kept in memory), every class-wide value
// reset, the random draws from `seed`, an engine that asks nothing of a window, and the game's
// start-up as the menu leaves it.
class HeadlessGame {
public:
    HeadlessGame(const std::optional<std::string>& dataDir, std::uint64_t seed);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;
    hw::Engine& engine() { return *engine_; }

private:
    bool ownDir_;
    std::filesystem::path dir_;
    std::unique_ptr<hw::Engine> engine_;
};

// One headless run of a level section, as `simulate` and `campaign` play it: the section loads
// with the stored car and levels, the driver presses the controls until the run ends and the
// result screen has paid its coins (or `maxSeconds` of game time pass), and the run's figures
// are read back. The caller has opened the store and set the section in the game's state.
struct SectionRunSetup {
    std::string scene;
    bool autopilot = false;
    std::vector<RunDriver::TimedControl> script;
    double maxSeconds = 600;
};

// The run's figures in the order `simulate` prints them (outcome, distance, ... simulatedSeconds),
// or nullopt with `error` when the section cannot be played.
std::optional<nlohmann::ordered_json> PlaySection(hw::Engine& engine, const SectionRunSetup& setup, std::string& error);
