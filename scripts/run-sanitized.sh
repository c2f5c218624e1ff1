#!/usr/bin/env bash
# The whole test suite again, built in build-asan with AddressSanitizer and
# UndefinedBehaviorSanitizer (any report fails the test that caused it; warnings are errors), then
# the reliability scripts against those binaries. Needs an X server (DISPLAY): scripts/run-tests.sh
# runs it through scripts/with-xvfb.sh, beside the static analysis (scripts/run-static-analysis.sh).
#   scripts/run-sanitized.sh [--build]   (--build: the build only, no tests)
# LUMATREL_JOBS caps the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${LUMATREL_JOBS:-$(nproc 2>/dev/null || echo 2)}
tree=build-asan

echo "== sanitizer build (ASan + UBSan, warnings are errors)"
cmake -S . -B "$tree" -DLUMATREL_SANITIZE=ON -DLUMATREL_WERROR=ON >/dev/null
cmake --build "$tree" -j "$jobs"
[ "${1:-}" != --build ] || exit 0

# Leaks count as errors too, but for the buffer D-Bus keeps for the life of the process (SDL's
# connection to the session bus), which is no leak of ours.
suppressions="$tree/lsan-suppressions.txt"
echo "leak:libdbus-1.so" >"$suppressions"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/$suppressions:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "== unit and replay tests under ASan + UBSan"
(cd "$tree" && ctest --output-on-failure -j "$jobs" -E '^texture:')
# The window's tests on its GPU path (Mesa's llvmpipe) without the leak check: Mesa's driver,
# unloaded when the window closes, leaves allocations whose frames LeakSanitizer can neither
# name nor be told to pass over. The same tests on the surface path above keep it.
(cd "$tree" && ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 ctest --output-on-failure -R '^texture:')

tests/reliability/run.sh "$tree"
