"""Keys typed before the program has the terminal are read as typed: the terminal's cooked mode
holds them (and turns Enter into a line feed) until the program takes it."""

from harness import sine, window
from harness.case import E2ECase
from harness.program import PROMPT


class TypedAheadTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.data_file("sine.bin", sine.samples(4000, 25))

    def typed_ahead(self, keys):
        """Types `keys` into the shell's terminal before the program starts; run.go() starts
        it."""
        run = self.start(gate=True)
        run.pid()  # the pane's shell runs the start script: it has the terminal, cooked
        run.pane.type(keys)
        return run

    def test_name_and_enter_before_the_prompt(self):
        run = self.typed_ahead("sine.bin")
        run.pane.key("Enter")
        self.assertIsNone(run.prompt_line(), "the program started before the keys were typed")
        run.go()
        wid = self.wait_window(run)
        self.assertIn(PROMPT + "sine.bin", run.pane.lines())
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)

    def test_part_of_the_name_before_the_prompt(self):
        # A line not yet ended is taken too, and the rest typed at the prompt goes on from it.
        run = self.typed_ahead("sine")
        run.go()
        if run.wait_for_text(lambda lines: PROMPT + "sine" in lines) is None:
            self.fail_terminal(run, "the name's start typed ahead is not at the prompt")
        run.pane.type(".bin")
        run.pane.key("Enter")
        wid = self.wait_window(run)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
