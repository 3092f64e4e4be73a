# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the installed-copy tests.
fail() { echo "FAIL: $*"; exit 1; }

# Every file and link under a folder, relative to it, sorted.
listing() { (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort); }

# Runs a command with no environment at all, as a desktop's menu might; only the
# sanitizers' own settings (a sanitizer build) are passed on.
bare() {
  local keep=() v
  for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!v:-}" ] && keep+=("$v=${!v}")
  done
  env -i "${keep[@]}" "$@"
}
