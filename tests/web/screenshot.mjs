// README's picture of the page (docs/web-screenshot.png), made from the page itself in headless
// Chromium: a 900x640 window, VOICE.VOC picked as a person picks it and played at the file's
// pace, held at 4.2 s in so that each making shows the same picture, as the replay tool would.
//   node tests/web/screenshot.mjs PAGE_DIR VOICE.VOC OUT.png
// (after scripts/build-web.sh build-web: node tests/web/screenshot.mjs build-web build/VOICE.VOC
// docs/web-screenshot.png)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { serve } from '../../web/serve.mjs';
import { launch, PROMPT, settled, until } from './chromium.mjs';

const [pageDir, voice, out] = process.argv.slice(2).map((p) => resolve(p));
if (!out) {
  console.error('usage: node tests/web/screenshot.mjs PAGE_DIR VOICE.VOC OUT.png');
  process.exit(64);
}
// The pass where the strip says 0:04.2 (a pass a sample at 8000 samples/s, after the header).
const HOLD = 34000;

const work = mkdtempSync(join(tmpdir(), 'lumatrel-shot-'));
const server = await serve(pageDir, 0);
const browser = await launch(work);
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 900, height: 640, deviceScaleFactor: 1 });
  await page.goto(`http://127.0.0.1:${server.address().port}/?hold=${HOLD}`);
  await until(page, (p) => window.lumatrel && lumatrel.screen().lines[10] === p, PROMPT);
  await (await page.$('#files')).uploadFile(voice);
  await until(page, (p) => lumatrel.screen().lines[10] === `${p}VOICE.VOC`, PROMPT);
  await page.keyboard.press('Enter');
  await until(page, (pass) => lumatrel.held === pass, HOLD);
  // The strip tells the held position at its next update.
  await until(page, () => document.getElementById('status-strip').textContent.includes(' 0:04.2 / '));
  await settled(page);
  await page.screenshot({ path: out });
  console.log(`${out}: ${await page.evaluate(() => document.getElementById('status-strip').textContent)}`);
} finally {
  await browser.close();
  server.close();
  rmSync(work, { recursive: true, force: true });
}
