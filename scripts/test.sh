#!/usr/bin/env bash
# Builds everything and runs every test: a warnings-as-errors build with the unit,
# scenario and tool tests; the fuzz targets for a short while each (clang's
# libFuzzer); the mixer's stress test under ThreadSanitizer; and the whole test
# suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   FUZZ_SECONDS=N   time per fuzz target (default 10)
#   SKIP_SANITIZE=1  leave out the sanitizer build (quicker local runs)
#   SKIP_FUZZ=1      leave out the fuzz build
#   SKIP_TSAN=1      leave out the ThreadSanitizer run of the mixer's stress test
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
export CTEST_OUTPUT_ON_FAILURE=1

run_ctest() {
  ctest --test-dir "$1" -j "$JOBS" --timeout 600 "${@:2}"
}

echo "== build: warnings as errors"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMK_WERROR=ON >/dev/null
cmake --build build/ci -j "$JOBS"
run_ctest build/ci

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  echo "== fuzz targets, ${FUZZ_SECONDS}s each"
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMK_FUZZ=ON -DMK_TESTS=OFF -DMK_BENCH=OFF >/dev/null
  cmake --build build/fuzz -j "$JOBS"
  for target in build/fuzz/tests/fuzz/*_fuzz; do
    name=$(basename "$target")
    corpus=tests/fuzz/corpus/${name%_fuzz}
    work=$(mktemp -d)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "-- $name"
    "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>&1 | tail -n 2
    rm -rf "$work"
  done
fi

if [ "${SKIP_TSAN:-0}" != 1 ]; then
  echo "== mixer stress test under ThreadSanitizer"
  cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMK_TSAN=ON -DMK_BENCH=OFF >/dev/null
  cmake --build build/tsan -j "$JOBS" --target mixer_stress_tests
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/tests/sound/mixer_stress_tests
fi

if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMK_SANITIZE=ON -DMK_BENCH=OFF >/dev/null
  cmake --build build/asan -j "$JOBS"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest build/asan
fi
