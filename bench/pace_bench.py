#!/usr/bin/python3
"""The pace's figures, measured from outside the program under an X server (Xvfb, $DISPLAY).

- how long a 40,000-byte file plays at the start pace and at --pace full: from the first read
  of the file to the first read that finds its end (strace -tt of the program's reads);
- the title after each Ctrl+F12 and Ctrl+F11 (the ladder, read as the window manager sees it);
- a pipe on standard input at --pace full: drained flat out;
- CPU at the start pace with the window at 1280x960, and the part of it that shows frames
  (perf samples whose call chain passes through SdlWindow::Present);
- key to picture at a few paces: from a key sent to the status value it changes on screen.

Usage: pace_bench.py BUILD_DIR RECORDING
"""

import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_host_bench import (PROMPT, Program, Window, cpu_ns, frame_text, latencies,  # noqa: E402
                             pipe_drain_rate, wait_for)

FILE_BYTES = 40_000
READ = re.compile(r"^(\d+):(\d+):(\d+\.\d+) read\((\d+), .*\)\s+= (-?\d+)")
OPEN = re.compile(r'^\S+ openat\(AT_FDCWD, "([^"]*)", .*\)\s+= (\d+)')


def now():
    return time.monotonic()


def seconds_of_day(h, m, s):
    return int(h) * 3600 + int(m) * 60 + float(s)


def play_time(build, path, args):
    """Seconds from the first read of `path` to the first read that returns 0 (its end)."""
    with tempfile.TemporaryDirectory() as tmp:
        trace = os.path.join(tmp, "trace")
        p = Program(os.path.join(build, "lumatrel"), os.path.dirname(path), args=args)
        try:
            p.read_until(PROMPT)
            tracer = subprocess.Popen(["strace", "-tt", "-e", "trace=openat,read", "-o", trace,
                                       "-p", str(p.pid)], stderr=subprocess.DEVNULL)
            time.sleep(0.5)  # attached
            p.type(os.path.basename(path) + "\r")
            end = None
            deadline = now() + 30
            while end is None and now() < deadline:
                time.sleep(0.2)
                first = fd = None
                with open(trace) as f:
                    for line in f:
                        m = OPEN.match(line)
                        if m and m.group(1).endswith(os.path.basename(path)):
                            fd = m.group(2)
                        m = READ.match(line)
                        if not m or m.group(4) != fd:
                            continue
                        t = seconds_of_day(*m.group(1, 2, 3))
                        if first is None and int(m.group(5)) > 0:
                            first = t
                        if first is not None and int(m.group(5)) == 0:
                            end = t
                            break
            tracer.terminate()
            tracer.wait()
            if end is None:
                raise RuntimeError(f"no end of {path} read within 30 s")
            return end - first
        finally:
            p.stop()


def titles_through_the_ladder(build, path):
    """The title at the start, after each Ctrl+F12 up to full, and after each Ctrl+F11 down to
    the bottom."""
    p = Program(os.path.join(build, "lumatrel"), os.path.dirname(path), args=())
    try:
        p.read_until(PROMPT)
        p.type(os.path.basename(path) + "\r")
        w = Window()
        wid = str(w.win.id)

        def title():
            return subprocess.run(["xdotool", "getwindowname", wid], capture_output=True,
                                  text=True).stdout.strip()

        def press(key):
            before = title()
            subprocess.run(["xdotool", "key", "--window", wid, key], check=True)
            subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False)
            deadline = now() + 2
            while title() == before and now() < deadline:
                time.sleep(0.01)
            return title()

        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False)
        wait_for(lambda: " - " in title(), 5, "the title with the file")
        seen = [("start", title())]
        while "full speed" not in seen[-1][1] and len(seen) < 40:
            seen.append(("Ctrl+F12", press("ctrl+F12")))
        while "500 samples/s" not in seen[-1][1] and len(seen) < 80:
            seen.append(("Ctrl+F11", press("ctrl+F11")))
        return seen
    finally:
        p.stop()


