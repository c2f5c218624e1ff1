#!/usr/bin/env bash
# Soak runs (make soak; minutes long, not part of make test): a key storm over a long file on the
# headless host, then on the real host in tmux with its window on Xvfb, SOAK_SECONDS each
# (default 150). Each prints its resident memory at the start, after the first minute and at the
# end, and fails if it grew after the first minute. SOAK_BUILD picks the build tree (build).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
build=${SOAK_BUILD:-build}

cmake -S . -B "$build" -DLUMATREL_WERROR=ON >/dev/null
cmake --build "$build" -j "$jobs" --target lumatrel lumatrel-replay
build=$(realpath "$build")

echo "== soak: headless host"
(cd tests/reliability && LUMATREL_BUILD=$build python3 soak_headless.py)
echo "== soak: real host"
LUMATREL_E2E_BUILD=$build PYTHONPATH=$PWD/tests/reliability tests/e2e/run.sh soak_real_host
