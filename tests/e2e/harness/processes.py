"""Processes the suite starts: recorded so run.sh can end them if this process cannot."""

import os
import signal
import subprocess
import time

import procfs
from harness import config


def record(pid):
    if not config.PID_LIST:
        return
    started = procfs.start_time(pid)
    if started is None:
        return
    with open(config.PID_LIST, "a") as f:
        f.write(f"{pid} {started}\n")


def start(args, **kwargs):
    proc = subprocess.Popen(args, **kwargs)
    record(proc.pid)
    return proc


def stop(proc, grace=3.0):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A zombie is gone for our purposes.
    return procfs.state(pid) != "Z"


def end(pid):
    """Ends one process we started by its id, if it is still there."""
    if alive(pid):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def wait_until(condition, timeout, step=0.05):
    """condition() until it returns something true, or None after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(step)
