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
#   2. lintian --pedantic: any error or warning fails the check, and so does any
#      other tag that is not listed below with its reason; hardening-check (from
#      devscripts) on the three programs. Both are installed when missing.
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
bash scripts/install-deps.sh
for tool in lintian:lintian hardening-check:devscripts; do
  command -v "${tool%%:*}" >/dev/null && continue
  [ "$(id -u)" = 0 ] || { echo "deb: run as root to install ${tool#*:}" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${tool#*:}" >/dev/null
done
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

# lintian --pedantic must report no error and no warning. The tags of lower
# severity that remain, and why each stays:
#   package-contains-documentation-outside-usr-share-doc  the help page (Zozoziv4.html
#       and its pictures) is part of the title's data: the adult options' Help menu
#       opens it from the data folder, beside the data it describes.
#   spelling-error-in-binary  "COMMPRESSED" is part of the magic text that begins a
#       zlib-coded sound item ("ZLIB COMMPRESSED DATA FILE"), which the data files
#       hold as it is; "defaulH" is no text but a few instruction bytes after the
#       word "default" stored as an immediate.
# An error or warning fails the check, and so does any other tag.
ACCEPTED_TAGS="package-contains-documentation-outside-usr-share-doc spelling-error-in-binary"
step "2. lintian --pedantic and hardening-check"
lintian --pedantic --display-info --tag-display-limit 0 "$deb" 2>&1 | tee "$build/lintian.log" || true
serious=$(grep -E '^[EW]:' "$build/lintian.log" | awk '{ print $3 }' | sort -u |
  grep -vxF -f <(tr ' ' '\n' <<<"${ACCEPTED_TAGS:-none}") || true)
[ -z "$serious" ] || fail "lintian reports errors or warnings: $(tr '\n' ' ' <<<"$serious")"
others=$(grep -E '^[A-DF-VX-Z]: ' "$build/lintian.log" | awk '{ print $3 }' | sort -u |
  grep -vxF -f <(tr ' ' '\n' <<<"${ACCEPTED_TAGS:-none}") || true)
[ -z "$others" ] || fail "lintian reports tags not listed in scripts/deb.sh with a reason: $(tr '\n' ' ' <<<"$others")"
echo "lintian: no error, no warning; other tags: ${ACCEPTED_TAGS:-none}"
unpacked=$(mktemp -d)
dpkg-deb -x "$deb" "$unpacked"
for program in marbleknot launcher restool; do
  # --nocfprotection: the programs are compiled with -fcf-protection, but Debian 12's
  # C runtime start files carry no control-flow property, so no program linked
  # there can show one (hardening-check finds none on /usr/bin/ls either).
  hardening-check --nocfprotection "$unpacked/usr/bin/$program" || { rm -rf "$unpacked"; fail "hardening-check: $program"; }
done
rm -rf "$unpacked"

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
