#!/usr/bin/env bash
# Builds and runs every test: the generated sections and sprites checked against their tools,
# the Release build with Ninja and its tests, the unit tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, each fuzz target for a bounded time, and a
# short run of the benchmarks. Bounded to fit a 2-core CI machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
fuzz_seconds=${HILLWRECK_FUZZ_SECONDS:-30}

echo "== Generated content matches its tools"
python3 -m unittest discover -s tools -p 'test_*.py'
python3 tools/levelgen.py --check
python3 tools/make_sprites.py --check

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 600

echo "== Unit tests under ASan+UBSan"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHILLWRECK_SANITIZE=ON \
  -DHILLWRECK_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./build-asan/hillwreck_tests --gtest_brief=1

echo "== Fuzzing (${fuzz_seconds}s per target)"
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHILLWRECK_FUZZ=ON -DHILLWRECK_TESTS=OFF -DHILLWRECK_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  ./build-fuzz/"$name" -max_total_time="$fuzz_seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" 2>&1 | tail -n 2
done

echo "== Benchmarks (smoke run)"
bench_out=$(./build/hillwreck_bench --benchmark_min_time=0.05 2>&1)
echo "$bench_out" | tail -n +4
if echo "$bench_out" | grep -q "ERROR OCCURRED"; then
  echo "A benchmark failed." >&2
  exit 1
fi
echo "All tests passed."
