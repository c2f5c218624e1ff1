"""The window's first size under a real window manager (openbox, with its title bars): the largest
whole scale at which the picture, the strip and the frame fit in the work area (a panel's rows left
out), the frame inside it; the minimum size keeps the strip whole under the picture at scale 1, and
is what the window never goes below; a display naming a second X screen opens the window there."""

from Xlib import X, Xatom, Xutil, display as xdisplay, error

from harness import config, processes, sine, window
from harness.case import E2ECase
from harness.xserver import XServer

STRIP_ROWS = 28


def cardinals(d, of, name):
    prop = of.get_full_property(d.intern_atom(name), Xatom.CARDINAL)
    return list(prop.value) if prop is not None else None


def placement(xserver, wid, screen=0):
    """(x, y, w, h) of the window's own area on the screen, and its frame (left, right, top,
    bottom)."""
    d = xdisplay.Display(xserver.display)
    try:
        w = d.create_resource_object("window", wid)
        root = d.screen(screen).root
        at = root.translate_coords(w, 0, 0)
        g = w.get_geometry()
        frame = cardinals(d, w, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
        return (at.x, at.y, g.width, g.height), frame
    finally:
        d.close()


class Panel:
    """A panel as a desktop's own is: a dock window along the bottom that reserves its rows
    (_NET_WM_STRUT_PARTIAL), which the window manager takes out of the work area."""

    def __init__(self, xserver, rows):
        self.d = xdisplay.Display(xserver.display)
        screen = self.d.screen()
        width, height = screen.width_in_pixels, screen.height_in_pixels
        self.w = screen.root.create_window(0, height - rows, width, rows, 0, screen.root_depth,
                                           X.InputOutput, X.CopyFromParent,
                                           background_pixel=screen.white_pixel)
        self.w.change_property(self.d.intern_atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                               [self.d.intern_atom("_NET_WM_WINDOW_TYPE_DOCK")])
        self.w.change_property(self.d.intern_atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                               [0, 0, 0, rows, 0, 0, 0, 0, 0, 0, 0, width - 1])
        # Where it is made, not where the window manager would place a new window.
        self.w.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition, x=0,
                                   y=height - rows)
        self.w.map()
        self.d.sync()

    def close(self):
        self.d.close()


class WindowFitTest(E2ECase):
    desktop = None  # each case its own desktop

    def desktop_of(self, width, height, **options):
        x = XServer(width, height, window_manager="openbox", **options)
        self.addCleanup(x.stop)
        x.start()
        self.x = x
        return x

    def work_area(self, x, want_height=None):
        def read():
            d = xdisplay.Display(x.display)
            try:
                area = cardinals(d, d.screen().root, "_NET_WORKAREA")
            finally:
                d.close()
            if area and (want_height is None or area[3] == want_height):
                return area[:4]
            return None
        area = processes.wait_until(read, config.WAIT)
        self.assertIsNotNone(area, f"no work area of height {want_height}")
        return area

    def open(self, x, display=None):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start(display=display or x.display)
        self.wait_prompt(run)
        self.enter_name(run, "sine.bin")
        return run

    def assert_fits(self, x, wid, area, scale):
        (wx, wy, ww, wh), (left, right, top, bottom) = placement(x, wid)
        self.assertEqual((ww, wh), (640 * scale, (480 + STRIP_ROWS) * scale),
                         "not the largest whole scale that fits")
        ax, ay, aw, ah = area
        self.assertGreaterEqual(wx - left, ax, "the frame starts left of the work area")
        self.assertGreaterEqual(wy - top, ay, "the title bar is above the work area")
        self.assertLessEqual(wx + ww + right, ax + aw, "the frame ends right of the work area")
        self.assertLessEqual(wy + wh + bottom, ay + ah, "the strip's bottom is off the work area")

    def test_the_first_size_fits_the_work_area(self):
        for case, size, panel_rows, scale in (
                # 1016 rows of scale 2 and a title bar would not fit 1024.
                ("1280x1024", (1280, 1024), 0, 1),
                ("1920x1200", (1920, 1200), 0, 2),
                ("1920x1200 with a panel", (1920, 1200), 200, 1)):
            with self.subTest(case):
                x = self.desktop_of(*size)
                if panel_rows:
                    panel = Panel(x, panel_rows)
                    self.addCleanup(panel.close)
                area = self.work_area(x, size[1] - panel_rows)
                run = self.open(x)
                wid = self.wait_window(run)
                self.assert_fits(x, wid, area, scale)
                self.assertEqual(window.minimum_size(x, wid), (640, 480 + STRIP_ROWS))
                window.press(x, wid, "q")
                self.assert_exit(run, 0)
                run.end()
                x.stop()

    def test_the_screen_the_display_names(self):
        x = self.desktop_of(1280, 1024, more_screens=((1024, 768),))
        run = self.open(x, display=f"{x.display}.1")
        d = xdisplay.Display(x.display)
        self.addCleanup(d.close)

        def on_screen(n):
            root = d.screen(n).root
            found = []
            todo = [root]
            while todo:
                w = todo.pop()
                try:
                    name = w.get_wm_name()
                    children = w.query_tree().children
                except error.BadWindow:
                    continue  # gone while looked at
                if isinstance(name, str) and name.startswith(window.TITLE):
                    found.append(w.id)
                todo += children
            return found

        found = processes.wait_until(lambda: on_screen(1), config.WAIT)
        if not found:
            self.fail_terminal(run, "no window on screen 1")
        self.assertEqual(on_screen(0), [], "a window on screen 0 as well")
        (wx, wy, ww, wh), _ = placement(x, found[0], screen=1)
        self.assertEqual((ww, wh), (640, 480 + STRIP_ROWS))
        self.assertLessEqual(wx + ww, 1024)
        self.assertLessEqual(wy + wh, 768)
