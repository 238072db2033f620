/*
 * Runs one level section without a window and prints its figures as a line of JSON. The command
 * line and any inputs file are checked completely before the game world is built, so those
 * mistakes return 2 without starting it. The world is then created, the chosen stage, section, car
 * and levels are set in the game's state, and PlaySection does the run. That order matters,
 * because creating the world resets the class-wide state those settings live in.
 */
#include "app/SimulateCommand.h"

#include <array>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/RunDriver.h"
#include "app/SectionRun.h"
#include "platform/core/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/util/JsonText.h"
#include "state/GameData.h"

namespace {

// The optional members stay empty when their option is not given, which keeps "not given" apart
// from a real value such as car 0. The defaults are applied where the values are used.
struct SimOptions {
    std::string scene;
    std::optional<std::string> dataDir;
    std::optional<long long> car;
    std::optional<std::array<int, 8>> levels;
    bool autopilot = false;
    std::optional<std::string> inputs;
    std::optional<double> maxSeconds;
    std::optional<long long> seed;
    bool dumpState = false;
};

const char* kUsage =
    "usage: hillwreck simulate SCENE [--data-dir DIR] [--car N] [--levels L0,...,L7]\n"
    "                          [--autopilot | --inputs FILE] [--max-seconds S] [--seed N] [--dump-state]\n";

// "8,3,3,10,8,3,6,6": a level for each of the eight upgrade kinds, each within its range.
std::string ReadLevels(const std::string& v, std::optional<std::array<int, 8>>& out) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at each comma and keeps empty parts, so "1,,2" gives three parts and a trailing comma
    // adds an empty last one. The count below therefore notices a missing or extra comma.
    for (;;) {
        size_t comma = v.find(',', start);
        parts.push_back(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (parts.size() != 8) return "--levels takes exactly eight levels, not '" + v + "'";
    std::array<int, 8> levels{};
    for (size_t k = 0; k < 8; ++k) {
        auto n = hw::ParseWholeNumber(parts[k]);
        // The range is tested on the wide number, before it is narrowed to int. Each kind has its
        // own maximum, and the message counts levels from 0 as the usage text does.
        if (!n || *n < 0 || *n > GameData::maxUpdateLevels[k])
            return "--levels: level " + std::to_string(k) + " must be 0 to " +
                   std::to_string(GameData::maxUpdateLevels[k]) + ", not '" + parts[k] + "'";
        levels[k] = int(*n);
    }
    // Set only once all eight have passed, so a refused list leaves out untouched.
    out = levels;
    return {};
}

// Returns the error text, or an empty string on success. Entries are appended as they are read, so
// after an error out may hold the ones before the bad entry; the caller gives up in that case.
// Messages number entries from 0.
std::string ReadInputs(const std::string& file, std::vector<RunDriver::TimedControl>& out) {
    std::string error;
    std::optional<nlohmann::json> doc = hw::ReadJsonFile(file, error);
    if (!doc) return error;
    const nlohmann::json& j = *doc;
    if (!j.is_array()) return file + ": expected a JSON list of [seconds, \"Control\"] pairs";
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        RunDriver::Control c;
        if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_string())
            return file + ": entry " + std::to_string(i) + " is not a [seconds, \"Control\"] pair";
        if (!RunDriver::ParseControl(e[1].get<std::string>(), c))
            return file + ": entry " + std::to_string(i) + ": unknown control '" + e[1].get<std::string>() +
                   "' (GasDown, GasUp, TurboDown, TurboUp, TurnLeft, TurnRight, TurnUp)";
        double t = e[0].get<double>();
        if (!std::isfinite(t) || t < 0) return file + ": entry " + std::to_string(i) + ": seconds must be 0 or more";
        out.push_back({t, c});
    }
    // The file may list its entries in any order. The stable sort keeps entries with equal times
    // in file order, so GasUp followed by GasDown at the same second stays that way round.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    return {};
}

}  // namespace

int RunSimulateCommand(const std::vector<std::string>& args) { return RunSimulateCommand(args, std::cout, std::cerr); }

int RunSimulateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SimOptions o;
    std::vector<std::string> words;
    hw::Options options;
    options.DataDir(o.dataDir)
        .Flag("--autopilot", o.autopilot)
        .Flag("--dump-state", o.dumpState)
        .Text("--inputs", "an inputs file", o.inputs)
        .WholeNumber("--car", "a car index 0 to 3", 0, 3, o.car)
        .Value("--levels", "eight upgrade levels", [&](const std::string& v) { return ReadLevels(v, o.levels); })
        .Value("--max-seconds", "a positive number of seconds",
               [&](const std::string& v) -> std::string {
                   auto n = hw::ParseNumber(v);
                   if (!n || *n <= 0) return "--max-seconds takes a positive number of seconds, not '" + v + "'";
                   o.maxSeconds = *n;
                   return {};
               })
        .WholeNumber("--seed", "a whole number", 0, std::numeric_limits<long long>::max(), o.seed)
        .Words(words);
    bool parsed = options.Parse(args);
    // A value here means the command ends now with that exit code; otherwise the words and options
    // are ready to use.
    if (auto exit = hw::ParseOutcome(options, parsed, "hillwreck simulate", kUsage, out, err)) return *exit;
    if (words.size() > 1) {
        err << "hillwreck simulate: one scene only, not also '" << words[1] << "'\n" << kUsage;
        return 2;
    }
    if (words.empty()) {
        err << "hillwreck simulate: which scene? (lvl_1_1 to lvl_4_3)\n" << kUsage;
        return 2;
    }
    o.scene = words[0];
    if (o.autopilot && o.inputs) {
        err << "hillwreck simulate: give --autopilot or --inputs, not both\n" << kUsage;
        return 2;
    }
    // A level section's scene: lvl_ + stage 1..4 + _ + section 1..3.
    const std::string& sc = o.scene;
    // The length is tested first, so the indexed characters exist. It also guarantees that the
    // digits taken from the name later are in range: lvl_3_2 gives stage 3 and section 2.
    bool isSection = sc.size() == 7 && sc.compare(0, 4, "lvl_") == 0 && sc[4] >= '1' && sc[4] <= '4' && sc[5] == '_' &&
                     sc[6] >= '1' && sc[6] <= '3';
    if (!isSection) {
        err << "hillwreck simulate: '" << o.scene << "' is not a level section (lvl_1_1 to lvl_4_3)\n";
        return 2;
    }
    std::vector<RunDriver::TimedControl> script;
    if (o.inputs)
        if (std::string e = ReadInputs(*o.inputs, script); !e.empty()) {
            err << "hillwreck simulate: " << e << "\n";
            return 2;
        }

    // Taken before the world is created, so wallSeconds covers the start-up as well as the run.
    auto wallStart = std::chrono::steady_clock::now();
    // Without --seed the seed is 1, so repeated commands start from the same random sequence. The
    // option accepts no negative number, so the cast keeps its value.
    HeadlessGame game(o.dataDir, std::uint64_t(o.seed.value_or(1)));
    hw::Engine& engine = game.engine();
    // As the menu and the play button would leave things.
    GameData::SetActualLevelId(sc[4] - '0');
    GameData::SetActualSectionId(sc[6] - '0');
    // The car is chosen before the levels, because the levels are stored for whichever car is
    // current. With --levels alone they go to the car already selected.
    if (o.car) GameData::SetActualCarIndex(int(*o.car));
    if (o.levels) GameData::SetUpgradeLevels(GameData::actualCarIndex, *o.levels);

    SectionRunSetup setup;
    setup.scene = o.scene;
    setup.autopilot = o.autopilot;
    setup.script = std::move(script);
    setup.maxSeconds = o.maxSeconds.value_or(600);
    std::string error;
    std::optional<nlohmann::ordered_json> played = PlaySection(engine, setup, error);
    if (!played) {
        err << "hillwreck simulate: " << error << "\n";
        return 1;
    }
    nlohmann::ordered_json& result = *played;
    // Added through the reference to the run's own object, which keeps insertion order, so it is
    // printed last.
    result["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << result.dump() << std::endl;
    // Printed as a second JSON line while game still exists; its destructor unloads the scenes, so
    // a later dump would no longer show the state the run left.
    if (o.dumpState) out << hw::ClassState::DumpAll().dump() << std::endl;
    return 0;
}
