"""Where things are: the checkout, the build under test, the artefacts, this run's own names."""

import os
import pathlib
import sys

REPO = pathlib.Path(__file__).resolve().parents[3]
BUILD = pathlib.Path(os.environ.get("LUMATREL_E2E_BUILD", REPO / "build")).resolve()
BINARY = BUILD / "lumatrel"
# Suites side by side keep their artefacts apart.
ARTEFACTS = pathlib.Path(os.environ.get("LUMATREL_E2E_ARTEFACTS", BUILD / "e2e-artifacts")).resolve()
PYTHON = sys.executable

# One tmux server of our own, apart from any the user runs.
TMUX_SOCKET = os.environ.get("LUMATREL_E2E_TMUX", f"lumatrel-e2e-{os.getpid()}")
# run.sh lists here every process we start, to end them even if this process dies.
PID_LIST = os.environ.get("LUMATREL_E2E_PIDS")

# Generous, because CI machines may be busy; each wait ends as soon as its condition holds.
WAIT = float(os.environ.get("LUMATREL_E2E_WAIT", "15"))
BUILD_WAIT = float(os.environ.get("LUMATREL_E2E_BUILD_WAIT", "400"))
