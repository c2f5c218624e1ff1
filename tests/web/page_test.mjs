// The page in Debian's headless Chromium, driven through the DevTools protocol: names typed and
// keys pressed by physical code, the canvas compared pixel for pixel with the replay tool's PNG
// for the same keys at the same passes, the terminal widget's text with the replay's screen.
//   node tests/web/page_test.mjs PAGE_DIR REPLAY_TOOL
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { serve } from '../../web/serve.mjs';
import { decodeText } from '../../web/screens.js';
import { check, drop, launch, report, until } from './chromium.mjs';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
const { PNG } = require('pngjs');

const [pageDir, replayTool] = process.argv.slice(2).map((p) => resolve(p));
const work = mkdtempSync(join(tmpdir(), 'lumatrel-web-'));
const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];

// The sample file both runs read: two sines, so the trace and the X-Y panel show them.
const SAMPLES = Buffer.from(Array.from({ length: 3000 },
  (_, i) => Math.trunc(128 + 90 * Math.sin(i / 9) + 30 * Math.sin(i / 2.3))));
const NAME = 'Sine.VOC';
writeFileSync(join(work, NAME), SAMPLES);

function replay(args, input = '') {
  const png = join(work, 'replay.png');
  const screen = join(work, 'replay.txt');
  rmSync(png, { force: true });
  const run = spawnSync(replayTool, [...args, '--png', png, '--screen', screen],
    { cwd: work, input, encoding: 'latin1' });
  const text = readFileSync(screen, 'latin1').split('\n');
  let pixels = null;
  try {
    const image = PNG.sync.read(readFileSync(png));
    const index = new Map(PALETTE.map((rgb, i) => [rgb, i.toString(16)]));
    pixels = '';
    for (let i = 0; i < image.data.length; i += 4) {
      pixels += index.get((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]) || '?';
    }
  } catch {
    pixels = null;  // graphics never started
  }
  return { status: run.status, stdout: run.stdout, lines: text.slice(0, 25), cursor: text[25], pixels };
}

// Types text by physical keys: Shift held for the characters that need it.
const SHIFTED = { '+': 'Equal', '.': 'Period', ':': 'Semicolon', _: 'Minus' };
const PLAIN = { '.': 'Period', '-': 'Minus', '=': 'Equal', ' ': 'Space', '/': 'Slash' };
async function typeByCode(page, text) {
  for (const c of text) {
    let code, shift = false;
    if (/[a-z]/.test(c)) code = `Key${c.toUpperCase()}`;
    else if (/[A-Z]/.test(c)) { code = `Key${c}`; shift = true; }
    else if (/[0-9]/.test(c)) code = `Digit${c}`;
    else if (PLAIN[c]) code = PLAIN[c];
    else { code = SHIFTED[c]; shift = true; }
    if (shift) await page.keyboard.down('Shift');
    await page.keyboard.press(code);
    if (shift) await page.keyboard.up('Shift');
  }
}

// A key as the test presses it: "Shift+Equal", "Control+Pause", "ArrowRight".
async function pressCode(page, key) {
  const parts = key.split('+');
  const code = parts.pop();
  for (const m of parts) await page.keyboard.down(m);
  await page.keyboard.press(code);
  for (const m of parts.reverse()) await page.keyboard.up(m);
}

// `where`: a browser or one of its contexts.
async function openPage(where, url, query) {
  const page = await where.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.setViewport({ width: 1400, height: 1100 });
  await page.goto(`${url}?${query}`);
  await page.waitForFunction(() => window.lumatrel
    && window.lumatrel.screen().lines[10].startsWith('Enter a FILENAME'), { timeout: 20000 });
  return page;
}


