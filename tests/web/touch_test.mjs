// The page for hands and thumbs, in headless Chromium at phone and desktop sizes and pixel
// ratios: a real click or a touch tap on the visible text keeps the keys with the program (and
// the page says where they go); every host control by touch, the seek bar by tap and drag; the
// picture takes a phone's width; nothing overlaps with many files and long names; the smaller
// mends (Shift+F11, the Keys list, refits, the strip after Run again).
//   node tests/web/touch_test.mjs PAGE_DIR
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { serve } from '../../web/serve.mjs';
import { check, checkScale, drop, launch, layoutFaults, PROMPT, promptLine, report, settled, until } from './chromium.mjs';

const [pageDir] = process.argv.slice(2).map((p) => resolve(p));
const work = mkdtempSync(join(tmpdir(), 'lumatrel-touch-'));

// Ten seconds at 8000 samples/s: room to seek either way.
const LONG = { name: 'LONG.VOC', bytes: Buffer.from(Array.from({ length: 80000 }, (_, i) => Math.trunc(128 + 90 * Math.sin(i / 7)))) };
const small = (name) => ({ name, bytes: Buffer.from(Array.from({ length: 2000 }, (_, i) => Math.trunc(128 + 60 * Math.sin(i / 5)))) });

const PHONE = { width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const PHONE_SIDEWAYS = { width: 740, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const DESKTOP = { width: 1280, height: 640, deviceScaleFactor: 1 };

async function openPage(browser, url, viewport, query = 'pace=8000') {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.setViewport(viewport);
  await page.goto(`${url}?${query}`);
  await until(page, (p) => window.lumatrel && lumatrel.screen().lines[10] === p, PROMPT);
  page.cdp = await page.createCDPSession();
  return page;
}

// The pads' buttons that a finger cannot tap whole where they stand: cut by the window or by a
// box that clips them (a scrolled column), or covered at their centre.
function padsNotWhole(page) {
  return page.evaluate(() => [...document.querySelectorAll('#keypad button, #hostpad button')].filter((b) => {
    const r = b.getBoundingClientRect();
    if (r.width === 0) return false;  // the pads are hidden
    let clip = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    for (let e = b.parentElement; e; e = e.parentElement) {
      if (getComputedStyle(e).overflow === 'visible') continue;
      const q = e.getBoundingClientRect();
      clip = { left: Math.max(clip.left, q.left), top: Math.max(clip.top, q.top),
        right: Math.min(clip.right, q.right), bottom: Math.min(clip.bottom, q.bottom) };
    }
    const inside = r.left >= clip.left - 0.5 && r.top >= clip.top - 0.5 && r.right <= clip.right + 0.5
      && r.bottom <= clip.bottom + 0.5;
    const top = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return !inside || !top || !(top === b || b.contains(top));
  }).map((b) => b.textContent));
}

// A finger's tap at a point, as the touch screen sends it.
async function tap(page, x, y) {
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function drag(page, from, to, steps = 8) {
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [from] });
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + (to.x - from.x) * i / steps, y = from.y + (to.y - from.y) * i / steps;
    await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x, y }] });
  }
  await page.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The centre of an element, checked to be its own point (nothing covers it).
async function centre(page, selector) {
  const at = await page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e || e.getClientRects().length === 0) return null;
    const r = e.getBoundingClientRect();
    const x = r.left + r.width / 2, y = r.top + r.height / 2;
    const top = document.elementFromPoint(x, y);
    return { x, y, own: !!top && (top === e || e.contains(top)) };
  }, selector);
  check(`${selector} is shown and not covered`, at && at.own);
  return at;
}

async function tapOn(page, selector) {
  const at = await centre(page, selector);
  if (at) await tap(page, at.x, at.y);
}

// A point on the visible text of the text screen: a letter of the prompt's line in sight.
async function onTheText(page) {
  return page.evaluate(() => {
    const box = document.getElementById('text-screen').getBoundingClientRect();
    const screen = document.querySelector('#text-screen .xterm-screen').getBoundingClientRect();
    const cellW = screen.width / 80, cellH = screen.height / 25;
    const y = screen.top + 10.5 * cellH;
    // The prompt's letters run to column 55: the last one in sight.
    for (let col = 54; col >= 0; --col) {
      const x = screen.left + (col + 0.5) * cellW;
      if (x > box.left && x < box.right) return { x, y, shown: y > box.top && y < box.bottom };
    }
    return { x: 0, y: 0, shown: false };
  });
}

const keysTo = (page) => page.evaluate(() => document.getElementById('keys-to').textContent);
const stripText = (page) => page.evaluate(() => document.querySelector('#status-strip span').textContent);
// The strip's position in seconds ("0:03.2 / 0:10.0").
const position = async (page) => {
  const m = /(\d+):(\d+\.\d) \//.exec(await stripText(page));
  return m ? Number(m[1]) * 60 + Number(m[2]) : NaN;
};

