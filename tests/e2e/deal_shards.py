#!/usr/bin/env python3
"""Deals the end-to-end modules into N shards of about equal time: the longest first, each to
the shard with the least time so far. A module's time is the last run's (the LUMATREL_E2E_TIMES
files named after the first two arguments), else the committed table (module_times.txt), else
the table's median for a module it does not list yet.

Usage: deal_shards.py N EXCLUDED [TIMES_FILE...]   (EXCLUDED: modules, blank-separated)"""

import pathlib
import statistics
import sys

HERE = pathlib.Path(__file__).resolve().parent


def read_times(path):
    times = {}
    for line in path.read_text().splitlines():
        words = line.split()
        if len(words) == 2 and not line.startswith("#"):
            times[words[0]] = float(words[1])
    return times


def deal(modules, times, n):
    default = statistics.median(times.values()) if times else 1.0
    shards = [[0.0, []] for _ in range(max(n, 1))]
    for module in sorted(modules, key=lambda m: (-times.get(m, default), m)):
        lightest = min(shards, key=lambda s: s[0])
        lightest[0] += times.get(module, default)
        lightest[1].append(module)
    return [names for _, names in shards]


def main(argv):
    n, excluded = int(argv[1]), set(argv[2].split())
    times = read_times(HERE / "module_times.txt")
    for path in argv[3:]:
        if pathlib.Path(path).is_file():
            times.update(read_times(pathlib.Path(path)))
    modules = [p.stem for p in sorted(HERE.glob("test_*.py")) if p.stem not in excluded]
    for names in deal(modules, times, n):
        print(" ".join(names))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
