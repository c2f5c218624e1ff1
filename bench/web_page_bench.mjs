// The program's speed in the page: a scripted run of N passes in headless Chromium at a pace
// (default full), timed inside the page from the Enter that ends the name to the end of the run.
//   node bench/web_page_bench.mjs build-web SAMPLE_FILE [PASSES [PACE]]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';

import { serve } from '../web/serve.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const puppeteer = require('puppeteer-core');

const [pageDir, sample, passesArg, pace = 'full'] = process.argv.slice(2);
const passes = Number(passesArg || 500000);
const chromium = process.env.CHROMIUM
  || spawnSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).stdout.trim();
const profile = mkdtempSync(join(tmpdir(), 'lumatrel-bench-'));
const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const server = await serve(resolve(pageDir), 0);
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, userDataDir: profile });
try {
  const page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/?passes=${passes}&pace=${pace}`);
  await page.waitForFunction(() => window.lumatrel && lumatrel.screen().lines[10].startsWith('Enter'));
  // Dropped on the page: the page types the file's name at the prompt.
  const name = basename(sample);
  await page.evaluate((bytes, n) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], n));
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [...readFileSync(sample)], name);
  await page.waitForFunction((n) => lumatrel.screen().lines[10].endsWith(`>${n}`), {}, name);
  await page.evaluate(() => { window.benchStart = performance.now(); });
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => lumatrel.ended !== null, { timeout: 600000, polling: 50 });
  const r = await page.evaluate(() => ({ ms: performance.now() - benchStart, frames: lumatrel.frames,
    ended: lumatrel.ended.ending }));
  const seconds = r.ms / 1000;
  console.log(`pace ${pace}: ${passes} passes in ${seconds.toFixed(2)} s: ${Math.round(passes / seconds)} passes/s, ` +
    `${r.frames} frames (${(r.frames / seconds).toFixed(1)}/s), ended ${r.ended}`);
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
