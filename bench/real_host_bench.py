#!/usr/bin/python3
"""The real host's figures, measured from outside the program under an X server (Xvfb).

lumatrel runs on a pseudo-terminal (its console) with its SDL2 window on $DISPLAY; the
headless figures beside them come from lumatrel-replay, measured the same way. Prints every
figure with its target and appends "KEY VALUE" lines to the summary file.

Usage: real_host_bench.py BUILD_DIR RECORDING SUMMARY_FILE
       real_host_bench.py --desktops BUILD_DIR RECORDING SUMMARY_FILE
The second form measures presenting at the four desktop sizes, each on an Xvfb of its own.
"""

import fcntl
import os
import pty
import random
import re
import select
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from procfs import cpu_ns, file_position, memory_kb  # noqa: E402

# The terminal shows the prompt cell by cell, so a blank may be a cursor move on the wire.
PROMPT = re.compile(rb"FENRO\.VOC\)(?: |\x1b\[\d+;\d+H)>")
EMPTY_PROMPT = b"EMPTY PROGRAM>"  # bench/empty_program.cpp's
LONG_NAME = "voice-long.voc"  # typed at the prompt: short, the keyboard buffer holds 15 keys
PIPE_BYTES = 50_000_000
# The long recording: the headless program flat out reads some 15 million samples a second, and
# a measurement takes 4 s of it.
LONG_BYTES = 200_000_000
KEYS_PER_SETTING = 100
# The mode row's value ("Stereo" / "Mono") on the 640x480 screen: only RefreshStatus draws
# there, and M changes it. Small, so that each look at it costs little.
MODE_VALUE = (390, 58, 480, 82)


def now():
    return time.monotonic()


def settled_rss_kb(pid):
    """The resident memory of a process waiting at its prompt, once two looks 20 ms apart agree
    (what it does after writing the prompt is done)."""
    last = memory_kb(pid)["VmRSS"]
    for _ in range(50):
        time.sleep(0.02)
        now_kb = memory_kb(pid)["VmRSS"]
        if now_kb == last:
            return now_kb
        last = now_kb
    return last


class Program:
    """lumatrel with a pseudo-terminal as its console; stdin_fd replaces its standard input."""

    def __init__(self, binary, cwd, stdin_fd=None, args=("--pace", "full"), env=None):
        """args: the command line; flat out unless told otherwise, for most figures here are of
        the loop and the window, not of the pace."""
        self.started = now()
        pid, fd = pty.fork()
        if pid == 0:
            try:
                os.chdir(cwd)
                if stdin_fd is not None:
                    os.dup2(stdin_fd, 0)
                os.environ["TERM"] = "xterm"
                os.environ.update(env or {})
                os.execv(binary, [binary, *args])
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 30, 100, 0, 0))
        self.output = b""
        self.answered = False

    def read_until(self, marker, timeout=10.0):
        """marker: bytes, or a pattern to search for."""
        deadline = now() + timeout
        found = marker.search if isinstance(marker, re.Pattern) else lambda out: marker in out
        while not found(self.output):
            left = deadline - now()
            if left <= 0:
                raise RuntimeError(f"no {marker!r} from lumatrel: {self.output[-200:]!r}")
            ready, _, _ = select.select([self.fd], [], [], left)
            if ready:
                try:
                    self.output += os.read(self.fd, 4096)
                except OSError:
                    raise RuntimeError("lumatrel ended: " + repr(self.output[-200:]))
                # Answered as a terminal answers the start's questions: its attributes (DA1),
                # no mode report (as tmux).
                if not self.answered and b"\x1b[c" in self.output:
                    os.write(self.fd, b"\x1b[?1;2c")
                    self.answered = True
        return now()

    def type(self, text):
        os.write(self.fd, text.encode())

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def wait_for(condition, timeout, what):
    deadline = now() + timeout
    while not condition():
        if now() > deadline:
            raise RuntimeError("timed out waiting for " + what)
        time.sleep(0.005)


