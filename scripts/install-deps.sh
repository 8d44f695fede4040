#!/usr/bin/env bash
# Installs what building and testing need on Debian 12 (run as root, or with sudo
# available). Does nothing when everything is already there.
#   --list   prints the package list and installs nothing
# scripts/check-install-list.py proves the list against the configured builds.
# Packages that a lookup would merely use when present are listed too, so that
# every machine configures alike: EGL and GLU (Qt's OpenGL lookup), llvm and lld
# (CMake's archiver and linker choice for clang). dpkg-dev (dpkg-shlibdeps),
# lintian and debootstrap build and try the Debian package (check-package.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev llvm lld
  djvulibre-bin libdjvulibre-dev
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev libqt6opengl6-dev
  qt6-translations-l10n
  libegl-dev libglu1-mesa-dev
  libtiff-dev libjpeg-dev libpoppler-cpp-dev libzip-dev libxml2-dev libxml2-utils
  tesseract-ocr tesseract-ocr-eng tesseract-ocr-rus
  hyperfine parallel xvfb xauth imagemagick ghostscript zip unzip fonts-dejavu-core python3
  dbus-x11 at-spi2-core python3-pyatspi
  openbox xdotool x11-utils
  groff-base man-db gzip appstream desktop-file-utils
  dpkg-dev lintian debootstrap
)

if [ "${1:-}" = "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
