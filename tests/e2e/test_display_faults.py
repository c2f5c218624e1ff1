"""A display that stops answering or goes away: a break still ends the program within a
second, and a lost window or connection ends it with one line on standard error, the terminal
given back first."""

import os
import signal
import time

import procfs

from harness import config, processes, sine, window
from harness.case import E2ECase

LOST = "lumatrel: lost the display ("


class DisplayCase(E2ECase):
    def setUp(self):
        super().setUp()
        # A minute at the default pace: the program still draws, and so still sends the X
        # server requests, however long a loaded machine takes to open its window.
        self.data_file("sine.bin", sine.samples(8000 * 60, 25))

    def running(self):
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        self.assert_terminal_raw(run)
        return run, wid

    def assert_report(self, run, why):
        """After the end the user's screen is back with the one line of the report under it:
        no staircase of a text written while the terminal was raw, nothing of Xlib's own."""
        self.assert_user_screen(run, f"{LOST}{why})")


class BreakWhileTheDisplayHangs(DisplayCase):
    def test_ctrl_c_with_the_x_server_stopped(self):
        for case in ("running", "paused"):
            with self.subTest(case):
                run, wid = self.running()
                self.addCleanup(run.end)
                if case == "paused":
                    run.pane.type("p")
                    # The pause has begun: the title says so.
                    self.assertTrue(processes.wait_until(
                        lambda: window.title(self.x, wid).endswith(" - paused"), config.WAIT),
                        f"no pause told: {window.title(self.x, wid)!r}")
                server = self.x._server.pid
                os.kill(server, signal.SIGSTOP)
                try:
                    if case == "running":
                        # The program has met the stopped server: its requests wait there
                        # unread, or it waits for the reply to one the server read just
                        # before it stopped (as a present on the GPU path does). (Paused, it
                        # sleeps and sends nothing: the break is the first thing that needs
                        # the server.)
                        self.assertTrue(processes.wait_until(
                            lambda: procfs.sent_unread_bytes(run.pid())
                            or procfs.waits_for_a_reply(run.pid()), config.WAIT),
                            "the program sent the stopped X server nothing")
                    run.pane.key("C-c")
                    started = time.monotonic()
                    self.assert_exit(run, 255, timeout=5)
                    took = time.monotonic() - started
                finally:
                    os.kill(server, signal.SIGCONT)
                # One second's grace and the time the harness takes to see the end.
                self.assertLess(took, 2.5, "the break took longer than a second")
                self.assert_terminal_restored(run)
                self.assert_user_screen(run)
                self.assert_window_gone()


class LostWindow(DisplayCase):
    def test_window_destroyed_by_another_client(self):
        run, wid = self.running()
        window.destroy(self.x, wid)
        self.assert_exit(run, 255)
        self.assert_terminal_restored(run)
        self.assert_report(run, "window destroyed")

    def test_connection_closed_by_the_server(self):
        run, wid = self.running()
        window.kill_client(self.x, wid)
        self.assert_exit(run, 1)
        self.assert_terminal_restored(run)
        self.assert_window_gone()
        self.assert_report(run, f"connection to {self.x.display} lost")


class LostServer(DisplayCase):
    def test_x_server_killed(self):
        run, _ = self.running()
        self.x._server.kill()
        self.assert_exit(run, 1)
        self.assert_terminal_restored(run)
        self.assert_report(run, f"connection to {self.x.display} lost")
