"""A sound server of the test's own, as a desktop runs one: PulseAudio (or PipeWire with its
pulse layer) with a null sink at the test's rate (mono, so what a program plays at that rate
passes unchanged), its runtime folder under the test's, nothing of the system's (no system
D-Bus, no autospawn, no home). What the sink plays is recorded from its monitor with parec."""

import os
import shutil
import signal
import subprocess
import unittest

from harness import processes

SINK = "lumatrel"


def available(flavour="pulseaudio"):
    needs = {"pulseaudio": ("pulseaudio",),
             "pipewire": ("pipewire", "wireplumber", "pipewire-pulse", "pw-metadata",
                          "dbus-daemon")}[flavour]
    return all(shutil.which(p) for p in needs + ("parec", "pactl"))


def desktop_quantum(rate):
    """The power of two of samples at `rate` that lasts at least a desktop's graph cycle."""
    quantum = 1
    while quantum * 48000 < 1024 * rate:
        quantum *= 2
    return quantum


class SoundServer:
    def __init__(self, root, rate, flavour="pulseaudio"):
        self.root = root
        self.rate = rate
        self.flavour = flavour
        self.helpers = []
        self.runtime = os.path.join(root, "run")
        self.socket = os.path.join(self.runtime, "pulse", "native")
        self.proc = None
        self.recorders = []

    def env(self):
        """The environment of a client that finds this server at its usual place."""
        return {"XDG_RUNTIME_DIR": self.runtime}

    def _env(self):
        home = os.path.join(self.root, "server-home")
        os.makedirs(home, exist_ok=True)
        return {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home,
                "XDG_RUNTIME_DIR": self.runtime,
                "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.root, "bus"),
                "PIPEWIRE_RUNTIME_DIR": self.runtime,
                "PULSE_SERVER": "unix:" + self.socket}

    def start(self):
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        if self.flavour == "pipewire":
            self._start_pipewire()
        else:
            self._start_pulseaudio()
        up = processes.wait_until(lambda: self._answers() or self.proc.poll() is not None, 20)
        if not up or self.proc.poll() is not None:
            raise RuntimeError(f"the test's {self.flavour} did not start: " + self.log())
        if self.flavour == "pipewire":
            # The graph at the sink's rate: nothing resampled on the way to the monitor.
            subprocess.run(["pw-metadata", "-n", "settings", "0", "clock.force-rate",
                            str(self.rate)], env=self._env(), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            # The graph's cycle as long as a desktop's (1024 samples at 48000/s): left to
            # itself, it takes the shortest any stream asks for (8 ms here), and on a virtual
            # machine a cycle that short is now and then missed by the server itself, heard
            # as 8 ms of silence whichever client plays (pacat as much as the program).
            subprocess.run(["pw-metadata", "-n", "settings", "0", "clock.force-quantum",
                            str(desktop_quantum(self.rate))], env=self._env(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.add_sink(SINK, self.rate)
        subprocess.run(["pactl", "set-default-sink", SINK], env=self._env(), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _log_file(self):
        return open(os.path.join(self.root, f"{self.flavour}.log"), "ab")

    def _start_pulseaudio(self):
        with self._log_file() as log:
            self.proc = processes.start(
                ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                 "--use-pid-file=no", "--disable-shm=yes", "--realtime=yes",
                 "--high-priority=yes", "--log-target=stderr", "--log-level=2",
                 "-L", "module-native-protocol-unix auth-anonymous=1",
                 "-L", f"module-null-sink sink_name={SINK} rate={self.rate} channels=1 "
                       "format=s16le"],
                env=self._env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log)

    def _start_pipewire(self):
        """PipeWire, its session manager (which wants a session bus: one of the test's own)
        and its pulse layer."""
        env = self._env()
        with self._log_file() as log:
            bus = processes.start(
                ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                 "--address=" + env["DBUS_SESSION_BUS_ADDRESS"]],
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            self.helpers.append(bus)
            processes.wait_until(lambda: os.path.exists(os.path.join(self.root, "bus")), 10)
            self._no_seat_monitor(env)
            for program in ("pipewire", "wireplumber"):
                self.helpers.append(processes.start(
                    [program], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log))
                if program == "pipewire":
                    processes.wait_until(
                        lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")), 10)
            self.proc = processes.start(["pipewire-pulse"], env=env, stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=log)

    @staticmethod
    def _no_seat_monitor(env):
        """The session manager's Bluetooth part watches logind's seats, and where no logind runs
        (a container, a fresh root without systemd) that start fails and ends the session
        manager. A test's session has no Bluetooth: the seat monitor is left out."""
        conf = os.path.join(env["HOME"], ".config", "wireplumber", "bluetooth.lua.d")
        os.makedirs(conf, exist_ok=True)
        with open(os.path.join(conf, "51-lumatrel-test-no-logind.lua"), "w") as f:
            f.write('bluez_monitor.properties["with-logind"] = false\n')

    def _answers(self):
        if not os.path.exists(self.socket):
            return False
        return subprocess.run(["pactl", "info"], env=self._env(), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    def log(self):
        try:
            with open(os.path.join(self.root, f"{self.flavour}.log"), errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def add_sink(self, name, rate):
        """Another null sink (mono, 16-bit, at `rate`), made the default one."""
        for args in (["load-module", "module-null-sink", f"sink_name={name}", f"rate={rate}",
                      "channels=1", "format=s16le"], ["set-default-sink", name]):
            subprocess.run(["pactl", *args], env=self._env(), check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def record(self, path, sink=SINK, rate=None):
        """Records a sink's monitor into `path` (raw signed 16-bit) until the server stops."""
        out = open(path, "wb")
        # Ahead of whatever else runs (a loaded machine's busy loops): a recorder that falls
        # behind loses what the monitor gave it, and that is not the program's gap.
        first = ["nice", "-n", "-15"] if os.geteuid() == 0 else []
        proc = processes.start(
            first + ["parec", f"--device={sink}.monitor", f"--rate={rate or self.rate}",
                     "--channels=1",
             "--format=s16le", "--raw", "--latency-msec=10"],
            env=self._env(), stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL)
        out.close()
        self.recorders.append(proc)
        # Recording once the stream exists on the server: nothing played is missed.
        processes.wait_until(lambda: self._recording() or proc.poll() is not None, 10)
        return proc

    def _recording(self):
        r = subprocess.run(["pactl", "list", "short", "source-outputs"], env=self._env(),
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return r.returncode == 0 and r.stdout.strip() != ""

    def playing(self):
        """Whether a client is playing to the server (a sink input exists)."""
        r = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=self._env(),
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return r.returncode == 0 and r.stdout.strip() != ""

    def _serving(self):
        """The processes a client's stream passes through (the session bus aside)."""
        return [p for p in self.helpers[1:] + [self.proc] if p is not None]

    def freeze(self):
        """Stops the server as a debugger or a hung machine does: the connection stays, and
        nothing answers on it."""
        for proc in self._serving():
            os.kill(proc.pid, signal.SIGSTOP)

    def thaw(self):
        for proc in self._serving():
            os.kill(proc.pid, signal.SIGCONT)

    def restart(self):
        """The server gone, then back at its place (a desktop's server restarted)."""
        self.thaw()
        self.stop()
        self.start()

    def stop(self):
        self.thaw()
        for proc in self.recorders:
            processes.stop(proc)
        self.recorders = []
        if self.proc is not None:
            processes.stop(self.proc)
            self.proc = None
        for proc in reversed(self.helpers):
            processes.stop(proc)
        self.helpers = []


def levels(path):
    """A recording of 16-bit samples as the 8-bit levels they were played as (128 the rest)."""
    with open(path, "rb") as f:
        raw = f.read()
    import array
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) // 2 * 2])
    return [max(0, min(255, (s + 128) // 256 + 128)) for s in samples]


class SilentServer:
    """Sockets at a sound server's places (PulseAudio's and PipeWire's) that take connections
    and never say a word."""

    def __init__(self, root):
        import socket
        import threading
        self.runtime = os.path.join(root, "run")
        os.makedirs(os.path.join(self.runtime, "pulse"), mode=0o700, exist_ok=True)
        self.listeners = []
        self.clients = []
        for place in ("pulse/native", "pipewire-0"):
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            listener.bind(os.path.join(self.runtime, place))
            listener.listen(8)
            self.listeners.append(listener)
            threading.Thread(target=self._accept, args=(listener,), daemon=True).start()

    def _accept(self, listener):
        while True:
            try:
                client, _ = listener.accept()
            except OSError:
                return
            self.clients.append(client)

    def stop(self):
        for listener in self.listeners:
            listener.close()
        for client in self.clients:
            client.close()


class OwnServer:
    """A test case's part: each test with a sound server of its own (`self.server`), of the
    class's `flavour`, its sink at `server_rate`. Not run again on the GPU presenting pass, which
    the sound takes no part in."""
    flavour = "pulseaudio"
    server_rate = 8000

    @classmethod
    def setUpClass(cls):
        if os.environ.get("LUMATREL_PRESENT") == "texture":
            raise unittest.SkipTest("the sound does not depend on the presenting path")
        if not available(cls.flavour):
            raise AssertionError(f"{cls.flavour} and parec are needed (scripts/install-deps.sh "
                                 "test)")
        super().setUpClass()

    def setUp(self):
        super().setUp()
        self.server = SoundServer(os.path.join(self.work, "server"), self.server_rate,
                                  self.flavour)
        self.addCleanup(self.server.stop)
        self.server.start()
