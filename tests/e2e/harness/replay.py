"""The same program on the headless host (lumatrel-replay): the picture it draws for given
samples, to hold a real window's picture against."""

import subprocess

from harness import config
from harness.image import Image


def picture_after(samples, passes):
    """The 640x480 screen as an Image after `passes` passes over `samples` read from standard
    input (the empty file name)."""
    png = subprocess.run([str(config.BUILD / "lumatrel-replay"), "--passes", str(passes), "--png",
                          "/dev/stdout"], input=samples, capture_output=True, check=True,
                         timeout=config.WAIT).stdout
    ppm = subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png,
                         capture_output=True, check=True, timeout=config.WAIT).stdout
    return Image.from_ppm(ppm, f"replay-{passes}-passes")


def mismatches(picture, expected):
    """A line naming the first screen pixel where `picture` differs from the Image `expected`."""
    for y in range(expected.height):
        for x in range(expected.width):
            if picture.pixel(x, y) != expected.pixel(x, y):
                return [f"screen pixel ({x},{y}) is {picture.pixel(x, y)}, the headless program "
                        f"drew {expected.pixel(x, y)}"]
    return []
