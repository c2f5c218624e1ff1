"""A plain terminal (TERM dumb, unset or unknown) gets the text as lines: not one escape
sequence, no mode switch, no cursor move, from the start to the end."""

import os
import pty
import time

from harness import config, pty_read, sine, window
from harness.case import E2ECase
from harness.program import BGI_ERROR, PROMPT


class PlainTerminalTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))

    def run_in_pty(self, term, display, typed, then=None):
        """Runs the program on a terminal of its own; returns (exit code, every byte it wrote)."""
        env = {k: v for k, v in os.environ.items() if k not in ("TERM", "DISPLAY")}
        if term is not None:
            env["TERM"] = term
        if display:
            env["DISPLAY"] = display
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(self.work)
            os.execve(str(config.BINARY), [str(config.BINARY)], env)
        out, sent, ended = b"", False, None
        deadline = time.monotonic() + config.WAIT
        while time.monotonic() < deadline:
            chunk = pty_read.read_some(fd)
            if chunk is None:
                break
            out += chunk
            if not sent and PROMPT.encode() in out:
                os.write(fd, typed)
                sent = True
                if then:
                    then(fd)
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                ended = os.waitstatus_to_exitcode(status)
                break
        if ended is None:
            # The terminal closed: the program is ending, or stuck with it closed.
            for _ in range(50):
                done, status = os.waitpid(pid, os.WNOHANG)
                if done:
                    ended = os.waitstatus_to_exitcode(status)
                    break
                time.sleep(0.1)
        if ended is None:
            os.kill(pid, 9)
            os.waitpid(pid, 0)
            self.fail(f"TERM={term}: the program did not end; it wrote {out!r}")
        # What it wrote just before it ended may still wait in the terminal (seen on a busy
        # machine: the prompt read, then the end, and the rest left unread).
        while chunk := pty_read.read_some(fd, 0.5):
            out += chunk
        os.close(fd)
        return ended, out

    def test_text_as_lines_and_nothing_else(self):
        for term in ("dumb", None, "no-such-terminal"):
            with self.subTest(term=term):
                code, out = self.run_in_pty(term, None, b"sinx\x7fe.bin\r")
                self.assertEqual(code, 1)
                self.assertNotIn(b"\x1b", out, "an escape sequence on a plain terminal")
                text = out.decode("utf-8", "replace")
                self.assertTrue(text.startswith("Lumatrel\r\n"), text)
                self.assertIn(PROMPT + "sinx\b \be.bin", text)
                self.assertIn("\r\n" + BGI_ERROR, text)

    def test_a_whole_run_on_a_plain_terminal(self):
        def quit_in_the_window(fd):
            wid = window.wait_for_window(self.x)
            self.assertIsNotNone(wid, "no window")
            window.press(self.x, wid, "m", "q")
        code, out = self.run_in_pty("dumb", self.x.display, b"sine.bin\r", quit_in_the_window)
        self.assertEqual(code, 0)
        self.assertNotIn(b"\x1b", out, "an escape sequence on a plain terminal")
