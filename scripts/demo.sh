#!/usr/bin/env bash
# The main job on the bundled sample: installs what is missing, builds, and
# writes a hidden-text script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target sample-script >&2
./build/samples/sample-script
