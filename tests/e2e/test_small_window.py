"""A window smaller than the 640x480 screen: the program asks for at least 640x480, and where the
window is smaller anyway it shows the whole picture scaled down, centred, and keeps answering."""

from harness import layout, processes, sine, window
from harness.case import E2ECase
from harness.image import BLACK, Picture



def fitted_box(width, height):
    """(x0, y0, x1, y1), ends exclusive, of the scaled-down picture in a window of that size."""
    if width * Picture.HEIGHT <= height * Picture.WIDTH:
        w, h = width, width * Picture.HEIGHT // Picture.WIDTH
    else:
        w, h = height * Picture.WIDTH // Picture.HEIGHT, height
    x0, y0 = (width - w) // 2, (height - h) // 2
    return (x0, y0, x0 + w, y0 + h)


def shrunk_mismatches(image):
    """The picture fills exactly the fitted box (its background is light grey at every edge),
    black around it; its corners show the screen's corners."""
    want = fitted_box(image.width, image.height)
    box = image.bounding_box(BLACK)
    if box != want:
        return [f"picture at {box} in {image.width}x{image.height}, want {want}"]
    x0, y0, x1, y1 = want
    corners = [(x0, y0), (x1 - 1, y0), (x0, y1 - 1), (x1 - 1, y1 - 1)]
    return [f"corner {c}: {image.pixel(*c)}, want {layout.LIGHT_GREY}" for c in corners
            if image.pixel(*c) != layout.LIGHT_GREY]


class SmallWindowTest(E2ECase):
    """No window manager here: a resize request is carried out as asked, below the minimum."""

    def resize(self, wid, width, height):
        window._run(self.x, "xdotool", "windowsize", "--sync", str(wid), str(width), str(height))
        if not processes.wait_until(
                lambda: window.geometry(self.x, wid)[2:] == (width, height) or None, 5):
            self.fail(f"window is {window.geometry(self.x, wid)[2:]}, want {width}x{height}")

    def test_smaller_than_the_screen(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        self.assertEqual(window.minimum_size(self.x, wid), (640, 508))
        for size in ((1200, 300), (300, 200), (639, 480), (640, 479)):
            self.resize(wid, *size)
            self.wait_picture(wid, f"{size[0]}x{size[1]}", shrunk_mismatches,
                              picture_of=lambda image: image)
            self.assertIsNone(run.exit_code(0), f"the program ended at {size}")
        # Large again: whole blocks, every probe.
        self.resize(wid, 1280, 960)
        self.wait_picture(wid, "1280x960 again", layout.probe_mismatches)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)


class SmallDesktopTest(E2ECase):
    """F11 on a desktop smaller than the screen: the full-screen picture is scaled down."""

    desktop = (600, 400)
    window_manager = True

    def test_full_screen_on_a_small_desktop(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        self.wait_prompt(run)
        self.enter_name(run, "sine.bin")
        wid = window.wait_for_window(self.x)
        self.assertIsNotNone(wid, "no window")
        window.press(self.x, wid, "F11")
        if not processes.wait_until(
                lambda: window.geometry(self.x, wid)[2:] == self.desktop or None, 5):
            self.fail(f"full screen is {window.geometry(self.x, wid)[2:]}, want {self.desktop}")
        self.wait_picture(wid, "full-screen", shrunk_mismatches, picture_of=lambda image: image)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)
