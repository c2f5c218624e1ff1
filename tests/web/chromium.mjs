// Debian's headless Chromium for the page's tests, driven through puppeteer-core.
import { spawnSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const require = createRequire(new URL('../../web/package.json', import.meta.url));
export const puppeteer = require('puppeteer-core');

// Users' browsers may live elsewhere than Debian's: CHROMIUM names one, else the PATH's.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0) return found.stdout.trim();
  }
  throw new Error('no chromium on PATH (set CHROMIUM)');
}

// Flags for this closed network (no background connections), and the sandbox off only where
// Chromium refuses to start with it: as root. `work`: where the profile goes.
export function launch(work, extra = []) {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', ...extra];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args,
    userDataDir: mkdtempSync(join(work, 'profile-')) });
}

let failures = 0;
export function check(what, ok, detail = '') {
  console.log(`  ${ok ? 'ok  ' : 'FAIL'} ${what}${ok || !detail ? '' : `: ${detail}`}`);
  if (!ok) ++failures;
}
// The end of a test: the count of failed checks (and exit status 1), or that all of `what` passed.
export function report(what) {
  if (failures > 0) {
    console.log(`${failures} check(s) failed`);
    process.exit(1);
  }
  console.log(`all ${what} checks passed`);
}

export const until = (page, fn, arg) => page.waitForFunction(fn, { timeout: 30000, polling: 20 }, arg);

// The prompt's line (the 11th of the text screen) as shown.
export const promptLine = (page) => page.evaluate(() => lumatrel.screen().lines[10].trimEnd());
export const PROMPT = 'Enter a FILENAME, including extension (ie FENRO.VOC) >';

// The boxes of everything a user sees: no two may overlap unless one holds the other, and
// none may leave the window.
export async function layoutFaults(page) {
  return page.evaluate(() => {
    const seen = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
    const parts = [...document.querySelectorAll(
      'h1, button, #status, #keys-to, #screen, #picture, #text-screen, #status-strip, #seek, #keypad, #hostpad, #end, #end-text, #keys, #folder-label, #file-list')]
      .filter(seen).filter((e) => !(e.id === 'status' && e.textContent === ''));
    const name = (e) => e.id || `${e.tagName.toLowerCase()}.${e.className}` + (e.textContent ? `"${e.textContent.slice(0, 12)}"` : '');
    const faults = [];
    // What shows of each: its box within every box above it that clips (a list that scrolls).
    const shownBox = (e) => {
      let { left, top, right, bottom } = e.getBoundingClientRect();
      for (let a = e.parentElement; a; a = a.parentElement) {
        if (getComputedStyle(a).overflow === 'visible') continue;
        const r = a.getBoundingClientRect();
        left = Math.max(left, r.left); top = Math.max(top, r.top);
        right = Math.min(right, r.right); bottom = Math.min(bottom, r.bottom);
      }
      return { left, top, right, bottom };
    };
    const boxes = parts.map((e) => [e, shownBox(e)]).filter(([, r]) => r.right - r.left > 0.5 && r.bottom - r.top > 0.5);
    for (const [e, r] of boxes) {
      if (r.left < -0.5 || r.top < -0.5 || r.right > innerWidth + 0.5 || r.bottom > innerHeight + 0.5) {
        faults.push(`${name(e)} leaves the window (${Math.round(r.left)},${Math.round(r.top)})-(${Math.round(r.right)},${Math.round(r.bottom)})`);
      }
    }
    for (let i = 0; i < boxes.length; ++i) {
      for (let j = i + 1; j < boxes.length; ++j) {
        const [a, ra] = boxes[i], [b, rb] = boxes[j];
        if (a.contains(b) || b.contains(a)) continue;
        const w = Math.min(ra.right, rb.right) - Math.max(ra.left, rb.left);
        const h = Math.min(ra.bottom, rb.bottom) - Math.max(ra.top, rb.top);
        if (w > 0.5 && h > 0.5) faults.push(`${name(a)} overlaps ${name(b)}`);
      }
    }
    // The screens stay inside their box: the picture, and the text screen's own (its cells
    // scroll within it where they are larger than the room).
    const box = document.getElementById('screen').getBoundingClientRect();
    for (const e of parts.filter((p) => p.id === 'picture' || p.id === 'text-screen')) {
      const r = e.getBoundingClientRect();
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5) {
        faults.push(`${name(e)} is cut by the screen's box`);
      }
    }
    return faults;
  });
}

// The layout follows a change at the next frame (the screens fit their box then).
export const settled = (page) => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

// Files dropped on the screen, as a desktop's file manager drops them.
export function drop(page, files) {
  return page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const f of list) transfer.items.add(new File([new Uint8Array(f.bytes)], f.name));
    document.getElementById('screen').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files.map((f) => ({ name: f.name, bytes: [...f.bytes] })));
}


// The picture sharp at a whole number of device pixels a picture pixel where that gives it at
// least a CSS pixel or nine tenths of the room; else smoothly scaled to fill the room (its width
// or its height). Returns the picture's and the box's sizes.
export async function checkScale(page, what) {
  await settled(page);
  const s = await page.evaluate(() => {
    const canvas = document.getElementById('picture');
    const c = canvas.getBoundingClientRect();
    const b = document.getElementById('screen').getBoundingClientRect();
    return { w: c.width, h: c.height, bw: b.width, bh: b.height, ratio: devicePixelRatio,
      smooth: getComputedStyle(canvas).imageRendering === 'auto' };
  });
  const room = Math.min(s.bw * s.ratio / 640, s.bh * s.ratio / 480);
  const whole = Math.floor(room);
  const sharp = whole >= 1 && (whole >= s.ratio || whole >= 0.9 * room);
  const fills = s.w <= s.bw + 0.5 && s.h <= s.bh + 0.5 && (s.bw - s.w < 1.5 || s.bh - s.h < 1.5);
  const ok = sharp
    ? !s.smooth && Math.abs(s.w * s.ratio - 640 * whole) < 0.5 && Math.abs(s.h * s.ratio - 480 * whole) < 0.5
    : s.smooth && fills;
  check(`${what}: the picture ${Math.round(s.w)}x${Math.round(s.h)} in a box of ${Math.round(s.bw)}x${Math.round(s.bh)} ` +
    `at ${s.ratio}x, ${sharp ? `sharp at ${whole} device px` : 'smoothly filling the room'}`, ok,
    `${s.smooth ? 'smooth' : 'sharp'}, ${(s.w * s.ratio / 640).toFixed(3)} device px a pixel`);
  return s;
}
