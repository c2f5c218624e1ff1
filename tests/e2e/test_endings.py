"""Every other way out: each with its exit code, its report, and the terminal as it was."""

import os
import shlex
import signal

from harness import config, processes, sine, window
from harness.case import E2ECase
from harness.program import BGI_ERROR, NO_DISPLAY
from harness.xserver import unused_display

# The line on standard error after the report of a missing name.
MISSING = "lumatrel: nosuch.bin: No such file or directory"


class EndingsTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))

    def running(self):
        """The program with its window open on sine.bin."""
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        self.assert_terminal_raw(run)
        return run, wid

    def assert_ended(self, run, code, *after):
        self.assert_exit(run, code)
        self.assert_window_gone()
        self.assert_terminal_restored(run)
        self.assert_user_screen(run, *after)

    def test_missing_file(self):
        run = self.start()
        self.wait_prompt(run)
        # The file is opened once the window is up, and the end comes at once: the window is
        # seen through the X server's notes, not by a search.
        watcher = window.MapWatcher(self.x)
        self.addCleanup(watcher.close)
        self.enter_name(run, "nosuch.bin")
        self.assert_ended(run, 2, MISSING)
        watcher.collect()
        self.assertTrue(watcher.mapped, "no window was opened")
        self.assertTrue(set(watcher.mapped) <= set(watcher.destroyed), "a window was left")
        self.assertEqual(run.stdout(), b"Runtime error 002 at 0000:04A7.\r\n")
        self.assertFalse(any("Runtime error" in line for line in run.pane.lines()),
                         "the report is on the terminal, not only on standard output")

    def test_standard_input_and_output_closed(self):
        """Started with them closed, the terminal and the X connection must not take their
        numbers: a missing name ends as usual, its report lost with the closed output."""
        run = self.start(command=shlex.quote(str(config.BINARY)) + " <&- >&-")
        self.wait_prompt(run)
        self.enter_name(run, "nosuch.bin")
        self.assert_ended(run, 2, MISSING)
        self.assertEqual(run.stdout(), b"")

    def test_a_terminal_that_hangs_up_ends_it(self):
        # The program a job of its own, not in the terminal's foreground: when the terminal goes
        # (its window closed), no SIGHUP comes, and it must not wait for ever for keys.
        pid_file = os.path.join(self.work, "job-pid")
        q = shlex.quote
        job = f"sh -c {q(f'echo $$ > {q(pid_file)}; exec {q(str(config.BINARY))}')}"
        shell = f"set -m; exec 2>/dev/null; {job}; sleep 1000"
        run = self.start(command=f"bash --norc --noprofile -c {q(shell)}")
        self.assertIsNotNone(processes.wait_until(lambda: os.path.exists(pid_file), 10))
        with open(pid_file) as f:
            pid = int(f.read())
        self.assertTrue(processes.wait_until(lambda: os.path.exists(f"/proc/{pid}/fd/3"), 10))
        run.pane.close()
        gone = processes.wait_until(lambda: not os.path.exists(f"/proc/{pid}") or
                                    open(f"/proc/{pid}/stat").read().split()[2] == "Z", 5)
        if not gone:
            os.kill(pid, signal.SIGKILL)
            self.fail("the program went on after its terminal hung up")

    def test_no_display(self):
        nowhere = unused_display()
        for case, display, words in (
                ("DISPLAY unset", None, NO_DISPLAY),
                ("DISPLAY nowhere", nowhere,
                 f"lumatrel: cannot open a window: no X server answers at DISPLAY={nowhere}")):
            with self.subTest(case):
                run = self.start(display=display)
                self.wait_prompt(run)
                self.enter_name(run, "sine.bin")
                self.assert_exit(run, 1)
                self.assert_terminal_restored(run)
                # Written on the user's own screen, where it is read after the end.
                self.assert_user_screen(run, BGI_ERROR, words)
                run.end()

    def test_ctrl_c_in_terminal(self):
        # The "^C" goes to the program's own screen, which goes with it.
        run, _ = self.running()
        run.pane.key("C-c")
        self.assert_ended(run, 255)

    def test_window_close_request(self):
        run, wid = self.running()
        self.assertIn("WM_DELETE_WINDOW", window.protocols(self.x, wid))
        window.request_close(self.x, wid)
        self.assert_ended(run, 255)

    def test_signals(self):
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal.Signals(sig).name):
                run, _ = self.running()
                os.kill(run.pid(), sig)
                self.assert_ended(run, 255)
                run.end()

    def test_other_signals_that_end_the_process(self):
        """The terminal is given back first, then the signal ends the process as it would: the
        shell reports 128 + its number, and names the signal under the user's screen."""
        for sig in (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
                    signal.SIGPROF, signal.SIGIO, signal.SIGPWR, signal.SIGRTMIN + 2):
            with self.subTest(f"signal {int(sig)}"):
                run, _ = self.running()
                try:
                    os.kill(run.pid(), sig)
                    self.assert_exit(run, 128 + sig)
                    self.assert_window_gone()
                    self.assert_terminal_restored(run)
                    self.assert_user_screen(run, signal.strsignal(sig))
                finally:
                    run.end()
