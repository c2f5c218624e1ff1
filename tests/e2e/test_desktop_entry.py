"""Started from the desktop entry, the program runs in a terminal window of its own, which closes
when the program ends: a failure's report (a folder as FILE: "Runtime error 005", exit status 5)
stays on screen until a key. Launched as a desktop launches it (gio launch, which picks the
terminal emulator), and the entry's Exec line run in a terminal; from a shell nothing changes."""

import os
import shlex
import subprocess

import procfs
from harness import config, processes, window
from harness.case import E2ECase

ENTRY = config.REPO / "dist" / "lumatrel.desktop"
ASK = "lumatrel: press a key to close"


def exec_words():
    """The entry's Exec line as words, its program the build's."""
    line = next(l for l in ENTRY.read_text().splitlines() if l.startswith("Exec="))
    words = shlex.split(line[len("Exec="):])
    assert words[0] == "lumatrel", line
    return [str(config.BINARY)] + words[1:]


def holds_for_a_key(tty):
    """The terminal is read a key at a time with no signals: the wait after the report (the
    program's own run keeps Ctrl+C a signal)."""
    r = subprocess.run(["stty", "-a", "-F", tty], capture_output=True, text=True)
    modes = r.stdout.split()
    return "-icanon" in modes and "-isig" in modes


def program_in(folder):
    """The pid of the build's program started on `folder`, if there is one."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if args[0] == str(config.BINARY).encode() and folder.encode() in args:
            return int(entry)
    return None


class DesktopEntryReportTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.folder = os.path.join(self.work, "a folder")
        os.mkdir(self.folder)

    def test_gio_launch_keeps_the_report_until_a_key(self):
        entry = os.path.join(self.work, "lumatrel.desktop")
        words = exec_words()
        text = ENTRY.read_text()
        with open(entry, "w") as f:
            f.write(text.replace("Exec=lumatrel", "Exec=" + shlex.quote(words[0]), 1))
        env = self.x.env()
        env["XDG_RUNTIME_DIR"] = self.work
        # Its words to a file: a pipe would stay open in the terminal it starts.
        err = os.path.join(self.work, "gio.txt")
        with open(err, "wb") as f:
            gio = processes.start(["gio", "launch", entry, self.folder], cwd=self.work, env=env,
                                  stdin=subprocess.DEVNULL, stdout=f, stderr=f)
        self.assertEqual(gio.wait(config.WAIT), 0, f"gio launch failed: {open(err).read()}")
        pid = processes.wait_until(lambda: program_in(self.folder), config.WAIT)
        self.assertIsNotNone(pid, "the entry started no program")
        processes.record(pid)
        terminal = procfs.parent(pid)
        processes.record(terminal)
        self.addCleanup(processes.end, terminal)
        self.addCleanup(processes.end, pid)
        tty = os.readlink(f"/proc/{pid}/fd/0")
        self.assertTrue(processes.wait_until(lambda: holds_for_a_key(tty), config.WAIT),
                        "the program ended without waiting for a key")
        found = processes.wait_until(lambda: window._run(
            self.x, "xdotool", "search", "--onlyvisible", "--pid", str(terminal),
            check=False).stdout.split(), config.WAIT)
        self.assertTrue(found, "the terminal's window is not there")
        wid = int(found[0])
        # Its text drawn: rows of it, right of the scroll bar, in the terminal's own colours.
        def text_rows():
            image = window.screenshot(self.x, wid, "report")
            background = image.pixel(image.width - 1, image.height - 1)
            rows = [y for y in range(image.height)
                    if any(p != background for p in image.row(y, 20))]
            return (image, rows) if rows else None
        shown = processes.wait_until(text_rows, config.WAIT)
        self.assertIsNotNone(shown, "the terminal shows no text")
        shown[0].save_png(self.artefact_path("report.png"))
        self.assertTrue(processes.alive(pid), "the program ended while its report was shown")
        window._run(self.x, "xdotool", "windowfocus", "--sync", str(wid))
        window._run(self.x, "xdotool", "key", "space")
        self.assertTrue(processes.wait_until(lambda: not processes.alive(pid), config.WAIT),
                        "a key did not end the wait")
        self.assertTrue(processes.wait_until(lambda: not processes.alive(terminal), config.WAIT),
                        "the terminal window stayed after the program ended")

    def test_the_exec_line_holds_the_report_and_a_shell_does_not(self):
        cases = [("the entry's Exec line", exec_words(), True),
                 ("from a shell", [str(config.BINARY), "%f"], False)]
        for what, words, held in cases:
            with self.subTest(what):
                command = " ".join(shlex.quote(self.folder if w == "%f" else w) for w in words)
                run = self.start(command=command, stdout_file=False)
                if held:
                    lines = run.wait_for_text(lambda lines: ASK in lines)
                    if lines is None:
                        self.fail_terminal(run, "no word of a key to press")
                    self.assertTrue(any(l.startswith("Runtime error 005") for l in lines),
                                    f"the report is not on screen: {lines}")
                    self.assertTrue(processes.wait_until(
                        lambda: holds_for_a_key(run.pane.tty()), config.WAIT))
                    self.assertIsNone(run.exit_code(timeout=0), "the program did not wait")
                    run.pane.key("Space")
                self.assertEqual(run.exit_code(), 5)
                lines = run.pane.lines()
                self.assertTrue(any(l.startswith("Runtime error 005") for l in lines), lines)
                self.assertEqual(ASK in lines, held)
                self.assert_terminal_restored(run)
