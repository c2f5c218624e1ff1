"""Soak on the real host: the binary in a terminal with its window on Xvfb, over a long file,
keys pressed in the window (xdotool) and typed in the terminal without pause, for SOAK_SECONDS
(default 150). Resident memory is sampled every second; after the first minute it must not grow.
Runs on the end-to-end suite's harness (scripts/run-soak.sh):
    PYTHONPATH=tests/reliability tests/e2e/run.sh soak_real_host"""

import os
import subprocess
import time

from harness.case import E2ECase

import soak_headless

SECONDS = soak_headless.SECONDS
FIRST_MINUTE = soak_headless.FIRST_MINUTE
# xdotool names of keys that change the picture, and back again; a pause that the next key ends.
WINDOW_KEYS = ["plus", "minus", "c", "m", "b", "b", "t", "t", "Right", "F9", "F8", "3", "1",
               "p", "space", "alt+x", "shift+F1", "Return", "Escape"]
TERMINAL_KEYS = "+-cmbbtt19"


class RealHostSoak(E2ECase):
    def test_key_storm_over_a_long_file(self):
        long_file = os.path.join(self.work, "long.voc")
        with open("/dev/urandom", "rb") as src, open(long_file, "wb") as dst:
            for _ in range(64):
                dst.write(src.read(1 << 20))
        run = self.start()
        wid = self.open_window(run, "long.voc")
        pid = run.pid()
        # One xdotool keeps pressing keys in the window for the whole run.
        storm = subprocess.Popen(
            ["xdotool", "windowfocus", "--sync", str(wid), "key", "--repeat",
             str(10 ** 6), "--delay", "10"] + WINDOW_KEYS,
            env=self.x.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: storm.poll() is None and storm.kill())
        samples, t0, typed = [], time.monotonic(), 0
        while time.monotonic() - t0 < SECONDS:
            kb = soak_headless.rss_kb(pid)
            self.assertIsNotNone(kb, "the program ended during the soak")
            samples.append((time.monotonic() - t0, kb))
            run.pane.type(TERMINAL_KEYS)
            typed += len(TERMINAL_KEYS)
            time.sleep(1)
        storm.kill()
        storm.wait()
        run.pane.type("q")
        self.assert_exit(run, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(run)

        early = [kb for t, kb in samples if t <= FIRST_MINUTE]
        late = [kb for t, kb in samples if t > FIRST_MINUTE]
        print("\nsoak (real host): %d s, keys every 10 ms in the window and %d typed in the "
              "terminal; resident %d KB at the start, %d KB after %d s, %d KB at the end; highest "
              "after the first minute %d KB" % (SECONDS, typed, samples[0][1], early[-1],
                                                FIRST_MINUTE, late[-1], max(late)))
        self.assertLessEqual(max(late), max(early), "resident memory grew after the first minute")
