"""Sound through a real sound server: a PulseAudio of the test's own with a null sink, what it
plays recorded from the sink's monitor and compared with the file. The sink runs at the file's
rate, so what the program plays arrives unchanged: the data as it is, the rest level 128 where
nothing plays, and the ramps between (steps of 4 at 8000 samples/s)."""

import os
import random
import re
import shlex
import statistics
import subprocess
import sys
import time

from harness import config, processes, sound_server, sync_lag, window
from harness.case import E2ECase

RATE = 8000
REST = 128
STEP = 4  # a ramp's step at RATE: from the rest level to either end in 4 ms
RAMP = 128 // STEP + 1  # a ramp's length at most, in samples
GAP = RATE * 2 // 1000  # the longest stretch of missing data allowed: 2 ms
WIDE = 48000  # a sink at a rate of its own: the paces are resampled to it


def off_grid(count, seed=3):
    """Bytes that are never on a ramp's grid (multiples of STEP): in what is heard, a sample
    on the grid is a ramp or the rest, and any other is the data's."""
    rng = random.Random(seed)
    values = [b for b in range(256) if b % STEP]
    return bytes(rng.choice(values) for _ in range(count))


def speech(seconds):
    with open(config.BUILD / "VOICE.VOC", "rb") as f:
        return f.read()[:RATE * seconds]


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    sab = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    saa = sum((x - ma) ** 2 for x in a)
    sbb = sum((y - mb) ** 2 for y in b)
    return sab / ((saa * sbb) ** 0.5) if saa and sbb else 0.0


def stretches_missing(heard, content):
    """Where the data's flow was broken in what was heard, from the data's first sample: for
    each break (inserted, dropped, at): the samples heard between two stretches of the data
    (silence, ramps, anything else), the data's samples never heard, and where the data went
    on."""
    breaks, i, j = [], 0, 0
    while j < len(content) and i < len(heard):
        if heard[i] == content[j]:
            i += 1
            j += 1
            continue
        # The next stretch of the data heard: the nearest in what was heard, then in the data.
        found = None
        for skip in range(0, min(len(content) - j, RATE), 8):
            key = content[j + skip:j + skip + 32]
            if len(key) < 32:
                break
            at = heard.find(key, i, i + RATE * 2)
            if at >= 0:
                found = (at, skip)
                break
        if found is None:
            breaks.append((len(heard) - i, len(content) - j, j))
            break
        at, skip = found
        breaks.append((at - i, skip, j))
        i, j = at, j + skip
    return breaks


