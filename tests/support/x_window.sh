# Shared by the tests that run the desktop program under Xvfb (sourced, not run).

# Sets $window to the X id of the title's window once it appears (up to 10 s). Calls
# the test's failure function $2 with a reason when the program (process $1) ends
# first or no window comes.
wait_for_title_window() {
  local pid=$1 on_fail=$2 caption="Tansel and Orrick Zuzodidovido Marbleknot"
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "$caption" 2>/dev/null | head -n 1)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || "$on_fail" "the program ended before its window appeared"
    sleep 0.1
  done
  "$on_fail" "no window titled '$caption' appeared"
}
