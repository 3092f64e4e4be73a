#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds marbleknot with its default data and runs it. Arguments go to the program.
#
# It says what it does in a few lines: the packages it installs (only those
# missing), "building ..." with one line of progress when there is anything to
# build, then "starting". The compiler's own output
# goes to build/play/build.log and is shown only when the build fails. A second run
# with nothing to build starts the title at once.
set -euo pipefail
cd "$(dirname "$0")/.."
say() { echo "marbleknot: $*"; }

say "checking the packages it needs"
bash scripts/install-deps.sh

build=build/play
log=$build/build.log
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMK_TESTS=OFF -DMK_BENCH=OFF >/dev/null
fi
# The build's own lines go to the log; on the terminal, "building ..." once ninja has
# real work (the check of globbed folders that every run makes is none), then one
# progress line.
progress() {
  awk -v tty="$1" '
    /^\[[0-9]+\/[0-9]+\]/ && !/Re-checking globbed directories/ {
      if (!started) {
        print "marbleknot: building the title and its data (the first time takes several minutes) ..."
        started = 1
      }
      match($0, /^\[[0-9]+\/[0-9]+\]/)
      split(substr($0, 2, RLENGTH - 2), n, "/")
      line = sprintf("  %3d %% (%d of %d steps)", 100 * n[1] / n[2], n[1], n[2])
      if (tty) { printf "\r%s", line; fflush() } else if (n[1] == n[2]) print line
    }
    END { if (tty && started) print "" }'
}
tty=0
[ -t 1 ] && tty=1
if ! cmake --build "$build" --target marbleknot 2>&1 | tee "$log" | progress "$tty"; then
  echo "marbleknot: the build failed; the end of $log:" >&2
  tail -n 40 "$log" >&2
  exit 1
fi
say "starting"
exec "$build/shell/marbleknot" "$@"
