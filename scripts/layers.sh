#!/bin/bash
# The include graph between the subsystem layers, and the check that each layer
# includes headers only of the layers below it.
#
#   scripts/layers.sh [--graph] [SOURCE_DIR]
#
# Without --graph: prints every include that reaches up (or sideways into another
# layer of the same rank) and exits 1 when there is one; the test suite runs it.
# With --graph: prints "layer -> layers it includes (number of includes)".
# The layers, lowest first (sprites/calls is the activity call interface, above the
# engine; tools/ and tests/ sit on top and are not checked; launcher/ includes only
# itself):
#   0 platform  1 resources  2 graphics, sound  3 text  4 sprites  5 engine
#   6 sprites/calls  7 activity, shell/dialog  8 shell
# (shell/dialog is the dialog toolkit, which the shell's dialogs are made with.)
set -euo pipefail

graph=0
if [[ "${1:-}" == "--graph" ]]; then
  graph=1
  shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# "from to file" for every quoted include of a header in another layer, in one
# awk pass over the sources.
edges() {
  local dirs=()
  for dir in platform resources graphics sound text sprites engine activity shell launcher; do
    if [[ -d "$dir" ]]; then dirs+=("$dir"); fi
  done
  find "${dirs[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 awk '
    function layer(path) {
      if (path ~ /^sprites\/calls\//) return "sprites/calls"
      if (path ~ /^shell\/dialog\//) return "shell/dialog"
      if (path ~ /^(platform|resources|graphics|sound|text|sprites|engine|activity|shell|launcher)\//) {
        sub(/\/.*/, "", path)
        return path
      }
      return ""
    }
    /^[ \t]*#[ \t]*include[ \t]*"/ {
      inc = $0
      sub(/^[^"]*"/, "", inc)
      sub(/".*/, "", inc)
      from = layer(FILENAME)
      to = layer(inc)
      if (to != "" && to != from) print from, to, FILENAME
    }'
}

rank_of() {
  case "$1" in
    platform) echo 0 ;;
    resources) echo 1 ;;
    graphics | sound) echo 2 ;;
    text) echo 3 ;;
    sprites) echo 4 ;;
    engine) echo 5 ;;
    sprites/calls) echo 6 ;;
    activity | shell/dialog) echo 7 ;;
    shell) echo 8 ;;
    *) echo 99 ;;
  esac
}

all=$(edges)

if [[ $graph -eq 1 ]]; then
  echo "$all" | awk 'NF { n[$1 " -> " $2]++ } END { for (k in n) print k " (" n[k] ")" }' | sort
  exit 0
fi

bad=0
while read -r from to file; do
  if [[ -z "${from:-}" ]]; then continue; fi
  if [[ "$from" == launcher ]]; then
    echo "$file: launcher includes $to (it shares no code with marbleknot)"
    bad=1
  elif (( $(rank_of "$to") >= $(rank_of "$from") )); then
    echo "$file: $from includes $to, which is not below it"
    bad=1
  fi
done <<< "$all"
if [[ $bad -eq 0 ]]; then echo "layering: every include goes down"; fi
exit $bad
