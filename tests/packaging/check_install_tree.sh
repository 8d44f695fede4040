#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that every file a user and a
# desktop expect is where they look for it, and that the installed programs run.
#   check_install_tree.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" > /dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for f in bin/quillet lib/lintava/lintava lib/lintava/pdpg lib/lintava/lintava-zip \
         lib/lintava/decoder/djvudecode lib/lintava/LINTAVA-EN.HLP lib/lintava/LINTAVA-RU.HLP \
         lib/lintava/Language/English.ini lib/lintava/Language/Russian.ini \
         share/man/man1/quillet.1.gz share/man/man1/lintava.1.gz share/man/man1/djvudecode.1.gz \
         share/applications/lintava.desktop share/metainfo/org.example.lintava.metainfo.xml \
         share/icons/hicolor/scalable/apps/lintava.svg share/doc/lintava/copyright; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
[ "$(readlink -f "$prefix/bin/lintava")" = "$(readlink -f "$prefix/lib/lintava/lintava")" ] ||
  fail "bin/lintava does not lead to lib/lintava/lintava"

for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/lintava.png
  [ "$(identify -format '%w %h' "$icon" 2>/dev/null)" = "$size $size" ] || fail "no ${size}x${size} icon"
done

desktop=$prefix/share/applications/lintava.desktop
grep -qx 'Exec=lintava %F' "$desktop" || fail "the desktop entry does not pass files"
grep -qx 'MimeType=image/vnd.djvu;image/x-djvu;' "$desktop" || fail "the desktop entry names no DjVu type"
grep -q '<launchable type="desktop-id">lintava.desktop</launchable>' \
  "$prefix/share/metainfo/org.example.lintava.metainfo.xml" || fail "the metainfo does not name the desktop entry"

for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -ww -z -man -Tutf8 2>&1) || fail "$page does not render"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

version=$("$prefix/bin/quillet" --version | head -n 1)
[ "$version" = "quillet 1.14 r4" ] || fail "installed quillet --version says: $version"
usage=$("$prefix/lib/lintava/decoder/djvudecode" --help | head -n 1)
[[ $usage == "Usage: djvudecode "* ]] || fail "installed djvudecode --help says: $usage"

[ "$failures" -eq 0 ] && echo "The installed tree is complete."
exit $((failures > 0))
