"""The command line: FILE typed at the prompt for the user, --help, --version, usage errors (exit
status 64, before the terminal is touched), `--` before a name that starts with '-'."""

import shlex

from harness import config, sine, window
from harness.case import E2ECase
from harness.program import PROMPT, SHELL_SCREEN

HOST_KEYS = ("F11", "Alt+Enter", "Ctrl+F11", "Ctrl+F12", "F12")


class CommandLineTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))

    def command(self, *args):
        return " ".join(shlex.quote(a) for a in (str(config.BINARY),) + args)

    def untouched_run(self, *args, stdout_file=True):
        """A run that must end at once without touching the terminal: its exit code."""
        run = self.start(command=self.command(*args), display=None, stdout_file=stdout_file)
        code = run.exit_code()
        if code is None:
            self.fail_terminal(run, f"lumatrel {' '.join(args)} did not end at once")
        self.assert_terminal_restored(run)  # stty -a before and after
        return run, code

    def test_file_is_typed_at_the_prompt(self):
        for case, name in (("plain", "sine.bin"), ("after --", "-x.bin")):
            with self.subTest(case):
                if name != "sine.bin":
                    self.data_file(name, sine.samples(4000, 25))
                args = ("--", name) if case == "after --" else (name,)
                run = self.start(command=self.command(*args))
                wid = self.wait_window(run)
                self.assertIn(PROMPT + name, run.pane.lines(), "the name is not echoed at the prompt")
                window.press(self.x, wid, "q")
                self.assert_exit(run, 0)
                self.assert_user_screen(run)
                run.end()

    def test_a_missing_file_is_the_usual_run_time_error(self):
        run = self.start(command=self.command("nosuch.bin"))
        self.assert_exit(run, 2)
        self.assertEqual(run.stdout(), b"Runtime error 002 at 0000:04A7.\r\n")

    def test_help(self):
        run, code = self.untouched_run("--help")
        self.assertEqual(code, 0)
        self.assert_user_screen(run)
        text = run.stdout().decode()
        self.assertRegex(text, r"^Usage: lumatrel ")
        for want in ("--pace", "--version", "FILE", "Q ", "Exit status", "64", "255") + HOST_KEYS:
            self.assertIn(want, text)

    def test_version(self):
        run, code = self.untouched_run("--version")
        self.assertEqual(code, 0)
        self.assertRegex(run.stdout().decode(), r"^lumatrel \d+\.\d+(\.\d+)?\n$")

    def test_usage_errors(self):
        long_name = "n" * 127
        for args, names in ((("--bogus",), "'--bogus'"), (("-x",), "'-x'"),
                            (("a", "b"),  "'b'"), ((long_name,), "126"),
                            (("bad\tname",), "FILE"), (("--pace",), "--pace")):
            with self.subTest(args=args):
                run, code = self.untouched_run(*args)
                self.assertEqual(code, 64)
                self.assertEqual(run.stdout(), b"")
                lines = [l for l in run.pane.lines() if l]
                # The user's screen, then one message on standard error naming the fault (the
                # pane wraps it at 80 columns).
                self.assertEqual(lines[:2], SHELL_SCREEN, lines)
                message = "".join(lines[2:])
                self.assertRegex(message, r"^lumatrel: .*; see 'lumatrel --help'$")
                self.assertIn(names, message)
                run.end()

    def test_the_empty_name_reads_standard_input(self):
        run = self.start(command=self.command(""), feeder="printf 'ABCDEFGH'")
        wid = self.wait_window(run)
        self.assertIn(PROMPT, run.pane.lines())
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)

    def test_a_small_stack_limit(self):
        # 256 KB of stack, a tenth of what most systems give: --version and a whole run.
        binary = shlex.quote(str(config.BINARY))
        run = self.start(command=f"sh -c 'ulimit -s 256; exec {binary} --version'", display=None)
        self.assertEqual(run.exit_code(), 0)
        self.assertRegex(run.stdout().decode(), r"^lumatrel \d+\.\d+")
        run.end()
        run = self.start(command=f"sh -c 'ulimit -s 256; exec {binary} sine.bin'")
        wid = self.wait_window(run)
        window.press(self.x, wid, "m", "c", "+", "q")
        self.assert_exit(run, 0)
        run.end()
