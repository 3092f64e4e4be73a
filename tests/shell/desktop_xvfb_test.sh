#!/usr/bin/env bash
# The desktop build under Xvfb: a window appears, a picture of the screen is not
# black, and Ctrl+Q ends the program with status 0. Skipped (status 77) when Xvfb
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

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --window "$window" ctrl+q
wait_for_exit "$app_pid" 100 || fail "Ctrl+Q did not end the program"
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ok: window, picture and Ctrl+Q"
