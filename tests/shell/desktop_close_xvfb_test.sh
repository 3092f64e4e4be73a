#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Closing the desktop program while the walker steps, under Xvfb with a window
# manager (openbox), on the default data: Up is pressed, and 0.2 to 1.0 s later,
# while the press is answered and the walker steps, comes SIGTERM (what the launcher
# passes on from a session manager), Alt+F4, or a click on the window's close button
# (both of which make openbox ask the window to close, WM_DELETE_WINDOW). Each time
# the step is finished first ("move" in the trace), then the program leaves its
# module ("leave", the trace's last line), saves its preferences and ends with
# status 0. Skipped (status 77) when Xvfb, openbox or the X tools are missing.
#   desktop_close_xvfb_test.sh MARBLEKNOT   (the default data built beside it)
set -u
source "$(dirname "$0")/../support/x_window.sh"
program=$1
data=$(dirname "$program")
for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
for file in MrblKnt0.res MrblKnt4.res QORNFNT1.FON; do
  [ -f "$data/$file" ] || { echo "skipped: no default data beside the program ($file)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
case_name=""
fail() {
  echo "FAIL${case_name:+ ($case_name)}: $*"
  [ -s "$work/wm.log" ] && sed 's/^/  openbox: /' "$work/wm.log"
  [ -f "$work/app.err" ] && sed 's/^/  app: /' "$work/app.err"
  [ -f "$work/trace.jsonl" ] && grep -v '"lay"' "$work/trace.jsonl" | sed 's/^/  trace: /'
  exit 1
}

# The program and its data in one folder: its preferences are kept beside it.
cp "$program" "$work/marbleknot"
for file in MrblKnt0.res MrblKnt4.res QORNFNT1.FON; do cp "$data/$file" "$work/"; done

start_xvfb 1024x768x24 "$work/xvfb.log" fail
export DISPLAY=$display
# Its own home: nothing of the user's openbox settings or cache, and no second
# openbox of another test writing the same files.
HOME=$work openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

export QUORIN_REGISTRY=$work/registry.ini QUORIN_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/config"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

events() { grep -c "\"event\":\"$1\"" "$work/trace.jsonl" 2>/dev/null || true; }

# The window's close button: the right end of openbox's title bar (layout NLIMC),
# found from the window's place on the screen and the frame's extents.
click_close_button() {
  local info x y w extents left right top
  info=$(xwininfo -id "$window")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p')
  IFS=', ' read -r left right top _ <<<"$extents"
  [ -n "$top" ] && [ "$top" -gt 4 ] || fail "no title bar around the window (frame extents '$extents')"
  xdotool mousemove $((x + w + right - 4 - top / 2)) $((y - top / 2)) click 1
}

# One run: the program starts, Up is pressed once the module has faded in and
# greeted, and after $2 seconds comes the close of kind $1.
run_case() {
  local kind=$1 delay=$2
  case_name="$kind after ${delay}s"
  rm -f "$work/trace.jsonl" "$work/Zozoziv.PRF" "$work/app.err"
  (cd "$work" && exec ./marbleknot --windowed --seed 11 --trace "$work/trace.jsonl") >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  wait_for_title_window "$app_pid" fail
  for _ in $(seq 1 100); do [ "$(events enter)" -ge 1 ] && break; sleep 0.1; done
  [ "$(events enter)" -ge 1 ] || fail "the module was never entered"
  sleep 4  # the fade and the welcome
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" Up
  sleep "$delay"
  [ "$(events leave)" -eq 0 ] || fail "the program left its module before the close"
  case $kind in
    SIGTERM) kill -TERM "$app_pid" ;;
    Alt+F4) xdotool key alt+F4 ;;
    close-button) click_close_button ;;
  esac
  wait_for_exit "$app_pid" 150 || fail "the program did not end within 15 s"
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  [ "$(events move)" -ge 1 ] || fail "the step was not finished before the program ended"
  last=$(tail -n 1 "$work/trace.jsonl")
  case $last in *'"event":"leave"'*) ;; *) fail "traced after leaving the module: $last" ;; esac
  [ -s "$work/Zozoziv.PRF" ] || fail "the preferences were not saved"
  echo "ok: $case_name"
}

run_case SIGTERM 0.3
run_case SIGTERM 0.9
run_case Alt+F4 0.5
run_case close-button 0.7
