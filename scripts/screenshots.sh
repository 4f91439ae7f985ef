#!/usr/bin/env bash
# Refreshes the pictures of the windows in docs/images/: every window at the usual scale
# (NAME.png) and at twice it (NAME@2x.png), made without a display.
#   scripts/screenshots.sh [build directory, default build/test]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/test}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" --target zinthgui_tests zinthcard_screenshot

out=docs/images
mkdir -p "$out"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for scale in 1 2; do
  shots=$scratch/$scale
  mkdir -p "$shots"
  # The card shows the date in the user's format: a US one in the pictures.
  export QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$scale LANG=en_US.UTF-8
  ZINTH_SCREENSHOT_DIR=$shots ZINTH_TEST_CLASS=ScreenshotTest "$build/wizard/zinthgui_tests" >/dev/null
  "$build/card/zinthcard_screenshot" "$shots/card.png" "$shots/card-printed.png" \
    "$shots/card-welcome.png"
  suffix=$([ "$scale" = 1 ] && echo "" || echo "@${scale}x")
  for picture in "$shots"/*.png; do
    name=$(basename "$picture" .png)
    cp "$picture" "$out/$name$suffix.png"
  done
done
unset QT_SCALE_FACTOR
ls "$out"
