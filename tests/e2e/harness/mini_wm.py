"""A very small EWMH window manager for the test desktop.

Xvfb alone has no window manager, and without one nobody answers a window's request for full
screen. This one does only what the tests need: it maps and configures windows as asked and
honours _NET_WM_STATE_FULLSCREEN (covering the whole screen, then putting the window back).

Run: python3 mini_wm.py :DISPLAY   (prints "ready" once it owns the root window)
"""

import sys

from Xlib import X, Xatom, display, error

STATE_REMOVE, STATE_ADD, STATE_TOGGLE = 0, 1, 2


class MiniWm:
    def __init__(self, name):
        self.d = display.Display(name)
        self.root = self.d.screen().root
        self.atom = {
            n: self.d.intern_atom(n)
            for n in (
                "_NET_SUPPORTED",
                "_NET_SUPPORTING_WM_CHECK",
                "_NET_WM_NAME",
                "_NET_WM_STATE",
                "_NET_WM_STATE_FULLSCREEN",
                "UTF8_STRING",
            )
        }
        self.saved = {}  # window id -> geometry before full screen

    def take_root(self):
        caught = error.CatchError(error.BadAccess)
        self.root.change_attributes(
            event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask, onerror=caught
        )
        self.d.sync()
        if caught.get_error():
            raise SystemExit("mini_wm: another window manager owns the display")
        a = self.atom
        check = self.root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        for w in (self.root, check):
            w.change_property(a["_NET_SUPPORTING_WM_CHECK"], Xatom.WINDOW, 32, [check.id])
        check.change_property(a["_NET_WM_NAME"], a["UTF8_STRING"], 8, b"lumatrel-e2e-wm")
        supported = [a["_NET_WM_STATE"], a["_NET_WM_STATE_FULLSCREEN"], a["_NET_SUPPORTING_WM_CHECK"]]
        self.root.change_property(a["_NET_SUPPORTED"], Xatom.ATOM, 32, supported)
        self.d.sync()

    def on_map_request(self, ev):
        ev.window.map()
        ev.window.set_input_focus(X.RevertToPointerRoot, X.CurrentTime)

    def on_configure_request(self, ev):
        if ev.window.id in self.saved:
            return  # a full-screen window keeps the whole screen
        fields = {}
        for mask, key in (
            (X.CWX, "x"),
            (X.CWY, "y"),
            (X.CWWidth, "width"),
            (X.CWHeight, "height"),
            (X.CWBorderWidth, "border_width"),
            (X.CWStackMode, "stack_mode"),
        ):
            if ev.value_mask & mask:
                fields[key] = getattr(ev, key)
        if ev.value_mask & X.CWSibling and "stack_mode" in fields:
            fields["sibling"] = ev.above
        ev.window.configure(**fields)

    def on_client_message(self, ev):
        a = self.atom
        if ev.client_type != a["_NET_WM_STATE"]:
            return
        action, first, second = ev.data[1][0:3]
        if a["_NET_WM_STATE_FULLSCREEN"] not in (first, second):
            return
        w = ev.window
        now = w.id in self.saved
        want = {STATE_REMOVE: False, STATE_ADD: True, STATE_TOGGLE: not now}.get(action, now)
        if want and not now:
            g = w.get_geometry()
            self.saved[w.id] = (g.x, g.y, g.width, g.height)
            s = self.d.screen()
            w.configure(x=0, y=0, width=s.width_in_pixels, height=s.height_in_pixels,
                        stack_mode=X.Above)
            w.change_property(a["_NET_WM_STATE"], Xatom.ATOM, 32, [a["_NET_WM_STATE_FULLSCREEN"]])
        elif now and not want:
            x, y, width, height = self.saved.pop(w.id)
            w.configure(x=x, y=y, width=width, height=height)
            w.change_property(a["_NET_WM_STATE"], Xatom.ATOM, 32, [])

    def on_destroy(self, ev):
        self.saved.pop(ev.window.id, None)

    def run(self):
        handlers = {
            X.MapRequest: self.on_map_request,
            X.ConfigureRequest: self.on_configure_request,
            X.ClientMessage: self.on_client_message,
            X.DestroyNotify: self.on_destroy,
        }
        while True:
            ev = self.d.next_event()
            handler = handlers.get(ev.type)
            if handler is None:
                continue
            try:
                handler(ev)
                self.d.flush()
            except error.XError:
                pass  # the window went away while we handled it


def main():
    wm = MiniWm(sys.argv[1])
    wm.take_root()
    print("ready", flush=True)
    try:
        wm.run()
    except (ConnectionError, error.ConnectionClosedError):
        pass  # the server stopped


if __name__ == "__main__":
    main()
