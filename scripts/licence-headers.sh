#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the tree names its licence in one of its
# first three lines ("SPDX-License-Identifier: GPL-3.0-or-later"); the content
# files, fixtures and corpora are covered by debian/copyright instead.
#
#   scripts/licence-headers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
missing=0
while IFS= read -r -d '' f; do
  case "$f" in
    *.cpp|*.h|*.c|*.cc|*.sh|*.py|*.cmake|CMakeLists.txt|*/CMakeLists.txt) ;;
    *) continue ;;
  esac
  case "$f" in tests/fuzz/corpus/*) continue ;; esac
  if ! head -n 3 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
    echo "no licence line: $f" >&2
    missing=1
  fi
done < <(git ls-files -z --cached --others --exclude-standard 2>/dev/null || find . -type f -print0)
[ "$missing" = 0 ] && echo "every source file names its licence"
exit "$missing"
