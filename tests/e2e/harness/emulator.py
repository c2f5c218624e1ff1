"""A real terminal emulator's window on the X display (xterm, rxvt-unicode, VTE's), running a shell
command: typed into as a user would, with the keyboard focus on its window (XTEST keys; xterm
ignores events sent to a window with --window)."""

import os
import pathlib
import subprocess

from harness import config, processes

# What each emulator is started with: 80x25 at the top left, UTF-8 as in a desktop session; last
# the option after which the command follows.
EMULATORS = {
    "xterm": ["xterm", "-geometry", "80x25+0+0", "-title", "emulator", "-e"],
    "urxvt": ["urxvt", "-geometry", "80x25+0+0", "-title", "emulator", "-e"],
    # xterm sending modified F1-F4 as Konsole does: ESC O <modifier> P..S.
    "xterm-ss3": ["xterm", "-xrm", "XTerm*modifyFunctionKeys: 0", "-geometry", "80x25+0+0",
                  "-title", "emulator", "-e"],
    # VTE's terminal, as GNOME's is.
    "xfce4-terminal": ["xfce4-terminal", "--disable-server", "--geometry", "80x25+0+0",
                       "--title", "emulator", "-x"],
}


class EmulatorTerminal:
    """Stands where a tmux pane does for a program run: the command runs inside the emulator."""

    def __init__(self, xserver, emulator, command, cwd, tty_file):
        self.xserver = xserver
        self._tty_file = pathlib.Path(tty_file)
        env = xserver.env()
        env["LANG"] = env["LC_ALL"] = "C.UTF-8"
        env.pop("TERM", None)  # each sets its own
        self._proc = processes.start(EMULATORS[emulator] + ["sh", "-c", command],
                                     cwd=str(cwd), env=env, stdin=subprocess.DEVNULL,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wid = processes.wait_until(self._find, config.WAIT)
        if self.wid is None:
            raise RuntimeError(f"no window of {emulator} appeared")

    def _find(self):
        r = self._xdotool("search", "--onlyvisible", "--pid", str(self._proc.pid), check=False)
        ids = r.stdout.split()
        return ids[0] if ids else None

    def _xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=self.xserver.env(), capture_output=True,
                           text=True, stdin=subprocess.DEVNULL, timeout=config.WAIT)
        if check and r.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
        return r

    def key(self, *names):
        """Keys typed on the keyboard, the emulator's window having the focus (xdotool names)."""
        self._xdotool("windowfocus", "--sync", self.wid)
        for name in names:
            self._xdotool("key", "--delay", "30", name)

    def type(self, text):
        self._xdotool("windowfocus", "--sync", self.wid)
        self._xdotool("type", "--delay", "40", text)

    def tty(self):
        return processes.wait_until(
            lambda: self._tty_file.exists() and self._tty_file.read_text().strip(), config.WAIT)

    def text(self):
        return "(the text of an emulator's window is not read; see the screenshot)"

    def lines(self):
        return []

    def close(self):
        processes.stop(self._proc)
