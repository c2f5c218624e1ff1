// The page around the program: starts it (lumatrel.js, built from the same sources as the
// desktop program, over the browser host), hands it the page's keys and files, answers its
// waits, shows how it ended and runs it again.
import { Microphone } from './microphone.js';
import { Picture, TextScreen } from './screens.js';

const $ = (id) => document.getElementById(id);
const screenBox = $('screen');
const textScreen = new TextScreen($('text-screen'));
const picture = new Picture($('picture'));

// The pace as on the desktop (?pace=N|full); scripted runs for tests (?passes=N&hold=P,P...), as
// the replay tool's --passes and keys at passes.
const query = new URLSearchParams(location.search);
const programArguments = [];
if (query.has('pace')) programArguments.push('--pace', query.get('pace'));
if (query.has('passes')) programArguments.push('--passes', query.get('passes'));
for (const p of (query.get('hold') || '').split(',').filter(Boolean)) programArguments.push('--hold', p);

// Files chosen or dropped: kept here, and put in the program's folder at every start.
const files = new Map();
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
let microphone = null;
let sawGraphics = false;

function say(text) { $('status').textContent = text; }

// Something the waiting program may want: a key, microphone data, a hold let go.
function news() {
  const wait = pendingWait;
  if (wait && wait.onNews) soon(wait.done);
}

function startWait(wakeUp, onNews) {
  const wait = { onNews, timer: 0, frame: 0 };
  wait.done = () => {
    if (pendingWait !== wait) return;
    pendingWait = null;
    clearTimeout(wait.timer);
    if (wait.frame) cancelAnimationFrame(wait.frame);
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

function fit() {
  const box = screenBox.getBoundingClientRect();
  picture.fit(box.width, box.height);
}
window.addEventListener('resize', fit);

const page = {
  wait(ms, onNews, wakeUp) {
    const wait = startWait(wakeUp, onNews);
    if (ms <= 0) soon(wait.done);
    else wait.timer = setTimeout(wait.done, ms);
  },
  refreshHz: () => refreshHz,
  text(bytes) { textScreen.write(bytes); },
  showGraphics,
  present(indices, firstRow, rows) {
    picture.present(indices, firstRow, rows);
    ++lumatrel.frames;
  },
  micStart() { microphone.start(); },
  micReadable() { return microphone.readable(); },
  held(pass) { lumatrel.held = pass; },
  // What the host shows of itself: the file, the pace and its keys, a wait for data.
  title(text) {
    document.title = text;
    $('host-line').textContent = text.replace(/^Lumatrel( - )?/, '');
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
  if (microphone) microphone.stop();
  lumatrel.ended = { code, ending };
  showGraphics(false);
  $('end-text').textContent = `${ENDINGS[ending] || ending}: exit code ${code}.`;
  $('last-picture').hidden = !sawGraphics;
  $('end').hidden = false;
  $('stop').disabled = true;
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
  $('host-line').textContent = '';
  sawGraphics = false;
  textScreen.reset();
  picture.clear();
  showGraphics(false);
  microphone = new Microphone(say);
  microphone.onData = news;
  say('');
  running = true;
  createLumatrel({
    page,
    arguments: programArguments,
    stdin: () => microphone.next(),
    // The run-time error report goes to standard output: shown where a program's output shows.
    stdout: (c) => { if (c !== null && c !== undefined) textScreen.write([c]); },
    stderr: (c) => { if (c !== null && c !== undefined) console.log(String.fromCharCode(c)); },
    preRun: [(m) => {
      program = m;
      m.FS.mkdir(FOLDER);
      m.FS.chdir(FOLDER);
      for (const [name, data] of files) m.FS.writeFile(name, data);
      keyText = m._malloc(128);
    }],
  });
}

// Keys by physical position, through the PC keyboard's table in the program; the host's own
// keys (the pace, full screen) from the same table.
function onKeyDown(event) {
  if (!running || !program) return;
  const mods = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
    (event.getModifierState('NumLock') ? 8 : 0) | (event.repeat ? 16 : 0);
  writeString(event.code, keyText, 64);
  writeString(event.key, keyText + 64, 64);
  const taken = program._lumatrel_key(keyText, keyText + 64, mods);
  if (taken === 0) return;
  event.preventDefault();
  event.stopPropagation();
  if (taken === 2) toggleFullScreen();
  news();
}
window.addEventListener('keydown', onKeyDown, true);

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else screenBox.requestFullscreen().catch(() => {});
}
document.addEventListener('fullscreenchange', () => setTimeout(fit, 50));

function typeForUser(text) {
  const size = program.lengthBytesUTF8(text) + 1;
  const at = program._malloc(size);
  writeString(text, at, size);
  program._lumatrel_type(at);
  program._free(at);
  news();
}

async function addFiles(list, typeName) {
  const added = [];
  for (const file of list) {
    const data = new Uint8Array(await file.arrayBuffer());
    files.set(file.name, data);
    if (program && running) program.FS.writeFile(`${FOLDER}/${file.name}`, data);
    added.push(file.name);
  }
  if (added.length === 0) return;
  say(`In the program's folder: ${[...files.keys()].join(', ')}`);
  if (typeName && running && program && program._lumatrel_at_prompt()) typeForUser(added[0]);
}

$('files').addEventListener('change', (e) => { addFiles(e.target.files, false); e.target.value = ''; });
document.addEventListener('dragover', (e) => { e.preventDefault(); screenBox.classList.add('dropping'); });
document.addEventListener('dragleave', () => screenBox.classList.remove('dropping'));
document.addEventListener('drop', (e) => {
  e.preventDefault();
  screenBox.classList.remove('dropping');
  addFiles(e.dataTransfer.files, true);
});

$('stop').addEventListener('click', () => {
  if (!running || !program) return;
  program._lumatrel_break();
  news();
});
$('again').addEventListener('click', start);
$('last-picture').addEventListener('click', () => {
  const show = $('picture').hidden;
  showGraphics(show);
  $('last-picture').textContent = show ? 'Show the text screen' : 'Show the last picture';
});

// What tests read and do.
const lumatrel = {
  held: null,
  ended: null,
  frames: 0,  // pictures shown
  release() {
    lumatrel.held = null;
    program._lumatrel_release();
    news();
  },
  screen: () => textScreen.lines(),
  // The canvas, one hex digit a pixel: its colour's palette index ('?' for any other colour).
  pixels: () => picture.indices(),
  graphicsShown: () => !$('picture').hidden,
};
window.lumatrel = lumatrel;

start();
