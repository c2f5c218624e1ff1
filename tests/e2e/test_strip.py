"""The host's status strip under the picture: drawn below a picture that stays the program's
pixel for pixel, its bar following the file at the pace, "end of data" once the data has ended;
seeking by a click on the bar and by Alt+F11/F12 (the file's position as /proc shows it); a
picture saved with Shift+F12, the same PNG as the replay tool's; files dropped on the window;
the strip in full screen and hidden with Shift+F11."""

import os
import shlex
import time
import urllib.parse

import procfs

from harness import config, processes, sine, strip, window
from harness.case import E2ECase
from harness.image import Picture
from harness.program import PROMPT
from test_replay_picture import paused_as_the_replay, short_file_paused_at_its_end

BLOCK = 128


def click(xserver, wid, x, y):
    window._run(xserver, "xdotool", "mousemove", "--window", str(wid), str(x), str(y),
                "click", "1")


class StripCase(E2ECase):
    def strip_of(self, wid, label, check=lambda s: [], timeout=None):
        """Screenshots until check(Strip) is empty; the Strip."""
        found = {}

        def mismatches(picture):
            try:
                s = strip.Strip(picture.image)
            except ValueError as e:
                return [str(e)]
            found["strip"] = s
            return check(s)
        self.wait_picture(wid, label, mismatches, timeout=timeout)
        return found["strip"]

    def position(self, pid, name):
        return procfs.file_position(pid, name)

    def wait_still(self, pid, name):
        """The file's position once it stands still (a pause), checked over 0.3 s."""
        def still():
            a = self.position(pid, name)
            time.sleep(0.3)
            b = self.position(pid, name)
            return a if a is not None and a == b else None
        at = processes.wait_until(still, config.WAIT)
        self.assertIsNotNone(at, f"the position in {name} does not stand still")
        return at


