// The page as users meet it, in headless Chromium: at a phone's size and three desktop sizes
// nothing covers anything and every button works when clicked at its centre with a real mouse
// event; typing as a touch keyboard and an input method send it; drops, picks and paste at the
// prompt; a hidden tab draws nothing and shows the current picture on its return; bad address
// values get a word; the keyboard reaches the buttons.
//   node tests/web/layout_test.mjs PAGE_DIR REPLAY_TOOL
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { serve } from '../../web/serve.mjs';
import { check, checkScale, drop, launch, layoutFaults, PROMPT, promptLine, report, settled, until } from './chromium.mjs';

const [pageDir, replayTool] = process.argv.slice(2).map((p) => resolve(p));
const work = mkdtempSync(join(tmpdir(), 'lumatrel-layout-'));

// Five small sample files, each its own tone.
const FILES = Array.from({ length: 5 }, (_, f) => ({
  name: `F${f}.VOC`,
  bytes: Buffer.from(Array.from({ length: 4000 }, (_, i) => Math.trunc(128 + 100 * Math.sin(i / (4 + f))))),
}));
for (const f of FILES) writeFileSync(join(work, f.name), f.bytes);

const SIZES = [
  { width: 360, height: 740, touch: true },
  { width: 800, height: 600 },
  { width: 1280, height: 640 },
  { width: 1920, height: 1080 },
];

async function openPage(browser, url, query = '', size = { width: 1280, height: 640 }) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.setViewport({ width: size.width, height: size.height, isMobile: !!size.touch, hasTouch: !!size.touch });
  await page.goto(`${url}${query ? `?${query}` : ''}`);
  await until(page, (p) => window.lumatrel && lumatrel.screen().lines[10] === p, PROMPT);
  return page;
}

async function checkLayout(page, what) {
  await settled(page);
  const faults = await layoutFaults(page);
  check(`${what}: nothing overlaps, nothing leaves the window`, faults.length === 0, faults.join('; '));
}

// A real mouse click at the element's centre, which must be the element's own point.
async function clickCentre(page, selector) {
  const at = await page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e || e.getClientRects().length === 0) return { missing: true };
    const r = e.getBoundingClientRect();
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    const top = document.elementFromPoint(x, y);
    return { x, y, own: !!top && (top === e || e.contains(top)), top: top ? (top.id || top.tagName) : 'nothing' };
  }, selector);
  if (at.missing) return check(`${selector} is shown`, false);
  check(`${selector} is not covered at its centre`, at.own, `${at.top} is there`);
  await page.mouse.click(at.x, at.y);
}

const title = (page) => page.title();
const shown = (page, selector) => page.evaluate((s) => document.querySelector(s).getClientRects().length > 0, selector);

