"""The pace: a file plays at 8000 samples a second, a pipe at the pace its data come (live);
Ctrl+F11 and Ctrl+F12 step
the pace in the window and in the terminal, the window title shows it, and --pace sets it.

How fast the file is read is seen from outside, in the read position of the program's
descriptor on it (/proc/PID/fdinfo)."""

import os
import shlex
import subprocess
import time

from harness import config, layout, processes, sine, window
from harness.case import E2ECase

SLOWER, FASTER = "C-F11", "C-F12"  # as tmux sends them to the program's terminal


def file_position(pid, path):
    """Where the program reads `path`, or None while it has no descriptor on it."""
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            if os.readlink(f"/proc/{pid}/fd/{fd}") == path:
                with open(f"/proc/{pid}/fdinfo/{fd}") as f:
                    return int(f.readline().split()[1])
        except OSError:
            pass
    return None


class PaceCase(E2ECase):
    def title(self, wid):
        return window.title(self.x, wid)

    def wait_title(self, wid, want, what):
        got = processes.wait_until(lambda: self.title(wid) == want, 5)
        if not got:
            self.fail(f"{what}: the title is {self.title(wid)!r}, want {want!r}")

    def rate(self, pid, path, seconds=2.0):
        """Bytes per second read from `path` over `seconds`, once reading has begun."""
        processes.wait_until(lambda: file_position(pid, path), config.WAIT, step=0.01)
        t1, p1 = time.monotonic(), file_position(pid, path)
        time.sleep(seconds)
        t2, p2 = time.monotonic(), file_position(pid, path)
        return (p2 - p1) / (t2 - t1)


class FilePaceTest(PaceCase):
    def setUp(self):
        super().setUp()
        self.path = self.data_file("voice.voc", sine.samples(200_000, 40))
        self.run_ = self.start()
        self.wid = self.open_window(self.run_, "voice.voc")
        self.pid = self.run_.pid()

    def title_at(self, pace):
        return f"Lumatrel - voice.voc - {pace} (Ctrl+F11/F12)"

    def paused_title_at(self, pace):
        return self.title_at(pace) + " - paused"

    def test_plays_at_8000_samples_a_second_and_the_keys_step_the_pace(self):
        self.wait_title(self.wid, self.title_at("8000 samples/s"), "at the start")
        rate = self.rate(self.pid, self.path)
        # Reads come 128 bytes at a time, so the position moves in steps of 128.
        self.assertGreater(rate, 8000 * 0.85, "the file is read slower than its pace")
        self.assertLess(rate, 8000 * 1.1, "the file is read faster than its pace")
        status = layout.status_rows(self.wait_picture(self.wid, "start", layout.probe_mismatches))

        # The window's keys: one step each, and the program sees none of them.
        window.press(self.x, self.wid, "ctrl+F12")
        self.wait_title(self.wid, self.title_at("16000 samples/s"), "after Ctrl+F12")
        window.press(self.x, self.wid, "ctrl+F12")
        self.wait_title(self.wid, self.title_at("32000 samples/s"), "after a second Ctrl+F12")
        window.press(self.x, self.wid, "ctrl+F11", "ctrl+F11", "ctrl+F11", "ctrl+F11")
        self.wait_title(self.wid, self.title_at("2000 samples/s"), "after four Ctrl+F11")
        rate = self.rate(self.pid, self.path)
        self.assertGreater(rate, 2000 * 0.8)
        self.assertLess(rate, 2000 * 1.2)

        # The terminal's keys alike.
        self.run_.pane.key(FASTER)
        self.wait_title(self.wid, self.title_at("4000 samples/s"), "after Ctrl+F12 in the terminal")
        self.run_.pane.key(SLOWER, SLOWER, SLOWER, SLOWER)
        self.wait_title(self.wid, self.title_at("500 samples/s"), "after Ctrl+F11 x4 there")
        # The bottom rung stays: one step up from it is the next rung.
        self.run_.pane.key(SLOWER, FASTER)
        self.wait_title(self.wid, self.title_at("1000 samples/s"), "Ctrl+F11 at the bottom")

        # During a pause the pace changes and nothing else: the picture stays still.
        window.press(self.x, self.wid, "ctrl+F12", "ctrl+F12", "ctrl+F12", "p")
        self.wait_title(self.wid, self.paused_title_at("8000 samples/s"), "back at 8000")
        paused = self.wait_picture(
            self.wid, "paused", lambda p: [] if len(layout.glyphs(layout.status_rows(p)["speed"]))
            == 1 else ["the speed does not show 0"])
        at = file_position(self.pid, self.path)
        window.press(self.x, self.wid, "ctrl+F12")
        self.wait_title(self.wid, self.paused_title_at("16000 samples/s"), "Ctrl+F12 in the pause")
        time.sleep(0.5)
        still = self.shot(self.wid, "still-paused")
        # The picture, that is: the strip shows the new pace.
        if self.picture_of(still).screen() != paused.screen():
            self.fail_picture(still, [f"the picture changed in the pause since {paused.image.name}"])
        self.assertEqual(file_position(self.pid, self.path), at, "samples were read in the pause")

        # Any other key ends the pause; the status is as at the start again.
        window.press(self.x, self.wid, "1")
        self.wait_picture(self.wid, "going-on", lambda p: [] if layout.status_rows(p) == status
                          else ["the status differs from the start's"])
        window.press(self.x, self.wid, "q")
        self.assert_exit(self.run_, 0)
        self.assert_terminal_restored(self.run_)


