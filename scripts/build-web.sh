#!/usr/bin/env bash
# Builds the page into DIR (default build-web/): the terminal widget from npm (web/package-lock.json,
# with its integrity hashes), then the program compiled by emscripten beside the page's files.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
jobs=${LUMATREL_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! web/node_modules/.package-lock.json -nt web/package-lock.json ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
# Debian's emscripten finds its JavaScript parser (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S web -B "$dir" >/dev/null
cmake --build "$dir" -j "$jobs"
