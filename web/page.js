// The page around the program: starts it (lumatrel.js, built from the same sources as the
// desktop program, over the browser host), hands it the page's keys and files, answers its
// waits, shows how it ended and runs it again; draws nothing while the tab is hidden.
import { Folder } from './folder.js';
import { indexedPng } from './indexed-png.js';
import { fillHostPad, fillKeysList, fillProgramPad } from './key-lists.js';
import { Keys } from './keys.js';
import { KINDS, LiveInput } from './live-input.js';
import { Picture, TextScreen } from './screens.js';
import { SeekBar } from './seek-bar.js';
import { StripView } from './strip-view.js';
import { PageSound } from './sound.js';

const $ = (id) => document.getElementById(id);
const screenBox = $('screen');
const stage = $('stage');
const textScreen = new TextScreen($('text-screen'));
const picture = new Picture($('picture'));
const stripView = new StripView($('status-strip'));
const seekBar = new SeekBar($('seek'), (fraction) => {
  if (!live()) return;
  program._lumatrel_seek_to(fraction);
  news();
});
fillKeysList($('keys-list'));
fillProgramPad($('keypad'));
fillHostPad($('hostpad'));
const DEMO = 'VOICE.VOC';

// The pace as on the desktop (?pace=N|full); scripted runs for tests (?passes=N&hold=P,P...), as
// the replay tool's --passes and keys at passes. The program checks the values (page.notice).
const query = new URLSearchParams(location.search);
const programArguments = [];
if (query.has('pace')) programArguments.push('--pace', query.get('pace'));
if (query.has('passes')) programArguments.push('--passes', query.get('passes'));
for (const p of (query.get('hold') ?? '').split(',').filter((p, i, all) => p || all.length > 1)) {
  programArguments.push('--hold', p);
}
// What an empty name reads (?listen=mic|playing), as the desktop's --listen; the page's own word.
const listenWord = query.get('listen') || 'mic';
const listenKind = Object.hasOwn(KINDS, listenWord) ? listenWord : 'mic';
const listenComplaint = listenKind === listenWord ? []
  : [`The address's listen=${listenWord} is neither mic nor playing: an empty name reads the microphone.`];

const FOLDER = '/files';

// A task of its own for the browser's queue, without the clamping of nested timers.
const channel = new MessageChannel();
const soonTasks = [];
channel.port1.onmessage = () => soonTasks.shift()();
function soon(task) {
  soonTasks.push(task);
  channel.port2.postMessage(0);
}

let program = null;  // the running instance
let running = false;
let pendingWait = null;
let liveInput = null;
let sawGraphics = false;
let startName = null;  // to type at the next prompt, and Enter
let complaints = [];   // the page's address, as the program read it
const sound = new PageSound((text) => say(text));

function say(text) {
  $('status').textContent = complaints.concat(text ? [text] : []).join(' ');
  $('status').classList.toggle('complaint', complaints.length > 0);
}

// What the strip under the picture says until the program's own line comes: the file and the
// pace as in the title, and what the run is doing.
let titleText = '';
let stripFromProgram = false;
function runState() {
  if (!running) return lumatrel.ended ? $('end-text').textContent : '';
  if (!program || program._lumatrel_at_prompt()) return 'At the prompt';
  return document.hidden ? 'Running (the tab is hidden)' : 'Running';
}
function showStrip() {
  if (stripFromProgram) return;
  stripView.show([titleText, runState()].filter(Boolean).join(' \u00b7 '));
}

// Something the waiting program may want: a key, microphone data, a hold let go.
function news() {
  const wait = pendingWait;
  if (wait && wait.onNews) soon(wait.done);
}

