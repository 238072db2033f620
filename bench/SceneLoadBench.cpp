// What loading the largest section costs, and where: reading its file (the loading thread's
// part), reading and waking it at once (what a load at once costs the main thread), and making
// the pictures of its first frames for a 1280 x 720 window (the loading thread's warm-up).
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/util/Log.h"
#include "platform/window/ScenePictures.h"

namespace {

constexpr const char* kSection = "lvl_4_3";

void ReadSection(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    int objects = 0;
    for (auto _ : state) {
        hw::SceneReadResult r = hw::ReadSceneFile(kSection, 0);
        if (!r.scene) state.SkipWithError(r.error.c_str());
        objects = r.scene ? r.scene->objectCount() : 0;
    }
    state.counters["objects"] = objects;
}
BENCHMARK(ReadSection)->Unit(benchmark::kMillisecond);

void LoadSectionAtOnce(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    for (auto _ : state) {
        if (!engine.scenes().LoadSceneNow(kSection)) state.SkipWithError("the section did not load");
        // Untimed, as the game goes on between loads: a frame starts the section, it goes and a
        // frame flushes what it left, so each load starts from an engine with nothing piled up.
        state.PauseTiming();
        engine.RunFrame();
        engine.scenes().UnloadSceneNow(kSection);
        engine.RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadSectionAtOnce)->Unit(benchmark::kMillisecond);

void SectionPictures(benchmark::State& state) {
    hw::Log::SetEcho(false);
    hw::Engine engine;
    hw::SceneReadResult r = hw::ReadSceneFile(kSection, 0);
    if (!r.scene) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    long long pixels = 0;
    std::size_t pictures = 0;
    for (auto _ : state) {
        auto store = std::make_shared<hw::PreparedPictures>();
        auto batch = std::make_shared<hw::PreparedPictures::Batch>();
        auto keys = hw::ClaimPictures(*store, hw::PicturesOfScene(*r.scene, 1280, 720), *batch);
        pictures = keys.size();
        hw::RasteriseClaimed(*store, std::move(keys), batch);
        pixels = batch->rasterised;
    }
    state.counters["pictures"] = double(pictures);
    state.counters["megapixels"] = double(pixels) / 1e6;
}
BENCHMARK(SectionPictures)->Unit(benchmark::kMillisecond);

}  // namespace
