// The program's folder in the page: files chosen, dropped or fetched (the demo), kept here and
// put in the program's file system at every start; listed under the screen, each a button that
// starts it. A drop or a pick at the prompt types the first name there, in place of what was typed.
// A name longer than the prompt's line (in the bytes typed for it) is refused: it could never be
// typed there whole.
import { PROMPT_LIMIT } from './keys.js';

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
    for (const file of fileList) {
      if (new TextEncoder().encode(file.name).length > PROMPT_LIMIT) {
        refused.push(file.name);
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
    if (refused.length > 0) {
      const first = [...refused[0]];
      this.say(`Not added: ${first.slice(0, 24).join('')}\u2026 (${new TextEncoder().encode(refused[0]).length} bytes)` +
        `${refused.length > 1 ? ` and ${refused.length - 1} more` : ''}: the prompt takes names of at most ` +
        `${PROMPT_LIMIT} bytes; rename the file to open it`);
    }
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
