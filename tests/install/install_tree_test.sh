#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The install tree: `cmake --install` of the build folder into ROOT (as DESTDIR,
# prefix /usr, as a package is made) holds exactly the files of EXPECTED, the
# programs executable and everything else plain readable files. The other
# installed-copy tests use ROOT.
#   install_tree_test.sh BUILD_DIR ROOT EXPECTED
set -euo pipefail
build=$1
root=$2
expected=$3
source "$(dirname "$0")/common.sh"

rm -rf "$root"
mkdir -p "$(dirname "$root")"
DESTDIR=$root cmake --install "$build" --prefix /usr >"$root.log" 2>&1 || { cat "$root.log"; fail "cmake --install failed"; }
listing "$root" >"$root.files"
diff -u <(LC_ALL=C sort "$expected") "$root.files" || fail "the install tree differs from $expected (- expected, + installed)"

while read -r path; do
  mode=$(stat -c %a "$root/$path")
  case $path in
    usr/bin/*) want=755 ;;
    *) want=644 ;;
  esac
  [ "$mode" = "$want" ] || fail "$path has mode $mode, not $want"
done <"$root.files"
echo "ok: $(wc -l <"$root.files") files, as listed"
