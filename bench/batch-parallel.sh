#!/usr/bin/env bash
# Batch mode's parallel burns against the same work done one after another by
# hand: one generated project of 3 x PAGES work files burned into three books of
# PAGES pages each, in one hyperfine run:
#   batch: bench-batch-run -j JOBS proj out book1.djvu book2.djvu book3.djvu
#   hand:  for each book: quillet -p 1 @listN > bookN.djvu.txt && djvused -f bookN.djvu.txt bookN.djvu
# bench-batch-run is the batch page's run without its window (bench/batch_run.cpp).
# PAGES (default 200), RUNS (default 5), JOBS (default 2) and BUILD_DIR (default
# build-bench-batch, a Release build without the desktop parts) change it.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-200}"
runs="${RUNS:-5}"
jobs="${JOBS:-2}"
build="${BUILD_DIR:-$root/build-bench-batch}"

if ! command -v hyperfine >/dev/null 2>&1; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hyperfine
fi

# An existing build folder (BUILD_DIR) is used as it is configured.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINTAVA_GUI=OFF >/dev/null
cmake --build "$build" --target quillet bench-make-project bench-batch-run >/dev/null
quillet="$build/console/quillet"
batch="$build/bench/bench-batch-run"

work="$(mktemp -d "${TMPDIR:-/tmp}/batch-parallel.XXXXXX")"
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
echo "project: $((pages * 3)) pages, $(du -sh proj | cut -f1); three books of $pages pages; $jobs jobs"

hand_cmd=""
for n in 1 2 3; do
  hand_cmd+="\"$quillet\" -p 1 @list$n.txt > hand/book$n.djvu.txt && djvused -f hand/book$n.djvu.txt hand/book$n.djvu && "
done
hand_cmd+="true"

echo "cores this process may use: $(nproc)"
echo "load before: $(uptime)"
hyperfine --warmup 1 --runs "$runs" \
  --export-json "$build/hyperfine-batch-parallel.json" --export-markdown "$build/hyperfine-batch-parallel.md" \
  -n batch "\"$batch\" -j $jobs \"$work/proj\" \"$work/out\" \"$work/out/book1.djvu\" \"$work/out/book2.djvu\" \"$work/out/book3.djvu\"" \
  -n hand "$hand_cmd"
echo "load after: $(uptime)"

same=1
for n in 1 2 3; do
  cmp -s "out/book$n.djvu.txt" "hand/book$n.djvu.txt" || { echo "book $n: the scripts differ"; same=0; }
  [ "$(djvutxt "out/book$n.djvu")" = "$(djvutxt "hand/book$n.djvu")" ] || { echo "book $n: the texts differ"; same=0; }
done
[ "$same" = 1 ] && echo "the three scripts and the three books' texts are the same both ways"

python3 - "$build/hyperfine-batch-parallel.json" "$(nproc)" "$jobs" <<'PYTHON'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
b, h = results["batch"], results["hand"]
for name, r in results.items():
    print(f"{name:8} mean {r['mean'] * 1000:8.1f} ms +- {r['stddev'] * 1000:6.1f}   median {r['median'] * 1000:8.1f} ms")
print(f"ratio batch/hand with {sys.argv[3]} jobs on {sys.argv[2]} cores: "
      f"mean {b['mean'] / h['mean']:.2f}, median {b['median'] / h['median']:.2f}")
PYTHON
