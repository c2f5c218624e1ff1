#!/usr/bin/env python3
"""Fails when debian/control's Build-Depends and the set-up's package lists disagree.

scripts/install-deps.sh is where a fresh machine's packages are named; the source package's
Build-Depends must be exactly its "build" and "render" lists (debhelper-compat standing for the
"deb" list's debhelper), so that a package added to one and not the other is seen at once.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]


def listed(*kinds):
    out = subprocess.run([str(ROOT / "scripts/install-deps.sh"), "--list", *kinds],
                         check=True, capture_output=True, text=True).stdout
    return set(out.split())


def build_depends(control_text):
    """The package names of the source stanza's Build-Depends (versions, arches, alternatives' first)."""
    field, grabbing = [], False
    for line in control_text.splitlines():
        if line.startswith("#"):
            continue
        if grabbing and line[:1] in (" ", "\t"):
            field.append(line)
            continue
        grabbing = line.startswith("Build-Depends:")
        if grabbing:
            field.append(line.split(":", 1)[1])
    names = set()
    for dep in " ".join(field).split(","):
        dep = dep.split("|")[0].strip()
        if dep:
            names.add(re.split(r"[\s(\[<:]", dep, maxsplit=1)[0])
    return names


def main():
    deps = build_depends((ROOT / "debian/control").read_text())
    problems = []
    if "debhelper-compat" in deps:
        deps.discard("debhelper-compat")
        if "debhelper" not in listed("deb"):
            problems.append("Build-Depends has debhelper-compat, the deb list lacks debhelper")
    setup = listed("build", "render")
    for name in sorted(deps - setup):
        problems.append(f"{name}: in Build-Depends, not in install-deps.sh's build or render list")
    for name in sorted(setup - deps):
        problems.append(f"{name}: in install-deps.sh's build or render list, not in Build-Depends")
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
