#!/usr/bin/env bash
# Every damaged copy of the sample project's work files (each byte set to 0xFF,
# each 4-byte field set to 0xFFFFFFFF), converted with and without ignoring bad
# files and burned into copies of the sample book with the real djvused: every
# page must read back. The test command runs a subset of the same test.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target engine_tests
LINTAVA_DAMAGE_SWEEP=full build/tests/engine/engine_tests --gtest_filter='DamagedSamples.*'
