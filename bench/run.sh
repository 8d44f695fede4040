#!/usr/bin/env bash
# The conversion benchmark: quillet over a generated project of realistic pages,
# against cat over the same files, and quillet's peak memory as the project doubles.
#
#   bench/run.sh            2,000 pages (4,000 for the memory check)
#   PAGES=500 bench/run.sh  a quicker run
#
# Environment: PAGES (default 2000), BUILD_DIR (default build-bench), WORK_DIR
# (default a new temporary folder, removed at the end), RUNS (hyperfine runs, default 10).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-2000}"
double=$((pages * 2))
runs="${RUNS:-10}"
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
hyperfine --warmup 3 --runs "$runs" \
  --export-json "$build/hyperfine.json" --export-markdown "$build/hyperfine.md" \
  -n quillet "\"$quillet\" -p 1 'proj/*.frf' > out.txt" \
  -n cat "cat proj/*.frf > /dev/null"
"$quillet" -p 1 'proj/*.frf' >out.txt
echo "script: $(du -h out.txt | cut -f1)"

# Peak resident set size in KB, as GNU time reports it.
peak() { /usr/bin/time -f %M -o peak.txt "$quillet" -p 1 "$1/*.frf" >/dev/null && cat peak.txt; }
peak_single=$(peak proj)
peak_double=$(peak proj2)

python3 - "$peak_single" "$peak_double" "$pages" "$double" "$build/hyperfine.json" <<'EOF'
import json, sys
peak_single, peak_double = int(sys.argv[1]), int(sys.argv[2])
results = {r["command"]: r for r in json.load(open(sys.argv[5]))["results"]}
q, c = results["quillet"], results["cat"]
ratio = q["mean"] / c["mean"]
print()
print(f"quillet {q['mean'] * 1000:8.1f} ms +- {q['stddev'] * 1000:.1f}")
print(f"cat     {c['mean'] * 1000:8.1f} ms +- {c['stddev'] * 1000:.1f}")
print(f"ratio quillet/cat: {ratio:.2f} (target <= 3)   {'ok' if ratio <= 3 else 'MISSED'}")
print(f"peak RSS {sys.argv[3]} pages: {peak_single / 1024:.1f} MB; {sys.argv[4]} pages: {peak_double / 1024:.1f} MB "
      f"(target < 16 MB and flat)   {'ok' if max(peak_single, peak_double) < 16 * 1024 and peak_double <= peak_single * 1.1 else 'MISSED'}")
EOF
echo "hyperfine reports: $build/hyperfine.json, $build/hyperfine.md"
