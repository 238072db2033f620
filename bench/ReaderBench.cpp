// What reading an outside file costs as it grows: a skeleton whose bones hang in one long chain,
// every third one with a ragdoll body. Its time should grow with the bones, not with their square.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/SkeletonData.h"

namespace {

std::string Chain(int bones) {
    std::string list = R"({"name": "b0"})", bodies = R"("b0": {})";
    for (int i = 1; i < bones; ++i) {
        list += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + R"("})";
        if (i % 3 == 0) bodies += R"(, "b)" + std::to_string(i) + R"(": {})";
    }
    return R"({"bones": [)" + list + R"(], "slots": [{"name": "s", "bone": "b)" + std::to_string(bones - 1) +
           R"("}], "ragdoll": {"root": "b0", "bones": {)" + bodies + "}}}";
}

void ReadSkeletonChain(benchmark::State& state) {
    const std::string text = Chain(int(state.range(0)));
    for (auto _ : state) {
        hw::SkeletonReadResult r = hw::ReadSkeletonData(text, "chain.json");
        if (!r.data) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r.data);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReadSkeletonChain)->RangeMultiplier(10)->Range(200, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
