"""Bad input through the program's binaries: each gives a clear outcome and writes nothing.

The headless replay tool runs the real program (its standard input and output are the
program's); the real binary is used where only it can show the outcome."""

import json
import math
import os
import signal
import time
import unittest

import support
from support import REAL, replay, temp_dir

OPEN_FAILED = b"Runtime error %03d at 0000:04A7.\r\n"


def state_of(*args, cwd=None):
    """Runs the replay tool with --state; returns (run, state)."""
    with temp_dir() as out:
        path = os.path.join(out, "state.json")
        r = replay(*args, "--state", path, cwd=cwd)
        with open(path, "rb") as f:
            return r, json.loads(f.read().decode("ascii"))


def name_bytes(state):
    # The state gives every byte of a name as the code point of the same number.
    return state["FileName"].encode("latin-1")


class Directory(unittest.TestCase):
    def test_a_directory_is_access_denied(self):
        with temp_dir() as d:
            os.mkdir(os.path.join(d, "sub"))
            before = support.snapshot(d)
            for name in (d, "sub", "sub/", ".", ".."):
                r = replay("--line", name, cwd=d)
                self.assertEqual(r.rc, 5, (name, r))
                self.assertEqual(r.out, OPEN_FAILED % 5, name)
                self.assertEqual(r.err, b"", name)
            self.assertEqual(support.snapshot(d), before)


class Fifo(unittest.TestCase):
    def test_waits_for_a_writer_without_spinning_and_reads_once_one_writes(self):
        with temp_dir() as d, temp_dir() as out:
            fifo = os.path.join(d, "pipe")
            os.mkfifo(fifo)
            state = os.path.join(out, "state.json")
            p = support.Started([support.REPLAY, "--line", fifo, "--key", "3:q", "--state", state])
            self.addCleanup(p.end)
            # The program has opened the FIFO and waits for a writer.
            support.wait_until(lambda: support.procfs.sleeps_holding(p.pid, fifo), 10)
            self.assertTrue(p.running(), "ended with no writer")
            cpu = p.cpu_seconds()
            time.sleep(1.0)
            self.assertTrue(p.running())
            # A second of waiting costs next to nothing: the wait blocks.
            self.assertLess(p.cpu_seconds() - cpu, 0.2)
            with open(fifo, "wb") as w:
                w.write(bytes([5, 6, 7]))
            r = p.wait(30)
            self.assertEqual((r.rc, r.out, r.err), (0, b"", b""))
            with open(state) as f:
                s = json.load(f)
            self.assertEqual(s["ended"], "quit")
            self.assertEqual(s["passes"], 3)
            self.assertEqual(s["Sample"], 7)
            self.assertEqual(s["os_reads"], 1)
            self.assertEqual(os.listdir(d), ["pipe"])

    def test_an_interrupt_still_ends_the_wait(self):
        for sig in (signal.SIGINT, signal.SIGTERM):
            with temp_dir() as d:
                fifo = os.path.join(d, "pipe")
                os.mkfifo(fifo)
                p = support.Started([support.REPLAY, "--line", fifo], cwd=d)
                self.addCleanup(p.end)
                support.wait_until(lambda: support.procfs.sleeps_holding(p.pid, fifo), 10)
                self.assertTrue(p.running())
                p.signal(sig)
                r = p.wait(10)
                self.assertEqual(r.rc, -sig, r)
                self.assertEqual(os.listdir(d), ["pipe"])


class EndlessData(unittest.TestCase):
    """Data that does not end (or not for a long while): memory stays as it was after start-up."""

    WATCH_SECONDS = 3

    def assert_constant_memory(self, name):
        # No pass limit: the run is watched for a while, then ended as a user would.
        p = support.Started([support.REPLAY, "--line", name, "--passes", str(10 ** 15)])
        self.addCleanup(p.end)
        samples, t0 = [], time.monotonic()
        while time.monotonic() - t0 < self.WATCH_SECONDS:
            kb = p.memory_kb()
            self.assertIsNotNone(kb, "%s: the run ended by itself" % name)
            samples.append((time.monotonic() - t0, kb[0]))
            time.sleep(0.05)
        p.signal(signal.SIGTERM)
        r = p.wait(10)
        self.assertEqual((r.rc, r.out, r.err), (-signal.SIGTERM, b"", b""), name)
        # Once start-up is over the peak stays where it was, however much more data comes.
        settled = [kb for seconds, kb in samples if seconds >= 0.5]
        self.assertLess(settled[-1] - settled[0], 256, "%s: peak %d KB at 0.5 s, %d KB at %.1f s"
                        % (name, settled[0], settled[-1], samples[-1][0]))

    def test_dev_zero(self):
        self.assert_constant_memory("/dev/zero")

    def test_dev_urandom(self):
        self.assert_constant_memory("/dev/urandom")

    def test_sparse_10_gb_file_is_read_128_bytes_at_a_time(self):
        with temp_dir() as d:
            big = os.path.join(d, "big.bin")
            with open(big, "wb") as f:
                f.truncate(10 << 30)
            try:
                self.assert_constant_memory(big)
                trace = os.path.join(d, "trace")
                passes = 100_000
                r = support.strace(
                    trace, ["openat", "read", "pread64", "readv", "preadv", "mmap", "fadvise64",
                            "readahead", "close"],
                    [support.REPLAY, "--line", big, "--passes", str(passes)], cwd=d)
                self.assertEqual((r.rc, r.out), (0, b""), r)
                reads = self.reads_of(support.strace_calls(trace), big)
                self.assertEqual(len(reads), math.ceil(passes / 128))
                for call in reads:
                    self.assertEqual(call.name, "read", call)
                    self.assertTrue(call.args.endswith(", 128"), call)
                    self.assertEqual(call.result, 128, call)
            finally:
                os.unlink(big)

    def reads_of(self, calls, path):
        """The calls on the descriptor `path` was opened as, from its open to its close."""
        fd, found = None, []
        for call in calls:
            if call.name == "openat" and ('"%s"' % path) in call.args:
                fd = call.result
            elif fd is not None and call.args.split(",")[0].strip() == str(fd):
                if call.name == "close":
                    fd = None
                else:
                    found.append(call)
            elif fd is not None and call.name == "mmap" and (", %d, " % fd) in call.args:
                found.append(call)
        return found


