#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Debian package of marbleknot and checks it as far as this machine allows.
#
#   bash scripts/deb.sh [BUILD_DIR]
#
# BUILD_DIR is a configured and built folder (default: build/deb, configured and
# built here as a release build without tests). The package lands in BUILD_DIR.
# The checks:
#   1. dpkg-deb: the control data (Depends as dpkg-shlibdeps found them) and files.
#   2. lintian, when it is installed: errors fail the check; the rest is shown.
#   3. apt-get --simulate on this machine: the dependencies resolve in Debian 12.
#   4. A throw-away Debian 12 root made by debootstrap (as root, from the mirror of
#      this machine's apt sources): apt installs the package into it, and marbleknot
#      started there with no settings finds its data and shows the title (a scripted
#      headless run, whose picture is checked). ROOTFS=none leaves this out; where
#      debootstrap or root is missing, the package is unpacked with dpkg-deb into a
#      temporary folder and run from there (its files, not its dependencies).
#      KEEP_ROOT=1 keeps the root and says where.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/deb}
fail() { echo "deb: FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

if [ $# -eq 0 ]; then
  step "building $build"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMK_TESTS=OFF -DMK_BENCH=OFF >/dev/null
  cmake --build "$build"
fi
step "cpack -G DEB"
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack failed"; }
deb=$(ls -t "$build"/marbleknot_*.deb | head -n 1)
deb=$(readlink -f "$deb")
echo "package: $deb"

step "1. control data and files"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb" | awk '{ print $1, $6 }'
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libsdl2 libc6 libfreetype6 libfontconfig1 libpng16 libx11 zlib1g; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Errors that only the project's owners can mend: the package needs a maintainer
# with a mail address (Maintainer, and the changelog's trailer line) and a licence
# for its copyright file, and the project has chosen neither yet. They are shown
# and counted; any other error fails the check.
OPEN_TAGS="malformed-contact no-changelog no-copyright-file"
step "2. lintian"
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$deb" 2>/dev/null | tee "$build/lintian.log" || true
  errors=$(grep '^E:' "$build/lintian.log" | awk '{ print $3 }' | grep -vxF -f <(tr ' ' '\n' <<<"$OPEN_TAGS") || true)
  [ -z "$errors" ] || fail "lintian reports errors: $errors"
  echo "lintian: no errors but the open ones ($OPEN_TAGS)"
else
  echo "skipped: lintian is not installed"
fi

step "3. the dependencies on this machine's Debian"
apt-get install --simulate --no-install-recommends "$deb" | grep -E '^(Inst|Conf) ' | head -n 40 ||
  fail "apt cannot install the package here"

# The title, started in ROOT with no environment: its data found without settings,
# and a picture of the screen that is not dark. RUN runs a command in the root
# (nothing for an unpacked tree); PREFIX is where the root lies as the program sees it.
check_title() {
  local run=$1 root=$2 prefix=$3
  local paths missing
  missing=$($run ldd "$prefix/usr/bin/marbleknot" "$prefix/usr/bin/launcher" "$prefix/usr/bin/restool" | grep 'not found' || true)
  [ -z "$missing" ] || fail "libraries missing: $missing"
  paths=$($run env -i HOME=$prefix/tmp/home "$prefix/usr/bin/marbleknot" --paths) || fail "--paths found no data: $paths"
  echo "$paths"
  printf 'wait 3000\nshot %s\nkey q ctrl\n' "$prefix/tmp/marbleknot-home.png" >"$root/tmp/marbleknot-script"
  $run env -i "$prefix/usr/bin/marbleknot" --headless --script "$prefix/tmp/marbleknot-script" ||
    fail "the headless run of the installed title failed"
  local png=$root/tmp/marbleknot-home.png
  [ -s "$png" ] || fail "no picture of the title"
  cp "$png" "$build/deb-title.png"
  if command -v convert >/dev/null; then
    local mean
    mean=$(convert "$png" -colorspace Gray -format '%[fx:mean]' info:)
    echo "title picture: $build/deb-title.png (brightness $mean)"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }' || fail "the title's picture is dark"
  fi
}

step "4. a throw-away root"
root=""
cleanup() {
  [ -n "$root" ] || return 0
  mountpoint -q "$root/proc" && umount "$root/proc"
  if [ "${KEEP_ROOT:-0}" = 1 ]; then echo "kept: $root"; else rm -rf "$root"; fi
}
trap cleanup EXIT
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n 1)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $3 ~ /^bookworm$/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null)
if [ "${ROOTFS:-}" = none ]; then
  echo "skipped: ROOTFS=none"
elif [ "$(id -u)" = 0 ] && command -v debootstrap >/dev/null && [ -n "$mirror" ]; then
  root=$(mktemp -d /var/tmp/marbleknot-root.XXXXXX)
  echo "debootstrap bookworm (minbase) into $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$build/debootstrap.log" 2>&1 ||
    { tail -n 20 "$build/debootstrap.log"; fail "debootstrap failed"; }
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  cp "$deb" "$root/tmp/"
  chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y "/tmp/$(basename "$deb")" \
    >"$build/apt-install.log" 2>&1 || { tail -n 30 "$build/apt-install.log"; fail "apt could not install the package"; }
  grep -E '^(Setting up|The following NEW)' "$build/apt-install.log" | head -n 5
  echo "$(grep -c '^Setting up' "$build/apt-install.log") packages set up"
  check_title "chroot $root" "$root" ""
else
  echo "no debootstrap, or not root: the package unpacked into a temporary folder instead"
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  mkdir -p "$root/tmp"
  # The program is run from the unpacked tree; its paths inside are relative to it.
  check_title "" "$root" "$root"
fi
echo "deb: ok"
