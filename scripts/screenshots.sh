#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The title's screenshots for software centres and web pages, made by a scripted
# headless run of the built program on its default data: free walk at the start,
# after a few steps, and guided walk. Each is also written at twice the size
# (nearest pixel, as the title scales its picture), the size AppStream asks for.
#
#   bash scripts/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, BUILD_DIR/screenshots)
#
# The AppStream file lists no screenshots while the project has no website to
# publish them at (it wants https addresses); these are the pictures to publish.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$build/screenshots}
program=$build/shell/marbleknot
[ -x "$program" ] || { echo "screenshots: build $program first" >&2; exit 1; }
mkdir -p "$out"
out=$(readlink -f "$out")
script=$(mktemp)
trap 'rm -f "$script"' EXIT
# The map's arrows: east twice, north once; then the footprints badge for guided walk.
cat >"$script" <<SCRIPT
wait 3000
shot $out/free-walk.png
click 491 372
wait 1500
click 491 372
wait 1500
click 456 347
wait 2500
shot $out/free-walk-steps.png
click 608 24
wait 6000
shot $out/guided-walk.png
key q ctrl
SCRIPT
"$program" --headless --script "$script" --data "$build/shell" --seed 1 2>/dev/null
for name in free-walk free-walk-steps guided-walk; do
  if command -v convert >/dev/null; then
    convert "$out/$name.png" -filter point -resize 200% "$out/$name-1280x960.png"
  fi
  echo "$out/$name.png"
done
