"""A window nobody sees (unmapped, or covered whole by another), with the sound off: the program
wakes at most ten times a second, keeps its pace, and shows the picture as it stands the
moment it is seen again. Wake-ups are the main thread's voluntary context switches (each sleep that ends is one)."""

import random
import time

from Xlib import display as xdisplay

from harness import layout, processes, window
from harness.case import E2ECase, program_pid
from test_pace import file_position

MOST_WAKES_A_SECOND = 10
MEASURED_S = 3.0


def wakes(pid):
    with open(f"/proc/{pid}/task/{pid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise AssertionError("no context switch count")


def measure(pid, path, seconds=MEASURED_S):
    """Wake-ups a second, and bytes of `path` read a second (the pace)."""
    w1, p1, t1 = wakes(pid), file_position(pid, path), time.monotonic()
    time.sleep(seconds)
    w2, p2, t2 = wakes(pid), file_position(pid, path), time.monotonic()
    return (w2 - w1) / (t2 - t1), (p2 - p1) / (t2 - t1)


class Hider:
    """Hides the program's window one way and shows it again."""

    def __init__(self, xserver, wid, how):
        self.d = xdisplay.Display(xserver.display)
        self.wid, self.how = wid, how
        self.sheet = None

    def hide(self):
        target = self.d.create_resource_object("window", self.wid)
        if self.how == "unmapped":
            target.unmap()
        else:
            g = target.get_geometry()
            at = target.translate_coords(self.d.screen().root, 0, 0)
            screen = self.d.screen()
            self.sheet = screen.root.create_window(
                -at.x - 10, -at.y - 10, g.width + 20, g.height + 20, 0, screen.root_depth,
                background_pixel=screen.white_pixel, override_redirect=True)
            self.sheet.map()
        self.d.sync()

    def show(self):
        if self.how == "unmapped":
            self.d.create_resource_object("window", self.wid).map()
        else:
            self.sheet.destroy()
        self.d.sync()

    def close(self):
        self.d.close()


class UnseenWindowTest(E2ECase):
    def test_an_unseen_window_wakes_seldom_and_shows_the_current_picture_when_seen(self):
        rng = random.Random(5)
        path = self.data_file("long.voc", bytes(rng.randrange(256) for _ in range(8000 * 120)))
        run = self.start()
        wid = self.open_window(run, "long.voc")
        pid = program_pid(run.pid())
        # The speed key 0 makes the program wait 450 ms at every sweep end: a wait nobody sees.
        for how, key in (("unmapped", None), ("covered", None), ("unmapped", "0")):
            if key:
                rows = layout.status_rows(self.wait_picture(wid, f"before-{key}",
                                                            layout.probe_mismatches))
                window.press(self.x, wid, key)
                self.wait_picture(wid, f"after-{key}", lambda p: layout.status_changes(
                    p, rows, {"speed": None}))
            seen, seen_pace = measure(pid, path)
            with self.subTest(how=how, key=key):
                hider = Hider(self.x, wid, how)
                self.addCleanup(hider.close)
                before = self.shot(wid, f"before-{how}").rgb
                hider.hide()
                time.sleep(0.3)  # the window system's notice on its way
                rate, pace = measure(pid, path)
                self.assertLessEqual(rate, MOST_WAKES_A_SECOND,
                                     f"{rate:.1f} wake-ups a second {how} ({seen:.1f} seen)")
                # Read in blocks of 128 bytes: a block either way in the time measured.
                self.assertAlmostEqual(pace, seen_pace,
                                       delta=max(0.03 * seen_pace, 2 * 128 / MEASURED_S),
                                       msg=f"{pace:.0f} bytes a second {how}, {seen_pace:.0f} "
                                       "seen")
                shown = time.monotonic()
                hider.show()
                # The picture moved on while unseen, and is shown as it stands at once.
                moved = processes.wait_until(
                    lambda: self.shot(wid, f"after-{how}").rgb != before, 1, step=0.02)
                took = time.monotonic() - shown
                self.assertTrue(moved, f"the picture {how} is not shown again")
                self.assertLess(took, 0.3, f"the picture came {took:.2f} s after it was seen")
                self.wait_picture(wid, f"whole after {how}", layout.probe_mismatches)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
