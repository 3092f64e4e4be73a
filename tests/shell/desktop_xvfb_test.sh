#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop build under Xvfb: a window appears, a picture of the screen is not
# black, a second copy brings the first one's window back and ends with status 1
# and one line, and Ctrl+Q ends the program with status 0. Skipped (status 77) when Xvfb
# or the X tools are not installed.
#   desktop_xvfb_test.sh MARBLEKNOT MK_SMALL_TITLE
set -u
source "$(dirname "$0")/../support/x_window.sh"
program=$1
maketitle=$2
for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/app.err" ] && sed 's/^/  app: /' "$work/app.err"; exit 1; }

# The program and its data in one folder, as an installed copy keeps them.
cp "$program" "$work/marbleknot"
"$maketitle" "$work" || fail "cannot write the title data"

# The X server, on a display number of its own.
start_xvfb 1024x768x24 "$work/xvfb.log" fail

# Settings and lock files of this run only.
export DISPLAY=$display
export QUORIN_REGISTRY=$work/registry.ini QUORIN_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/config"
# The desktop libraries (SDL's D-Bus connection) keep a few blocks for the whole
# process; this test is about the window and its keys, so leak checking is left to
# the other tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work" && exec ./marbleknot) >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

wait_for_title_window "$app_pid" fail

# Let the home module fade in, then look at the screen.
sleep 3
import -window root "$work/screen.png" || fail "cannot take a picture of the screen"
mean=$(convert "$work/screen.png" -colorspace Gray -format '%[fx:mean]' info:)
echo "screen brightness: $mean"
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || fail "the screen is black (mean $mean)"

# A second copy while the first runs: the first one's window comes back (hidden
# here, as a minimised window is without a window manager), the second says so
# in one line on standard error and ends with status 1; the first plays on.
xdotool windowunmap --sync "$window" || fail "cannot hide the first window"
second_status=0
(cd "$work" && exec timeout 30 ./marbleknot) >"$work/second.out" 2>"$work/second.err" || second_status=$?
[ "$second_status" -eq 1 ] || fail "the second copy ended with status $second_status: $(cat "$work/second.err")"
second_said=$(cat "$work/second.err")
[ "$(wc -l <"$work/second.err")" -eq 1 ] && [[ "$second_said" == "marbleknot: already running"* ]] ||
  fail "the second copy said: '$second_said'"
for _ in $(seq 1 50); do
  xwininfo -id "$window" | grep -q "Map State: IsViewable" && break
  sleep 0.1
done
xwininfo -id "$window" | grep -q "Map State: IsViewable" || fail "the first copy's window was not brought back"
kill -0 "$app_pid" 2>/dev/null || fail "the first copy ended"
echo "second copy: $second_said"
# The window lost the keyboard focus while hidden. SDL takes a focus it gets back
# a moment later (200 ms) and then reads which keys are down, which would drop the
# Ctrl of a Ctrl+Q sent before: give the focus back and let it settle first.
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 1

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --window "$window" ctrl+q
wait_for_exit "$app_pid" 100 || fail "Ctrl+Q did not end the program"
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"

# No sound device: the title says so in its own one line, and nothing of the sound
# library underneath reaches standard error. ALSA is made to look for a card that
# no machine has.
(cd "$work" && SDL_AUDIODRIVER=alsa ALSA_CARD=marbleknot-no-such-card exec ./marbleknot) \
  >"$work/nosound.out" 2>"$work/nosound.err" &
app_pid=$!
wait_for_title_window "$app_pid" fail
# Ctrl+Q once the title has the focus; a busy machine may take a while to start
# the module, so it is asked again until the program ends.
ended=0
for _ in $(seq 1 15); do
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" ctrl+q
  if wait_for_exit "$app_pid" 20; then ended=1; break; fi
done
[ "$ended" = 1 ] || fail "Ctrl+Q did not end the program without sound"
app_pid=""
[ "$status" -eq 0 ] || fail "the program without sound ended with status $status"
# (This folder has no font file, which the title says in a line of its own.)
nosound_said=$(grep 'sound' "$work/nosound.err" || true)
[ "$(grep -c 'sound' "$work/nosound.err")" -eq 1 ] && [[ "$nosound_said" == "marbleknot: no sound output ("* ]] ||
  fail "without a sound device it said: '$(cat "$work/nosound.err")'"
! grep -v '^marbleknot: ' "$work/nosound.err" ||
  fail "lines not of the title's own reached standard error without a sound device"
echo "no sound device: $nosound_said"
echo "ok: window, picture, second copy, Ctrl+Q and no sound device"
