#!/usr/bin/python3
"""--listen's step to picture, measured from outside the program under an X server ($DISPLAY)
with a PulseAudio of this script's own (a null sink at 8000 samples/s, as the end-to-end tests
start it): pacat plays the rest level into the sink, with a step to a high level every two
seconds; `lumatrel --listen playing` shows the sink's monitor. For each step: the time a
recorder of the same monitor (parec, 5 ms pieces) first hears it, and the time the window's
trace first shows it (the trace's row for the high level lit, read by GetImage every
millisecond or so). The difference is what the program adds between the server giving the
samples and the picture: its recording, the pipe, the live pace and the frame. (pacat's own
buffer, some two seconds from what is written to what plays, is before both.)

Usage: listen_bench.py BUILD_DIR SUMMARY_FILE
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from real_host_bench import Program, Window, now  # noqa: E402
from harness import sound_server  # noqa: E402

RATE = 8000
REST, HIGH = 128, 228
STEPS = 10
EVERY = 2.0  # seconds between steps
HOLD = 0.5  # seconds at the high level
TRACE = (40, 200, 600, 450)  # the bottom panel inside its frame (x1, y1, x2, y2)
GOAL_MS = 50


class Player(threading.Thread):
    """Writes the rest level to pacat in real time, the high level while `high` is set."""

    def __init__(self, stdin):
        super().__init__(daemon=True)
        self.stdin, self.high, self.stop = stdin, False, False

    def run(self):
        piece = RATE // 200  # 5 ms
        due = now()
        try:
            while not self.stop:
                self.stdin.write(bytes([HIGH if self.high else REST]) * piece)
                self.stdin.flush()
                due += piece / RATE
                time.sleep(max(0.0, due - now()))
        except (BrokenPipeError, ValueError):
            pass


class Hearer(threading.Thread):
    """parec on the monitor: the time it first hears the high level after each arm()."""

    def __init__(self, stdout):
        super().__init__(daemon=True)
        self.stdout, self.armed, self.heard = stdout, False, None

    def arm(self):
        self.heard, self.armed = None, True

    def run(self):
        while True:
            data = os.read(self.stdout.fileno(), 4096)
            if not data:
                return
            if self.armed and max(data) >= HIGH - 10:
                self.heard, self.armed = now(), False


def shown(win):
    """Whether the trace has a node at the high level: its row lit somewhere in the panel."""
    x1, _, x2, _ = TRACE
    y = 200 + HIGH
    raw = win.region((x1, y, x2, y))
    return any(raw[i:i + 3] != b"\0\0\0" for i in range(0, len(raw), 4))


def main():
    build, summary_path = sys.argv[1:3]
    build = os.path.abspath(build)
    if not sound_server.available("pulseaudio") or not shutil.which("pacat"):
        print("== listen: skipped (needs pulseaudio, pacat and parec)")
        return
    root = tempfile.mkdtemp(prefix="lumatrel-listen-bench-")
    server = sound_server.SoundServer(root, RATE)
    procs = []
    program = None
    try:
        server.start()
        env = server._env()
        play = subprocess.Popen(
            ["pacat", "--playback", f"--device={sound_server.SINK}", f"--rate={RATE}",
             "--channels=1", "--format=u8", "--raw", "--latency-msec=10"],
            env=env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        hear = subprocess.Popen(
            ["parec", f"--device={sound_server.SINK}.monitor", f"--rate={RATE}",
             "--channels=1", "--format=u8", "--raw", "--latency-msec=5"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        procs += [play, hear]
        player, hearer = Player(play.stdin), Hearer(hear.stdout)
        # Written in real time from when the stream plays: nothing waits in pacat's pipe.
        deadline = now() + 10
        while not server.playing() and now() < deadline:
            time.sleep(0.01)
        player.start()
        hearer.start()
        home = os.path.join(root, "home")
        os.mkdir(home)
        program = Program(os.path.join(build, "lumatrel"), root, args=("--listen", "playing"),
                          env={"HOME": home, "XDG_RUNTIME_DIR": server.runtime})
        win = Window()
        win.top = 0  # the picture at the window's top, the status strip under it
        time.sleep(EVERY)  # followed at the source's rate by now
        latencies = []
        for _ in range(STEPS):
            # The rest shown first: the step is the change from it.
            settled = now() + 1.0
            while shown(win) and now() < settled:
                time.sleep(0.005)
            hearer.arm()
            player.high = True
            # From the moment the recorder hears it, the window has a second to show it.
            deadline = now() + 3.0
            while hearer.heard is None and now() < deadline:
                if shown(win):
                    break
                time.sleep(0.001)
            deadline = now() + 1.0
            while not shown(win) and now() < deadline:
                time.sleep(0.001)
            seen = now()
            while hearer.heard is None and now() < deadline:
                time.sleep(0.001)
            if hearer.heard is not None and seen < deadline:
                latencies.append((seen - hearer.heard) * 1000)
            time.sleep(HOLD)
            player.high = False
            time.sleep(EVERY - HOLD)
        player.stop = True
        print(f"== listen: step to picture, {STEPS} steps (DISPLAY={os.environ.get('DISPLAY')}, "
              f"{os.cpu_count()} cores)")
        if len(latencies) < STEPS // 2:
            print(f"  only {len(latencies)} of {STEPS} steps were seen")
            return
        median, most = statistics.median(latencies), max(latencies)
        print(f"  from a recorder of the same monitor (parec, 5 ms) hearing it to the window "
              f"showing it: median {median:.1f} ms, most {most:.1f} ms (goal <= {GOAL_MS} ms); "
              f"{len(latencies)} of {STEPS} steps")
        with open(summary_path, "a") as f:
            f.write(f"listen_step_to_picture_median_ms {median:.2f}\n")
            f.write(f"listen_step_to_picture_most_ms {most:.2f}\n")
    finally:
        if program is not None:
            program.stop()
        for proc in procs:
            proc.kill()
            proc.wait()
        server.stop()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
