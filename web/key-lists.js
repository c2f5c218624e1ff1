// The Keys list and the two key pads (the program's keys, the host's), made from key-facts.js.
import { HOST_KEYS, PAGE_KEYS, PROGRAM_KEYS } from './key-facts.js';

function button(label, title, data) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = label;
  b.title = title;
  Object.assign(b.dataset, data);
  return b;
}

export function fillKeysList(list) {
  list.replaceChildren(...[...PROGRAM_KEYS, ...HOST_KEYS, ...PAGE_KEYS].flatMap(({ chord, words }) => {
    const dt = document.createElement('dt');
    dt.textContent = chord;
    const dd = document.createElement('dd');
    dd.textContent = words;
    return [dt, dd];
  }));
}

export function fillProgramPad(pad) {
  pad.replaceChildren(...PROGRAM_KEYS.flatMap(({ pad: keys }) =>
    keys.map(([label, key, title]) => button(label, title, { key }))));
}

export function fillHostPad(pad) {
  pad.replaceChildren(...HOST_KEYS.map(({ chord, words, pad: label, code, mods }) =>
    button(label, `${chord}: ${words}`, { code, mods: String(mods) })));
}