class StripOnAFileTest(StripCase):
    def test_bar_follows_the_pace_then_end_of_data(self):
        size = 24000  # 3 s at 8000 samples/s
        self.data_file("three.bin", sine.samples(size, 40))
        run = self.start()
        wid = self.open_window(run, "three.bin")
        pid = run.pid()
        s = self.strip_of(wid, "running", lambda s: [] if s.bar_fill() is not None else ["no bar"])
        self.assertFalse(s.shows_state(), "a state is shown while the file is read")

        # The bar shows the position the program has reached: what /proc says, within the
        # strip's tenth of a second and one pixel of the bar.
        first = time.monotonic()
        at = self.position(pid, "three.bin")
        s = self.strip_of(wid, "bar")
        fill = s.bar_fill()
        self.assertLess(fill, 0.9, "the bar is full while the file is still being read")
        self.assertLess(abs(fill - at / size), 0.1,
                        f"bar {fill:.2f} full, file position {at} of {size}")
        # It moves at the pace: in a wall-clock second no more than 8000 samples (and some).
        time.sleep(1.0)
        s2 = self.strip_of(wid, "bar-later")
        grown = (s2.bar_fill() - fill) * size
        elapsed = time.monotonic() - first + 0.2
        self.assertGreater(grown, 0, "the bar did not move")
        self.assertLess(grown, 8000 * elapsed + 1000, f"{grown} samples in {elapsed:.1f} s")

        # Once the data has ended: the bar full and the state shown.
        self.strip_of(wid, "end of data",
                      lambda s: [] if s.bar_fill() == 1.0 and s.shows_state()
                      else [f"bar {s.bar_fill()}, state shown {s.shows_state()}"])
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)

    def test_seeking(self):
        size = 160000  # 20 s at 8000 samples/s
        self.data_file("twenty.bin", sine.samples(size, 50))
        run = self.start()
        wid = self.open_window(run, "twenty.bin")
        pid = run.pid()
        window.press(self.x, wid, "p")  # a pause at the next sweep end: no reads meanwhile
        self.wait_still(pid, "twenty.bin")
        s = self.strip_of(wid, "paused")

        # A click at the middle of the bar's trough: the middle of the file, to a block.
        x0, _, w, _ = strip.TROUGH
        click(self.x, wid, *s.window_point(x0 + w / 2, strip.BAR[1] + 4))
        got = processes.wait_until(
            lambda: (p := self.position(pid, "twenty.bin")) is not None
            and abs(p - size // 2) <= BLOCK and p % BLOCK == 0 and p, config.WAIT)
        self.assertTrue(got, f"after the click the position is {self.position(pid, 'twenty.bin')}, "
                        f"want {size // 2} within one {BLOCK}-byte block")
        s = self.strip_of(wid, "after the click",
                          lambda s: [] if abs(s.bar_fill() - 0.5) < 0.02
                          else [f"bar {s.bar_fill():.3f} full"])

        # Alt+F12: 5 s on at 8000 samples/s, in whole blocks (40000 samples: 313 blocks).
        five_s = (5 * 8000 + BLOCK // 2) // BLOCK * BLOCK  # 312.5 blocks: 313
        window.press(self.x, wid, "alt+F12")
        self.assertTrue(processes.wait_until(
            lambda: self.position(pid, "twenty.bin") == got + five_s, config.WAIT),
            f"after Alt+F12 the position is {self.position(pid, 'twenty.bin')}, "
            f"want {got + five_s}")
        window.press(self.x, wid, "alt+F11", "alt+F11")
        self.assertTrue(processes.wait_until(
            lambda: self.position(pid, "twenty.bin") == got - five_s, config.WAIT),
            f"after Alt+F11 twice the position is {self.position(pid, 'twenty.bin')}, "
            f"want {got - five_s}")
        # A drag along the bar: the position follows to where the button is let go (a tenth).
        bar_y = strip.BAR[1] + 4
        x_from, _ = s.window_point(x0 + w / 2, bar_y)
        x_to, y = s.window_point(x0 + w / 10, bar_y)
        window._run(self.x, "xdotool", "mousemove", "--window", str(wid), str(x_from), str(y),
                    "mousedown", "1")
        for x in range(x_from, x_to - 1, -max(1, (x_from - x_to) // 8)):
            window._run(self.x, "xdotool", "mousemove", "--window", str(wid), str(x), str(y))
        window._run(self.x, "xdotool", "mousemove", "--window", str(wid), str(x_to), str(y),
                    "mouseup", "1")
        self.assertTrue(processes.wait_until(
            lambda: abs((self.position(pid, "twenty.bin") or 0) - size // 10) <= BLOCK,
            config.WAIT), f"after the drag the position is {self.position(pid, 'twenty.bin')}, "
            f"want {size // 10} within one {BLOCK}-byte block")
        # The pause held through all of it: the host keys never reached the program.
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)


class StripOnAStreamTest(StripCase):
    def test_a_silent_pipe_is_waiting_for_data(self):
        # A live sine that falls silent while the hold file exists: the read then waits.
        hold = os.path.join(self.work, "hold")
        feed = os.path.join(os.path.dirname(os.path.abspath(__file__)), "harness", "sine_feed.py")
        run = self.start(feeder=" ".join(shlex.quote(a) for a in (config.PYTHON, feed, "4000",
                                                                   "40", hold)))
        self.wait_prompt(run)
        run.pane.key("Enter")  # the empty name: standard input
        wid = self.wait_window(run)
        s = self.strip_of(wid, "flowing", lambda s: [] if not s.shows_state() else ["a state"])
        self.assertIsNone(s.bar_fill(), "a bar for a stream")
        open(hold, "w").close()
        first = self.strip_of(wid, "waiting",
                              lambda s: [] if s.shows_state() else ["no state shown"])
        # The time since the stream began goes on meanwhile (the first row changes).
        row = (0, strip.WIDTH) + strip.FIRST_ROW
        self.strip_of(wid, "waiting later", lambda s: [] if s.text_pixels(*row)
                      != first.text_pixels(*row) else ["the strip's time stands still"])
        os.remove(hold)
        self.strip_of(wid, "flowing again", lambda s: [] if not s.shows_state() else ["a state"])
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)


class PausedTest(StripCase):
    def test_the_pause_is_told_in_the_strip_and_the_title(self):
        self.data_file("long.bin", sine.samples(400000, 30))  # 50 s at the file pace
        run = self.start()
        wid = self.open_window(run, "long.bin")
        pid = run.pid()

        def told(paused):
            def check(s):
                title = window.title(self.x, wid)
                lines = []
                if s.shows_state() != paused:
                    lines.append(f"the strip {'shows no' if paused else 'shows a'} state")
                if title.endswith(" - paused") != paused:
                    lines.append(f"the title is {title!r}")
                return lines
            return check
        self.strip_of(wid, "running", told(False))
        window.press(self.x, wid, "p")
        self.strip_of(wid, "paused", told(True))
        self.wait_still(pid, "long.bin")
        # Any key ends the pause (and is taken as a command: 5, a speed).
        window.press(self.x, wid, "5")
        self.strip_of(wid, "going on", told(False))
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)


class SavedPictureTest(StripCase):
    def test_shift_f12_saves_the_replay_tools_png(self):
        png = short_file_paused_at_its_end(self)
        png_path = os.path.join(self.work, "replay.png")
        start_folder = os.path.join(self.work, "start")
        os.mkdir(start_folder)
        os.rename(os.path.join(self.work, "short.bin"), os.path.join(start_folder, "short.bin"))

        # The picture's area as the replay tool's PNG, the strip below it.
        run, wid, image = paused_as_the_replay(self, png, cwd=start_folder)
        strip.Strip(image)  # there is one

        window.press(self.x, wid, "shift+F12")
        saved = processes.wait_until(
            lambda: [n for n in os.listdir(start_folder) if n.startswith("lumatrel-")], 5)
        self.assertTrue(saved, f"no picture in the start folder: {os.listdir(start_folder)}")
        self.assertRegex(saved[0], r"^lumatrel-\d{8}-\d{6}\.png$")
        with open(os.path.join(start_folder, saved[0]), "rb") as a, open(png_path, "rb") as b:
            self.assertEqual(a.read(), b.read(), "the saved picture is not the replay tool's PNG")
        # Nothing else was written there.
        self.assertEqual(sorted(os.listdir(start_folder)), sorted(["short.bin", saved[0]]))
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)


class SaveBesideALinkTest(StripCase):
    def test_shift_f12_writes_through_no_link_and_removes_none(self):
        self.data_file("sine.bin", sine.samples(400000, 30))
        folder = os.path.join(self.work, "start")
        outside = os.path.join(self.work, "outside")
        os.mkdir(folder)
        os.mkdir(outside)
        os.rename(os.path.join(self.work, "sine.bin"), os.path.join(folder, "sine.bin"))
        run = self.start(cwd=folder)
        wid = self.open_window(run, "sine.bin")
        # The first name of every second to come, planted as a link to a file not there.
        now = time.time()
        links = {}
        for s in range(int(now), int(now) + 60):
            name = time.strftime("lumatrel-%Y%m%d-%H%M%S.png", time.localtime(s))
            links[name] = os.path.join(outside, name)
            os.symlink(links[name], os.path.join(folder, name))
        window.press(self.x, wid, "shift+F12")
        saved = processes.wait_until(lambda: [n for n in os.listdir(folder) if n.startswith(
            "lumatrel-") and not os.path.islink(os.path.join(folder, n))], 5)
        self.assertTrue(saved, f"no picture saved: {sorted(os.listdir(folder))}")
        self.assertRegex(saved[0], r"^lumatrel-\d{8}-\d{6}-2\.png$")
        with open(os.path.join(folder, saved[0]), "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertEqual(os.listdir(outside), [], "the save went through a link")
        for name, target in links.items():
            self.assertEqual(os.readlink(os.path.join(folder, name)), target)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)


class DropTest(StripCase):
    def test_drops(self):
        self.data_file("first.bin", sine.samples(80000, 30))
        self.data_file("second.bin", sine.samples(80000, 60))
        run = self.start()
        wid = self.open_window(run, "first.bin")
        pid = run.pid()

        # A name the prompt cannot take: refused, the run goes on with its file.
        shown = self.strip_of(wid, "before the drop").text_pixels(*strip.HINT)
        long_dir = os.path.join(self.work, "d" * 130)
        os.mkdir(long_dir)
        long_name = os.path.join(long_dir, "x.bin")
        with open(long_name, "wb") as f:
            f.write(b"\x80" * 1000)
        self.assertTrue(strip.drop_file(self.x, wid, long_name), "the window took no drop")
        # Refused: a note in place of the keys.
        self.strip_of(wid, "the long name refused", lambda s: [] if
                      s.text_pixels(*strip.HINT) != shown else ["no note"])
        self.assertIsNotNone(self.position(pid, "first.bin"), "first.bin is no longer open")
        self.assertEqual(run.pid(), pid)

        # While running: the program starts again on the dropped file, its name typed at the
        # new prompt (from the start folder), in the same window.
        self.assertTrue(strip.drop_file(self.x, wid, os.path.join(self.work, "second.bin")),
                        "the window took no drop")
        if run.wait_for_text(lambda lines: PROMPT + "second.bin" in lines) is None:
            self.fail_terminal(run, "the dropped name is not on the new prompt line")
        self.assertIsNotNone(
            processes.wait_until(lambda: self.position(pid, "second.bin") is not None,
                                 config.WAIT), "the fresh run did not open second.bin")
        self.assertIsNone(self.position(pid, "first.bin"), "first.bin is still open")
        self.assertEqual(window.find(self.x), [wid], "the window is not the same one")
        self.strip_of(wid, "fresh run", lambda s: [] if s.bar_fill() is not None else ["no bar"])
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)


class TwoFilesDropTest(StripCase):
    def test_two_files_dropped_at_once_start_the_first(self):
        self.data_file("first.bin", sine.samples(80000, 30))
        names = ("second.bin", "third.bin")
        for name in names:
            self.data_file(name, sine.samples(80000, 60))
        run = self.start()
        wid = self.open_window(run, "first.bin")
        pid = run.pid()
        uris = "\r\n".join("file://" + urllib.parse.quote(os.path.join(self.work, n))
                            for n in names)
        self.assertTrue(strip.drop_file(self.x, wid, None, uri=uris), "the window took no drop")
        if run.wait_for_text(lambda lines: PROMPT + "second.bin" in lines) is None:
            self.fail_terminal(run, "the first dropped name is not on the new prompt line")
        self.assertIsNotNone(
            processes.wait_until(lambda: self.position(pid, "second.bin") is not None,
                                 config.WAIT), "the fresh run did not open second.bin")
        self.assertIsNone(self.position(pid, "third.bin"), "the last dropped file is open")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)


