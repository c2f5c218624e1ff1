#!/usr/bin/env python3
"""lumatrel --render against the replay tool: a lossless render (FFV1 RGB and FLAC in .mkv) of a
short file with keys (a pause, colour changes, the end of the data), decoded with FFmpeg, every
frame compared pixel for pixel with the replay tool's PNG at the pass it shows (by the window's
rule: a short sweep waited for and shown whole, held at its end, checked against the replay's
pictures either side of that pass), the sound track sample for sample with the samples read; no
empty or part-drawn frame in a voice file; the lossy files' formats; every signal's ending; and
the table of bad input.

Usage: render_test.py BUILD_DIR"""

import math
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import procfs  # noqa: E402

BUILD = None
PACE, FPS, SCALE = 2000, 10, 2
WIDTH, HEIGHT = 640, 480
DATA_BYTES = 1500
SILENCE = 128
RAMP_MS = 4  # the longest ramp into or out of silence
WAIT = 120  # seconds: a generous bound for one step on a loaded machine


def signal_bytes(count):
    return bytes(round(128 + 100 * math.sin(2 * math.pi * i / 37)) for i in range(count))


def run(args, **kw):
    return subprocess.run(args, capture_output=True, timeout=WAIT, **kw)


class Timeline:
    """The render's virtual clock worked out from the keys and the replay tool, independently of
    the render host: a pass lasts 1/PACE s before it draws; the pause lasts until the key that
    ends it; every other sweep-end wait here is Delay(0)."""

    def __init__(self, work, name, keys):
        self.work, self.name = work, name
        self.keys = sorted(keys)  # (seconds, key)
        self.pass_time = Fraction(1, PACE)
        # Each key's pass: the first whose key poll comes at or after the key's time.
        self.key_passes = []  # (pass, key)
        self.pause_pass = None  # the pass that waits, and when the wait ends
        self.pause_end = None
        for seconds, key in self.keys:
            seconds = Fraction(seconds)
            if self.pause_pass is not None and self.pause_end is None:
                self.pause_end = max(seconds, self.start(self.pause_pass) + self.pass_time)
                self.key_passes.append((self.pause_pass, key))
                continue
            p = 1
            while self.start(p) + self.pass_time < seconds:
                p += 1
            self.key_passes.append((p, key))
            if key in ("P", "p") and self.pause_pass is None:
                # Where the pause waits: the replay with this key and nothing after it.
                state = self.replay(10 ** 6, png=None, state=True)
                assert state["ended"] == "waiting", state
                self.pause_pass = state["passes"] + 1

        # The sweep ends (the passes with a Delay, every one a Delay(0) here) and the trace's
        # colour in each pass, from the replay's operations.
        self.sweep_ends, self.colours = sweep_ends_and_colours(
            self.replay(DATA_BYTES + 2 * PACE, png=None, ops=True))

    def start(self, p):
        """When pass p starts."""
        t = (p - 1) * self.pass_time
        if self.pause_pass is not None and self.pause_end is not None and p > self.pause_pass:
            t += self.pause_end - (self.pause_pass * self.pass_time)
        return t

    def replay(self, passes, png, state=False, keys=None, ops=False):
        args = [str(BUILD / "lumatrel-replay"), "--line", self.name, "--passes", str(passes)]
        for p, key in self.key_passes if keys is None else keys:
            args += ["--key", f"{p}:{key}"]
        if png:
            args += ["--png", png]
        state_path = os.path.join(self.work, "state.json")
        if state:
            args += ["--state", state_path]
        ops_path = os.path.join(self.work, "ops")
        if ops:
            args += ["--ops", ops_path]
        done = run(args, cwd=self.work)
        assert done.returncode == 0, done
        if ops:
            with open(ops_path) as f:
                return f.read()
        if state:
            import json
            with open(state_path) as f:
                return json.load(f)
        return None

    def pass_at(self, seconds):
        """The pass under way at `seconds` (outside the pause)."""
        p = 1
        while not (self.start(p) <= seconds < self.start(p) + self.pass_time):
            p += 1
        return p

    def frame_for(self, seconds, end):
        """What the frame due at `seconds` shows, by the window's rule: a sweep drawn in less
        than a frame (all of them here: 50 passes, 25 ms) is waited for and shown whole, so a
        frame due while one is drawn shows its end, ("held", pass, keys): the screen in that
        pass's sweep-end wait; or the pause's picture where the pause comes first; else, as the
        screen stands, ("exact", passes, keys). `end` is the render's end."""
        if self.pause_pass is not None:
            waiting_from = self.start(self.pause_pass) + self.pass_time
            if waiting_from <= seconds < self.pause_end:
                return ("exact",) + self.picture_for(seconds)
            if seconds == self.pause_end and self.pause_pass in self.sweep_ends:
                # The pause waits in a sweep end, before its Delay(0): the frame due as it ends
                # is taken at that Delay, the key that ended it having drawn nothing yet.
                return ("exact",) + self.picture_for(waiting_from)
        p = self.pass_at(seconds)
        if p - 1 in self.sweep_ends and seconds == self.start(p):
            return ("held", p - 1, self.key_passes)  # due at the sweep end's Delay(0) itself
        # The sweep's first pass: the one after the last sweep end or after the pause.
        a = max([e + 1 for e in self.sweep_ends if e < p] + [1] +
                ([self.pause_pass + 1] if self.pause_pass and self.pause_pass < p else []))
        if seconds > self.start(a) or (a == 1 and seconds >= self.start(a)):
            b = min(e for e in self.sweep_ends if e >= p)
            # The loop's first sweep may wait a frame (its length unknown), the others 50 ms.
            slack = Fraction(1, FPS) if a == 1 else Fraction(50, 1000)
            if self.pause_pass is not None and p <= self.pause_pass <= b:
                assert self.start(self.pause_pass) + self.pass_time <= seconds + slack
                return ("exact",) + self.picture_for(self.start(self.pause_pass) + self.pass_time)
            assert self.start(b) + self.pass_time <= seconds + slack, (seconds, b)
            if self.start(b) + self.pass_time < end:
                return ("held", b, self.key_passes)
            # The render ended first: the screen as it stood at the end.
            return ("exact", self.pass_at(end - self.pass_time / 2) - 1, self.key_passes)
        return ("exact",) + self.picture_for(seconds)

    def picture_for(self, seconds):
        """The replay run that draws what the screen holds at `seconds`: (passes, keys)."""
        if self.pause_pass is not None:
            waiting_from = self.start(self.pause_pass) + self.pass_time
            if waiting_from <= seconds < self.pause_end:
                # Held in the pause: the replay waiting there, without the key that ends it.
                return self.pause_pass, [k for k in self.key_passes if k[0] < self.pause_pass]
        p = 1
        while not (self.start(p) <= seconds < self.start(p) + self.pass_time):
            p += 1
        return p - 1, self.key_passes