// Runs one scripted case: the files, the name, keys pressed at the holds; returns what the page
// showed at the end.
async function runCase(where, url, { passes, holds = {}, name = NAME, upload = true, atEnd, typing }) {
  const held = Object.keys(holds).map(Number).sort((a, b) => a - b);
  const page = await openPage(where, url, `passes=${passes}&hold=${held.join(',')}`);
  let typed = '';
  if (upload) {
    // A pick types the file's name at the prompt.
    const input = await page.$('#files');
    await input.uploadFile(join(work, NAME));
    await until(page, (n) => lumatrel.screen().lines[10].endsWith(`>${n}`), NAME);
    typed = NAME;
  }
  if (typing || name !== typed) {
    if (typed) await page.keyboard.press('Escape');
    if (typing) await typing(page);
    else await typeByCode(page, name);
  }
  await page.keyboard.press('Enter');
  for (const pass of held) {
    await until(page, (p) => lumatrel.held === p || lumatrel.ended !== null, pass);
    if (await page.evaluate(() => lumatrel.ended !== null)) break;
    await holds[pass](page);
    await page.evaluate(() => lumatrel.release());
  }
  await until(page, () => lumatrel.ended !== null);
  const shown = await page.evaluate(() => ({
    ended: lumatrel.ended, screen: lumatrel.screen(), pixels: lumatrel.pixels(),
    status: document.getElementById('status').textContent,
    endText: document.getElementById('end-text').textContent,
  }));
  if (atEnd) await atEnd(page, shown);
  await page.close();
  return shown;
}

function firstDifference(a, b) {
  let count = 0, first = -1;
  for (let i = 0; i < a.length; ++i) {
    if (a[i] !== b[i]) { ++count; if (first < 0) first = i; }
  }
  return { count, at: first < 0 ? null : `x=${first % 640} y=${Math.floor(first / 640)}` };
}

// Rows of the bottom panel (rows 200 to 459, where samples 0..255 go) that hold the trace's colour.
function traceRows(pixels) {
  let rows = 0;
  for (let y = 200; y < 460; ++y) {
    if (pixels.slice(y * 640, y * 640 + 640).includes('a')) ++rows;
  }
  return rows;
}

function samePicture(shown, expected) {
  if (expected.pixels === null) return check('picture', false, 'the replay drew none');
  const d = firstDifference(shown.pixels, expected.pixels);
  check('picture equals the replay PNG, pixel for pixel', d.count === 0, `${d.count} pixels differ, first at ${d.at}`);
}

function sameScreen(shown, expected) {
  const lines = shown.screen.lines.map((l) => l.replace(/ +$/, ''));
  const diff = lines.findIndex((l, i) => l !== expected.lines[i]);
  check('text screen equals the replay screen', diff < 0,
    `line ${diff + 1}: ${JSON.stringify(lines[diff])} vs ${JSON.stringify(expected.lines[diff])}`);
  const cursor = `cursor=${shown.screen.row},${shown.screen.col}`;
  check('cursor as in the replay', cursor === expected.cursor, `${cursor} vs ${expected.cursor}`);
}

const press = (...keys) => async (page) => { for (const k of keys) await pressCode(page, k); };

