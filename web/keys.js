// The page's keys for the program: key events by physical code, keys without a code (touch
// keyboards) by their `key`, text from a touch keyboard or an input method, paste at the prompt,
// the on-screen key pad, and where the keyboard belongs: to the program while the screen has the
// focus, to the page's buttons otherwise, and the line that says which.
import { ALT, CTRL, SHIFT } from './key-facts.js';

// The prompt's line takes at most this many characters: a paste types no more.
export const PROMPT_LIMIT = 126;

// KeyboardEvent.key names that are the same as the code of the key that sends them.
const NAMED_KEYS = new Set(['Enter', 'Backspace', 'Tab', 'Escape', 'Delete', 'Insert', 'Home', 'End',
  'PageUp', 'PageDown', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Pause',
  ...Array.from({ length: 12 }, (_, i) => `F${i + 1}`)]);

// The US key of a printable character, for a key event that came without a code.
const PUNCTUATION = {
  ' ': ['Space', false], '-': ['Minus', false], '_': ['Minus', true], '=': ['Equal', false],
  '+': ['Equal', true], '[': ['BracketLeft', false], '{': ['BracketLeft', true],
  ']': ['BracketRight', false], '}': ['BracketRight', true], '\\': ['Backslash', false],
  '|': ['Backslash', true], ';': ['Semicolon', false], ':': ['Semicolon', true],
  "'": ['Quote', false], '"': ['Quote', true], ',': ['Comma', false], '<': ['Comma', true],
  '.': ['Period', false], '>': ['Period', true], '/': ['Slash', false], '?': ['Slash', true],
  '`': ['Backquote', false], '~': ['Backquote', true], '!': ['Digit1', true], '@': ['Digit2', true],
  '#': ['Digit3', true], $: ['Digit4', true], '%': ['Digit5', true], '^': ['Digit6', true],
  '&': ['Digit7', true], '*': ['Digit8', true], '(': ['Digit9', true], ')': ['Digit0', true],
};
export function usKeyOf(c) {
  if (/^[a-z]$/.test(c)) return [`Key${c.toUpperCase()}`, false];
  if (/^[A-Z]$/.test(c)) return [`Key${c}`, true];
  if (/^[0-9]$/.test(c)) return [`Digit${c}`, false];
  return PUNCTUATION[c] || null;
}

// Text as the prompt can take it: printable characters only, at most the line's limit.
export function promptText(text) {
  return [...text.replace(/[\u0000-\u001f\u007f-\u009f]/g, '')].slice(0, PROMPT_LIMIT).join('');
}

const NUM_LOCK = 8, REPEAT = 16;

// program: { running(), atPrompt(), key(code, key, mods) -> 0 not ours | 1 taken | 2 full screen
// | 3 the strip, type(text), fullScreen(), toggleStrip() }; the screen element, its typing field,
// the two key pads, the line that says where keys go, the button that the keyboard leaves for.
export class Keys {
  constructor(program, { screen, typing, keypad, hostpad, keysTo, firstButton, touch }) {
    this.program = program;
    this.screen = screen;
    this.typing = typing;
    this.keysTo = keysTo;
    this.touch = touch;
    this.firstButton = firstButton;
    window.addEventListener('keydown', (e) => this.onKeyDown(e), true);
    // Touch keyboards and input methods: what keydown did not take arrives as text.
    // A composition (a phone's word being formed, an input method's syllables) is typed as it
    // grows: what changed at its end is erased and typed again, so the line ends as composed.
    this.composed = null;
    typing.addEventListener('beforeinput', (e) => this.onBeforeInput(e));
    typing.addEventListener('compositionstart', () => { this.composed = ''; });
    typing.addEventListener('compositionupdate', (e) => this.compose(e.data || ''));
    typing.addEventListener('compositionend', (e) => {
      this.compose(e.data || '');
      this.composed = null;
      typing.value = '';
    });
    typing.addEventListener('input', () => { if (this.composed === null) typing.value = ''; });
    document.addEventListener('paste', (e) => this.onPaste(e), true);
    // A click or a tap on the screen lands on the typing field, which covers it; whatever else
    // in it takes the focus (the terminal widget's own field) hands it on, so the keyboard stays
    // with the program.
    screen.addEventListener('focusin', (e) => { if (e.target !== typing) this.focus(); });
    document.addEventListener('focusin', () => this.sayWhere());
    document.addEventListener('focusout', () => this.sayWhere());
    // The pads do not take the focus from the screen, so typing goes on where it was.
    for (const button of keypad.querySelectorAll('button')) {
      button.addEventListener('pointerdown', (e) => e.preventDefault());
      button.addEventListener('click', () => this.padKey(button.dataset.key));
    }
    for (const button of hostpad.querySelectorAll('button')) {
      button.addEventListener('pointerdown', (e) => e.preventDefault());
      button.addEventListener('click', () => this.hostKey(button.dataset.code, Number(button.dataset.mods)));
    }
  }

