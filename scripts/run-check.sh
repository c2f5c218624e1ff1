#!/usr/bin/env bash
# The quick round: the build with warnings as errors, the unit and replay tests and the layer
# check (a test of ctest's). Starts its own X server for the window's tests, and stops it after.
#   scripts/run-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)

. scripts/xvfb.sh

echo "== build (warnings are errors)"
cmake -S . -B "$tree" -DLUMATREL_WERROR=ON >/dev/null
cmake --build "$tree" -j "$jobs"

start_xvfb || { echo "could not start Xvfb" >&2; exit 1; }
echo "== unit and replay tests, layer check (DISPLAY=$DISPLAY)"
(cd "$tree" && ctest --output-on-failure -j "$jobs")
