"""The user's own screen: the program's text lives on the terminal's alternate screen, and the
screen from before the start is back at every way out, with a closing report readable on it."""

import os
import shlex
import signal

from harness import config, sine, window
from harness.case import E2ECase
from harness.program import BGI_ERROR, INTRO, PROMPT, SHELL_SCREEN

REPORT = "Runtime error 002 at 0000:04A7."


class TerminalScreenTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))

    def test_quit_gives_the_screen_back(self):
        run = self.start()
        lines = self.wait_prompt(run)
        # While it runs the intro stands alone, from the top: the user's screen is kept aside.
        self.assert_intro(lines)
        self.assertFalse(set(SHELL_SCREEN) & set(lines), "the user's screen shows through")
        wid = self.open_window(run, "sine.bin")
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)
        self.assert_user_screen(run)

    def test_run_time_error_report_stays_readable(self):
        # Standard output is the terminal: the report comes after the switch back.
        run = self.start(stdout_file=False)
        self.wait_prompt(run)
        self.enter_name(run, "nosuch.bin")
        self.assert_exit(run, 2)
        self.assert_terminal_restored(run)
        self.assert_user_screen(run, REPORT, "lumatrel: nosuch.bin: No such file or directory")

    def test_stop_and_continue(self):
        # Under a shell with job control the stop is real: the program is a job of its own,
        # which the shell continues once the test says so (a file).
        pid_file = os.path.join(self.work, "job-pid")
        go_on = os.path.join(self.work, "go-on")
        q = shlex.quote
        job = f"sh -c {q(f'echo $$ > {q(pid_file)}; exec {q(str(config.BINARY))}')}"
        # Interactive, so that the shell hands the terminal to its job; its notices kept quiet.
        shell = (f"exec 2>/dev/null; {job}; "
                 f"while [ ! -e {q(go_on)} ]; do sleep 0.05; done; fg >/dev/null")
        run = self.start(command=f"bash --norc --noprofile -i -c {q(shell)}")
        self.wait_prompt(run)
        run.pane.type("sin")
        if run.wait_for_text(lambda lines: PROMPT + "sin" in lines) is None:
            self.fail_terminal(run, "the typed start of the name is not echoed")
        with open(pid_file) as f:
            pid = int(f.read())
        # Stopped, the user's screen and mode are back; continued, the program's screen is drawn
        # again as it was and the line input goes on.
        os.kill(pid, signal.SIGTSTP)
        self.assert_user_screen(run)
        self.assertNotIn("-icanon", run.stty_now().split())
        open(go_on, "w").close()
        lines = run.wait_for_text(lambda lines: PROMPT + "sin" in lines)
        if lines is None:
            self.fail_terminal(run, "the program's screen is not drawn again after a continue")
        self.assert_intro(lines[:len(INTRO) - 1] + [PROMPT])
        self.assert_terminal_raw(run)
        run.pane.type("e.bin")
        run.pane.key("Enter")
        wid = self.wait_window(run)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_user_screen(run)

    def test_a_stop_without_job_control_keeps_it_running(self):
        # A tmux session's own command: no shell could continue a stopped program, and the
        # kernel drops the stop. The program goes on, the terminal still its own.
        run = self.start()
        self.wait_prompt(run)
        run.pane.type("sin")
        if run.wait_for_text(lambda lines: PROMPT + "sin" in lines) is None:
            self.fail_terminal(run, "the typed start of the name is not echoed")
        os.kill(run.pid(), signal.SIGTSTP)
        run.pane.type("e.bin")
        if run.wait_for_text(lambda lines: PROMPT + "sine.bin" in lines) is None:
            self.fail_terminal(run, "typing does not go on after the dropped stop")
        self.assert_terminal_raw(run)
        run.pane.key("Enter")
        wid = self.wait_window(run)
        os.kill(run.pid(), signal.SIGTSTP)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)
        self.assert_user_screen(run)

    def test_a_terminal_without_an_alternate_screen_keeps_the_text(self):
        # vt100 has none in its terminfo entry: the text stays where it was written, the
        # no-display report under the prompt and the name, as on the alternate screen before.
        command = "env TERM=vt100 " + shlex.quote(str(config.BINARY))
        run = self.start(command=command, display=None)
        self.wait_prompt(run)
        self.enter_name(run, "sine.bin")
        self.assert_exit(run, 1)
        self.assert_terminal_restored(run)
        lines = run.pane.lines()
        typed = lines.index(PROMPT + "sine.bin") if PROMPT + "sine.bin" in lines else None
        if typed is None or lines[typed + 1] != BGI_ERROR:
            self.fail_terminal(run, f"no {BGI_ERROR!r} on the line after the prompt")