// Every button of the page at one size, clicked as a user would, in the order of a visit.
async function visit(browser, url, size) {
  console.log(`case: the page at ${size.width}x${size.height}${size.touch ? ' (touch)' : ''}`);
  const page = await openPage(browser, url, 'pace=8000', size);
  await checkLayout(page, 'at the prompt');

  await clickCentre(page, '#show-keys');
  await until(page, () => !document.getElementById('keys').hidden);
  await checkLayout(page, 'the key list open');
  await clickCentre(page, '#show-keys');
  check('Keys: the list opens and closes', await page.evaluate(() => document.getElementById('keys').hidden));

  const padShown = await shown(page, '#keypad');
  check(size.touch ? 'a touch screen shows the key pad' : 'no key pad where a mouse is', padShown === !!size.touch);
  if (!padShown) await clickCentre(page, '#show-keypad');
  await until(page, () => !document.getElementById('keypad').hidden);
  await checkLayout(page, 'the key pad shown');
  const keys = await page.$$eval('#keypad button', (all) => all.map((b) => b.dataset.key));
  // Each key seen before the next is pressed, as a user types: the keyboard buffer holds 15 keys,
  // and on a busy machine the program may take them slower than clicks come.
  let typed = '';
  for (const key of keys.filter((k) => k !== 'Enter')) {
    await clickCentre(page, `#keypad button[data-key="${key}"]`);
    typed += key;
    await until(page, (t) => lumatrel.screen().lines[10].trimEnd().endsWith(`>${t}`), typed).catch(() => {});
  }
  check(`the key pad types ${typed} at the prompt`, (await promptLine(page)).endsWith(`>${typed}`), await promptLine(page));
  if (!size.touch) await clickCentre(page, '#show-keypad');

  if (size.touch) {
    await clickCentre(page, '#show-keyboard');
    check('Keyboard: typing goes to the touch keyboard\'s field',
      await page.evaluate(() => document.activeElement.id === 'typing'));
  } else {
    check('no Keyboard button where a mouse is', !(await shown(page, '#show-keyboard')));
  }

  const [chooser] = await Promise.all([page.waitForFileChooser(), clickCentre(page, '#choose')]);
  await chooser.accept([join(work, FILES[1].name)]);
  await until(page, (n) => lumatrel.screen().lines[10].trimEnd().endsWith(`>${n}`), FILES[1].name).catch(() => {});
  check('Choose files: the pick\'s name replaces what was typed', (await promptLine(page)).endsWith(`>${FILES[1].name}`),
    await promptLine(page));

  await clickCentre(page, '#demo');
  await until(page, () => document.title.includes('VOICE.VOC') && lumatrel.graphicsShown() && lumatrel.frames > 2);
  check('Try the demo: the demo recording plays', true);
  await checkScale(page, 'playing');
  await checkLayout(page, 'playing, two files listed');

  await clickCentre(page, `#file-list button[title="Start ${FILES[1].name}"]`);
  await until(page, (n) => document.title.includes(n) && lumatrel.graphicsShown(), FILES[1].name);
  check('a listed file: one click starts it (the run before stopped)', true);

  await clickCentre(page, '#stop');
  await until(page, () => lumatrel.ended !== null);
  check('Stop: Ctrl+Break ends the run', (await page.evaluate(() => lumatrel.ended.ending)) === 'break');
  await checkLayout(page, 'the end shown');

  await clickCentre(page, '#last-picture');
  check('Show the last picture', await page.evaluate(() => lumatrel.graphicsShown()));
  await checkScale(page, 'the last picture');
  await clickCentre(page, '#last-picture');
  check('and the text screen again', !(await page.evaluate(() => lumatrel.graphicsShown())));

  await clickCentre(page, '#again');
  await until(page, (p) => lumatrel.ended === null && lumatrel.screen().lines[10] === p, PROMPT);
  check('Run again: a fresh prompt', true);

  if (!(await shown(page, '#keypad'))) await clickCentre(page, '#show-keypad');
  await clickCentre(page, '#keypad button[data-key="Enter"]');
  await until(page, () => lumatrel.graphicsShown());
  check('the key pad\'s Enter ends the (empty) name: the run starts', true);
  await page.close();
}

