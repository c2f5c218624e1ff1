"""The picture against the sound on the desktop, measured with a real sound server: a file of rest
with steps at known bytes; the program's presents (LUMATREL_PRESENT_LOG: the time of each and
the samples the picture shown holds) give when each step is first shown; the sink's monitor,
read as it comes with the time of each read, gives when it is heard. A sample read at time t
with n samples read in all was heard no later than t - (n - i) / rate: the earliest such base
over all reads is the recording's clock (the reads come late by varying amounts, never early).
Both clocks are CLOCK_MONOTONIC."""

import array
import os
import subprocess
import threading
import time

REST = 128
STEP_LEVEL = 232
STEP_EVERY_S = 0.5
STEP_S = 0.03  # each step lasts this long, then rest again
FIRST_STEP_S = 1.0


def step_file(pace, seconds):
    """(content, the bytes where the steps begin)."""
    content = bytearray([REST]) * int(pace * seconds)
    starts = []
    at = FIRST_STEP_S
    while at + STEP_EVERY_S < seconds:
        b = int(at * pace)
        content[b:b + max(1, int(STEP_S * pace))] = bytes([STEP_LEVEL]) * max(1, int(STEP_S * pace))
        starts.append(b)
        at += STEP_EVERY_S
    return bytes(content), starts


class TimedRecording:
    """parec of a sink's monitor, its output read as it comes, each read with its time."""

    def __init__(self, server, rate, sink="lumatrel"):
        self.rate = rate
        self.data = bytearray()
        self.base = None  # the recording's clock: when its first sample was heard
        first = ["nice", "-n", "-15"] if os.geteuid() == 0 else []
        self.proc = subprocess.Popen(
            first + ["parec", f"--device={sink}.monitor", f"--rate={rate}", "--channels=1",
                     "--format=s16le", "--raw", "--latency-msec=5"],
            env=server._env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        fd = self.proc.stdout.fileno()
        while True:
            chunk = os.read(fd, 65536)
            t = time.monotonic()
            if not chunk:
                return
            self.data += chunk
            base = t - (len(self.data) // 2) / self.rate
            if self.base is None or base < self.base:
                self.base = base

    def stop(self):
        self.proc.terminate()
        self.proc.wait()
        self.thread.join(2)

    def onsets(self):
        """The times at which the steps are heard."""
        samples = array.array("h")
        samples.frombytes(bytes(self.data[:len(self.data) // 2 * 2]))
        loud = (STEP_LEVEL - REST) * 256 // 2
        times, quiet = [], 0
        for i, s in enumerate(samples):
            if s > loud:
                if quiet >= self.rate * STEP_S:
                    times.append(self.base + i / self.rate)
                quiet = 0
            else:
                quiet += 1
        return times


def presents(path):
    """[(time, samples)] from the program's present log."""
    out = []
    with open(path) as f:
        for line in f:
            ns, samples = line.split()
            out.append((int(ns) / 1e9, int(samples)))
    return out


def shown_times(log, starts):
    """When each step is first shown: the first present whose picture holds its first byte."""
    times = []
    for b in starts:
        times.append(next((t for t, n in log if n > b), None))
    return times


def lags_ms(log_path, recording, starts):
    """The sound's lag behind the picture at each step heard, in ms (negative: the sound first):
    each step heard against the nearest step shown, the steps being half a second apart (a
    step the sound lost, as a server starting up may, is left out)."""
    shown = [t for t in shown_times(presents(log_path), starts) if t is not None]
    lags = []
    for h in recording.onsets():
        nearest = min(shown, key=lambda s: abs(h - s), default=None)
        if nearest is not None and abs(h - nearest) < STEP_EVERY_S / 2:
            lags.append((h - nearest) * 1000)
    return lags