// Each case: keys by physical code at passes in the page, the same keys by name in the replay.
const CASES = [
  {
    what: 'keys at passes: mode, nodes, colour, an extended key, speed',
    passes: 900,
    holds: { 120: press('KeyM'), 300: press('Shift+Equal', 'KeyC'), 500: press('ArrowRight'),
      700: press('Minus', 'Minus', 'Digit1') },
    replay: ['--key', '120:m', '--key', '300:+', '--key', '300:c', '--key', '500:Right',
      '--key', '700:-', '--key', '700:-', '--key', '700:1', '--passes', '900'],
    ending: 'passes',
  },
  {
    what: 'the line input: Backspace, Esc, Ctrl+F types again what was erased',
    passes: 300,
    typing: async (page) => {
      await typeByCode(page, 'Sinx');
      await page.keyboard.press('Backspace');
      await typeByCode(page, 'e.VOC');
      await page.keyboard.press('Escape');
      await pressCode(page, 'Control+KeyF');
    },
    replay: [...['S', 'i', 'n', 'x', 'Backspace', 'e', '.', 'V', 'O', 'C', 'Esc', 'Ctrl+F']
      .flatMap((k) => ['--key', `0:${k}`]), '--passes', '300'],
    line: '',
    ending: 'passes',
  },
  {
    what: 'the pace keys (Ctrl+F12 faster, Ctrl+F11 slower) change the title, and enter nothing',
    passes: 400,
    holds: {
      100: async (page) => {
        check('a file starts at 8000 samples/s', (await page.title()) === `Lumatrel - ${NAME} - 8000 samples/s (Ctrl+F11/F12)`,
          await page.title());
        await pressCode(page, 'Control+F12');
        check('Ctrl+F12: one rung up', (await page.title()).includes('16000 samples/s'), await page.title());
      },
      200: async (page) => {
        await pressCode(page, 'Control+F11');
        await pressCode(page, 'Control+F11');
        check('Ctrl+F11 twice: two rungs down', (await page.title()).includes(' 4000 samples/s'), await page.title());
      },
    },
    replay: ['--passes', '400'],
    ending: 'passes',
  },
  {
    what: 'both panels off: nothing drawn, and the loop runs on (it is not waiting for a key)',
    passes: 6000, holds: { 100: press('KeyB', 'KeyT'), 5000: press('KeyT') },
    replay: ['--key', '100:b', '--key', '100:t', '--key', '5000:t', '--passes', '6000'],
    ending: 'passes',
  },
  {
    what: 'Q ends the run; the picture as it stood at CloseGraph',
    passes: 2000, holds: { 250: press('KeyQ') },
    replay: ['--key', '250:q', '--passes', '2000'], ending: 'quit', code: 0,
  },
  {
    what: 'Ctrl+Pause is the break',
    passes: 2000, holds: { 80: press('Control+Pause') },
    replay: ['--key', '80:Ctrl+Break', '--passes', '2000'], ending: 'break', code: 255,
  },
  {
    what: 'the stop button is the break',
    passes: 2000, holds: { 80: (page) => page.click('#stop') },
    replay: ['--key', '80:Ctrl+Break', '--passes', '2000'], ending: 'break', code: 255,
  },
  {
    what: 'a missing file: the run-time error report in the terminal widget',
    passes: 100, name: 'nofile.voc', replay: ['--passes', '100'], ending: 'error', code: 2,
  },
];

