#!/usr/bin/env bash
# Fails, naming the files, when a tracked C++ file does not match the repository's
# .clang-format. Mend with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
# The files go to clang-format in batches (one process per batch and core), and
# the files it complains about are read from its diagnostics.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cc' '*.hpp')
[ "${#files[@]}" -gt 0 ] || exit 0
jobs=$(nproc 2>/dev/null || echo 2)
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 64 -P "$jobs" clang-format --dry-run --Werror 2>&1 >/dev/null || true)
mapfile -t bad < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*/\1/p' | sort -u)
if [ "${#bad[@]}" -gt 0 ]; then
  echo "These files do not match .clang-format:" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
if [ -n "$report" ]; then
  # clang-format failed without naming a file (for example a broken style file).
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "Every C++ file matches .clang-format."
