"""Reading what a program on a pseudo-terminal of the test's own (pty.fork) writes."""

import os
import select


def read_some(fd, timeout=0.1):
    """What has come from the program within `timeout` s: b"" when nothing did, None once the
    program's side is closed (it has ended)."""
    if not select.select([fd], [], [], timeout)[0]:
        return b""
    try:
        chunk = os.read(fd, 4096)
    except OSError:  # EIO: no process holds the terminal any more
        return None
    return chunk or None