class Names(unittest.TestCase):
    """Names are handed to the system byte for byte, never through a shell."""

    NAMES = [
        b"two  blanks.voc",
        b" leading and trailing ",
        b"it's \"quoted\".voc",
        b"semi;colon;touch PWNED-semicolon",
        b"*",
        b"star*.voc",
        b"$(touch PWNED-substitution)",
        b"`touch PWNED-backquote`",
        b"$HOME",
        b"~",
        b"pipe|amp&less<more>",
        b"back\\slash",
        b"percent%s%n",
        b"-starts-like-an-option",
        b"\xff\xfe\x80 not UTF-8 \xc3(",
        b"n" * 126,
    ]
    # What a shell or a glob would have reached instead.
    DECOYS = [b"semi", b"starX.voc", b"star.voc", b"two", b"it's"]

    def test_each_name_opens_the_file_of_exactly_that_name(self):
        with temp_dir() as d:
            dirb = os.fsencode(d)
            for i, name in enumerate(self.NAMES):
                with open(os.path.join(dirb, name), "wb") as f:
                    f.write(bytes([100 + i]))
            for name in self.DECOYS:
                with open(os.path.join(dirb, name), "wb") as f:
                    f.write(b"\x01")
            before = support.snapshot(d)
            for i, name in enumerate(self.NAMES):
                r, s = state_of("--line", name, "--passes", "1", cwd=d)
                self.assertEqual((r.rc, r.out, r.err), (0, b"", b""), name)
                self.assertEqual(name_bytes(s), name)
                self.assertEqual(s["Sample"], 100 + i, name)
            self.assertEqual(support.snapshot(d), before)

    def test_the_line_input_keeps_126_characters_of_a_longer_name(self):
        with temp_dir() as d:
            with open(os.path.join(d, "y" * 126), "wb") as f:
                f.write(b"\x42")
            for typed in ("y" * 127, "y" * 126 + "z" * 200):
                r, s = state_of("--line", typed, "--passes", "1", cwd=d)
                self.assertEqual((r.rc, r.out), (0, b""))
                self.assertEqual(s["FileName"], "y" * 126)
                self.assertEqual(s["Sample"], 0x42)

    def test_a_name_that_is_not_there_is_not_found_literally(self):
        with temp_dir() as d:
            with open(os.path.join(d, "a"), "wb") as f:
                f.write(b"x")
            for name in ("a ", " a", "A", "a*", "?", "$(echo a)"):
                r = replay("--line", name, cwd=d)
                self.assertEqual(r.rc, 2, name)
                self.assertEqual(r.out, OPEN_FAILED % 2, name)
            self.assertEqual(os.listdir(d), ["a"])


@unittest.skipUnless(os.access(REAL, os.X_OK), "the real binary is not built")
class NoControllingTerminal(unittest.TestCase):
    def test_says_so_and_exits_non_zero_at_once(self):
        with temp_dir() as d:
            with open(os.devnull, "rb") as null:
                r = support.run(["setsid", "-w", REAL], cwd=d, stdin=null, timeout=15)
            self.assertNotEqual(r.rc, 0)
            self.assertIn(b"controlling terminal", r.err)
            self.assertEqual(r.out, b"")
            self.assertEqual(os.listdir(d), [])


if __name__ == "__main__":
    unittest.main()


class ReplayUsage(unittest.TestCase):
    def test_help_prints_the_usage_and_unknown_options_still_fail(self):
        for args, rc, out_starts, err_starts in (
                (("--help",), 0, b"Usage: lumatrel-replay ", b""),
                (("--passes", "5", "--help"), 0, b"Usage: lumatrel-replay ", b""),
                (("--bogus",), 64, b"", b"lumatrel-replay: unknown option: --bogus")):
            with self.subTest(args=args):
                r = replay(*args)
                self.assertEqual(r.rc, rc, r)
                self.assertTrue(r.out.startswith(out_starts), r.out)
                self.assertTrue(r.err.startswith(err_starts), r.err)