class SoundServerTest(sound_server.OwnServer, E2ECase):
    """The window is found by its title alone (open_window's first_picture=False): a screenshot
    of its first picture keeps the X server busy for up to 30 ms just as the sound starts, and
    the program's presents wait for it meanwhile, a stall the feed's 20 ms ahead does not cover
    (a desktop makes it only while something captures the screen). The picture is other tests'
    to look at."""
    flavour = "pulseaudio"
    server_rate = RATE
    driver = None  # SDL's audio driver: its choice
    def setUp(self):
        super().setUp()
        self.recording = os.path.join(self.work, "heard.raw")

    def play(self, name, content, args="--sound"):
        self.data_file(name, content)
        self.server.record(self.recording)
        run = self.start(command=f"{self.env()} {shlex.quote(str(config.BINARY))} {args}")
        wid = self.open_window(run, name, first_picture=False)
        return run, wid

    def env(self):
        driver = f" SDL_AUDIODRIVER={self.driver}" if self.driver else ""
        return f"env XDG_RUNTIME_DIR={shlex.quote(self.server.runtime)}{driver}"

    def heard(self):
        return bytes(sound_server.levels(self.recording))

    def heard_until(self, condition, timeout):
        """What has been heard once condition(heard) holds (or at the timeout)."""
        heard = processes.wait_until(lambda: (lambda h: h if condition(h) else None)(self.heard()),
                                     timeout, step=0.2)
        return heard if heard is not None else self.heard()

    def quit(self, run, wid):
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)

    def twice(self, check, *args):
        """check(*args, attempt): a machine busy beyond what the test asks (other work besides)
        can hold any program up past what a sound server rides out, so a second try comes
        before the verdict."""
        for attempt in (1, 2):
            try:
                check(*args, attempt)
                return
            except AssertionError as e:
                if attempt == 2:
                    raise
                print(f"\n    first try: {str(e)[:200]}; again", end=" ")
                self.run_.end()  # nothing of the first try plays into the second
    def check_speech(self, content):
        self.twice(self.check_speech_once, content)

    def check_speech_once(self, content, attempt):
        self.recording = os.path.join(self.work, f"heard{attempt}.raw")
        run, wid = self.play(f"voice{attempt}.voc", content)
        self.assertEqual(window.title(self.x, wid), f"Lumatrel - voice{attempt}.voc - 8000 "
                         "samples/s (Ctrl+F11/F12) - sound on")
        key = content[:64]
        ended = lambda h: h.find(key) >= 0 and len(h) >= h.find(key) + len(content) + RATE // 2
        heard = self.heard_until(ended, 20 + len(content) / RATE)
        self.quit(run, wid)
        start = heard.find(key)
        if start < 0:
            with open(self.artefact_path("-heard.raw"), "wb") as f:
                f.write(heard)
        self.assertGreaterEqual(start, 0, f"the file's first samples are not heard as they are "
                                f"({len(heard)} samples heard, {sum(1 for b in heard if b != REST)} "
                                "not silence)")
        breaks = stretches_missing(heard[start:], content)
        longest = max((max(b[0], b[1]) for b in breaks), default=0)
        self.assertLessEqual(longest, GAP, f"gaps in the sound (samples heard instead, data "
                             f"samples not heard, at): {breaks[:10]} of {len(breaks)}")
        # The data's time: as long as the data, give or take the breaks allowed.
        played = heard[start:start + len(content)]
        r = correlation(played, content)
        self.assertGreaterEqual(r, 0.95, f"the sound correlates with the file at {r:.3f}")
        # After the end: the ramp down, then the rest level, never a constant level of 26.
        after = heard[start + len(content) + sum(b[0] for b in breaks) + RAMP:]
        after = after[:RATE // 2]
        self.assertGreater(len(after), RATE // 4)
        self.assertEqual(set(after), {REST}, "after the end of the data the sound is not silence")

    def test_speech_is_heard_whole_and_silence_after_it(self):
        self.check_speech(speech(3))

    def test_speech_on_a_loaded_machine(self):
        busy = [processes.start([sys.executable, "-c", "while True: pass"])
                for _ in range(os.cpu_count() or 2)]
        for p in busy:
            self.addCleanup(processes.stop, p)
        self.check_speech(speech(2))

    def assert_ramps_only(self, heard):
        """Every step into or out of what is not the data is no larger than a ramp's."""
        steps = [(i, a, b) for i, (a, b) in enumerate(zip(heard, heard[1:]))
                 if (a % STEP == 0 or b % STEP == 0) and abs(a - b) > STEP]
        self.assertFalse(steps, f"steps larger than a ramp's (at, from, to): {steps[:10]} "
                         f"of {len(steps)}")

    def test_waits_at_the_sweep_ends_ramp_to_silence_and_back(self):
        self.twice(self.check_waits)

    def check_waits(self, attempt):
        content = off_grid(RATE * 20)
        self.recording = os.path.join(self.work, f"waits{attempt}.raw")
        run, wid = self.play(f"voice{attempt}.voc", content)
        window.press(self.x, wid, "0")  # speed 50: a wait of 450 ms after every sweep of 50
        # 450 ms at 8000 samples/s: 3600 samples of silence between sweeps of 50.
        waits = lambda h: [n for n in map(len, re.findall(rb"\x80+", h.strip(bytes([REST]))))
                           if n >= 3000]
        heard = self.heard_until(lambda h: len(waits(h)) >= 4, 30)
        self.quit(run, wid)
        self.assertGreaterEqual(len(waits(heard)), 4, "no silence at the sweep ends")
        self.assert_ramps_only(heard)
        data = bytes(b for b in heard if b % STEP)
        self.assertEqual(data, content[:len(data)], "the samples are not heard in order")

    def test_f12_off_ramps_down_and_closes_the_device(self):
        self.twice(self.check_f12)

    def check_f12(self, attempt):
        content = off_grid(RATE * 20)
        self.recording = os.path.join(self.work, f"f12-{attempt}.raw")
        run, wid = self.play(f"voice{attempt}.voc", content)
        self.heard_until(lambda h: sum(1 for b in h if b % STEP) >= RATE // 2, 20)
        self.assertTrue(self.server.playing())
        window.press(self.x, wid, "F12")
        got = processes.wait_until(lambda: window.title(self.x, wid).endswith("sound off"), 5)
        self.assertTrue(got, window.title(self.x, wid))
        # Off, nothing plays: the program's stream is gone from the server.
        closed = processes.wait_until(lambda: not self.server.playing(), 5)
        self.assertTrue(closed, "the device stays open while sound is off")
        window.press(self.x, wid, "F12")
        processes.wait_until(lambda: window.title(self.x, wid).endswith("sound on"), 5)
        size = len(self.heard())
        heard = self.heard_until(lambda h: len(h) > size + RATE // 2, 20)
        self.quit(run, wid)
        self.assert_ramps_only(heard)
        data = bytes(b for b in heard if b % STEP)
        first = data[:RATE // 4]
        self.assertEqual(first, content[:len(first)], "the first part is not the file's start")
        # Sound came back with the sample being drawn then: later in the file, in order.
        after = bytes(b for b in heard[size:] if b % STEP)
        at = content.find(after[:64])
        self.assertGreater(at, len(first), "the sound after F12 does not go on from later on")

    # --- a server that hangs, goes away or never answers: the picture and q go on ------------

    NOT_ANSWERING = "sound device not answering (F12 tries again)"

    def says(self, wid, note, timeout):
        """Whether the title comes to end with `note` within `timeout` seconds."""
        return processes.wait_until(lambda: window.title(self.x, wid).endswith(note), timeout)

    def assert_picture_moves(self, wid, why):
        first = self.shot(wid, "before").rgb
        moved = processes.wait_until(lambda: self.shot(wid, "later").rgb != first, 3, step=0.2)
        self.assertTrue(moved, f"the picture stopped {why}")

    def assert_quits_at_once(self, run, wid):
        pressed = time.monotonic()
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0, timeout=10)
        took = time.monotonic() - pressed
        self.assertLess(took, 1.0, f"q was answered after {took:.1f} s")
        self.assert_terminal_restored(run)

    def play_long(self):
        content = off_grid(RATE * 120)
        run, wid = self.play("long.voc", content)
        heard = self.heard_until(lambda h: sum(1 for b in h if b % STEP) >= RATE // 4, 20)
        self.assertGreaterEqual(sum(1 for b in heard if b % STEP), RATE // 4,
                                f"nothing heard; the title: {window.title(self.x, wid)!r}")
        return content, run, wid

    def data_heard(self, path):
        return sum(1 for b in sound_server.levels(path) if b % STEP)

    def test_a_stopped_server_stops_neither_the_picture_nor_a_quit(self):
        """SIGSTOP: the connection stays and nothing answers. The device is given up within
        a second or so; F12 tries again (given up again while the server is stopped, the sound
        back once it answers)."""
        content, run, wid = self.play_long()
        self.server.freeze()
        self.addCleanup(self.server.thaw)
        self.assertTrue(self.says(wid, self.NOT_ANSWERING, 4), window.title(self.x, wid))
        self.assert_picture_moves(wid, "with the server")
        window.press(self.x, wid, "F12")
        self.assertTrue(self.says(wid, "sound on", 2), window.title(self.x, wid))
        self.assertTrue(self.says(wid, self.NOT_ANSWERING, 4), window.title(self.x, wid))
        self.assert_picture_moves(wid, "on F12 with the server stopped")
        self.server.thaw()
        # The recorder was stopped with the server: what it heard from now on is new.
        size = self.data_heard(self.recording)
        window.press(self.x, wid, "F12")
        back = processes.wait_until(lambda: self.data_heard(self.recording) > size + RATE // 4, 10,
                                    step=0.2)
        self.assertTrue(back, "F12 did not bring the sound back once the server answered")
        self.assertTrue(window.title(self.x, wid).endswith("sound on"), window.title(self.x, wid))
        self.server.freeze()
        self.assert_quits_at_once(run, wid)

    def test_a_stopped_server_and_q_at_once(self):
        """q pressed the moment the server stops, before the device is given up."""
        content, run, wid = self.play_long()
        self.server.freeze()
        self.addCleanup(self.server.thaw)
        self.assert_quits_at_once(run, wid)

    def test_a_restarted_server_is_found_again(self):
        content, run, wid = self.play_long()
        self.server.restart()
        self.recording = os.path.join(self.work, "after-restart.raw")
        self.server.record(self.recording)
        back = processes.wait_until(lambda: self.data_heard(self.recording) >= RATE // 4, 10,
                                    step=0.2)
        self.assertTrue(back, "no sound from the restarted server; the title says "
                        f"{window.title(self.x, wid)!r}")
        self.assertTrue(window.title(self.x, wid).endswith("sound on"), window.title(self.x, wid))
        heard = bytes(b for b in sound_server.levels(self.recording) if b % STEP)
        self.assertGreater(content.find(heard[:64]), RATE // 4, "the sound after the restart "
                           "is not the file's from later on")
        self.assert_quits_at_once(run, wid)

    def test_a_server_gone_for_good_is_said_lost(self):
        content, run, wid = self.play_long()
        self.server.stop()
        # (SDL's PipeWire driver tells nothing of a server gone: its device stops, and is
        # given up first.)
        self.assertTrue(self.says(wid, "sound lost (looking for it)", 6),
                        window.title(self.x, wid))
        self.assertTrue(self.says(wid, "sound lost (F12 tries again)", 10),
                        window.title(self.x, wid))
        self.assert_picture_moves(wid, "with the server gone")
        self.assert_quits_at_once(run, wid)

    def test_a_server_that_never_answers(self):
        """A socket at the server's place that takes the connection and says nothing: the
        window shows its picture, the device is given up, q is answered."""
        silent = sound_server.SilentServer(os.path.join(self.work, "silent"))
        self.addCleanup(silent.stop)
        self.data_file("long.voc", off_grid(RATE * 120))
        driver = f" SDL_AUDIODRIVER={self.driver}" if self.driver else ""
        run = self.start(command=f"env XDG_RUNTIME_DIR={shlex.quote(silent.runtime)}{driver} "
                         f"{shlex.quote(str(config.BINARY))} --sound")
        wid = self.open_window(run, "long.voc")
        self.assertTrue(self.says(wid, self.NOT_ANSWERING, 4), window.title(self.x, wid))
        self.assert_picture_moves(wid, "with a server that never answers")
        self.assert_quits_at_once(run, wid)

    def test_paces_from_2000_to_64000_without_gaps(self):
        """Through a sink at 48000 samples/s (the server resamples): a loud 250 Hz square wave
        at the slowest and the fastest pace never falls quiet for more than 2 ms while the data
        lasts, and lasts as long as the data."""
        self.server.add_sink("wide", WIDE)
        for pace in (2000, 64000):
            with self.subTest(pace=pace):
                self.twice(self.check_square_wave, pace)

    def check_square_wave(self, pace, attempt):
        half = pace // 500
        content = bytes(([40] * half + [216] * half) * (pace // (2 * half)))  # a second
        recording = os.path.join(self.work, f"wide{pace}-{attempt}.raw")
        self.server.record(recording, "wide", WIDE)
        name = f"square{pace}-{attempt}.voc"
        self.data_file(name, content)
        run = self.start(command=f"{self.env()} {shlex.quote(str(config.BINARY))} --sound "
                         f"--pace {pace}")
        wid = self.open_window(run, name, first_picture=False)

        def loud(v):
            return abs(v - REST) > 40

        def heard_whole():
            h = bytes(sound_server.levels(recording))
            return h if any(map(loud, h)) and not any(map(loud, h[-WIDE // 4:])) else None

        heard = processes.wait_until(heard_whole, 20, step=0.2)
        self.quit(run, wid)
        self.assertIsNotNone(heard, "the square wave was not heard whole")
        first = next(i for i, v in enumerate(heard) if loud(v))
        last = len(heard) - next(i for i, v in enumerate(reversed(heard)) if loud(v))
        quiet = max(map(len, re.findall(rb"[\x78-\x88]+", heard[first:last])), default=0)
        self.assertLessEqual(quiet, WIDE * 2 // 1000,
                             f"a stretch of {quiet} quiet samples inside the data")
        self.assertAlmostEqual((last - first) / WIDE, 1.0, delta=0.01)


class InStepTest(sound_server.OwnServer, E2ECase):
    """The picture and its sound together: a step every half second, heard (a sink at 48000
    samples/s, as a desktop's) against the present that first shows it; the median of the
    sound's lag within 20 ms either way at each pace (bench/sound_sync.py prints the figures)."""
    flavour = "pulseaudio"
    SINK_RATE = 48000
    server_rate = SINK_RATE
    SECONDS = 8
    MOST_LAG_MS = 20

    def lags(self, pace):
        content, starts = sync_lag.step_file(pace, self.SECONDS)
        name = f"steps{pace}.voc"
        self.data_file(name, content)
        log = os.path.join(self.work, f"presents{pace}.log")
        recording = sync_lag.TimedRecording(self.server, self.SINK_RATE)
        self.addCleanup(recording.stop)
        processes.wait_until(self.server._recording, 10)
        run = self.start(command=f"env XDG_RUNTIME_DIR={shlex.quote(self.server.runtime)} "
                         f"LUMATREL_PRESENT_LOG={shlex.quote(log)} "
                         f"{shlex.quote(str(config.BINARY))} --sound --pace {pace}")
        wid = self.open_window(run, name, first_picture=False)
        time.sleep(self.SECONDS)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        recording.stop()
        return sync_lag.lags_ms(log, recording, starts)

    def check(self, pace):
        lags = self.lags(pace)
        self.assertGreaterEqual(len(lags), 8, f"only {len(lags)} steps both shown and heard")
        median = statistics.median(lags)
        self.assertLessEqual(abs(median), self.MOST_LAG_MS,
                             f"the sound's lag at {pace}/s: median {median:+.1f} ms, from "
                             f"{min(lags):+.1f} to {max(lags):+.1f} ms")

    def test_in_step_at_2000(self):
        self.check(2000)

    def test_in_step_at_8000(self):
        self.check(8000)

    def test_in_step_at_64000(self):
        self.check(64000)


class PipeWireInStepTest(InStepTest):
    """The same through PipeWire, whose resampler at its default quality held a stream at 2000/s
    some 25 ms longer than one at 8000/s: the program asks it for a shorter filter."""
    flavour = "pipewire"


class PipeWireTest(SoundServerTest):
    """The same through PipeWire: its pulse layer, which the program finds where PulseAudio's
    would be. The pace test stays with PulseAudio (PipeWire's graph runs at the one rate)."""
    flavour = "pipewire"
    test_paces_from_2000_to_64000_without_gaps = None
    test_speech_on_a_loaded_machine = None


class PipeWireDriverTest(PipeWireTest):
    """PipeWire through SDL's own pipewire driver."""
    driver = "pipewire"
    test_f12_off_ramps_down_and_closes_the_device = None

