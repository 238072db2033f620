// Frame cost of the engine itself and the cost of reading a scene file of the same size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/FieldTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/util/Log.h"
#include "platform/util/Paths.h"
#include "scenes/GameTypes.h"

namespace {

// Each of the three bench components overrides a different frame callback with an empty body, so a
// timed frame shows the engine's dispatch and not their work. Their reflected fields differ in
// kind too: a float, an int and an object reference.
struct BenchA : hw::Component {
    float speed = 1;
    void Update() override {}
    static void Reflect(hw::Fields<BenchA>& f) { f("speed", &BenchA::speed); }
};
struct BenchB : hw::Component {
    int count = 0;
    void FixedUpdate() override {}
    static void Reflect(hw::Fields<BenchB>& f) { f("count", &BenchB::count); }
};
struct BenchC : hw::Component {
    hw::GameObject* other = nullptr;
    void LateUpdate() override {}
    static void Reflect(hw::Fields<BenchC>& f) { f("other", &BenchC::other); }
};
// Both benchmarks call this themselves, since a filter can run either one alone; registering
// therefore has to stand being repeated. The names must match the type strings that
// ThousandObjects writes.
void RegisterBenchTypes() {
    hw::RegisterComponent<BenchA>("BenchA");
    hw::RegisterComponent<BenchB>("BenchB");
    hw::RegisterComponent<BenchC>("BenchC");
}

// Object i refers by name to the one before it, and the first wraps round: Object 1 names Object
// 0, while Object 0 names Object 999, the last in the array, so one reference points forward.
nlohmann::json ThousandObjects() {
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        objects.push_back({{"name", "Object " + std::to_string(i)},
                           {"position", {i * 0.5, 0}},
                           {"components",
                            {{{"type", "BenchA"}, {"speed", i}},
                             {{"type", "BenchB"}, {"count", i}},
                             {{"type", "BenchC"}, {"other", "Object " + std::to_string(i == 0 ? 999 : i - 1)}}}}});
    // The double braces make a JSON object with one key, not an array: nlohmann reads a list of
    // pairs that start with strings as an object.
    return {{"objects", objects}};
}

void EmptyFrameThousandObjects(benchmark::State& state) {
    RegisterBenchTypes();
    hw::Log::SetEcho(false);
    hw::Engine engine;
    hw::Scene* s = engine.scenes().CreateScene("bench");
    for (int i = 0; i < 1000; ++i) {
        auto* o = s->CreateObject("Object " + std::to_string(i));
        o->AddComponent<BenchA>();
        o->AddComponent<BenchB>();
        o->AddComponent<BenchC>();
    }
    engine.RunFrames(2);
    for (auto _ : state) engine.RunFrame();
    state.counters["objects"] = 1000;
}
BENCHMARK(EmptyFrameThousandObjects)->Unit(benchmark::kMicrosecond);

void LoadSceneFileThousandObjects(benchmark::State& state) {
    RegisterBenchTypes();
    hw::Log::SetEcho(false);
    auto dir = std::filesystem::temp_directory_path() / "hillwreck-bench-scenes";
    std::filesystem::create_directories(dir / "scenes");
    {
        std::ofstream(dir / "scenes" / "thousand.json") << ThousandObjects().dump();
        std::ofstream(dir / "scenes" / "build.json") << R"({"scenes": ["thousand"]})";
    }
    // The resource directory holds for the whole process, so it is read before it is replaced and
    // put back for the benchmarks that follow.
    const std::filesystem::path gameResources = hw::Paths::ResourceDir();
    hw::Paths::SetResourceDir(dir);
    {
        // The engine lives only inside this block, so it is gone before the directory is switched
        // back and its files are deleted.
        hw::Engine engine;
        for (auto _ : state) {
            if (!engine.scenes().LoadSceneNow("thousand")) state.SkipWithError("the scene did not load");
        }
    }
    state.SetLabel("1000 objects, 3000 components");
    hw::Paths::SetResourceDir(gameResources);
    std::filesystem::remove_all(dir);
}
BENCHMARK(LoadSceneFileThousandObjects)->Unit(benchmark::kMillisecond);

}  // namespace

// The game's types are registered as the game registers them, before any benchmark runs.
int main(int argc, char** argv) {
    RegisterGameTypes();
    benchmark::Initialize(&argc, argv);
    // Initialize takes the library's own flags out of argv, so an argument still left here is
    // unknown and ends the program with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
