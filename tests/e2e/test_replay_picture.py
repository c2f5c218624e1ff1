"""The window shows what the replay tool draws, pixel for pixel: the same file and keys, paused
at a sweep end once the data has run out (a picture that no longer depends on timing), compared
with the replay tool's PNG over every pixel of every scaled block, and black around it. The
picture on screen is built from many presents of changed rows only, so a row left out shows."""

import os
import shlex
import subprocess
import time

import procfs

from harness import config, layout, processes, sine, strip, window
from harness.case import E2ECase
from harness.image import read_png


def mismatches(image, png, only=None):
    """Every pixel of the picture's area against the PNG, black around the picture and the
    strip (whose own pixels are not the program's); or only the picture's rows in range `only`."""
    width, height, palette, rows = png
    scale, left, top, strip_top = strip.fit(image.width, image.height)
    strip_end = strip_top + strip.ROWS * scale if strip_top is not None else -1
    black = bytes(3)
    wrong, first = 0, None
    for y in range(image.height):
        if only is not None and ((y - top) // scale if y >= top else -1) not in only:
            continue
        if strip_top is not None and strip_top <= y < strip_end:
            line = image.row(y)
            outside = black * left
            if line[:len(outside)] != outside or line[len(line) - len(outside):] != outside:
                wrong += 1
                first = first or (0, y, "beside the strip", "black")
            continue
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


def short_file_paused_at_its_end(case):
    """short.bin in the test's folder, and the replay tool's PNG of it: the top panel off (T at
    pass 1), paused (P at pass 30000) once the data has run out."""
    case.data_file("short.bin", sine.samples(3000, 37))
    png_path = os.path.join(case.work, "replay.png")
    subprocess.run([str(config.BUILD / "lumatrel-replay"), "--line", "short.bin",
                    "--key", "1:T", "--key", "30000:P", "--passes", "60000",
                    "--png", png_path], cwd=case.work, check=True,
                   stdout=subprocess.DEVNULL, timeout=config.WAIT)
    return read_png(png_path)


def end_of_file_swept(image, png):
    """Mismatches of the trace (the bottom panel's rows) against the PNG's: none once the sweeps
    after the data's end have drawn the end-of-file value across it. The status panel is not
    judged, as it shows the pace while running."""
    return mismatches(image, png, only=range(layout.BOTTOM_PANEL[1], layout.BOTTOM_PANEL[3] + 1))


def wait_end_of_file_swept(case, wid, png):
    deadline = time.monotonic() + config.WAIT
    while True:
        image = case.shot(wid, "end-of-file-swept")
        lines = end_of_file_swept(image, png)
        if not lines:
            return
        if time.monotonic() > deadline:
            case.fail_picture(image, lines)
        time.sleep(0.1)


def paused_as_the_replay(case, png, cwd=None):
    """The program flat out on short.bin (in cwd, or the test's folder), the top panel off, and
    paused only once the data has run out (a loaded machine must not catch the trace still in
    the file); (run, wid, image) once the window's picture equals the replay tool's PNG."""
    run = case.start(command=f"{shlex.quote(str(config.BINARY))} --pace full", cwd=cwd)
    wid = case.open_window(run, "short.bin")
    window.press(case.x, wid, "t")
    pid = run.pid()
    case.assertIsNotNone(
        processes.wait_until(lambda: (procfs.file_position(pid, "short.bin") or 0) >= 3000,
                             config.WAIT), "the file was not read to its end")
    wait_end_of_file_swept(case, wid, png)
    window.press(case.x, wid, "p")
    deadline = time.monotonic() + config.WAIT
    while True:
        image = case.shot(wid, "paused")
        lines = mismatches(image, png)
        if not lines:
            return run, wid, image
        if time.monotonic() > deadline:
            case.fail_picture(image, lines)
        time.sleep(0.2)


class ReplayPictureTest(E2ECase):
    def test_window_equals_the_replay_png(self):
        png = short_file_paused_at_its_end(self)
        run, wid, _ = paused_as_the_replay(self, png)
        window.press(self.x, wid, "q")  # ends the pause and is then taken as the command
        self.assert_exit(run, 0)


class ReplayPictureAtScaleThreeTest(ReplayPictureTest):
    desktop = (2560, 1600)