const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
let browser = await launch(work);
try {
  for (const c of CASES) {
    console.log(`case: ${c.what}`);
    const expected = replay(['--line', c.line ?? c.name ?? NAME, ...c.replay]);
    const shown = await runCase(browser, url, c);
    check(`ended ${c.ending}`, shown.ended.ending === c.ending, JSON.stringify(shown.ended));
    if (c.code !== undefined) check(`exit code ${c.code}`, shown.ended.code === c.code && expected.status === c.code,
      `page ${shown.ended.code}, replay ${expected.status}`);
    samePicture(shown, expected);
    if (c.ending === 'error') {
      const report = expected.stdout.trim();
      check(`report "${report}" shown`, shown.screen.lines.some((l) => l.trim() === report),
        shown.screen.lines.join('|'));
    } else {
      sameScreen(shown, expected);
    }
    check('the end is shown', shown.endText.includes(`exit code ${shown.ended.code}`), shown.endText);
  }

  console.log('case: run again after Q: a fresh program, the chosen file still there');
  await runCase(browser, url, {
    passes: 5000, holds: { 40: press('KeyQ') },
    atEnd: async (page) => {
      await page.click('#again');
      await until(page, () => lumatrel.ended === null && lumatrel.screen().lines[10].startsWith('Enter a FILENAME'));
      await typeByCode(page, NAME);
      await page.keyboard.press('Enter');
      // The same script again: the hold at pass 40 comes back, and goes on without a key.
      await until(page, () => lumatrel.held === 40);
      await page.evaluate(() => lumatrel.release());
      await until(page, () => lumatrel.ended !== null);
      const again = await page.evaluate(() => ({ ended: lumatrel.ended, pixels: lumatrel.pixels() }));
      check('the second run ends after its passes', again.ended.ending === 'passes', JSON.stringify(again.ended));
      samePicture(again, replay(['--line', NAME, '--passes', '5000']));
    },
  });

  console.log('case: a dropped file is typed at the prompt');
  {
    const page = await openPage(browser, url, 'passes=400');
    await page.evaluate((bytes, name) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File([new Uint8Array(bytes)], name));
      document.getElementById('screen').dispatchEvent(
        new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
    }, [...SAMPLES], NAME);
    await until(page, (name) => lumatrel.screen().lines[10].endsWith(`>${name}`), NAME);
    check('the name stands at the prompt', true);
    await page.keyboard.press('Enter');
    await until(page, () => lumatrel.ended !== null);
    const shown = await page.evaluate(() => ({ pixels: lumatrel.pixels() }));
    samePicture(shown, replay(['--line', NAME, '--passes', '400']));
    await page.close();
  }

  console.log('case: café.voc, picked and dropped: the prompt shows it as typed, and it plays');
  {
    // The PC types "é" as its byte 0x82: the replay opens the file by that byte, the page by
    // the name in UTF-8 its file system holds.
    const CAFE = 'caf\u00e9.voc';
    writeFileSync(join(work, CAFE), SAMPLES);
    writeFileSync(Buffer.from(join(work, 'caf\x82.voc'), 'latin1'), SAMPLES);
    const png = join(work, 'cafe.png'), screen = join(work, 'cafe.txt');
    const run = spawnSync('sh', ['-c', 'exec "$0" --line "$(printf \'caf\\202.voc\')" --passes 400 --png "$1" --screen "$2"',
      replayTool, png, screen], { cwd: work });
    const pcLines = readFileSync(screen).toString('latin1').split('\n')
      .map((l) => decodeText([...Buffer.from(l, 'latin1')]));
    check('the replay opens caf\\x82.voc and plays it', run.status === 0 && pcLines[10].endsWith(`>${CAFE}`),
      `${run.status} ${pcLines[10]}`);
    const expected = replay(['--line', NAME, '--passes', '400']);  // the same samples
    // What the screen shows on row 11, as a person reads it.
    const promptRow = (page) => page.evaluate(() => document.querySelectorAll('.xterm-rows > div')[10].textContent.trimEnd());
    for (const how of ['picked', 'dropped']) {
      const page = await openPage(browser, url, 'passes=400');
      if (how === 'picked') await (await page.$('#files')).uploadFile(join(work, CAFE));
      else await drop(page, [{ name: CAFE, bytes: SAMPLES }]);
      await until(page, (n) => document.querySelectorAll('.xterm-rows > div')[10].textContent.trimEnd().endsWith(`>${n}`), CAFE)
        .catch(() => {});
      const row = await promptRow(page);
      check(`${how}: the prompt shows ${CAFE}, one cell for the é, as the PC showed it`, row === pcLines[10], JSON.stringify(row));
      const cursor = await page.evaluate(() => lumatrel.screen().col);
      check(`${how}: the cursor just after it`, cursor === pcLines[10].length + 1, `${cursor}`);
      await page.keyboard.press('Enter');
      await until(page, () => lumatrel.ended !== null);
      const shown = await page.evaluate(() => ({ ended: lumatrel.ended, pixels: lumatrel.pixels(),
        title: document.title }));
      check(`${how}: it played to the end of its passes`, shown.ended.ending === 'passes', JSON.stringify(shown.ended));
      check(`${how}: the title names ${CAFE}`, shown.title.includes(` - ${CAFE} - `), shown.title);
      samePicture(shown, expected);
      await page.close();
    }
    // Backspace after the é erases it whole, and a name the PC has no characters for is refused.
    const page = await openPage(browser, url, 'passes=400');
    await drop(page, [{ name: CAFE, bytes: SAMPLES }]);
    await until(page, (n) => lumatrel.screen().lines[10].endsWith(`>${n}`), CAFE);
    for (let i = 0; i < 5; ++i) await page.keyboard.press('Backspace');
    // The terminal widget draws the screen a frame after the program changed it.
    await until(page, (want) => document.querySelectorAll('.xterm-rows > div')[10].textContent.trimEnd() === want,
      pcLines[10].slice(0, -5)).catch(() => {});
    const erased = await promptRow(page);
    check('five Backspaces leave "caf"', erased === pcLines[10].slice(0, -5), JSON.stringify(erased));
    await drop(page, [{ name: '\u65e5\u672c.voc', bytes: SAMPLES }]);
    await until(page, () => document.getElementById('status').textContent.startsWith('Not added'));
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    check('日本.voc is refused with a line that says why', status.includes('the PC\'s characters have no 日 本'), status);
    check('and nothing typed', (await promptRow(page)) === erased, await promptRow(page));
    await page.close();
  }

  console.log('case: the strip says the file and where in it; Alt+F12 moves 5 s on, Alt+F11 back; Shift+F12 saves the picture');
  {
    const TEN = 'Ten.VOC';  // 10 s at 8000 samples/s
    writeFileSync(join(work, TEN), Buffer.from(Array.from({ length: 80000 },
      (_, i) => Math.trunc(128 + 90 * Math.sin(i / 9)))));
    const page = await openPage(browser, url, 'hold=100,200');
    await (await page.$('#files')).uploadFile(join(work, TEN));
    await until(page, (n) => lumatrel.screen().lines[10].endsWith(`>${n}`), TEN);
    await page.keyboard.press('Enter');
    const strip = () => page.evaluate(() => document.getElementById('status-strip').textContent);
    await until(page, () => lumatrel.held === 100);
    // 100 samples taken: 0.0 s of 10.0 s.
    await until(page, () => document.getElementById('status-strip').textContent
      .startsWith('Ten.VOC  0:00.0 / 0:10.0 (0%)  8000 samples/s'));
    check('the strip names the file, its position and length, and the pace', true);
    await pressCode(page, 'Alt+F12');
    // The file moved 313 blocks of 128 bytes on: 40164 samples taken.
    await until(page, () => document.getElementById('status-strip').textContent.includes('0:05.0 / 0:10.0 (50%)'));
    check('Alt+F12: 5 s on', true, await strip());
    await pressCode(page, 'Alt+F11');
    await until(page, () => document.getElementById('status-strip').textContent.includes('0:00.0 / 0:10.0'));
    check('Alt+F11: 5 s back', true, await strip());
    // Shift+F12: the picture as the canvas shows it, an indexed PNG of the 16 colours.
    await pressCode(page, 'Shift+F12');
    await until(page, () => lumatrel.saved !== null);
    const saved = await page.evaluate(() => ({ name: lumatrel.saved.name, png: [...lumatrel.saved.png],
      pixels: lumatrel.pixels() }));
    check('Shift+F12: a download named lumatrel-YYYYMMDD-HHMMSS.png',
      /^lumatrel-\d{8}-\d{6}\.png$/.test(saved.name), saved.name);
    const png = PNG.sync.read(Buffer.from(saved.png), { skipRescale: true });
    const index = new Map(PALETTE.map((rgb, i) => [rgb, i.toString(16)]));
    let pixels = '';
    for (let i = 0; i < png.data.length; i += 4) {
      pixels += index.get((png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2]) || '?';
    }
    const d = firstDifference(pixels, saved.pixels);
    check('the saved picture is the canvas, pixel for pixel', png.width === 640 && png.height === 480
      && d.count === 0, `${png.width}x${png.height}, ${d.count} pixels differ, first at ${d.at}`);
    check('it is an indexed PNG (colour type 3)', saved.png[25] === 3, String(saved.png[25]));
    await until(page, () => document.getElementById('status-strip').textContent.includes('picture saved'));
    const prompt = await page.evaluate(() => lumatrel.screen().lines[10]);
    check('the keys entered nothing', prompt.endsWith(`>${TEN}`), prompt);
    await page.close();
  }

  console.log('case: the program\'s pause is told in the strip and the title, until a key');
  {
    const LONG = 'Long.VOC';  // 50 s at 8000 samples/s
    writeFileSync(join(work, LONG), Buffer.from(Array.from({ length: 400000 },
      (_, i) => Math.trunc(128 + 90 * Math.sin(i / 9)))));
    const page = await openPage(browser, url, '');
    await (await page.$('#files')).uploadFile(join(work, LONG));
    await until(page, (n) => lumatrel.screen().lines[10].endsWith(`>${n}`), LONG);
    await page.keyboard.press('Enter');
    const told = () => page.evaluate(() => ({
      strip: document.getElementById('status-strip').textContent, title: document.title }));
    await until(page, () => document.getElementById('status-strip').textContent.startsWith('Long.VOC'));
    let now = await told();
    check('running: neither says paused', !now.strip.includes('paused') && !now.title.includes('paused'),
      JSON.stringify(now));
    await page.keyboard.press('KeyP');
    await until(page, () => document.getElementById('status-strip').textContent.includes('paused, a key goes on')
      && document.title.endsWith(' - paused'));
    check('P: the strip and the title say paused', true);
    await page.keyboard.press('Digit5');
    await until(page, () => !document.getElementById('status-strip').textContent.includes('paused')
      && !document.title.includes('paused'));
    check('a key: the pause ends, and both say so', true);
    await page.close();
  }

  console.log('case: F11 and Alt+Enter: the page\'s full screen on and off, nothing typed');
  {
    const page = await openPage(browser, url, 'passes=10');
    const shown = async () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await pressCode(page, 'F11');
    await until(page, () => document.fullscreenElement !== null);
    check('F11: the stage (screen and strip) fills the display', (await shown()) === 'stage', await shown());
    check('the strip under the picture is in full screen too', await page.evaluate(
      () => document.fullscreenElement.contains(document.getElementById('status-strip'))));
    await pressCode(page, 'Alt+Enter');
    await until(page, () => document.fullscreenElement === null);
    check('Alt+Enter: back', (await shown()) === null);
    const prompt = (await page.evaluate(() => lumatrel.screen())).lines[10];
    check('nothing typed at the prompt', prompt.endsWith('>'), prompt);
    await page.close();
  }

  console.log('case: no microphone: standard input is empty, the samples are 26');
  {
    const shown = await runCase(browser, url, { passes: 600, name: '', upload: false });
    check('the page says why', /no microphone|refused|cannot/.test(shown.status), shown.status);
    samePicture(shown, replay(['--passes', '600'], ''));
  }
  await browser.close();

  console.log('case: the microphone (a fake capture of a sine): the trace moves');
  const wav = join(work, 'sine.wav');
  execFileSync('sox', ['-n', '-r', '48000', '-c', '1', '-b', '16', wav, 'synth', '3', 'sine', '300', 'vol', '0.8'], { stdio: 'inherit' });
  // Permission is the page's (granted or refused per context), so no fake prompt answers it.
  browser = await launch(work, ['--use-fake-device-for-media-stream',
    `--use-file-for-fake-audio-capture=${wav}`, '--autoplay-policy=no-user-gesture-required']);
  const origin = url.replace(/\/$/, '');
  {
    const granted = await browser.createBrowserContext();
    await granted.overridePermissions(origin, ['microphone']);
    let early = null;
    const shown = await runCase(granted, url, { passes: 4030, name: '', upload: false,
      holds: { 2000: async (page) => { early = await page.evaluate(() => lumatrel.pixels()); } } });
    check('the page says the microphone is standard input', shown.status.includes('microphone ('), shown.status);
    const flat = traceRows(replay(['--passes', '4030'], '').pixels);
    for (const [when, pixels] of [['pass 2000', early], ['pass 4030', shown.pixels]]) {
      const rows = traceRows(pixels);
      check(`at ${when} the trace spans many rows (${rows} against ${flat} for empty input)`, rows > flat + 20);
    }
    check('the trace differs between the two passes',
      firstDifference(early.slice(640 * 200), shown.pixels.slice(640 * 200)).count > 0);
  }
  console.log('case: the microphone refused: standard input is empty, the samples are 26');
  {
    const refused = await browser.createBrowserContext();
    await refused.overridePermissions(origin, []);
    const shown = await runCase(refused, url, { passes: 600, name: '', upload: false });
    check('the page says it was refused', shown.status.includes('refused'), shown.status);
    samePicture(shown, replay(['--passes', '600'], ''));
  }
} finally {
  await browser.close().catch(() => {});
  server.close();
  rmSync(work, { recursive: true, force: true });
}
report('page');
