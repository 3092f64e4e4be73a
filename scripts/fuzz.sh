#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every libFuzzer target for a longer while than CI does: for a person before
# a release, or a nightly job. Each target starts from a copy of its corpus in
# tests/fuzz/corpus/<name>/ (the repository's corpora are only read); inputs that
# make a target fail are kept in $FUZZ_BUILD/fuzz-artifacts/. At the end a table
# gives, per target, the inputs run, the inputs a second and whether it failed.
#
#   scripts/fuzz.sh [SECONDS]   seconds per target (default 300)
#
#   FUZZ_BUILD=DIR   the clang ASan + UBSan build with the fuzz targets
#                    (default build/asan); configured and built when missing
#   JOBS=N           targets fuzzed at once, and compile jobs (default: all cores)
#   TARGETS="a b"    only these targets (names without _fuzz)
#   KEEP_NEW=1       copy the inputs each run found into its corpus folder
#                    (libFuzzer's -merge, so only inputs that add coverage)
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-300}
FUZZ_BUILD=${FUZZ_BUILD:-build/asan}
JOBS=${JOBS:-$(nproc)}
ARTIFACTS=$FUZZ_BUILD/fuzz-artifacts

if ! ls "$FUZZ_BUILD"/tests/fuzz/*_fuzz >/dev/null 2>&1; then
  echo "== building the fuzz targets in $FUZZ_BUILD"
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_DEBUG="-O1 -gline-tables-only" \
    -DMK_SANITIZE=ON -DMK_FUZZ=ON -DMK_TESTS=OFF -DMK_BENCH=OFF >/dev/null
fi
names=()
if [ -n "${TARGETS:-}" ]; then
  for name in $TARGETS; do names+=("${name}_fuzz"); done
else
  for source in tests/fuzz/*_fuzz.cpp; do names+=("$(basename "$source" .cpp)"); done
fi
# Only the fuzz targets (and the libraries they link), not the programs and tools.
cmake --build "$FUZZ_BUILD" -j "$JOBS" --target "${names[@]}" >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("$FUZZ_BUILD/tests/fuzz/$name"); done

mkdir -p "$ARTIFACTS"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# One target: its corpus copied to a work folder, fuzzed for SECONDS_EACH, its
# final statistics written to $results/<name>.
fuzz_one() {
  local target=$1 name corpus work status=0
  name=$(basename "$target")
  corpus=tests/fuzz/corpus/${name%_fuzz}
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  "$target" -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$ARTIFACTS/$name-" "$work" >"$results/$name.log" 2>&1 || status=$?
  local runs rate
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$results/$name.log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$results/$name.log" | tail -n 1)
  printf '%-24s %12s %10s  %s\n' "$name" "${runs:-?}" "${rate:-?}" \
    "$([ "$status" = 0 ] && echo ok || echo "FAILED (see $ARTIFACTS and $name.log)")" >"$results/$name"
  if [ "$status" != 0 ]; then
    cp "$results/$name.log" "$ARTIFACTS/$name.log"
  elif [ "${KEEP_NEW:-0}" = 1 ] && [ -d "$corpus" ]; then
    "$target" -merge=1 "$corpus" "$work" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
  return "$status"
}

echo "== ${#targets[@]} targets, ${SECONDS_EACH} s each, $JOBS at once"
failed=0
running=0
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

printf '%-24s %12s %10s  %s\n' target inputs "inputs/s" result
total=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  cat "$results/$name"
  runs=$(awk '{print $2}' "$results/$name")
  [[ "$runs" =~ ^[0-9]+$ ]] && total=$((total + runs))
done
printf '%-24s %12s\n' total "$total"
exit "$failed"
