"""A terminal the way a user has one: a tmux pane, typed into with send-keys, read with capture-pane."""

import subprocess
import time

from harness import config


def tmux(*args, check=True):
    r = subprocess.run(["tmux", "-L", config.TMUX_SOCKET, "-f", "/dev/null", *args],
                       capture_output=True, text=True, stdin=subprocess.DEVNULL,
                       timeout=config.WAIT)
    if check and r.returncode != 0:
        raise RuntimeError(f"tmux {' '.join(args)}: {r.stderr.strip()}")
    return r


_kept = False


def _keep_server():
    # The server would quit with its last session, and a session started just then fails:
    # one idle session stays for the whole suite.
    global _kept
    if not _kept:
        tmux("new-session", "-d", "-s", "keep", "sleep 86400")
        _kept = True


def kill_server():
    global _kept
    tmux("kill-server", check=False)
    _kept = False


class Pane:
    """One tmux session with a single pane running `command` (a shell command line)."""

    def __init__(self, name, command, cwd, width=80, height=25):
        self.name = name
        _keep_server()
        tmux("new-session", "-d", "-s", name, "-x", str(width), "-y", str(height),
             "-c", str(cwd), command)
        # The pane's size stays as asked even when no client is attached.
        tmux("set-option", "-t", name, "window-size", "manual", check=False)

    def lines(self):
        out = tmux("capture-pane", "-p", "-t", self.name).stdout
        return [line.rstrip() for line in out.split("\n")]

    def joined_lines(self):
        """The lines as written: a line the pane wraps comes back whole."""
        out = tmux("capture-pane", "-p", "-J", "-t", self.name).stdout
        return [line.rstrip() for line in out.split("\n")]

    def text(self):
        return "\n".join(self.lines()).rstrip("\n")

    def tty(self):
        return tmux("display-message", "-p", "-t", self.name, "#{pane_tty}").stdout.strip()

    def type(self, text, chunk=6, pause=0.08):
        # As fast as a quick typist, not a paste: the PC keyboard buffer holds 15 keys.
        for i in range(0, len(text), chunk):
            tmux("send-keys", "-t", self.name, "-l", text[i:i + chunk])
            time.sleep(pause)

    def key(self, *names):
        for name in names:
            tmux("send-keys", "-t", self.name, name)
            time.sleep(0.08)

    def resize(self, width, height):
        """As a user drags the terminal's edge or splits it: the program gets SIGWINCH."""
        tmux("resize-window", "-t", self.name, "-x", str(width), "-y", str(height))

    def close(self):
        tmux("kill-session", "-t", self.name, check=False)