// `task` after `ms`; returns what cancels it. In a hidden tab the worker's timer keeps time.
const timerWorker = typeof Worker === 'undefined' ? null : new Worker(new URL('./timer-worker.js', import.meta.url));
const workerTasks = new Map();
let nextWorkerTask = 1;
if (timerWorker) {
  timerWorker.onmessage = ({ data }) => {
    const task = workerTasks.get(data);
    workerTasks.delete(data);
    if (task) task();
  };
}
function later(task, ms) {
  if (!document.hidden || !timerWorker) {
    const timer = setTimeout(task, ms);
    return () => clearTimeout(timer);
  }
  const id = nextWorkerTask++;
  workerTasks.set(id, task);
  timerWorker.postMessage({ id, ms });
  return () => workerTasks.delete(id);
}

function startWait(wakeUp, onNews) {
  const wait = { onNews, cancel: () => {} };
  wait.done = () => {
    if (pendingWait !== wait) return;
    pendingWait = null;
    wait.cancel();
    wakeUp();
  };
  pendingWait = wait;
  return wait;
}

// Returns whether the picture can be shown (a canvas that draws).
function showGraphics(on) {
  if (on && !picture.context) return false;
  $('picture').hidden = !on;
  $('text-screen').hidden = on;
  // A hidden cursor's blink would still cost the page a style pass twice a second.
  textScreen.blink(!on);
  if (on) sawGraphics = true;
  fit();
  return true;
}

// The display's refresh rate, from the intervals of the page's first frames (the median, so a
// slow first frame does not count).
let refreshHz = 60;
{
  const times = [];
  const frame = (t) => {
    times.push(t);
    if (times.length < 12) { requestAnimationFrame(frame); return; }
    const gaps = times.slice(1).map((x, i) => x - times[i]).sort((a, b) => a - b);
    const gap = gaps[Math.floor(gaps.length / 2)];
    if (gap > 2 && gap < 100) refreshHz = 1000 / gap;
  };
  requestAnimationFrame(frame);
}

// The screens follow the room the screen box has.
let fittedRatio = 0;
function fit() {
  const box = screenBox.getBoundingClientRect();
  fittedRatio = window.devicePixelRatio || 1;
  picture.fit(box.width, box.height, fittedRatio);
  textScreen.fit(box.width, box.height);
}
new ResizeObserver(fit).observe(screenBox);
// A change of the device pixel ratio (a zoom, another display): refitted, and watched anew at
// the new ratio, for the next change. Where no event comes (headless Chromium's emulated
// ratio sends none), the next picture shown notices it.
function watchRatio() {
  const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
  query.addEventListener?.('change', () => {
    fit();
    watchRatio();
  }, { once: true });
}
watchRatio();

// The program's picture in its memory is current whatever was drawn: on the tab's return it
// goes on the canvas whole, a run that ended meanwhile included.
let owedPicture = null;
document.addEventListener('visibilitychange', () => {
  if (!document.hidden && owedPicture) {
    const { memory, at } = owedPicture;
    owedPicture = null;
    if (memory.buffer.byteLength > 0) {
      picture.present(memory, at, 0, 480);
      ++lumatrel.frames;
    }
  }
  showStrip();
});

const page = {
  wait(ms, onNews, wakeUp) {
    const wait = startWait(wakeUp, onNews);
    if (startName !== null && program && program._lumatrel_at_prompt()) {
      // A file started by a click: its name at the prompt, and Enter.
      const name = startName;
      startName = null;
      typeForUser(`\x1b${name}\r`);
    }
    if (ms <= 0) soon(wait.done);
    else wait.cancel = later(wait.done, ms);
  },
  refreshHz: () => refreshHz,
  text(bytes) { textScreen.write(bytes); },
  showGraphics,
  present(memory, at, firstRow, rows) {
    // A hidden tab draws nothing; the picture comes whole when it shows again.
    if (document.hidden) {
      owedPicture = { memory, at };
      return;
    }
    if ((window.devicePixelRatio || 1) !== fittedRatio) fit();
    picture.present(memory, at, firstRow, rows);
    ++lumatrel.frames;
  },
  micStart() { liveInput.start(); },
  soundStart: (rate) => sound.start(rate),
  sound: (slots, release) => sound.feed(slots, release),
  soundStop: () => sound.stop(),
  micReadable() { return liveInput.readable(); },
  held(pass) { lumatrel.held = pass; },
  // What the host shows of itself: the file, the pace and its keys, a wait for data.
  title(text) {
    document.title = text;
    titleText = text.replace(/^Lumatrel( - )?/, '');
    showStrip();
  },
  strip(text, bar) {
    stripFromProgram = true;
    stripView.show(text);
    seekBar.show(bar);
  },
  // Shift+F12: the picture as shown, downloaded as `name` (the browser's download folder).
  async savePicture(indices, name) {
    const png = await indexedPng(indices);
    lumatrel.saved = { name, png };
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([png], { type: 'image/png' }));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  },
  notice(text) {
    complaints.push(text);
    say($('status').textContent);
  },
  ended(code, ending) { finish(code, ending); },
};

