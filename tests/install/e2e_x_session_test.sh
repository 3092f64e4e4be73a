#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# End to end in a real X session: Xvfb with a window manager (openbox), the
# installed program started from the install tree as a user starts it (by name,
# from PATH), free walk played with mouse clicks on the map's arrow buttons onto a
# marble (the trace confirms the collection), Ctrl+Shift+A for the adult options
# (a dialog, when one shows, is cancelled with Escape), and Ctrl+Q ending the
# program with status 0. The screen's pictures are kept in ARTEFACTS. Skipped
# (status 77) when Xvfb or the X tools are not installed.
#   e2e_x_session_test.sh ROOT ARTEFACTS   (ROOT made by install_tree_test.sh)
set -uo pipefail
source "$(dirname "$0")/../support/x_window.sh"
root=$1
artefacts=$2
source "$(dirname "$0")/common.sh"
for tool in Xvfb xdotool xdpyinfo xprop import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x "$root/usr/bin/marbleknot" ] || fail "no installed program in $root/usr/bin"
rm -rf "$artefacts"
mkdir -p "$artefacts"
work=$(mktemp -d)
pids=()
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
report() { [ -f "$work/app.err" ] && sed 's/^/  app: /' "$work/app.err"; fail "$*"; }
shot() { import -window root "$artefacts/$1.png" 2>/dev/null || report "cannot take the picture $1"; }
brightness() { convert "$artefacts/$1.png" -colorspace Gray -format '%[fx:mean]' info:; }

# --- The X session: the server on a display number of its own, a window manager.
# The title's own size: its full-screen picture then covers the screen one for one,
# so a point of the view is the same point of the screen.
xvfb_pid=""
start_xvfb 640x480x24 "$work/xvfb.log" fail
pids+=("$xvfb_pid")
export DISPLAY=$display
if command -v openbox >/dev/null; then
  openbox --sm-disable >"$work/wm.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 1 150); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"
  echo "window manager: openbox"
else
  echo "window manager: none (openbox is not installed)"
fi

# --- The installed program, as a user starts it: by name, with a home of its own.
mkdir -p "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work PATH=$root/usr/bin:$PATH
unset QUORIN_REGISTRY QUORIN_CONFIG_DIR XDG_CONFIG_HOME
export SDL_AUDIODRIVER=dummy  # no sound card here
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
trace=$work/trace.jsonl
seed=1
marbleknot --seed "$seed" --trace "$trace" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!

wait_for_title_window "$app_pid" report