def rate_from_position(pid, name, warm=1.0, span=3.0, size=None, xserver=None):
    """Samples (passes) per second from how fast the process reads the file, and its CPU share
    (and the X server's, when its pid is given)."""
    wait_for(lambda: file_position(pid, name) not in (None, 0), 20, name + " to be read")
    time.sleep(warm)
    x1 = process_cpu_ns(xserver) if xserver else 0
    t1, p1, c1 = now(), file_position(pid, name), cpu_ns(pid)
    time.sleep(span)
    t2, p2, c2 = now(), file_position(pid, name), cpu_ns(pid)
    x2 = process_cpu_ns(xserver) if xserver else 0
    if size is not None and p2 >= size:
        raise RuntimeError("the recording ran out during the measurement")
    rate, cpu = (p2 - p1) / (t2 - t1), (c2 - c1) / 1e9 / (t2 - t1)
    if xserver:
        return rate, cpu, (x2 - x1) / 1e9 / (t2 - t1)
    return rate, cpu


def start_real(build, stdin_fd=None):
    p = Program(os.path.join(build, "lumatrel"), build, stdin_fd)
    p.read_until(PROMPT)
    return p


def real_file_rate(build, size):
    p = start_real(build)
    try:
        p.type(LONG_NAME + "\r")
        rate, cpu = rate_from_position(p.pid, LONG_NAME, size=size)
        return rate, cpu, memory_kb(p.pid)
    finally:
        p.stop()


def headless_file_rate(build, size):
    replay = subprocess.Popen(
        [os.path.join(build, "lumatrel-replay"), "--line", LONG_NAME, "--passes", "4000000000"],
        cwd=build, stdout=subprocess.DEVNULL)
    try:
        rate, cpu = rate_from_position(replay.pid, LONG_NAME, size=size)
        return rate, cpu, memory_kb(replay.pid)
    finally:
        replay.kill()
        replay.wait()


def pipe_drain_rate(start, data):
    """Bytes per second drained from a named pipe given as standard input (empty file name)."""
    with tempfile.TemporaryDirectory() as tmp:
        fifo = os.path.join(tmp, "samples")
        os.mkfifo(fifo)
        # The read end first (without waiting for a writer), so the program never sees an
        # empty pipe with no writer, which would read as the end of the data.
        r = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        w = os.open(fifo, os.O_WRONLY)
        fcntl.fcntl(r, fcntl.F_SETFL, fcntl.fcntl(r, fcntl.F_GETFL) & ~os.O_NONBLOCK)
        stop = start(r)
        os.close(r)
        try:
            view = memoryview(data)
            chunk = 1 << 16
            warm = 1 << 20  # timed from the first MB on: start-up is not draining
            t0 = None
            for at in range(0, len(view), chunk):
                if at >= warm and t0 is None:
                    t0 = now()
                os.write(w, view[at:at + chunk])
            t1 = now()
            return (len(view) - warm) / (t1 - t0)
        finally:
            os.close(w)
            stop()


def real_pipe(build):
    def start(r):
        p = start_real(build, stdin_fd=r)
        p.type("\r")
        return p.stop

    return start


def headless_pipe(build):
    def start(r):
        replay = subprocess.Popen(
            [os.path.join(build, "lumatrel-replay"), "--passes", "4000000000"],
            stdin=r, stdout=subprocess.DEVNULL)

        def stop():
            replay.kill()
            replay.wait()

        return stop

    return start


