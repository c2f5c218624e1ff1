"""The window shows what the replay tool draws, pixel for pixel: the same file and keys, paused
at a sweep end once the data has run out (a picture that no longer depends on timing), compared
with the replay tool's PNG over every pixel of every scaled block, and black around it. The
picture on screen is built from many presents of changed rows only, so a row left out shows."""

import os
import subprocess
import time

from harness import config, processes, sine, window
from harness.case import E2ECase
from harness.image import read_png


def mismatches(image, png):
    width, height, palette, rows = png
    scale = min(image.width // width, image.height // height)
    left, top = (image.width - width * scale) // 2, (image.height - height * scale) // 2
    black = bytes(3)
    wrong, first = 0, None
    for y in range(image.height):
        line = image.row(y)
        py = (y - top) // scale if y >= top else -1
        if 0 <= py < height:
            src = rows[py]
            want = black * left + b"".join(bytes(palette[src[x]]) * scale for x in range(width))
            want += black * (image.width - left - width * scale)
        else:
            want = black * image.width
        if line != want:
            for x in range(image.width):
                if line[x * 3:x * 3 + 3] != want[x * 3:x * 3 + 3]:
                    wrong += 1
                    first = first or (x, y, tuple(line[x * 3:x * 3 + 3]),
                                      tuple(want[x * 3:x * 3 + 3]))
    return [f"{wrong} pixels differ from the replay tool's PNG at scale {scale}, first (x, y, "
            f"got, want) {first}"] if wrong else []


class ReplayPictureTest(E2ECase):
    def test_window_equals_the_replay_png(self):
        self.data_file("short.bin", sine.samples(3000, 37))
        png_path = os.path.join(self.work, "replay.png")
        subprocess.run([str(config.BUILD / "lumatrel-replay"), "--line", "short.bin",
                        "--key", "1:T", "--key", "30000:P", "--passes", "60000",
                        "--png", png_path], cwd=self.work, check=True,
                       stdout=subprocess.DEVNULL, timeout=config.WAIT)
        png = read_png(png_path)

        run = self.start()
        wid = self.open_window(run, "short.bin")
        window.press(self.x, wid, "t")
        time.sleep(1.0)  # the data runs out within a few hundred sweeps
        window.press(self.x, wid, "p")
        deadline = time.monotonic() + config.WAIT
        while True:
            image = self.shot(wid, "paused")
            lines = mismatches(image, png)
            if not lines:
                break
            if time.monotonic() > deadline:
                self.fail_picture(image, lines)
            time.sleep(0.2)
        window.press(self.x, wid, "q")  # ends the pause and is then taken as the command
        self.assert_exit(run, 0)


class ReplayPictureAtScaleThreeTest(ReplayPictureTest):
    desktop = (2560, 1440)
