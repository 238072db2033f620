// What the game's own code adds to Box2D's stepping: the full frames of a section played by the
// autopilot against the same world stepped with nothing but b2World::Step.
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/RunDriver.h"
#include "level/LevelController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "platform/util/Random.h"
#include "state/GameController.h"
#include "state/GameData.h"
#include "vehicle/CarController.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Box2D's own timing of the world's steps over a stretch of play. A FixedUpdate sees the profile
// of the step before it: the first one of the stretch sees a step from before, and the last
// step is noted when the stretch ends.
struct StepProfile : hw::Component {
    const b2World* world = nullptr;
    double ms = 0;
    void Begin() {
        ms = 0;
        counting_ = true;
        skip_ = true;
    }
    double End() {
        FixedUpdate();
        counting_ = false;
        return ms;
    }
    void FixedUpdate() override {
        if (!counting_ || !world) return;
        if (!skip_) ms += double(world->GetProfile().step);
        skip_ = false;
    }

private:
    bool counting_ = false, skip_ = false;
};

// lvl_3_3 with car 2 fully upgraded and the autopilot driving, set up as the simulate command
// does, in a fresh data directory of its own.
class Section {
public:
    Section() {
        std::string pattern = (std::filesystem::temp_directory_path() / "hillwreck-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        hw::PrefsStore::Close();
        hw::Paths::SetDataDir(dir_);
        hw::Log::SetEcho(false);
        hw::ClassState::ResetAll();
        hw::Random::Seed(1);
        engine_ = std::make_unique<hw::Engine>();
        // The game leaves Box2D's own timing off; this comparison reads it.
        hw::PhysicsWorld::SetStepProfiling(true);
        GameController::RunBootstrap();
        GameData::SetActualLevelId(3);
        GameData::SetActualSectionId(3);
        GameData::SetActualCarIndex(2);
        GameData::SetUpgradeLevels(2, {8, 3, 3, 10, 8, 3, 6, 6});
        hw::GameObject* keep = engine_->scenes().dontDestroyScene()->CreateObject("RunDriver");
        keep->AddComponent<RunDriver>()->autopilot = true;
        profile_ = keep->AddComponent<StepProfile>();
        loaded_ = !dir_.empty() && engine_->scenes().LoadSceneNow("lvl_3_3") && LevelController::Instance.get() &&
                  LevelController::Instance.get()->carController;
        if (loaded_) profile_->world = &world();
    }
    ~Section() {
        engine_->scenes().UnloadAll();
        engine_.reset();
        hw::PhysicsWorld::SetStepProfiling(false);
        hw::PrefsStore::Close();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }

    bool loaded() const { return loaded_; }
    b2World& world() { return hw::PhysicsWorld::Of(*LevelController::Instance.get()->gameObject()->scene()).world(); }
    hw::Vec2 carPosition() const { return LevelController::Instance.get()->carController->transform().position().xy(); }
    long fixedSteps() const { return std::lround(engine_->clock().fixedTime() / hw::GameClock::kFixedDeltaTime); }

    // Plays whole frames until this many fixed steps have run since the load.
    void PlayUntilStep(long step) {
        while (fixedSteps() < step && !LevelController::isGameover) engine_->RunFrame();
    }
    // As PlayUntilStep; returns the milliseconds Box2D's profile gives its steps on the way.
    double PlayProfiled(long step) {
        profile_->Begin();
        PlayUntilStep(step);
        return profile_->End();
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<hw::Engine> engine_;
    StepProfile* profile_ = nullptr;
    bool loaded_ = false;
};

// Each iteration loads the section twice and plays both up to the same point of the run (the
// run is deterministic, which the car's position checks): one then plays on for a stretch of
// full frames, the other takes the same number of bare b2World::Step calls. Iterations go round
// several points of the run so hills, jumps and the turbo all count.
void PhysicsOverhead(benchmark::State& state) {
    const long stretch = state.range(0);
    constexpr long kStarts[] = {50, 250, 450, 650, 850, 1050, 1250, 1450, 1650, 1850, 2050};
    double game = 0, raw = 0, inGameBox2d = 0;
    long steps = 0, round = 0;
    for (auto _ : state) {
        long start = kStarts[round++ % std::size(kStarts)];
        double gameSeconds = 0;
        long n = 0;
        hw::Vec2 at;
        {
            Section s;
            if (!s.loaded()) {
                state.SkipWithError("lvl_3_3 did not load with its car");
                return;
            }
            s.PlayUntilStep(start);
            at = s.carPosition();
            long before = s.fixedSteps();
            auto t0 = Clock::now();
            inGameBox2d += s.PlayProfiled(start + stretch) / 1000;
            gameSeconds = SecondsSince(t0);
            n = s.fixedSteps() - before;
        }
        {
            Section s;
            if (s.loaded()) s.PlayUntilStep(start);
            if (!s.loaded() || s.carPosition() != at) {
                state.SkipWithError("the second load of the section did not reach the same point of the run");
                return;
            }
            b2World& w = s.world();
            auto t0 = Clock::now();
            for (long i = 0; i < n; ++i) w.Step(0.02f, 8, 3);
            raw += SecondsSince(t0);
        }
        game += gameSeconds;
        steps += n;
        state.SetIterationTime(gameSeconds);
    }
    auto perStep = [&](double seconds) { return steps > 0 ? seconds / double(steps) * 1e6 : 0; };
    state.counters["gameUsPerStep"] = perStep(game);
    state.counters["rawUsPerStep"] = perStep(raw);
    state.counters["ratio"] = raw > 0 ? game / raw : 0;
    // Against Box2D's own timing (in whole microseconds) of the very steps the game took. What
    // the game's moves make Box2D do in its step (a static wall moved every frame has its new
    // pairs looked for) counts as Box2D's here, and as the game's in the ratio above.
    state.counters["inGameBox2dUsPerStep"] = perStep(inGameBox2d);
    state.counters["ratioToInGameBox2d"] = inGameBox2d > 0 ? game / inGameBox2d : 0;
}
BENCHMARK(PhysicsOverhead)->Arg(100)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
