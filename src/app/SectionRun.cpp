#include "app/SectionRun.h"

#include <stdlib.h>

#include <cmath>
#include <system_error>

#include "level/Finish.h"
#include "level/LevelController.h"
#include "level/RunStats.h"
#include "level_ui/LevelUIController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/Random.h"
#include "replay/ReplayLibrary.h"
#include "state/CoinManager.h"
#include "state/GameController.h"
#include "vehicle/CarController.h"

namespace {

// A fresh directory of our own when none is given.
std::filesystem::path TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hillwreck-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / "hillwreck-sim";
    return pattern;
}

// One driver for every run of the process: it survives the loads, and starts afresh each run.
RunDriver& Driver(hw::Engine& engine) {
    hw::Scene* kept = engine.scenes().dontDestroyScene();
    for (const auto& o : kept->objects())
        if (auto* d = o->GetComponent<RunDriver>()) return *d;
    return *kept->CreateObject("RunDriver")->AddComponent<RunDriver>();
}

}  // namespace

HeadlessGame::HeadlessGame(const std::optional<std::string>& dataDir, std::uint64_t seed)
    : ownDir_(!dataDir), dir_(dataDir ? std::filesystem::path(*dataDir) : TempDataDir()) {
    hw::PrefsStore::Close();
    hw::Paths::SetDataDir(dir_);
    hw::Log::SetEcho(false);
    hw::Log::SetFile(dir_ / "log.txt");
    if (ownDir_) hw::PrefsStore::OpenThrowaway();
    hw::ClassState::ResetAll();
    // Nothing of a run on no save outlives the command, its replay neither.
    ReplayLibrary::keepsRuns = !ownDir_;
    hw::Random::Seed(seed);
    // Run after run in one process (the campaign, a benchmark): each scene file is parsed once.
    hw::KeepParsedSceneFiles(true);
    // The world alone: nothing asks what a window would draw.
    hw::EngineOptions options;
    options.drawQueries = false;
    engine_ = std::make_unique<hw::Engine>(options);
    GameController::RunBootstrap();
}

HeadlessGame::~HeadlessGame() {
    engine_->scenes().UnloadAll();
    engine_.reset();
    hw::PrefsStore::Close();
    hw::Log::CloseFile();
    if (ownDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
}

std::optional<nlohmann::ordered_json> PlaySection(hw::Engine& engine, const SectionRunSetup& setup, std::string& error) {
    RunDriver& driver = Driver(engine);
    driver.Restart(setup.autopilot, setup.script);

    if (!engine.scenes().LoadSceneNow(setup.scene)) {
        error = engine.scenes().lastError();
        return std::nullopt;
    }
    LevelController* run = LevelController::Instance.get();
    if (!run || !run->carController) {
        error = "the scene '" + setup.scene + "' has no run controller with a car";
        return std::nullopt;
    }
    // The game's clock runs on from run to run; this run's seconds count from here.
    const double startedAt = engine.clock().time();
    auto runSeconds = [&] { return engine.clock().time() - startedAt; };
    // Slow motion is counted in real seconds: the frames the game spent below normal speed.
    double slowMotionSeconds = 0;
    auto frame = [&] {
        engine.RunFrame();
        if (engine.clock().timeScale() < 1) slowMotionSeconds += engine.clock().unscaledDeltaTime();
    };
    while (!LevelController::isGameover && runSeconds() < setup.maxSeconds) frame();
    // A few more frames so that what the end of a run sets off has happened.
    if (LevelController::isGameover)
        for (int i = 0; i < 3; ++i) frame();
    // The run's figures as the run left them; the result screen then pays its coins as its
    // count-up begins (and reads the speed in km/h from there on).
    const float runAverageSpeed = LevelController::averageSpeed;
    LevelUIController* ui = run->levelUIController;
    if (LevelController::isGameover && ui)
        for (int i = 0; i < 30 * 10 && !ui->canSkip; ++i) frame();

    // How the run ended, as the result screen shows it: a car that stopped too slow and then
    // rolled into the finish trigger lost its run.
    std::string outcome = "timeout";
    if (LevelController::isGameover) {
        Finish* finish = run->finishPosition ? run->finishPosition->GetComponent<Finish>() : nullptr;
        const bool finished = ui ? ui->resultScreen == 2 : finish && finish->finished();
        outcome = finished ? "finished" : "lost";
    }
    float start = run->startPosition->transform().position().x;
    float distance = LevelController::isGameover ? LevelController::distance
                                                  : std::fabs(run->carController->transform().position().x - start);
    const bool paid = ui && ui->canSkip;
    // The kinds that were hit: every kind in the section has its counter from the start.
    std::map<std::string, int> zombiesByKind;
    for (const auto& [kind, hits] : RunStats::zombiesByKind)
        if (hits > 0) zombiesByKind.emplace(kind, hits);
    return nlohmann::ordered_json{
        {"outcome", outcome},
        {"distance", distance},
        {"averageSpeed",
         LevelController::isGameover ? runAverageSpeed : (run->runTime() > 0 ? distance / run->runTime() : 0.0f)},
        {"time", run->runTime()},
        {"zombiesHit", LevelController::zombiesHit},
        {"zombieCoins", LevelController::zombieCoins},
        {"fuelLeft", run->carController->fuelAmount},
        {"cratesBroken", RunStats::cratesBroken},
        {"barrelsExploded", RunStats::barrelsExploded},
        {"zombiesByKind", zombiesByKind},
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
        {"simulatedSeconds", runSeconds()},
    };
}
