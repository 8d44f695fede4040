#!/usr/bin/env bash
# The decoder page's job with several parallel jobs against a shell loop that
# starts djvudecode once per page, one run after another, on the same 50-page
# book with the same options and output names, in one hyperfine run:
#   job:  bench-decoder-job out-job book.djvu 300 JOBS
#   loop: sh loop.sh   (djvudecode --layer=all --output-format=tif --dpi=300
#                       --page-range=P book.djvu out-loop/aa_PPPP.tif, P = 1..50)
# JOBS (default 2), PAGES (default 50) and RUNS (default 5) change the jobs, the
# size and the number of runs; BUILD_DIR names a build folder to use as it is
# configured (default: a Release build in build-bench-gui/). Target: the job at
# most 0.6 times the loop on two cores.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${JOBS:-2}"
pages="${PAGES:-50}"
runs="${RUNS:-5}"
build="${BUILD_DIR:-$root/build-bench-gui}"
dpi=300

for tool in hyperfine cjb2 djvm djvused python3 nproc; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

# An existing build folder (BUILD_DIR) is used as it is configured.
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench-decoder-job djvudecode >/dev/null
job="$build/bin/bench-decoder-job"
decoder="$build/bin/decoder/djvudecode"

work="$(mktemp -d "${TMPDIR:-/tmp}/decode-parallel-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/bench/make-decoder-book.sh" book.djvu "$pages"
mkdir -p out-job out-loop
echo "book: $pages pages, $(du -h book.djvu | cut -f1); cores usable: $(nproc); parallel jobs: $jobs"

# The loop names the images as the job's letter naming does for the first book.
{
  echo "for p in $(seq -s ' ' 1 "$pages"); do"
  echo '  n=000$p; n=${n#"${n%????}"}'
  echo "  \"$decoder\" --layer=all --output-format=tif --dpi=$dpi --page-range=\$p \"$work/book.djvu\" \"$work/out-loop/aa_\$n.tif\" || exit 1"
  echo "done"
} >loop.sh

echo "load before: $(uptime)"
hyperfine --warmup 1 --runs "$runs" \
  --export-json "$build/hyperfine-decode-parallel.json" --export-markdown "$build/hyperfine-decode-parallel.md" \
  -n job "\"$job\" \"$work/out-job\" \"$work/book.djvu\" $dpi $jobs" \
  -n loop "sh loop.sh"
echo "load after: $(uptime)"

[ "$(ls out-job | wc -l)" -eq "$pages" ] || { echo "the job wrote $(ls out-job | wc -l) images, not $pages" >&2; exit 1; }
for image in out-loop/*; do
  cmp -s "$image" "out-job/${image#out-loop/}" || { echo "${image#out-loop/}: the two images differ" >&2; exit 1; }
done
echo "the job and the loop wrote the same $pages images"

python3 - "$build/hyperfine-decode-parallel.json" "$(nproc)" "$jobs" <<'PYTHON'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
j, l = results["job"], results["loop"]
cpu = lambda r: r["user"] + r["system"]
for name, r in results.items():
    print(f"{name:5} mean {r['mean'] * 1000:8.1f} ms +- {r['stddev'] * 1000:6.1f}   median {r['median'] * 1000:8.1f} ms"
          f"   processor {cpu(r) * 1000:8.1f} ms")
ratio = j["median"] / l["median"]
print(f"ratio job ({sys.argv[3]} jobs)/loop on {sys.argv[2]} cores: median {ratio:.3f}, mean {j['mean'] / l['mean']:.3f}, "
      f"processor time {cpu(j) / cpu(l):.3f} (target <= 0.6)   {'ok' if ratio <= 0.6 else 'MISSED'}")
PYTHON