class RefusedDropTest(StripCase):
    def test_a_drop_the_program_cannot_open_is_refused_and_the_run_goes_on(self):
        self.data_file("first.bin", sine.samples(400000, 30))
        os.mkdir(os.path.join(self.work, "a folder"))
        self.data_file("del\x7f.bin", b"\x80" * 1000)
        run = self.start()
        wid = self.open_window(run, "first.bin")
        pid = run.pid()
        here = "file://" + urllib.parse.quote(self.work)
        cases = [
            ("a folder", here + "/a%20folder"),
            ("a bad escape, no such file", here + "/%zz"),
            ("a NUL, the name cut there", here + "/gone%00.bin"),
            ("a file that is not there", here + "/gone.bin"),
            ("a name with DEL, the prompt would take it as Backspace", here + "/del%7F.bin"),
        ]
        shown = self.strip_of(wid, "before the drops").text_pixels(*strip.HINT)
        for what, uri in cases:
            with self.subTest(what):
                self.assertTrue(strip.drop_file(self.x, wid, None, uri=uri),
                                "the window took no drop")
                # A note in place of the keys (each differs from the one before: its name).
                found = self.strip_of(wid, f"after the drop of {what}", lambda s: [] if
                                      s.text_pixels(*strip.HINT) != shown else ["no note"])
                shown = found.text_pixels(*strip.HINT)
                self.assertEqual(run.pid(), pid, "the program ended")
                self.assertIsNotNone(self.position(pid, "first.bin"),
                                     "first.bin is no longer open")
                self.assertEqual(window.find(self.x), [wid], "the window is not the same one")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)


