"""The window under a real Wayland compositor: Debian's weston nested in the test's Xvfb (its
output is one X window there, where screenshots are taken and keys and clicks go), the program
started with WAYLAND_DISPLAY and no DISPLAY at all. The picture is the replay tool's pixel for
pixel at scale 2, windowed and full screen; the close button; the compositor going away; the
terminal clean without libdecor's plugin; a crash of SDL's Wayland start told in one line."""

import os
import shlex
import signal
import time

import procfs
import test_replay_picture as replay_picture

from harness import config, layout, processes, sine, strip
from harness.case import E2ECase
from harness.image import Picture
from harness.program import INTRO, SHELL_SCREEN
from harness.weston import Weston

# The output: room for 640x480 at scale 2 with a title bar above it.
OUTPUT = (1500, 1100)
# libdecor's cairo plugin: the title bar above the window's picture, its buttons at the right
# end, the close button last, each this wide.
TITLE_BAR = 24
BUTTON = 32
CRASH = ("lumatrel: the window system's library crashed while the window opened "
         "(segmentation fault); try SDL_VIDEODRIVER=x11")


class WaylandCase(E2ECase):
    desktop = (OUTPUT[0] + 100, OUTPUT[1] + 100)
    headless = False

    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))
        self.compositor = Weston(os.path.join(self.work, "weston"),
                                 None if self.headless else self.x, *OUTPUT)
        self.addCleanup(self.compositor.stop)
        self.compositor.start()
        self.parked = False

    def start_on_wayland(self, command=None, env=None):
        return self.start(command=command, display=None,
                          env={**self.compositor.env(), **(env or {})})

    def window_picture(self, image):
        """The window's picture in a screenshot of the output, at scale 2: its top left is that
        of the screen's light grey (the background round the panels, out to the picture's
        edges; the strip below has some in its text)."""
        box = image.box_of(layout.LIGHT_GREY)
        if box is None or box[2] - box[0] != 1280 or box[3] - box[1] < 960:
            return None
        return Picture(image, 2, box[0], box[1])

    def wait_window_picture(self, run, label, want=None):
        """Screenshots of the output until the window's picture is there and `want(picture)`
        lists no mismatch; the picture."""
        want = want or layout.probe_mismatches
        deadline = time.monotonic() + config.WAIT
        while True:
            image = self.compositor.screenshot(label)
            picture = self.window_picture(image)
            if picture and not self.parked:
                # The pointer beside the window, so that no cursor is drawn over the picture
                # (weston's starts at (100, 100)); it comes in from outside the output, as
                # weston's nested output now and then stops following motions inside it.
                self.parked = True
                self.compositor.point_away()
                self.compositor.point_at(*self.beside(picture))
                continue
            lines = want(picture) if picture else ["no 1280x960 picture on the output"]
            if not lines:
                return picture
            if run.exit_code(timeout=0) is not None:
                self.fail_terminal(run, f"the program ended before its window showed ({label})")
            if time.monotonic() >= deadline:
                self.fail_picture(image, lines)
            time.sleep(0.1)

    @staticmethod
    def beside(picture):
        """A point of the output left or right of the window, where the gap is wider."""
        left, right = picture.left, OUTPUT[0] - (picture.left + 1280)
        return (left // 2 if left >= right else OUTPUT[0] - right // 2, OUTPUT[1] // 2)

    def open_wayland_window(self, run):
        self.wait_prompt(run)
        self.enter_name(run, "sine.bin")
        return self.wait_window_picture(run, "first-picture")


class WaylandWindowTest(WaylandCase):
    def test_picture_keys_and_full_screen(self):
        png = replay_picture.short_file_paused_at_its_end(self)

        run = self.start_on_wayland(command=f"{shlex.quote(str(config.BINARY))} --pace full")
        self.wait_prompt(run)
        self.enter_name(run, "short.bin")
        self.wait_window_picture(run, "first-picture")
        self.compositor.keys("t")
        pid = run.pid()
        self.assertIsNotNone(
            processes.wait_until(lambda: (procfs.file_position(pid, "short.bin") or 0) >= 3000,
                                 config.WAIT), "the file was not read to its end")

        def content(picture):
            # The window's content: the picture and the strip under it.
            return picture.image.crop(picture.left, picture.top, *strip.window_size(2))

        def equals_png(picture):
            return replay_picture.mismatches(content(picture), png)
        self.wait_window_picture(run, "end-of-file-swept", lambda picture:
                                 replay_picture.end_of_file_swept(content(picture), png))
        self.compositor.keys("p")
        self.wait_window_picture(run, "paused", equals_png)

        # Full screen: the whole output, the picture centred on black at scale 2. A burst of
        # presses ends by its count; Alt+Enter does the same as F11.
        self.compositor.keys("F11")
        self.wait_output(run, "full-screen", lambda image: replay_picture.mismatches(image, png))
        self.compositor.keys("F11")
        self.wait_window_picture(run, "windowed-again", equals_png)
        # Two presses inside the spacing SDL's requests are sent at: the second is sent at the
        # spacing's end, with nothing from the compositor to wake the paused program then.
        self.compositor.key_burst("F11", 2)
        self.wait_window_picture(run, "windowed-after-2", equals_png)
        self.compositor.key_burst("F11", 11)
        self.wait_output(run, "full-after-11", lambda image: replay_picture.mismatches(image, png))
        self.compositor.keys("alt+Return")
        self.wait_window_picture(run, "windowed-after-alt-enter", equals_png)

        self.compositor.keys("q")  # ends the pause and is then taken as the command
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)

    def test_paused_it_sleeps_and_held_keys_repeat(self):
        # The one wait takes the compositor's connection too: paused, nothing wakes the program
        # but an event. Held keys still repeat, though SDL repeats them on a clock of its own
        # with no event from the compositor for each.
        run = self.start_on_wayland()
        start = self.open_wayland_window(run)
        rows = layout.status_rows(start)
        four, five = layout.glyphs(rows["nodes"])[0], layout.glyphs(rows["speed"])[0]
        self.compositor.keys("p")
        pid = run.pid()
        # The pause begins at the sweep's end, where the speed is shown as 0.
        self.wait_window_picture(run, "paused", lambda p: [] if len(layout.glyphs(
            layout.status_rows(p)["speed"])) == 1 else ["the speed does not show 0"])

        # ... and has gone to sleep in it: the frames in flight (the screenshots' too) are done.
        def asleep():
            at = procfs.times_run(pid)
            time.sleep(0.2)
            return procfs.times_run(pid) == at
        processes.wait_until(asleep, config.WAIT)
        before = procfs.times_run(pid)
        time.sleep(3.0)
        woken = procfs.times_run(pid) - before
        self.assertLessEqual(woken, 12, f"paused, the program woke {woken} times in 3 s")

        # Paused, Ctrl+F12 held: the pace the strip shows steps on while the key is down, not
        # only at its press (weston repeats after 400 ms, 40 times a second). What a tap does
        # is seen first, so that the hold is judged by where it ends, however slow the
        # screenshots: a hold that did not repeat ends one step up, where the tap did. A tap
        # may step twice itself on a starved machine (its release reaching the program after
        # the repeat delay), so the step back down is taken as it comes.
        def strip_text():
            image = self.compositor.screenshot("strip")
            picture = self.window_picture(image)
            return image.crop(picture.left, picture.top + 960, 1280, 2 * strip.FIRST_ROW[1]).rgb

        def strip_becomes(wanted):
            return processes.wait_until(lambda: (lambda t: t if wanted(t) else None)(strip_text()),
                                        config.WAIT)

        paused = strip_text()
        self.compositor.keys("ctrl+F12")
        tapped = strip_becomes(lambda t: t != paused)
        self.assertIsNotNone(tapped, "Ctrl+F12 did not change the pace shown in the strip")
        self.compositor.keys("ctrl+F11")
        down = strip_becomes(lambda t: t != tapped)
        self.assertIsNotNone(down, "Ctrl+F11 did not take the pace back down")
        self.compositor.hold("ctrl+F12", 1.5)
        self.assertIsNotNone(strip_becomes(lambda t: t not in (down, tapped)),
                             "Ctrl+F12 held for 1.5 s stepped the pace no further than a tap")

        # '+' held ends the pause and adds a node each repeat: 49 nodes become 60 or more (one
        # press alone makes 50).
        self.compositor.hold("KP_Add", 2.0)

        def sixty_or_more(picture):
            nodes = layout.glyphs(layout.status_rows(picture)["nodes"])
            if len(nodes) == 2 and nodes[0] not in (four, five):
                return []
            return ["the nodes are under 60 after '+' was held for 2 s: it did not repeat\n"
                    + layout.shape_text(layout.status_rows(picture)["nodes"])]
        self.wait_window_picture(run, "held-plus", sixty_or_more)
        self.compositor.keys("q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)

    def wait_output(self, run, label, mismatches):
        deadline = time.monotonic() + config.WAIT
        while True:
            image = self.compositor.screenshot(label)
            lines = mismatches(image)
            if not lines:
                return
            if time.monotonic() >= deadline:
                self.fail_picture(image, lines)
            time.sleep(0.1)

    def test_close_button(self):
        run = self.start_on_wayland()
        picture = self.open_wayland_window(run)
        x, y = picture.left + 1280 - BUTTON // 2, picture.top - TITLE_BAR // 2
        button = (x - 8, y - 8, 16, 16)
        before = self.compositor.screenshot("before").crop(*button).rgb
        # The button lights up once the decoration has the pointer; then it takes the click.
        # The pointer comes in from outside the output each time (see wait_window_picture).
        def lit():
            self.compositor.point_away()
            self.compositor.point_at(x - 1, y)
            self.compositor.point_at(x, y)
            return self.compositor.screenshot("hover").crop(*button).rgb != before
        if not processes.wait_until(lit, 5):
            self.fail_picture(self.compositor.screenshot("not-lit"),
                              ["the close button did not light up under the pointer"])
        self.compositor.click(x, y)
        self.assert_exit(run, 255)
        self.assert_terminal_restored(run)
        self.assert_user_screen(run)

    def test_compositor_killed(self):
        run = self.start_on_wayland()
        self.open_wayland_window(run)
        self.compositor.kill()
        self.assert_exit(run, 1)
        self.assert_terminal_restored(run)
        self.assert_user_screen(
            run, f"lumatrel: lost the display (connection to {self.compositor.socket.name} lost)")

    def test_terminal_clean_without_the_decorations_plugin(self):
        # libdecor looks for its plugins here: none, so it says so on standard error, and the
        # window has no title bar.
        empty = os.path.join(self.work, "no-plugins")
        os.mkdir(empty)
        run = self.start_on_wayland(env={"LIBDECOR_PLUGIN_DIR": empty})
        self.open_wayland_window(run)
        # The text screen as the program left it, and nothing of libdecor's in it.
        want = [line for line in INTRO[:-1] + [f"{INTRO[-1]}sine.bin"] if line]
        self.assertEqual([line for line in run.pane.lines() if line], want,
                         "the terminal shows more than the program's text screen")
        self.compositor.keys("q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)
        self.assert_user_screen(run)


class WaylandWithoutSeatTest(WaylandCase):
    """weston's headless backend offers no input devices; SDL 2.26 crashes in its Wayland start
    there."""

    headless = True

    def test_crash_in_the_window_system_library_is_told(self):
        run = self.start_on_wayland()
        self.wait_prompt(run)
        self.enter_name(run, "sine.bin")
        code = run.exit_code()
        if code != 128 + signal.SIGSEGV:
            self.skipTest(f"SDL did not crash on a compositor without input (exit {code})")
        self.assert_terminal_restored(run)
        want = SHELL_SCREEN + [CRASH]

        def shown():
            lines = [line for line in run.pane.joined_lines() if line]
            # The shell's own note of the signal may follow.
            return lines[:len(want)] == want or None
        if not processes.wait_until(shown, 5):
            self.fail_terminal(run, f"the terminal does not show the user's screen, then {CRASH!r}")


POINTER_MARGIN = 100


class WaylandScaledOutputTest(WaylandCase):
    """weston --scale=2: an output of 1400x1000 units, 2800x2000 pixels. The window is drawn in
    the output's pixels, at the largest whole scale that fits them, as on X at the same size:
    3 windowed (1524 of the 2000 rows, with the strip) and full screen, not 1 blown up by 2."""

    desktop = (2900, 2100)
    UNITS, SCALE = (1400, 1000), 2

    def setUp(self):
        E2ECase.setUp(self)
        self.data_file("sine.bin", sine.samples(4000, 25))
        self.compositor = Weston(os.path.join(self.work, "weston"), self.x, *self.UNITS,
                                 scale=self.SCALE)
        self.addCleanup(self.compositor.stop)
        self.compositor.start()

    def picture_at(self, scale, at=None):
        def found(image):
            # Right of weston's pointer, parked at the output's left edge.
            box = image.crop(POINTER_MARGIN, 0, image.width - POINTER_MARGIN,
                             image.height).box_of(layout.LIGHT_GREY)
            if box is None or box[2] - box[0] != 640 * scale:
                return None, [f"no picture {640 * scale} pixels wide: light grey at {box}"]
            picture = Picture(image, scale, box[0] + POINTER_MARGIN, box[1])
            if at is not None and (picture.left, picture.top) != at:
                return None, [f"the picture at {(picture.left, picture.top)}, not {at}"]
            return picture, layout.probe_mismatches(picture)
        return found

    def wait_scaled(self, run, label, scale, at=None):
        deadline = time.monotonic() + config.WAIT
        while True:
            image = self.compositor.screenshot(label)
            picture, lines = self.picture_at(scale, at)(image)
            if not lines:
                return picture
            if run.exit_code(timeout=0) is not None:
                self.fail_terminal(run, f"the program ended ({label})")
            if time.monotonic() >= deadline:
                self.fail_picture(image, lines)
            time.sleep(0.1)

    def test_the_picture_in_the_outputs_pixels(self):
        run = self.start_on_wayland()
        self.wait_prompt(run)
        self.enter_name(run, "sine.bin")
        # weston's pointer in the corner the window leaves free, off its light grey.
        self.compositor.point_away()
        self.compositor.point_at(10, 1990)
        windowed = self.wait_scaled(run, "windowed", 3)
        self.compositor.keys("F11")
        # Centred with the strip under it on the output's 2800x2000 pixels.
        self.wait_scaled(run, "full-screen", 3, at=((2800 - 1920) // 2, (2000 - 1524) // 2))
        self.compositor.keys("F11")
        self.wait_scaled(run, "windowed-again", 3, at=(windowed.left, windowed.top))
        self.compositor.keys("q")
        self.assert_exit(run, 0)
