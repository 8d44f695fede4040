#!/usr/bin/env bash
# The conversion benchmark: quillet over a generated project of realistic pages,
# against cat over the same files, and quillet's peak memory as the project doubles.
#
#   bench/run.sh            2,000 pages (4,000 for the memory check)
#   PAGES=500 bench/run.sh  a quicker run
#
# Environment: PAGES (default 2000), BUILD_DIR (default build-bench), WORK_DIR
# (default a new temporary folder, removed at the end), RUNS (hyperfine runs,
# default 20), REFERENCE_QUILLET (another quillet binary, for example one built
# from an older commit, timed in the same hyperfine run).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-2000}"
double=$((pages * 2))
runs="${RUNS:-20}"
build="${BUILD_DIR:-$root/build-bench}"

need() { command -v "$1" >/dev/null 2>&1; }
if ! need hyperfine || [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hyperfine time
fi

# Release build of quillet and the generator only; the desktop parts are not needed.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINTAVA_GUI=OFF >/dev/null
cmake --build "$build" --target quillet bench-make-project >/dev/null
quillet="$build/console/quillet"
generator="$build/bench/bench-make-project"

if [ -n "${WORK_DIR:-}" ]; then
  work="$WORK_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/quillet-bench.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"
rm -rf proj proj2
"$generator" proj "$pages"
"$generator" proj2 "$double"
echo "project: $pages pages, $(du -sh proj | cut -f1); doubled: $double pages, $(du -sh proj2 | cut -f1)"

# Both commands in one hyperfine run, so that they share the machine's state.
reference=()
if [ -n "${REFERENCE_QUILLET:-}" ]; then
  reference=(-n reference "\"$REFERENCE_QUILLET\" -p 1 'proj/*.frf' > out-reference.txt")
fi
hyperfine --warmup 3 --runs "$runs" \
  --export-json "$build/hyperfine.json" --export-markdown "$build/hyperfine.md" \
  -n quillet "\"$quillet\" -p 1 'proj/*.frf' > out.txt" \
  -n cat "cat proj/*.frf > /dev/null" "${reference[@]}"
"$quillet" -p 1 'proj/*.frf' >out.txt
echo "script: $(du -h out.txt | cut -f1)"

# Peak resident set size in KB, as GNU time reports it.
peak() { /usr/bin/time -f %M -o peak.txt "$quillet" -p 1 "$1/*.frf" >/dev/null && cat peak.txt; }
peak_single=$(peak proj)
peak_double=$(peak proj2)

python3 - "$peak_single" "$peak_double" "$pages" "$double" "$build/hyperfine.json" <<'PYTHON'
import json, sys
peak_single, peak_double = int(sys.argv[1]), int(sys.argv[2])
results = {r["command"]: r for r in json.load(open(sys.argv[5]))["results"]}
q, c = results["quillet"], results["cat"]
print()
for name, r in results.items():
    print(f"{name:10} mean {r['mean'] * 1000:7.1f} ms +- {r['stddev'] * 1000:5.1f}   median {r['median'] * 1000:7.1f} ms")
mean_ratio, median_ratio = q["mean"] / c["mean"], q["median"] / c["median"]
print(f"ratio quillet/cat: mean {mean_ratio:.2f}, median {median_ratio:.2f} (target <= 3)   "
      f"{'ok' if median_ratio <= 3 else 'MISSED'}")
if "reference" in results:
    print(f"reference/quillet (median): {results['reference']['median'] / q['median']:.2f}")
# Only the file list grows with the project (one node per path); pages are not kept.
flat = peak_double - peak_single < 1024
print(f"peak RSS {sys.argv[3]} pages: {peak_single / 1024:.1f} MB; {sys.argv[4]} pages: {peak_double / 1024:.1f} MB "
      f"(target < 16 MB and flat)   {'ok' if max(peak_single, peak_double) < 16 * 1024 and flat else 'MISSED'}")
PYTHON
echo "hyperfine reports: $build/hyperfine.json, $build/hyperfine.md"
