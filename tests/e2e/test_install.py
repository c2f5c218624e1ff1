"""Installing: the program (stripped) in the prefix's bin/, its render in libexec/lumatrel/, its
manual page lumatrel(1) in man1/, a desktop entry, the icon and the demo recording where the desktop
looks; uninstalling removes exactly that again."""

import os
import re
import shlex
import shutil
import subprocess

from harness import config
from harness.case import E2ECase
from harness.program import BGI_ERROR, NO_DISPLAY


def quiet_env():
    """The environment without the calling make's settings (a nested make must start afresh)."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("MAKEFLAGS", "MAKELEVEL", "MFLAGS", "MAKEOVERRIDES")}
    env.update(MANWIDTH="80", MANPAGER="cat", PAGER="cat", LC_ALL="C.UTF-8")
    return env


def sections(text):
    """Rendered manual page: heading -> its lines."""
    found, current = {}, None
    for line in text.split("\n"):
        if line and not line[0].isspace():
            current = line.strip()
            found[current] = []
        elif current is not None:
            found[current].append(line)
    return found


def tags(lines):
    """The words of the item tags (the lines indented one step, up to a wide gap)."""
    words = set()
    for line in lines:
        if re.match(r"^ {7}\S", line):
            tag = re.split(r"\s{2,}", line.strip())[0]
            words.update(w for w in re.split(r"[\s,]+", tag) if w)
    return words


class InstallTest(E2ECase):
    desktop = None  # the installed program is only started up to its no-display report

    def make(self, target, prefix, *settings):
        args = ["make", "-C", str(config.REPO), target, f"PREFIX={prefix}",
                f"BUILD={config.BUILD}", *settings]
        r = subprocess.run(args, capture_output=True, text=True, env=quiet_env(),
                           stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)
        self.assertEqual(r.returncode, 0, f"{' '.join(args)} failed:\n{r.stdout}\n{r.stderr}")
        return r.stdout

    def install(self, how):
        prefix = os.path.join(self.work, "prefix")
        if how == "cmake":
            args = ["cmake", "--install", str(config.BUILD), "--prefix", prefix]
            r = subprocess.run(args, capture_output=True, text=True, env=quiet_env(),
                               stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)
            self.assertEqual(r.returncode, 0, f"{' '.join(args)} failed:\n{r.stdout}\n{r.stderr}")
        else:
            self.make("install", prefix)
        return prefix

    def check_prefix(self, prefix):
        binary = os.path.join(prefix, "bin", "lumatrel")
        page = os.path.join(prefix, "share", "man", "man1", "lumatrel.1")
        self.assertTrue(os.access(binary, os.X_OK), f"no program {binary}")
        self.assertTrue(os.path.isfile(page), f"no manual page {page}")
        self.check_page(page)
        self.check_binary(binary)
        self.check_render(prefix, binary)

    def check_render(self, prefix, binary):
        # The render, where the build has it: in libexec/lumatrel/, found from the installed
        # program's own place.
        if not (config.BUILD / "lumatrel-render").exists():
            return
        companion = os.path.join(prefix, "libexec", "lumatrel", "lumatrel-render")
        self.assertTrue(os.access(companion, os.X_OK), f"no render {companion}")
        self.assertFalse(os.path.exists(os.path.join(prefix, "bin", "lumatrel-render")))
        data = os.path.join(self.work, "render.bin")
        with open(data, "wb") as f:
            f.write(bytes(range(256)) * 16)
        out = os.path.join(self.work, "render.mkv")
        r = subprocess.run([binary, "--render", out, "--seconds", "1", data], capture_output=True,
                           text=True, stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertGreater(os.path.getsize(out), 1000, "the installed render wrote no video")

    def check_page(self, page):
        r = subprocess.run(["man", "-l", page], capture_output=True, text=True, env=quiet_env())
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.stderr, "", "warnings while rendering the manual page")
        # mandoc, the other reader of manual pages, parses it too (its date among the rest).
        lint = subprocess.run(["mandoc", "-T", "lint", "-W", "warning", page],
                              capture_output=True, text=True)
        self.assertEqual(lint.stdout + lint.stderr, "", "mandoc's warnings on the manual page")
        text = re.sub(r".\x08", "", r.stdout)
        parts = sections(text)
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "KEYS", "LIVE INPUT", "EXIT STATUS"):
            self.assertIn(heading, parts, f"manual page has no {heading} section:\n{text}")
        self.assertRegex(" ".join(parts["NAME"]), r"lumatrel\s+[-\u2010]\s+\S")
        self.assertIn("lumatrel", " ".join(parts["SYNOPSIS"]))
        key_tags = tags(parts["KEYS"])
        for key in ("1", "9", "0", "+", "-", "T", "B", "M", "C", "P", "Q", "F11"):
            self.assertIn(key, key_tags, f"key {key} not described in KEYS:\n{parts['KEYS']}")
        live = " ".join(parts["LIVE INPUT"])
        self.assertRegex(live, r"\|\s*lumatrel", "no pipe into lumatrel in LIVE INPUT")
        self.assertRegex(live, r"(?i)standard input")
        exit_tags = tags(parts["EXIT STATUS"])
        for code in ("0", "1", "2", "255"):
            self.assertIn(code, exit_tags, f"exit code {code} not in EXIT STATUS")

    def check_binary(self, binary):
        # The installed file is the program: it starts, asks, and ends without a display.
        run = self.start(command=shlex.quote(binary), display=None)
        self.wait_prompt(run)
        self.enter_name(run, "x")
        self.assert_exit(run, 1)
        self.assert_user_screen(run, BGI_ERROR, NO_DISPLAY)
        self.assert_terminal_restored(run)

    def test_cmake_install(self):
        self.check_prefix(self.install("cmake"))

    def test_make_install(self):
        prefix = self.install("make")
        self.check_prefix(prefix)
        binary = os.path.join(prefix, "bin", "lumatrel")
        sections_of = subprocess.run(["readelf", "-S", binary], capture_output=True, text=True)
        self.assertNotIn(".symtab", sections_of.stdout, "the installed program is not stripped")
        entry = os.path.join(prefix, "share", "applications", "lumatrel.desktop")
        r = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual((r.returncode, r.stdout + r.stderr), (0, ""), "desktop entry not valid")
        with open(entry) as f:
            text = f.read()
        self.assertIn("Terminal=true", text.split("\n"))
        self.assertIn("Icon=lumatrel", text.split("\n"))
        demo = os.path.realpath(os.path.join(prefix, "share", "lumatrel", "VOICE.VOC"))
        self.assertGreater(os.path.getsize(demo), 8000)
        help_text = subprocess.run([binary, "--help"], capture_output=True, text=True).stdout
        self.assertIn(f"Try {demo}", help_text, "--help does not name the installed recording")
        if (config.BUILD / "icons").is_dir():
            for size in (16, 32, 48, 64, 128, 256):
                icon = os.path.join(prefix, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                                    "lumatrel.png")
                self.assertTrue(os.path.isfile(icon), f"no icon {icon}")

    def test_file_types_it_claims(self):
        # GLib's own choice of the default program, with the install's desktop entry and file
        # type beside a media player whose entry sorts after it (as mpv's does): the player keeps
        # the types it plays, lumatrel has raw 8-bit samples, and no program any file.
        prefix = self.install("make")
        # Both entries in one folder, as on a system where both are installed.
        share = os.path.join(self.work, "share")
        applications = os.path.join(share, "applications")
        os.makedirs(applications)
        shutil.copy(os.path.join(prefix, "share", "applications", "lumatrel.desktop"),
                    applications)
        played = ("audio/x-wav", "audio/vnd.wave", "audio/x-voc", "audio/basic", "audio/x-aiff")
        with open(os.path.join(applications, "zz-player.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Player\nExec=zz-player %U\n"
                    f"Categories=AudioVideo;Audio;Player;\nMimeType={';'.join(played)};\n")
        bin_dir = os.path.join(self.work, "player-bin")
        os.mkdir(bin_dir)
        with open(os.path.join(bin_dir, "zz-player"), "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(os.path.join(bin_dir, "zz-player"), 0o755)
        subprocess.run(["update-desktop-database", applications], check=True)
        mime = os.path.join(self.work, "mime")  # the system's types and the install's
        os.makedirs(os.path.join(mime, "mime", "packages"))
        for xml in ("/usr/share/mime/packages/freedesktop.org.xml",
                    os.path.join(prefix, "share", "mime", "packages", "lumatrel.xml")):
            shutil.copy(xml, os.path.join(mime, "mime", "packages"))
        subprocess.run(["update-mime-database", os.path.join(mime, "mime")], check=True,
                       capture_output=True)
        empty = os.path.join(self.work, "empty")
        os.mkdir(empty)
        env = dict(quiet_env(), XDG_DATA_DIRS=f"{mime}:{share}", XDG_DATA_HOME=empty,
                   XDG_CONFIG_HOME=empty, XDG_CONFIG_DIRS=empty,
                   PATH=f"{bin_dir}:{os.path.join(prefix, 'bin')}:{os.environ['PATH']}")

        def default_for(kind):
            said = subprocess.run(["gio", "mime", kind], capture_output=True, text=True,
                                  env=env).stdout
            found = re.search(r"^Default application for .*: (\S+)$", said, re.M)
            registered = re.findall(r"^\t(\S+)$", said.split("Recommended")[0], re.M)
            return (found.group(1) if found else None), registered

        for kind in played:
            with self.subTest(kind):
                self.assertEqual(default_for(kind)[0], "zz-player.desktop")
        self.assertNotIn("lumatrel.desktop", default_for("application/octet-stream")[1],
                         "lumatrel claims every file")
        samples = self.data_file("samples.u8", bytes(range(256)))
        said = subprocess.run(["gio", "info", "-a", "standard::content-type", samples],
                              capture_output=True, text=True, env=env).stdout
        self.assertIn("standard::content-type: audio/L8", said)
        self.assertEqual(default_for("audio/L8")[0], "lumatrel.desktop")

    def listing(self, root):
        found = set()
        for folder, dirs, files in os.walk(root):
            found.update(os.path.relpath(os.path.join(folder, n), root) for n in dirs + files)
        return found

    def test_uninstall_leaves_the_prefix_as_before(self):
        # A prefix already in use: what was there stays, whatever the install made goes, after
        # two installs as after one; DESTDIR stages it all under another root.
        for case, destdir in (("prefix", None), ("DESTDIR", os.path.join(self.work, "stage"))):
            with self.subTest(case):
                prefix = os.path.join(self.work, f"used-{case}")
                root = (destdir or "") + prefix
                for path in ("bin/other", "share/man/man1/other.1", "share/applications/x.desktop"):
                    os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                    open(os.path.join(root, path), "w").close()
                os.makedirs(os.path.join(root, "share", "icons"))
                before = self.listing(root)
                settings = [f"DESTDIR={destdir}"] if destdir else []
                self.make("install", prefix, *settings)
                said = self.make("install", prefix, *settings)
                hint = f"make uninstall {' '.join(settings + [f'PREFIX={prefix}'])} removes it"
                self.assertIn(hint, said, "the install's hint does not undo it")
                self.assertTrue(os.access(os.path.join(root, "bin", "lumatrel"), os.X_OK))
                if destdir:
                    self.assertFalse(os.path.exists(prefix), "DESTDIR ignored")
                self.make("uninstall", prefix, *settings)
                self.assertEqual(self.listing(root) ^ before, set(),
                                 "the prefix differs from before the install")
