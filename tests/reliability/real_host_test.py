"""The real binary in a terminal (tmux) with its window (Xvfb): a FIFO with no writer keeps the
window answering and gives way to a break, and a whole run under strace writes nothing.
Runs on the end-to-end suite's harness:
    PYTHONPATH=tests/reliability tests/e2e/run.sh real_host_test"""

import os
import re
import shlex
import shutil
import signal
import tempfile

from harness import config, layout, sine, window
from harness.case import E2ECase

import nothing_written_test as written
import support

INSIDE_BOTTOM_PANEL = (36, 201, 604, 449)


def trace_drawn(picture):
    return any(layout.lit_rows_by_column(picture, INSIDE_BOTTOM_PANEL).values())


class FifoWithNoWriter(E2ECase):
    def setUp(self):
        super().setUp()
        self.fifo = os.path.join(self.work, "pipe")
        os.mkfifo(self.fifo)
        self.run_ = self.start()
        # The layout is drawn before the file is opened: the first picture comes while it waits.
        self.wid = self.open_window(self.run_, "pipe")

    def assert_ended(self, code):
        self.assert_exit(self.run_, code, timeout=10)
        self.assert_window_gone()
        self.assert_terminal_restored(self.run_)

    def test_window_answers_while_waiting_and_the_data_is_read_once_written(self):
        before = self.shot(self.wid, "waiting")
        self.assertFalse(trace_drawn(self.picture_of(before)), "a trace before any data came")
        window.cover_and_uncover(self.x, self.wid)
        # The picture, that is: the strip's clock goes on.
        screen = self.picture_of(before).screen()
        self.wait_picture(self.wid, "uncovered", lambda p: [] if p.screen() == screen else [
            f"not painted again as in screenshot {before.name} while waiting for a writer"],
            timeout=5)
        # A key pressed while waiting is kept, and handled once samples come.
        mode = layout.status_rows(self.picture_of(before))["mode"]
        window.press(self.x, self.wid, "m")
        with open(self.fifo, "wb") as writer:
            writer.write(sine.samples(4000, 25))
        self.wait_picture(self.wid, "data", lambda p: [] if trace_drawn(p) else [
            "no trace after the writer came"])
        self.wait_picture(self.wid, "mode", lambda p: [] if layout.status_rows(p)["mode"] != mode
                          else ["the mode key pressed while waiting was not handled"])
        self.run_.pane.type("q")
        self.assert_ended(0)

    def test_a_break_in_the_terminal_ends_the_wait(self):
        self.run_.pane.key("C-c")
        self.assert_ended(255)
        self.assert_user_screen(self.run_)

    def test_ctrl_break_in_the_window_ends_the_wait(self):
        window.press(self.x, self.wid, "ctrl+Pause")
        self.assert_ended(255)

    def test_a_close_request_ends_the_wait(self):
        window.request_close(self.x, self.wid)
        self.assert_ended(255)

    def test_sigint_ends_the_wait(self):
        os.kill(self.run_.pid(), signal.SIGINT)
        self.assert_ended(255)

    def test_sigterm_ends_the_wait(self):
        os.kill(self.run_.pid(), signal.SIGTERM)
        self.assert_ended(255)


def processes_with(variable):
    """Ids of the running processes whose environment holds `variable` (NAME=VALUE)."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if variable.encode() in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            continue
    return found


class RealBinaryWritesNothing(E2ECase):
    """A whole run (start, keys in the window and the terminal, quit) under strace, which names
    what each descriptor is (-y): writes go to the terminal and the X server, never to a file.
    With no session bus address and dbus-launch on the PATH, where a library would autolaunch a
    bus (files under $HOME, daemons that outlive the run): nothing is started or left either."""

    # Opened for reading and writing: the console, and the sink that libraries open to park a
    # descriptor on.
    READ_WRITE = ('"/dev/tty"', '"/dev/null"')
    FD = re.compile(r"^(\d+)<(.*)>$")

    def target(self, call):
        m = self.FD.match(call.args.split(", ")[0])
        self.assertIsNotNone(m, call)
        return m.group(2)

    def test_a_whole_run(self):
        logs = tempfile.mkdtemp(prefix="lumatrel-rel-logs-")
        self.addCleanup(shutil.rmtree, logs, ignore_errors=True)
        cwd, home = os.path.join(self.work, "cwd"), os.path.join(self.work, "home")
        os.mkdir(cwd)
        os.mkdir(home)
        with open(os.path.join(cwd, "sine.voc"), "wb") as f:
            f.write(sine.samples(20000, 25))
        trace = os.path.join(logs, "trace")
        syscalls = written.OPENS + written.CHANGES + written.WRITES
        self.assertIsNotNone(shutil.which("dbus-launch"), "no dbus-launch (dbus-x11) to tempt")
        command = " ".join(shlex.quote(a) for a in [
            # LeakSanitizer (in a sanitizer build) cannot work under a tracer.
            "env", "-u", "DBUS_SESSION_BUS_ADDRESS", f"HOME={home}",
            "ASAN_OPTIONS=" + os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0", "strace", "-f", "-qq", "-y", "-s", "4096", "-e", "signal=none",
            "-e", "trace=" + ",".join(syscalls), "-o", trace, str(config.BINARY)])
        before = [support.snapshot(cwd), support.snapshot(home)]
        run = self.start(command=command, cwd=cwd)
        wid = self.open_window(run, "sine.voc")
        window.press(self.x, wid, "plus", "minus", "c", "m", "b", "b", "t", "t", "0", "1", "p",
                     "space", "F9", "Right")
        run.pane.type("+-cm")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_window_gone()
        self.assertEqual(processes_with(f"HOME={home}"), [], "processes of the run outlive it")

        calls = support.strace_calls(trace)
        opens = [c for c in calls if c.name in written.OPENS]
        self.assertTrue(any('"/dev/tty"' in c.args for c in opens), "no console")
        for c in opens:
            if c.args.split(", ")[1] not in self.READ_WRITE:
                self.assertFalse(any(f in c.args for f in written.WRITE_FLAGS), c)
            self.assertNotEqual(c.name, "creat", c)
        targets = [self.target(c) for c in calls if c.name in written.WRITES]
        self.assertIn("/dev/tty", targets, "the intro did not go to the console")
        for c in calls:
            self.assertNotIn(c.name, written.CHANGES, c)
            if c.name in written.WRITES:
                target = self.target(c)
                self.assertTrue(target.startswith(("/dev/pts/", "socket:", "UNIX:", "pipe:",
                                                   "anon_inode:")) or target in ("/dev/tty", "/dev/null"), c)
        self.assertEqual([support.snapshot(cwd), support.snapshot(home)], before)
