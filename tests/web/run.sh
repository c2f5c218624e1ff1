#!/usr/bin/env bash
# The page in Debian's headless Chromium, checked against the replay tool: builds build-web/
# and drives it (needs build/lumatrel-replay).
set -euo pipefail
cd "$(dirname "$0")/../.."
echo "== web page (headless Chromium)"
scripts/build-web.sh build-web
node --test tests/web/microphone.test.mjs
node tests/web/page_test.mjs build-web build/lumatrel-replay
node tests/web/layout_test.mjs build-web build/lumatrel-replay
node tests/web/sound_test.mjs build-web
node tests/web/listen_test.mjs build-web
node tests/web/touch_test.mjs build-web
