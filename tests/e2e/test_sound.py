"""Sound: with SDL's disk audio driver the device is a file, so what is heard can be read back.
A file played with sound on writes its bytes, in order, then the end of the data's 26s; waits of
the loop and sound switched off are silence (128) between them."""

import os
import random
import shlex
import time

from harness import config, processes, window
from harness.case import E2ECase

SILENCE = 128


def data(count):
    """Bytes that never repeat a stretch of 64, without the silence value or the end of the
    data's value among them."""
    rng = random.Random(21)
    values = [b for b in range(256) if b not in (SILENCE, 26)]
    return bytes(rng.choice(values) for _ in range(count))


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
        got = processes.wait_until(
            lambda: os.path.exists(self.sound) and os.path.getsize(self.sound) >= at_least, timeout)
        self.assertTrue(got, f"the sound file holds {os.path.getsize(self.sound) if os.path.exists(self.sound) else 0} bytes, want {at_least}")
        with open(self.sound, "rb") as f:
            return f.read()

    def quit(self, run, wid):
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)

    def test_a_file_is_heard_as_its_bytes_then_the_end_of_the_data(self):
        content = data(4000)  # half a second at 8000 samples/s
        run, wid = self.start_with_disk_audio("--sound", "voice.voc", content)
        self.assertEqual(window.title(self.x, wid),
                         "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12) - sound on")
        sound = self.sound_bytes(len(content) + 4000)
        self.quit(run, wid)
        # Silence comes before the first sample, and where the loop could not keep up (a busy
        # machine); the file holds no byte 128, so what is not silence is what was read.
        heard = bytes(b for b in sound if b != SILENCE)
        self.assertEqual(heard[:len(content)], content, "the file's bytes are not heard in order")
        tail = heard[len(content):len(content) + 3000]
        self.assertEqual(tail, bytes([26]) * len(tail), "the end of the data is not 26s")

    def test_the_wait_at_a_sweep_end_is_silence(self):
        content = data(1000)
        run, wid = self.start_with_disk_audio("--sound --pace 2000", "voice.voc", content)
        window.press(self.x, wid, "0")  # a wait of 450 ms after every sweep of 50 samples
        sound = self.sound_bytes(len(content) + 8 * 2000)
        self.quit(run, wid)
        heard = bytes(b for b in sound if b != SILENCE)
        self.assertEqual(heard[:len(content)], content, "the samples are not heard in order")
        # 450 ms at 2000 samples/s: 900 samples of silence, between sweeps of 50.
        long_runs = [r for r in runs_of_silence(sound.lstrip(bytes([SILENCE]))) if r[1] >= 800]
        self.assertGreaterEqual(len(long_runs), 3, "no silence between the sweeps")

    def test_f12_twice_gives_silence_between(self):
        content = data(40000)
        run, wid = self.start_with_disk_audio("--sound", "voice.voc", content)
        self.sound_bytes(4000)
        window.press(self.x, wid, "F12")
        processes.wait_until(lambda: window.title(self.x, wid).endswith("(Ctrl+F11/F12)"), 5)
        self.assertEqual(window.title(self.x, wid),
                         "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12)")
        time.sleep(1.0)
        window.press(self.x, wid, "F12")
        processes.wait_until(lambda: window.title(self.x, wid).endswith("sound on"), 5)
        size = os.path.getsize(self.sound)
        sound = self.sound_bytes(size + 8000)
        self.quit(run, wid)
        sound = sound.lstrip(bytes([SILENCE]))
        # The second off second: 8000 samples of silence (shorter runs are a busy machine's).
        gaps = [r for r in runs_of_silence(sound) if r[1] >= 4000]
        self.assertTrue(gaps, "no silence while sound was off")
        before = bytes(b for b in sound[:gaps[0][0]] if b != SILENCE)
        after = bytes(b for b in sound[gaps[0][0] + gaps[0][1]:] if b != SILENCE)
        self.assertEqual(before, content[:len(before)], "the first part is not the file's start")
        # Sound came back at the sample being drawn then: later in the file, in order.
        at = content.find(after[:64])
        self.assertGreater(at, len(before), "the sound after F12 does not go on from later on")
        self.assertEqual(after, content[at:at + len(after)])

    def test_no_audio_device(self):
        self.data_file("voice.voc", data(4000))
        run = self.start(command="env SDL_AUDIODRIVER=nosuchdriver "
                         + shlex.quote(str(config.BINARY)))
        wid = self.open_window(run, "voice.voc")
        window.press(self.x, wid, "F12")
        want = "Lumatrel - voice.voc - 8000 samples/s (Ctrl+F11/F12) - no sound: no audio device"
        got = processes.wait_until(lambda: window.title(self.x, wid) == want, 5)
        self.assertTrue(got, f"title {window.title(self.x, wid)!r}")
        lines = [line for line in run.pane.lines() if line]
        self.quit(run, wid)
        self.assertFalse(any("ALSA" in l or "audio" in l.lower() for l in lines), lines)
