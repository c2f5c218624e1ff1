"""An Xvfb desktop of a given size (and more screens, if asked), optionally with a window manager on
it: the small one of the harness (True), or openbox, a real one with title bars ("openbox")."""

import os
import pathlib
import subprocess

from Xlib import X, display as xdisplay

from harness import config, processes

HERE = pathlib.Path(__file__).resolve().parent


def _taken(n):
    return os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock")


def _owner(n):
    """The pid in display n's lock file: the server that holds the number."""
    try:
        with open(f"/tmp/.X{n}-lock") as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


def unused_display():
    """A display name no server answers on, for the "display points nowhere" case."""
    for n in range(299, 199, -1):
        if not _taken(n):
            return f":{n}"
    raise RuntimeError("no unused X display number in 200..299")


class XServer:
    def __init__(self, width, height, window_manager=False, more_screens=()):
        """more_screens: (width, height) of screens 1, 2, ... beside screen 0."""
        self.width = width
        self.height = height
        self.window_manager = window_manager
        self.more_screens = more_screens
        self.display = None
        self._server = None
        self._wm = None

    def start(self):
        for n in range(200, 300):
            if _taken(n):
                continue
            screens = []
            for i, (w, h) in enumerate(((self.width, self.height), *self.more_screens)):
                screens += ["-screen", str(i), f"{w}x{h}x24"]
            proc = processes.start(
                ["Xvfb", f":{n}", *screens, "-nolisten", "tcp", "-noreset"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            )
            if processes.wait_until(
                lambda: proc.poll() is not None or os.path.exists(f"/tmp/.X11-unix/X{n}"),
                config.WAIT,
            ) and proc.poll() is None and _owner(n) == proc.pid:
                # Ours, not a server of a suite beside this one that took the number first.
                self._server = proc
                self.display = f":{n}"
                break
            processes.stop(proc)  # lost a race for the number: try the next one
        if self._server is None:
            raise RuntimeError("could not start Xvfb on any display :200..:299")
        if not processes.wait_until(self._answers, config.WAIT):
            raise RuntimeError(f"Xvfb on {self.display} does not answer")
        if self.window_manager:
            self._start_wm()
        return self

    def _answers(self):
        r = subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(),
                           capture_output=True, text=True)
        return r.returncode == 0

    def _start_wm(self):
        if self.window_manager == "openbox":
            self._wm = processes.start(
                ["openbox", "--sm-disable", "--config-file", str(HERE / "openbox-rc.xml")],
                env=self.env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL)
            if not processes.wait_until(self._wm_answers, config.WAIT):
                raise RuntimeError(f"openbox did not start on {self.display}")
            return
        self._wm = processes.start(
            [config.PYTHON, str(HERE / "mini_wm.py"), self.display],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True,
        )
        line = self._wm.stdout.readline().strip()
        if line != "ready":
            raise RuntimeError(f"window manager did not start on {self.display}: {line!r}")

    def _wm_answers(self):
        """A window manager has taken the display: it names its check window on the root."""
        d = xdisplay.Display(self.display)
        try:
            root = d.screen().root
            return root.get_full_property(d.intern_atom("_NET_SUPPORTING_WM_CHECK"),
                                          X.AnyPropertyType) is not None
        finally:
            d.close()

    def window_manager_pid(self):
        return self._wm.pid

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        return env

    def stop(self):
        if self._wm is not None:
            processes.stop(self._wm)
            self._wm = None
        if self._server is not None:
            processes.stop(self._server)
            self._server = None
