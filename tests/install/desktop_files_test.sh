#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed desktop entry passes desktop-file-validate and the AppStream file
# appstreamcli validate; they name each other, the installed program and the
# installed icon, whose pictures have the sizes their folders say.
#   desktop_files_test.sh ROOT   (made by install_tree_test.sh)
set -euo pipefail
root=$1
source "$(dirname "$0")/common.sh"
for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
id=org.marbleknot.Marbleknot
share=$root/usr/share
entry=$share/applications/$id.desktop
meta=$share/metainfo/$id.metainfo.xml

desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
appstreamcli validate --no-net "$meta" || fail "appstreamcli refused $meta"

value() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
[ "$(value Icon)" = "$id" ] || fail "the entry's icon is not $id"
for exec in $(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry"); do
  [ -x "$root/usr/bin/$exec" ] || fail "the entry runs $exec, which is not installed"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "the AppStream file does not name $id.desktop"
grep -q "<id>$id</id>" "$meta" || fail "the AppStream id is not $id"

for png in "$share"/icons/hicolor/*/apps/$id.png; do
  folder=$(basename "$(dirname "$(dirname "$png")")")
  size=$(identify -format '%wx%h' "$png")
  [ "$size" = "$folder" ] || fail "$png is $size"
done
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
echo "ok: desktop entry, AppStream file and icons"