const ENDINGS = {
  quit: 'Lumatrel ended (Q)',
  error: 'Lumatrel ended with a run-time error (its report is above)',
  break: 'Lumatrel was stopped (Ctrl+Break)',
  graphics: 'Lumatrel could not start its graphics',
  passes: 'The scripted run ended',
};

function finish(code, ending) {
  running = false;
  // The program's memory is its own no longer once it returns: the owed picture is kept here.
  if (owedPicture) {
    const { memory, at } = owedPicture;
    owedPicture = { memory: memory.slice(at, at + 640 * 480 * 4), at: 0 };
  }
  pendingWait = null;
  if (liveInput) liveInput.stop();
  if (sound.on) sound.stop();
  lumatrel.ended = { code, ending };
  showGraphics(false);
  $('end-text').textContent = `${ENDINGS[ending] || ending}: exit code ${code}.`;
  $('last-picture').hidden = !sawGraphics;
  $('last-picture').textContent = 'Show the last picture';
  $('end').hidden = false;
  $('stop').disabled = true;
  seekBar.show(-1);
  showStrip();
  keys.sayWhere();
  // A file clicked while a run was on: the next run starts with it.
  if (startName !== null) {
    start();
    return;
  }
  $('again').focus();
}

let keyText = 0;  // a buffer in the program's memory for a key's two names

function writeString(text, at, size) { program.stringToUTF8(text, at, size); }

function start() {
  $('end').hidden = true;
  $('stop').disabled = false;
  lumatrel.ended = null;
  lumatrel.held = null;
  lumatrel.frames = 0;
  document.title = 'Lumatrel';
  titleText = '';
  stripFromProgram = false;
  complaints = [...listenComplaint];
  owedPicture = null;
  sawGraphics = false;
  // The last run's instance answers nothing of this one (the strip's "At the prompt").
  program = null;
  seekBar.show(-1);
  textScreen.reset();
  picture.clear();
  showGraphics(false);
  liveInput = new LiveInput(say, listenKind);
  liveInput.onData = news;
  say('');
  running = true;
  showStrip();
  keys.focus();
  createLumatrel({
    page,
    arguments: programArguments,
    stdin: () => {
      const b = liveInput.next();
      if (lumatrel.taken && typeof b === 'number') lumatrel.taken.push(b);
      return b;
    },
    // The run-time error report goes to standard output: shown where a program's output shows.
    stdout: (c) => { if (c !== null && c !== undefined) textScreen.write([c]); },
    stderr: (c) => { if (c !== null && c !== undefined) console.log(String.fromCharCode(c)); },
    preRun: [(m) => {
      program = m;
      keys.sayWhere();
      m.FS.mkdir(FOLDER);
      m.FS.chdir(FOLDER);
      folder.writeAll((name, data) => m.FS.writeFile(name, data));
      keyText = m._malloc(128);
    }],
  });
}

// Text typed for the user, byte by byte as the US keys that type it ("\r" Enter, "\x1b" Esc,
// "\b" Backspace).
function typeForUser(text) {
  const size = program.lengthBytesUTF8(text) + 1;
  const at = program._malloc(size);
  writeString(text, at, size);
  program._lumatrel_type(at);
  program._free(at);
  news();
}

