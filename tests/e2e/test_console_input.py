"""Standard input on the terminal itself, with the empty file name: the terminal is the console
device. A read waits for a line typed there (echoed, with the line editing keys), which comes as
its characters and CR LF; a line that starts with Ctrl+Z ends the data. Keys go to that line
while it waits, from the window too: one keyboard."""

from harness import replay, window
from harness.case import E2ECase

LINE = "Lumatrel!"


class ConsoleInputTest(E2ECase):
    def setUp(self):
        super().setUp()
        self.run_ = self.start()  # standard input is the pane's terminal
        self.wait_prompt(self.run_)
        self.run_.pane.key("Enter")
        self.wid = self.wait_window(self.run_)

    def wait_line_on_terminal(self, text, what):
        if self.run_.wait_for_text(lambda lines: text in lines) is None:
            self.fail_terminal(self.run_, what)

    def test_a_typed_line_is_the_data(self):
        # Typed with a slip and an erase: the line as it reads in the end is the data.
        self.run_.pane.type(LINE[:-1] + "x")
        self.run_.pane.key("BSpace")
        self.run_.pane.type(LINE[-1])
        self.run_.pane.key("Enter")
        self.wait_line_on_terminal(LINE, "the typed line is not echoed under the prompt")
        # The read of the next line waits now: the picture holds the line's samples and CR LF,
        # exactly as the same program draws them from those bytes.
        samples = LINE.encode() + b"\r\n"
        expected = replay.picture_after(samples, len(samples))
        self.wait_picture(self.wid, "typed-line", lambda p: replay.mismatches(p, expected))

        # A key in the window goes to the waiting line as well.
        window.press(self.x, self.wid, "x")
        self.wait_line_on_terminal("x", "a key pressed in the window is not on the line")
        self.run_.pane.key("BSpace")
        # Ctrl+Z at the start of a line ends the data; q in the window then quits.
        self.run_.pane.key("C-z")
        self.wait_line_on_terminal("^Z", "Ctrl+Z is not echoed as ^Z")
        self.run_.pane.key("Enter")
        window.press(self.x, self.wid, "q")
        self.assert_exit(self.run_, 0)
        self.assert_window_gone()
        self.assert_terminal_restored(self.run_)
        self.assert_user_screen(self.run_)

    def test_the_break_ends_the_wait(self):
        self.run_.pane.type("abc")
        self.wait_line_on_terminal("abc", "the typed characters are not echoed")
        self.run_.pane.key("C-c")
        self.assert_exit(self.run_, 255)
        self.assert_window_gone()
        self.assert_terminal_restored(self.run_)

    def test_a_close_request_ends_the_wait(self):
        window.request_close(self.x, self.wid)
        self.assert_exit(self.run_, 255)
        self.assert_window_gone()
        self.assert_user_screen(self.run_)
