#!/usr/bin/env bash
# Every test: the build with warnings as errors, the unit and replay tests, the same under
# AddressSanitizer + UndefinedBehaviorSanitizer, the end-to-end suite and the web page. Starts its own X
# server (Xvfb) where a test needs a display, and stops it afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

. scripts/xvfb.sh

echo "== build (warnings are errors)"
# The render is optional for `make run`, but the tests build and check it.
cmake -S . -B build -DLUMATREL_WERROR=ON -DLUMATREL_RENDER=ON >/dev/null
cmake --build build -j "$jobs"

start_xvfb || { echo "could not start Xvfb" >&2; exit 1; }
echo "== unit and replay tests (DISPLAY=$DISPLAY)"
(cd build && ctest --output-on-failure -j "$jobs")

# Every suite runs: one whose script is missing or not executable is a failure, not a skip.
suite() {
  [ -x "$1" ] || { echo "missing or not executable: $1" >&2; exit 1; }
  "$@"
}
suite scripts/run-sanitized.sh
suite tests/e2e/run.sh
suite tests/web/run.sh
FUZZ_SECONDS=${FUZZ_SECONDS:-60} suite scripts/run-fuzz.sh
# Reliability: bad input and nothing written, through the replay tool and the real binary.
suite tests/reliability/run.sh build
echo "== all tests passed"
