"""The Debian packages: `make deb` builds lumatrel and lumatrel-render (the video render, the only
one with FFmpeg's libraries) with Debian's tools, lintian finds nothing even at --pedantic, apt
installs each with its dependencies, the installed program runs a file, --render says what to
install until the render is there and then renders, and removing them leaves the system as it
was."""

import contextlib
import fcntl
import glob
import os
import shlex
import subprocess

from harness import config, window
from harness.case import E2ECase
from test_install import quiet_env


# Another apt at work (an update, another run's install) holds dpkg's lock for a while: wait.
APT_WAITS = ("-o", "DPkg::Lock::Timeout=300")


@contextlib.contextmanager
def system_packages():
    """The install, run and removal one test run at a time on the machine: two copies of the suite
    (two clones tested at once) would each remove the package the other is running. Only root
    installs it."""
    if os.geteuid() != 0:
        yield
        return
    with open("/run/lumatrel-package-test.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def dpkg_status(package):
    r = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package],
                       capture_output=True, text=True)
    return r.stdout.strip() if r.returncode == 0 else "not-installed"


RENDER_PATH = "/usr/libexec/lumatrel/lumatrel-render"


class PackageTest(E2ECase):
    def build_packages(self):
        """The built packages: {"lumatrel": path, "lumatrel-render": path}."""
        build = os.path.join(self.work, "deb-build")
        r = subprocess.run(["make", "-C", str(config.REPO), "deb", f"BUILD={build}"],
                           capture_output=True, text=True, env=quiet_env(),
                           stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)
        self.assertEqual(r.returncode, 0, f"make deb failed:\n{r.stdout}\n{r.stderr}")
        debs = {}
        for package in ("lumatrel", "lumatrel-render"):
            found = glob.glob(os.path.join(build, f"{package}_*_*.deb"))
            self.assertEqual(len(found), 1, f"no single {package}_VERSION_ARCH.deb in {build}")
            debs[package] = found[0]
        self.assertEqual(glob.glob(os.path.join(build, "deb", "*.changes")), [],
                         "a .changes is left apart from its packages")
        return debs

    def run_a_file(self, binary, demo):
        r = subprocess.run([binary, "--version"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, r"^lumatrel \d+\.\d+")
        run = self.start(command=shlex.quote(binary))
        wid = self.open_window(run, demo)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        run.end()

    def render(self, binary, demo):
        out = os.path.join(self.work, "demo.mkv")
        r = subprocess.run([binary, "--render", out, "--seconds", "1", demo], capture_output=True,
                           text=True, stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)
        return r, out

    def assert_render_missing(self, binary, demo):
        r, out = self.render(binary, demo)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
        self.assertIn("install the package lumatrel-render", r.stderr)
        self.assertFalse(os.path.exists(out))

    def assert_renders(self, binary, demo):
        r, out = self.render(binary, demo)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertGreater(os.path.getsize(out), 1000, "no video written")

    def assert_mailcap(self):
        # Debian's mailcap trigger makes a line of each type the desktop entry claims: raw 8-bit
        # samples only, never every file.
        with open("/etc/mailcap") as f:
            ours = [line for line in f if "lumatrel" in line]
        self.assertEqual([line.split(";")[0] for line in ours], ["audio/L8"], ours)

    def test_packages_install_run_and_go(self):
        debs = self.build_packages()
        depends = {p: subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True,
                                     text=True).stdout for p, deb in debs.items()}
        for needed in ("libsdl2", "libtermkey"):
            self.assertIn(needed, depends["lumatrel"], "the package does not declare what it links")
        self.assertNotIn("libav", depends["lumatrel"], "the program's package pulls FFmpeg")
        for needed in ("libavcodec", "libavformat", "lumatrel (= "):
            self.assertIn(needed, depends["lumatrel-render"])
        contents = {p: subprocess.run(["dpkg-deb", "-c", deb], capture_output=True,
                                      text=True).stdout for p, deb in debs.items()}
        for package, path in (("lumatrel", "./usr/bin/lumatrel"),
                              ("lumatrel", "./usr/share/man/man1/lumatrel.1.gz"),
                              ("lumatrel", "./usr/share/applications/lumatrel.desktop"),
                              ("lumatrel", "./usr/share/icons/hicolor/48x48/apps/lumatrel.png"),
                              ("lumatrel", "./usr/share/lumatrel/VOICE.VOC"),
                              ("lumatrel-render", "." + RENDER_PATH)):
            self.assertIn(path, contents[package], f"{path} is not in {package}")
        self.assertNotIn("libexec", contents["lumatrel"])
        with system_packages():
            self.install_run_and_remove(debs)

    def install_run_and_remove(self, debs):
        apt = os.geteuid() == 0 and all(dpkg_status(p) == "not-installed" for p in debs)
        if not apt:
            # Not root, or a lumatrel the test must not touch: the files, unpacked aside.
            unpacked = os.path.join(self.work, "unpacked")
            subprocess.run(["dpkg", "-x", debs["lumatrel"], unpacked], check=True)
            binary = os.path.join(unpacked, "usr", "bin", "lumatrel")
            demo = os.path.join(unpacked, "usr", "share", "lumatrel", "VOICE.VOC")
            self.run_a_file(binary, demo)
            if not os.path.exists(RENDER_PATH):
                self.assert_render_missing(binary, demo)
            subprocess.run(["dpkg", "-x", debs["lumatrel-render"], unpacked], check=True)
            self.assert_renders(binary, demo)
            return
        env = dict(quiet_env(), DEBIAN_FRONTEND="noninteractive")

        def apt_get(*args):
            return subprocess.run(["apt-get", *args[:1], "-y", "-q", *APT_WAITS, *args[1:]],
                                  capture_output=True, text=True, env=env,
                                  stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)

        binary, demo = "/usr/bin/lumatrel", "/usr/share/lumatrel/VOICE.VOC"
        try:
            r = apt_get("install", "--no-install-recommends", os.path.abspath(debs["lumatrel"]))
            self.assertEqual(r.returncode, 0, f"apt-get install failed:\n{r.stdout}\n{r.stderr}")
            self.assertEqual(dpkg_status("lumatrel"), "installed")
            self.run_a_file(binary, demo)
            self.assert_mailcap()
            self.assert_render_missing(binary, demo)
            r = apt_get("install", "--no-install-recommends",
                        os.path.abspath(debs["lumatrel-render"]))
            self.assertEqual(r.returncode, 0, f"apt-get install failed:\n{r.stdout}\n{r.stderr}")
            self.assert_renders(binary, demo)
        finally:
            apt_get("remove", "lumatrel", "lumatrel-render")
        for package in debs:
            self.assertEqual(dpkg_status(package), "not-installed")
        for path in (binary, "/usr/share/lumatrel", "/usr/share/man/man1/lumatrel.1.gz",
                     "/usr/share/applications/lumatrel.desktop", "/usr/libexec/lumatrel"):
            self.assertFalse(os.path.exists(path), f"{path} is left after the removal")
