"""The terminal always shows what the text screen holds: narrower than 80 columns the text is cut
at its width (never wrapped onto other rows), typing and erasing leave nothing behind, a resize
draws the whole screen again; a byte typed beyond ASCII is one cell, the glyph the PC showed."""

import os
import shlex

from harness import config, sine, window
from harness.case import E2ECase
from harness.program import INTRO, PROMPT


class NarrowTerminalTest(E2ECase):
    def start_utf8(self):
        # The glyphs of code page 437 go out as UTF-8 where the locale says the terminal takes it.
        return self.start(command="env LANG=C.UTF-8 " + shlex.quote(str(config.BINARY)))

    def wait_lines(self, run, want, what):
        """The pane's first rows once they are exactly `want`."""
        if run.wait_for_text(lambda lines: lines[:len(want)] == want, timeout=5) is None:
            self.fail_terminal(run, f"{what}: the terminal does not show\n" + "\n".join(want))

    def test_typing_and_erasing_in_a_narrow_terminal_then_wide_again(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start_utf8()
        self.wait_prompt(run)
        run.pane.resize(40, 25)
        # Cut at its width, the prompt's row moved left so that the cursor after the prompt
        # (column 54) is on the last column: what is typed there shows.
        cut = [line[:40] for line in INTRO[:-1]]
        self.wait_lines(run, cut + [PROMPT[54 - 39:]], "cut at 40 columns")
        # Typing beyond the edge and erasing back into view: every row stays as the text screen
        # has it, nothing wrapped onto the rows below, the name typed so far in view.
        run.pane.type("x" * 10)
        self.wait_lines(run, cut + [(PROMPT + "x" * 10)[64 - 39:]], "ten typed")
        run.pane.key(*["BSpace"] * 10)
        run.pane.type("sinx")
        run.pane.key("BSpace")
        run.pane.type("e.bin")
        self.wait_lines(run, cut + [(PROMPT + "sine.bin")[62 - 39:], "", ""], "after typing")
        run.pane.resize(80, 25)
        self.wait_lines(run, INTRO[:-1] + [PROMPT + "sine.bin", ""], "wide again")
        run.pane.key("Enter")
        wid = self.wait_window(run)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)
        self.assert_user_screen(run)

    def test_a_byte_beyond_ascii_is_one_cell_and_the_name_is_the_one_shown(self):
        # "é" typed in a UTF-8 terminal is two bytes, C3 A9: two glyphs, of which Backspace
        # erases one, and the name opened holds the byte that is still shown.
        with open(os.path.join(self.work.encode(), b"\xc3.bin"), "wb") as f:
            f.write(sine.samples(4000, 25))
        run = self.start_utf8()
        self.wait_prompt(run)
        run.pane.type("\u00e9")
        self.wait_lines(run, INTRO[:-1] + [PROMPT + "\u251c\u2310"], "both bytes")
        run.pane.key("BSpace")
        self.wait_lines(run, INTRO[:-1] + [PROMPT + "\u251c"], "one erased")
        run.pane.type(".bin")
        run.pane.key("Enter")
        wid = self.wait_window(run)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_user_screen(run)

    def test_without_utf8_a_byte_beyond_ascii_is_one_question_mark(self):
        run = self.start(command="env LANG=C LC_ALL= LC_CTYPE= " + shlex.quote(str(config.BINARY)))
        self.wait_prompt(run)
        run.pane.type("\u00e9")
        self.wait_lines(run, INTRO[:-1] + [PROMPT + "??"], "both bytes")
        run.pane.key("BSpace")
        self.wait_lines(run, INTRO[:-1] + [PROMPT + "?"], "one erased")
        run.pane.key("Escape")
        run.pane.type("q")
        run.pane.key("Enter")
        self.assert_exit(run, 2)
