"""The README's way in, from a fresh clone: `make run` sets up, builds and starts the program."""

import os
import subprocess

from harness import config, layout, sine, window
from harness.case import E2ECase
from harness.program import PROMPT


# The bottom panel right of the first node, whose line comes from the sweep's start height.
PAST_FIRST_NODE = (60, 201, 604, 449)


def speech_mismatches(picture):
    """Empty when the trace in the bottom panel swings as speech does, over many rows (the end
    of the data, all 26, is a flat line)."""
    rows = set().union(*layout.lit_rows_by_column(picture, PAST_FIRST_NODE).values())
    return [] if len(rows) >= 40 else [f"the trace spans {len(rows)} rows: no speech playing"]


class FreshCloneTest(E2ECase):
    def test_make_run(self):
        top = subprocess.run(["git", "-C", str(config.REPO), "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True)
        if top.returncode != 0:
            self.skipTest("the checkout is not a git repository, so there is nothing to clone")
        clone = os.path.join(self.work, "lumatrel")
        r = subprocess.run(["git", "clone", "--quiet", top.stdout.strip(), clone],
                           capture_output=True, text=True, stdin=subprocess.DEVNULL)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.data_file("sine.bin", sine.samples(4000, 25))

        run = self.start(command="make run", cwd=clone)
        lines = run.wait_for_prompt(config.BUILD_WAIT)
        if lines is None:
            self.fail_terminal(run, f"no prompt within {config.BUILD_WAIT:.0f} s of `make run`")
        self.assert_intro(lines)
        # The program and what it needs, not the tests (make test builds those).
        tests_dir = os.path.join(clone, "build", "tests")
        built_tests = [n for n in os.listdir(tests_dir) if n.startswith("test_") and
                       os.access(os.path.join(tests_dir, n), os.X_OK)
                       ] if os.path.isdir(tests_dir) else []
        self.assertEqual(built_tests, [], "make run built the tests")
        wid = self.open_window(run, "../sine.bin")
        self.wait_picture(wid, "layout", layout.probe_mismatches)
        self.assertIn(PROMPT + "../sine.bin", run.pane.lines())
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(run)
        run.end()

        # Built now: `make run FILE=...` types the name at the prompt ...
        run = self.start(command="make run FILE=../sine.bin", cwd=clone)
        wid = self.wait_window(run)
        self.assertIn(PROMPT + "../sine.bin", run.pane.lines())
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        run.end()

        # ... and `make demo` plays the spoken recording the build made.
        self.assertGreater(os.path.getsize(os.path.join(clone, "build", "VOICE.VOC")), 8000)
        run = self.start(command="make demo", cwd=clone)
        wid = self.wait_window(run)
        self.assertIn(PROMPT + "build/VOICE.VOC", run.pane.lines())
        first = self.wait_picture(wid, "speech", speech_mismatches)
        self.wait_picture(wid, "speech-later", lambda p: speech_mismatches(p) or (
            ["the trace stands still: the recording is not playing"]
            if p.region(*layout.BOTTOM_PANEL) == first.region(*layout.BOTTOM_PANEL) else []))
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
