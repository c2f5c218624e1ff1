#!/usr/bin/env bash
# Every test: the build with warnings as errors, the unit and replay tests, the same under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the end-to-end suite. Starts its own X
# server (Xvfb) where a test needs a display, and stops it afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

start_xvfb() {
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && { export DISPLAY=":$n"; return 0; }
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
  done
  echo "could not start Xvfb" >&2
  return 1
}

echo "== build (warnings are errors)"
cmake -S . -B build -DLUMATREL_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

start_xvfb
echo "== unit and replay tests (DISPLAY=$DISPLAY)"
(cd build && ctest --output-on-failure -j "$jobs")

if [ -x scripts/run-sanitized.sh ]; then scripts/run-sanitized.sh; fi
if [ -x tests/e2e/run.sh ]; then tests/e2e/run.sh; fi
if [ -x scripts/run-fuzz.sh ]; then FUZZ_SECONDS=${FUZZ_SECONDS:-60} scripts/run-fuzz.sh; fi
# Reliability: bad input and nothing written, through the replay tool and the real binary.
if [ -x tests/reliability/run.sh ]; then tests/reliability/run.sh build; fi
echo "== all tests passed"
