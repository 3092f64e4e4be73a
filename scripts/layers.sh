#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include graph between the subsystem layers, and the check that each layer
# includes headers only of the layers below it.
#
#   scripts/layers.sh [--graph] [SOURCE_DIR]
#
# Without --graph: prints every include that reaches up (or sideways into another
# layer of the same rank) and exits 1 when there is one; the test suite runs it.
# With --graph: prints "layer -> layers it includes (number of includes)".
#
# A layer is a top-level folder and its rank is its place in the list below, lowest
# first; folders on one line share a rank and do not use each other. A folder's
# sub-folders belong to it. tools/ and tests/ sit on top and are not checked;
# launcher/ is a program of its own and includes only itself.
set -euo pipefail

ranks=(
  "base"
  "titledata"
  "platform"
  "resources progress"
  "graphics sound"
  "text"
  "sprites"
  "engine"
  "calls"
  "activity dialog"
  "shell"
)

graph=0
if [[ "${1:-}" == "--graph" ]]; then
  graph=1
  shift
fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

declare -A rank=([launcher]=99)
for i in "${!ranks[@]}"; do
  for dir in ${ranks[$i]}; do rank[$dir]=$i; done
done

# "from to file" for every quoted include of a header in another layer, in one
# awk pass over the sources.
edges() {
  local dirs=()
  for dir in "${!rank[@]}"; do
    if [[ -d "$dir" ]]; then dirs+=("$dir"); fi
  done
  find "${dirs[@]}" \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z | xargs -0 awk -v layers="${!rank[*]}" '
    BEGIN { n = split(layers, names, " "); for (i = 1; i <= n; i++) isLayer[names[i]] = 1 }
    function layer(path) {
      sub(/\/.*/, "", path)
      return (path in isLayer) ? path : ""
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
  elif (( ${rank[$to]} >= ${rank[$from]} )); then
    echo "$file: $from includes $to, which is not below it"
    bad=1
  fi
done <<< "$all"
if [[ $bad -eq 0 ]]; then echo "layering: every include goes down"; fi
exit $bad
