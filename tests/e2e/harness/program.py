"""One start of the program in its own tmux pane, as a user would type it into a shell.

The pane runs a small shell script that records the terminal's mode before and after, the
process id, standard output and the exit code, so the test reads what the shell would show."""

import os
import pathlib
import shlex
import subprocess

from harness import config, processes
from harness.terminal import Pane

BGI_ERROR = "BGI Error: Graphics not initialized (use InitGraph)"
# The line on standard error after it, in the system's words.
NO_DISPLAY = "lumatrel: cannot open a window: DISPLAY is not set"
PROMPT = "Enter a FILENAME, including extension (ie FENRO.VOC) >"
INTRO = [
    "Lumatrel",
    "",
    "",
    "",
    "Keys not included on bottom of screen:",
    "",
    "C: Change color of oscilliscope",
    "M: Change mode (simulated stereo, or mono)",
    "",
    "",
    PROMPT,
]

# Settings of the calling make or shell that must not reach a fresh start.
_CLEARED = ("MAKEFLAGS", "MAKELEVEL", "MFLAGS", "MAKEOVERRIDES", "BUILD", "JOBS", "CMAKE_FLAGS",
            "PREFIX", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")


# What the pane shows before the start, as a shell would: the user's own screen, which must be
# there again after the end.
SHELL_SCREEN = ["$ echo the user's own screen", "the user's own screen"]


class ProgramRun:
    def __init__(self, name, workdir, command, cwd, display, feeder=None, stdout_file=True,
                 gate=False, terminal=None, then=None, env=None):
        """display: a display name, or None for none at all. feeder: a shell command whose
        output becomes the program's standard input. stdout_file: standard output to a file the
        test reads, else to the terminal. gate: the program starts only once go() is called, its
        shell waiting meanwhile with the terminal as the shell leaves it (for keys typed ahead).
        terminal(command, cwd, tty_file): what runs the shell command line instead of a tmux
        pane (a terminal emulator). then: a shell command run in the terminal after the end,
        once its mode is recorded. env: more of the environment (name to value), set last (a
        Wayland compositor's WAYLAND_DISPLAY and XDG_RUNTIME_DIR)."""
        self.dir = pathlib.Path(workdir)
        self.name = name
        q = shlex.quote
        d = self.dir
        runtime = d / "runtime"
        runtime.mkdir(mode=0o700)
        stdout = f" > {q(str(d / 'stdout.txt'))}" if stdout_file else ""
        lines = [
            "#!/bin/sh",
            # The terminal's Ctrl+C reaches the whole pane: like an interactive shell, this one
            # outlives it (a trap, unlike an ignore, leaves the program's SIGINT at its default).
            "trap : INT",
            f"cd {q(str(cwd))}",
            "unset " + " ".join(_CLEARED),
            f"export DISPLAY={q(display)}" if display else "unset DISPLAY",
            # The window's presenting path, when the suite forces one.
            (f"export LUMATREL_PRESENT={q(os.environ['LUMATREL_PRESENT'])}"
             if os.environ.get("LUMATREL_PRESENT") else "unset LUMATREL_PRESENT"),
            # As in a login session; without it a failed Wayland probe prints to the terminal.
            f"export XDG_RUNTIME_DIR={q(str(runtime))}",
            *(f"export {k}={q(v)}" for k, v in (env or {}).items()),
            f"tty > {q(str(d / 'tty.txt'))}",
            "printf '%s\\n' " + " ".join(q(line) for line in SHELL_SCREEN),
            f"stty -a > {q(str(d / 'stty-before.txt'))}",
            (f"{feeder} | " if feeder else "") + f"sh {q(str(d / 'start.sh'))}{stdout}",
            f"echo $? > {q(str(d / 'rc.txt'))}",
            f"stty -a > {q(str(d / 'stty-after.txt'))}",
            then or ":",
            "exec sleep 86400",
        ]
        # The program replaces this shell, so $$ is its own process id.
        # A wait a fault alone makes long: the test opens the gate within a few seconds.
        delay = (f"n=0; while [ ! -e {q(str(d / 'gate'))} ] && [ $n -lt 1200 ]; do "
                 "sleep 0.05; n=$((n + 1)); done\n") if gate else ""
        (d / "start.sh").write_text(f"echo $$ > {q(str(d / 'pid.txt'))}\n{delay}exec {command}\n")
        script = d / "pane.sh"
        script.write_text("\n".join(lines) + "\n")
        if terminal is None:
            self.pane = Pane(name, f"sh {q(str(script))}", cwd)
        else:
            self.pane = terminal(f"sh {q(str(script))}", cwd, d / "tty.txt")

    def _read(self, name):
        path = self.dir / name
        return path.read_text() if path.exists() else None

    def go(self):
        """Opens the gate (gate=True): the program starts."""
        (self.dir / "gate").touch()

    def pid(self):
        text = processes.wait_until(lambda: (self._read("pid.txt") or "").strip(), config.WAIT)
        return int(text) if text else None

    def exit_code(self, timeout=None):
        """The exit code once the program has ended, None if it is still running by then."""
        def ended():
            text = self._read("rc.txt")
            return text if text and text.endswith("\n") else None
        text = processes.wait_until(ended, config.WAIT if timeout is None else timeout)
        return int(text) if text else None

    def stdout(self):
        path = self.dir / "stdout.txt"
        return path.read_bytes() if path.exists() else b""

    def stty_before(self):
        return processes.wait_until(lambda: self._read("stty-before.txt"), config.WAIT)

    def stty_after(self):
        return processes.wait_until(lambda: self._read("stty-after.txt"), config.WAIT)

    def stty_now(self):
        r = subprocess.run(["stty", "-a", "-F", self.pane.tty()], capture_output=True, text=True)
        return r.stdout

    def wait_for_text(self, wanted, timeout=None):
        """Pane lines once `wanted(lines)` holds, else None."""
        def check():
            lines = self.pane.lines()
            return lines if wanted(lines) else None
        return processes.wait_until(check, config.WAIT if timeout is None else timeout, step=0.1)

    def wait_for_prompt(self, timeout=None):
        return self.wait_for_text(lambda lines: any(l.startswith(PROMPT) for l in lines), timeout)

    def prompt_line(self):
        return next((l for l in self.pane.lines() if l.startswith(PROMPT)), None)

    def end(self):
        pid_text = (self._read("pid.txt") or "").strip()
        if pid_text and self._read("rc.txt") is None:
            processes.end(int(pid_text))
        self.pane.close()
