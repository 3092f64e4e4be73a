# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests that run the desktop program under Xvfb (sourced, not run).

# Sets $window to the X id of the title's window once it appears (up to 30 s, for a
# machine busy with other builds and tests). Calls
# the test's failure function $2 with a reason when the program (process $1) ends
# first or no window comes.
wait_for_title_window() {
  local pid=$1 on_fail=$2 caption="Tansel and Orrick Zuzodidovido Marbleknot"
  window=""
  for _ in $(seq 1 300); do
    window=$(xdotool search --name "$caption" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || "$on_fail" "the program ended before its window appeared"
    sleep 0.1
  done
  "$on_fail" "no window titled '$caption' appeared"
}

# Starts Xvfb with the screen geometry $1 (e.g. 1024x768x24), its output in the file
# $2, on a display number the server chooses itself (-displayfd: it takes the first
# free number under the lock-file rules, so two suites running at once never share
# a server). Sets $display (":N") and $xvfb_pid once the server accepts clients;
# calls the test's failure function $3 with a reason when it does not start.
# -noreset: the server does not start over when its last client (the readiness
# check) leaves; a program connecting during such a restart could be refused.
start_xvfb() {
  local geometry=$1 log=$2 on_fail=$3 number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$number_file" >"$log" 2>&1 &
  xvfb_pid=$!
  display=""
  for _ in $(seq 1 100); do
    if [ -s "$number_file" ]; then display=":$(head -n 1 "$number_file")"; break; fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$number_file"
  [ -n "$display" ] && DISPLAY=$display xdpyinfo >/dev/null 2>&1 || "$on_fail" "Xvfb did not start"
}

# Waits up to $2 tenths of a second for the program (process $1, started by this
# shell) to end. Sets $status to its exit status, or to "" when it still runs.
wait_for_exit() {
  local pid=$1 tenths=$2
  status=""
  for _ in $(seq 1 "$tenths"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}
