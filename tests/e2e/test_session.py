"""A whole session: intro and prompt, a name typed with an edit, the window and its layout, q."""

from harness import layout, sine, strip, window
from harness.case import E2ECase
from harness.program import PROMPT


class SessionTest(E2ECase):
    def test_prompt_edit_window_layout_and_quit(self):
        self.data_file("sine.bin", sine.samples(4000, 25))
        run = self.start()
        self.assert_intro(self.wait_prompt(run))
        self.assertEqual(run.prompt_line(), PROMPT, "the prompt line has more than the prompt")

        # A slip corrected with Backspace: the program must open the name as it reads in the end.
        run.pane.type("sinx")
        run.pane.key("BSpace")
        run.pane.type("e.bin")
        if run.wait_for_text(lambda lines: PROMPT + "sine.bin" in lines) is None:
            self.fail_terminal(run, "the edited name is not on the prompt line")
        run.pane.key("Enter")

        wid = self.wait_window(run)
        self.assertEqual(window.geometry(self.x, wid)[2:], strip.window_size(2),
                         "the window is not 640x480 and the strip at the largest whole scale (2)")
        self.assert_terminal_raw(run)
        picture = self.wait_picture(wid, "layout", layout.probe_mismatches)
        unsharp = picture.unsharp_blocks()
        if unsharp:
            self.fail_picture(picture.image, [f"block of screen pixel {p} is not one colour"
                                              for p in unsharp])

        # The status as it starts: speed 500 (three characters, the last two alike), and a
        # value in every row.
        rows = layout.status_rows(picture)
        speed = layout.glyphs(rows["speed"])
        if not (len(speed) == 3 and speed[1] == speed[2] and speed[0] != speed[1]):
            self.fail_picture(picture.image, ["the speed value is not drawn as 500:\n"
                                              + layout.shape_text(rows["speed"])])
        for name, pixels in rows.items():
            if not pixels:
                self.fail_picture(picture.image, [f"no {name} value in the status panel"])

        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(run)
        self.assertEqual(run.stdout(), b"", "the program wrote to standard output")
