"""--render in its companion program: lumatrel itself links none of FFmpeg's libraries, finds
lumatrel-render beside itself or in the install's libexec/lumatrel/, and without it says in one line
what to install."""

import os
import re
import shutil
import subprocess

from harness import config, sine
from harness.case import E2ECase

VIDEO_LIBRARIES = re.compile(r"\[lib(avcodec|avformat|avutil|swresample|swscale)\.")
RENDER = ("--render", "out.mkv", "--seconds", "1", "sine.bin")


def needed(binary):
    return subprocess.run(["readelf", "-d", str(binary)], capture_output=True, text=True,
                          check=True).stdout


def configured_companion():
    """The companion where this build's own install would put it (the last place looked at)."""
    with open(config.BUILD / "CMakeCache.txt") as f:
        prefix = re.search(r"^CMAKE_INSTALL_PREFIX:PATH=(.*)$", f.read(), re.M).group(1)
    return os.path.join(prefix, "libexec", "lumatrel", "lumatrel-render")


class RenderCompanionTest(E2ECase):
    desktop = None

    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))

    def place(self, layout):
        """Copies of the program and the companion at `layout`'s paths under the work folder."""
        for name, path in layout.items():
            target = os.path.join(self.work, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copy(config.BUILD / name, target)
        return os.path.join(self.work, layout["lumatrel"])

    def render(self, binary):
        return subprocess.run([binary, *RENDER], capture_output=True, text=True, cwd=self.work,
                              stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)

    def test_only_the_companion_links_the_video_libraries(self):
        self.assertIsNone(VIDEO_LIBRARIES.search(needed(config.BINARY)),
                          "lumatrel links FFmpeg's libraries")
        self.assertIsNotNone(VIDEO_LIBRARIES.search(needed(config.BUILD / "lumatrel-render")),
                             "lumatrel-render does not link FFmpeg's libraries")

    def test_the_companion_is_found_where_it_is_installed(self):
        for case, layout in (
                ("beside the program", {"lumatrel": "build/lumatrel",
                                        "lumatrel-render": "build/lumatrel-render"}),
                ("in libexec", {"lumatrel": "prefix/bin/lumatrel",
                                "lumatrel-render": "prefix/libexec/lumatrel/lumatrel-render"})):
            with self.subTest(case):
                out = os.path.join(self.work, "out.mkv")
                if os.path.exists(out):
                    os.remove(out)
                r = self.render(self.place(layout))
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertGreater(os.path.getsize(out), 1000, "no video written")

    def test_without_the_companion_one_line_says_what_to_install(self):
        if os.path.exists(configured_companion()):
            self.skipTest(f"{configured_companion()} is installed on this machine")
        binary = self.place({"lumatrel": "alone/bin/lumatrel"})
        r = self.render(binary)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stdout, "")
        lines = r.stderr.splitlines()
        self.assertEqual(len(lines), 1, r.stderr)
        self.assertRegex(lines[0], r"^lumatrel: .*install .*lumatrel-render")
        self.assertFalse(os.path.exists(os.path.join(self.work, "out.mkv")))

    def test_a_companion_that_cannot_run_is_named(self):
        binary = self.place({"lumatrel": "prefix/bin/lumatrel",
                             "lumatrel-render": "prefix/libexec/lumatrel/lumatrel-render"})
        companion = os.path.join(self.work, "prefix/libexec/lumatrel/lumatrel-render")
        os.chmod(companion, 0o644)
        r = self.render(binary)
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stderr,
                         f"lumatrel: cannot start the video render {companion}: Permission denied\n")