PALETTE = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
           (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85),
           (85, 255, 255), (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def sweep_ends_and_colours(ops):
    """From the replay's operations: the passes with a sweep end's Delay, {pass: ms}, and the
    trace's colour in each pass, {pass: RGB bytes}."""
    ends, colours, current = {}, {}, 0
    for line in ops.splitlines():
        word = line.split()
        if word[0] == "pass":
            current = int(word[1])
        elif word[0] == "Delay":
            ends[current] = ends.get(current, 0) + Fraction(int(word[1]), 1000)
        elif word[0] == "SetColor" and current not in colours and int(word[1]) < 16:
            colours[current] = bytes(PALETTE[int(word[1])])
    return ends, colours


def held_sweep_problem(frame, before, after, trace):
    """What is wrong with `frame` as the screen in the sweep-end wait of a pass (None: nothing):
    that pass draws its trace over `before` (the picture after the pass before) and, after the
    wait, clears its panels for the next sweep, giving `after`. So the frame differs from
    `before` in the pass's trace only, and from `after` only where the clear took the trace off.
    One pass early or late fails: nothing drawn, or the clear already done."""
    changed = differing_pixels(frame, before)
    if not changed:
        return "the pass before the sweep end (its trace not drawn)"
    odd = {frame[i:i + 3] for i in changed} - {trace}
    if odd:
        return f"colours {odd} beside the trace's {trace} over the pass before"
    cleared = [i for i in differing_pixels(frame, after) if frame[i:i + 3] != trace]
    if cleared:
        px = cleared[0] // 3
        return f"({px % WIDTH},{px // WIDTH}) differs from the sweep end's pass where no trace is"
    return None


def png_rgb(path):
    done = run(["ffmpeg", "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24", "-"])
    assert done.returncode == 0, done.stderr
    return done.stdout


def frames(video, width, height):
    """The video's frames decoded as RGB, one at a time."""
    size = width * height * 3
    decoder = subprocess.Popen(["ffmpeg", "-v", "error", "-i", video, "-map", "0:v", "-f",
                                "rawvideo", "-pix_fmt", "rgb24", "-"], stdout=subprocess.PIPE)
    try:
        while True:
            frame = decoder.stdout.read(size)
            if len(frame) < size:
                assert not frame, f"a partial frame of {len(frame)} bytes"
                break
            yield frame
        assert decoder.wait(timeout=WAIT) == 0
    finally:
        if decoder.poll() is None:  # a check failed before the end: the rest is not wanted
            decoder.kill()
            decoder.wait()
        decoder.stdout.close()


def unscaled(frame, scale):
    """The frame seen as screen pixels: each scale x scale block checked to be one colour, and
    the 640x480 RGB picture returned; None with the first odd block otherwise."""
    row_bytes = WIDTH * scale * 3
    out = bytearray()
    for y in range(HEIGHT):
        first = frame[y * scale * row_bytes:(y * scale + 1) * row_bytes]
        for dy in range(1, scale):
            start = (y * scale + dy) * row_bytes
            if frame[start:start + row_bytes] != first:
                return None, f"rows of screen row {y} differ"
        line = bytearray(WIDTH * 3)
        for c in range(3):
            line[c::3] = first[c::3 * scale]
        for dx in range(1, scale):
            for c in range(3):
                if first[3 * dx + c::3 * scale] != line[c::3]:
                    return None, f"columns of screen row {y} differ"
        out += line
    return bytes(out), None


def differing_pixels(got, want):
    """The byte offsets of the pixels where two RGB pictures differ, row by row."""
    row = WIDTH * 3
    found = []
    for y in range(0, len(want), row):
        if got[y:y + row] != want[y:y + row]:
            found += [i for i in range(y, y + row, 3) if got[i:i + 3] != want[i:i + 3]]
    return found


def first_difference(got, want):
    if got == want:
        return None
    for i in range(0, len(want), 3):
        if got[i:i + 3] != want[i:i + 3]:
            px = i // 3
            return f"({px % WIDTH},{px // WIDTH}) is {tuple(got[i:i + 3])}, want {tuple(want[i:i + 3])}"
    return None


class RenderTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix="lumatrel-render-")
        self.work = self.tmp.name
        self.name = "short.bin"
        self.data = signal_bytes(DATA_BYTES)
        with open(os.path.join(self.work, self.name), "wb") as f:
            f.write(self.data)

    def tearDown(self):
        self.tmp.cleanup()

    def render(self, out, *options):
        return run([str(BUILD / "lumatrel"), "--render", out, *options, self.name], cwd=self.work)

    def test_lossless_render_equals_the_replay_and_the_samples(self):
        keys = [(Fraction(2, 10), "P"), (Fraction(5, 10), "c"), (Fraction(65, 100), "c")]
        with open(os.path.join(self.work, "keys"), "w") as f:
            f.write("# pause, then a colour change that ends it, then another\n")
            f.write("  ".join(f"{float(s)}:{k}" for s, k in keys) + "\n")
        done = self.render("out.mkv", "--pace", str(PACE), "--fps", str(FPS), "--scale",
                           str(SCALE), "--keys", "keys")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, b"")

        timeline = Timeline(self.work, self.name, keys)
        # The data ends at the pass that reads nothing; the render one second later.
        end = timeline.start(DATA_BYTES + 1) + 1
        want_frames = math.ceil(end * FPS)
        self.assertGreater(timeline.pause_end - timeline.start(timeline.pause_pass), Fraction(1, 10))

        pictures = {}

        def picture(passes, replay_keys):
            key = (passes, len(replay_keys))
            if key not in pictures:
                png = os.path.join(self.work, f"replay-{passes}.png")
                timeline.replay(passes, png, keys=replay_keys)
                pictures[key] = png_rgb(png)
            return pictures[key]

        count, held = 0, set()
        for n, frame in enumerate(frames(os.path.join(self.work, "out.mkv"), WIDTH * SCALE,
                                         HEIGHT * SCALE)):
            count += 1
            at = Fraction(n, FPS)
            kind, passes, replay_keys = timeline.frame_for(at, end)
            got, odd = unscaled(frame, SCALE)
            self.assertIsNone(odd, f"frame {n}: not {SCALE}x{SCALE} blocks")
            if kind == "exact":
                self.assertIsNone(first_difference(got, picture(passes, replay_keys)),
                                  f"frame {n} (at {float(at):.2f} s) differs from the replay "
                                  f"after {passes} passes")
                continue
            held.add(passes)
            self.assertIsNone(
                held_sweep_problem(got, picture(passes - 1, replay_keys),
                                   picture(passes, replay_keys), timeline.colours[passes]),
                f"frame {n} (at {float(at):.2f} s) as the sweep end of pass {passes}")
        self.assertEqual(count, want_frames)
        # Frames in the pause, a colour change on screen, frames after the data's end.
        self.assertGreater(len({p for p, _ in pictures}), 5)
        self.assertGreater(len(held), 10)
        self.assertGreater(len({timeline.colours[p] for p in held}), 1)

        # The track: each pass's sample at the pass's start (the signal starts at the rest
        # level, so no ramp delays the first), rest in the pause and after the end of the data,
        # with ramps of at most 4 ms into and out of each silence, in small steps.
        sound = run(["ffmpeg", "-v", "error", "-i", os.path.join(self.work, "out.mkv"), "-map",
                     "0:a", "-f", "u8", "-"])
        self.assertEqual(sound.returncode, 0, sound.stderr)
        track = sound.stdout
        self.assertEqual(len(track), math.ceil(end * PACE))
        positions = [int(timeline.start(p) * PACE) for p in range(1, DATA_BYTES + 1)]
        wrong = [p for p, at in enumerate(positions, 1) if track[at] != self.data[p - 1]]
        self.assertEqual(wrong[:5], [], "passes whose sample is not at its time")
        ramp, step = RAMP_MS * PACE // 1000, math.ceil(SILENCE / (RAMP_MS * PACE // 1000))
        gaps = [(a + 1, b) for a, b in zip(positions, positions[1:]) if b - a > 1]
        gaps.append((positions[-1] + 1, len(track)))
        self.assertEqual(len(gaps), 2, "silence in the pause and after the end, nowhere else")
        for a, b in gaps:
            with self.subTest(silence=(a, b)):
                inner = track[a + ramp:b - ramp] if b < len(track) else track[a + ramp:]
                self.assertEqual(inner, bytes([SILENCE]) * len(inner))
                steps = [abs(x - y) for x, y in zip(track[a - 1:b], track[a:b + 1])]
                self.assertLessEqual(max(steps), step)
        probe = run(["ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate",
                     "-of", "csv=p=0", os.path.join(self.work, "out.mkv")])
        self.assertEqual(probe.stdout.decode().split(), ["ffv1", "flac,2000"])

    def test_frames_in_a_sweep_ends_wait_hold_the_whole_sweep(self):
        # Speed 0 from the first pass: a 450 ms wait at every sweep end, where most frames fall.
        # Each frame holds a whole sweep, as the window shows it: in a wait, the sweep as it
        # stands there; due while a sweep is drawn, that sweep at its end.
        data_bytes = 400
        with open(os.path.join(self.work, self.name), "wb") as f:
            f.write(self.data[:data_bytes])
        with open(os.path.join(self.work, "keys"), "w") as f:
            f.write("0:0\n")
        done = self.render("out.mkv", "--pace", str(PACE), "--fps", str(FPS), "--scale", "1",
                           "--keys", "keys")
        self.assertEqual(done.returncode, 0, done.stderr)
        replay = [str(BUILD / "lumatrel-replay"), "--line", self.name, "--key", "1:0"]
        last = data_bytes + 1 + PACE  # past the second after the end of the data
        ops = run(replay + ["--passes", str(last), "--ops", "/dev/stdout"], cwd=self.work)
        self.assertEqual(ops.returncode, 0)
        delays, colours = sweep_ends_and_colours(ops.stdout.decode())
        self.assertGreater(len(delays), 5)
        starts, t = {}, Fraction(0)
        for p in range(1, last + 1):
            starts[p] = t
            t += Fraction(1, PACE) + delays.get(p, 0)
        end = starts[data_bytes + 1] + 1
        pictures = {}

        def picture(passes):
            if passes not in pictures:
                png = os.path.join(self.work, f"replay-{passes}.png")
                self.assertEqual(run(replay + ["--passes", str(passes), "--png", png],
                                     cwd=self.work).returncode, 0)
                pictures[passes] = png_rgb(png)
            return pictures[passes]

        in_waits = in_sweeps = 0
        for n, frame in enumerate(frames(os.path.join(self.work, "out.mkv"), WIDTH, HEIGHT)):
            at = Fraction(n, FPS)
            p = max(q for q in starts if starts[q] <= at)
            sweep_start = max([e + 1 for e in delays if e < p] + [1])
            if p in delays and at >= starts[p] + Fraction(1, PACE):
                in_waits += 1  # in the wait: the sweep as it stands there
                b = p
            elif at > starts[sweep_start] or sweep_start == 1:
                # Due while a sweep of 25 ms is drawn: the frame waits for its end.
                in_sweeps += 1
                b = min(e for e in delays if e >= p)
                self.assertLess(starts[b] + Fraction(1, PACE), at + Fraction(1, FPS))
            else:
                # Due just as a sweep starts: the screen as the wait before left it.
                self.assertIsNone(first_difference(frame, picture(p - 1)), f"frame {n}")
                continue
            self.assertIsNone(held_sweep_problem(frame, picture(b - 1), picture(b), colours[b]),
                              f"frame {n} at {float(at):.3f} s, as pass {b}'s sweep end")
        self.assertEqual(n + 1, math.ceil(end * FPS))
        self.assertGreater(in_waits, 10)
        self.assertGreater(in_sweeps, 0)

    def test_a_voice_file_at_the_default_speed_has_no_empty_or_part_drawn_frame(self):
        # The window waits for a short sweep's end; so does the render. Each frame's trace spans
        # the lower panel from its left edge to its right: a frame with nothing at either end is
        # empty or a part of a sweep.
        voice = str(BUILD / "VOICE.VOC")
        done = run([str(BUILD / "lumatrel"), "--render", "voice.mkv", "--scale", "1",
                    "--seconds", "4", voice], cwd=self.work)
        self.assertEqual(done.returncode, 0, done.stderr)
        trace = bytes(PALETTE[10])
        ends = {}
        for side, x in [("left", 36), ("right", 586)]:
            # The panel's columns where every sweep starts and ends, frame by frame.
            strip = run(["ffmpeg", "-v", "error", "-i", os.path.join(self.work, "voice.mkv"),
                         "-vf", f"crop=18:249:{x}:201", "-f", "rawvideo", "-pix_fmt", "rgb24",
                         "-"])
            size = 18 * 249 * 3
            frames_seen = [strip.stdout[i:i + size] for i in range(0, len(strip.stdout), size)]
            ends[side] = [any(f[i:i + 3] == trace for i in range(0, size, 3))
                          for f in frames_seen]
        self.assertEqual(len(ends["left"]), 240)
        empty = [n for n, (a, b) in enumerate(zip(ends["left"], ends["right"])) if not (a or b)]
        part = [n for n, (a, b) in enumerate(zip(ends["left"], ends["right"])) if a != b]
        self.assertEqual((empty, part), ([], []), "empty frames, then part-drawn ones")

    def test_each_ending_at_its_time(self):
        with open(os.path.join(self.work, "pause"), "w") as f:
            f.write("0.1:P\n")  # and no key to end the pause
        with open(os.path.join(self.work, "quit"), "w") as f:
            f.write("0.3:q\n")
        waiting = Timeline(self.work, self.name, [(Fraction(1, 10), "P")])
        paused_from = waiting.start(waiting.pause_pass) + Fraction(1, PACE)
        cases = [
            # (options, what the closing line says, the render's length in seconds)
            ([], "a second after the end of the data", Fraction(DATA_BYTES, PACE) + 1),
            (["--seconds", "0.45"], "at the length asked for", Fraction(45, 100)),
            (["--keys", "pause"], "a wait for a key the script lacks", paused_from + 1),
            # q is handled in the pass whose poll comes at 0.3 s; the run ends with that pass.
            (["--keys", "quit"], "when the program ended", Fraction(3, 10)),
        ]
        for options, says, length in cases:
            with self.subTest(options=options):
                done = self.render("end.mkv", "--pace", str(PACE), "--fps", str(FPS),
                                   "--scale", "1", *options)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn(says, done.stderr.decode())
                probe = run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v",
                             "-show_entries", "stream=nb_read_frames", "-of", "csv=p=0",
                             os.path.join(self.work, "end.mkv")])
                self.assertEqual(int(probe.stdout), math.ceil(length * FPS), probe)
                sound = run(["ffmpeg", "-v", "error", "-i", os.path.join(self.work, "end.mkv"),
                             "-map", "0:a", "-f", "u8", "-"])
                self.assertEqual(len(sound.stdout), math.ceil(length * PACE))

    def test_lossy_files_play_everywhere(self):
        # 4:2:0 at every scale, H.264 within level 5.2, the sound at 48 kHz from any pace, the
        # streams starting together, decoding without a word, and the sound as long as the render.
        cases = [
            # (OUT, --scale, --pace, --fps)
            ("a.mp4", 1, 8000, 60), ("a.mov", 3, 5, 30), ("a.webm", 1, 8000, 60),
            ("a.webm", 5, 44100, 10), ("a.mp4", 5, 1, 60), ("a.mp4", 2, 3, 240),
        ]
        seconds = 2
        for out, scale, pace, fps in cases:
            with self.subTest(out=out, scale=scale, pace=pace, fps=fps):
                done = self.render(out, "--scale", str(scale), "--pace", str(pace), "--fps",
                                   str(fps), "--seconds", str(seconds))
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertRegex(done.stderr.decode(), r"(AAC|Opus) 48000 Hz 96 kb/s")
                path = os.path.join(self.work, out)
                probe = run(["ffprobe", "-v", "error", "-show_entries",
                             "stream=codec_type,pix_fmt,level,sample_rate,start_time", "-of",
                             "json", path])
                import json
                streams = {s["codec_type"]: s for s in json.loads(probe.stdout)["streams"]}
                self.assertEqual(streams["video"]["pix_fmt"], "yuv420p")
                if not out.endswith(".webm"):
                    self.assertLessEqual(streams["video"]["level"], 52)
                self.assertEqual(streams["audio"]["sample_rate"], "48000")
                self.assertEqual(float(streams["video"]["start_time"]), 0)
                # The first sound a decoder gives is at 0, whatever the codec's warm-up.
                first = run(["ffprobe", "-v", "error", "-select_streams", "a", "-show_entries",
                             "frame=pts_time", "-of", "csv=p=0", path])
                self.assertEqual(float(first.stdout.split()[0]), 0)
                decode = run(["ffmpeg", "-v", "warning", "-i", path, "-f", "null", "-"])
                self.assertEqual((decode.returncode, decode.stderr), (0, b""))
                import re
                length = float(re.search(r"frames, ([0-9.]+) s", done.stderr.decode())[1])
                sound = run(["ffmpeg", "-v", "error", "-i", path, "-map", "0:a", "-f", "s16le",
                             "-ac", "1", "-"])
                self.assertAlmostEqual(len(sound.stdout) / 2 / 48000, length, delta=0.025)
        # Beyond level 5.2: refused, with what fits.
        for scale, fps, says in [(6, 60, "--scale 5 or less"), (3, 240, "--fps 192 or less")]:
            with self.subTest(scale=scale, fps=fps):
                done = self.render("big.mp4", "--scale", str(scale), "--fps", str(fps))
                self.assertEqual(done.returncode, 64, done.stderr)
                self.assertIn("beyond H.264 level 5.2", done.stderr.decode())
                self.assertIn(says, done.stderr.decode())
                self.assertFalse(os.path.exists(os.path.join(self.work, "big.mp4")))

    def test_lossless_sound_above_what_flac_holds_is_said(self):
        done = self.render("fast.mkv", "--pace", "1000000", "--seconds", "0.5")
        self.assertEqual(done.returncode, 0, done.stderr)
        lines = done.stderr.decode().splitlines()
        self.assertIn("resampled to 48000 Hz, not kept sample for sample", lines[0])
        self.assertIn("FLAC 48000 Hz resampled from 1000000 Hz", lines[-1])

    def start_long_render(self, out, *options, stdin=None):
        """A render under way (its file beside OUT grown): at 1 sample a second the data lasts
        far longer than the test waits."""
        render = subprocess.Popen([str(BUILD / "lumatrel"), "--render", out, "--pace", "1",
                                   *options], cwd=self.work, stdin=stdin,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            parts = [f for f in os.listdir(self.work) if f.endswith(".part")]
            if parts and os.path.getsize(os.path.join(self.work, parts[0])) > 50000:
                return render
            if render.poll() is not None:
                self.fail(f"the render ended by itself: {render.stderr.read()}")
            time.sleep(0.05)
        render.kill()
        render.wait()
        self.fail("the render's file never grew")

    def stop(self, render, sig):
        try:
            render.send_signal(sig)
            return render.communicate(timeout=WAIT)[1].decode()
        finally:
            if render.poll() is None:
                render.kill()
                render.wait()

    def assert_plays(self, out, frames_over=10):
        probe = run(["ffprobe", "-v", "error", "-count_frames", "-show_entries",
                     "stream=codec_name,nb_read_frames", "-of", "csv=p=0", out])
        self.assertEqual(probe.returncode, 0, probe.stderr)
        video, audio = probe.stdout.decode().split()
        self.assertEqual(video.split(",")[0], "h264")
        self.assertGreaterEqual(int(video.split(",")[1]), frames_over)
        self.assertEqual(audio.split(",")[0], "aac")
        decode = run(["ffmpeg", "-v", "error", "-i", out, "-f", "null", "-"])
        self.assertEqual((decode.returncode, decode.stderr), (0, b""))

    def test_each_signal_leaves_the_file_whole_or_nothing(self):
        # A break (Ctrl+C, Ctrl+\, a hang-up, a termination) finishes the file as it stands; every
        # other signal that ends the program takes the unfinished file with it.
        out = os.path.join(self.work, "stopped.mp4")
        breaks = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
        endings = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGPIPE,
                   signal.SIGSEGV, signal.SIGRTMIN + 2]
        for sig in breaks + endings:
            with self.subTest(signal=sig):
                if os.path.exists(out):
                    os.unlink(out)
                render = self.start_long_render(out, self.name)
                stderr = self.stop(render, sig)
                self.assertEqual([f for f in os.listdir(self.work) if f.endswith(".part")], [])
                if sig in breaks:
                    self.assertEqual(render.returncode, 255, stderr)
                    self.assertIn("stopped by the user", stderr)
                    self.assert_plays(out)
                else:
                    self.assertEqual(render.returncode, -sig, stderr)
                    self.assertFalse(os.path.exists(out))

    def test_a_break_ends_a_wait_for_data(self):
        # Standard input a pipe nobody writes to: the first read waits, and a break still ends it.
        out = os.path.join(self.work, "waited.mp4")
        read_end, write_end = os.pipe()
        try:
            render = subprocess.Popen([str(BUILD / "lumatrel"), "--render", out, ""],
                                      cwd=self.work, stdin=read_end, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE)
            os.close(read_end)
            # Waits for the render to be in its read: the intro's frames are written by then.
            deadline = time.monotonic() + WAIT
            while not ([f for f in os.listdir(self.work) if f.endswith(".part")]
                       and procfs.waits_for_input(render.pid)):
                self.assertLess(time.monotonic(), deadline)
                time.sleep(0.05)
            stderr = self.stop(render, signal.SIGINT)
        finally:
            os.close(write_end)
        self.assertEqual(render.returncode, 255, stderr)
        self.assertIn("stopped by the user", stderr)
        self.assert_plays(out, frames_over=1)

    def test_a_terminal_as_the_source_is_refused_at_once(self):
        import pty
        controller, terminal = pty.openpty()
        try:
            for file, stdin, says in [("", terminal, "standard input is a terminal"),
                                      (os.ttyname(terminal), None, "is a terminal")]:
                with self.subTest(file=file):
                    done = run([str(BUILD / "lumatrel"), "--render", "t.mp4", "--seconds", "3",
                                file], cwd=self.work, stdin=stdin)
                    self.assertEqual(done.returncode, 64, done)
                    self.assertIn(says, done.stderr.decode())
                    self.assertEqual(len(done.stderr.decode().splitlines()), 1)
                    self.assertFalse(os.path.exists(os.path.join(self.work, "t.mp4")))
        finally:
            os.close(controller)
            os.close(terminal)

    def test_the_progress_line_on_a_plain_or_narrow_terminal(self):
        # Standard error a terminal 12 columns wide: every rewrite of the line stays within 11
        # columns, and no escape sequence is written, whatever TERM says (none, dumb, xterm).
        import fcntl
        import pty
        import select
        import struct
        import termios
        for term in (None, "dumb", "xterm"):
            with self.subTest(term=term):
                controller, terminal = pty.openpty()
                fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 12, 0, 0))
                env = {k: v for k, v in os.environ.items() if k != "TERM"}
                if term:
                    env["TERM"] = term
                render = subprocess.Popen(
                    [str(BUILD / "lumatrel"), "--render", "p.mp4", "--pace", str(PACE),
                     "--scale", "1", self.name], cwd=self.work, env=env,
                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=terminal)
                os.close(terminal)
                shown = b""
                deadline = time.monotonic() + WAIT
                while time.monotonic() < deadline:
                    if select.select([controller], [], [], 1)[0]:
                        try:
                            piece = os.read(controller, 4096)
                        except OSError:  # the terminal's last writer is gone
                            break
                        if not piece:
                            break
                        shown += piece
                    elif render.poll() is not None:
                        break
                os.close(controller)
                self.assertEqual(render.wait(timeout=WAIT), 0, shown)
                self.assertNotIn(b"\x1b", shown)
                # The progress rewrites come before the last carriage return (the clear), the
                # closing line after it (its line end made CR LF by the terminal).
                shown = shown.replace(b"\r\n", b"\n")
                progress = shown[:shown.rindex(b"\r")].split(b"\r")
                self.assertTrue(any(p.startswith(b"frame ") for p in progress), shown)
                for line in progress:
                    self.assertLessEqual(len(line), 11, shown)
                    self.assertNotIn(b"\n", line, shown)

    def test_bad_input(self):
        os.mkdir(os.path.join(self.work, "locked"))
        os.mkdir(os.path.join(self.work, "folder.mkv"))
        os.chmod(os.path.join(self.work, "locked"), 0o500)
        with open(os.path.join(self.work, "keep.mp4"), "wb") as f:
            f.write(b"what was there")
        with open(os.path.join(self.work, "bad.keys"), "w") as f:
            f.write("1:P\n2:Nokey\n")
        with open(os.path.join(self.work, "same.mkv"), "wb") as f:
            f.write(self.data)
        with open(os.path.join(self.work, "binary.keys"), "wb") as f:
            f.write(b"1:P 2:\x1b]0;title\x07\x1b[2J\x00\xff\n")
        cases = [
            # (arguments before FILE, FILE, exit status, what the line says, on)
            (["--render", "/nonexistent/dir/out.mp4"], self.name, 1, "cannot write", "stderr"),
            (["--render", "folder.mkv"], self.name, 1, "Is a directory", "stderr"),
            (["--render", "out.avi"], self.name, 64, "not a container", "stderr"),
            (["--render", "out"], self.name, 64, "not a container", "stderr"),
            (["--render", "keep.mp4"], "missing.bin", 2, "Runtime error 002", "stdout"),
            (["--render", "out.mp4", "--keys", "bad.keys"], self.name, 64, "line 2", "stderr"),
            (["--render", "out.mp4", "--keys", "nothere"], self.name, 1, "cannot read", "stderr"),
            # Read to a bound, whatever the script is.
            (["--render", "out.mp4", "--keys", "/dev/zero"], self.name, 64, "longer than 1 MB",
             "stderr"),
            (["--render", "out.mp4", "--keys", "locked"], self.name, 1, "Is a directory",
             "stderr"),
            (["--render", "out.mp4", "--keys", "binary.keys"], self.name, 64,
             r"'\x1b]0;title\x07\x1b[2J\x00\xff'", "stderr"),
            (["--render", "out.mp4", "--fps", "0"], self.name, 64, "--fps", "stderr"),
            (["--render", "out.mp4", "--scale", "7"], self.name, 64, "--scale", "stderr"),
            (["--render", "out.mp4", "--seconds", "-1"], self.name, 64, "--seconds", "stderr"),
            (["--render", "out.mp4", "--pace", "full"], self.name, 64, "full", "stderr"),
            (["--render", self.name], self.name, 64, "not a container", "stderr"),
            (["--render", "short.bin.mkv"], "short.bin.mkv", 2, "Runtime error 002", "stdout"),
            (["--render", "same.mkv"], "same.mkv", 64, "is FILE itself", "stderr"),
            (["--fps", "30"], self.name, 64, "goes with --render", "stderr"),
        ]
        if os.geteuid() != 0:  # root writes anywhere
            cases.append((["--render", "locked/out.mp4"], self.name, 1, "cannot write", "stderr"))
        for options, file, status, says, where in cases:
            with self.subTest(options=options, file=file):
                done = run([str(BUILD / "lumatrel"), *options, file], cwd=self.work)
                self.assertEqual(done.returncode, status, done)
                text = (done.stdout if where == "stdout" else done.stderr).decode()
                self.assertIn(says, text)
                if where == "stderr":
                    self.assertFalse([c for c in text[:-1] if ord(c) < 32 or ord(c) == 127],
                                     "control bytes in the line")
                self.assertEqual(len(text.strip().splitlines()), 1, text)
        # A FILE that is not there: the program's report, then the system's words, as in a window.
        done = run([str(BUILD / "lumatrel"), "--render", "out.mp4", "missing.bin"], cwd=self.work)
        self.assertEqual(done.stderr.decode(), "lumatrel: missing.bin: No such file or directory\n")
        # Nothing written where the render failed, and what was there is kept.
        with open(os.path.join(self.work, "keep.mp4"), "rb") as f:
            self.assertEqual(f.read(), b"what was there")
        self.assertEqual(sorted(f for f in os.listdir(self.work) if not os.path.isdir(
            os.path.join(self.work, f))), ["bad.keys", "binary.keys", "keep.mp4", "same.mkv",
                                          self.name])


if __name__ == "__main__":
    import pathlib
    BUILD = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