const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(work);
try {
  for (const size of SIZES) await visit(browser, url, size);

  console.log('case: a touch keyboard (keys without a code) and an input method type at the prompt');
  {
    const page = await openPage(browser, url, 'passes=300');
    await drop(page, [FILES[2]]);
    await until(page, (n) => lumatrel.screen().lines[10].trimEnd().endsWith(`>${n}`), FILES[2].name);
    await page.keyboard.press('Escape');
    const cdp = await page.createCDPSession();
    const bare = async (key, extra = {}) => {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', key, ...extra });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key });
    };
    await bare('F', { text: 'F' });
    await cdp.send('Input.insertText', { text: '2' });
    // A word being composed, then committed as it ends.
    await cdp.send('Input.imeSetComposition', { text: '.', selectionStart: 1, selectionEnd: 1 });
    await cdp.send('Input.imeSetComposition', { text: '.v', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.imeSetComposition', { text: '.V', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: '.VOC' });
    await until(page, (n) => lumatrel.screen().lines[10].trimEnd().endsWith(`>${n}`), FILES[2].name).catch(() => {});
    check('the letters, the inserted text and the composed word stand at the prompt',
      (await promptLine(page)).endsWith(`>${FILES[2].name}`), await promptLine(page));
    await bare('Enter', { windowsVirtualKeyCode: 13 });
    await until(page, () => lumatrel.ended !== null);
    check('Enter without a code starts the file', (await title(page)).includes(FILES[2].name), await title(page));
    await page.close();
  }

  console.log('case: five files dropped at the prompt: the first one\'s name, all listed, Enter opens the first');
  {
    const page = await openPage(browser, url, 'passes=200');
    await page.keyboard.type('typed');
    await drop(page, FILES);
    await until(page, () => document.querySelectorAll('#file-list button').length === 5);
    await until(page, (n) => lumatrel.screen().lines[10].trimEnd().endsWith(`>${n}`), FILES[0].name).catch(() => {});
    const line = await promptLine(page);
    check('the first name alone, in place of what was typed', line === `${PROMPT}${FILES[0].name}`, line);
    await page.keyboard.press('Enter');
    await until(page, () => lumatrel.ended !== null);
    check('the first file runs', (await title(page)).includes(FILES[0].name), await title(page));
    await page.close();
  }

  console.log('case: paste at the prompt: its characters as keys, control characters dropped, up to the line\'s limit');
  {
    const page = await openPage(browser, url, 'passes=10');
    const pasted = `ab\r\n\tc\u0007${'d'.repeat(200)}`;
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.activeElement.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, pasted);
    const want = `abc${'d'.repeat(123)}`;
    const line = () => page.evaluate(() => lumatrel.screen().lines.slice(10, 13).join(''));
    await until(page, (w) => lumatrel.screen().lines.slice(10, 13).join('').endsWith(`>${w}`), want).catch(() => {});
    check('126 characters typed, "abc" and then d', (await line()) === `${PROMPT}${want}`, await line());
    await page.close();
  }

  console.log('case: a hidden tab draws nothing; the program runs on; on its return the picture is current');
  {
    const passes = 24000;  // 3 s: time to hide the tab with the run going on, on a slow machine too
    const page = await openPage(browser, url, `passes=${passes}&pace=8000`);
    await drop(page, [FILES[3]]);
    await until(page, (n) => lumatrel.screen().lines[10].trimEnd().endsWith(`>${n}`), FILES[3].name);
    await page.keyboard.press('Enter');
    await until(page, () => lumatrel.frames > 2);
    const other = await browser.newPage();
    await other.bringToFront();
    await until(page, () => document.hidden);
    const framesHidden = await page.evaluate(() => lumatrel.frames);
    const passesHidden = await page.evaluate(() => lumatrel.passes());
    await until(page, () => lumatrel.ended !== null);
    const framesAtEnd = await page.evaluate(() => lumatrel.frames);
    check(`no picture drawn while hidden (${passesHidden} to ${passes} passes run meanwhile)`,
      framesAtEnd === framesHidden && passesHidden < passes, `${framesAtEnd - framesHidden} drawn`);
    await page.bringToFront();
    await until(page, (n) => !document.hidden && lumatrel.frames > n, framesAtEnd);
    await other.close();
    const png = join(work, 'hidden.png');
    spawnSync(replayTool, ['--line', FILES[3].name, '--passes', String(passes), '--png', png], { cwd: work });
    const { PNG } = (await import('node:module')).createRequire(new URL('../../web/package.json', import.meta.url))('pngjs');
    const image = PNG.sync.read(readFileSync(png));
    const shownPixels = await page.evaluate(() => lumatrel.pixels());
    const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
      0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
    const index = new Map(PALETTE.map((rgb, i) => [rgb, i.toString(16)]));
    let differ = 0;
    for (let i = 0, p = 0; i < image.data.length; i += 4, ++p) {
      const want = index.get((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]) || '?';
      if (shownPixels[p] !== want) ++differ;
    }
    check('back in front: the picture of the run\'s end, as the replay draws it', differ === 0, `${differ} pixels differ`);
    await page.close();
  }

  console.log('case: values in the address that do not read get a word on the page');
  for (const [query, named] of [['pace=abc&passes=0x10', ['pace=abc', 'passes=0x10']],
    ['pace=0&hold=x&passes=', ['pace=0', 'hold=x', 'passes=:']], ['pace=full&passes=50', []]]) {
    const page = await openPage(browser, url, query);
    const status = await page.evaluate(() => document.getElementById('status').textContent);
    for (const n of named) check(`?${query}: ${n} is named`, status.includes(n), status);
    if (named.length === 0) check(`?${query}: no word`, status === '', status);
    await checkLayout(page, 'with the words shown');
    await page.close();
  }

  console.log('case: Ctrl+V at the prompt is the browser\'s paste, not a key for the program');
  {
    const page = await openPage(browser, url, 'passes=10');
    await page.evaluate(() => {
      window.pasteKey = null;
      document.addEventListener('keydown', (e) => { if (e.code === 'KeyV') window.pasteKey = e.defaultPrevented; });
    });
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyV');
    await page.keyboard.up('Control');
    check('the key is left to the browser', (await page.evaluate(() => window.pasteKey)) === false);
    await page.close();
  }

  console.log('case: the keyboard reaches the buttons (Ctrl+Shift+F11), and Stop works from it');
  {
    const page = await openPage(browser, url, 'pace=8000');
    await page.keyboard.down('Control');
    await page.keyboard.down('Shift');
    await page.keyboard.press('F11');
    await page.keyboard.up('Shift');
    await page.keyboard.up('Control');
    check('Ctrl+Shift+F11: Stop has the focus', await page.evaluate(() => document.activeElement.id === 'stop'));
    await page.keyboard.press('Tab');
    const next = await page.evaluate(() => document.activeElement.tagName);
    check('Tab moves on among the buttons, and types nothing', next === 'BUTTON' && (await promptLine(page)) === PROMPT,
      `${next}, ${await promptLine(page)}`);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Enter');
    await until(page, () => lumatrel.ended !== null);
    check('Enter on Stop ends the run (Ctrl+Break)', (await page.evaluate(() => lumatrel.ended.ending)) === 'break');
    await page.close();
  }
} finally {
  await browser.close().catch(() => {});
  server.close();
  rmSync(work, { recursive: true, force: true });
}
report('layout and input');