  // The line that says where keys go: the program's while it runs and has the keyboard.
  sayWhere() {
    const program = this.program.running() && this.programHasKeys();
    const text = program ? 'Keys go to the program'
      : this.program.running() ? `Keys go to the page's buttons: ${this.touch ? 'tap' : 'click'} the screen to give them to the program`
        : 'Keys go to the page\'s buttons (the program has ended)';
    if (this.keysTo.textContent !== text) this.keysTo.textContent = text;
    this.keysTo.classList.toggle('page', !program);
  }

  compose(text) {
    if (this.composed === null) return;
    const was = [...this.composed], now = [...text];
    let same = 0;
    while (same < was.length && same < now.length && was[same] === now[same]) ++same;
    this.composed = text;
    if (!this.program.running()) return;
    const typed = '\b'.repeat(was.length - same) + now.slice(same).join('').replace(/[\u0000-\u001f\u007f]/g, '');
    if (typed) this.program.type(typed);
  }

  // The program has the keyboard: the screen or its typing field has the focus, or nothing does.
  programHasKeys() {
    const at = document.activeElement;
    return !at || at === document.body || this.screen.contains(at);
  }

  focus() {
    if (document.activeElement !== this.typing) this.typing.focus({ preventScroll: true });
  }

  onKeyDown(event) {
    const p = this.program;
    if (!p.running()) return;
    // An input method composing: its keys are its own.
    if (event.isComposing || event.keyCode === 229) return;
    const hostKey = /^F1[12]$/.test(event.code || event.key);
    if (!this.programHasKeys() && !hostKey) return;
    // Ctrl+Shift+F11 (nothing on a PC keyboard, no host key): the keyboard goes to the page's
    // buttons.
    if (event.code === 'F11' && event.shiftKey && event.ctrlKey && !event.altKey) {
      event.preventDefault();
      this.firstButton().focus();
      return;
    }
    // Ctrl+V and Shift+Insert at the prompt are the browser's paste (a paste event follows).
    const name = event.code || event.key;
    const pasteKey = (event.ctrlKey && !event.altKey && (name === 'KeyV' || name === 'v' || name === 'V'))
      || (event.shiftKey && name === 'Insert');
    if (pasteKey && p.atPrompt()) return;
    const mods = (event.shiftKey ? SHIFT : 0) | (event.ctrlKey ? CTRL : 0) | (event.altKey ? ALT : 0) |
      (event.getModifierState('NumLock') ? NUM_LOCK : 0) | (event.repeat ? REPEAT : 0);
    let taken = 0;
    if (event.code) {
      taken = p.key(event.code, event.key, mods);
    } else if (NAMED_KEYS.has(event.key)) {
      taken = p.key(event.key, event.key, mods);
    } else if ([...event.key].length === 1) {
      // A touch keyboard's letter: as the US key that types it (Ctrl and Alt with it too).
      const us = usKeyOf(event.key);
      if (us && (event.ctrlKey || event.altKey)) {
        taken = p.key(us[0], event.key, mods | (us[1] ? SHIFT : 0));
      } else {
        p.type(event.key);
        taken = 1;
      }
    }
    if (taken === 0) return;
    event.preventDefault();
    event.stopPropagation();
    this.act(taken);
  }

  // What the page itself does for a host key the program handed back.
  act(taken) {
    if (taken === 2) this.program.fullScreen();
    if (taken === 3) this.program.toggleStrip();
  }

  // A host pad's button: its key, as pressed.
  hostKey(code, mods) {
    if (this.program.running()) this.act(this.program.key(code, code, mods));
  }

  onBeforeInput(event) {
    // A composition's steps cannot be refused: compose() types them.
    if (event.isComposing || event.inputType === 'insertCompositionText') return;
    event.preventDefault();
    if (!this.program.running()) return;
    switch (event.inputType) {
      case 'insertText':
      case 'insertReplacementText':
        if (event.data) this.typeText(event.data);
        break;
      case 'insertLineBreak':
      case 'insertParagraph':
        this.program.type('\r');
        break;
      case 'deleteContentBackward':
        this.program.type('\b');
        break;
      default:
        break;  // paste comes as a paste event
    }
  }

  typeText(text) {
    if (this.program.running()) this.program.type(text.replace(/[\u0000-\u001f\u007f]/g, ''));
  }

  onPaste(event) {
    if (!this.programHasKeys()) return;
    event.preventDefault();
    const p = this.program;
    if (!p.running() || !p.atPrompt()) return;
    const text = promptText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
    if (text) p.type(text);
  }

  padKey(name) {
    const p = this.program;
    if (!p.running()) return;
    if (name === 'Enter') {
      p.key('Enter', 'Enter', 0);
      return;
    }
    const [code, shift] = usKeyOf(name);
    p.key(code, name, shift ? SHIFT : 0);
  }
}
