#!/usr/bin/env python3
"""Fails when an include runs back up the levels or reaches past what its room may see.

Every C++ file of the tree is in one room, and every room has a level (ROOMS, lowest first):

  the platform's rooms, by levels of their own (PLATFORM_LEVELS): the contract headers at
      platform/'s top, the plain tables and arithmetic, console, graph, the sources and the PNG
      writer, the files that tie the services together, the status strip's parts, the
      hosts' shared parts, the hosts;
  the program: state, display, controls, app (they see the platform only through platform.h);
  the entries (entry/) and, beside them, each tool (tools/NAME/: no entry, no real, browser
      or render host);
  bench/ (the tools and any host, no entry);
  tests/ (anything).

A file may include its own room's files and the rooms of lower levels, never a higher level nor
a room beside its own on the same level. Every quoted include names a file of the tree by its
path from the top. web/ holds the page's own files, no C++; a C++ file in no room is a fault.
No file is exempt.

Usage: check_layers.py [ROOT]   (ROOT: the tree to judge; this one when not given)
"""
import pathlib
import re
import subprocess
import sys

CONTRACT = "platform/platform.h"
# platform/'s rooms by level, lowest first. "contract" is the headers at platform/'s top
# (platform.h, host.h, ...); "services" the .cpp files beside them, which tie the services
# together.
PLATFORM_LEVELS = [
    {"contract"},
    {"keyboard", "fonts", "pace", "sound", "ops"},
    {"console"},
    {"graph"},
    {"sources", "png"},
    {"services"},
    {"hosts/strip"},
    {"hosts"},
    {"hosts/headless", "hosts/real", "hosts/browser", "hosts/render"},
]
PROGRAM = ["state", "display", "controls", "app"]
# Every level above the platform's, lowest first. "tools/*" is each tool's own room.
UPPER_LEVELS = [{room} for room in PROGRAM] + [{"entry", "tools/*"}, {"bench"}, {"tests"}]
# Hosts that only an entry (or bench/, or a test) may pick.
ENTRY_HOSTS = {"hosts/real", "hosts/browser", "hosts/render"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = (".h", ".cpp", ".cc", ".c", ".hpp")


def room(path):
    """The room of a path from the top: "platform/ROOM", "tools/NAME", or a top folder."""
    parts = path.split("/")
    top = parts[0]
    if top == "platform":
        if len(parts) == 2:
            return "platform/contract" if path.endswith(".h") else "platform/services"
        if parts[1] == "hosts":
            return "platform/hosts/" + parts[2] if len(parts) > 3 else "platform/hosts"
        return "platform/" + parts[1]
    if top == "tools" and len(parts) > 2:
        return "tools/" + parts[1]
    return top


def level(of_room):
    """The room's level, lowest 0; None for a room the check does not know."""
    if of_room.startswith("platform/"):
        inner = of_room[len("platform/"):]
        for i, rooms in enumerate(PLATFORM_LEVELS):
            if inner in rooms:
                return i
        return None
    key = "tools/*" if of_room.startswith("tools/") else of_room
    for i, rooms in enumerate(UPPER_LEVELS):
        if key in rooms:
            return len(PLATFORM_LEVELS) + i
    return None


def fault(rel, target, exists):
    """What is wrong with rel including target, or None."""
    here, there = room(rel), room(target)
    if not exists(target):
        return f"{rel}: includes {target}, which names no file of the tree from its top"
    if here == there:
        return None
    a, b = level(here), level(there)
    if b is None:
        return f"{rel}: includes {target}, in {there}/, which has no level"
    if b > a:
        return f"{rel}: includes {target}, a higher level ({there} over {here})"
    if b == a:
        return f"{rel}: includes {target}, a room beside its own ({there} beside {here})"
    if here in PROGRAM and there.startswith("platform/") and target != CONTRACT:
        return f"{rel}: includes {target}; the program sees only {CONTRACT}"
    if here.startswith("tools/") and there[len("platform/"):] in ENTRY_HOSTS:
        return f"{rel}: includes {target}; only an entry picks that host"
    if here == "bench" and there == "entry":
        return f"{rel}: includes {target}; bench/ measures the hosts and tools, not an entry"
    return None


def tree_files(root):
    """The tree's files (tracked and not ignored) by path from the top."""
    try:
        out = subprocess.run(["git", "-C", str(root), "ls-files", "-co", "--exclude-standard"],
                             capture_output=True, text=True, check=True).stdout
        return sorted(p for p in out.splitlines() if (root / p).is_file())
    except (OSError, subprocess.CalledProcessError):
        return sorted(p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file())


def faults(root):
    files = [p for p in tree_files(root) if "node_modules/" not in p]
    known = set(files)
    found = []
    for rel in files:
        if not rel.endswith(SOURCES):
            continue
        here = room(rel)
        if here == "web":
            found.append(f"{rel}: web/ holds the page's own files; the page's entry is entry/")
            continue
        if "/" not in rel:
            found.append(f"{rel}: a C++ file at the tree's top, in no room")
            continue
        if level(here) is None:
            found.append(f"{rel}: {here}/ has no level in the layer check")
            continue
        text = (root / rel).read_text(errors="replace")
        for target in INCLUDE.findall(text):
            problem = fault(rel, target, lambda t: t in known)
            if problem:
                found.append(problem)
    return found


def main(argv):
    here = pathlib.Path(__file__).resolve().parents[2]
    root = pathlib.Path(argv[1]).resolve() if len(argv) > 1 else here
    problems = faults(root)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
