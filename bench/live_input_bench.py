#!/usr/bin/python3
"""Live input's figures, measured from outside the program under an X server (Xvfb, $DISPLAY;
the window 1280x960 on a 1280x1024 desktop).

- the CPU of the whole process reading a live source from a pipe (a writer of this script's
  own, in pieces on a steady schedule), beside the same rate read from a file at that pace:
  8 kB/s in 1000-byte pieces every 125 ms (a recorder), 48 kB/s in 480-byte pieces every 10 ms,
  1 MB/s in 1000-byte pieces every millisecond; the rate the pipe was read at beside it;
- a dump on standard input (a writer that keeps the pipe full): the rate it plays at.

Usage: live_input_bench.py BUILD_DIR RECORDING SUMMARY_FILE
"""

import fcntl
import os
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_host_bench import LONG_NAME, PROMPT, Program, cpu_ns, long_recording  # noqa: E402

WARM = 1.5  # seconds from the first read before measuring
SPAN = 4.0
ROUNDS = 3  # best of, file and pipe interleaved
F_SETPIPE_SZ = 1031


def now():
    return time.monotonic()


class Writer(threading.Thread):
    """Writes `data` to fd in pieces of `piece` bytes every `every` seconds, on a schedule that
    catches up a late wake-up; counts what the reader has taken (written - still in the pipe)."""

    def __init__(self, fd, data, piece, every):
        super().__init__(daemon=True)
        self.fd, self.data, self.piece, self.every = fd, data, piece, every
        self.written = 0
        self.stop = False

    def run(self):
        due = now()
        at = 0
        try:
            while not self.stop:
                os.write(self.fd, self.data[at:at + self.piece])
                at = (at + self.piece) % (len(self.data) - self.piece)
                self.written += self.piece
                due += self.every
                time.sleep(max(0.0, due - now()))
        except OSError:
            pass


def measure(pid):
    time.sleep(WARM)
    c1, t1 = cpu_ns(pid), now()
    time.sleep(SPAN)
    return (cpu_ns(pid) - c1) / 1e9 / (now() - t1)


def file_cpu(build, rate):
    p = Program(os.path.join(build, "lumatrel"), build, args=("--pace", str(rate)))
    try:
        p.read_until(PROMPT)
        p.type(LONG_NAME + "\r")
        return measure(p.pid)
    finally:
        p.stop()


def pipe_cpu(build, data, piece, every):
    r, w = os.pipe()
    p = Program(os.path.join(build, "lumatrel"), build, stdin_fd=r, args=())
    os.close(r)
    writer = Writer(w, data, piece, every)
    try:
        p.read_until(PROMPT)
        writer.start()
        p.type("\r")
        time.sleep(WARM)
        w1, t1, c1 = writer.written, now(), cpu_ns(p.pid)
        time.sleep(SPAN)
        w2, t2, c2 = writer.written, now(), cpu_ns(p.pid)
        return (c2 - c1) / 1e9 / (t2 - t1), (w2 - w1) / (t2 - t1)
    finally:
        writer.stop = True
        p.stop()
        os.close(w)
        writer.join(1)


def dump_rate(build, data):
    """A pipe of one page kept full: each read takes 4096 bytes, the writer's next write
    returns as it does; the rate between the first and the last write after the warm-up."""
    r, w = os.pipe()
    fcntl.fcntl(w, F_SETPIPE_SZ, 4096)
    p = Program(os.path.join(build, "lumatrel"), build, stdin_fd=r, args=())
    os.close(r)
    times = []

    def write_all():
        try:
            for at in range(0, len(data), 4096):
                os.write(w, data[at:at + 4096])
                times.append((now(), at + 4096))
        except OSError:
            pass

    writer = threading.Thread(target=write_all, daemon=True)
    try:
        p.read_until(PROMPT)
        writer.start()
        p.type("\r")
        time.sleep(WARM + 8)
        points = [t for t in times if t[0] >= times[0][0] + WARM]
        (t1, b1), (t2, b2) = points[0], points[-1]
        return (b2 - b1) / (t2 - t1)
    finally:
        p.stop()
        os.close(w)


def main():
    build, recording, summary_path = sys.argv[1:4]
    build = os.path.abspath(build)
    long_recording(build, recording)
    with open(recording, "rb") as f:
        voice = f.read()
    print(f"== live input under Xvfb (DISPLAY={os.environ.get('DISPLAY')}, {os.cpu_count()} cores)")
    lines = []
    for key, rate, piece, every, goal in (("8k", 8000, 1000, 0.125, 1.0),
                                          ("48k", 48000, 480, 0.010, 2.0),
                                          ("1m", 1_000_000, 1000, 0.001, 30.0)):
        files, pipes, read_rates = [], [], []
        for _ in range(ROUNDS):
            files.append(file_cpu(build, rate))
            cpu, read = pipe_cpu(build, voice, piece, every)
            pipes.append(cpu)
            read_rates.append(read)
        extra = 100 * (min(pipes) - min(files))
        print(f"  {rate} B/s in {piece}-byte pieces every {every * 1000:g} ms: pipe "
              f"{100 * min(pipes):.1f}% of a core, file at --pace {rate} {100 * min(files):.1f}%: "
              f"{extra:+.1f} points (goal <= {goal:g}); read at "
              f"{statistics.median(read_rates):.0f} B/s")
        lines.append(f"live_{key}_pipe_cpu_percent {100 * min(pipes):.4f}")
        lines.append(f"live_{key}_file_cpu_percent {100 * min(files):.4f}")
        lines.append(f"live_{key}_extra_cpu_points {extra:.4f}")
    dump = dump_rate(build, voice * 4)
    print(f"  a dump on standard input plays at {dump:.0f} samples/s (goal 8000 +- 10%)")
    lines.append(f"live_dump_samples_per_s {dump:.1f}")
    with open(summary_path, "a") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
