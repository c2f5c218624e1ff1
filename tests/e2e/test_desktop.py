"""A large desktop: the window at the largest whole scale at which the picture and the strip
under it fit, sharp, and F11 or Alt+Enter full screen, the strip still under the picture.

This desktop has a (small) window manager, which is what answers a full-screen request."""

import os
import signal
import time

from harness import layout, processes, sine, strip, window
from harness.case import E2ECase
from harness.image import Picture

DESKTOP = (1920, 1080)


class Misplaced:
    """A full-screen screenshot whose picture is not where it belongs, and why."""

    def __init__(self, lines):
        self.lines = lines


def full_screen_picture(image):
    """The picture inside a full-screen screenshot: found as the box of everything not black
    (the screen's corners are light grey, the strip dark grey), which must be the picture and
    the strip at the largest whole scale at which both fit, centred, in a window the desktop's
    size; a Misplaced where it is not (as while a burst of F11 is still being answered)."""
    if (image.width, image.height) != DESKTOP:
        return Misplaced([f"the window is {image.width}x{image.height}, not the desktop's "
                          f"{DESKTOP[0]}x{DESKTOP[1]}"])
    box = image.bounding_box()
    if box is None:
        return Misplaced(["the full screen is all black"])
    x0, y0, x1, y1 = box
    scale = (x1 - x0) // Picture.WIDTH
    want = strip.fit(image.width, image.height)[0]
    lines = []
    block = (Picture.WIDTH * scale, (Picture.HEIGHT + strip.ROWS) * scale)
    if (x1 - x0, y1 - y0) != block or scale != want:
        lines.append(f"picture and strip {x1 - x0}x{y1 - y0} at ({x0},{y0}) are not 640x508 "
                     f"times {want}")
    if abs(x0 - (image.width - x1)) > 1 or abs(y0 - (image.height - y1)) > 1:
        lines.append(f"picture at ({x0},{y0})-({x1},{y1}) is not centred in "
                     f"{image.width}x{image.height}")
    return Misplaced(lines) if lines else Picture(image, scale, x0, y0)


def full_screen_mismatches(picture):
    if isinstance(picture, Misplaced):
        return picture.lines
    return sharp_layout_mismatches(picture)


def sharp_layout_mismatches(picture):
    lines = layout.probe_mismatches(picture)
    lines += [f"block of screen pixel {p} is not one colour" for p in picture.unsharp_blocks()]
    return lines


