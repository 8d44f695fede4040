#!/usr/bin/env bash
# The parallel extraction benchmark: four books' OCR text files written as the
# extract page writes them with "Parallel jobs" at 2 (bench-extract-books: the
# page's jobs without the window), against the same work done one after another
# by hand (one `djvused BOOK -e output-txt` per book, in a shell loop), in one
# hyperfine run. Reports the ratio with the number of cores (target: at most 0.6
# on two cores).
#
#   bench/extract-parallel.sh            four 300-page books with text on every page
#   PAGES=100 RUNS=3 bench/extract-parallel.sh
#
# Environment: PAGES (default 300), BOOKS (default 4), JOBS (default 2), RUNS
# (default 10), BUILD_DIR (default build-bench-extract), WORK_DIR (default a new
# temporary folder, removed at the end), EXTRACT_BIN: a folder holding
# bench-extract-book and bench-extract-books instead of building them.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-300}"
books="${BOOKS:-4}"
jobs="${JOBS:-2}"
runs="${RUNS:-10}"
build="${BUILD_DIR:-$root/build-bench-extract}"

if ! command -v hyperfine >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hyperfine
fi

if [ -n "${EXTRACT_BIN:-}" ]; then
  bin="$EXTRACT_BIN"
else
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target bench-extract-book bench-extract-books >/dev/null
  bin="$build/bench"
fi
mkdir -p "$build"

if [ -n "${WORK_DIR:-}" ]; then
  work="$WORK_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/extract-parallel.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

# The books: one bilevel page image repeated, a page of words burned into each page
# (the book of bench/extract-run.sh), copied under several names.
printf 'P4\n2500 3500\n' >page.pbm
head -c $((2500 / 8 * 3500)) /dev/zero >>page.pbm
cjb2 -dpi 300 page.pbm page.djvu
pageFiles=()
for ((i = 0; i < pages; i++)); do pageFiles+=(page.djvu); done
rm -f book.djvu
djvm -c book.djvu "${pageFiles[@]}"
"$bin/bench-extract-book" --make-script "$pages" >text.txt
djvused book.djvu -f text.txt -s
list=()
for ((i = 1; i <= books; i++)); do
  cp book.djvu "book$i.djvu"
  list+=("book$i.djvu")
done
mkdir -p out-parallel out-by-hand
cores=$(nproc)
echo "books: $books x $pages pages, $(du -h book.djvu | cut -f1) each; jobs: $jobs; cores: $cores"

# Both write the same text: the page's files against djvused's own output is
# checked by the tests; here only that every book was written.
"$bin/bench-extract-books" "$jobs" out-parallel "${list[@]}"
for b in "${list[@]}"; do [ -s "out-parallel/$b.txt" ] || { echo "no text for $b" >&2; exit 1; }; done

hyperfine --warmup 1 --runs "$runs" \
  --export-json "$build/hyperfine-extract-parallel.json" \
  --export-markdown "$build/hyperfine-extract-parallel.md" \
  -n parallel "\"$bin/bench-extract-books\" $jobs out-parallel ${list[*]}" \
  -n by-hand "for b in ${list[*]}; do djvused \$b -e output-txt > out-by-hand/\$b.txt; done"

python3 - "$build/hyperfine-extract-parallel.json" "$cores" "$jobs" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
p, h = results["parallel"], results["by-hand"]
print(f"parallel ({sys.argv[3]} jobs): median {p['median'] * 1000:.0f} ms, mean {p['mean'] * 1000:.0f} ms")
print(f"by hand, one after another: median {h['median'] * 1000:.0f} ms, mean {h['mean'] * 1000:.0f} ms")
print(f"ratio parallel/by hand on {sys.argv[2]} cores: median {p['median'] / h['median']:.2f}, "
      f"mean {p['mean'] / h['mean']:.2f} (target at most 0.6 on 2 cores)")
PY