async function startFile(page, file) {
  await drop(page, [file]);
  await until(page, (n) => lumatrel.screen().lines[10].trimEnd().endsWith(`>${n}`), file.name);
  await page.keyboard.press('Enter');
  await until(page, (n) => document.title.includes(n) && lumatrel.graphicsShown() && lumatrel.frames > 2, file.name);
}

const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(work);
try {
  console.log('case: a real click on the text screen\'s letters gives the program the keys back (desktop)');
  {
    const page = await openPage(browser, url, DESKTOP);
    check('at load the focus is on the screen (its typing field covers it)', await page.evaluate(() => {
      const a = document.activeElement.getBoundingClientRect(), s = document.getElementById('screen').getBoundingClientRect();
      return a.width * a.height >= 0.99 * s.width * s.height;
    }));
    check('the page says keys go to the program', (await keysTo(page)) === 'Keys go to the program', await keysTo(page));
    await page.click('#show-keys');
    await page.click('#show-keys');
    check('after a click on a button, the page says they go to its buttons', (await keysTo(page)).startsWith('Keys go to the page'), await keysTo(page));
    const at = await onTheText(page);
    check('a letter of the prompt is in sight', at.shown);
    await page.mouse.click(at.x, at.y);
    check('a click on the text: keys go to the program', (await keysTo(page)) === 'Keys go to the program', await keysTo(page));
    await page.keyboard.type('ab');
    await until(page, () => lumatrel.screen().lines[10].trimEnd().endsWith('>ab')).catch(() => {});
    check('typed keys reach the prompt', (await promptLine(page)).endsWith('>ab'), await promptLine(page));
    // The terminal widget takes the focus into its own field (its own click handling, a
    // script): the keys still go to the program.
    await page.evaluate(() => document.querySelector('.xterm-helper-textarea').focus());
    await page.keyboard.type('c');
    await until(page, () => lumatrel.screen().lines[10].trimEnd().endsWith('>abc')).catch(() => {});
    check('with the widget\'s own field focused, keys still reach the prompt', (await promptLine(page)).endsWith('>abc'), await promptLine(page));
    await page.keyboard.down('Shift');
    await page.keyboard.press('F11');
    await page.keyboard.up('Shift');
    check('Shift+F11 enters nothing at the prompt', (await promptLine(page)).endsWith('>abc'), await promptLine(page));
    const keys = await page.evaluate(() => [...document.querySelectorAll('#keys dt')].map((d) => d.textContent));
    check('the Keys list has Shift+F11 and Shift+F12', keys.includes('Shift+F11') && keys.includes('Shift+F12'), keys.join(' | '));
    await page.close();
  }

  console.log('case: a tap on the text screen and the touch keyboard\'s text (phone, 3x)');
  {
    const page = await openPage(browser, url, PHONE);
    const font = await page.evaluate(() => parseFloat(getComputedStyle(document.querySelector('#text-screen .xterm-rows')).fontSize));
    check(`the text screen's letters are at least 11 CSS px (${font})`, font >= 11);
    await tapOn(page, '#show-keys');
    await tapOn(page, '#show-keys');
    check('after a tap on a button, the page says keys go to its buttons', (await keysTo(page)).startsWith('Keys go to the page'), await keysTo(page));
    const at = await onTheText(page);
    check('a letter of the prompt is in sight', at.shown);
    await tap(page, at.x, at.y);
    check('a tap on the text: keys go to the program', (await keysTo(page)) === 'Keys go to the program', await keysTo(page));
    await page.cdp.send('Input.insertText', { text: 'xy' });
    await until(page, () => lumatrel.screen().lines[10].trimEnd().endsWith('>xy')).catch(() => {});
    check('the touch keyboard\'s text reaches the prompt', (await promptLine(page)).endsWith('>xy'), await promptLine(page));
    check('the cursor is in sight', await page.evaluate(() => {
      const box = document.getElementById('text-screen');
      const screen = box.querySelector('.xterm-screen').getBoundingClientRect();
      const b = box.getBoundingClientRect();
      const x = screen.left + (lumatrel.screen().col - 0.5) * screen.width / 80;
      const y = screen.top + (lumatrel.screen().row - 0.5) * screen.height / 25;
      return x > b.left && x < b.right && y > b.top && y < b.bottom;
    }));
    await page.close();
  }

  console.log('case: every host control by touch, and the seek bar by tap and drag (phone, 3x)');
  {
    const page = await openPage(browser, url, PHONE);
    await startFile(page, LONG);
    await settled(page);
    const host = async (label) => tapOn(page, `#hostpad button[title^="${label}"]`);
    await host('Ctrl+F11');
    await until(page, () => document.title.includes(' 4000 samples/s')).catch(() => {});
    check('Slower: 4000 samples/s', (await page.title()).includes(' 4000 samples/s'), await page.title());
    await host('Ctrl+F12');
    await until(page, () => document.title.includes(' 8000 samples/s')).catch(() => {});
    check('Faster: 8000 samples/s again', (await page.title()).includes(' 8000 samples/s'), await page.title());
    await host('F12:');
    await until(page, () => lumatrel.sound.on).catch(() => {});
    check('Sound: on', await page.evaluate(() => lumatrel.sound.on));
    await host('F12:');
    await until(page, () => !lumatrel.sound.on).catch(() => {});
    check('Sound: off again', await page.evaluate(() => !lumatrel.sound.on));
    const before = await position(page);
    await host('Alt+F12');
    await until(page, (b) => {
      const m = /(\d+):(\d+\.\d) \//.exec(document.querySelector('#status-strip span').textContent);
      return m && Number(m[1]) * 60 + Number(m[2]) >= b + 4.5;
    }, before).catch(() => {});
    const on = await position(page);
    check(`+ 5 s: from ${before} s to ${on} s`, on >= before + 4.5, await stripText(page));
    await host('Alt+F11');
    await until(page, (b) => {
      const m = /(\d+):(\d+\.\d) \//.exec(document.querySelector('#status-strip span').textContent);
      return m && Number(m[1]) * 60 + Number(m[2]) <= b - 4;
    }, on).catch(() => {});
    const back = await position(page);
    check(`\u2212 5 s: from ${on} s to ${back} s`, back <= on - 4, await stripText(page));
    await host('Shift+F12');
    await until(page, () => lumatrel.saved !== null).catch(() => {});
    check('Save picture: a download', await page.evaluate(() => lumatrel.saved !== null && /^lumatrel-\d{8}-\d{6}\.png$/.test(lumatrel.saved.name)));
    await host('Shift+F11');
    check('Strip: hidden', await page.evaluate(() => document.getElementById('status-strip').hidden));
    await host('Shift+F11');
    check('Strip: shown again', await page.evaluate(() => !document.getElementById('status-strip').hidden));
    await host('F11,');
    await until(page, () => document.fullscreenElement !== null).catch(() => {});
    check('Full screen: the stage fills the display', await page.evaluate(() => document.fullscreenElement?.id === 'stage'));
    await host('F11,');
    await until(page, () => document.fullscreenElement === null).catch(() => {});
    check('Full screen again: back', await page.evaluate(() => document.fullscreenElement === null));

    const bar = await page.evaluate(() => {
      const r = document.getElementById('seek').getBoundingClientRect();
      return { left: r.left, width: r.width, y: r.top + r.height / 2 };
    });
    const percent = async () => Number(/\((\d+)%\)/.exec(await stripText(page))?.[1]);
    await tap(page, bar.left + bar.width * 0.6, bar.y);
    await until(page, () => / \((5[6-9]|6[0-4])%\)/.test(document.querySelector('#status-strip span').textContent)).catch(() => {});
    check('a tap at 60% of the bar seeks there', Math.abs((await percent()) - 60) <= 4, await stripText(page));
    await drag(page, { x: bar.left + bar.width * 0.1, y: bar.y }, { x: bar.left + bar.width * 0.3, y: bar.y });
    await until(page, () => / \((2[6-9]|3[0-4])%\)/.test(document.querySelector('#status-strip span').textContent)).catch(() => {});
    check('a drag to 30% of the bar seeks there', Math.abs((await percent()) - 30) <= 4, await stripText(page));
    check('the bar shows how far in', await page.evaluate(() => Math.abs(Number(document.getElementById('seek').getAttribute('aria-valuenow'))
      - Number(/\((\d+)%\)/.exec(document.querySelector('#status-strip span').textContent)[1])) <= 2));
    check('the strip is not a live region (a screen reader is not talked at)', await page.evaluate(() =>
      !document.getElementById('status-strip').closest('[aria-live]')));
    await page.close();
  }

  console.log('case: the picture at phone and desktop sizes and pixel ratios');
  for (const viewport of [PHONE, { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
    PHONE_SIDEWAYS, { width: 800, height: 600, deviceScaleFactor: 2 }, DESKTOP, { width: 1920, height: 1080, deviceScaleFactor: 2 }]) {
    const page = await openPage(browser, url, viewport);
    if (!viewport.hasTouch) await page.click('#show-keypad');  // the key pad takes room too
    await startFile(page, small('S.VOC'));
    const s = await checkScale(page, `${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}x`);
    if (viewport.hasTouch && viewport.height > viewport.width) {
      check(`portrait: the picture takes ${Math.round(s.w / viewport.width * 100)}% of the width (>= 90%)`, s.w >= 0.9 * viewport.width);
    }
    await page.close();
  }

  console.log('case: the device pixel ratio changed twice (1, 2, 1.5): the picture refitted each time');
  {
    const page = await openPage(browser, url, DESKTOP);
    // A picture that moves: the headless browser makes frames (where a ratio's change is seen)
    // only when something is drawn.
    await startFile(page, LONG);
    for (const ratio of [2, 1.5]) {
      await page.cdp.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 640, deviceScaleFactor: ratio, mobile: false });
      await until(page, (r) => devicePixelRatio === r, ratio);
      await checkScale(page, `at ${ratio}x`);
    }
    const bar = await page.evaluate(() => {
      const r = document.getElementById('seek').getBoundingClientRect();
      return { x: r.left + r.width * 0.8, y: r.top + r.height / 2 };
    });
    await page.mouse.click(bar.x, bar.y);
    await until(page, () => / \((7[6-9]|8[0-4])%\)/.test(document.querySelector('#status-strip span').textContent)).catch(() => {});
    check('a mouse click at 80% of the bar seeks there', / \((7[6-9]|8[0-4])%\)/.test(await stripText(page)), await stripText(page));
    check('and the keys stay with the program', (await keysTo(page)) === 'Keys go to the program', await keysTo(page));
    await page.close();
  }

  console.log('case: 1, 20 and 200 files, long names, a name the prompt cannot take: nothing overlaps');
  for (const viewport of [PHONE, PHONE_SIDEWAYS, DESKTOP]) {
    for (const count of [1, 20, 200]) {
      const page = await openPage(browser, url, viewport);
      const files = Array.from({ length: count }, (_, i) => small(`${String(i).padStart(3, '0')}-${'n'.repeat(116)}.VOC`));
      await drop(page, [...files, small(`${'w'.repeat(196)}.VOC`)]);
      await until(page, (n) => document.querySelectorAll('#file-list li').length === n, count);
      const status = await page.evaluate(() => document.getElementById('status').textContent);
      check(`${count} files: the 200-character name is refused with a line that says why`,
        /Not added: w+\u2026 \(200 characters\): the prompt takes names of at most 126 characters/.test(status), status);
      const where = `${viewport.width}x${viewport.height}, ${count} files`;
      await settled(page);
      let faults = await layoutFaults(page);
      check(`${where}, at the prompt: nothing overlaps or leaves the window`, faults.length === 0, faults.join('; '));
      if (viewport.hasTouch) {
        const cut = await padsNotWhole(page);
        check(`${where}, at the prompt: every pad button whole and in reach`, cut.length === 0, cut.join(', '));
      }
      // The name is longer than the line: its start stands after the prompt.
      await until(page, (p) => lumatrel.screen().lines[10].startsWith(`${p}000-nn`), PROMPT);
      await page.keyboard.press('Enter');
      await until(page, () => lumatrel.graphicsShown());
      await settled(page);
      faults = await layoutFaults(page);
      check(`${where}, playing: nothing overlaps or leaves the window`, faults.length === 0, faults.join('; '));
      if (viewport.hasTouch) {
        const cut = await padsNotWhole(page);
        check(`${where}, playing: every pad button whole and in reach`, cut.length === 0, cut.join(', '));
      }
      await page.click('#stop');
      await until(page, () => lumatrel.ended !== null);
      await settled(page);
      faults = await layoutFaults(page);
      check(`${where}, the end shown: nothing overlaps or leaves the window`, faults.length === 0, faults.join('; '));
      if (viewport.hasTouch) {
        const cut = await padsNotWhole(page);
        check(`${where}, the end shown: every pad button whole and in reach`, cut.length === 0, cut.join(', '));
      }
      check(`${where}: the page is no wider than the window`, await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
      if (count === 200) {
        await page.click('#again');
        await until(page, (p) => lumatrel.ended === null && lumatrel.screen().lines[10] === p, PROMPT);
        await until(page, () => document.querySelector('#status-strip span').textContent !== '');
        check('Run again: the strip says the program is at the prompt', (await stripText(page)) === 'At the prompt', await stripText(page));
      }
      await page.close();
    }
  }

  console.log('case: a long complaint in the address on a phone: the page stays as wide as the window');
  {
    const page = await openPage(browser, url, PHONE, `pace=${'9'.repeat(180)}x`);
    await until(page, () => document.getElementById('status').textContent.includes('999'));
    await settled(page);
    const faults = await layoutFaults(page);
    check('nothing overlaps or leaves the window', faults.length === 0, faults.join('; '));
    check('the page is no wider than the window', await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
    await page.close();
  }
} finally {
  await browser.close().catch(() => {});
  server.close();
  rmSync(work, { recursive: true, force: true });
}
report('touch');
