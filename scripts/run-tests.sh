#!/usr/bin/env bash
# Every test: the build with warnings as errors, the unit and replay tests, the same under
# AddressSanitizer + UndefinedBehaviorSanitizer, the end-to-end suite and the web page. Starts its own X
# server (Xvfb) where a test needs a display, and stops it afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

. scripts/xvfb.sh

echo "== build (warnings are errors)"
cmake -S . -B build -DLUMATREL_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

start_xvfb || { echo "could not start Xvfb" >&2; exit 1; }
echo "== unit and replay tests (DISPLAY=$DISPLAY)"
(cd build && ctest --output-on-failure -j "$jobs")

if [ -x scripts/run-sanitized.sh ]; then scripts/run-sanitized.sh; fi
if [ -x tests/e2e/run.sh ]; then tests/e2e/run.sh; fi
if [ -x tests/web/run.sh ]; then tests/web/run.sh; fi
if [ -x scripts/run-fuzz.sh ]; then FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/run-fuzz.sh; fi
# Reliability: bad input and nothing written, through the replay tool and the real binary.
if [ -x tests/reliability/run.sh ]; then tests/reliability/run.sh build; fi
echo "== all tests passed"
