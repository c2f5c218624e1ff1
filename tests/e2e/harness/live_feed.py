"""A writer of the kinds real sources are, for the live-input tests: the sine wave (period 25)
on standard output, in chunks on a steady schedule, as a dump, in bursts, with a stall or ending
early; each write logged with what the pipe still held just before it.

Run: python3 live_feed.py LOG [--rate R] [--chunk-ms C] [--gaps MS] [--dump BYTES]
        [--stall-at S --stall-for S] [--marker-at S] [--end-after BYTES] [--pipe-size BYTES]
        [--burst BYTES --burst-writes N --burst-over MS --burst-when FILE]
--burst: a converter's short dump: once FILE exists, BYTES in N writes spread over MS, then
gone.
LOG lines: "write T WRITTEN HELD" (monotonic seconds, bytes written before this write, bytes
the pipe held just before it), "marker T" (from here on every sample is 128), "stall T",
"resume T", "end T"."""

import argparse
import fcntl
import os
import random
import struct
import sys
import termios
import time

import sine

PERIOD = 25
MARKER = 128


def held(fd):
    """Bytes in the pipe not yet read (a pipe answers this on its write end too)."""
    try:
        return struct.unpack("i", fcntl.ioctl(fd, termios.FIONREAD, b"\0\0\0\0"))[0]
    except OSError:
        return -1


def main():
    p = argparse.ArgumentParser()
    p.add_argument("log")
    p.add_argument("--rate", type=float, default=8000)
    p.add_argument("--chunk-ms", type=float, default=125)
    p.add_argument("--gaps", type=float, default=0, help="random gaps of 0..MS between chunks")
    p.add_argument("--dump", type=int, default=0)
    p.add_argument("--stall-at", type=float, default=0)
    p.add_argument("--stall-for", type=float, default=0)
    p.add_argument("--marker-at", type=float, default=0)
    p.add_argument("--end-after", type=int, default=0)
    p.add_argument("--pipe-size", type=int, default=0)
    p.add_argument("--burst", type=int, default=0)
    p.add_argument("--burst-writes", type=int, default=10)
    p.add_argument("--burst-over", type=float, default=0)
    p.add_argument("--burst-when", default="")
    a = p.parse_args()
    out = 1
    if a.pipe_size:
        fcntl.fcntl(out, 1031, a.pipe_size)  # F_SETPIPE_SZ
    log = open(a.log, "w", buffering=1)
    written = 0
    start = time.monotonic()
    marker = False
    stalled = False
    rng = random.Random(25)

    def write(data):
        nonlocal written
        log.write(f"write {time.monotonic():.6f} {written} {held(out)}\n")
        view = memoryview(data)
        while view:
            view = view[os.write(out, view):]
        written += len(data)

    try:
        if a.burst:
            while a.burst_when and not os.path.exists(a.burst_when):
                time.sleep(0.005)
            data = sine.samples(a.burst, PERIOD)
            size = -(-a.burst // a.burst_writes)
            for n, i in enumerate(range(0, len(data), size)):
                if n:
                    time.sleep(a.burst_over / 1000 / (a.burst_writes - 1))
                write(data[i:i + size])
            log.write(f"end {time.monotonic():.6f}\n")
            return
        if a.dump:
            data = sine.samples(a.dump, PERIOD)
            for i in range(0, len(data), 4096):
                write(data[i:i + 4096])
            log.write(f"end {time.monotonic():.6f}\n")
            return
        chunk = max(1, round(a.rate * a.chunk_ms / 1000))
        due = start
        while True:
            now = time.monotonic()
            if a.marker_at and not marker and now - start >= a.marker_at:
                marker = True
                log.write(f"marker {now:.6f}\n")
            if a.stall_for and not stalled and now - start >= a.stall_at:
                stalled = True
                log.write(f"stall {now:.6f}\n")
                time.sleep(a.stall_for)
                due = time.monotonic()
                log.write(f"resume {due:.6f}\n")
            size = chunk
            if a.end_after:
                size = min(size, a.end_after - written)
                if size <= 0:
                    log.write(f"end {time.monotonic():.6f}\n")
                    return
            data = bytes([MARKER]) * size if marker else sine.samples(size, PERIOD, start=written)
            write(data)
            if a.gaps:
                due += rng.uniform(0, a.gaps) / 1000
            else:
                due += size / a.rate
            time.sleep(max(0.0, due - time.monotonic()))
    except (BrokenPipeError, KeyboardInterrupt):
        pass  # the reader has gone
    finally:
        try:
            os.close(out)
        except OSError:
            pass
        # Held open by nothing now: the reader sees the end.
        sys.stdout = None


if __name__ == "__main__":
    main()
