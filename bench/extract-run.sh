#!/usr/bin/env bash
# The extraction benchmark: the extract page's way of writing a book's OCR text
# file (one djvused run over the book, split into pages) against one bare
# `djvused BOOK -e output-txt` run over the same book, in one hyperfine run.
#
#   bench/extract-run.sh              a 300-page book with text on every page
#   PAGES=100 RUNS=5 bench/extract-run.sh
#
# Environment: PAGES (default 300), RUNS (default 20), BUILD_DIR (default
# build-bench-extract), WORK_DIR (default a new temporary folder, removed at the end),
# PER_PAGE=1 also times the page-range runs from the start (the fallback),
# DAMAGED=1 also times a copy of the book whose middle page cannot be read (the
# one run fails, the ranges are halved down to that page), EXTRACT_BIN uses that
# bench-extract-book instead of building one.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-300}"
runs="${RUNS:-20}"
build="${BUILD_DIR:-$root/build-bench-extract}"

if ! command -v hyperfine >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hyperfine
fi

# The program needs the process runner, which is configured with the desktop parts;
# only the program and what it links are built.
if [ -n "${EXTRACT_BIN:-}" ]; then
  extract="$EXTRACT_BIN"
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target bench-extract-book >/dev/null
  extract="$build/bench/bench-extract-book"
fi
mkdir -p "$build"

if [ -n "${WORK_DIR:-}" ]; then
  work="$WORK_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/extract-bench.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

# The book: one bilevel page image repeated, then a page of words burned into each page.
printf 'P4\n2500 3500\n' >page.pbm
head -c $((2500 / 8 * 3500)) /dev/zero >>page.pbm
cjb2 -dpi 300 page.pbm page.djvu
pageFiles=()
for ((i = 0; i < pages; i++)); do pageFiles+=(page.djvu); done
rm -f book.djvu
djvm -c book.djvu "${pageFiles[@]}"
"$extract" --make-script "$pages" >text.txt
djvused book.djvu -f text.txt
echo "book: $pages pages, $(du -h book.djvu | cut -f1); text: $(djvused book.djvu -e output-txt | wc -c) bytes"

perPage=()
if [ -n "${PER_PAGE:-}" ]; then
  perPage=(-n per-page "\"$extract\" book.djvu out-per-page.txt --per-page")
fi
damaged=()
if [ -n "${DAMAGED:-}" ]; then
  rm -f damaged.djvu
  djvm -c damaged.djvu "${pageFiles[@]}"
  "$extract" --make-script "$pages" $((pages / 2)) >damaged.txt
  djvused damaged.djvu -f damaged.txt
  "$extract" damaged.djvu out-damaged.txt
  damaged=(-n damaged "\"$extract\" damaged.djvu out-damaged.txt 2>/dev/null")
fi
hyperfine --warmup 3 --runs "$runs" \
  --export-json "$build/hyperfine-extract.json" --export-markdown "$build/hyperfine-extract.md" \
  -n extract "\"$extract\" book.djvu out.txt" \
  -n djvused "djvused book.djvu -e output-txt > /dev/null" "${perPage[@]}" "${damaged[@]}"

python3 - "$build/hyperfine-extract.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
e, d = results["extract"], results["djvused"]
print(f"extract: median {e['median'] * 1000:.1f} ms, mean {e['mean'] * 1000:.1f} ms")
print(f"djvused: median {d['median'] * 1000:.1f} ms, mean {d['mean'] * 1000:.1f} ms")
print(f"ratio extract/djvused: median {e['median'] / d['median']:.2f}, mean {e['mean'] / d['mean']:.2f} (target at most 2)")
if "per-page" in results:
    p = results["per-page"]
    print(f"per-page: median {p['median'] * 1000:.1f} ms, ratio {p['median'] / d['median']:.2f}")
if "damaged" in results:
    b = results["damaged"]
    print(f"damaged: median {b['median'] * 1000:.1f} ms, ratio damaged/extract {b['median'] / e['median']:.2f}")
PY
