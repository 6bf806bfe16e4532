#!/usr/bin/env bash
# A newcomer's check: installs the built package with apt into a clean Debian 12 root
# (debootstrap, minbase), runs jurnal-cli --version, jurnal --version and jurnal-cli generate in
# a fresh folder there, then removes the package with --purge and checks that none of its files
# is left. The root is made once and kept as a tarball, and the downloaded packages are kept
# too, in ${JURNAL_CACHE_DIR:-~/.cache/jurnal-tests} (outside the build). Exit 77 (skipped,
# with the reason) where it cannot run: not asked for (JURNAL_PACKAGE_TEST=1, as scripts/test
# sets it), not root, no debootstrap, or Debian's mirror out of reach.
# Usage: clean_install.sh <build folder>
set -euo pipefail
build=$1
skip() { echo "SKIPPED: $*"; exit 77; }
[ "${JURNAL_PACKAGE_TEST:-}" = 1 ] || skip "the clean-root install runs when JURNAL_PACKAGE_TEST=1 (scripts/test sets it)"
[ "$(id -u)" = 0 ] || skip "debootstrap and chroot need root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/setup installs it)"
command -v cpack >/dev/null || skip "cpack is not installed"

# The mirror apt is configured with here; Debian's own when none is found.
mirror=$(sed -n 's/^URIs: *\([^ ]*\).*/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | grep -v security | head -n 1 || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" && $2 !~ /security/ {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
timeout 20 curl -sfI "$mirror/dists/bookworm/Release" >/dev/null || skip "Debian's mirror $mirror cannot be reached"

cache=${JURNAL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/jurnal-tests}
arch=$(dpkg --print-architecture)
tarball=$cache/bookworm-$arch-minbase.tar
mkdir -p "$cache/archives/partial"
work=$(mktemp -d /var/tmp/jurnal-clean-root.XXXXXX)
root=$work/root
mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
  DEBIAN_FRONTEND=noninteractive "$@"; }
fail() { echo "FAILED: $*"; exit 1; }

mkdir "$root"
if [ -f "$tarball" ]; then
  tar -C "$root" -xf "$tarball"
else
  echo "making a clean Debian 12 root from $mirror (once; kept in $tarball)"
  if ! timeout 1200 debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
    tail -n 20 "$work/debootstrap.log"
    fail "debootstrap did not make the root"
  fi
  tar -C "$root" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
fi

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/jurnal_*.deb)
cp "$deb" "$root/tmp/"
debname=$(basename "$deb")
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind "$cache/archives" "$root/var/cache/apt/archives" && mounted+=("$root/var/cache/apt/archives")

timeout 600 chroot "$root" apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update"; }
if ! timeout 900 chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$debname" \
  >>"$work/apt.log" 2>&1; then
  tail -n 30 "$work/apt.log"
  fail "apt-get install of $debname"
fi
echo "installed $debname with its dependencies"

in_root jurnal-cli --version | grep -qE '^jurnal-cli [0-9]' || fail "jurnal-cli --version"
in_root jurnal --version | grep -qE '^jurnal [0-9]' || fail "jurnal --version (it must not need a display)"
in_root sh -c 'mkdir /root/log && cd /root/log && jurnal-cli generate --count 1000 && jurnal-cli backup' \
  >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "jurnal-cli generate in a fresh folder"; }
grep -q '^1000 contacts added' "$work/run.log" || { cat "$work/run.log"; fail "generate said something else"; }
for f in /usr/bin/jurnal /usr/share/man/man1/jurnal-cli.1.gz /usr/share/icons/hicolor/48x48/apps/jurnal.png; do
  [ -e "$root$f" ] || fail "$f is not installed"
done
ls "$root"/usr/share/applications/*.desktop "$root"/usr/share/metainfo/*.metainfo.xml >/dev/null ||
  fail "desktop entry or metadata not installed"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}')
timeout 600 chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq jurnal \
  >>"$work/apt.log" 2>&1 || { tail -n 20 "$work/apt.log"; fail "apt-get remove --purge jurnal"; }
if in_root dpkg-query -W -f='${Status}\n' jurnal 2>/dev/null | grep -q installed; then
  fail "jurnal is still installed"
fi
for f in $files; do [ ! -e "$root$f" ] || fail "$f was left behind"; done
echo "installed, ran and removed cleanly in a clean Debian 12 root"
