#!/usr/bin/env bash
# Runs a command with an X server of its own (DISPLAY exported), stopped when the command ends.
#   scripts/with-xvfb.sh COMMAND [ARGS...]
set -uo pipefail
. "$(dirname "$0")/xvfb.sh"
start_xvfb || { echo "could not start Xvfb" >&2; exit 1; }
"$@"
