#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every installed manual page renders without a warning from man and groff at 80
# columns (groff warns of a line it cannot break or fill), and has the sections a
# reader looks for.
#   man_pages_test.sh ROOT   (made by install_tree_test.sh)
set -euo pipefail
root=$1
source "$(dirname "$0")/common.sh"
command -v man >/dev/null || { echo "skipped: man is not installed"; exit 77; }
pages=("$root"/usr/share/man/man*/*.gz)
[ ${#pages[@]} -eq 3 ] || fail "expected 3 manual pages, found ${#pages[@]}"
for page in "${pages[@]}"; do
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
  text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -qx "$section" <<<"$text" || fail "$page has no $section section"
  done
  echo "ok: $(basename "$page")"
done