def cpu_and_frames(build, path, seconds=5.0):
    """CPU of the whole process at the start pace, and the share of perf samples in Present."""
    p = Program(os.path.join(build, "lumatrel"), os.path.dirname(path), args=())
    try:
        p.read_until(PROMPT)
        p.type(os.path.basename(path) + "\r")
        w = Window()
        geometry = w.win.get_geometry()
        time.sleep(1.0)
        c1, t1 = cpu_ns(p.pid), now()
        time.sleep(seconds)
        cpu = (cpu_ns(p.pid) - c1) / 1e9 / (now() - t1)
        share = None
        if shutil.which("perf"):
            with tempfile.TemporaryDirectory() as tmp:
                data = os.path.join(tmp, "perf.data")
                r = subprocess.run(["perf", "record", "-q", "-F", "2000", "--call-graph", "dwarf",
                                    "-p", str(p.pid), "-o", data, "--", "sleep", str(seconds)],
                                   capture_output=True)
                if r.returncode == 0:
                    script = subprocess.run(["perf", "script", "-i", data, "-F", "ip,sym"],
                                            capture_output=True, text=True).stdout
                    samples = [s for s in script.split("\n\n") if s.strip()]
                    presenting = [s for s in samples if "SdlWindow::Present" in s]
                    share = len(presenting) / len(samples) if samples else None
        return cpu, share, (geometry.width, geometry.height)
    finally:
        p.stop()


def key_latencies(build, path, pace_keys):
    """Key to picture with the pace moved by `pace_keys` Ctrl+F11 (negative: Ctrl+F12)."""
    p = Program(os.path.join(build, "lumatrel"), os.path.dirname(path), args=())
    try:
        p.read_until(PROMPT)
        p.type(os.path.basename(path) + "\r")
        w = Window()
        time.sleep(0.5)
        key = "\x1b[23;5~" if pace_keys > 0 else "\x1b[24;5~"  # Ctrl+F11, Ctrl+F12 (terminal)
        for _ in range(abs(pace_keys)):
            p.type(key)
            time.sleep(0.05)
        time.sleep(0.5)
        title = subprocess.run(["xdotool", "getwindowname", str(w.win.id)], capture_output=True,
                               text=True).stdout.strip()
        return title, latencies(w, 40, (20, 120)), w.refresh_ms()
    finally:
        p.stop()


def main():
    build, recording = sys.argv[1:3]
    build = os.path.abspath(build)
    with open(recording, "rb") as f:
        voice = f.read()
    with tempfile.TemporaryDirectory() as tmp:
        short = os.path.join(tmp, "voice-40000.voc")
        with open(short, "wb") as f:
            f.write((voice * (FILE_BYTES // len(voice) + 1))[:FILE_BYTES])
        long = os.path.join(tmp, "voice-long.voc")
        with open(long, "wb") as f:
            f.write(voice * (4_000_000 // len(voice) + 1))

        print(f"== the pace (DISPLAY={os.environ.get('DISPLAY')}, {os.cpu_count()} cores)")
        runs = [play_time(build, short, ()) for _ in range(3)]
        print(f"  {FILE_BYTES} bytes at the start pace: first sample to first end-of-file read "
              f"{', '.join(f'{t:.3f}' for t in runs)} s (target 5.0 s +- 10%)")
        runs = [play_time(build, short, ("--pace", "full")) for _ in range(3)]
        print(f"  the same at --pace full: {', '.join(f'{t * 1000:.1f}' for t in runs)} ms "
              f"(target < 100 ms)")

        for key, title in titles_through_the_ladder(build, short):
            print(f"  {key:9} {title}")

        data = (voice * (20_000_000 // len(voice) + 1))[:20_000_000]

        def start(r):
            p = Program(os.path.join(build, "lumatrel"), build, stdin_fd=r,
                        args=("--pace", "full"))
            p.read_until(PROMPT)
            p.type("\r")
            return p.stop

        # A pipe at the start pace is a dump played at 8000 samples/s (live_input_bench.py).
        rate = pipe_drain_rate(start, data)
        print(f"  a pipe on standard input at --pace full: drained at {rate / 1e6:.1f} MB/s")

        cpu, share, size = cpu_and_frames(build, long)
        print(f"  CPU at the start pace, window {size[0]}x{size[1]}: {100 * cpu:.1f}% of a core"
              + (f"; {100 * share:.0f}% of its samples are in SdlWindow::Present (perf), "
                 f"{100 * cpu * share:.1f}% of a core" if share is not None else
                 " (perf not available for the frames' share)"))

        for pace_keys in (0, 4, -7):
            title, lat, frame_ms = key_latencies(build, long, pace_keys)
            pace = title.split(" - ")[2] if title.count(" - ") >= 2 else title
            print(f"  key to picture at {pace}: median {statistics.median(lat):.1f} ms, "
                  f"max {max(lat):.1f} ms over {len(lat)} keys (a frame is {frame_text(frame_ms)[0]})")


if __name__ == "__main__":
    main()
