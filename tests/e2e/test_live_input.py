"""Live input: standard input from writers of the kinds real sources are (a recorder, a fast
writer, a dump, bursts, a stall, an early end), each made here (harness/live_feed.py), against
the program in a window. While data flows the picture shows whole sweeps of the signal; the
pipe is read as fast as it is written; a dump plays at the file pace; a stall says so in the
title and is followed by the source's own rate again."""

import os
import re
import shlex
import subprocess
import time

from Xlib import X, display as xdisplay

from harness import config, layout, processes, window
from harness.case import E2ECase
from harness.image import Picture
from test_live_pipe import TRACE, sine_mismatches

FEED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "harness", "live_feed.py")
TITLE = "Lumatrel - standard input - "
# The nodes of a sweep of one value v lie on row 200 + v.
MARKER_ROW = 200 + 128
END_ROW = 200 + 26


def following(rate):
    """A title that says the source is followed at about `rate` (within 10%), not waiting."""
    def check(title):
        m = re.fullmatch(re.escape(TITLE) + r"live, (\d+) samples/s \(Ctrl\+F11/F12\)", title)
        return m is not None and abs(int(m.group(1)) - rate) <= 0.1 * rate
    return check


def flat_mismatches(row, what):
    """Empty when the bottom panel holds a sweep of one value: nearly all lit pixels on `row`,
    across most of the panel."""
    def check(picture):
        lit = layout.lit_rows_by_column(picture, TRACE)
        on_row = sum(1 for ys in lit.values() for y in ys if abs(y - row) <= 1)
        total = sum(len(ys) for ys in lit.values())
        columns = sum(1 for ys in lit.values() if any(abs(y - row) <= 1 for y in ys))
        if columns < 400 or on_row < 0.8 * total:
            return [f"no sweep of {what} (row {row}): {columns} columns lit there, "
                    f"{on_row} of {total} lit pixels on it"]
        return []
    return check


class Log:
    """What the writer logged: its writes (time, bytes written before, bytes the pipe held)
    and its events."""

    def __init__(self, path):
        self.writes = []
        self.events = {}
        try:
            with open(path) as f:
                for line in f:
                    fields = line.split()
                    if fields[0] == "write" and len(fields) == 4:
                        self.writes.append((float(fields[1]), int(fields[2]), int(fields[3])))
                    elif len(fields) == 2:
                        self.events[fields[0]] = float(fields[1])
        except OSError:
            pass

    def drain_ratio(self, t0, t1):
        """Bytes the reader took over [t0, t1], as a share of those written meanwhile."""
        points = [w for w in self.writes if t0 <= w[0] <= t1 and w[2] >= 0]
        if len(points) < 2:
            return None
        (_, w0, h0), (_, w1, h1) = points[0], points[-1]
        return ((w1 - h1) - (w0 - h0)) / (w1 - w0) if w1 > w0 else None


