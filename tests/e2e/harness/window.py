"""The program's window on an X display, driven as a user would: xdotool keys, import screenshots."""

import subprocess
import time

from Xlib import X, XK, display as xdisplay, protocol
from Xlib.ext import xtest

from harness import config, processes
from harness.image import Image

TITLE = "Lumatrel"


def _run(xserver, *args, check=True):
    r = subprocess.run(list(args), env=xserver.env(), capture_output=True,
                       stdin=subprocess.DEVNULL, timeout=config.WAIT)
    if check and r.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {r.stderr.decode(errors='replace').strip()}")
    return r


def find(xserver):
    """Ids of the visible windows titled "Lumatrel", alone or followed by what the host shows
    of itself (" - FILE - PACE ...")."""
    r = _run(xserver, "xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}( - .*)?$",
             check=False)
    return [int(w) for w in r.stdout.split()]


def title(xserver, wid):
    """The window's title as the window manager sees it."""
    return _run(xserver, "xdotool", "getwindowname", str(wid)).stdout.decode().rstrip("\n")


def wait_for_window(xserver, timeout=None):
    found = processes.wait_until(lambda: find(xserver), timeout or config.WAIT)
    return found[0] if found else None


def wait_gone(xserver, timeout=None):
    return processes.wait_until(lambda: not find(xserver), timeout or config.WAIT) is not None


def geometry(xserver, wid):
    """(x, y, width, height) of the window on the desktop."""
    out = _run(xserver, "xdotool", "getwindowgeometry", "--shell", str(wid)).stdout.decode()
    values = dict(line.split("=", 1) for line in out.split())
    return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))


def minimum_size(xserver, wid):
    """The least (width, height) the window asks its window manager for (WM_NORMAL_HINTS)."""
    def read(d):
        hints = d.create_resource_object("window", wid).get_wm_normal_hints()
        return (hints.min_width, hints.min_height)
    return _with_display(xserver, read)


def press(xserver, wid, *keys):
    """Keys typed on the keyboard while the window has the focus (XTEST, like real keys)."""
    _run(xserver, "xdotool", "windowfocus", "--sync", str(wid))
    for key in keys:
        _run(xserver, "xdotool", "key", "--delay", "30", key)


def press_burst(xserver, wid, key, count, gap_ms=4):
    """One key typed count times as fast as a keyboard's repeat, or faster. The X server spaces
    the presses itself, gap_ms by its clock after the release before each, however late this
    process or the server runs: a press under 2 ms after the release before it is what an X
    keyboard's own repeat sends, and the program takes it for one."""
    _run(xserver, "xdotool", "windowfocus", "--sync", str(wid))

    def send(d):
        code = d.keysym_to_keycode(XK.string_to_keysym(key))
        if code == 0:
            raise RuntimeError(f"no key sends {key}")
        for _ in range(count):
            # XTEST's time is a delay the server waits before making the event.
            xtest.fake_input(d, X.KeyPress, code, time=gap_ms)
            xtest.fake_input(d, X.KeyRelease, code, time=1)
        d.sync()

    _with_display(xserver, send)


def screenshot(xserver, wid, name):
    data = _run(xserver, "import", "-window", str(wid), "-depth", "8", "ppm:-").stdout
    return Image.from_ppm(data, name)


def screenshot_from_root(xserver, wid, name):
    """The window's part of a screenshot of the whole desktop (the window must be on top)."""
    x, y, width, height = geometry(xserver, wid)
    data = _run(xserver, "import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                "+repage", "-depth", "8", "ppm:-").stdout
    return Image.from_ppm(data, name)


def _with_display(xserver, action):
    d = xdisplay.Display(xserver.display)
    try:
        return action(d)
    finally:
        d.close()


def protocols(xserver, wid):
    """Names of the WM_PROTOCOLS the window takes part in."""
    def read(d):
        w = d.create_resource_object("window", wid)
        prop = w.get_full_property(d.intern_atom("WM_PROTOCOLS"), X.AnyPropertyType)
        return [d.get_atom_name(a) for a in (prop.value if prop else [])]
    return _with_display(xserver, read)


def icons(xserver, wid):
    """The window's _NET_WM_ICON: {size: [0xAARRGGBB, ...]} for each square size it offers."""
    def read(d):
        w = d.create_resource_object("window", wid)
        prop = w.get_full_property(d.intern_atom("_NET_WM_ICON"), X.AnyPropertyType, sizehint=1 << 20)
        values = list(prop.value) if prop else []
        found, pos = {}, 0
        while pos + 2 <= len(values):
            width, height = values[pos], values[pos + 1]
            found[(width, height)] = values[pos + 2:pos + 2 + width * height]
            pos += 2 + width * height
        return found
    return _with_display(xserver, read)


def wm_class(xserver, wid):
    """The window's WM_CLASS as (instance, class)."""
    def read(d):
        return d.create_resource_object("window", wid).get_wm_class()
    return _with_display(xserver, read)


def request_close(xserver, wid):
    """What a window manager sends when the user clicks the close button."""
    def send(d):
        w = d.create_resource_object("window", wid)
        event = protocol.event.ClientMessage(
            window=w, client_type=d.intern_atom("WM_PROTOCOLS"),
            data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        w.send_event(event, event_mask=X.NoEventMask)
        d.sync()
    _with_display(xserver, send)


def destroy(xserver, wid):
    """Another client destroys the window (as xdotool windowclose does)."""
    def run(d):
        d.create_resource_object("window", wid).destroy()
        d.sync()
    _with_display(xserver, run)


def kill_client(xserver, wid):
    """The X server closes the connection of the window's owner (as xkill does)."""
    def run(d):
        d.create_resource_object("window", wid).kill_client()
        d.sync()
    _with_display(xserver, run)


def cover_and_uncover(xserver, wid, seconds=0.3):
    """Puts a white window over the program's window for a moment, then takes it away: what
    was covered must be painted again by the program."""
    def cover(d):
        x, y, width, height = geometry(xserver, wid)
        screen = d.screen()
        sheet = screen.root.create_window(
            x, y, width, height, 0, screen.root_depth,
            background_pixel=screen.white_pixel, override_redirect=True)
        sheet.map()
        d.sync()
        time.sleep(seconds)
        sheet.destroy()
        d.sync()
    _with_display(xserver, cover)


class MapWatcher:
    """Notes every top-level window mapped on the display from now on, even one that is gone
    again before a search could find it."""

    def __init__(self, xserver):
        self._d = xdisplay.Display(xserver.display)
        self._d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self._d.sync()
        self.mapped = []
        self.destroyed = []

    def collect(self):
        self._d.sync()
        while self._d.pending_events():
            event = self._d.next_event()
            if event.type == X.MapNotify:
                self.mapped.append(event.window.id)
            elif event.type == X.DestroyNotify:
                self.destroyed.append(event.window.id)
        return self

    def close(self):
        self._d.close()
