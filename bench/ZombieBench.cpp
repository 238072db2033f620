// Frame cost of zombies in view: walking on their skeletons' events, and thrown as ragdolls.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "level/LevelController.h"
#include "platform/core/ClassState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "vehicle/CameraFollow.h"
#include "zombies/Zombie.h"

namespace {

// The yard with `count` copies of its small zombie in a row in view, far enough from the car
// never to reach it while measured; `thrown` of them hit and lying as ragdolls.
void ZombiesInView(benchmark::State& state) {
    const int count = int(state.range(0)), thrown = int(state.range(1));
    auto dir = std::filesystem::temp_directory_path() / "hillwreck-bench-zombies";
    hw::PrefsStore::Close();
    hw::Paths::SetDataDir(dir);
    hw::Log::SetEcho(false);
    hw::ClassState::ResetAll();
    {
        hw::Engine engine;
        if (!engine.scenes().LoadSceneNow("zombie_yard")) {
            state.SkipWithError("the yard did not load");
            return;
        }
        CameraFollow* follow = LevelController::Instance->camerafollow;
        follow->SetEnabled(false);
        follow->gameCamera->transform().SetPosition({105, 3, -10});
        hw::Transform& all = hw::GameObject::Find("Zombies")->transform();
        for (hw::Transform* z : all.children()) z->gameObject()->SetActive(false);
        const hw::GameObject* small = all.Find("Small")->gameObject();
        std::vector<Zombie*> zombies;
        for (int i = 0; i < count; ++i) {
            hw::GameObject* copy = hw::Instantiate(small, {100.0f + 0.9f * float(i), 0, 0}, 0, &all);
            copy->SetActive(true);
            zombies.push_back(copy->GetComponent<Zombie>());
        }
        engine.RunFrames(3);
        for (int i = 0; i < thrown && i < count; ++i) zombies[size_t(i)]->HitZombie({0, 3000});
        engine.RunFrames(300);
        for (auto _ : state) engine.RunFrame();
    }
    state.counters["zombies"] = count;
    state.counters["thrown"] = thrown;
    hw::PrefsStore::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(ZombiesInView)->Args({0, 0})->Args({16, 0})->Args({16, 16})->Unit(benchmark::kMicrosecond);

}  // namespace
