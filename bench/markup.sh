#!/usr/bin/env bash
# The hOCR and ALTO benchmark: quillet over a generated Tesseract-shaped project
# of each format, against cat of the same files into a file, and quillet's peak
# memory as the project doubles. quillet parses the files on as many threads as
# the process may use cores: other work on the machine's cores raises the ratio.
#
#   bench/markup.sh              600 pages of each format (1,200 for the memory check)
#   PAGES=200 RUNS=5 bench/markup.sh
#
# Environment: PAGES (default 600), RUNS (hyperfine runs, default 10), BUILD_DIR
# (default build-bench), WORK_DIR (default a new temporary folder, removed at the end).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
pages="${PAGES:-600}"
double=$((pages * 2))
runs="${RUNS:-10}"
build="${BUILD_DIR:-$root/build-bench}"

need() { command -v "$1" >/dev/null 2>&1; }
if ! need hyperfine || [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get install -y -qq --no-install-recommends hyperfine time
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLINTAVA_GUI=OFF >/dev/null
cmake --build "$build" --target quillet >/dev/null
quillet="$build/console/quillet"

if [ -n "${WORK_DIR:-}" ]; then
  work="$WORK_DIR"
  mkdir -p "$work"
else
  work="$(mktemp -d "${TMPDIR:-/tmp}/quillet-markup-bench.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"
for kind in hocr alto; do
  rm -rf "$kind" "$kind-double"
  python3 "$root/bench/make-markup-project.py" "$kind" "$kind" "$pages"
  python3 "$root/bench/make-markup-project.py" "$kind" "$kind-double" "$double"
  echo "$kind: $pages pages, $(du -sh "$kind" | cut -f1); doubled: $(du -sh "$kind-double" | cut -f1)"
done

hyperfine --warmup 2 --runs "$runs" \
  --export-json "$build/markup-hyperfine.json" --export-markdown "$build/markup-hyperfine.md" \
  -n quillet-hocr "\"$quillet\" -p 1 'hocr/*.hocr' > out-hocr.txt" \
  -n cat-hocr "cat hocr/*.hocr > cat-hocr.txt" \
  -n quillet-alto "\"$quillet\" -p 1 'alto/*.xml' > out-alto.txt" \
  -n cat-alto "cat alto/*.xml > cat-alto.txt"

# Peak resident set size in KB, as GNU time reports it.
peak() { /usr/bin/time -f %M -o peak.txt "$quillet" -p 1 "$1" >/dev/null && cat peak.txt; }
peaks=("$(peak 'hocr/*.hocr')" "$(peak 'hocr-double/*.hocr')" "$(peak 'alto/*.xml')" "$(peak 'alto-double/*.xml')")

python3 - "$build/markup-hyperfine.json" "$pages" "$double" "${peaks[@]}" <<'PYTHON'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
pages, double = sys.argv[2], sys.argv[3]
peaks = [int(p) for p in sys.argv[4:8]]
print()
for name, r in results.items():
    print(f"{name:13} mean {r['mean'] * 1000:7.1f} ms +- {r['stddev'] * 1000:5.1f}   median {r['median'] * 1000:7.1f} ms")
for i, kind in enumerate(["hocr", "alto"]):
    q, c = results["quillet-" + kind], results["cat-" + kind]
    ratio = q["median"] / c["median"]
    single, doubled = peaks[2 * i], peaks[2 * i + 1]
    print(f"{kind}: quillet/cat median {ratio:.2f} (issue's target <= 2); "
          f"peak RSS {pages} pages {single / 1024:.1f} MB, {double} pages {doubled / 1024:.1f} MB "
          f"({'flat' if doubled - single < 1024 else 'NOT flat'})")
PYTHON
