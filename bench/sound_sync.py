#!/usr/bin/python3
"""The desktop's picture against its sound, through real sound servers (PulseAudio, and
PipeWire with its pulse layer, each a null sink at 48000 samples/s recorded from its monitor):
a file of rest with a step every half second, played with sound on at paces 2000, 8000 and
64000; for each step, when it is heard against when the window's present first shows it
(tests/e2e/harness/sync_lag.py). Prints the sound's lag (negative: the sound first) and appends
"sync_lag_FLAVOUR_PACE_ms MEDIAN" and "..._worst_ms" lines to the summary file.

Usage: sound_sync.py BUILD_DIR [SUMMARY_FILE]   (with DISPLAY set to an X server)
"""

import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "tests"))
from real_host_bench import PROMPT, Program  # noqa: E402
from harness import sound_server, sync_lag  # noqa: E402

SINK_RATE = 48000
PACES = (2000, 8000, 64000)
SECONDS = 8


def measure(build, root, server, pace):
    """The lags in ms of one run at `pace`."""
    content, starts = sync_lag.step_file(pace, SECONDS)
    name = f"steps{pace}.bin"
    with open(os.path.join(root, name), "wb") as f:
        f.write(content)
    log = os.path.join(root, f"presents{pace}.log")
    recording = sync_lag.TimedRecording(server, SINK_RATE)
    time.sleep(0.3)  # the recording's stream on the server before the program plays
    env = {"XDG_RUNTIME_DIR": server.runtime, "LUMATREL_PRESENT_LOG": log}
    os.environ.pop("SDL_AUDIODRIVER", None)
    os.environ.pop("PULSE_SERVER", None)
    p = Program(os.path.join(build, "lumatrel"), root, args=("--sound", "--pace", str(pace)),
                env=env)
    try:
        p.read_until(PROMPT)
        p.type(name + "\r")
        time.sleep(SECONDS + 1)
        p.type("q")
        time.sleep(0.5)
    finally:
        p.stop()
        recording.stop()
    return sync_lag.lags_ms(log, recording, starts)


def main():
    build = os.path.abspath(sys.argv[1])
    summary = sys.argv[2] if len(sys.argv) > 2 else None
    print(f"== picture against sound: the sound's lag behind the picture at each step (goal "
          f"within 20 ms either way), {SECONDS} s a run, null sinks at {SINK_RATE}/s")
    for flavour in ("pulseaudio", "pipewire"):
        if not sound_server.available(flavour):
            print(f"  {flavour}: not installed, skipped")
            continue
        with tempfile.TemporaryDirectory() as root:
            server = sound_server.SoundServer(os.path.join(root, "server"), SINK_RATE, flavour)
            server.start()
            try:
                for pace in PACES:
                    lags = measure(build, root, server, pace)
                    if not lags:
                        print(f"  {flavour:10} {pace:6}/s: no step both shown and heard")
                        continue
                    median = statistics.median(lags)
                    worst = max(lags, key=abs)
                    print(f"  {flavour:10} {pace:6}/s: median {median:+6.1f} ms, from "
                          f"{min(lags):+6.1f} to {max(lags):+6.1f} ms over {len(lags)} steps")
                    if summary:
                        with open(summary, "a") as f:
                            f.write(f"sync_lag_{flavour}_{pace}_ms {median:.1f}\n")
                            f.write(f"sync_lag_{flavour}_{pace}_worst_ms {worst:.1f}\n")
            finally:
                server.stop()


if __name__ == "__main__":
    main()
