"""Plain words beside the program's reports: after its own report (kept exactly), one line on
standard error says what failed in the system's words."""

import os
import shlex

from harness import config, sine
from harness.case import E2ECase
from harness.program import BGI_ERROR, NO_DISPLAY, PROMPT


class PlainWordsTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))
        os.mkdir(os.path.join(self.work, "folder"))

    def test_failures_are_told_in_the_system_words(self):
        binary = shlex.quote(str(config.BINARY))
        # case, the shell command, display, typed name, exit code, the report, the words
        cases = (
            ("missing file", binary, "desktop", "nosuch.voc", 2,
             "Runtime error 002 at 0000:04A7.", "lumatrel: nosuch.voc: No such file or directory"),
            ("missing folder", binary, "desktop", "nodir/x.voc", 3,
             "Runtime error 003 at 0000:04A7.", "lumatrel: nodir/x.voc: No such file or directory"),
            ("a folder", binary, "desktop", "folder", 5,
             "Runtime error 005 at 0000:04A7.", "lumatrel: folder: Is a directory"),
            ("no display", binary, None, "sine.bin", 1, BGI_ERROR, NO_DISPLAY),
        )
        for case, command, display, name, code, report, words in cases:
            with self.subTest(case):
                run = self.start(command=command, display=display, stdout_file=False)
                self.wait_prompt(run)
                self.enter_name(run, name)
                self.assert_exit(run, code)
                self.assert_terminal_restored(run)
                self.assert_user_screen(run, report, words)
                run.end()

    def test_descriptors_exhausted_at_the_window(self):
        # A limit low enough that the window cannot open, from the lowest that still lets the
        # terminal open (what the program holds before the prompt may change) up.
        binary = shlex.quote(str(config.BINARY))
        for limit in range(5, 12):
            run = self.start(command=f"sh -c 'ulimit -n {limit}; exec {binary}'", stdout_file=False)
            prompt = run.wait_for_text(
                lambda lines: any(l.startswith(PROMPT) or "no controlling terminal" in l
                                  for l in lines))
            if prompt is None or not any(l.startswith(PROMPT) for l in prompt):
                run.end()
                continue
            self.enter_name(run, "sine.bin")
            self.assert_exit(run, 1)
            self.assert_terminal_restored(run)
            self.assert_user_screen(run, BGI_ERROR,
                                    "lumatrel: cannot open a window: too many open files")
            return
        self.fail("no limit from 5 to 11 descriptors lets the terminal open and not the window")

    def test_a_failed_write_of_help_or_version_is_told(self):
        binary = shlex.quote(str(config.BINARY))
        for option, what in (("--help", "help"), ("--version", "version")):
            with self.subTest(option):
                run = self.start(command=f"sh -c 'exec {binary} {option} >/dev/full'",
                                 display=None, stdout_file=False)
                self.assert_exit(run, 1)
                self.assert_user_screen(
                    run, f"lumatrel: cannot write the {what}: No space left on device")
                run.end()
