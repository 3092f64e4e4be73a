#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's pictures from the built title: free walk, guided walk with its
# clue board, and the adult options. Each is a scripted headless run on the default
# data (the same script, data and seed give the same picture), in a temporary
# folder, so no preference file of the user's is touched.
#
#   bash scripts/screenshots.sh [BUILD_DIR]    (default build/play, built if needed)
#
# The pictures land in docs/images/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/play}
[ -f "$build/build.ninja" ] ||
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMK_TESTS=OFF -DMK_BENCH=OFF >/dev/null
cmake --build "$build" --target marbleknot >/dev/null
program=$(readlink -f "$build/shell/marbleknot")
data=$(dirname "$program")
out=$PWD/docs/images
mkdir -p "$out"

# shoot NAME SCRIPT [trim]: runs SCRIPT (its last picture is called shot.png) and
# keeps that picture as docs/images/NAME.png; "trim" cuts away the black screen
# round a dialog (ImageMagick).
shoot() {
  local name=$1 script=$2 trim=${3:-} work
  work=$(mktemp -d)
  cp "$data"/MrblKnt*.res "$data"/QORNFNT1.FON "$work/"
  printf '%s' "$script" >"$work/run.script"
  (cd "$work" && env -u QUORIN_REGISTRY HOME="$work" XDG_CONFIG_HOME="$work/config" \
    "$program" --headless --script run.script --data "$work" --seed 11 >"$work/out.txt" 2>&1) ||
    { cat "$work/out.txt" >&2; rm -rf "$work"; echo "screenshots: the $name run failed" >&2; exit 1; }
  if [ "$trim" = trim ]; then
    convert "$work/shot.png" -bordercolor black -border 1 -trim +repage "$out/$name.png"
  else
    cp "$work/shot.png" "$out/$name.png"
  fi
  rm -rf "$work"
  echo "docs/images/$name.png"
}

# Free walk: a few steps on the field, a marble in sight.
shoot free-walk "wait 4000
click 456 349
wait 800
click 456 349
wait 800
click 492 373
wait 800
click 456 394
wait 800
key up
wait 900
key left
wait 900
shot shot.png
"
# Guided walk: the greeting over, the first clue on the board.
shoot guided-walk "wait 4000
click 608 24
wait 6000
shot shot.png
"
# The adult options, opened with Ctrl+Shift+A.
shoot adult-options "wait 3000
key a ctrl shift
wait 800
shot shot.png
" trim