const live = () => running && program !== null;
const atPrompt = () => live() && program._lumatrel_at_prompt() === 1;

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen().catch(() => {});
}

// A touch screen: the key pads shown, a Keyboard button, "tap" in the page's words.
const touch = window.matchMedia('(any-pointer: coarse)').matches;
const keys = new Keys({
  running: live,
  atPrompt,
  key(code, key, mods) {
    writeString(code, keyText, 64);
    writeString(key, keyText + 64, 64);
    const taken = program._lumatrel_key(keyText, keyText + 64, mods);
    if (taken !== 0) news();
    return taken;
  },
  type: (text) => typeForUser(text),
  fullScreen: toggleFullScreen,
  toggleStrip: () => { $('status-strip').hidden = !$('status-strip').hidden; },
}, { screen: screenBox, typing: $('typing'), keypad: $('keypad'), hostpad: $('hostpad'), keysTo: $('keys-to'),
  touch,
  firstButton: () => $('stop').disabled ? $('choose') : $('stop') });

const folder = new Folder({
  atPrompt,
  // At the prompt the name replaces what was typed; a run past it is stopped and a new one
  // started with the name.
  startWith(name) {
    if (atPrompt()) {
      typeForUser(`\x1b${name}\r`);
    } else {
      startName = name;
      if (live()) {
        program._lumatrel_break();
        news();
      } else {
        start();
      }
    }
    keys.focus();
  },
  typeName(name) {
    typeForUser(`\x1b${name}`);
    keys.focus();
  },
  writeFile(name, data) { if (live()) program.FS.writeFile(`${FOLDER}/${name}`, data); },
}, say, { list: $('file-list'), label: $('folder-label'), screen: screenBox });

$('choose').addEventListener('click', () => $('files').click());
$('files').addEventListener('change', (e) => {
  folder.add(e.target.files, true);
  e.target.value = '';
});
$('demo').addEventListener('click', async () => {
  try {
    const response = await fetch(DEMO);
    if (!response.ok) throw new Error(`${response.status}`);
    folder.put(DEMO, new Uint8Array(await response.arrayBuffer()));
  } catch {
    say('This build has no demo recording (espeak-ng and sox make it)');
    return;
  }
  folder.startWith(DEMO);
});

$('stop').addEventListener('click', () => {
  if (!live()) return;
  program._lumatrel_break();
  news();
});
$('again').addEventListener('click', start);
$('last-picture').addEventListener('click', () => {
  const show = $('picture').hidden;
  showGraphics(show);
  $('last-picture').textContent = show ? 'Show the text screen' : 'Show the last picture';
});

// The key pad where no keyboard is likely (a touch screen), and a button that brings up the
// touch keyboard; either can be had anywhere.
function showKeypad(on) {
  $('keypad').hidden = !on;
  $('hostpad').hidden = !on;
  $('show-keypad').setAttribute('aria-pressed', String(on));
}
showKeypad(touch);
$('show-keyboard').hidden = !touch;
$('show-keypad').addEventListener('click', () => showKeypad($('keypad').hidden));
$('show-keyboard').addEventListener('click', () => keys.focus());
$('show-keys').addEventListener('click', () => {
  const open = $('keys').hidden;
  $('keys').hidden = !open;
  $('show-keys').setAttribute('aria-expanded', String(open));
});

// What tests read and do.
const lumatrel = {
  held: null,
  ended: null,
  frames: 0,  // pictures shown
  saved: null,  // the last picture saved: {name, png (its bytes)}
  taken: null,  // made an array, it gathers the bytes the program reads from standard input
  release() {
    lumatrel.held = null;
    program._lumatrel_release();
    news();
  },
  passes: () => (program ? program._lumatrel_passes() : 0),
  screen: () => textScreen.lines(),
  // The canvas, one hex digit a pixel: its colour's palette index ('?' for any other colour).
  pixels: () => picture.indices(),
  graphicsShown: () => !$('picture').hidden,
};
lumatrel.sound = sound;
window.lumatrel = lumatrel;

start();
