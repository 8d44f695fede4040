#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   0. checks that every C++ file matches .clang-format (scripts/check-format.sh)
#      and that every package the configure steps find comes from the install
#      list (scripts/check-install-list.py);
#   1. the normal build (GCC) with all unit, real-tool and GUI (offscreen) tests,
#      and the accessibility smoke test under Xvfb; then its Debian package,
#      checked with lintian and tried in a clean Debian root
#      (scripts/check-package.sh);
#   2. the engine and console tests again under AddressSanitizer and
#      UndefinedBehaviorSanitizer (clang);
#   3. every libFuzzer target for a bounded time (FUZZ_SECONDS, default 60),
#      starting from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Everything the configure step found must come from the install list, so that a
# new machine gets through it too (extra packages here must not hide a gap).
python3 scripts/check-install-list.py build
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
bash scripts/check-package.sh build

CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DLINTAVA_GUI=OFF -DLINTAVA_SANITIZE=ON -DLINTAVA_FUZZ=ON
python3 scripts/check-install-list.py build-asan
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

fuzz_seconds=${FUZZ_SECONDS:-60}
# The fuzzers run side by side, one per core, each for its own bounded time;
# each one's output is printed when it ends, and any failure fails the run.
fuzz_one() {
  local fuzzer=$1 name corpus seeds
  name=$(basename "$fuzzer")
  corpus=build-asan/fuzz/corpus/$name
  seeds=build-asan/fuzz/seeds/$name
  mkdir -p "$corpus" "$seeds"
  "$fuzzer" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix=build-asan/fuzz/ "$corpus" "$seeds" \
    >"build-asan/fuzz/$name.log" 2>&1
}
shopt -s nullglob
fuzzers=(build-asan/fuzz/*_fuzzer)
declare -A fuzz_pid=()
failed=()
finish_fuzzer() {
  local name=$1
  local status=0
  wait "${fuzz_pid[$name]}" || status=$?
  unset "fuzz_pid[$name]"
  echo "== $name (${fuzz_seconds}s, exit $status) =="
  tail -n 20 "build-asan/fuzz/$name.log"
  [ "$status" -eq 0 ] || failed+=("$name")
}
for fuzzer in "${fuzzers[@]}"; do
  while [ "${#fuzz_pid[@]}" -ge "$jobs" ]; do
    # Wait for one of them to end; the others go on meanwhile.
    for name in "${!fuzz_pid[@]}"; do finish_fuzzer "$name"; break; done
  done
  name=$(basename "$fuzzer")
  echo "Fuzzing $name for ${fuzz_seconds}s"
  fuzz_one "$fuzzer" & fuzz_pid[$name]=$!
done
for name in "${!fuzz_pid[@]}"; do finish_fuzzer "$name"; done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "Fuzzers that failed: ${failed[*]}" >&2
  exit 1
fi
echo "All tests passed."
