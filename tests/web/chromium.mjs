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
export const failed = () => failures;

export const until = (page, fn, arg) => page.waitForFunction(fn, { timeout: 30000, polling: 20 }, arg);

// The prompt's line (the 11th of the text screen) as shown.
export const promptLine = (page) => page.evaluate(() => lumatrel.screen().lines[10].trimEnd());
export const PROMPT = 'Enter a FILENAME, including extension (ie FENRO.VOC) >';
