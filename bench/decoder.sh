#!/usr/bin/env bash
# The decoder benchmark: djvudecode against Debian's ddjvu, each decoding one page
# of the same 50-page book to TIFF at the book's resolution, in one hyperfine run.
#
#   bench/decoder.sh                 pages 1, 13, 25, 38 and 50 of a 50-page book
#   PAGES_TO_TIME=7 RUNS=10 bench/decoder.sh
#
# Environment: BUILD_DIR (default build-bench-decoder), WORK_DIR (default a new
# temporary folder, removed at the end), RUNS (hyperfine runs per command,
# default 20), PAGES_TO_TIME (comma-separated page numbers).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${RUNS:-20}"
pages_to_time="${PAGES_TO_TIME:-1,13,25,38,50}"
build="${BUILD_DIR:-$root/build-bench-decoder}"
book_pages=50

# ImageMagick's convert by its Debian name, ahead of any other convert on the PATH.
convert=$(command -v convert-im6.q16 || command -v convert || true)
for tool in hyperfine ddjvu cjb2 djvm python3 "$convert"; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

# Release build of the stand-in only.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINTAVA_TESTS=OFF >/dev/null
cmake --build "$build" --target djvudecode >/dev/null
decoder="$build/bin/decoder/djvudecode"

if [ -n "${WORK_DIR:-}" ]; then
  work="$WORK_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/decoder-bench.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

# The book (bench/make-decoder-book.sh), kept in WORK_DIR between runs.
[ -f book.djvu ] || "$root/bench/make-decoder-book.sh" book.djvu "$book_pages"
echo "book: $book_pages pages, $(du -h book.djvu | cut -f1)"

# Both decode the same pages to the same pixels (checked once, outside the timing).
IFS=, read -r -a check_pages <<<"$pages_to_time"
for page in "${check_pages[@]}"; do
  "$decoder" --layer=all --output-format=tif --dpi=300 "--page-range=$page" book.djvu ours.tif
  ddjvu -format=tiff -scale=300 "-page=$page" book.djvu theirs.tif
  if ! cmp -s <("$convert" ours.tif -depth 8 gray:-) <("$convert" theirs.tif -depth 8 gray:-); then
    echo "page $page: djvudecode and ddjvu give different pixels" >&2
    exit 1
  fi
done
echo "pages $pages_to_time: same pixels from both"

hyperfine --warmup 3 --runs "$runs" -L page "$pages_to_time" \
  --export-json "$build/hyperfine-decoder.json" --export-markdown "$build/hyperfine-decoder.md" \
  "\"$decoder\" --layer=all --output-format=tif --dpi=300 --page-range={page} book.djvu ours.tif" \
  "ddjvu -format=tiff -scale=300 -page={page} book.djvu theirs.tif"

python3 - "$build/hyperfine-decoder.json" <<'PYTHON'
import json, math, sys
# hyperfine names each run by its command and page parameter.
results = {}
for r in json.load(open(sys.argv[1]))["results"]:
    tool = "ddjvu" if r["command"].startswith("ddjvu") else "djvudecode"
    results[f"{tool} {r['parameters']['page']}"] = r
pages = sorted({name.split()[1] for name in results}, key=int)
ratios, cpu_ratios = [], []
print()
cpu = lambda r: r["user"] + r["system"]
for page in pages:
    ours, theirs = results[f"djvudecode {page}"], results[f"ddjvu {page}"]
    ratios.append(ours["median"] / theirs["median"])
    cpu_ratios.append(cpu(ours) / cpu(theirs))
    print(f"page {page:>3}: djvudecode {ours['median'] * 1000:6.1f} ms, ddjvu {theirs['median'] * 1000:6.1f} ms"
          f" (medians), ratio {ratios[-1]:.3f}; processor time {cpu(ours) * 1000:5.1f} / "
          f"{cpu(theirs) * 1000:5.1f} ms, ratio {cpu_ratios[-1]:.3f}")
mean = lambda values: math.exp(sum(map(math.log, values)) / len(values))
overall = mean(ratios)
print(f"ratio djvudecode/ddjvu, geometric mean over the pages: {overall:.3f} (target <= 1.1)   "
      f"{'ok' if overall <= 1.1 else 'MISSED'}; processor time {mean(cpu_ratios):.3f}")
PYTHON
