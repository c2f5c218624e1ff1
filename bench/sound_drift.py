#!/usr/bin/python3
"""Picture against sound over a long file: lumatrel plays SECONDS of samples at the start pace
with sound on, into SDL's disk audio driver, and every second compares the sample being drawn
(the read position of the program's descriptor on the file) with the sample being heard (the
samples the device has written, silence left out: the file holds no byte 128).

Usage: sound_drift.py BUILD_DIR [SECONDS]   (with DISPLAY set to an X server)
"""

import os
import random
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_host_bench import PROMPT, Program, file_position  # noqa: E402

RATE = 8000


def main():
    build = os.path.abspath(sys.argv[1])
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    rng = random.Random(5)
    values = [b for b in range(256) if b not in (128, 26)]
    with tempfile.TemporaryDirectory() as tmp:
        name = "long.bin"
        with open(os.path.join(tmp, name), "wb") as f:
            f.write(bytes(rng.choice(values) for _ in range(RATE * seconds)))
        sound = os.path.join(tmp, "sound.raw")
        os.environ.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=sound)
        p = Program(os.path.join(build, "lumatrel"), tmp, args=("--sound",))
        try:
            p.read_until(PROMPT)
            p.type(name + "\r")
            while file_position(p.pid, name) in (None, 0):
                time.sleep(0.01)
            started = time.monotonic()
            worst, drift_ms, last_size, counted, heard = 0.0, 0.0, 0, 0, 0
            print(f"== sound against picture, {seconds} s at {RATE} samples/s (disk audio)")
            # The driver's file grows 4096 bytes at a time (stdio): just after it grows, what it
            # holds is what the device has played, to within one device buffer.
            next_report = 1.0
            while time.monotonic() - started < seconds - 1:
                size = os.path.getsize(sound) if os.path.exists(sound) else 0
                if size == last_size:
                    time.sleep(0.0005)
                    continue
                drawn = file_position(p.pid, name)
                last_size = size
                with open(sound, "rb") as f:
                    f.seek(counted)
                    chunk = f.read(size - counted)
                counted += len(chunk)
                heard += sum(1 for b in chunk if b != 128)
                drift_ms = (drawn - heard) * 1000 / RATE
                worst = max(worst, abs(drift_ms))
                if time.monotonic() - started >= next_report:
                    next_report += 5.0
                    print(f"  {time.monotonic() - started:5.1f} s: drawn {drawn}, heard {heard}, "
                          f"picture ahead by {drift_ms:.0f} ms")
            print(f"  at the end: picture ahead by {drift_ms:.0f} ms, at most {worst:.0f} ms "
                  f"(target < 100 ms; the read position moves 128 samples, 16 ms, at a time)")
        finally:
            p.stop()


if __name__ == "__main__":
    main()