class Window:
    """The program's window on the X server: keys in through XTEST, pixels out by GetImage."""

    def __init__(self, timeout=10.0):
        self.d = xdisplay.Display()
        deadline = now() + timeout
        self.win = None
        while self.win is None:
            self.win = self.find(self.d.screen().root)
            if self.win is None:
                if now() > deadline:
                    raise RuntimeError("no Lumatrel window")
                time.sleep(0.02)
        geometry = self.win.get_geometry()
        self.scale = max(1, min(geometry.width // 640, geometry.height // 480))
        self.left = (geometry.width - 640 * self.scale) // 2
        self.top = (geometry.height - 480 * self.scale) // 2
        self.win.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.d.sync()

    def find(self, w):
        try:
            name = w.get_wm_name() or ""
            if (name == "Lumatrel" or name.startswith("Lumatrel - ")) and \
                    w.get_attributes().map_state == X.IsViewable:
                return w
            for child in w.query_tree().children:
                found = self.find(child)
                if found:
                    return found
        except Exception:
            pass
        return None

    def region(self, rect):
        x1, y1, x2, y2 = rect
        s = self.scale
        return self.win.get_image(self.left + x1 * s, self.top + y1 * s, (x2 - x1 + 1) * s,
                                  (y2 - y1 + 1) * s, X.ZPixmap, 0xFFFFFFFF).data

    def key(self, char):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(char))
        xtest.fake_input(self.d, X.KeyPress, code)
        xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()

    def refresh_ms(self):
        """The display's frame time, or None when it is unknown (no rate, or a rate of 0, as
        Xvfb may report)."""
        for word in os.popen("xrandr --current 2>/dev/null").read().split():
            if "*" not in word:
                continue
            try:
                hz = float(word.strip("*+"))
            except ValueError:
                return None
            return 1000.0 / hz if hz > 0 else None
        return None


def frame_text(frame):
    """The frame time for a report line, and the one a target is judged by (60 Hz if unknown)."""
    if frame is None:
        return "unknown (taken as 16.7 ms)", 1000.0 / 60
    return f"{frame:.1f} ms", frame


def latencies(window, keys, gap_ms):
    """From each key sent to the first picture with the status values redrawn."""
    out = []
    for _ in range(keys):
        before = window.region(MODE_VALUE)
        sent = now()
        window.key("m")  # the mode flips: Stereo / Mono, a value redrawn every time
        while window.region(MODE_VALUE) == before:
            if now() - sent > 5:
                raise RuntimeError("a key never showed")
        out.append((now() - sent) * 1000)
        time.sleep(random.uniform(*gap_ms) / 1000)
    return out


def idle_cpu(pid, seconds=5.0, xserver=None):
    """The process's CPU share over `seconds`, the X server's added when its pid is given."""
    c1, t1 = cpu_ns(pid), now()
    x1 = process_cpu_ns(xserver) if xserver else 0
    time.sleep(seconds)
    x2 = process_cpu_ns(xserver) if xserver else 0
    return ((cpu_ns(pid) - c1) + (x2 - x1)) / 1e9 / (now() - t1)


def long_recording(build, recording):
    """The recording repeated to LONG_BYTES, beside the build: longer than any measurement."""
    long_path = os.path.join(build, LONG_NAME)
    if not os.path.exists(long_path) or os.path.getsize(long_path) < LONG_BYTES:
        with open(recording, "rb") as f:
            voice = f.read()
        with open(long_path, "wb") as f:
            f.write(voice * (LONG_BYTES // len(voice) + 1))
    return long_path


DESKTOPS = ((1280, 1024), (1920, 1080), (2560, 1440), (3840, 2160))


def process_cpu_ns(pid):
    """CPU time of a process so far: from the scheduler's statistics (nanoseconds) where they
    can be read, else utime + stime (clock ticks, too coarse for shares under 1%)."""
    ns = cpu_ns(pid)
    if ns is not None:
        return ns
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1e9 / os.sysconf("SC_CLK_TCK")


def start_xvfb(width, height):
    for n in range(140, 200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        server = subprocess.Popen(["Xvfb", f":{n}", "-screen", "0", f"{width}x{height}x24",
                                   "-nolisten", "tcp", "-noreset"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = now() + 5
        while now() < deadline and server.poll() is None:
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                return server, f":{n}"
            time.sleep(0.05)
        server.kill()
        server.wait()
    raise RuntimeError("could not start Xvfb")


def supports_pace(binary):
    with open(binary, "rb") as f:
        return b"--pace" in f.read()


def desktop_figures(build, size, pace_args, env):
    """Passes/s, process and X server CPU of one real run over the long recording."""
    p = Program(os.path.join(build, "lumatrel"), build, args=pace_args, env=env)
    try:
        p.read_until(PROMPT)
        p.type(LONG_NAME + "\r")
        return rate_from_position(p.pid, LONG_NAME, size=size, xserver=XSERVER_PID[0])
    finally:
        p.stop()


XSERVER_PID = [None]


def present_volume(build, env, span=3.0):
    """What the program puts into its window at the default pace, seen by the X server's DAMAGE
    extension: frames a second; window pixels, rectangles and rows of rectangles a frame; the
    window's size. A frame is a burst of rectangles: a present's come within a millisecond or
    so, frames some 16 ms apart."""
    p = Program(os.path.join(build, "lumatrel"), build, args=[], env=env)
    try:
        p.read_until(PROMPT)
        p.type(LONG_NAME + "\r")
        wait_for(lambda: file_position(p.pid, LONG_NAME) not in (None, 0), 20, LONG_NAME)
        window = Window()
        d = window.d
        d.damage_query_version()
        handle = window.win.damage_create(damage.DamageReportRawRectangles)
        d.sync()
        time.sleep(1.0)
        while d.pending_events():
            d.next_event()
        frames, pixels, rectangles, rows, last = 0, 0, 0, 0, None
        end = now() + span
        while now() < end:
            if not d.pending_events():
                select.select([d.fileno()], [], [], max(0.0, end - now()))
                continue
            e = d.next_event()
            if e.type != d.extension_event.DamageNotify:
                continue
            if last is None or e.timestamp - last > 5:
                frames += 1
            last = e.timestamp
            pixels += e.area.width * e.area.height
            rows += e.area.height
            rectangles += 1
        d.damage_destroy(handle)
        geometry = window.win.get_geometry()
        d.close()
        frames = max(frames, 1)
        return (frames / span, pixels / frames, rectangles / frames, rows / frames,
                geometry.width, geometry.height)
    finally:
        p.stop()


def floor_figures(build, volume, warm=1.0, span=3.0):
    """CPU of a bare X client putting the program's volume (present_volume), and the X
    server's beside it: the floor of presenting that picture on this display. Its rectangles
    are as many and as tall as the program's together, and as wide as that leaves: the X
    server's cost goes with the rows it copies as well as with the pixels."""
    rate, pixels, rectangles, rows, width, height = volume
    rectangle_width = min(width, pixels / max(rows, 1))
    client = subprocess.Popen(
        [os.path.join(build, "lumatrel-present-floor"), str(width), str(height),
         str(max(1, round(pixels))), str(max(1, round(rectangles))), str(max(1, round(rate))),
         str(int(warm + span + 2)), str(max(1, round(rectangle_width)))],
        stdout=subprocess.DEVNULL)
    try:
        time.sleep(warm)
        x1, c1, t1 = process_cpu_ns(XSERVER_PID[0]), cpu_ns(client.pid), now()
        time.sleep(span)
        x2, c2, t2 = process_cpu_ns(XSERVER_PID[0]), cpu_ns(client.pid), now()
        if client.poll() is not None:
            raise RuntimeError(f"lumatrel-present-floor ended early ({client.returncode})")
        return (c2 - c1) / 1e9 / (t2 - t1), (x2 - x1) / 1e9 / (t2 - t1)
    finally:
        client.kill()
        client.wait()


def desktops(build, recording, summary_path):
    """Presenting at the four desktop sizes: full pace against the headless rate, and (where the
    program has a pace) CPU at the default pace, the X server's beside it."""
    build = os.path.abspath(build)
    long_path = long_recording(build, recording)
    size = os.path.getsize(long_path)
    binary = os.path.join(build, "lumatrel")
    paced = supports_pace(binary)
    paths = [p for p in os.environ.get("BENCH_PRESENT_PATHS", "surface").split(",") if p]
    figures = {}
    print(f"== presenting at four desktop sizes ({os.cpu_count()} cores; paths: {', '.join(paths)})")
    for width, height in DESKTOPS:
        server, name = start_xvfb(width, height)
        XSERVER_PID[0] = server.pid
        old_display = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = name
        try:
            for path in paths:
                env = {"LUMATREL_PRESENT": path}
                full = ["--pace", "full"] if paced else []
                # Real and headless runs interleaved, best of 3 each: the machine's load shifts.
                runs, headless = [], 0
                for _ in range(3):
                    headless = max(headless, headless_file_rate(build, size)[0])
                    runs.append(desktop_figures(build, size, full, env))
                rate, cpu, xcpu = max(runs)
                key = f"{width}x{height}_{path}"
                figures[f"full_ratio_{key}"] = rate / headless
                print(f"  {width}x{height} {path:7}: full pace {rate:.0f} passes/s, headless "
                      f"{headless:.0f}, real/headless "
                      f"{rate / headless:.3f}; CPU {100 * cpu:.0f}% of a core, X server "
                      f"{100 * xcpu:.0f}%")
                if paced:
                    # The whole of it, the X server included, best of 3: the machine is shared.
                    _, cpu, xcpu = min((desktop_figures(build, size, [], env) for _ in range(3)),
                                       key=lambda r: r[1] + r[2])
                    figures[f"default_cpu_{key}"] = 100 * cpu
                    figures[f"default_xcpu_{key}"] = 100 * xcpu
                    figures[f"default_total_cpu_{key}"] = 100 * (cpu + xcpu)
                    print(f"  {width}x{height} {path:7}: default pace CPU {100 * cpu:.2f}% of a "
                          f"core, X server {100 * xcpu:.2f}%, together {100 * (cpu + xcpu):.2f}% "
                          f"(best of 3)")
                    # What presenting that picture costs here at the least: a bare client
                    # putting the same pixels as often, the X server beside it.
                    try:
                        volume = present_volume(build, env)
                        fcpu, fx = min((floor_figures(build, volume) for _ in range(3)),
                                       key=lambda r: r[0] + r[1])
                    except Exception as e:  # no DAMAGE or no MIT-SHM on this server, say
                        print(f"  {width}x{height} {path:7}: its floor: not measured ({e})")
                        continue
                    figures[f"default_floor_total_cpu_{key}"] = 100 * (fcpu + fx)
                    print(f"  {width}x{height} {path:7}: it puts {volume[1]:.0f} window pixels in "
                          f"{volume[2]:.1f} rectangles of {volume[3]:.0f} rows in all, "
                          f"{volume[0]:.0f} times a second; a bare X "
                          f"client putting the same costs {100 * fcpu:.2f}%, X server "
                          f"{100 * fx:.2f}%, together {100 * (fcpu + fx):.2f}% (best of 3): the "
                          f"floor of that picture on this display")
        finally:
            if old_display is not None:
                os.environ["DISPLAY"] = old_display
            # Asked to end, the server removes its lock and socket: killed, it leaves them, and
            # after some sixty runs no display number would be free.
            server.terminate()
            server.wait()
    if not paced:
        print("  default pace: not measured (this build has no --pace)")
    with open(summary_path, "a") as f:
        for key, value in figures.items():
            f.write(f"{key} {value:.4f}\n")


def main():
    if sys.argv[1] == "--desktops":
        return desktops(*sys.argv[2:5])
    build, recording, summary_path = sys.argv[1:4]
    build = os.path.abspath(build)
    with open(recording, "rb") as f:
        voice = f.read()
    long_path = long_recording(build, recording)
    size = os.path.getsize(long_path)
    pipe_data = (voice * (PIPE_BYTES // len(voice) + 1))[:PIPE_BYTES]
    figures = {}

    def figure(key, value, text):
        figures[key] = value
        print("  " + text)

    print(f"== real host under Xvfb (DISPLAY={os.environ.get('DISPLAY')}, {os.cpu_count()} cores)")

    # Start to prompt, from the exec to the prompt on the terminal, and the memory resident there;
    # beside them an empty program linked to SDL2, libtermkey, libpng and X11, the floor.
    starts = {}
    for name, binary, marker in (("lumatrel", "lumatrel", PROMPT),
                                 ("empty", "lumatrel-empty-program", EMPTY_PROMPT)):
        times, resident = [], []
        for _ in range(21):
            p = Program(os.path.join(build, binary), build, args=())
            times.append((p.read_until(marker) - p.started) * 1000)
            resident.append(settled_rss_kb(p.pid))
            p.stop()
        starts[name] = (statistics.median(times), max(times), statistics.median(resident))
    (ms, worst, kb), (empty_ms, _, empty_kb) = starts["lumatrel"], starts["empty"]
    figure("start_to_prompt_ms", ms,
           f"start to prompt: median {ms:.1f} ms, max {worst:.1f} ms over 21 starts; an empty "
           f"SDL program {empty_ms:.1f} ms (target <= 8 ms: {'met' if ms <= 8 else 'NOT met'})")
    figure("prompt_rss_kb", kb,
           f"resident at the prompt: {kb / 1024:.2f} MB; an empty SDL program {empty_kb / 1024:.2f}"
           f" MB (target <= 8 MB: {'met' if kb <= 8 * 1024 else 'NOT met'})")
    figures["empty_start_ms"] = empty_ms
    figures["empty_rss_kb"] = empty_kb

    # At the prompt, waiting for the name: best of 3 runs of 5 s.
    prompt = []
    for _ in range(3):
        p = start_real(build)
        try:
            time.sleep(0.5)
            prompt.append(idle_cpu(p.pid))
        finally:
            p.stop()
    figure("idle_prompt_cpu_percent", 100 * min(prompt),
           f"CPU over 5 s at the prompt, best of 3: {100 * min(prompt):.3f}% of a core "
           f"(target <= 0.1%)")

    # Passes per second over the long recording, real and headless runs interleaved.
    real, headless, real_cpu, real_mem, headless_mem = [], [], [], {}, {}
    for _ in range(3):
        rate, cpu, real_mem = real_file_rate(build, size)
        real.append(rate)
        real_cpu.append(cpu)
        rate, _, headless_mem = headless_file_rate(build, size)
        headless.append(rate)
    ratio = max(real) / max(headless)
    figure("real_passes_per_s", max(real),
           f"passes/s over the recording file (start settings), best of 3: real {max(real):.0f} "
           f"(CPU {100 * max(real_cpu):.0f}% of a core), headless lumatrel-replay "
           f"{max(headless):.0f}; real/headless {ratio:.3f} (target >= 0.9: "
           f"{'met' if ratio >= 0.9 else 'NOT met'})")
    figures["headless_passes_per_s"] = max(headless)
    figures["real_over_headless"] = ratio

    # Drained from a named pipe as standard input.
    real_pipe_rate = max(pipe_drain_rate(real_pipe(build), pipe_data) for _ in range(2))
    headless_pipe_rate = max(pipe_drain_rate(headless_pipe(build), pipe_data) for _ in range(2))
    figure("real_pipe_bytes_per_s", real_pipe_rate,
           f"50 MB through a named pipe as standard input, best of 2: real "
           f"{real_pipe_rate / 1e6:.2f} MB/s, headless {headless_pipe_rate / 1e6:.2f} MB/s; "
           f"real/headless {real_pipe_rate / headless_pipe_rate:.3f}")
    figures["headless_pipe_bytes_per_s"] = headless_pipe_rate

    # Latency, idle and memory on one run of the real program over the long recording.
    p = start_real(build)
    try:
        p.type(LONG_NAME + "\r")
        window = Window()
        frame_said, frame = frame_text(window.refresh_ms())
        time.sleep(0.5)
        fast = latencies(window, KEYS_PER_SETTING, (20, 60))
        med, worst = statistics.median(fast), max(fast)
        p90 = statistics.quantiles(fast, n=10)[-1]
        figure("latency_fast_median_ms", med,
               f"key to picture, fastest speed, {len(fast)} keys: median {med:.1f} ms, 90% "
               f"{p90:.1f} ms, max {worst:.1f} ms (target <= one frame {frame_said} + 1 ms: "
               f"{'met' if worst <= frame + 1 else 'NOT met'})")
        figures["latency_fast_max_ms"] = worst

        window.key("P")  # the pause, at the next sweep end
        time.sleep(1.0)
        # The X server of the script's own, when it says which: its work counts too.
        xserver = int(os.environ.get("LUMATREL_BENCH_XSERVER_PID", "0")) or None
        paused = idle_cpu(p.pid, xserver=xserver)
        window.key("0")  # ends the pause; then the slowest speed
        time.sleep(1.5)
        slowest = idle_cpu(p.pid)
        slow = latencies(window, KEYS_PER_SETTING, (0, 450))
        med, worst = statistics.median(slow), max(slow)
        figure("latency_slow_median_ms", med,
               f"key to picture, slowest speed (SweepDelay 450), {len(slow)} keys: median "
               f"{med:.1f} ms, max {worst:.1f} ms (the key waits for the sweep end's Delay)")
        figures["latency_slow_max_ms"] = worst
        figure("idle_paused_cpu_percent", 100 * paused,
               f"CPU over 5 s paused, X server included: {100 * paused:.3f}% of a core (target "
               f"<= 0.1%: {'met' if paused <= 0.001 else 'NOT met'}); at the slowest speed: "
               f"{100 * slowest:.2f}% (target < 2%: {'met' if slowest < 0.02 else 'NOT met'})")
        figures["idle_slowest_cpu_percent"] = 100 * slowest
        mem = memory_kb(p.pid)
    finally:
        p.stop()
    figure("real_peak_rss_kb", mem["VmHWM"],
           f"resident memory: real host {mem['VmHWM'] / 1024:.1f} MB peak "
           f"({mem['VmRSS'] / 1024:.1f} MB at the end), headless lumatrel-replay "
           f"{headless_mem['VmHWM'] / 1024:.1f} MB peak (target < 40 MB for the real host: "
           f"{'met' if mem['VmHWM'] < 40 * 1024 else 'NOT met'})")
    figures["headless_peak_rss_kb"] = headless_mem["VmHWM"]

    with open(summary_path, "a") as f:
        for key, value in figures.items():
            f.write(f"{key} {value:.4f}\n")


if __name__ == "__main__":
    main()
