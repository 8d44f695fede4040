#!/usr/bin/env bash
# Builds the Debian package from a configured and built folder, checks it with
# lintian, installs it with apt into a clean Debian 12 root made by debootstrap,
# and there runs what a new user runs first: quillet --version, the conversion
# and burn of the sample project with the installed quillet and djvused, and the
# installed lintava (offscreen) with the sample book on its command line.
#   check-package.sh [build folder]        (as root or with sudo; needs the Debian mirror)
# The bare root is kept in <build>/package-root.tar and the downloaded packages
# in <build>/package-apt-cache, so later runs skip debootstrap and most
# downloads; DEBIAN_MIRROR overrides the mirror.
set -euo pipefail
# debootstrap, chroot and mount need root.
[ "$(id -u)" -eq 0 ] || exec sudo bash "$0" "$@"
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

echo "== building the package"
rm -f "$build"/lintava_*.deb
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/lintava_*.deb)
dpkg-deb --field "$deb" Package Version Depends

echo "== lintian"
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"

root=$(mktemp -d)
cleanup() {
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf "$root"
}
trap cleanup EXIT
base=$build/package-root.tar
if [ ! -f "$base" ]; then
  echo "== debootstrap (once; kept in $base)"
  debootstrap --variant=minbase bookworm "$root" "$mirror" > "$build/debootstrap.log" ||
    { tail -20 "$build/debootstrap.log"; exit 1; }
  tar -C "$root" -cf "$base.part" . && mv "$base.part" "$base"
else
  tar -C "$root" -xf "$base"
fi

echo "== installing into a clean root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" 2>/dev/null || true
cp "$deb" "$root/tmp/"
mkdir "$root/tmp/sample"
cp -r samples/project samples/book.djvu "$root/tmp/sample/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
archives=$build/package-apt-cache
mkdir -p "$archives"
cp "$archives"/. "$root/var/cache/apt/archives/" -r
{
  in_root apt-get update -qq &&
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "/tmp/$(basename "$deb")"
} > "$build/package-install.log" 2>&1 || { tail -30 "$build/package-install.log"; exit 1; }
cp "$root"/var/cache/apt/archives/*.deb "$archives/"

echo "== running the installed programs"
in_root quillet --version
in_root sh -c 'cd /tmp/sample && quillet -p 1 project/*.frf > book.djvu.txt &&
               djvused book.djvu -f book.djvu.txt && djvutxt book.djvu > text.txt'
grep -q international "$root/tmp/sample/text.txt" || { echo "the burned book has no text"; exit 1; }
for page in quillet lintava djvudecode; do
  [ -f "$root/usr/share/man/man1/$page.1.gz" ] || { echo "no manual page $page.1"; exit 1; }
done

# lintava runs until its window is closed: it must still be running after a
# few seconds, without a word about missing libraries or plugins.
status=0
in_root env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=/tmp/config timeout 5 lintava /tmp/sample/book.djvu \
  > "$build/lintava-run.log" 2>&1 || status=$?
if [ "$status" -ne 124 ] || grep -Eiq 'error|could not|cannot' "$build/lintava-run.log"; then
  echo "the installed lintava did not keep running (exit $status):"
  cat "$build/lintava-run.log"
  exit 1
fi
echo "The package installs and runs in a clean Debian root."
