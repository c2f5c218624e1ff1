#!/usr/bin/env bash
# The reliability scripts against the binaries of one build tree: bad input and nothing written
# through the replay tool, then the real binary in its terminal and window (on the end-to-end
# suite's harness, which starts and ends its own X servers and tmux).
#   tests/reliability/run.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
here=$PWD/tests/reliability

echo "== bad input and nothing written: headless ($build)"
(cd "$here" && LUMATREL_BUILD=$build python3 -m unittest bad_input_test nothing_written_test)

if [ -x "$build/lumatrel" ] && [ -x tests/e2e/run.sh ]; then
  echo "== bad input and nothing written: the real binary"
  LUMATREL_BUILD=$build LUMATREL_E2E_BUILD=$build PYTHONPATH=$here tests/e2e/run.sh real_host_test
fi