class FullScreenStripTest(StripCase):
    desktop = (1920, 1080)
    window_manager = True

    def test_full_screen_keeps_the_strip_and_shift_f11_hides_it(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        window.press(self.x, wid, "F11")
        if not processes.wait_until(
                lambda: window.geometry(self.x, wid)[2:] == self.desktop or None, 5):
            self.fail(f"full screen is {window.geometry(self.x, wid)[2:]}")
        # 1080 rows: 480 and the strip's 28 fit twice; the two centred as one block.
        want = (Picture.WIDTH * 2, (Picture.HEIGHT + strip.ROWS) * 2)

        def block(want_size):
            def check(picture):
                box = picture.image.bounding_box()
                size = (box[2] - box[0], box[3] - box[1]) if box else None
                return [] if size == want_size else [f"picture and strip {size}, want {want_size}"]
            return check
        image = self.wait_picture(wid, "full screen", block(want)).image
        s = strip.Strip(image)
        self.assertEqual((s.scale, s.top), (2, (1080 - want[1]) // 2 + 960))
        self.assertIsNotNone(s.bar_fill(), "no bar in the full-screen strip")

        window.press(self.x, wid, "shift+F11")
        self.wait_picture(wid, "strip hidden", block((1280, 960)))
        window.press(self.x, wid, "shift+F11")
        self.wait_picture(wid, "strip back", block(want))
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
