"""What /proc tells of a process: the one set of readers for the tests, the e2e harness and the
benchmarks. Every reader returns None (or "Z" for the state) once the process is gone."""

import os
import socket
import struct


def _stat_fields(pid):
    """The fields of /proc/PID/stat after the command name (which may hold blanks and ")")."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def state(pid):
    """The scheduler state letter ("R", "S", ...); "Z" for a zombie or a process that is gone."""
    fields = _stat_fields(pid)
    return fields[0] if fields else "Z"


def _open_files(pid):
    """(descriptor, what it names) for each of the process's open descriptors; None once the
    process is gone."""
    try:
        fds = os.listdir(f"/proc/{pid}/fd")
    except OSError:
        return None
    named = []
    for fd in fds:
        try:
            named.append((fd, os.readlink(f"/proc/{pid}/fd/{fd}")))
        except OSError:
            continue
    return named


def sleeps_holding(pid, path):
    """Whether the process has `path` open and sleeps (waits for it, or for anything)."""
    if any(target == path for _, target in _open_files(pid) or []):
        return state(pid) == "S"
    return False


def waits_for_input(pid):
    """Whether the process's main thread sleeps waiting for a descriptor: in poll, select or
    epoll, or in a read of a pipe (the kernel's wait channel; its names vary a little between
    kernels)."""
    try:
        with open(f"/proc/{pid}/wchan") as f:
            channel = f.read()
    except OSError:
        return False
    return state(pid) == "S" and any(word in channel
                                     for word in ("poll", "select", "pipe_read"))


# poll(2)'s number on x86-64, the one machine kind whose numbers are known here.
_POLL = 7 if os.uname().machine == "x86_64" else None


def waits_for_a_reply(pid):
    """Whether the process's main thread sleeps in poll(2) on one descriptor with no time limit:
    as Xlib's connection library waits for a reply of its server (the program's own waits are
    ppoll with a deadline). False where the system call's number is not known."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    return (_POLL is not None and len(fields) >= 4 and fields[0] == str(_POLL)
            and int(fields[2], 16) == 1 and int(fields[3], 16) in (0xFFFFFFFF, 0xFFFFFFFFFFFFFFFF))


def _socket_inodes(pid):
    files = _open_files(pid)
    if files is None:
        return None
    return {int(target[8:-1]) for _, target in files if target.startswith("socket:[")}


def _unix_streams():
    """{inode: (bytes unread in it, its peer's inode)} for every local (AF_UNIX) stream socket,
    asked of the kernel's socket diagnostics (sock_diag), as ss does."""
    streams = {}
    nl = socket.socket(socket.AF_NETLINK, socket.SOCK_RAW, 4)  # NETLINK_SOCK_DIAG
    try:
        # unix_diag_req: AF_UNIX, every state, UDIAG_SHOW_PEER | UDIAG_SHOW_RQLEN; a dump
        # (NLM_F_REQUEST | NLM_F_DUMP).
        request = struct.pack("=BBHIIIII", socket.AF_UNIX, 0, 0, 0xFFFFFFFF, 0, 0x14, 0, 0)
        nl.send(struct.pack("=IHHII", 16 + len(request), 20, 0x301, 1, 0) + request)
        while True:
            data = nl.recv(1 << 16)
            at = 0
            while at + 16 <= len(data):
                length, kind = struct.unpack_from("=IH", data, at)
                if kind == 3:  # NLMSG_DONE
                    return streams
                if kind == 2:  # NLMSG_ERROR
                    raise OSError("sock_diag refused the dump")
                _, sock_type, _, inode = struct.unpack_from("=BBBxI", data, at + 16)
                unread, peer = 0, None
                attr = at + 16 + 16
                while attr + 4 <= at + length:
                    size, name = struct.unpack_from("=HH", data, attr)
                    if name == 2:  # UNIX_DIAG_PEER
                        peer = struct.unpack_from("=I", data, attr + 4)[0]
                    elif name == 4:  # UNIX_DIAG_RQLEN
                        unread = struct.unpack_from("=I", data, attr + 4)[0]
                    attr += (size + 3) & ~3
                if sock_type == socket.SOCK_STREAM:
                    streams[inode] = (unread, peer)
                at += (length + 3) & ~3
    finally:
        nl.close()


def unread_socket_bytes(pid):
    """Bytes waiting unread in the process's local stream sockets, such as its connection to
    the X server: 0 once it has read all that was sent to it. None once the process is gone."""
    inodes = _socket_inodes(pid)
    if inodes is None:
        return None
    return sum(unread for inode, (unread, _) in _unix_streams().items() if inode in inodes)


def sent_unread_bytes(pid):
    """Bytes the process has written to its local stream sockets that the other ends have not
    read yet (requests a stopped X server holds unread, say). None once the process is gone."""
    inodes = _socket_inodes(pid)
    if inodes is None:
        return None
    return sum(unread for _, (unread, peer) in _unix_streams().items() if peer in inodes)


def parent(pid):
    """The parent's process id."""
    fields = _stat_fields(pid)
    return int(fields[1]) if fields else None


def start_time(pid):
    """The start time in clock ticks since boot, as a string: with the pid, it names a process."""
    fields = _stat_fields(pid)
    return fields[19] if fields and len(fields) > 19 else None


def cpu_seconds(pid):
    """User and system time of the process so far, in seconds (clock-tick resolution)."""
    fields = _stat_fields(pid)
    if not fields:
        return None
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def _schedstat_sum(pid, field):
    """One figure of the scheduler statistics, summed over every thread of the process."""
    total = 0
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return None
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[field])
        except OSError:
            pass
    return total


def cpu_ns(pid):
    """CPU time of every thread of the process so far, in nanoseconds (scheduler statistics)."""
    return _schedstat_sum(pid, 0)


def times_run(pid):
    """How many times any thread of the process has been put on a processor so far (each
    wake-up is one): the scheduler statistics' third figure, summed."""
    return _schedstat_sum(pid, 2)


def memory_kb(pid):
    """{"VmRSS": now, "VmHWM": peak} resident memory in KB."""
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    fields[key] = int(value.split()[0])
    except OSError:
        return None
    return fields if len(fields) == 2 else None


def read_chars(pid):
    """Bytes the process has read so far through read(2) and the like (rchar)."""
    try:
        with open(f"/proc/{pid}/io") as f:
            for line in f:
                if line.startswith("rchar:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def file_position(pid, name):
    """Read position of the descriptor the process has open on a file named `name`."""
    for fd, target in _open_files(pid) or []:
        if target.endswith("/" + name):
            try:
                with open(f"/proc/{pid}/fdinfo/{fd}") as f:
                    return int(f.readline().split()[1])
            except OSError:
                pass
    return None
