#include "app/SimulateCommand.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/RunDriver.h"
#include "level/Finish.h"
#include "level/LevelController.h"
#include "level/RunStats.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/ClassState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/Random.h"
#include "replay/ReplayLibrary.h"
#include "state/CoinManager.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "vehicle/CarController.h"

namespace {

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
        if (!n || *n < 0 || *n > GameData::maxUpdateLevels[k])
            return "--levels: level " + std::to_string(k) + " must be 0 to " +
                   std::to_string(GameData::maxUpdateLevels[k]) + ", not '" + parts[k] + "'";
        levels[k] = int(*n);
    }
    out = levels;
    return {};
}

std::string ReadInputs(const std::string& file, std::vector<RunDriver::TimedControl>& out) {
    std::ifstream in(file);
    if (!in) return file + ": cannot be read";
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return file + ": expected a JSON list of [seconds, \"Control\"] pairs";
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
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.seconds < b.seconds; });
    return {};
}

// A fresh directory of our own when none is given.
std::filesystem::path TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hillwreck-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / "hillwreck-sim";
    return pattern;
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

    auto wallStart = std::chrono::steady_clock::now();
    bool ownDir = !o.dataDir;
    std::filesystem::path dir = o.dataDir ? std::filesystem::path(*o.dataDir) : TempDataDir();
    hw::PrefsStore::Close();
    hw::Paths::SetDataDir(dir);
    hw::Log::SetEcho(false);
    hw::Log::SetFile(dir / "log.txt");
    if (ownDir) hw::PrefsStore::OpenThrowaway();
    hw::ClassState::ResetAll();
    // Nothing of a run on no save outlives the command, its replay neither.
    ReplayLibrary::keepsRuns = !ownDir;
    hw::Random::Seed(std::uint64_t(o.seed.value_or(1)));

    // The world alone: nothing asks what a window would draw.
    hw::EngineOptions engineOptions;
    engineOptions.drawQueries = false;
    hw::Engine engine(engineOptions);
    // As the menu and the play button would leave things.
    GameController::RunBootstrap();
    GameData::SetActualLevelId(sc[4] - '0');
    GameData::SetActualSectionId(sc[6] - '0');
    if (o.car) GameData::SetActualCarIndex(int(*o.car));
    if (o.levels) GameData::SetUpgradeLevels(GameData::actualCarIndex, *o.levels);

    hw::GameObject* driverObject = engine.scenes().dontDestroyScene()->CreateObject("RunDriver");
    auto* driver = driverObject->AddComponent<RunDriver>();
    driver->autopilot = o.autopilot;
    driver->script = std::move(script);

    if (!engine.scenes().LoadSceneNow(o.scene)) {
        err << "hillwreck simulate: " << engine.scenes().lastError() << "\n";
        return 1;
    }
    LevelController* run = LevelController::Instance.get();
    if (!run || !run->carController) {
        err << "hillwreck simulate: the scene '" << o.scene << "' has no run controller with a car\n";
        return 1;
    }
    // Slow motion is counted in real seconds: the frames the game spent below normal speed.
    double slowMotionSeconds = 0;
    auto frame = [&] {
        engine.RunFrame();
        if (engine.clock().timeScale() < 1) slowMotionSeconds += engine.clock().unscaledDeltaTime();
    };
    while (!LevelController::isGameover && engine.clock().time() < o.maxSeconds.value_or(600)) frame();
    // A few more frames so that what the end of a run sets off has happened.
    if (LevelController::isGameover)
        for (int i = 0; i < 3; ++i) frame();
    // The run's figures as the run left them; the result screen then pays its coins as its
    // count-up begins (and reads the speed in km/h from there on).
    const float runAverageSpeed = LevelController::averageSpeed;
    LevelUIController* ui = run->levelUIController;
    if (LevelController::isGameover && ui)
        for (int i = 0; i < 30 * 10 && !ui->canSkip; ++i) frame();

    std::string outcome = "timeout";
    if (LevelController::isGameover) {
        Finish* finish = run->finishPosition ? run->finishPosition->GetComponent<Finish>() : nullptr;
        outcome = finish && finish->finished() ? "finished" : "lost";
    }
    float start = run->startPosition->transform().position().x;
    float distance = LevelController::isGameover ? LevelController::distance
                                                  : std::fabs(run->carController->transform().position().x - start);
    const bool paid = ui && ui->canSkip;
    nlohmann::ordered_json result = {
        {"outcome", outcome},
        {"distance", distance},
        {"averageSpeed", LevelController::isGameover ? runAverageSpeed
                                                      : (run->runTime() > 0 ? distance / run->runTime() : 0.0f)},
        {"time", run->runTime()},
        {"zombiesHit", LevelController::zombiesHit},
        {"zombieCoins", LevelController::zombieCoins},
        {"fuelLeft", run->carController->fuelAmount},
        {"cratesBroken", RunStats::cratesBroken},
        {"barrelsExploded", RunStats::barrelsExploded},
        {"zombiesByKind", RunStats::zombiesByKind},
        {"slowMotionSeconds", slowMotionSeconds},
        {"sectionLength", run->finishPosition->transform().position().x - start},
        {"coinsEarned", paid ? ui->totalCoins : 0},
        {"resultRows", paid ? nlohmann::ordered_json{{"distanceCoins", ui->distanceCoins},
                                                     {"zombieCoins", ui->zombieCoins},
                                                     {"averageSpeedKmh", LevelController::averageSpeed},
                                                     {"averageSpeedCoins", ui->averageSpeedCoins},
                                                     {"distanceDiff", ui->distanceDiff},
                                                     {"zombiesHitDiff", ui->zombiesHitDiff},
                                                     {"avgSpeedDiff", ui->avgSpeedDiff}}
                            : nlohmann::ordered_json::object()},
        {"balance", CoinManager::coins},
        {"simulatedSeconds", engine.clock().time()},
        {"wallSeconds", std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count()},
    };
    out << result.dump() << std::endl;
    if (o.dumpState) out << hw::ClassState::DumpAll().dump() << std::endl;
    engine.scenes().UnloadAll();
    hw::PrefsStore::Close();
    hw::Log::CloseFile();
    if (ownDir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return 0;
}