class PaceOptionTest(PaceCase):
    def test_full_pace_reads_a_file_flat_out(self):
        path = self.data_file("big.bin", sine.samples(1_000_000, 40))
        run = self.start(command=f"{shlex.quote(str(config.BINARY))} --pace full")
        wid = self.open_window(run, "big.bin")
        self.wait_title(wid, "Lumatrel - big.bin - full speed (Ctrl+F11/F12)", "--pace full")
        pid = run.pid()
        # A million samples at 8000 a second would take two minutes.
        done = processes.wait_until(lambda: file_position(pid, path) == 1_000_000, 20)
        self.assertTrue(done, f"at {file_position(pid, path)} of 1000000 bytes after 20 s")
        window.press(self.x, wid, "ctrl+F11")
        self.wait_title(wid, "Lumatrel - big.bin - 1024000 samples/s (Ctrl+F11/F12)",
                        "Ctrl+F11 from full")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)

    def test_a_pace_given_on_the_command_line(self):
        path = self.data_file("voice.voc", sine.samples(100_000, 40))
        run = self.start(command=f"{shlex.quote(str(config.BINARY))} --pace=1000")
        wid = self.open_window(run, "voice.voc")
        self.wait_title(wid, "Lumatrel - voice.voc - 1000 samples/s (Ctrl+F11/F12)", "--pace=1000")
        rate = self.rate(run.pid(), path)
        self.assertGreater(rate, 1000 * 0.8)
        self.assertLess(rate, 1000 * 1.2)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)

    def test_a_bad_value_is_a_usage_error_before_the_terminal_is_touched(self):
        for value in ("fast", "0", "-1", "12x"):
            with self.subTest(value=value):
                run = self.start(command=f"{shlex.quote(str(config.BINARY))} --pace {value}",
                                 display=None)
                self.assert_exit(run, 64)
                self.assert_terminal_restored(run)
                text = run.pane.text()
                self.assertIn(f"--pace", text)
                self.assertIn(f"'{value}'", text)
                self.assertNotIn("Lumatrel", text, "the intro was printed")
                self.assertEqual(run.stdout(), b"")


class PipePaceTest(PaceCase):
    def test_standard_input_at_full_pace_is_drained_at_full_speed(self):
        data = self.data_file("feed.bin", sine.samples(3_000_000, 40))
        done = os.path.join(self.work, "written")
        # cat ends once all but a pipe's buffer of it has been read.
        feeder = "sh -c " + shlex.quote(f"cat {shlex.quote(data)} && touch {shlex.quote(done)}")
        run = self.start(command=f"{shlex.quote(str(config.BINARY))} --pace full", feeder=feeder)
        self.wait_prompt(run)
        run.pane.key("Enter")
        wid = self.wait_window(run)
        self.wait_title(wid, "Lumatrel - standard input - full speed (Ctrl+F11/F12)",
                        "standard input")
        drained = processes.wait_until(lambda: os.path.exists(done), 20)
        self.assertTrue(drained, "3 MB from a pipe were not read within 20 s")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)

    def test_a_silent_pipe_says_it_waits_for_data(self):
        fifo = os.path.join(self.work, "fifo")
        os.mkfifo(fifo)
        run = self.start()
        self.wait_prompt(run)
        # The writer holds the pipe open and writes nothing until told.
        writer = processes.start(["sh", "-c", f"exec 3>{shlex.quote(fifo)}; read x; "
                                  f"head -c 2000 /dev/urandom >&3"],
                                 stdin=subprocess.PIPE)
        self.addCleanup(processes.stop, writer)
        self.enter_name(run, fifo)
        wid = window.wait_for_window(self.x)
        self.assertIsNotNone(wid, "no window")
        base = f"Lumatrel - {fifo} - live (Ctrl+F11/F12)"
        self.wait_title(wid, base + " - waiting for data - Ctrl+C ends", "a silent pipe")
        writer.stdin.write(b"go\n")
        writer.stdin.flush()
        came = processes.wait_until(
            lambda: (lambda t: t.startswith(f"Lumatrel - {fifo} - live")
                     and "waiting" not in t)(self.title(wid)), 5)
        self.assertTrue(came, f"once data came: the title is {self.title(wid)!r}")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
