#!/usr/bin/env python3
"""Fails when an include runs back up the layers or a file reaches past what its room may see.

The program's layers, lowest first: platform (services and hosts), state (the scope state),
display, controls, app (the program's top), entry (the desktop's and the page's main: each picks
a host and runs the program). A file may include its own room and the rooms below it; the
program's rooms (state to app) see the platform only through platform/platform.h.

Inside platform/ the rooms have an order of their own, lowest first (see LEVELS): the contract
headers, then the plain tables and arithmetic (keyboard, fonts, pace, sound, ops), console,
graph, sources, the files that tie the services together, the hosts' shared parts (hosts/ and the
status strip's hosts/strip/), and last the hosts themselves. Rooms on one level do not include
each other: no host sees another host.

Beside the program: tools/ (the replay tool and the font tools) run the program on the headless
host and may include the program and the platform but no entry, real or browser host; bench/
(which measures the hosts too) may include the tools and any host; tests/ may include anything.
web/ holds the page's own files, no C++. No file is exempt.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
PROGRAM = ["platform", "state", "display", "controls", "app", "entry"]
CONTRACT = "platform/platform.h"
# Rooms beside the program and what each may include besides its own files.
SIDE_ROOMS = {
    "tools": {"platform", "state", "display", "controls", "app"},
    "bench": {"platform", "state", "display", "controls", "app", "tools"},
}
# platform/'s rooms by level, lowest first. "contract" is the headers at platform/'s top
# (platform.h, host.h, ...); "services" the .cpp files beside them, which tie console, graph and
# sources together.
LEVELS = [
    {"contract"},
    {"keyboard", "fonts", "pace", "sound", "ops"},
    {"console"},
    {"graph"},
    {"sources"},
    {"services"},
    {"hosts", "hosts/strip"},
    {"hosts/headless", "hosts/real", "hosts/browser", "hosts/render"},
]
# Hosts that only an entry, or a test, may pick.
ENTRY_HOSTS = {"hosts/real", "hosts/browser", "hosts/render"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cpp")


def platform_room(path):
    """The room inside platform/ of a path that starts with platform/."""
    parts = path.split("/")
    if len(parts) == 2:
        return "contract" if path.endswith(".h") else "services"
    if parts[1] == "hosts":
        return "hosts/" + parts[2] if len(parts) > 3 else "hosts"
    return parts[1]


def level(room):
    for i, rooms in enumerate(LEVELS):
        if room in rooms:
            return i
    return None


def top_room(path):
    return path.split("/", 1)[0]


def platform_fault(rel, target):
    here, there = platform_room(rel), platform_room(target)
    if here == there:
        return None
    a, b = level(here), level(there)
    if a is None or b is None:
        return f"{rel}: includes {target}; platform/{here if a is None else there} has no level"
    if b > a:
        return f"{rel}: includes {target}, a higher layer ({there} over {here})"
    if b == a:
        return f"{rel}: includes {target}, a room beside its own ({there} beside {here})"
    return None


def fault(rel, target):
    here, there = top_room(rel), top_room(target)
    if here == "tests" or here == there and here != "platform":
        return None
    if here in SIDE_ROOMS:
        if there not in SIDE_ROOMS[here] and there != here:
            return f"{rel}: includes {target}; {here}/ may not include {there}/"
        if here == "tools" and there == "platform" and platform_room(target) in ENTRY_HOSTS:
            return f"{rel}: includes {target}; only an entry picks that host"
        return None
    if here not in PROGRAM or there not in PROGRAM:
        return None
    if here == "platform" and there == "platform":
        return platform_fault(rel, target)
    if PROGRAM.index(there) > PROGRAM.index(here):
        return f"{rel}: includes {target}, a higher layer ({there} over {here})"
    if there == "platform" and here != "entry" and target != CONTRACT:
        return f"{rel}: includes {target}; the program sees only {CONTRACT}"
    return None


def faults():
    found = []
    rooms = PROGRAM + list(SIDE_ROOMS) + ["web"]
    for src in sorted(ROOT.glob("*/**/*")):
        if src.suffix not in SOURCES:
            continue
        rel = src.relative_to(ROOT).as_posix()
        if top_room(rel) not in rooms or "node_modules" in rel:
            continue
        if top_room(rel) == "web":
            found.append(f"{rel}: web/ holds the page's own files; the page's entry is entry/")
            continue
        if top_room(rel) == "platform" and level(platform_room(rel)) is None:
            found.append(f"{rel}: platform/{platform_room(rel)} has no level in the layer check")
            continue
        for target in INCLUDE.findall(src.read_text(errors="replace")):
            if top_room(target) not in rooms:
                continue
            problem = fault(rel, target)
            if problem:
                found.append(problem)
    return found


if __name__ == "__main__":
    problems = faults()
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)
