#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The classroom lock under Xvfb with a window manager (openbox), on the default
# data: with --kiosk the title keeps the keyboard while it has the focus, so the
# window manager's Alt+Tab reaches the title (which ignores it) instead of moving
# the focus to another window, and Ctrl+Q does not end it. Without the lock the
# same Alt+Tab moves the focus away, which shows that the check can tell. Skipped
# (status 77) when Xvfb, openbox or the X tools are missing.
#   kiosk_xvfb_test.sh MARBLEKNOT   (the default data built beside it)
set -u
source "$(dirname "$0")/../support/x_window.sh"
program=$1
data=$(dirname "$program")
for tool in Xvfb openbox xdotool xprop xdpyinfo xmessage; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
for file in MrblKnt0.res MrblKnt4.res QORNFNT1.FON; do
  [ -f "$data/$file" ] || { echo "skipped: no default data beside the program ($file)"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
other_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -9 "$app_pid" 2>/dev/null
  [ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null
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
  exit 1
}

cp "$program" "$work/marbleknot"
for file in MrblKnt0.res MrblKnt4.res QORNFNT1.FON; do cp "$data/$file" "$work/"; done

start_xvfb 1024x768x24 "$work/xvfb.log" fail
export DISPLAY=$display
HOME=$work openbox --sm-disable >"$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 300); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

export QUORIN_REGISTRY=$work/registry.ini QUORIN_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work
export SDL_AUDIODRIVER=dummy
mkdir -p "$work/config"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Another window that Alt+Tab could give the focus to.
xmessage -geometry +10+10 "another program" >/dev/null 2>&1 &
other_pid=$!
for _ in $(seq 1 100); do xdotool search --name "xmessage" >/dev/null 2>&1 && break; sleep 0.1; done

# One run: $1 the program's arguments; $2 "kept" or "lost", where the focus must be
# after Alt+Tab.
run_case() {
  local args=$1 expected=$2 active
  case_name="marbleknot $args"
  rm -f "$work/trace.jsonl" "$work/Zozoziv.PRF" "$work/app.err"
  # shellcheck disable=SC2086
  (cd "$work" && exec ./marbleknot $args --seed 11 --trace "$work/trace.jsonl") >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  wait_for_title_window "$app_pid" fail
  sleep 4  # the fade and the welcome
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window" 2>/dev/null
  sleep 1
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$window" ] || fail "the title's window did not get the focus"
  xdotool key alt+Tab
  sleep 1
  active=$(xdotool getactivewindow 2>/dev/null)
  if [ "$expected" = kept ]; then
    [ "$active" = "$window" ] || fail "Alt+Tab took the focus from the locked title"
    xdotool key ctrl+q
    sleep 1
    kill -0 "$app_pid" 2>/dev/null || fail "Ctrl+Q ended the locked title"
    kill -TERM "$app_pid"
  else
    [ "$active" != "$window" ] || fail "Alt+Tab left the focus with the title without the lock: the check cannot tell"
    kill -TERM "$app_pid"
  fi
  wait_for_exit "$app_pid" 150 || fail "the program did not end within 15 s"
  app_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
  echo "ok: $case_name"
}

run_case "--kiosk" kept
run_case "--windowed" lost
