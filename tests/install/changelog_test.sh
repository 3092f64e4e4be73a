#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The package's changelog made from NEWS.md: the project's own NEWS.md gives a
# changelog that dpkg reads back with the version the build has and the maintainer
# it was given; entries keep NEWS.md's order; a version heading without its date
# and a NEWS.md with no version fail with a message naming the file.
#   changelog_test.sh SOURCE_DIR VERSION
set -euo pipefail
src=$1 version=$2
script=$src/scripts/changelog.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
team="Test team <team@example.org>"

bash "$script" "$src/NEWS.md" marbleknot "$team" "$work/changelog" || fail "the project's NEWS.md did not make a changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
  fail "the newest entry is not the build's version $version"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$team" ] || fail "the maintainer was not kept"

cat >"$work/NEWS.md" <<'NEWS'
# News

## 2.1 (2026-03-02)

- Second entry, first line,
  continued.
- A long item that goes on and on, well past the width a Debian changelog allows for
  one line, so that it must be wrapped.

## 2.0 (2025-11-30)

- First entry.
NEWS
bash "$script" "$work/NEWS.md" pkg "$team" "$work/two" || fail "two versions did not make a changelog"
versions=$(dpkg-parsechangelog -l "$work/two" --format rfc822 --all | sed -n 's/^Version: //p' | tr '\n' ' ')
[ "$versions" = "2.1 2.0 " ] || fail "the entries are not in NEWS.md's order: $versions"
[ "$(dpkg-parsechangelog -l "$work/two" -S Date)" = "Mon, 02 Mar 2026 12:00:00 +0000" ] || fail "the date is not the heading's"
grep -qx '  \* Second entry, first line, continued.' "$work/two" ||
  fail "an item's continuation line was lost: $(cat "$work/two")"
grep -q '^  \* A long item' "$work/two" && grep -q '^    allows for one line, so that it must be wrapped.$' "$work/two" ||
  fail "a long item was not wrapped as one item: $(cat "$work/two")"
! grep -v '^ -- ' "$work/two" | grep -q '.\{81\}' || fail "a line is longer than 80 columns: $(cat "$work/two")"

for bad in '## 2.2\n\n- No date.\n' '# News\n\nNothing yet.\n'; do
  printf "$bad" >"$work/bad.md"
  if err=$(bash "$script" "$work/bad.md" pkg "$team" "$work/bad" 2>&1); then fail "accepted: $bad"; fi
  [[ "$err" == "changelog: $work/bad.md: "* ]] || fail "the message does not name the file: $err"
done
echo "ok: changelog from NEWS.md"