class LiveInputCase(E2ECase):
    def start_feed(self, *args):
        self.log_path = os.path.join(self.work, "feed.log")
        feeder = " ".join(shlex.quote(a) for a in (config.PYTHON, FEED, self.log_path, *args))
        run = self.start(feeder=feeder)
        self.wait_prompt(run)
        run.pane.key("Enter")  # the empty name: standard input
        self.wid = self.wait_window(run)
        return run

    def log(self):
        return Log(self.log_path)

    def wait_event(self, name, timeout):
        found = processes.wait_until(lambda: self.log().events.get(name), timeout)
        self.assertIsNotNone(found, f"the writer logged no {name!r} within {timeout} s")
        return found

    def title(self):
        return window.title(self.x, self.wid)

    def wait_title(self, want, what, timeout=5):
        got = processes.wait_until(lambda: want(self.title()), timeout)
        self.assertTrue(got, f"{what}: the title is {self.title()!r}")

    def marker_shown(self):
        """Whether the bottom panel shows a sweep of the marker now: its row lit across the
        panel, the rows the sine would light above and below it dark. Only those rows are taken
        from the X server, so each look costs a few milliseconds."""
        d = xdisplay.Display(self.x.display)
        try:
            w = d.create_resource_object("window", self.wid)
            scale = max(1, w.get_geometry().width // Picture.WIDTH)
            x0, x1 = TRACE[0] * scale, TRACE[2] * scale

            def lit_columns(y):
                raw = w.get_image(x0, y * scale, x1 - x0, 1, X.ZPixmap, 0xFFFFFFFF).data
                return sum(1 for px in range(0, len(raw), 4 * scale) if any(raw[px:px + 3]))
            if lit_columns(MARKER_ROW) < 400:
                return False
            return all(lit_columns(y) < 20 for y in (240, 270, 300, 355, 385, 415))
        finally:
            d.close()

    def assert_sine_shown(self, seconds, what, share=0.9):
        """Screenshots over `seconds`: at least `share` of them show a whole sweep of the sine.
        On a busy machine a screenshot takes longer: then over up to twice the time, until there
        are enough of them to judge by."""
        good, bad = 0, []
        start = time.monotonic()
        end, latest = start + seconds, start + 2 * seconds
        while time.monotonic() < end or (good + len(bad) <= 10 and time.monotonic() < latest):
            image = self.shot(self.wid, what)
            if sine_mismatches(self.picture_of(image)):
                bad.append(image)
            else:
                good += 1
            time.sleep(0.05)
        total = good + len(bad)
        self.assertGreater(total, 10, "too few screenshots")
        if good < share * total:
            self.fail_picture(bad[-1], [f"{what}: {good} of {total} screenshots show a sweep of "
                                        f"the sine, want {share:.0%}"] + sine_mismatches(
                                            self.picture_of(bad[-1])))

    def assert_drained(self, t0, t1, what, chunk):
        """Read as fast as written within 5%; what the pipe holds is seen only at the writes,
        so either end may find one chunk not yet taken: that much is no fault of the reader."""
        log = self.log()
        ratio = log.drain_ratio(t0, t1)
        self.assertIsNotNone(ratio, f"{what}: too few writes logged")
        points = [w for w in log.writes if t0 <= w[0] <= t1]
        written = points[-1][1] - points[0][1]
        self.assertAlmostEqual(ratio, 1.0, delta=max(0.05, chunk / written),
                               msg=f"{what}: the pipe was read at {ratio:.3f} of the rate it "
                                   f"was written ({written} bytes)")

    def quit(self, run):
        window.press(self.x, self.wid, "q")
        self.assert_exit(run, 0)


class LiveSourceTest(LiveInputCase):
    def test_a_recorder_8000_a_second_in_125_ms_chunks(self):
        run = self.start_feed("--rate", "8000", "--chunk-ms", "125", "--marker-at", "9")
        began = self.log().writes[0][0]
        self.wait_title(following(8000), "following")
        self.assert_sine_shown(4, "recorder")
        # A marker written now (every sample 128 from then on) is on screen within 300 ms.
        marker = self.wait_event("marker", 15)
        seen = None
        while time.monotonic() < marker + 2:
            if self.marker_shown():
                seen = time.monotonic()
                break
        self.assertIsNotNone(seen, "the marker never came on screen")
        self.assertLessEqual(seen - marker, 0.3, f"the marker took {seen - marker:.3f} s")
        self.assert_drained(began + 1, marker, "recorder", 1000)
        self.quit(run)

    def test_44100_a_second_in_10_ms_chunks(self):
        run = self.start_feed("--rate", "44100", "--chunk-ms", "10")
        began = self.log().writes[0][0]
        self.wait_title(following(44100), "following")
        self.assert_sine_shown(4, "44.1 kHz")
        self.assert_drained(began + 1, time.monotonic(), "44.1 kHz", 441)
        self.quit(run)

    def test_bursts_with_random_gaps(self):
        run = self.start_feed("--rate", "8000", "--chunk-ms", "125", "--gaps", "300")
        began = self.log().writes[0][0]
        self.assert_sine_shown(5, "bursts")
        self.assert_drained(began + 1, time.monotonic(), "bursts", 1000)
        self.quit(run)

    def test_a_stall_says_so_and_the_source_is_followed_again(self):
        run = self.start_feed("--rate", "8000", "--chunk-ms", "125", "--stall-at", "4",
                              "--stall-for", "5")
        self.wait_title(following(8000), "before")
        self.wait_event("stall", 10)
        self.wait_title(lambda t: t.endswith(" - waiting for data - Ctrl+C ends"), "stalled", 3)
        resumed = self.wait_event("resume", 8)
        # Followed again at the source's rate: no burst, nothing left behind.
        self.wait_title(following(8000), "after")
        self.assert_sine_shown(4, "after the stall")
        self.assert_drained(resumed + 1, time.monotonic(), "after the stall", 1000)
        self.quit(run)

    def test_ctrl_c_in_the_terminal_ends_a_wait_for_data_at_once(self):
        run = self.start_feed("--rate", "8000", "--chunk-ms", "125", "--stall-at", "1",
                              "--stall-for", "60")
        self.wait_event("stall", 10)
        self.wait_title(lambda t: t.endswith(" - waiting for data - Ctrl+C ends"), "stalled", 3)
        pressed = time.monotonic()
        run.pane.key("C-c")
        self.assert_exit(run, 255, timeout=5)
        self.assertLess(time.monotonic() - pressed, 1.0, "Ctrl+C took a second or more")
        self.assert_window_gone()
        self.assert_terminal_restored(run)

    def test_a_writer_that_ends_mid_sweep_leaves_the_end_line(self):
        # Two seconds, and 25 samples: half a sweep.
        run = self.start_feed("--rate", "8000", "--chunk-ms", "125", "--end-after", "16025")
        self.wait_event("end", 10)
        self.wait_picture(self.wid, "the end line", flat_mismatches(END_ROW, "the end (26)"))
        self.quit(run)


class DumpTest(LiveInputCase):
    def test_a_dump_of_500_kB_is_told_from_a_live_source(self):
        run = self.start_feed("--dump", "500000")
        self.wait_title(lambda t: t == TITLE + "live (a dump), 8000 samples/s (Ctrl+F11/F12)",
                        "a dump")
        self.assert_sine_shown(4, "dump")
        self.quit(run)

    def test_a_dump_plays_at_8000_a_second(self):
        # A pipe of one page: each refill is 4096 bytes, so the rate shows within seconds.
        run = self.start_feed("--dump", "500000", "--pipe-size", "4096")

        def after_the_first_second():
            log = self.log().writes
            return [w for w in log if w[0] >= log[0][0] + 1] if log else []

        def measured():
            writes = after_the_first_second()
            return len(writes) > 10 and writes[-1][0] - writes[0][0] >= 7
        # Seven seconds of refills after the dump's first second: the time measured, however
        # long the program took to start.
        processes.wait_until(measured, config.WAIT + 10)
        writes = after_the_first_second()
        self.assertGreater(len(writes), 10, "the dump was hardly read")
        (t0, w0, _), (t1, w1, _) = writes[0], writes[-1]
        rate = (w1 - w0) / (t1 - t0)
        self.assertAlmostEqual(rate, 8000, delta=800, msg=f"the dump played at {rate:.0f}/s")
        self.quit(run)


class BurstTest(LiveInputCase):
    def test_a_writer_that_bursts_and_goes_plays_at_the_file_pace(self):
        # A converter: 40,000 bytes in ten writes over 40 ms and gone, while the program waits
        # for data; at 8000 a second that is five seconds of the sine, as cat of the same bytes
        # plays.
        go = os.path.join(self.work, "go")
        run = self.start_feed("--burst", "40000", "--burst-writes", "10", "--burst-over", "40",
                              "--burst-when", go)
        self.wait_title(lambda t: " - waiting for data" in t, "the first read waits")
        open(go, "w").close()
        sent = self.wait_event("end", 5)
        self.assertLess(sent - self.log().writes[0][0], 0.05, "the writer took 50 ms or more")
        self.assert_sine_shown(3, "the burst, three seconds on")
        self.wait_picture(self.wid, "the end line", flat_mismatches(END_ROW, "the end (26)"),
                          timeout=10)
        played = time.monotonic() - sent
        self.assertGreater(played, 4.5, f"the burst played in {played:.1f} s, want 5")
        self.quit(run)


class ReadmeCommandsTest(LiveInputCase):
    """The README's live-input commands as written, the program's path aside: a recorder (a
    fake arecord here, as no sound card need exist, writing what arecord writes with its usual
    periods) and a converter (sox)."""

    def readme_command(self, tool):
        with open(config.REPO / "README.md") as f:
            for line in f:
                if line.startswith(tool + " ") and line.rstrip().endswith("| build/lumatrel"):
                    return line.rstrip()[:-len("| build/lumatrel")].rstrip()
        self.fail(f"no '{tool} ... | build/lumatrel' line in the README")

    def start_command(self, feeder):
        run = self.start(feeder=feeder)
        self.wait_prompt(run)
        run.pane.key("Enter")
        self.wid = self.wait_window(run)
        return run

    def test_the_recorder_command(self):
        fake = os.path.join(self.work, "bin")
        os.mkdir(fake)
        self.log_path = os.path.join(self.work, "feed.log")
        with open(os.path.join(fake, "arecord"), "w") as f:
            # 8000 samples/s in periods of 1000: arecord's own with -r 8000 and no --period-time.
            f.write(f"#!/bin/sh\nexec {shlex.quote(config.PYTHON)} {shlex.quote(FEED)} "
                    f"{shlex.quote(self.log_path)} --rate 8000 --chunk-ms 125\n")
        os.chmod(os.path.join(fake, "arecord"), 0o755)
        command = self.readme_command("arecord")
        run = self.start_command(f"PATH={shlex.quote(fake)}:\"$PATH\" {command}")
        self.wait_title(following(8000), "the recorder")
        self.assert_sine_shown(3, "the recorder")
        self.quit(run)

    def test_the_converter_command(self):
        # voice.wav: ten seconds of a tone whose period is 25 samples at 8000 a second.
        wav = os.path.join(self.work, "voice.wav")
        subprocess.run(["sox", "-n", "-r", "8000", "-c", "1", "-b", "16", wav,
                        "synth", "10", "sine", "320", "vol", "0.78"], check=True)
        command = self.readme_command("sox")
        run = self.start_command(command)
        self.wait_title(lambda t: t == TITLE + "live (a dump), 8000 samples/s (Ctrl+F11/F12)",
                        "the converter")
        # Played at 8000 a second, not in a flash: after three seconds it still plays the tone.
        time.sleep(3)
        self.assert_sine_shown(3, "the converter")
        self.quit(run)
