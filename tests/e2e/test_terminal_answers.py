"""The user's own auto-wrap setting on terminals that keep no saved modes (VTE's, Konsole, st,
alacritty, tmux): where the terminal reports the setting at start (DECRQM), the program leaves
it as it found it; keys that arrive with the answers still reach the program, in order."""

import os
import pty
import re
import time

from harness import config, pty_read
from harness.case import E2ECase

QUERY = b"\x1b[?7$p"
ATTRIBUTES = b"\x1b[c"
MODE = re.compile(rb"\x1b\[\?([0-9;]+)([hl])")
# The prompt's last word: the terminal gets the prompt a word at a time, the cursor placed before
# each.
PROMPT_END = b"FENRO.VOC)"


class ForgetfulTerminal:
    """A terminal, as far as the auto-wrap mode goes, that keeps no saved modes (XTSAVE and
    XTRESTORE do nothing) and answers the questions it is asked as it is told to."""

    def __init__(self, wrap, reports, answers):
        self.user_wrap = wrap
        self.reports = reports  # DECRQM answered
        self.answers = answers  # DA1 answered (every terminal of the kind does)
        self.out = b""

    def take(self, chunk):
        self.out += chunk

    @property
    def wrap(self):
        """The wrap mode after every mode set or reset written so far (one cut short at the
        end counts once it is whole)."""
        wrap = self.user_wrap
        for numbers, final in MODE.findall(self.out):
            if b"7" in numbers.split(b";"):
                wrap = final == b"h"
        return wrap

    def replies(self, asked):
        reply = b""
        if QUERY in asked and self.reports:
            reply += b"\x1b[?7;%d$y" % (1 if self.wrap else 2)
        if ATTRIBUTES in asked and self.answers:
            reply += b"\x1b[?62;22c"
        return reply


class TerminalAnswersTest(E2ECase):
    def run_on(self, term, typed_with_the_answers):
        """Runs the program on `term` (a pty), types a missing file's name (with the answers, or
        at the prompt); returns the exit code."""
        env = dict(os.environ, TERM="xterm", DISPLAY=self.x.display)
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(self.work)
            os.execve(str(config.BINARY), [str(config.BINARY)], env)
        typed = b"nosuch.bin\r"
        answered = prompted = False
        deadline = time.monotonic() + config.WAIT
        try:
            while time.monotonic() < deadline:
                chunk = pty_read.read_some(fd)
                if chunk is None:
                    break
                term.take(chunk)
                if not answered and ATTRIBUTES in term.out:
                    answered = True
                    os.write(fd, (typed if typed_with_the_answers else b"")
                             + term.replies(term.out))
                if not prompted and not typed_with_the_answers and PROMPT_END in term.out:
                    prompted = True
                    os.write(fd, typed)
        finally:
            os.close(fd)
        for _ in range(100):
            done, status = os.waitpid(pid, os.WNOHANG)
            if done:
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.05)
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        self.fail(f"the program did not end; it wrote {term.out!r}")

    def test_the_wrap_after_the_program(self):
        cases = [
            # user's wrap, DECRQM answered, DA1 answered, wrap after, typed with the answers
            (False, True, True, False, False),
            (True, True, True, True, False),
            (False, True, True, False, True),
            # A terminal that reports no modes: on, as terminals start.
            (False, False, True, True, False),
            # One that answers nothing: the program starts all the same.
            (False, False, False, True, False),
        ]
        for user, reports, answers, after, with_answers in cases:
            with self.subTest(user_wrap=user, reports=reports, answers=answers,
                              typed_with_the_answers=with_answers):
                term = ForgetfulTerminal(user, reports, answers)
                code = self.run_on(term, with_answers)
                self.assertIn(QUERY + ATTRIBUTES, term.out, "the terminal was not asked")
                self.assertEqual(code, 2, f"the name typed did not reach the program: "
                                          f"{term.out[-300:]!r}")
                self.assertEqual(term.wrap, after, f"wrap after the program: {term.out[-120:]!r}")
