#!/usr/bin/env bash
# The end-to-end suite: the built program in tmux panes on Xvfb desktops, driven as a user
# would. Starts its own X servers, tmux server and helpers and ends them all afterwards, even
# when a test fails or the suite is interrupted. Arguments pick tests by name
# (module, module.Class or module.Class.test_name).
set -uo pipefail
cd "$(dirname "$0")/../.."

# The tests that look at what the window shows, run again on its GPU path.
presenting="test_desktop test_small_window test_replay_picture test_live_pipe test_session
  test_display_faults test_keys test_wayland.WaylandWindowTest test_strip"
# The modules that measure sound against a real sound server in real time: they run alone, after
# the others, so that no suite beside them takes the cores their threads wait for.
alone="test_sound_server test_listen"
# --presenting: those tests. --alone: the modules run alone (--alone-classes: their test classes,
# module.Class, each with servers of its own and so free to run beside the others). --shards N:
# every other module, in N
# lists of about equal time, one a line, for suites side by side (scripts/run-tests.sh): dealt by
# the times of the last run's shards where build/test-logs has them, else by the committed table
# (tests/e2e/module_times.txt).
case "${1:-}" in
  --presenting)
    echo $presenting
    exit 0 ;;
  --alone)
    echo $alone
    exit 0 ;;
  --shards)
    exec python3 tests/e2e/deal_shards.py "${2:-1}" "$alone" build/test-logs/e2e-times-*.txt ;;
esac

# python3-xlib belongs to the system's python, which a version manager may shadow.
python=python3
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c "import Xlib" 2>/dev/null; then python=$candidate; break; fi
done

if [ "${1:-}" = --alone-classes ]; then
  # shellcheck disable=SC2086  # the module names, one word each
  exec "$python" tests/e2e/main.py --list-classes $alone
fi

state=$(mktemp -d /tmp/lumatrel-e2e.XXXXXX)
export LUMATREL_E2E_PIDS="$state/pids"
export LUMATREL_E2E_TMUX="lumatrel-e2e-$$"
export TMPDIR="$state"
export PYTHONDONTWRITEBYTECODE=1  # no caches left in the source tree
cleanup() {
  tmux -L "$LUMATREL_E2E_TMUX" kill-server 2>/dev/null
  "$python" tests/e2e/end_leftovers.py "$LUMATREL_E2E_PIDS"
  rm -rf "$state"
}
trap cleanup EXIT

# In the background, so that a signal to this script is acted on at once.
suite=""
trap 'kill -TERM "$suite" 2>/dev/null; exit 130' INT TERM HUP
run_suite() {
  "$python" tests/e2e/main.py "$@" &
  suite=$!
  wait "$suite"
}

if [ -n "${LUMATREL_PRESENT:-}" ] || [ $# -gt 0 ]; then
  echo "== end-to-end tests${LUMATREL_PRESENT:+ (window presenting by $LUMATREL_PRESENT)}"
  run_suite "$@"
  exit
fi
echo "== end-to-end tests (window presenting by the path this machine gives)"
run_suite || exit
# Again with the window on its GPU path, forced onto whatever OpenGL there is (Mesa's llvmpipe
# on Xvfb), for the tests that look at the picture: for the pictures' sake, not the speed.
echo "== end-to-end tests (window presenting by texture)"
LUMATREL_PRESENT=texture run_suite $presenting
