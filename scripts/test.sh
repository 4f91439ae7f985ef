#!/usr/bin/env bash
# Builds Zinth and runs every test twice: a normal build, then an AddressSanitizer +
# UndefinedBehaviorSanitizer build. Warnings are errors. "--quick" runs the normal build only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
run_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZINTH_WERROR=ON \
    -DZINTH_REQUIRE_GUI=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
}

run_build build/test
if [ "${1:-}" != "--quick" ]; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_build build/sanitize -DZINTH_SANITIZE=ON
fi
