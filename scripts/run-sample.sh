#!/usr/bin/env bash
# Builds Zinth and rigs a scratch copy of the sample project with the standard
# error-trapping template, in batch and without a display, then shows where the logs are
# and the step log.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZINTH_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target zinthwiz

scratch=$PWD/build/sample-run
rm -rf "$scratch"
mkdir -p "$scratch"
cp samples/tally/* "$scratch/"
# The job log goes beside the sample, not beside the program.
printf '[Setup]\r\nJobLogFileSpec=%s/ZINTH_JOBLOG.TXT\r\n' "$scratch" >"$scratch/zinth.ini"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY build/release/zinthwiz "$scratch/Tally.vbp" \
  /APPLY "$PWD/templates/errtrap.rig" /INI "$scratch/zinth.ini" || status=$?

echo
echo "Exit status: $status"
echo "Rigged copy: $scratch (originals in $scratch/ZINTHBKA)"
echo "Job log:     $scratch/ZINTH_JOBLOG.TXT"
echo "Step log:    $scratch/zinth_steplog.txt"
echo
tr -d '\r' <"$scratch/zinth_steplog.txt"
exit "$status"
