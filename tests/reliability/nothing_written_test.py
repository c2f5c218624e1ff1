"""The program writes nothing: whole runs (start, keys, quit) under strace show no open with
write or create flags, no call that makes, changes or removes a file, and no new file anywhere
the run could put one. The replay tool is run without its output options, which it would write."""

import os
import unittest

import support
from support import temp_dir

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE")
OPENS = ["open", "openat", "openat2", "creat"]
CHANGES = ["rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir", "mkdir", "mkdirat",
           "link", "linkat", "symlink", "symlinkat", "truncate", "ftruncate", "fallocate", "chmod",
           "fchmod", "fchmodat", "chown", "fchown", "lchown", "fchownat", "mknod", "mknodat",
           "utimes", "utimensat", "futimesat"]
WRITES = ["write", "pwrite64", "writev", "pwritev", "pwritev2", "sendfile", "copy_file_range"]
# Pipes the process makes for itself (a sanitizer's runtime probes memory through one) are no file.
PIPES = ["pipe", "pipe2"]


def own_pipes(calls):
    ends = set()
    for c in calls:
        if c.name in PIPES and c.result == 0:
            ends.update(int(fd) for fd in c.args.split("]")[0].strip("[").split(","))
    return ends


# A whole run: commands of every kind, a pause ended by a key, extended keys, then quit.
KEYS = ["5:+", "9:-", "12:c", "20:m", "30:Right", "40:b", "80:b", "90:t", "140:t", "150:0",
        "160:1", "170:p", "171:Space", "260:F9", "300:q"]


class ReplayWritesNothing(unittest.TestCase):
    def check_run(self, line, stdin_bytes=b"", keys=KEYS, expect_out=b"", expect_rc=0):
        with temp_dir() as work, temp_dir() as home, temp_dir() as tmp, temp_dir() as logs:
            sample = os.path.join(work, "samples.voc")
            with open(sample, "wb") as f:
                f.write(bytes(range(256)) * 8)
            stdin_path = os.path.join(logs, "stdin")
            with open(stdin_path, "wb") as f:
                f.write(stdin_bytes)
            watched = [work, home, tmp]
            before = [support.snapshot(d) for d in watched]
            env = dict(os.environ, HOME=home, TMPDIR=tmp)
            trace = os.path.join(logs, "trace")
            args = [support.REPLAY]
            if line is not None:
                args += ["--line", line]
            for k in keys:
                args += ["--key", k]
            with open(stdin_path, "rb") as stdin:
                r = support.strace(trace, OPENS + CHANGES + WRITES + PIPES, args, env=env,
                                   cwd=work, stdin=stdin)
            self.assertEqual((r.rc, r.out), (expect_rc, expect_out), r)
            calls = support.strace_calls(trace)
            self.assertTrue(any(c.name in ("open", "openat") for c in calls), "empty trace")
            pipes = own_pipes(calls)
            calls = [c for c in calls if not (c.name in WRITES and self.fd_of(c) in pipes)]
            for c in calls:
                if c.name in OPENS:
                    self.assertFalse(any(flag in c.args for flag in WRITE_FLAGS), c)
                    self.assertNotEqual(c.name, "creat", c)
                self.assertNotIn(c.name, CHANGES, c)
                if c.name in WRITES:
                    # Only the report, to standard output.
                    self.assertEqual(self.fd_of(c), 1, c)
            if not expect_out:
                self.assertEqual([c for c in calls if c.name in WRITES], [])
            self.assertEqual([support.snapshot(d) for d in watched], before)

    @staticmethod
    def fd_of(call):
        return int(call.args.split(",")[0])

    def test_a_named_file(self):
        self.check_run("samples.voc")

    def test_standard_input(self):
        self.check_run("", stdin_bytes=bytes(range(200)) * 3)

    def test_a_file_that_is_not_there(self):
        self.check_run("missing.voc", expect_out=b"Runtime error 002 at 0000:04A7.\r\n",
                       expect_rc=2)

    def test_a_break(self):
        self.check_run("samples.voc", keys=["50:+", "60:Ctrl+Break"], expect_rc=255)


if __name__ == "__main__":
    unittest.main()
