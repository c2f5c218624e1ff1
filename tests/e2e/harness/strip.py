"""The host's status strip under the picture: where the window puts picture and strip (as the
host fits them), what the strip shows in pixels, and a file dropped on the window by XDND."""

import time
import urllib.parse

from Xlib import X, Xatom, display as xdisplay, protocol

from harness import config
from harness.image import Picture

ROWS = 28  # the strip's height in screen rows
WIDTH = 640
# In strip pixels: the bar's frame, and its trough (the part that fills).
BAR = (4, 16, 248, 9)
TROUGH = (5, 17, 246, 7)
FIRST_ROW = (2, 13)  # rows of the first text line (name, position, pace, sound, state)
HINT = (260, 636, 15, 26)  # right of the bar on the second row: the host keys, or a note

FILL = (0x55, 0xFF, 0xFF)   # light cyan: the bar's filled part
STATE = (0xFF, 0xFF, 0x55)  # yellow: "end of data", "waiting for data"
BACKGROUND = (0x55, 0x55, 0x55)


def fit(width, height, strip=True):
    """(scale, left, top, strip_top) of the picture in a window of that size, as the host fits
    it: the largest whole scale at which picture and strip fit, the two centred as one block;
    without room for the strip at scale 1 (or without the strip), the picture alone
    (strip_top None). Scale 0: scaled down."""
    block = Picture.HEIGHT + (ROWS if strip else 0)
    if strip and width >= Picture.WIDTH and height >= block:
        scale = min(width // Picture.WIDTH, height // block)
        left = (width - Picture.WIDTH * scale) // 2
        top = (height - block * scale) // 2
        return scale, left, top, top + Picture.HEIGHT * scale
    if width >= Picture.WIDTH and height >= Picture.HEIGHT:
        scale = min(width // Picture.WIDTH, height // Picture.HEIGHT)
        return (scale, (width - Picture.WIDTH * scale) // 2,
                (height - Picture.HEIGHT * scale) // 2, None)
    return 0, 0, 0, None


def window_size(scale):
    return Picture.WIDTH * scale, (Picture.HEIGHT + ROWS) * scale


class Strip:
    """The strip in a screenshot, read by strip pixel (the top left of each block)."""

    def __init__(self, image, strip=True):
        self.image = image
        self.scale, self.left, _, self.top = fit(image.width, image.height, strip)
        if self.top is None:
            raise ValueError(f"no strip in a {image.width}x{image.height} window")

    def pixel(self, x, y):
        return self.image.pixel(self.left + x * self.scale, self.top + y * self.scale)

    def window_point(self, x, y):
        """The window pixel whose centre lies at strip point (x, y), or just past it."""
        return self.left + int(x * self.scale), self.top + int(y * self.scale)

    def bar_fill(self):
        """The filled part of the bar, 0..1 (None when there is no bar)."""
        x0, y0, w, _ = TROUGH
        if self.pixel(BAR[0], BAR[1] + BAR[3] // 2) == BACKGROUND:
            return None
        row = y0 + 3
        return sum(1 for x in range(x0, x0 + w) if self.pixel(x, row) == FILL) / w

    def shows_state(self):
        """Whether the first row shows a state ("end of data", "waiting for data")."""
        y0, y1 = FIRST_ROW
        return any(self.pixel(x, y) == STATE for y in range(y0, y1) for x in range(WIDTH))

    def text_pixels(self, x0, x1, y0, y1):
        """The strip's pixels in a rectangle (ends exclusive) as a tuple of rows."""
        return tuple(tuple(self.pixel(x, y) for x in range(x0, x1)) for y in range(y0, y1))


def drop_file(xserver, wid, path, timeout=None, uri=None):
    """Drops `path` on the window as a file manager does, by XDND: enter, position, then, once
    the window accepts, the drop; the window asks for the selection as text/uri-list and gets
    the file's URI (or `uri` as given, for a URI no file manager would make). Returns whether
    the window accepted the drop and finished it."""
    timeout = config.WAIT if timeout is None else timeout
    d = xdisplay.Display(xserver.display)
    try:
        atom = d.intern_atom
        screen = d.screen()
        source = screen.root.create_window(0, 0, 1, 1, 0, screen.root_depth,
                                           event_mask=X.PropertyChangeMask)
        target = d.create_resource_object("window", wid)
        uri_list = atom("text/uri-list")
        uri = ((uri or "file://" + urllib.parse.quote(path)) + "\r\n").encode()
        source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)
        source.change_property(atom("XdndTypeList"), Xatom.ATOM, 32, [uri_list])

        def send(kind, data):
            event = protocol.event.ClientMessage(window=target, client_type=atom(kind),
                                                 data=(32, data))
            target.send_event(event, event_mask=X.NoEventMask)
            d.flush()

        x, y = target.get_geometry().x, target.get_geometry().y
        send("XdndEnter", [source.id, 5 << 24, uri_list, 0, 0])
        send("XdndPosition", [source.id, 0, ((x + 10) << 16) | (y + 10), X.CurrentTime,
                              atom("XdndActionCopy")])
        deadline = time.monotonic() + timeout
        accepted = dropped = False
        finished = False
        while time.monotonic() < deadline and not finished:
            if not d.pending_events():
                time.sleep(0.02)
                continue
            event = d.next_event()
            if event.type == X.ClientMessage and event.client_type == atom("XdndStatus"):
                if event.data[1][1] & 1 and not dropped:
                    accepted = dropped = True
                    send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
                elif not dropped:
                    break  # refused
            elif event.type == X.SelectionRequest:
                requestor = event.requestor
                prop = event.property or event.target
                requestor.change_property(prop, event.target, 8, uri)
                notify = protocol.event.SelectionNotify(
                    time=event.time, requestor=requestor, selection=event.selection,
                    target=event.target, property=prop)
                requestor.send_event(notify)
                d.flush()
            elif event.type == X.ClientMessage and event.client_type == atom("XdndFinished"):
                finished = True
        source.destroy()
        d.flush()
        return accepted and finished
    finally:
        d.close()
