// The program's folder in the page: files chosen, dropped or fetched (the demo), kept here and
// put in the program's file system at every start; listed under the screen, each a button that
// starts it. A drop or a pick at the prompt types the first name there, in place of what was typed.
// A name is typed as the PC's characters (its bytes, one a character, as the PC's screen shows
// them); one longer than the prompt's line, or with a character the PC has none for, is refused:
// it could never be typed there whole.
import { PROMPT_LIMIT } from './keys.js';
import { notOnThePc } from './screens.js';

export class Folder {
  // program: { atPrompt(), startWith(name) (types the name at the prompt, a run started anew if
  // need be, and Enter), typeName(name) (at the prompt, in place of the line), writeFile(name,
  // data) }; say(text) tells the user.
  constructor(program, say, { list, label, screen }) {
    this.program = program;
    this.say = say;
    this.list = list;
    this.label = label;
    this.files = new Map();
    document.addEventListener('dragover', (e) => { e.preventDefault(); screen.classList.add('dropping'); });
    document.addEventListener('dragleave', () => screen.classList.remove('dropping'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      screen.classList.remove('dropping');
      this.add(e.dataTransfer.files, true);
    });
  }

  // Every file into a program's file system (at its start).
  writeAll(write) {
    for (const [name, data] of this.files) write(name, data);
  }

  put(name, data, show = true) {
    this.files.set(name, data);
    this.program.writeFile(name, data);
    if (show) this.show();
  }

  async add(fileList, typeFirst) {
    const added = [];
    const refused = [];
    const untypeable = [];
    for (const file of fileList) {
      if ([...file.name].length > PROMPT_LIMIT) {
        refused.push(file.name);
        continue;
      }
      if (notOnThePc(file.name).length > 0) {
        untypeable.push(file.name);
        continue;
      }
      // A folder or an unreadable file among them: the others still come.
      try {
        // The list is made once for them all (a drop of hundreds).
        this.put(file.name, new Uint8Array(await file.arrayBuffer()), false);
        added.push(file.name);
      } catch {
        this.say(`${file.name} could not be read`);
      }
    }
    const more = (list) => (list.length > 1 ? ` and ${list.length - 1} more` : '');
    const lines = [];
    if (refused.length > 0) {
      const first = [...refused[0]];
      lines.push(`Not added: ${first.slice(0, 24).join('')}\u2026 (${first.length} characters)${more(refused)}: ` +
        `the prompt takes names of at most ${PROMPT_LIMIT} characters; rename the file to open it`);
    }
    if (untypeable.length > 0) {
      const shown = notOnThePc(untypeable[0]).map((c) => (c < ' ' ? `U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}` : c));
      lines.push(`Not added: ${untypeable[0]}${more(untypeable)}: the PC's characters have no ${shown.join(' ')}, ` +
        'so the prompt cannot take the name; rename the file to open it');
    }
    if (lines.length > 0) this.say(lines.join('. '));
    if (added.length === 0) return;
    this.show();
    if (typeFirst && this.program.atPrompt()) this.program.typeName(added[0]);
  }

  startWith(name) { this.program.startWith(name); }

  show() {
    this.list.replaceChildren(...[...this.files.keys()].map((name) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = name;
      button.title = `Start ${name}`;
      button.addEventListener('click', () => this.startWith(name));
      item.append(button);
      return item;
    }));
    this.label.hidden = this.files.size === 0;
  }
}
