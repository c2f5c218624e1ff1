"""Keys pressed in the window change the status panel and the picture.

The file is /dev/urandom, so every sweep differs and a frozen picture means a pause. Values are
read as drawn characters: the "5" and "0" of the speed 500 at the start are the reference for
the values the keys must bring ("50", "0", "400" ...)."""

import time

from harness import layout, window
from harness.case import E2ECase
from harness.image import BLACK

PANELS = (layout.TOP_PANEL, layout.BOTTOM_PANEL)


def panels(picture):
    return tuple(picture.region(*rect) for rect in PANELS)


class KeysTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.run_ = self.start()
        self.wid = self.open_window(self.run_, "/dev/urandom")
        self.rows = layout.status_rows(self.wait_picture(self.wid, "start", layout.probe_mismatches))
        speed = layout.glyphs(self.rows["speed"])
        self.assertEqual(len(speed), 3, "the speed at the start is not three characters (500)")
        self.five, self.zero = speed[0], speed[1]
        self.assertEqual(speed[2], self.zero, "the two zeros of 500 are drawn differently")

    def press_and_expect(self, key, label, changed):
        """Presses `key` and waits until the rows in `changed` (name -> list of characters, or
        None for "anything else than before") show so, every other row as before."""
        window.press(self.x, self.wid, key)

        def mismatches(picture):
            return layout.status_changes(picture, self.rows, changed)

        picture = self.wait_picture(self.wid, label, mismatches)
        self.rows = layout.status_rows(picture)
        return picture

    def assert_moving(self, label, moving, seconds):
        """Two screenshots `seconds` apart: panels differ (moving) or are the same (frozen)."""
        first = self.wait_picture(self.wid, f"{label}-a", layout.probe_mismatches)
        time.sleep(seconds)
        second = self.wait_picture(self.wid, f"{label}-b", layout.probe_mismatches)
        if (panels(first) != panels(second)) != moving:
            state = "did not change" if moving else "changed"
            self.fail_picture(second.image, [f"the panels {state} in {seconds} s since screenshot "
                                             f"{first.image.name}"])

    def test_keys(self):
        # 0: the slowest speed, shown as 50; the picture still moves, a sweep every 0.45 s.
        self.press_and_expect("0", "speed-0", {"speed": [self.five, self.zero]})
        self.assert_moving("running", True, 1.0)

        # Down arrow: a pause at the next sweep end, the speed shown as 0, the picture still.
        self.press_and_expect("Down", "pause", {"speed": [self.zero]})
        self.assert_moving("paused", False, 1.2)

        # 3 ends the pause and is a command too: speed 400, and the picture moves again.
        picture = self.press_and_expect("3", "speed-3", {"speed": None})
        speed = layout.glyphs(self.rows["speed"])
        if not (len(speed) == 3 and speed[0] != self.five and speed[1:] == [self.zero] * 2):
            self.fail_picture(picture.image, ["speed is not a hundreds value other than 500:\n"
                                              + layout.shape_text(self.rows["speed"])])
        self.assert_moving("resumed", True, 0.6)

        # +: 49 nodes become 50.
        self.press_and_expect("plus", "nodes", {"nodes": [self.five, self.zero]})

        # Right arrow: the mode switches (stereo to mono).
        self.press_and_expect("Right", "mode", {"mode": None})

        # F8: the bottom panel off, cleared and left black.
        self.press_and_expect("F8", "bottom-off", {"bottom": None})
        for n, label in enumerate(("bottom-black", "bottom-still-black")):
            if n:
                time.sleep(0.5)  # the stillness looked at
            self.wait_picture(self.wid, label, lambda p: layout.rect_mismatches(
                p, layout.BOTTOM_PANEL, BLACK, "bottom panel"), timeout=0)

        # Page Down quits.
        window.press(self.x, self.wid, "Next")
        self.assert_exit(self.run_, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(self.run_)
