"""Debian's weston as the Wayland compositor of a test: nested in the test's Xvfb (its output
is one X window there, which is what screenshots show and where keys and clicks go), or on its
headless backend (no input devices at all). The desktop shell without a panel, on black, never
locking, and without animations: a window zooming in takes the pointer's place only at the
next motion, and a screenshot could catch it halfway."""

import os
import time
import pathlib
import subprocess

from harness import config, processes, window
from harness.image import Image

INI = """[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff000000
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


class Weston:
    def __init__(self, workdir, xserver=None, width=1500, height=1100, scale=1):
        """xserver: nested in its X display (input from it); None: the headless backend.
        width and height: the output's, in the compositor's units; scale: its pixels to a unit
        (the output window is width * scale pixels wide)."""
        self.dir = pathlib.Path(workdir)
        self.x = xserver
        self.width = width
        self.height = height
        self.scale = scale
        self.proc = None
        self.output = None  # the X window of the nested output
        self.socket = self.dir / "wayland-e2e"

    def start(self):
        self.dir.mkdir(mode=0o700, exist_ok=True)
        (self.dir / "weston.ini").write_text(INI)
        backend = "x11-backend.so" if self.x else "headless-backend.so"
        env = dict(os.environ, XDG_RUNTIME_DIR=str(self.dir))
        env.pop("WAYLAND_DISPLAY", None)
        if self.x:
            env["DISPLAY"] = self.x.display
        self.proc = processes.start(
            ["weston", f"--backend={backend}", f"--socket={self.socket.name}", "--use-pixman",
             f"--width={self.width}", f"--height={self.height}", f"--scale={self.scale}",
             "--idle-time=0",
             f"--config={self.dir / 'weston.ini'}", f"--log={self.dir / 'weston.log'}"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        if not processes.wait_until(lambda: self.socket.exists() or self.proc.poll() is not None,
                                    config.WAIT) or self.proc.poll() is not None:
            raise RuntimeError(f"weston did not start: {self.log()[-2000:]}")
        if self.x:
            self.output = processes.wait_until(self._output_window, config.WAIT)
            if not self.output:
                raise RuntimeError("weston's output window did not appear")
        return self

    def _output_window(self):
        r = window._run(self.x, "xdotool", "search", "--classname", "^weston", check=False)
        ids = [int(w) for w in r.stdout.split()]
        return ids[0] if ids else None

    def log(self):
        path = self.dir / "weston.log"
        return path.read_text(errors="replace") if path.exists() else ""

    def env(self):
        """What a client needs to find this compositor."""
        return {"XDG_RUNTIME_DIR": str(self.dir), "WAYLAND_DISPLAY": self.socket.name}

    def screenshot(self, name):
        data = window._run(self.x, "import", "-window", str(self.output), "-depth", "8",
                           "ppm:-").stdout
        return Image.from_ppm(data, name)

    def keys(self, *keys):
        """Keys sent to the output's X window (weston gives them to the window it has made
        active): sent to it directly, as on a bare X server the keyboard goes where the
        pointer is, and the tests move the pointer off the output."""
        for key in keys:
            window._run(self.x, "xdotool", "key", "--window", str(self.output), "--delay", "30",
                        key)

    def key_burst(self, key, count):
        """One key count times, as fast as a keyboard's repeat or faster."""
        window._run(self.x, "xdotool", "key", "--window", str(self.output), "--repeat",
                    str(count), "--delay", "4", key)

    def key_down(self, key):
        """A key pressed and held, as a user holds it: the keyboard's repeats are weston's and
        the client's to make."""
        window._run(self.x, "xdotool", "keydown", "--window", str(self.output), key)

    def key_up(self, key):
        window._run(self.x, "xdotool", "keyup", "--window", str(self.output), key)

    def hold(self, key, seconds):
        self.key_down(key)
        time.sleep(seconds)
        self.key_up(key)

    def click(self, x, y):
        """A click at (x, y) of the output."""
        self.point_at(x, y)
        window._run(self.x, "xdotool", "click", "1")

    def point_at(self, x, y):
        """The pointer to (x, y) of the output, where it stays."""
        window._run(self.x, "xdotool", "mousemove", "--window", str(self.output), str(x), str(y))

    def point_away(self):
        """The X pointer off the output: the compositor takes the next position as new."""
        window._run(self.x, "xdotool", "mousemove", str(self.x.width - 1), str(self.x.height - 1))

    def kill(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def stop(self):
        if self.proc is not None:
            processes.stop(self.proc)
            self.proc = None
