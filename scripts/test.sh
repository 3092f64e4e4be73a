#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test, in three builds:
#   1. gcc, warnings as errors: every unit, scenario and tool test, the slow
#      real-time ones (real sleeps, Xvfb desktops) included.
#   2. clang with AddressSanitizer and UndefinedBehaviorSanitizer: the same tests
#      but the slow ones, then every libFuzzer target from the same build.
#   3. ThreadSanitizer: only the mixer's stress test and the libraries it links.
# CI builds carry no debug information beyond line tables (sanitizer reports
# still name files and lines); every stage prints its wall and CPU time.
#
#   FUZZ_SECONDS=N   time per fuzz target (default 10); JOBS of them run at once
#   JOBS=N           parallel compile, test and fuzz jobs (default: all cores)
#   UNITY_BATCH=N    sources compiled together as one unit (default 0: all of a
#                    target's; 1 compiles each source alone, as a developer's
#                    build does)
#   SKIP_SANITIZE=1  leave out the sanitizer build's tests
#   SKIP_FUZZ=1      leave out the fuzz targets (with SKIP_SANITIZE=1 too, the
#                    sanitizer build is left out altogether)
#   SKIP_TSAN=1      leave out the ThreadSanitizer run of the mixer's stress test
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

JOBS=${JOBS:-$(nproc)}
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
UNITY_BATCH=${UNITY_BATCH:-0}
export CTEST_OUTPUT_ON_FAILURE=1

# --- stage timing: wall seconds and CPU seconds (user + sys of finished children)
CLK_TCK=$(getconf CLK_TCK)
stage_name=""
stage_wall=0
stage_cpu=0
summary=()
child_cpu() {
  local -a st
  read -r -a st </proc/$$/stat
  echo $(( (st[15] + st[16]) / CLK_TCK ))
}
stage_end() {
  [ -n "$stage_name" ] || return 0
  local wall=$(( SECONDS - stage_wall )) cpu=$(( $(child_cpu) - stage_cpu ))
  summary+=("$(printf '%-40s %5d s wall %6d s CPU' "$stage_name" "$wall" "$cpu")")
  echo "-- $stage_name: ${wall} s wall, ${cpu} s CPU"
  stage_name=""
}
stage() {
  stage_end
  stage_name=$1
  stage_wall=$SECONDS
  stage_cpu=$(child_cpu)
  echo "== $1"
}
print_summary() {
  stage_end
  echo "== stages (load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
  printf '%s\n' "${summary[@]}"
  printf '%-40s %5d s wall %6d s CPU\n' "total" "$SECONDS" "$(child_cpu)"
}
trap print_summary EXIT

run_ctest() {
  ctest --test-dir "$1" -j "$JOBS" --timeout 600 "${@:2}"
}

# Every build links with lld: the sanitizer build's programs link in a third of
# the time the default linker takes. Every build is a unity build: the sources of
# a library or test program are compiled together as one unit, so that the
# headers they share are parsed once per target instead of once per source (a
# developer's build compiles them one by one; names do not clash either way). On
# the gcc build, whole targets took 16 % less compile time than units of 8
# sources and 6 % less than units of 16.
configure() {
  cmake -S . -B "$@" -G Ninja -DMK_BENCH=OFF -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
    -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE="$UNITY_BATCH" >/dev/null
}

# --- 1. gcc, warnings as errors, benchmarks compiled (not run) so they keep
# building. -O2 as a release build has it: some warnings
# (maybe-uninitialized, array bounds) need the optimizer. The test programs' own
# sources, which hold little but GoogleTest's expansions, are compiled at -Og (it
# keeps the flow warnings, at two thirds of the compile time) with GoogleTest's
# header precompiled.
stage "build: gcc, warnings as errors"
configure build/ci -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DMK_WERROR=ON -DMK_BENCH=ON \
  -DMK_TEST_COMPILE_OPTIONS=-Og -DMK_PCH=ON
cmake --build build/ci -j "$JOBS"
stage "tests: gcc (all)"
run_ctest build/ci

# --- 2. clang, AddressSanitizer + UndefinedBehaviorSanitizer, libFuzzer targets.
# -O1 keeps the sanitizers' slowdown small and compiles faster than -O2; the test
# programs' own sources, run once, are compiled at -O0, with GoogleTest's header
# precompiled. Asserts stay on.
if [ "${SKIP_SANITIZE:-0}" != 1 ] || [ "${SKIP_FUZZ:-0}" != 1 ]; then
  fuzz=ON tests=ON
  [ "${SKIP_FUZZ:-0}" = 1 ] && fuzz=OFF
  [ "${SKIP_SANITIZE:-0}" = 1 ] && tests=OFF
  stage "build: clang, ASan + UBSan + fuzz targets"
  CC=clang CXX=clang++ configure build/asan -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DMK_TEST_COMPILE_OPTIONS=-O0 -DMK_PCH=ON -DMK_SANITIZE=ON -DMK_FUZZ=$fuzz -DMK_TESTS=$tests
  cmake --build build/asan -j "$JOBS"
fi

# The data builder ran once under the sanitizers for this build's own data; the
# tests that run it again to compare the output (it must not depend on anything
# but its sources) do so in the gcc build only: three more runs under ASan would
# check nothing the first one did not.
REBUILD_TESTS='TwoBuildsFromTheSameSourcesAreByteIdentical|ASecondBuildWritesTheSameFiles'
if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
  stage "tests: ASan + UBSan (all but slow)"
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    UBSAN_OPTIONS=print_stacktrace=1 run_ctest build/asan -LE slow -E "$REBUILD_TESTS"
fi

# One fuzz target for FUZZ_SECONDS on a copy of its corpus; the last lines of its
# output, or all of its report when it finds a fault (the input is kept in
# build/asan/fuzz-artifacts/).
fuzz_one() {
  local target=$1 name corpus work status=0
  name=$(basename "$target")
  corpus=tests/fuzz/corpus/${name%_fuzz}
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  mkdir -p build/asan/fuzz-artifacts
  "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix=build/asan/fuzz-artifacts/"$name"- "$work" >"$work.log" 2>&1 || status=$?
  if [ "$status" = 0 ]; then
    echo "-- $name: $(grep -E '^Done [0-9]+ runs' "$work.log" | tail -n 1)"
  else
    echo "-- $name FAILED (status $status)"
    tail -n 80 "$work.log"
  fi
  rm -rf "$work" "$work.log"
  return "$status"
}
export -f fuzz_one
export FUZZ_SECONDS

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  stage "fuzz targets, ${FUZZ_SECONDS}s each, $JOBS at once"
  ls build/asan/tests/fuzz/*_fuzz >/dev/null
  printf '%s\n' build/asan/tests/fuzz/*_fuzz | xargs -P "$JOBS" -I{} bash -c 'fuzz_one "$1"' _ {}
fi

# --- 3. ThreadSanitizer: the mixer's stress test, built alone.
if [ "${SKIP_TSAN:-0}" != 1 ]; then
  stage "build + run: mixer stress test under ThreadSanitizer"
  configure build/tsan -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELEASE="-O1 -g1 -DNDEBUG" -DMK_TSAN=ON
  cmake --build build/tsan -j "$JOBS" --target mixer_stress_tests
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" build/tsan/tests/sound/mixer_stress_tests
fi
