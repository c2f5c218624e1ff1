"""A slow live signal: an 8-bit sine wave written to standard output at a steady byte rate.

Run: python3 sine_feed.py RATE PERIOD HOLD_FILE
While HOLD_FILE exists nothing is written (the reader then waits for data)."""

import os
import select
import sys
import time

import sine


def main():
    rate, period, hold = float(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    chunk = max(1, int(rate / 50))  # fifty writes a second
    out = sys.stdout.buffer
    # A pipe's write end reports an error once its reader has gone.
    reader_gone = select.poll()
    reader_gone.register(1, 0)
    i = 0
    next_write = time.monotonic()
    try:
        while True:
            if os.path.exists(hold):
                # Nothing to write, but a reader that has gone still ends the feed.
                if reader_gone.poll(20):
                    break
                next_write = time.monotonic()
                continue
            data = sine.samples(chunk, period, start=i)
            out.write(data)
            out.flush()
            i += chunk
            next_write += chunk / rate
            time.sleep(max(0.0, next_write - time.monotonic()))
    except (BrokenPipeError, KeyboardInterrupt):
        pass  # the reader has gone
    finally:
        try:
            sys.stdout = None
            os.close(1)
        except OSError:
            pass


if __name__ == "__main__":
    main()
