"""Keys under stress: host keys by the thousand mixed with the program's keys, from the window and
the terminal, at the prompt, in the sweep-end waits and in the pause. Every program key reaches
the program, in order, none lost; every host key acts once; the last key is taken at once."""

import time

from harness import layout, processes, sine, window
from harness.case import E2ECase
from harness.program import PROMPT
from harness.terminal import tmux

# Ctrl+F12 and Ctrl+F11 in pairs: the pace steps up and back down, so a host key lost or taken
# twice leaves the pace off the one the title should show.
PAIR_KEYS = ["ctrl+F12", "ctrl+F11"]
PAIR_NAMES = ["C-F12", "C-F11"]


class KeyDeliveryTest(E2ECase):
    def window_keys(self, wid, keys):
        """Typed on the window's keyboard as fast as XTEST takes them."""
        window._run(self.x, "xdotool", "windowfocus", "--sync", str(wid))
        window._run(self.x, "xdotool", "key", "--delay", "0", *keys)

    def terminal_keys(self, run, names):
        """Sent by the terminal in one go, as a held key's auto-repeat or a paste would."""
        tmux("send-keys", "-t", run.pane.name, *names)

    def wait_title_pace(self, wid, pace, what):
        want = f" - {pace} samples/s (Ctrl+F11/F12)"
        if not processes.wait_until(lambda: want in window.title(self.x, wid), 10):
            self.fail(f"{what}: the title is {window.title(self.x, wid)!r}, want {want!r}")

    def test_every_key_once_in_order_none_lost(self):
        self.data_file("sine.bin", sine.samples(4000, 25) * 20)
        run = self.start()
        self.wait_prompt(run)
        # At the prompt: the name typed with 300 host keys among its letters (the pace they
        # choose before the samples come is the one the file starts at).
        self.terminal_keys(run, list("sin") + PAIR_NAMES * 75 + list("e.bin"))
        self.terminal_keys(run, PAIR_NAMES * 75 + ["C-F12", "C-F12"])
        if run.wait_for_text(lambda lines: PROMPT + "sine.bin" in lines) is None:
            self.fail_terminal(run, "the name typed among host keys is not echoed whole")
        run.pane.key("Enter")
        wid = self.wait_window(run)
        self.wait_title_pace(wid, 32000, "two Ctrl+F12 net at the prompt")
        start = self.wait_picture(wid, "start", layout.probe_mismatches)
        rows = layout.status_rows(start)
        nodes = layout.glyphs(rows["nodes"])
        speed = layout.glyphs(rows["speed"])
        self.assertEqual(len(nodes), 2, "the nodes at the start are not two characters (49)")
        nine = nodes[1]
        five = speed[0]

        # The slowest speed: a 450 ms wait at each sweep end, where keys wait for the program.
        window.press(self.x, wid, "0")
        # Ten '+' (49 nodes become 59), each behind a thousand host keys from the window and the
        # terminal, some of them in the pause.
        for i in range(10):
            if i == 6:
                window.press(self.x, wid, "P")  # the pause: the next '+' goes on and counts
            self.terminal_keys(run, PAIR_NAMES * 250)
            self.window_keys(wid, PAIR_KEYS * 250 + ["plus"])
        self.wait_picture(wid, "nodes", lambda p: [] if layout.glyphs(
            layout.status_rows(p)["nodes"]) == [five, nine] else [
                "the nodes do not show 59 after ten '+': a key was lost or taken twice:\n"
                + layout.shape_text(layout.status_rows(p)["nodes"])])
        self.wait_title_pace(wid, 32000, "a thousand pace pairs from both sides")

        # The last key behind 300 host keys, from the terminal, then from the window: taken at
        # once (in the next sweep end's wait at the latest), not after the host keys' time.
        sent = time.monotonic()
        self.terminal_keys(run, ["C-F12"] * 150 + ["C-F11"] * 150 + ["P"])
        self.wait_paused(wid, "the pause key behind 300 terminal host keys was not taken")
        self.assertLess(time.monotonic() - sent, 4.0, "the pause key was taken late")
        window.press(self.x, wid, "0")  # goes on
        self.window_keys(wid, ["ctrl+F12"] * 150 + ["ctrl+F11"] * 150)
        sent = time.monotonic()
        self.window_keys(wid, ["q"])
        self.assert_exit(run, 0, timeout=2.0)
        self.assertLess(time.monotonic() - sent, 2.0, "q taken late")

    def wait_paused(self, wid, why):
        """Until two screenshots 0.6 s apart show the same bottom panel: at the slowest speed a
        running scope draws a sweep every 0.45 s."""
        deadline = time.monotonic() + 4.0
        while True:
            first = self.wait_picture(wid, "pause-a", lambda p: [])
            time.sleep(0.6)
            second = self.wait_picture(wid, "pause-b", lambda p: [])
            if first.region(*layout.BOTTOM_PANEL) == second.region(*layout.BOTTOM_PANEL):
                return
            if time.monotonic() > deadline:
                self.fail_picture(second.image, [why])
