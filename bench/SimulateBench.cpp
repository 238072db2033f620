// How much faster than real time a whole section plays headless.
#include <benchmark/benchmark.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/SimulateCommand.h"

namespace {

// Runs the simulate command inside this process, with string streams in place of the console, and
// reads its figures back from the JSON it prints.
void SimulateSection(benchmark::State& state, const char* scene, const char* car) {
    double simulated = 0, wall = 0;
    std::string outcome;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunSimulateCommand({scene, "--autopilot", "--car", car, "--levels", "8,3,3,10,8,3,6,6"}, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        auto j = nlohmann::json::parse(out.str());
        simulated += j["simulatedSeconds"].get<double>();
        wall += j["wallSeconds"].get<double>();
        outcome = j["outcome"].get<std::string>();
    }
    // The totals are divided, not each iteration's ratio averaged: 120 simulated seconds in 2
    // seconds of wall time give 60.
    state.counters["realtimeFactor"] = wall > 0 ? simulated / wall : 0;
    // The sum goes in and kAvgIterations divides it by the iterations, which gives the seconds of
    // one run.
    state.counters["simulatedSeconds"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
    state.SetLabel(outcome);
}

// What a section costs before it plays: the data directory, the first start and the scene's
// load, with one frame run; part of every figure above, and most of a short run's. Here only
// the first run reads the skeleton and sprite files, which a fresh simulate process reads each
// time.
void SimulateSetUp(benchmark::State& state, const char* scene, const char* car) {
    for (auto _ : state) {
        std::ostringstream out, err;
        if (RunSimulateCommand({scene, "--autopilot", "--car", car, "--levels", "8,3,3,10,8,3,6,6", "--max-seconds",
                                "0.001"},
                               out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        state.SetIterationTime(nlohmann::json::parse(out.str())["wallSeconds"].get<double>());
    }
}

// Every section with its stage's car at full levels: the whole world of each, every zombie,
// stack and barrel in play.
BENCHMARK_CAPTURE(SimulateSection, lvl_1_1_car0_full, "lvl_1_1", "0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_1_2_car0_full, "lvl_1_2", "0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_1_3_car0_full, "lvl_1_3", "0")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_2_1_car1_full, "lvl_2_1", "1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_2_2_car1_full, "lvl_2_2", "1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_2_3_car1_full, "lvl_2_3", "1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_3_1_car2_full, "lvl_3_1", "2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_3_2_car2_full, "lvl_3_2", "2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_3_3_car2_full, "lvl_3_3", "2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_4_1_car3_full, "lvl_4_1", "3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_4_2_car3_full, "lvl_4_2", "3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSection, lvl_4_3_car3_full, "lvl_4_3", "3")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SimulateSetUp, lvl_4_3_car3, "lvl_4_3", "3")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