# Waits up to $2 tenths of a second for the trace to hold $1 lines of an event.
count() { grep -c "\"event\":\"$1\"" "$trace" 2>/dev/null || true; }
await() {
  local _
  for _ in $(seq 1 "$2"); do
    [ "$(count "$1")" -ge "$3" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || report "the program ended while waiting for '$1'"
    sleep 0.1
  done
  return 1
}
await lay 100 1 || report "no marbles were laid: $(cat "$trace" 2>/dev/null)"
sleep 2  # the scene fades in
shot 1-free-walk
echo "screen brightness at the start: $(brightness 1-free-walk)"

# --- Free walk: the nearest marble, reached with the map's arrows, across and then
# along. The walker starts at (4, 4); y grows to the north.
num() { sed -n "s/.*\"$1\":\([0-9-]*\).*/\1/p"; }
best=""
while read -r line; do
  x=$(num x <<<"$line"); y=$(num y <<<"$line")
  [ -n "$x" ] && [ -n "$y" ] || continue
  d=$(( (x > 4 ? x - 4 : 4 - x) + (y > 4 ? y - 4 : 4 - y) ))
  [ "$d" -gt 0 ] || continue
  if [ -z "$best" ] || [ "$d" -lt "${best%% *}" ]; then best="$d $x $y"; fi
done < <(grep '"event":"lay"' "$trace" | grep '"colour"')
[ -n "$best" ] || report "no marble to walk to"
read -r _ tx ty <<<"$best"
echo "walking from (4, 4) to the marble at ($tx, $ty)"
# The arrows' places on the screen: north, east, south, west.
declare -A arrow=([0]="456 347" [1]="491 372" [2]="456 394" [3]="420 372")
presses=()
for ((i = 4; i < tx; i++)); do presses+=(1); done
for ((i = 4; i > tx; i--)); do presses+=(3); done
for ((i = 4; i < ty; i++)); do presses+=(0); done
for ((i = 4; i > ty; i--)); do presses+=(2); done
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
answered=0
for button in "${presses[@]}"; do
  read -r px py <<<"${arrow[$button]}"
  # No --sync: it waits for a move, and the second press of an arrow moves nothing.
  xdotool mousemove "$px" "$py" sleep 0.1 click 1
  answered=$((answered + 1))
  await_both() { [ $(( $(count move) + $(count refused) )) -ge "$answered" ]; }
  for _ in $(seq 1 50); do await_both && break; sleep 0.1; done
  await_both || report "the click on arrow $button at ($px, $py) did not move the walker"
  [ "$(count refused)" -eq 0 ] || report "the walker bumped into something: $(grep refused "$trace")"
  sleep 0.3
done
# The marble walked to is collected (others crossed on the way may be too).
target="\"event\":\"collect\",\"x\":$tx,\"y\":$ty,"
for _ in $(seq 1 50); do grep -qF "$target" "$trace" && break; sleep 0.1; done
grep -F "$target" "$trace" || report "the marble at ($tx, $ty) was not collected: $(tail -n 5 "$trace")"
sleep 1
shot 2-collected

# --- The adult options: Ctrl+Shift+A fades the scene out and shows the options. The
# dialog is drawn on the title's own screen in the classic 3-D look, whose face colour
# (static grey #C0C0C0) the title's art never uses: a screen with much of it shows the
# dialog, which Escape cancels. Either way the game must come back and go on.
grey() { convert "$artefacts/$1.png" -fill black +opaque '#C0C0C0' -fill white -opaque '#C0C0C0' \
           -format '%[fx:round(mean*w*h)]' info:; }
bright() { awk -v m="$(brightness "$1")" 'BEGIN { exit !(m > 0.1) }'; }
# Takes pictures as $1 every half second, up to $2 of them, until "$3" holds.
watch_screen() {
  local _
  for _ in $(seq 1 "$2"); do
    sleep 0.5
    kill -0 "$app_pid" 2>/dev/null || report "the program ended during the adult options"
    shot "$1"
    eval "$3" && return 0
  done
  return 1
}
# The title drops keys while it is busy (a sound or speech after the collection), as
# it would for an adult: the chord is pressed again, up to three times.
enters=$(count enter)
shown=""
for _ in 1 2 3; do
  xdotool key --window "$window" ctrl+shift+a
  if watch_screen 3-adult-options 16 '[ "$(grey 3-adult-options)" -gt 5000 ] || { [ "$(count enter)" -gt "$enters" ] && bright 3-adult-options; }'; then
    shown=1
    break
  fi
done
[ -n "$shown" ] || report "neither the options dialog nor the game showed after Ctrl+Shift+A"
if [ "$(grey 3-adult-options)" -gt 5000 ]; then
  echo "adult options: the dialog is shown ($(grey 3-adult-options) pixels of its face); cancelling it with Escape"
  xdotool key --window "$window" Escape
  watch_screen 4-after-options 40 '[ "$(grey 4-after-options)" -le 5000 ] && bright 4-after-options' ||
    report "the game did not come back after Escape in the options dialog"
else
  # STEP TO REVISIT once the adult options dialog has landed: until then the key
  # chord fades the scene out and starts it again, and this checks that the game
  # comes back and goes on.
  echo "adult options: no dialog on the screen (the title has none yet); the game came back"
  cp "$artefacts/3-adult-options.png" "$artefacts/4-after-options.png"
fi
echo "screen brightness after the options: $(brightness 4-after-options)"

# --- Ctrl+Q ends the program with status 0.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
# Pressed again while the title is busy and drops it (the scene's start sounds).
status=""
for _ in 1 2 3; do
  xdotool key --window "$window" ctrl+q
  wait_for_exit "$app_pid" 60 && break
done
[ -n "$status" ] || report "Ctrl+Q did not end the program"
app_pid=""
[ "$status" -eq 0 ] || report "the program ended with status $status"
cp "$trace" "$artefacts/trace.jsonl"
echo "ok: played in an X session; pictures and trace in $artefacts"
