"""Alt commands that a terminal sends as accented letters (xterm's own setting, seen through tmux
or screen): the program keeps them letters, and the window's title tells the user what to set."""

from harness import processes, sine, window
from harness.case import E2ECase

HINT = " - Alt came as a letter: set xterm's metaSendsEscape"


class AltAsLetterTest(E2ECase):
    def test_the_title_says_what_to_set(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        wid = self.open_window(run, "sine.bin")
        self.assertFalse(window.title(self.x, wid).endswith(HINT))
        run.pane.type("\u00f8")  # Alt+X as xterm sends it with the eighth bit
        if not processes.wait_until(lambda: window.title(self.x, wid).endswith(HINT), 5):
            self.fail(f"no hint in the title: {window.title(self.x, wid)!r}")
        # A letter, not the Alt command: the program runs on, and quits on Q.
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
