#!/usr/bin/env bash
# Remakes the bundled sample: the FineReader project in samples/project (written by
# the project's own work-file builder) and the matching book samples/book.djvu, whose
# pages are drawn from the same layout with ImageMagick and encoded with cjb2/djvm.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target make-sample-project >&2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf samples/project
mkdir -p samples/project
build/tests/samples/make-sample-project samples/project "$scratch/layout.txt"

pages=()
for page in $(cut -f1 "$scratch/layout.txt" | sort -un); do
  draw=(-size 1240x1754 xc:white -font DejaVu-Sans-Mono -pointsize 30 -fill black)
  while IFS=$'\t' read -r number a b c d e; do
    [ "$number" = "$page" ] || continue
    if [ "$a" = rect ]; then
      draw+=(-stroke black -strokewidth 3 -fill none -draw "rectangle $b,$c $d,$e")
      draw+=(-stroke none -fill black)
    else
      draw+=(-annotate "+$a+$b" "${c//¬/-}")
    fi
  done < "$scratch/layout.txt"
  convert "${draw[@]}" -monochrome "$scratch/page$page.pbm"
  cjb2 -dpi 150 "$scratch/page$page.pbm" "$scratch/page$page.djvu"
  pages+=("$scratch/page$page.djvu")
done
djvm -c samples/book.djvu "${pages[@]}"
echo "Wrote samples/project ($(ls samples/project | wc -l) work files) and samples/book.djvu" >&2
