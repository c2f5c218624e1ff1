// The page's keys in one place: each chord, what it does (the Keys list's words) and, for those a
// touch screen has as buttons, the button's label and the key it sends. The Keys list and the two
// key pads are made from these tables (key-lists.js); the program's host-key table decides what
// each host chord does.

export const SHIFT = 1, CTRL = 2, ALT = 4;

// The program's keys, as a PC keyboard gives them. pad: [label, key (a character or Enter), title].
export const PROGRAM_KEYS = [
  { chord: '1 \u2026 0', words: 'speed (1 fastest)',
    pad: [['1', '1', 'Speed: fastest'], ...'2345678'.split('').map((d) => [d, d, `Speed ${d}`]),
      ['9', '9', 'Speed 9'], ['0', '0', 'Speed: slowest']] },
  { chord: '+ \u2212', words: 'more, fewer nodes', pad: [['+ nodes', '+', 'More nodes'], ['\u2212 nodes', '-', 'Fewer nodes']] },
  { chord: 'T B', words: 'top, bottom panel on/off', pad: [['Top', 't', 'Top panel on/off'], ['Bottom', 'b', 'Bottom panel on/off']] },
  { chord: 'M C', words: 'mono/stereo, colour', pad: [['Mode', 'm', 'Mono/stereo'], ['Colour', 'c', 'Colour']] },
  { chord: 'P Q', words: 'pause, quit', pad: [['Pause', 'p', 'Pause'], ['Quit', 'q', 'Quit']] },
  { chord: 'Enter', words: 'ends the name at the prompt', pad: [['Enter', 'Enter', 'Enter']] },
];

// The host's keys: they give the program nothing. code and mods: the key a button sends.
export const HOST_KEYS = [
  { chord: 'F11, Alt+Enter', words: 'full screen', pad: 'Full screen', code: 'F11', mods: 0 },
  { chord: 'Shift+F11', words: 'the strip under the picture on/off', pad: 'Strip', code: 'F11', mods: SHIFT },
  { chord: 'Ctrl+F11', words: 'slower pace', pad: 'Slower', code: 'F11', mods: CTRL },
  { chord: 'Ctrl+F12', words: 'faster pace', pad: 'Faster', code: 'F12', mods: CTRL },
  { chord: 'Alt+F11', words: '5 s back in the file', pad: '\u2212 5 s', code: 'F11', mods: ALT },
  { chord: 'Alt+F12', words: '5 s on in the file', pad: '+ 5 s', code: 'F12', mods: ALT },
  { chord: 'F12', words: 'sound on/off', pad: 'Sound', code: 'F12', mods: 0 },
  { chord: 'Shift+F12', words: 'save the picture (a download)', pad: 'Save picture', code: 'F12', mods: SHIFT },
];

// The page's own keys.
export const PAGE_KEYS = [
  { chord: 'Ctrl+Pause, Stop', words: 'Ctrl+Break' },
  { chord: 'Ctrl+Shift+F11', words: 'the keyboard to the page\u2019s buttons (a click or tap on the screen gives it back)' },
];
