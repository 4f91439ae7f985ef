#!/usr/bin/env bash
# Builds Zinth and runs it on the bundled sample.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZINTH_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target zinthwiz
# Batch runs arrive with the rig engine; until then show the command-line syntax.
env -u DISPLAY -u WAYLAND_DISPLAY build/release/zinthwiz '/?'
