#!/usr/bin/python3
"""Picture against sound over a long file, through a real sound server: lumatrel plays SECONDS
of samples at the start pace with sound on, to a PulseAudio server of this script's own (a null
sink at the file's rate, recorded from its monitor with parec), and every second compares the
sample being drawn (the read position of the program's descriptor on the file) with the sample
being heard (the data's samples recorded so far: the file holds none on the ramps' grid, so what
is on it is silence or a ramp). The lead includes parec's own latency (10 ms asked) and the read
position's steps (128 samples, 16 ms). It also counts the breaks in the data heard (gaps).

Usage: sound_drift.py BUILD_DIR [SECONDS]   (with DISPLAY set to an X server)
"""

import array
import os
import random
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
from real_host_bench import PROMPT, Program, file_position  # noqa: E402
from harness.sound_server import SoundServer  # noqa: E402

RATE = 8000
STEP = 4  # a ramp's step at RATE


def main():
    build = os.path.abspath(sys.argv[1])
    seconds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    rng = random.Random(5)
    values = [b for b in range(256) if b % STEP]
    with tempfile.TemporaryDirectory() as tmp:
        name = "long.bin"
        with open(os.path.join(tmp, name), "wb") as f:
            f.write(bytes(rng.choice(values) for _ in range(RATE * seconds)))
        server = SoundServer(os.path.join(tmp, "pulse"), RATE)
        server.start()
        recording = os.path.join(tmp, "heard.raw")
        recorder = server.record(recording)
        env = {"XDG_RUNTIME_DIR": server.runtime}
        os.environ.pop("SDL_AUDIODRIVER", None)
        os.environ.pop("PULSE_SERVER", None)
        p = Program(os.path.join(build, "lumatrel"), tmp, args=("--sound",), env=env)
        try:
            p.read_until(PROMPT)
            p.type(name + "\r")
            while file_position(p.pid, name) in (None, 0):
                time.sleep(0.01)
            started = time.monotonic()
            worst, lead_ms, counted, heard, breaks, in_data = 0.0, 0.0, 0, 0, 0, False
            leads = []
            print(f"== sound against picture, {seconds} s at {RATE} samples/s (PulseAudio "
                  "null sink, recorded)")
            next_report = 1.0
            while time.monotonic() - started < seconds - 1:
                time.sleep(0.02)
                size = os.path.getsize(recording) // 2 * 2
                if size == counted:
                    continue
                drawn = file_position(p.pid, name)
                with open(recording, "rb") as f:
                    f.seek(counted)
                    chunk = array.array("h")
                    chunk.frombytes(f.read(size - counted))
                counted = size
                for s in chunk:
                    data = ((s + 128) // 256 + 128) % STEP != 0
                    if data:
                        heard += 1
                    elif in_data and heard < drawn:
                        breaks += 1  # the data stopped while more had been drawn: a gap
                    in_data = data
                lead_ms = (drawn - heard) * 1000 / RATE
                worst = max(worst, abs(lead_ms))
                elapsed = time.monotonic() - started
                leads.append((elapsed, lead_ms))
                if elapsed >= next_report:
                    next_report += 5.0 if elapsed > 3 else 0.25
                    print(f"  {elapsed:5.1f} s: drawn {drawn}, heard {heard}, "
                          f"picture ahead by {lead_ms:.0f} ms")
            first = [l for t, l in leads if 2 <= t < 7]
            last = [l for t, l in leads if t >= seconds - 6]
            drift = (sum(last) / len(last) - sum(first) / len(first)) if first and last else 0
            print(f"  at the end: picture ahead by {lead_ms:.0f} ms, at most {worst:.0f} ms "
                  f"(goal < 100 ms); drift from the first seconds to the last {drift:+.0f} ms; "
                  f"breaks in the sound {breaks}")
        finally:
            p.stop()
            recorder.terminate()
            server.stop()


if __name__ == "__main__":
    main()
