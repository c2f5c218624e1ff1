"""A paste is one write of many keys: more than the keyboard buffer's 15 reach the program as it
takes them, at the prompt and while it plays, none waiting for a key typed after them."""

from harness import sine, window
from harness.case import E2ECase
from harness.terminal import tmux


class PasteTest(E2ECase):
    def paste(self, run, text):
        """The terminal sends `text` in one write, as a paste (or tmux send-keys -l) does."""
        tmux("send-keys", "-t", run.pane.name, "-l", text)

    def assert_paste_opens(self, name):
        self.data_file(name, sine.samples(4000, 25))
        run = self.start()
        self.wait_prompt(run)
        self.paste(run, name + "\r")
        wid = self.wait_window(run)
        window.press(self.x, wid, "q")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)

    def test_a_name_of_126_characters_pasted_with_its_enter(self):
        # The longest line the prompt takes: a key left behind would open another name.
        self.assert_paste_opens("p" * 122 + ".bin")

    def test_fifteen_characters_and_enter_in_one_write(self):
        # The Enter is the 16th key, one beyond the buffer's room.
        name = "sine-wave15.bin"
        self.assertEqual(len(name), 15)
        self.assert_paste_opens(name)

    def test_fifteen_keys_then_q_while_playing(self):
        self.data_file("sine.bin", sine.samples(4000, 25) * 40)
        run = self.start()
        self.open_window(run, "sine.bin")
        # Keys with no command fill the buffer; the q behind them must still quit.
        self.paste(run, "xyzwvxyzwvxyzwvq")
        self.assert_exit(run, 0)
        self.assert_terminal_restored(run)
