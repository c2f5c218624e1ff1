"""The window's icon: on X every size the window offers is the build's icon PNG of that size,
pixel for pixel (the same drawing makes both), and the window keeps its class lumatrel."""

from harness import config, sine, window
from harness.case import E2ECase
from harness.image import read_png


class WindowIconTest(E2ECase):
    def test_the_icon_is_the_built_picture(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        offered = window.icons(self.x, wid)
        self.assertEqual(sorted(offered), [(n, n) for n in (16, 32, 48, 64, 128)],
                         "the window's _NET_WM_ICON sizes")
        for (size, _), pixels in sorted(offered.items()):
            png = config.BUILD / "icons" / "hicolor" / f"{size}x{size}" / "apps" / "lumatrel.png"
            width, height, palette, rows = read_png(png)
            self.assertEqual((width, height), (size, size), f"{png}")
            want = [0xFF000000 | r << 16 | g << 8 | b
                    for row in rows for (r, g, b) in (palette[i] for i in row)]
            wrong = sum(1 for got, exp in zip(pixels, want) if got != exp)
            self.assertEqual(wrong, 0, f"{wrong} pixels of the {size}x{size} icon differ from {png}")
            # Not one colour: a picture, with the panel's black and the trace's green in it.
            self.assertGreaterEqual(len(set(want)), 3, f"{png} is not a picture")
        self.assertEqual(window.wm_class(self.x, wid), ("lumatrel", "lumatrel"))
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
