#!/usr/bin/env bash
# Manual mode of the desktop program against the same steps done by hand with the
# console tools, on one generated project and book, in one hyperfine run:
#   manual: bench-manual-mode proj out.txt book-manual.djvu   (test pass, conversion, burn)
#   hand:   quillet -t -q -p 1 'proj/*.frf' && quillet -p 1 'proj/*.frf' > hand.txt && djvused -f hand.txt book-hand.djvu
# PAGES (default 600) and RUNS (default 10) change the size and the number of runs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-600}"
runs="${RUNS:-10}"
build="${BUILD_DIR:-$root/build-bench-gui}"

need() { command -v "$1" >/dev/null 2>&1; }
if ! need hyperfine; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hyperfine
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quillet bench-make-project bench-manual-mode >/dev/null
quillet="$build/console/quillet"
manual="$build/bench/bench-manual-mode"

work="$(mktemp -d "${TMPDIR:-/tmp}/manual-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bench/bench-make-project" proj "$pages"

# A book of as many blank pages as the project has work files.
"$root/bench/make-blank-book.sh" book.djvu "$pages"
cp book.djvu book-manual.djvu
cp book.djvu book-hand.djvu
echo "project: $pages pages, $(du -sh proj | cut -f1); book: $(du -h book.djvu | cut -f1)"

hyperfine --warmup 1 --runs "$runs" \
  --export-json "$build/hyperfine-manual.json" --export-markdown "$build/hyperfine-manual.md" \
  -n manual "\"$manual\" \"$work/proj\" \"$work/out.txt\" \"$work/book-manual.djvu\"" \
  -n hand "\"$quillet\" -t -q -p 1 'proj/*.frf' > /dev/null && \"$quillet\" -p 1 'proj/*.frf' > hand.txt && djvused -f hand.txt book-hand.djvu"

cmp out.txt hand.txt && echo "the two scripts are the same"
[ "$(djvutxt --page="$pages" book-manual.djvu)" = "$(djvutxt --page="$pages" book-hand.djvu)" ] &&
  echo "the two books hold the same text on page $pages"

python3 - "$build/hyperfine-manual.json" <<'PYTHON'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
m, h = results["manual"], results["hand"]
for name, r in results.items():
    print(f"{name:8} mean {r['mean'] * 1000:8.1f} ms +- {r['stddev'] * 1000:6.1f}   median {r['median'] * 1000:8.1f} ms")
print(f"ratio manual/hand: mean {m['mean'] / h['mean']:.2f}, median {m['median'] / h['median']:.2f}")
PYTHON
