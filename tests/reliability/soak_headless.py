"""Soak on the headless host: the replay tool over a long file with a storm of keys, for
SOAK_SECONDS (default 150). Resident memory is sampled every second; after the first minute it
must not grow. Run by scripts/run-soak.sh (make soak)."""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import procfs  # noqa: E402
import support  # noqa: E402

SECONDS = int(os.environ.get("SOAK_SECONDS", "150"))
FIRST_MINUTE = min(60, SECONDS // 2)
# Every command and its extended twins, Enter and Esc for keys without one; the node count
# comes back where it was. The burst enters the 15-key buffer at once (the rest is dropped, as
# the PC's would be) and is handled one key a pass.
BURST = ["+", "+", "-", "-", "c", "m", "b", "t", "Right", "F9", "Alt+X", "Shift+F1", "Enter",
         "Esc", "b", "t", "F8", "Ctrl+F6"]
MAX_KEYS = 40_000  # the tool's command line holds them all


def storm(passes, every):
    keys = []
    for n, pass_ in enumerate(range(every, passes, every)):
        keys.append("%d:%d" % (pass_, (n % 10 + 1) % 10))  # a speed, 1 to 0 in turn
        keys += ["%d:%s" % (pass_, k) for k in BURST]
        if n % 7 == 6:
            keys.append("%d:p" % pass_)  # a pause, which the next burst ends
    return [a for k in keys for a in ("--key", k)]


def main():
    with support.temp_dir("lumatrel-soak-") as d:
        long_file = os.path.join(d, "long.voc")
        size = 256 << 20
        with open("/dev/urandom", "rb") as src, open(long_file, "wb") as dst:
            for _ in range(size >> 20):
                dst.write(src.read(1 << 20))

        # How many passes fill the time, measured with the same storm: first over the data, then
        # past its end, where every sample costs a read that brings nothing.
        empty = os.path.join(d, "empty.voc")
        open(empty, "wb").close()
        rates = []
        for name, probe in ((long_file, 3_000_000), (empty, 1_000_000)):
            started = time.monotonic()
            r = support.replay("--line", name, "--passes", str(probe), *storm(probe, 50_000))
            rates.append(probe / (time.monotonic() - started))
            if r.rc != 0:
                print("soak: the probe run failed: %r" % r)
                return 1
        data_seconds = size / rates[0]
        if data_seconds >= SECONDS:
            passes = int(rates[0] * SECONDS)
        else:
            passes = size + int((SECONDS - data_seconds) * rates[1])
        every = max(50_000, passes * (len(BURST) + 2) // MAX_KEYS)
        args = storm(passes, every)
        print("soak (headless): %d s, %d passes over a %d MB file and past its end, %d keys in "
              "bursts every %d passes" % (SECONDS, passes, size >> 20, len(args) // 2, every))

        p = support.Started([support.REPLAY, "--line", long_file, "--passes", str(passes)] + args)
        samples, t0 = [], time.monotonic()
        while p.running():
            mem = procfs.memory_kb(p.pid)
            kb = mem["VmRSS"] if mem else None
            if kb:
                samples.append((time.monotonic() - t0, kb))
            time.sleep(1)
        r = p.wait(60)
        took = time.monotonic() - t0
    if r.rc != 0 or r.err:
        print("soak: the run failed: %r" % r)
        return 1
    early = [kb for t, kb in samples if t <= FIRST_MINUTE]
    late = [kb for t, kb in samples if t > FIRST_MINUTE]
    if not early or not late:
        print("soak: too few samples (%d)" % len(samples))
        return 1
    at_minute = early[-1]
    print("soak (headless): resident %d KB at the start, %d KB after %d s, %d KB at the end "
          "(%.0f s); highest after the first minute %d KB" %
          (samples[0][1], at_minute, FIRST_MINUTE, late[-1], took, max(late)))
    if max(late) > max(early):
        print("soak: resident memory grew after the first minute")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
