#!/usr/bin/env bash
# Builds and runs every test: the generated content checked against its generators (tools/),
# the Release build with Ninja and its tests, the kill test of the store, the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a bounded time, and a
# short run of the benchmarks. Bounded to fit a 2-core CI machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Each step says when it starts, in seconds since the first, so a slow step shows in CI's log.
step() { echo "== $1 (at ${SECONDS} s)"; }
fuzz_seconds=${HILLWRECK_FUZZ_SECONDS:-30}

step "Layers"
# Who may include whom, folder by folder (the table is in the script): no engine floor includes
# one above it, no engine folder a game folder, and no relative path leaves its folders.
python3 scripts/check-layers.py

step "Box2D is its upstream source with our patches"
third_party/box2d/vendor.sh --check

step "Changed lines keep the house style"
./scripts/check-format.sh

step "Generated content matches its generators"
python3 -m unittest discover -s tools/tests -t tools
python3 tools/generate.py --check

step "Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

step "The Debian package"
# Made from the Release build above (nothing is built again), checked as a distribution would,
# and played unpacked with the checkout's resources hidden.
./scripts/package.sh >/dev/null
./scripts/check-package.sh

step "Every header builds alone, without the precompiled headers"
# Syntax only, once each: a header that leans on what its includers bring fails here. The
# sources build without the precompiled headers in the sanitizer build below.
python3 scripts/check-includes.py build -j "$jobs" --headers-only

step "Kill test (100 kills of each scenario)"
./scripts/kill-test.sh --count 100 --jobs "$jobs"

step "Unit tests under ASan+UBSan"
# -O1 with line tables: a quicker build, and reports still name the lines. No precompiled
# headers: the one build that shows a source leaning on them for an include.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
  -DHILLWRECK_SANITIZE=ON -DHILLWRECK_BENCH=OFF -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
./build-asan/hillwreck_tests --gtest_brief=1

step "The main path in a real window, under ASan+UBSan"
# Memory errors and undefined behaviour stop the run; leaks are left to the headless runs above,
# since the system's GL driver leaves blocks that the leak checker cannot name once unloaded.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s "-screen 0 1280x720x24" \
  ./scripts/window-smoke.sh ./build-asan/hillwreck
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS

step "Fuzzing (${fuzz_seconds}s per target)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DHILLWRECK_FUZZ=ON -DHILLWRECK_TESTS=OFF -DHILLWRECK_BENCH=OFF >/dev/null
# The fuzz targets alone: the game built again with the fuzzer's instrumentation runs nowhere.
fuzz_targets=()
for src in fuzz/*.cpp; do fuzz_targets+=("$(basename "$src" .cpp)"); done
cmake --build build-fuzz -j "$jobs" --target "${fuzz_targets[@]}"
# Crash inputs and whole logs stay under build-fuzz/; a failing target shows its whole log.
mkdir -p build-fuzz/crashes build-fuzz/logs
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  corpus=build-fuzz/corpus/$name
  log=build-fuzz/logs/$name.log
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  if ./build-fuzz/"$name" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crashes/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "$name: $(grep -m1 -E '^stat::number_of_executed_units' "$log" || tail -n 1 "$log")"
  else
    cat "$log" >&2
    echo "$name failed; its input is under build-fuzz/crashes/, its log in $log" >&2
    exit 1
  fi
done

step "Benchmarks (smoke run)"
bench_out=$(./build/hillwreck_bench --benchmark_min_time=0.05 2>&1)
echo "$bench_out" | tail -n +4
if echo "$bench_out" | grep -q "ERROR OCCURRED"; then
  echo "A benchmark failed." >&2
  exit 1
fi
echo "All tests passed in ${SECONDS} s."
