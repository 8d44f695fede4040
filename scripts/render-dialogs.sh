#!/usr/bin/env bash
# Builds the renderer and draws every dialog, and the wizard frame with its
# mode page, to PNG files offscreen, at 100% and 200% scale:
#   scripts/render-dialogs.sh [output folder]   (default docs/screenshots)
# LANGUAGE_PACK=resources/Language/Russian.ini renders the texts of that pack.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target lintava-render
export QT_QPA_PLATFORM=offscreen
if [ -n "${LANGUAGE_PACK:-}" ]; then
  export LINTAVA_RENDER_LANGUAGE_PACK=$(realpath "$LANGUAGE_PACK")
fi
suffix=${SUFFIX:-}
QT_SCALE_FACTOR=1 build/scripts/render/lintava-render "$out" "$suffix"
QT_SCALE_FACTOR=2 build/scripts/render/lintava-render "$out" "$suffix@2x"
