"""Sound: with SDL's disk audio driver the device is a file, so what is heard can be read back
(signed 16-bit samples, each an 8-bit level times 256 around silence).
A file played with sound on writes its bytes, in order, then silence (128) once the data has
ended; waits of the loop are silence between them, reached and left over ramps of 4 ms; sound
switched off plays nothing at all."""

import array
import os
import random
import re
import shlex
import time

from harness import config, processes, window
from harness.case import E2ECase

SILENCE = 128


def levels(raw):
    """The device's signed 16-bit samples as the 8-bit levels they were made from, exactly."""
    samples = array.array("h")
    samples.frombytes(raw[:len(raw) // 2 * 2])
    return bytes(s // 256 + 128 for s in samples)


def ramp_step(rate):
    """The largest step of a ramp at `rate`: from the silence value to either end in 4 ms."""
    samples = max(1, rate * 4 // 1000)
    return max(1, -(-128 // samples))


def data(count, rate=8000):
    """Bytes that never repeat a stretch of 64, none of them on the grid the ramps move on
    (multiples of their step, the silence value among them): in what is heard, a byte off
    that grid is the data's."""
    step = ramp_step(rate)
    rng = random.Random(21)
    values = [b for b in range(256) if b % step]
    return bytes(rng.choice(values) for _ in range(count))


def heard_data(sound, rate=8000):
    step = ramp_step(rate)
    return bytes(b for b in sound if b % step)


def runs_of_silence(sound):
    """(start, length) of each run of the silence value."""
    runs, start = [], None
    for i, b in enumerate(sound):
        if b == SILENCE and start is None:
            start = i
        elif b != SILENCE and start is not None:
            runs.append((start, i - start))
            start = None
    if start is not None:
        runs.append((start, len(sound) - start))
    return runs


class SoundTest(E2ECase):
    def start_with_disk_audio(self, args, name, content):
        self.sound = os.path.join(self.work, "sound.raw")
        self.data_file(name, content)
        env = f"env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE={shlex.quote(self.sound)}"
        run = self.start(command=f"{env} {shlex.quote(str(config.BINARY))} {args}")
        wid = self.open_window(run, name)
        return run, wid

    def sound_bytes(self, at_least, timeout=20):
        """The levels played so far, once there are at least `at_least`."""
        got = processes.wait_until(
            lambda: os.path.exists(self.sound) and os.path.getsize(self.sound) >= 2 * at_least,
            timeout)
        self.assertTrue(got, f"the sound file holds {os.path.getsize(self.sound) if os.path.exists(self.sound) else 0} bytes, want {2 * at_least}")
        return self.sound_now()

    def quit(self, run, wid):
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)

    def test_a_file_is_heard_as_its_bytes_then_silence(self):
        content = data(4000)  # half a second at 8000 samples/s
        run, wid = self.start_with_disk_audio("--sound", "voice.voc", content)
        self.assertEqual(window.title(self.x, wid),
                         "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12) - sound on")
        sound = self.sound_bytes(len(content) + 8000)
        self.quit(run, wid)
        # Silence comes before the first sample, and where the loop could not keep up (a busy
        # machine); what is off the ramps' grid is what was read.
        self.assertEqual(heard_data(sound)[:len(content)], content,
                         "the file's bytes are not heard in order")
        last = sound.rfind(bytes([content[-1]]))
        tail = sound[last + 1:]
        self.assertGreater(len(tail), 3000)
        # After the end of the data: a ramp of at most 4 ms down to silence, then silence.
        steps = [abs(a - b) for a, b in zip(sound[last:], tail)][:40]
        self.assertLessEqual(max(steps), ramp_step(8000), sound[last:last + 40])
        self.assertEqual(set(tail[33:]), {SILENCE}, "after the end of the data is not silence")

    def test_the_wait_at_a_sweep_end_is_silence(self):
        # Five seconds of data before any wait, so that the key comes while it plays however
        # slow the machine (half a second of it was over before a loaded harness typed "0").
        content = data(10000, 2000)
        run, wid = self.start_with_disk_audio("--sound --pace 2000", "voice.voc", content)
        window.press(self.x, wid, "0")  # a wait of 450 ms after every sweep of 50 samples

        # 450 ms at 2000 samples/s: 900 samples of silence, between sweeps of 50.
        def long_runs(sound):
            return [r for r in runs_of_silence(sound.lstrip(bytes([SILENCE]))) if r[1] >= 800]

        def so_far():
            return self.sound_now() if os.path.exists(self.sound) else b""

        sound = processes.wait_until(
            lambda: (lambda b: b if len(long_runs(b)) >= 3 else None)(so_far()), 30)
        sound = sound if sound is not None else so_far()
        self.quit(run, wid)
        heard = heard_data(sound, 2000)
        self.assertEqual(heard, content[:len(heard)], "the samples are not heard in order")
        self.assertLess(len(heard), len(content), "the data was over before the waits began")
        step = ramp_step(2000)
        jumps = [(i, a, b) for i, (a, b) in enumerate(zip(sound, sound[1:]))
                 if (a % step == 0 or b % step == 0) and abs(a - b) > step]
        self.assertFalse(jumps, f"steps larger than a ramp's (at, from, to): {jumps[:10]}")
        self.assertGreaterEqual(len(long_runs(sound)), 3, "no silence between the sweeps")

    def test_f12_off_plays_nothing_and_on_goes_on_from_later(self):
        content = data(40000)
        run, wid = self.start_with_disk_audio("--sound", "voice.voc", content)
        first = self.sound_bytes(4000)
        window.press(self.x, wid, "F12")
        processes.wait_until(lambda: window.title(self.x, wid).endswith("sound off"), 5)
        self.assertEqual(window.title(self.x, wid),
                         "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12) - sound off")
        # Off, the device is closed once it has faded out: the file stops growing.
        def settled():
            size = os.path.getsize(self.sound)
            time.sleep(0.3)
            return os.path.getsize(self.sound) == size
        self.assertTrue(processes.wait_until(settled, 5), "the device plays on while sound is off")
        first = self.sound_now()
        window.press(self.x, wid, "F12")
        processes.wait_until(lambda: window.title(self.x, wid).endswith("sound on"), 5)
        # Opened again, the disk driver starts its file anew.
        sound = processes.wait_until(
            lambda: (lambda b: b if len(heard_data(b)) >= 2000 else None)(self.sound_now()), 20)
        self.quit(run, wid)
        self.assertIsNotNone(sound, "no sound after F12 again")
        step = ramp_step(8000)
        fade = first[-200:]
        self.assertEqual(fade[-100:], bytes([SILENCE]) * 100, "the sound does not end in silence")
        before = heard_data(first)
        self.assertEqual(before, content[:len(before)], "the first part is not the file's start")
        after = heard_data(sound)
        # Sound came back at the sample being drawn then: later in the file, in order.
        at = content.find(after[:64])
        self.assertGreater(at, len(before), "the sound after F12 does not go on from later on")
        self.assertEqual(after, content[at:at + len(after)])
        for part in (first, sound):
            jumps = [(a, b) for a, b in zip(part, part[1:])
                     if (a % step == 0 or b % step == 0) and abs(a - b) > step]
            self.assertFalse(jumps, f"steps larger than a ramp's: {jumps[:10]}")

    def sound_now(self):
        with open(self.sound, "rb") as f:
            return levels(f.read())

    def test_no_audio_device(self):
        self.data_file("voice.voc", data(4000))
        run = self.start(command="env SDL_AUDIODRIVER=nosuchdriver "
                         + shlex.quote(str(config.BINARY)))
        wid = self.open_window(run, "voice.voc")
        window.press(self.x, wid, "F12")
        want = "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12) - no sound device"
        got = processes.wait_until(lambda: window.title(self.x, wid) == want, 5)
        self.assertTrue(got, f"title {window.title(self.x, wid)!r}")
        # Said only while sound is wanted.
        window.press(self.x, wid, "F12")
        want = "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12)"
        got = processes.wait_until(lambda: window.title(self.x, wid) == want, 5)
        self.assertTrue(got, f"title {window.title(self.x, wid)!r}")
        lines = [line for line in run.pane.lines() if line]
        self.quit(run, wid)
        self.assertFalse(any("ALSA" in l or "audio" in l.lower() for l in lines), lines)

    def test_no_sound_server_and_no_device_write_nothing(self):
        """Sound wanted with neither a sound server nor a device: the title says so, the
        terminal stays clean and nothing is written, not even the sound client's folders."""
        home = os.path.join(self.work, "home")
        os.mkdir(home)
        log = os.path.join(self.work, "files.log")
        self.data_file("voice.voc", data(4000))
        calls = ("creat,open,openat,openat2,mkdir,mkdirat,symlink,symlinkat,link,linkat,"
                 "rename,renameat,renameat2,mknod,mknodat")
        run = self.start(command=f"strace -f -qq -o {shlex.quote(log)} -e trace={calls} "
                         f"env -u SDL_AUDIODRIVER -u PULSE_SERVER -u PULSE_RUNTIME_PATH "
                         f"HOME={shlex.quote(home)} {shlex.quote(str(config.BINARY))} --sound")
        wid = self.open_window(run, "voice.voc")
        want = "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12) - no sound device"
        got = processes.wait_until(lambda: window.title(self.x, wid) == want, 10)
        self.assertTrue(got, f"title {window.title(self.x, wid)!r}")
        lines = [line for line in run.pane.lines() if line]
        self.quit(run, wid)
        self.assertFalse(any("ALSA" in l or "pulse" in l.lower() or "audio" in l.lower()
                             for l in lines), lines)
        with open(log) as f:
            made = [line.strip() for line in f if created(line)]
        self.assertEqual(made, [], "files or folders made")
        self.assertEqual(os.listdir(home), [])


def created(line):
    """Whether a traced call made something: a creating call that succeeded."""
    if " = -1 " in line or "resumed" in line and " = -1" in line:
        return False
    m = re.search(r"\b(\w+)\(", line)
    if not m or not re.search(r"\) += \d+", line):
        return False
    call = m.group(1)
    if call.startswith("open") or call == "creat":
        return call == "creat" or "O_CREAT" in line or "O_TMPFILE" in line
    return True

