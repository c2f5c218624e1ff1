"""The program in real terminal emulators (xterm, rxvt-unicode) rather than tmux: keys typed into
the emulator's window reach the program as the PC keys they are, seen in the program's window.

The file is /dev/urandom, as in test_keys. A key that must do nothing is followed by a key with a
known effect; once that effect shows, the first key has been handled too, and nothing else may
have changed."""

import functools
import os
import pathlib
import shlex
import signal

from harness import config, emulator, layout, processes
from harness.case import E2ECase


class EmulatorKeys:
    """The cases, run in the emulator a subclass names."""

    emulator = None
    shots_from_root = True

    def setUp(self):
        super().setUp()
        terminal = functools.partial(emulator.EmulatorTerminal, self.x, self.emulator)
        # After the end, the next two bytes the terminal sends, as the shell would get them.
        self.after_keys = pathlib.Path(self.work) / "after-keys.bin"
        then = f"stty raw -echo; head -c 2 > {shlex.quote(str(self.after_keys))}"
        self.run_ = self.start(terminal=terminal, then=then)
        self.term = self.run_.pane
        # The name is typed once the program has the terminal in raw mode: the intro is out and
        # the prompt reads keys.
        raw = processes.wait_until(lambda: "-icanon" in self.run_.stty_now().split(), config.WAIT)
        self.assertTrue(raw, "the program did not set the terminal to raw mode")
        self.term.type("/dev/urandom")
        self.term.key("Return")
        self.wid = self.wait_window(self.run_)
        self.rows = layout.status_rows(self.wait_picture(self.wid, "start",
                                                         layout.probe_mismatches))
        speed = layout.glyphs(self.rows["speed"])
        self.assertEqual(len(speed), 3, "the speed at the start is not three characters (500)")
        self.five, self.zero = speed[0], speed[1]

    def press_and_expect(self, keys, label, changed):
        """Types `keys` into the emulator and waits until the status rows in `changed` show so
        (see layout.status_changes), every other row as before."""
        self.term.key(*keys)

        def mismatches(picture):
            return layout.status_changes(picture, self.rows, changed)

        picture = self.wait_picture(self.wid, f"{self.emulator}-{label}", mismatches)
        self.rows = layout.status_rows(picture)

    def test_keys(self):
        hundreds = self.rows["speed"]
        # Alt+X acts as "-": 49 nodes become 48.
        self.press_and_expect(["alt+x"], "alt-x", {"nodes": None})
        # Alt+B acts as "0": the slowest speed, shown as 50.
        self.press_and_expect(["alt+b"], "alt-b", {"speed": [self.five, self.zero]})
        # Ctrl+F5 acts as "b": the bottom panel off; F8 ("B") brings it back.
        self.press_and_expect(["ctrl+F5"], "ctrl-f5", {"bottom": None})
        self.press_and_expect(["F8"], "f8", {"bottom": None})
        # Ctrl+Right acts as "t": the top panel off.
        self.press_and_expect(["ctrl+Right"], "ctrl-right", {"top": None})
        self.shift_f1()
        # Shift+F3 has no command; Alt+N ("1") after it brings the speed back to 500.
        self.press_and_expect(["shift+F3", "alt+n"], "shift-f3",
                              {"speed": layout.glyphs(hundreds)})
        # Page Down quits.
        self.term.key("Next")
        self.assert_exit(self.run_, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(self.run_)
        self.assert_alt_x_as_before()

    def assert_alt_x_as_before(self):
        """Alt+X sends what the terminal's own setting makes of it once the program is gone."""
        self.term.key("alt+x")
        got = processes.wait_until(lambda: self.after_keys.exists()
                                   and len(self.after_keys.read_bytes()) == 2
                                   and self.after_keys.read_bytes(), config.WAIT)
        self.assertEqual(got, self.ALT_X_OUTSIDE,
                         "Alt+X after the end is not what the terminal sent before the start")


class XtermKeysTest(EmulatorKeys, E2ECase):
    emulator = "xterm"
    ALT_X_OUTSIDE = "ø".encode()  # xterm's default: Meta sets the eighth bit, sent as UTF-8

    def test_terminal_back_after_sigterm(self):
        # Ended by a signal while it runs: the handler gives the terminal its settings back.
        os.kill(self.run_.pid(), signal.SIGTERM)
        self.assert_exit(self.run_, 255)
        self.assert_terminal_restored(self.run_)
        self.assert_alt_x_as_before()

    def shift_f1(self):
        # Shift+F1 acts as "T": the top panel on again.
        self.press_and_expect(["shift+F1"], "shift-f1", {"top": None})


class RxvtKeysTest(EmulatorKeys, E2ECase):
    emulator = "urxvt"
    ALT_X_OUTSIDE = b"\x1bx"  # rxvt sends Meta as an Esc prefix itself

    def shift_f1(self):
        # rxvt sends F11's bytes for Shift+F1 (its terminfo's kf11), and F11 gives the program
        # nothing: the top panel stays off. Pressed twice, as F11 is the host's full-screen key
        # (on and off). Alt+M ("2") after it: speed 450.
        self.press_and_expect(["shift+F1", "shift+F1", "alt+m"], "shift-f1", {"speed": None})


class KonsoleFunctionKeysTest(EmulatorKeys, E2ECase):
    """Konsole's bytes for modified F1-F4 (ESC O 5 Q for Ctrl+F2), as xterm sends them with
    modifyFunctionKeys 0: each the key it is, none a command."""
    emulator = "xterm-ss3"
    ALT_X_OUTSIDE = XtermKeysTest.ALT_X_OUTSIDE
    shift_f1 = XtermKeysTest.shift_f1

    def test_modified_f1_to_f4_are_no_commands(self):
        # Read as ESC O and one byte they paused (Ctrl+F1, Alt+F1), quit (Ctrl+F2, Alt+F2) or
        # set a speed (Shift+F3, Ctrl+F3, Alt+F3). As keys they give the program nothing it
        # acts on: after them Alt+X ("-") alone changes the picture, 49 nodes becoming 48.
        keys = [f"{mod}+F{n}" for mod in ("shift", "ctrl", "alt") for n in range(1, 5)
                if (mod, n) != ("shift", 1)]
        self.press_and_expect(keys + ["alt+x"], "modified-f1-f4", {"nodes": None})
        # Shift+F1 is the one with an effect: "T", the top panel off.
        self.shift_f1()
        self.term.key("Next")
        self.assert_exit(self.run_, 0)
        self.assert_terminal_restored(self.run_)


def wrap_mode_query(path):
    """A shell command that asks the terminal for its auto-wrap mode (DECRQM 7) and keeps the
    answer, 8 bytes (ESC [ ? 7 ; 1 $ y when on, 2 when off), in `path`. Before the answer is in
    the test types nothing."""
    q = shlex.quote
    return (f"saved=$(stty -g); stty raw -echo; printf '\\033[?7$p' > /dev/tty; "
            f"dd bs=1 count=8 of={q(str(path))} 2>/dev/null; stty \"$saved\"")


class XtermWrapModeTest(E2ECase):
    """The user's own auto-wrap mode, off, is off again after the program (which turns it off
    while it runs): xterm puts back the mode it saved."""

    emulator = "xterm"

    def test_wrap_off_stays_off(self):
        work = pathlib.Path(self.work)
        before, after = work / "wrap-before.bin", work / "wrap-after.bin"
        # Standard output is a file here: the settings go to the terminal itself.
        user = (f"printf '\\033[?7l' > /dev/tty; {wrap_mode_query(before)}; "
                f"exec {shlex.quote(str(config.BINARY))}")
        terminal = functools.partial(emulator.EmulatorTerminal, self.x, self.emulator)

        def answer(path):
            return processes.wait_until(
                lambda: path.exists() and len(path.read_bytes()) == 8 and path.read_bytes(),
                config.WAIT)
        run = self.start(command=f"sh -c {shlex.quote(user)}", terminal=terminal,
                         then=wrap_mode_query(after))
        self.assertEqual(answer(before), b"\x1b[?7;2$y", "the wrap is not off before the start")
        raw = processes.wait_until(lambda: "-icanon" in run.stty_now().split(), config.WAIT)
        self.assertTrue(raw, "the program did not set the terminal to raw mode")
        run.pane.type("nosuch.bin")
        run.pane.key("Return")
        self.assert_exit(run, 2)
        self.assert_terminal_restored(run)
        self.assertEqual(answer(after), b"\x1b[?7;2$y", "the user's wrap mode is not back")


class VteWrapModeTest(XtermWrapModeTest):
    """The same in VTE's terminal (GNOME's, Xfce's), which keeps saved modes too. (For a terminal
    that keeps none and reports the mode when asked, see test_terminal_answers.)"""

    emulator = "xfce4-terminal"
