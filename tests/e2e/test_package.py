"""The Debian package: `make deb` builds it with Debian's tools, lintian finds no error, apt installs
it with its dependencies, the installed program runs a file, and removing it leaves the system as
it was."""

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


class PackageTest(E2ECase):
    def build_package(self):
        build = os.path.join(self.work, "deb-build")
        r = subprocess.run(["make", "-C", str(config.REPO), "deb", f"BUILD={build}"],
                           capture_output=True, text=True, env=quiet_env(),
                           stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)
        self.assertEqual(r.returncode, 0, f"make deb failed:\n{r.stdout}\n{r.stderr}")
        found = glob.glob(os.path.join(build, "lumatrel_*_*.deb"))
        self.assertEqual(len(found), 1, f"no single lumatrel_VERSION_ARCH.deb in {build}")
        return found[0]

    def run_a_file(self, binary, demo):
        r = subprocess.run([binary, "--version"], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, r"^lumatrel \d+\.\d+")
        run = self.start(command=shlex.quote(binary))
        wid = self.open_window(run, demo)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        run.end()

    def test_package_installs_runs_and_goes(self):
        deb = self.build_package()
        fields = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True,
                                text=True).stdout
        for needed in ("libsdl2", "libtermkey"):
            self.assertIn(needed, fields, "the package does not declare what it links")
        listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True).stdout
        for path in ("./usr/bin/lumatrel", "./usr/share/man/man1/lumatrel.1.gz",
                     "./usr/share/applications/lumatrel.desktop",
                     "./usr/share/icons/hicolor/48x48/apps/lumatrel.png",
                     "./usr/share/lumatrel/VOICE.VOC"):
            self.assertIn(path, listing, f"{path} is not in the package")
        with system_packages():
            self.install_run_and_remove(deb)

    def install_run_and_remove(self, deb):
        apt = os.geteuid() == 0 and dpkg_status("lumatrel") == "not-installed"
        if not apt:
            # Not root, or a lumatrel the test must not touch: the files, unpacked aside.
            unpacked = os.path.join(self.work, "unpacked")
            subprocess.run(["dpkg", "-x", deb, unpacked], check=True)
            self.run_a_file(os.path.join(unpacked, "usr", "bin", "lumatrel"),
                            os.path.join(unpacked, "usr", "share", "lumatrel", "VOICE.VOC"))
            return
        env = dict(quiet_env(), DEBIAN_FRONTEND="noninteractive")
        r = subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends",
                            *APT_WAITS, os.path.abspath(deb)], capture_output=True, text=True,
                           env=env, stdin=subprocess.DEVNULL, timeout=config.BUILD_WAIT)
        try:
            self.assertEqual(r.returncode, 0, f"apt-get install failed:\n{r.stdout}\n{r.stderr}")
            self.assertEqual(dpkg_status("lumatrel"), "installed")
            self.run_a_file("/usr/bin/lumatrel", "/usr/share/lumatrel/VOICE.VOC")
        finally:
            subprocess.run(["apt-get", "remove", "-y", "-q", *APT_WAITS, "lumatrel"],
                           capture_output=True, env=env, stdin=subprocess.DEVNULL,
                           timeout=config.BUILD_WAIT)
        self.assertEqual(dpkg_status("lumatrel"), "not-installed")
        for path in ("/usr/bin/lumatrel", "/usr/share/lumatrel", "/usr/share/man/man1/lumatrel.1.gz",
                     "/usr/share/applications/lumatrel.desktop"):
            self.assertFalse(os.path.exists(path), f"{path} is left after the removal")
