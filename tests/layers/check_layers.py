#!/usr/bin/env python3
"""Fails when an include runs back up the layers or a program file reaches past the contract.

The layers, lowest first: platform (services and hosts), state (the scope state), display,
controls, app (the program's top). A file may include its own room and the rooms below it; the
program's rooms see the platform only through platform/platform.h. app/main.cpp (with its command
line, app/command_line.*) wires the real host to the program and is the one exception.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ORDER = ["platform", "state", "display", "controls", "app"]
CONTRACT = "platform/platform.h"
# May include hosts: they choose one. The command line is main's, read before the program runs.
ENTRY_POINTS = {"app/main.cpp", "app/command_line.h", "app/command_line.cpp",
                "app/command_line_render.cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def room(path):
    first = path.split("/", 1)[0]
    return first if first in ORDER else None


def faults():
    found = []
    for src in sorted(ROOT.glob("*/**/*")):
        if src.suffix not in (".h", ".cpp"):
            continue
        rel = src.relative_to(ROOT).as_posix()
        here = room(rel)
        if here is None or rel in ENTRY_POINTS:
            continue
        for target in INCLUDE.findall(src.read_text(errors="replace")):
            there = room(target)
            if there is None:
                continue
            if ORDER.index(there) > ORDER.index(here):
                found.append(f"{rel}: includes {target}, a higher layer ({there} over {here})")
            elif here != "platform" and there == "platform" and target != CONTRACT:
                found.append(f"{rel}: includes {target}; the program sees only {CONTRACT}")
    return found


if __name__ == "__main__":
    problems = faults()
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
