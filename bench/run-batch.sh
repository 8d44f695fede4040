#!/usr/bin/env bash
# Batch mode of the desktop program against the same steps done by hand with the
# console tools: one generated project of 3 x PAGES work files burned into three
# books of PAGES pages each, in one hyperfine run:
#   batch: bench-batch-mode proj out book1.djvu book2.djvu book3.djvu
#   hand:  for each book: quillet -p 1 @listN > bookN.djvu.txt && djvused -f bookN.djvu.txt bookN.djvu
# PAGES (default 200) and RUNS (default 10) change the size and the number of runs.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-200}"
runs="${RUNS:-10}"
build="${BUILD_DIR:-$root/build-bench-gui}"

need() { command -v "$1" >/dev/null 2>&1; }
if ! need hyperfine; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hyperfine
fi

# An existing build folder (BUILD_DIR) is used as it is configured.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target quillet bench-make-project bench-batch-mode >/dev/null
quillet="$build/console/quillet"
batch="$build/bench/bench-batch-mode"

work="$(mktemp -d "${TMPDIR:-/tmp}/batch-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bench/bench-make-project" proj "$((pages * 3))"

# A book of PAGES blank pages, copied for each side of the comparison.
"$root/bench/make-blank-book.sh" book.djvu "$pages"
mkdir -p out hand
for n in 1 2 3; do
  cp book.djvu "out/book$n.djvu"
  cp book.djvu "hand/book$n.djvu"
  # The work files of book n: positions (n-1)*PAGES+1 .. n*PAGES of the sorted project.
  ls proj/*.frf | sort | sed -n "$(((n - 1) * pages + 1)),$((n * pages))p" | sed "s|^|$work/|" >"list$n.txt"
done
echo "project: $((pages * 3)) pages, $(du -sh proj | cut -f1); three books of $pages pages"

hand_cmd=""
for n in 1 2 3; do
  hand_cmd+="\"$quillet\" -p 1 @list$n.txt > hand/book$n.djvu.txt && djvused -f hand/book$n.djvu.txt hand/book$n.djvu && "
done
hand_cmd+="true"

echo "load before: $(uptime)"
hyperfine --warmup 1 --runs "$runs" \
  --export-json "$build/hyperfine-batch.json" --export-markdown "$build/hyperfine-batch.md" \
  -n batch "\"$batch\" \"$work/proj\" \"$work/out\" \"$work/out/book1.djvu\" \"$work/out/book2.djvu\" \"$work/out/book3.djvu\"" \
  -n hand "$hand_cmd"
echo "load after: $(uptime)"

for n in 1 2 3; do
  cmp "out/book$n.djvu.txt" "hand/book$n.djvu.txt" && echo "book $n: the two scripts are the same"
done
[ "$(djvutxt --page="$pages" out/book3.djvu)" = "$(djvutxt --page="$pages" hand/book3.djvu)" ] &&
  echo "the two third books hold the same text on page $pages"

python3 - "$build/hyperfine-batch.json" <<'PYTHON'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
b, h = results["batch"], results["hand"]
for name, r in results.items():
    print(f"{name:8} mean {r['mean'] * 1000:8.1f} ms +- {r['stddev'] * 1000:6.1f}   median {r['median'] * 1000:8.1f} ms")
print(f"ratio batch/hand: mean {b['mean'] / h['mean']:.2f}, median {b['median'] / h['median']:.2f}")
PYTHON
