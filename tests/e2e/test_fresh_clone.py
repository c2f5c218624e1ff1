"""The README's way in, from a fresh clone: `make run` sets up, builds and starts the program."""

import os
import subprocess

from harness import config, layout, sine, window
from harness.case import E2ECase
from harness.program import PROMPT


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
        wid = self.open_window(run, "../sine.bin")
        self.wait_picture(wid, "layout", layout.probe_mismatches)
        self.assertIn(PROMPT + "../sine.bin", run.pane.lines())
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(run)
