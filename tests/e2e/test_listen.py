"""--listen: a source of a sound server of the test's own (PulseAudio, then PipeWire with its
pulse layer) as the program's standard input. A null sink's monitor is played into with pacat:
what the program takes (its render's sound track holds every sample it took) equals what was
played; in the window the source is named and followed live, F12 refuses to play what is
playing back into it. No server, no such source, a source that goes away and a server that hangs
each leave the window running with a note in its title and q answered at once; nothing is
written to the home folder or the server's runtime folder."""

import os
import re
import shlex
import signal
import socket
import subprocess
import time
import unittest

from harness import config, processes, sound_server, window
from harness.case import E2ECase
from test_live_input import LiveInputCase
from test_live_pipe import sine_mismatches
from test_sound_server import correlation, speech, stretches_missing

RATE = 8000
GAP = RATE * 2 // 1000  # the longest stretch of missing data allowed: 2 ms
LIVE = r" - live, (\d+) samples/s \(Ctrl\+F11/F12\)"
REFUSED = "no sound: it would play back into what is listened to"


def as_played(levels):
    """8-bit levels as the 16-bit samples that the server gives back as those levels."""
    return b"".join(((b - 128) << 8).to_bytes(2, "little", signed=True) for b in levels)


class ListenCase(sound_server.OwnServer, LiveInputCase):
    server_rate = RATE

    def setUp(self):
        super().setUp()
        self.home = os.path.join(self.work, "home")
        os.mkdir(self.home)
        self.runtime_before = self.runtime_listing()

    def runtime_listing(self):
        return sorted(os.path.relpath(os.path.join(d, f), self.server.runtime)
                      for d, dirs, files in os.walk(self.server.runtime) for f in dirs + files)

    def tearDown(self):
        # Nothing written: no cookie or client configuration in the home folder, nothing new
        # in the server's runtime folder (a server stopped takes its own away).
        self.assertEqual(os.listdir(self.home), [], "the home folder was written to")
        made = set(self.runtime_listing()) - set(self.runtime_before)
        self.assertEqual(made, set(), "the runtime folder was written to")
        super().tearDown()

    def env(self, runtime=None):
        return (f"env -u PULSE_SERVER -u PULSE_COOKIE -u XDG_CONFIG_HOME "
                f"HOME={shlex.quote(self.home)} "
                f"XDG_RUNTIME_DIR={shlex.quote(runtime or self.server.runtime)}")

    def play(self, levels, sink=sound_server.SINK):
        """pacat plays `levels` (8-bit) into the sink until it has played them all."""
        path = os.path.join(self.work, f"played-{len(levels)}.raw")
        with open(path, "wb") as f:
            f.write(as_played(levels))
        proc = processes.start(
            ["pacat", "--playback", f"--device={sink}", f"--rate={RATE}", "--channels=1",
             "--format=s16le", "--raw", "--latency-msec=10", path],
            env=self.server._env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(processes.stop, proc)
        self.assertTrue(processes.wait_until(self.server.playing, 10), "pacat never played")
        return proc

    def listen(self, source, runtime=None):
        run = self.start(command=f"{self.env(runtime)} {shlex.quote(str(config.BINARY))} "
                                 f"--listen {shlex.quote(source)}")
        self.wid = self.wait_window(run, first_picture=False)
        return run

    def wait_followed(self, source, what, timeout=5):
        """The title names `source` (a pattern) and says it is followed at about 8000 a
        second (its rate as measured: within 10%)."""
        def followed(title):
            m = re.fullmatch(r"Lumatrel - listening to " + source + LIVE, title)
            return m is not None and abs(int(m.group(1)) - RATE) <= 0.1 * RATE
        self.wait_title(followed, what, timeout)

    def quit_at_once(self, run):
        pressed = time.monotonic()
        window.press(self.x, self.wid, "q")
        self.assert_exit(run, 0, timeout=5)
        self.assertLess(time.monotonic() - pressed, 1.0, "q took a second or more")

    def sine(self, seconds):
        from harness import sine
        return sine.samples(RATE * seconds, 25)


class ListenTest(ListenCase):
    def test_what_is_playing_is_shown_live_and_f12_refuses_to_play_it_back(self):
        self.play(self.sine(30))
        run = self.listen("playing")
        self.wait_followed(r"what is playing \(.+\)", "what is playing, followed live")
        # What the monitor gave before pacat's first samples were mixed is silence.
        self.wait_picture(self.wid, "the sine", sine_mismatches)
        self.assert_sine_shown(3, "what is playing")
        window.press(self.x, self.wid, "F12")
        self.wait_title(lambda t: t.endswith(" - " + REFUSED), "F12 refused")
        # pacat's stream alone plays into the server.
        inputs = subprocess.run(["pactl", "list", "short", "sink-inputs"],
                                env=self.server._env(), stdout=subprocess.PIPE, text=True)
        self.assertEqual(len(inputs.stdout.splitlines()), 1, inputs.stdout)
        self.quit_at_once(run)

    def source_outputs(self):
        r = subprocess.run(["pactl", "list", "short", "source-outputs"], env=self.server._env(),
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        return len(r.stdout.splitlines())

    def test_a_render_takes_what_was_played(self):
        # Ten seconds of speech into the sink; the render's sound track is every sample the
        # program took, so it holds them whole. parec records the same monitor beside it: a
        # break the server makes (the player or the sink late on a loaded machine) is in what
        # the monitor gave both, and is not the program's.
        content = speech(10)
        out = os.path.join(self.work, "heard.mkv")
        env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=self.server.runtime)
        for name in ("PULSE_SERVER", "PULSE_COOKIE", "XDG_CONFIG_HOME"):
            env.pop(name, None)
        render = processes.start(
            [str(config.BINARY), "--render", out, "--listen", f"{sound_server.SINK}.monitor",
             "--seconds", "13"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE)
        self.addCleanup(processes.stop, render)
        self.assertTrue(processes.wait_until(lambda: self.source_outputs() == 1, 10),
                        "the render never recorded")
        recording = os.path.join(self.work, "monitor.raw")
        self.server.record(recording)
        self.assertTrue(processes.wait_until(lambda: self.source_outputs() == 2, 10),
                        "parec never recorded")
        # A quarter second of rest first: a stream's first milliseconds may be mixed into what
        # the monitor has already given (the server's start, not the program's).
        self.play(bytes([128]) * (RATE // 4) + content)
        _, err = render.communicate(timeout=40)
        self.assertEqual(render.returncode, 0, err)
        taken = subprocess.run(["ffmpeg", "-v", "error", "-i", out, "-f", "u8", "-ac", "1",
                                "-ar", str(RATE), "-"], stdout=subprocess.PIPE,
                               check=True).stdout
        start = taken.find(content[:64])
        if start < 0:
            with open(self.artefact_path("-taken.u8"), "wb") as f:
                f.write(taken)
        self.assertGreaterEqual(start, 0, "the speech's first samples were not taken as played")
        taken = taken[start:]
        played, against = content, "the file"
        breaks = stretches_missing(taken, played)
        if max((max(b[0], b[1]) for b in breaks), default=0) > GAP:
            monitor = bytes(sound_server.levels(recording))
            at = monitor.find(content[:64])
            if at >= 0 and len(monitor) - at >= len(content):
                played, against = monitor[at:at + len(content)], "what parec heard of it"
                breaks = stretches_missing(taken, played)
        longest = max((max(b[0], b[1]) for b in breaks), default=0)
        self.assertLessEqual(longest, GAP, f"gaps in what was taken against {against} "
                             f"(samples taken instead, samples played not taken, at): "
                             f"{breaks[:10]}")
        self.assertGreaterEqual(len(taken), len(played), "the render ended before the speech")
        r = correlation(taken[:len(played)], played)
        self.assertGreaterEqual(r, 0.99, f"what was taken correlates with {against} at {r:.3f}")

    def test_no_server(self):
        empty = os.path.join(self.work, "no-server")
        os.mkdir(empty, 0o700)
        run = self.listen("mic", runtime=empty)
        self.wait_title(lambda t: t.startswith("Lumatrel - listening to mic - ")
                        and t.endswith(" - no sound server (Connection refused)"),
                        "no server")
        self.quit_at_once(run)
        self.assertEqual(os.listdir(empty), [], "the runtime folder given was written to")

    def test_a_socket_that_never_answers(self):
        # A server's socket that takes the connection and says nothing.
        silent = os.path.join(self.work, "silent-server")
        os.makedirs(os.path.join(silent, "pulse"), 0o700)
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.addCleanup(sock.close)
        sock.bind(os.path.join(silent, "pulse", "native"))
        sock.listen(8)
        run = self.listen("mic", runtime=silent)
        self.wait_title(lambda t: t.endswith(" - the sound server does not answer"),
                        "a server that never answers")
        self.quit_at_once(run)

    def test_no_such_source(self):
        run = self.listen("nosuch")
        self.wait_title(lambda t: t.endswith(" - the sound server has no source named nosuch"),
                        "no such source")
        self.quit_at_once(run)

    def test_a_source_that_goes_away(self):
        self.server.add_sink("other", RATE)
        self.play(self.sine(30), sink="other")
        run = self.listen("other.monitor")
        self.wait_followed(r"other\.monitor", "followed live")
        modules = subprocess.run(["pactl", "list", "short", "modules"], env=self.server._env(),
                                 stdout=subprocess.PIPE, text=True, check=True).stdout
        index = next(line.split()[0] for line in modules.splitlines()
                     if "sink_name=other" in line)
        subprocess.run(["pactl", "unload-module", index], env=self.server._env(), check=True)
        self.wait_title(lambda t: t.endswith(" - the source went away"), "the source gone")
        self.quit_at_once(run)

    def test_a_restarted_server_is_found_again(self):
        self.play(self.sine(30))
        run = self.listen("playing")
        self.wait_followed(r"what is playing \(.+\)", "followed live")
        self.server.restart()
        self.play(self.sine(30))  # the player went with the server
        # Said while it is away (or already found again on a fast machine), then followed
        # again: the sine shown once more.
        self.wait_followed(r"what is playing \(.+\)", "followed again", timeout=10)
        self.wait_picture(self.wid, "the sine again", sine_mismatches)
        self.quit_at_once(run)

    def test_a_server_gone_for_good(self):
        self.play(self.sine(30))
        run = self.listen("playing")
        self.wait_followed(r"what is playing \(.+\)", "followed live")
        self.server.stop()
        self.wait_title(lambda t: t.endswith(" - the sound server went away; looking for it "
                                             "again"), "looked for again")
        self.wait_title(lambda t: t.endswith(" - the sound server went away"), "given up",
                        timeout=10)
        self.quit_at_once(run)

    def test_a_server_that_hangs(self):
        self.play(self.sine(30))
        run = self.listen("playing")
        self.wait_followed(r"what is playing \(.+\)", "followed live")
        os.kill(self.server.proc.pid, signal.SIGSTOP)
        self.addCleanup(os.kill, self.server.proc.pid, signal.SIGCONT)
        self.wait_title(lambda t: t.endswith(" - the sound server does not answer"),
                        "the server stopped", timeout=3)
        self.quit_at_once(run)


class ListenPipeWireTest(ListenTest):
    flavour = "pipewire"


if __name__ == "__main__":
    unittest.main()
