"""A live signal: an empty file name reads standard input, here a slow sine wave from a pipe."""

import os
import shlex
import signal

import procfs

from harness import config, layout, processes, sine, window
from harness.case import E2ECase

RATE = 200  # bytes a second: a sweep of 50 samples takes a quarter of a second
PERIOD = 25  # samples: two periods a sweep
FEED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "harness", "sine_feed.py")
# Where the sine's nodes fall: x from 40, y = 200 + sample (228..428). Not the rows below the
# panel (451..455): the shadow strip there is lit in every column, and would count a sweep just
# begun as whole, its missing nodes off the sine.
TRACE = (40, 200, 600, 450)


def sine_mismatches(picture):
    """Empty when the bottom panel holds a good part of a sweep of the sine: its nodes (every
    11th column) lit at 200 + the sample, for one phase and column offset, rising and falling."""
    lit = {x: set(ys) for x, ys in layout.lit_rows_by_column(picture, TRACE).items()}
    step = 545 // 49
    wave = [200 + sine.sample(i, PERIOD) for i in range(PERIOD)]
    best_matched, best_drawn = 0, 0
    for offset in range(step):
        nodes = [x for x in range(TRACE[0] + offset, TRACE[2] + 1, step) if lit[x]]
        for phase in range(PERIOD):
            matched = 0
            for x in nodes:
                y = wave[(phase + (x - TRACE[0]) // step) % PERIOD]
                matched += bool(lit[x] & {y - 1, y, y + 1})
            if matched > best_matched:
                best_matched, best_drawn = matched, len(nodes)
    rows = set().union(*lit.values())
    lines = []
    if best_drawn < 20:
        lines.append(f"only {best_drawn} sweep nodes drawn in the bottom panel, want at least 20")
    elif best_matched < 0.9 * best_drawn:
        lines.append(f"only {best_matched} of {best_drawn} sweep nodes lie on the sine")
    if len(rows) < 150:
        lines.append(f"the trace spans only {len(rows)} rows, the sine 200")
    return lines


class LivePipeTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.hold = os.path.join(self.work, "hold")
        feeder = " ".join(shlex.quote(a) for a in (config.PYTHON, FEED, str(RATE), str(PERIOD),
                                                    self.hold))
        self.run_ = self.start(feeder=feeder)
        self.wait_prompt(self.run_)
        self.run_.pane.key("Enter")  # the empty name: standard input
        self.wid = self.wait_window(self.run_)

    def hold_data(self):
        open(self.hold, "w").close()
        # The program has read what was written and waits for more: its title says so.
        waiting = processes.wait_until(
            lambda: "waiting for data" in window.title(self.x, self.wid), config.WAIT)
        self.assertTrue(waiting, f"no wait for data told: {window.title(self.x, self.wid)!r}")

    def release_data(self):
        os.remove(self.hold)

    def test_trace_shows_sine_and_window_answers_while_waiting(self):
        self.wait_picture(self.wid, "sine", sine_mismatches)

        self.hold_data()
        before = self.shot(self.wid, "waiting")
        # First with the program stopped, to see that uncovering does lose the picture ...
        pid = self.run_.pid()
        os.kill(pid, signal.SIGSTOP)
        try:
            window.cover_and_uncover(self.x, self.wid)
            lost = self.shot(self.wid, "uncovered-stopped")
        finally:
            os.kill(pid, signal.SIGCONT)
        if lost.rgb == before.rgb:
            self.fail_picture(lost, ["uncovering kept the picture without the program: this X "
                                     "server cannot show whether the window is painted again"])
        # ... then running, still without data: the window is painted again as before.
        # (The picture, that is: the strip's clock goes on.)
        screen = self.picture_of(before).screen()
        self.wait_picture(self.wid, "uncovered", lambda p: [] if p.screen() == screen else [
            f"the window is not painted again as in screenshot {before.name} while the "
            "program waits for data"], timeout=5)

        # A key pressed meanwhile is kept and handled: the mode changes.
        mode = layout.status_rows(self.picture_of(before))["mode"]
        window.press(self.x, self.wid, "m")
        self.assertTrue(processes.wait_until(lambda: procfs.unread_socket_bytes(pid) == 0,
                                             config.WAIT), "the key's event is left unread")
        self.release_data()
        self.wait_picture(self.wid, "mode", lambda p: [] if layout.status_rows(p)["mode"] != mode
                          else ["the mode key pressed while waiting for data was not handled"])
        self.wait_picture(self.wid, "sine-again", sine_mismatches)

        # q typed in the terminal quits as well.
        self.run_.pane.type("q")
        self.assert_exit(self.run_, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(self.run_)

    def test_close_request_while_waiting(self):
        self.hold_data()
        window.request_close(self.x, self.wid)
        self.assert_exit(self.run_, 255, timeout=5)
        self.assert_window_gone()
        self.assert_terminal_restored(self.run_)
