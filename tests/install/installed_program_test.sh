#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed copy runs from the install tree with no setting at all: it finds
# its data in share/marbleknot/ beside its bin/ folder (--paths shows it), keeps an
# installed copy's preferences in the user's own folder, plays a scripted headless
# run with no environment variables set, and writes nothing into the install tree;
# restool finds the installed font file.
#   installed_program_test.sh ROOT   (made by install_tree_test.sh)
set -euo pipefail
root=$1
source "$(dirname "$0")/common.sh"
bin=$root/usr/bin
data=$root/usr/share/marbleknot/
[ -x "$bin/marbleknot" ] || fail "no installed program in $bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
before=$(listing "$root")

# --paths, with a home folder of this test's own (finding the preference folder
# creates it, as a start would).
paths=$(bare HOME="$work/home" "$bin/marbleknot" --paths) || fail "--paths found no data: $paths"
echo "$paths"
grep -qxF "resource folder: $data" <<<"$paths" || fail "--paths does not name $data"
grep -qxF "preference file: $work/home/.config/marbleknot/Zozoziv.PRF" <<<"$paths" ||
  fail "an installed copy's preferences are not in the user's folder"

# A scripted headless run, started with no environment variables.
cat >"$work/script" <<SCRIPT
wait 3000
shot $work/home.png
key q ctrl
SCRIPT
bare "$bin/marbleknot" --headless --script "$work/script" --trace "$work/trace" --seed 1 2>"$work/err" ||
  { cat "$work/err"; fail "the headless run of the installed program failed"; }
grep -q '"event":"enter"' "$work/trace" || fail "the activity was not entered: $(cat "$work/trace")"
[ -s "$work/home.png" ] || fail "no picture of the screen"
if command -v convert >/dev/null; then
  mean=$(convert "$work/home.png" -colorspace Gray -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }' || fail "the screen is dark (mean $mean)"
  echo "headless screen brightness: $mean"
fi

# restool's text command draws with the installed font file.
bare "$bin/restool" text "Marbleknot" 0 200 40 "$work/text.png" >"$work/text.out" 2>"$work/text.err" ||
  fail "restool text failed: $(cat "$work/text.err")"
! grep -q "missing or damaged" "$work/text.err" || fail "restool did not find the installed font: $(cat "$work/text.err")"

[ "$before" = "$(listing "$root")" ] || fail "running the installed copy changed the install tree"
echo "ok: the installed copy runs without settings"
