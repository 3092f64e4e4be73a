#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian changelog of the package from NEWS.md: one entry a version,
# newest first, as NEWS.md lists them.
#
#   scripts/changelog.sh NEWS.md PACKAGE "MAINTAINER <address>" OUTPUT
#
# A version's heading reads "## VERSION (YYYY-MM-DD)"; each "- " item below it (with
# its indented continuation lines) becomes one "  * " item of the entry, its words
# wrapped to 78 columns as Debian's changelogs have them. The entry
# is dated at noon UTC of its day, so the file depends on NEWS.md alone. A heading
# without a date, or a NEWS.md without any version, fails with a message.
set -euo pipefail
news=$1 package=$2 maintainer=$3 out=$4
fail() { echo "changelog: $news: $*" >&2; exit 1; }
[ -r "$news" ] || fail "cannot read it"

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
version="" count=0 item=""
# Writes the item gathered so far, wrapped: "  * " on its first line, four spaces on
# the others.
flush_item() {
  [ -n "$item" ] || return 0
  fold -s -w 74 <<<"$item" | sed -e 's/ *$//' -e '1s/^/  * /' -e '2,$s/^/    /' >>"$tmp"
  item=""
}
finish() {
  flush_item
  [ -n "$version" ] || return 0
  printf '\n -- %s  %s\n\n' "$maintainer" "$(LC_ALL=C date -u -R -d "$day 12:00:00 UTC")" >>"$tmp"
}
while IFS= read -r line || [ -n "$line" ]; do
  if [[ "$line" =~ ^##[[:space:]] ]]; then
    finish
    [[ "$line" =~ ^##[[:space:]]+([0-9][0-9A-Za-z.+~-]*)[[:space:]]+\(([0-9]{4}-[0-9]{2}-[0-9]{2})\)[[:space:]]*$ ]] ||
      fail "a version heading must read \"## VERSION (YYYY-MM-DD)\": $line"
    version=${BASH_REMATCH[1]} day=${BASH_REMATCH[2]}
    count=$((count + 1))
    [ "$count" = 1 ] || printf '\n' >>"$tmp"
    printf '%s (%s) unstable; urgency=medium\n\n' "$package" "$version" >>"$tmp"
  elif [ -n "$version" ] && [[ "$line" =~ ^-[[:space:]]+(.*)$ ]]; then
    flush_item
    item=${BASH_REMATCH[1]}
  elif [ -n "$item" ] && [[ "$line" =~ ^[[:space:]]+([^[:space:]].*)$ ]]; then
    item+=" ${BASH_REMATCH[1]}"
  else
    flush_item
  fi
done <"$news"
finish
[ "$count" -gt 0 ] || fail "no version heading"
# One blank line between entries, none at the end.
sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}' "$tmp" | cat -s >"$out"
