"""Ends the processes the suite recorded that are still running (after a crash or interrupt).

Each line of the list is "pid start-time"; a process is ended only if its start time still
matches, so a reused process id is left alone."""

import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from procfs import start_time  # noqa: E402


def main(path):
    if not os.path.exists(path):
        return
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2 and start_time(int(fields[0])) == fields[1]:
                try:
                    os.kill(int(fields[0]), signal.SIGKILL)
                except ProcessLookupError:
                    pass


if __name__ == "__main__":
    main(sys.argv[1])