class LargeDesktopTest(E2ECase):
    desktop = DESKTOP
    window_manager = True

    def assert_geometry(self, wid, size, what):
        got = processes.wait_until(
            lambda: window.geometry(self.x, wid)[2:] == size or None, 5)
        if not got:
            self.fail(f"{what}: window is {window.geometry(self.x, wid)[2:]}, want {size}")

    def test_scaled_sharp_and_full_screen(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        # 1920/640 = 3 but 1080/508 = 2.1: the largest whole scale that fits is 2.
        windowed = strip.window_size(2)
        self.assert_geometry(wid, windowed, "on opening")
        self.wait_picture(wid, "windowed", sharp_layout_mismatches)

        window.press(self.x, wid, "F11")
        self.assert_geometry(wid, DESKTOP, "after F11")
        # The picture is drawn again for the new size a moment after it.
        self.wait_picture(wid, "full-screen", full_screen_mismatches,
                          picture_of=full_screen_picture)

        window.press(self.x, wid, "F11")
        self.assert_geometry(wid, windowed, "after the second F11")
        self.wait_picture(wid, "windowed-again", sharp_layout_mismatches)

        # Alt+Enter does the same, as in PC emulators; the program sees neither key.
        window.press(self.x, wid, "alt+Return")
        self.assert_geometry(wid, DESKTOP, "after Alt+Enter")
        window.press(self.x, wid, "alt+Return")
        self.assert_geometry(wid, windowed, "after the second Alt+Enter")
        self.wait_picture(wid, "windowed-after-alt-enter", sharp_layout_mismatches)

        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(run)


class FullScreenBurstTest(E2ECase):
    """F11 as fast as the keyboard sends it: the window ends in the state the count of presses
    says, full screen or its own size, and each later press goes the right way."""

    desktop = DESKTOP
    window_manager = True

    def window_on_a_sine(self, samples):
        """The program's window on a sine of `samples` samples, and the window's own size."""
        self.data_file("sine.bin", sine.samples(samples, 25))
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        return run, wid, window.geometry(self.x, wid)[2:]

    def test_a_burst_of_f11_ends_by_its_count(self):
        run, wid, windowed = self.window_on_a_sine(4000)
        for count, size in ((200, windowed), (101, DESKTOP), (1, windowed)):
            window.press_burst(self.x, wid, "F11", count)
            # The window manager answers each request before the next: wait for the last.
            got = processes.wait_until(
                lambda: window.geometry(self.x, wid)[2:] == size or None, 10)
            if not got:
                self.fail(f"after {count} F11: window is {window.geometry(self.x, wid)[2:]}, "
                          f"want {size}")
            label = f"after-{count}-f11"
            if size == DESKTOP:
                # The picture is drawn again for the new size a moment after it; the size
                # may also have been met on the way, the burst still being answered.
                self.wait_picture(wid, label, full_screen_mismatches,
                                  picture_of=full_screen_picture)
            else:
                self.wait_picture(wid, label, sharp_layout_mismatches)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)

    def test_a_window_manager_that_answers_late(self):
        # On a busy machine the window manager may take seconds to answer. A press while it is
        # stopped for longer than the host waits for an answer: the late answer makes the
        # window full screen after the host has given up on it, and the presses after it must
        # still go by the count.
        run, wid, windowed = self.window_on_a_sine(4000)
        manager = self.x.window_manager_pid()
        os.kill(manager, signal.SIGSTOP)
        try:
            window.press(self.x, wid, "F11")
            time.sleep(2.0)
            # Events for the window meanwhile (the pointer passing over it), as a busy desktop
            # has them: the host looks for the answer at each.
            for x, y in ((10, 10), (600, 400), (10, 10), (700, 500)):
                window._run(self.x, "xdotool", "mousemove", str(x), str(y))
                time.sleep(0.2)
            time.sleep(0.5)
        finally:
            os.kill(manager, signal.SIGCONT)
        for count, size in ((1, DESKTOP), (2, windowed), (3, DESKTOP)):
            if count > 1:
                window.press(self.x, wid, "F11")
            got = processes.wait_until(lambda: window.geometry(self.x, wid)[2:] == size, 10)
            self.assertTrue(got, f"after {count} F11, the first answered late: window is "
                            f"{window.geometry(self.x, wid)[2:]}, want {size}")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)

    def test_a_burst_while_the_window_manager_stalls(self):
        # A starved window manager stops for longer than the host waits for an answer, more than
        # once in a burst; the requests given up on are answered late, after the presses that
        # followed them. The count must still decide.
        run, wid, windowed = self.window_on_a_sine(400000)
        manager = self.x.window_manager_pid()
        presses = 0
        try:
            for stall, burst in ((2.0, 7), (1.8, 30), (0.3, 11), (2.2, 1), (1.6, 40)):
                # Presses before the stall is over and after the host gives up on the request:
                # the host looks again at each press, and at nothing else while the window
                # manager sends nothing.
                os.kill(manager, signal.SIGSTOP)
                window.press_burst(self.x, wid, "F11", burst, gap_ms=15)
                time.sleep(stall)
                window.press_burst(self.x, wid, "F11", burst)
                os.kill(manager, signal.SIGCONT)
                window.press_burst(self.x, wid, "F11", burst)
                presses += 3 * burst
        finally:
            os.kill(manager, signal.SIGCONT)
        window.press(self.x, wid, "F11")
        presses += 1
        size = DESKTOP if presses % 2 else windowed
        got = processes.wait_until(lambda: window.geometry(self.x, wid)[2:] == size, 10)
        self.assertTrue(got, f"after {presses} F11 with the window manager stalling: window is "
                        f"{window.geometry(self.x, wid)[2:]}, want {size}")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)


class TallDesktopTest(E2ECase):
    """Room for three times 640x480 and the strip: the window takes scale 3."""

    desktop = (2560, 1600)

    def test_scale_three(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        self.assertEqual(window.geometry(self.x, wid)[2:], strip.window_size(3))
        self.wait_picture(wid, "windowed", sharp_layout_mismatches)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
