"""The base of every end-to-end test: a desktop per test class, a program run per test, and
checks whose failures name the screenshot and the probe, keeping the screenshot."""

import itertools
import os
import re
import shlex
import shutil
import tempfile
import time
import unittest

from harness import config, layout, strip, window
from harness.image import Picture
from harness.program import INTRO, SHELL_SCREEN, ProgramRun
from harness.xserver import XServer

_names = itertools.count(1)


def program_pid(pid):
    """The program itself: pid, or the first of its descendants (under `make run`) that is
    lumatrel; None when there is none."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    todo = [pid]
    while todo:
        p = todo.pop(0)
        try:
            if os.path.basename(os.readlink(f"/proc/{p}/exe")) == "lumatrel":
                return p
        except OSError:
            pass
        todo += children.get(p, [])
    return None


class E2ECase(unittest.TestCase):
    desktop = (1280, 1024)
    window_manager = False
    # Screenshots cropped from the root window rather than of the program's window alone, which
    # can hang while another client (a terminal emulator) is busy on the display.
    shots_from_root = False

    @classmethod
    def setUpClass(cls):
        cls.x = None
        if cls.desktop is None:
            return  # a test that needs no display
        cls.x = XServer(*cls.desktop, window_manager=cls.window_manager)
        cls.addClassCleanup(cls.x.stop)
        cls.x.start()

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="lumatrel-e2e-")
        self.addCleanup(shutil.rmtree, self.work, ignore_errors=True)
        self.shots = 0

    # --- the program -------------------------------------------------------------------------

    def start(self, command=None, display="desktop", feeder=None, cwd=None, **options):
        """Starts the program (or `command`) in a fresh pane (or another terminal:
        terminal=), its standard output to a file unless stdout_file=False (ProgramRun's
        options)."""
        if display == "desktop":
            display = self.x.display
        run_dir = os.path.join(self.work, f"run{next(_names)}")
        os.mkdir(run_dir)
        run = ProgramRun(f"t{os.getpid()}-{next(_names)}", run_dir,
                         command or shlex.quote(str(config.BINARY)), cwd or self.work, display,
                         feeder, **options)
        self.addCleanup(run.end)
        self.run_ = run
        return run

    def data_file(self, name, content):
        path = os.path.join(self.work, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def wait_prompt(self, run, timeout=None):
        lines = run.wait_for_prompt(timeout)
        if lines is None:
            self.fail_terminal(run, "the file-name prompt did not appear")
        return lines

    def enter_name(self, run, name):
        run.pane.type(name)
        run.pane.key("Enter")

    def open_window(self, run, name, first_picture=True):
        """Types the file name at the prompt and waits for the window with its first picture
        (or, first_picture=False, for the window alone: no screenshot)."""
        self.wait_prompt(run)
        self.enter_name(run, name)
        return self.wait_window(run, first_picture=first_picture)

    def wait_window(self, run, timeout=None, first_picture=True):
        wid = window.wait_for_window(self.x, timeout)
        if wid is None:
            self.fail_terminal(run, f"no window titled {window.TITLE!r} appeared")
        if first_picture:
            self.wait_picture(wid, "first picture", layout.probe_mismatches)
            self.assert_present_path(run)
        return wid

    def assert_present_path(self, run):
        """The window presents by the path the suite forces (LUMATREL_PRESENT): OpenGL is loaded
        on the texture path and only there. Unforced on a machine with no GPU device, OpenGL is
        not even loaded."""
        forced = os.environ.get("LUMATREL_PRESENT")
        if forced not in ("texture", "surface"):
            if os.path.exists("/dev/dri") or os.path.exists("/dev/nvidia0"):
                return  # either path may be right here
            forced = "surface"
        pid = program_pid(run.pid())
        if pid is None:
            return
        with open(f"/proc/{pid}/maps") as f:
            gl = any(name in line for line in f for name in ("libGL.so", "libGLX", "_dri.so"))
        self.assertEqual(gl, forced == "texture",
                         f"presenting by {forced}, but OpenGL is {'' if gl else 'not '}loaded")

    def assert_exit(self, run, code, timeout=None):
        got = run.exit_code(timeout)
        if got is None:
            self.fail_terminal(run, f"the program did not end (wanted exit code {code})")
        if got != code:
            self.fail_terminal(run, f"exit code {got}, wanted {code}")

    def assert_terminal_restored(self, run):
        before, after = run.stty_before(), run.stty_after()
        self.assertIsNotNone(before, "no stty -a from before the start")
        self.assertIsNotNone(after, "no stty -a from after the end")
        self.assertEqual(before, after, "the terminal's mode differs after the program ended")

    def assert_user_screen(self, run, *after):
        """After the end the pane shows the user's screen from before the start, as it was,
        then the lines `after` (a report written on the way out), and nothing else."""
        want = SHELL_SCREEN + list(after)

        def shown(lines):
            while lines and not lines[-1]:
                lines = lines[:-1]
            return lines == want
        if run.wait_for_text(shown, timeout=5) is None:
            self.fail_terminal(run, "the terminal does not show the user's screen as before "
                               "the start" + (f", then {list(after)}" if after else ""))

    def assert_terminal_raw(self, run):
        """While it runs the program has the terminal in raw mode, so the restore check means
        something. (The interrupt character may still raise its signal: the break.)"""
        now = run.stty_now()
        for flag in ("-icanon", "-echo", "-iexten", "-opost"):
            self.assertRegex(now, rf"(^|\s){re.escape(flag)}(\s|$)",
                             f"terminal not in raw mode while the program runs:\n{now}")
        self.assertNotEqual(now, run.stty_before())

    def assert_window_gone(self):
        self.assertTrue(window.wait_gone(self.x), "the window is still there after the end")

    def assert_intro(self, lines):
        self.assertEqual(lines[:len(INTRO)], INTRO,
                         "the intro and prompt differ:\n" + "\n".join(lines))

    def fail_terminal(self, run, message):
        text = run.pane.text()
        path = self.artefact_path("terminal.txt")
        with open(path, "w") as f:
            f.write(text + "\n")
        out = run.stdout().decode(errors="replace")[-3000:]
        self.fail(f"{message}\n--- terminal ({path}):\n{text}\n--- standard output:\n{out}")

    # --- screenshots -------------------------------------------------------------------------

    def artefact_path(self, suffix):
        config.ARTEFACTS.mkdir(parents=True, exist_ok=True)
        test = self.id().split(".", 1)[-1].replace(".", "-")
        return str(config.ARTEFACTS / f"{test}-{suffix}")

    def shot(self, wid, label):
        self.shots += 1
        name = f"{self.shots:02d}-{label.replace(' ', '-')}"
        if self.shots_from_root:
            return window.screenshot_from_root(self.x, wid, name)
        return window.screenshot(self.x, wid, name)

    def picture_of(self, image):
        """The picture in a windowed screenshot, placed as the host fits it with its strip
        below (harness.strip.fit); at a whole scale."""
        scale, left, top, _ = strip.fit(image.width, image.height)
        if scale == 0:
            self.fail_picture(image, [f"window {image.width}x{image.height} is smaller than "
                                      "640x480"])
        return Picture(image, scale, left, top)

    def fail_picture(self, image, lines):
        path = self.artefact_path(f"{image.name}.png")
        image.save_png(path)
        self.fail(f"screenshot {image.name} (kept as {path}):\n  " + "\n  ".join(lines))

    def wait_picture(self, wid, label, mismatches, timeout=None, picture_of=None):
        """Screenshots until mismatches(picture) is empty; the failure names the last one."""
        picture_of = picture_of or self.picture_of
        deadline = time.monotonic() + (config.WAIT if timeout is None else timeout)
        while True:
            try:
                image = self.shot(wid, label)
            except RuntimeError as e:
                # A window changing size may refuse one screenshot; a second one tells.
                if time.monotonic() >= deadline:
                    self.fail(f"no screenshot of the window ({label}): {e}")
                time.sleep(0.1)
                continue
            picture = picture_of(image)
            lines = mismatches(picture)
            if not lines:
                return picture
            if time.monotonic() >= deadline:
                self.fail_picture(image, lines)
            time.sleep(0.1)
