"""What the reliability scripts share: the binaries of one build tree, runs of them with their
memory watched, strace logs read back, and snapshots of directories that must not change."""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import procfs  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.abspath(os.environ.get("LUMATREL_BUILD", os.path.join(ROOT, "build")))
REPLAY = os.path.join(BUILD, "lumatrel-replay")
REAL = os.path.join(BUILD, "lumatrel")


class Run:
    def __init__(self, rc, out, err):
        self.rc = rc  # exit status, or minus the signal that ended it
        self.out = out
        self.err = err

    def __repr__(self):
        return "rc=%s out=%r err=%r" % (self.rc, self.out[:300], self.err[:300])


def _status(status):
    if os.WIFSIGNALED(status):
        return -os.WTERMSIG(status)
    return os.WEXITSTATUS(status)


def _default_signals():
    """In the child: a shell that starts a job in the background without job control has it
    ignore SIGINT and SIGQUIT, and that is inherited; the tests that send them want the program
    as a user's terminal starts it."""
    for sig in (signal.SIGINT, signal.SIGQUIT):
        signal.signal(sig, signal.SIG_DFL)


def wait_until(condition, timeout, step=0.02):
    """condition() until it returns something true, or None after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value or None
        time.sleep(step)


class Started:
    """A program running in the background, its output going to files."""

    def __init__(self, args, cwd=None, stdin=None, env=None):
        self._out = tempfile.TemporaryFile()
        self._err = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(
            args, cwd=cwd, stdin=stdin if stdin is not None else subprocess.DEVNULL,
            stdout=self._out, stderr=self._err, env=env, preexec_fn=_default_signals)
        self.pid = self.proc.pid

    def running(self):
        """Still running (an ended child stays a zombie until wait)."""
        return self.proc.returncode is None and procfs.state(self.pid) != "Z"

    def cpu_seconds(self):
        return procfs.cpu_seconds(self.pid)

    def memory_kb(self):
        """(peak, current) resident memory since the program started; None once it has ended."""
        kb = procfs.memory_kb(self.pid)
        return (kb["VmHWM"], kb["VmRSS"]) if kb else None

    def watch_memory(self, every=0.02):
        """Samples (seconds since the first sample, peak KB) until the program ends. Read from
        /proc: the peak a parent sees on wait includes the image it was forked from."""
        samples, start = [], time.monotonic()
        while self.running():
            kb = self.memory_kb()
            if kb is not None:
                samples.append((time.monotonic() - start, kb[0]))
            time.sleep(every)
        return samples

    def signal(self, sig):
        os.kill(self.pid, sig)

    def end(self):
        """Kills it if it is still there (a test's clean-up)."""
        if self.proc.returncode is None:
            os.kill(self.pid, 9)
            self.wait()

    def wait(self, timeout=60):
        """Waits at most `timeout` seconds (then kills it and fails); returns a Run."""
        deadline = time.monotonic() + timeout
        while True:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                break
            if time.monotonic() > deadline:
                os.kill(self.pid, 9)
                os.waitpid(self.pid, 0)
                self.proc.returncode = -9
                raise AssertionError("still running after %ss: %s" % (timeout, self.proc.args))
            time.sleep(0.01)
        self.proc.returncode = _status(status)
        with self._out, self._err:
            self._out.seek(0)
            self._err.seek(0)
            return Run(self.proc.returncode, self._out.read(), self._err.read())


def run(args, cwd=None, stdin=None, env=None, timeout=120):
    return Started(args, cwd=cwd, stdin=stdin, env=env).wait(timeout)


def replay(*args, **kw):
    return run([REPLAY] + [os.fsencode(a) if isinstance(a, str) else a for a in args], **kw)


@contextlib.contextmanager
def temp_dir(prefix="lumatrel-rel-"):
    d = tempfile.mkdtemp(prefix=prefix)
    try:
        yield d
    finally:
        shutil.rmtree(d, ignore_errors=True)


def snapshot(top):
    """Every entry under `top` with its size, time of change and mode."""
    entries = {}
    for dirpath, dirnames, filenames in os.walk(os.fsencode(top)):
        for name in dirnames + filenames:
            path = os.path.join(dirpath, name)
            st = os.lstat(path)
            entries[os.path.relpath(path, os.fsencode(top))] = (
                st.st_size, st.st_mtime_ns, st.st_ctime_ns, st.st_mode)
    return entries


# strace: one system call a line, "PID name(args) = result", calls split by a thread switch
# put together again.
_CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+|\?)")
_UNFINISHED = re.compile(r"^(\d+)\s+(\w+)\((.*) <unfinished \.\.\.>$")
_RESUMED = re.compile(r"^(\d+)\s+<\.\.\. (\w+) resumed>(.*)\)\s+=\s+(-?\d+|\?)")


class Call:
    def __init__(self, pid, name, args, result):
        self.pid = pid
        self.name = name
        self.args = args
        self.result = None if result == "?" else int(result)

    def __repr__(self):
        return "%s(%s) = %s" % (self.name, self.args, self.result)


def strace_calls(path):
    calls = []
    pending = {}
    with open(path, errors="surrogateescape") as log:
        for line in log:
            line = line.rstrip("\n")
            m = _CALL.match(line)
            if m:
                calls.append(Call(*m.groups()))
                continue
            m = _UNFINISHED.match(line)
            if m:
                pending[(m.group(1), m.group(2))] = m.group(3)
                continue
            m = _RESUMED.match(line)
            if m:
                head = pending.pop((m.group(1), m.group(2)), "")
                calls.append(Call(m.group(1), m.group(2), head + m.group(3), m.group(4)))
    return calls


def strace(trace_path, syscalls, args, env=None, **kw):
    """Runs `args` under strace -f, the calls named in `syscalls` logged to `trace_path`."""
    env = dict(os.environ if env is None else env)
    # LeakSanitizer cannot run under a tracer.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    cmd = ["strace", "-f", "-qq", "-s", "4096", "-e", "signal=none",
           "-e", "trace=" + ",".join(syscalls), "-o", trace_path] + list(args)
    return run(cmd, env=env, **kw)
