// The page's sound in Debian's headless Chromium: F12 switches it on, and the AudioWorklet plays
// the samples the program took, in order, with silence in the waits and after the end, and
// ramps (no larger steps) wherever it starts and stops; F12 again switches it off.
//   node tests/web/sound_test.mjs PAGE_DIR
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { serve } from '../../web/serve.mjs';
import { check, launch, report, until } from './chromium.mjs';

const [pageDir] = process.argv.slice(2).map((p) => resolve(p));
const work = mkdtempSync(join(tmpdir(), 'lumatrel-web-sound-'));
const REST = 128;
const STEP = 4;  // a ramp's step at 8000 samples/s: from the rest level to either end in 4 ms

// Samples never on a ramp's grid (multiples of STEP, the rest level among them): in what is
// played, a sample off the grid is the data's.
let seed = 7;
const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
const VALUES = Array.from({ length: 256 }, (_, v) => v).filter((v) => v % STEP);
const DATA = Buffer.from(Array.from({ length: 600 }, () => VALUES[Math.floor(random() * VALUES.length)]));
const NAME = 'Sound.VOC';
writeFileSync(join(work, NAME), DATA);

function runs(values, value) {
  const found = [];
  let n = 0;
  for (const v of values) {
    if (v === value) ++n;
    else if (n) { found.push(n); n = 0; }
  }
  if (n) found.push(n);
  return found;
}

const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(work, ['--autoplay-policy=user-gesture-required']);
try {
  console.log('case: sound in the page, speed 50 (a wait of 450 ms a sweep), past the end');
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.goto(`${url}?passes=900&hold=1`);
  await until(page, () => window.lumatrel && lumatrel.screen().lines[10].startsWith('Enter a FILENAME'));
  const input = await page.$('#files');
  await input.uploadFile(join(work, NAME));
  await until(page, (n) => lumatrel.screen().lines[10].endsWith(`>${n}`), NAME);
  await page.keyboard.press('F12');  // at the prompt: sound once the samples come
  await page.evaluate(() => lumatrel.sound.listen());
  await page.keyboard.press('Enter');
  // Speed 50 from the first pass on: the run holds there while the key is pressed.
  await until(page, () => lumatrel.held === 1);
  await page.keyboard.press('Digit0');
  await page.evaluate(() => lumatrel.release());
  await until(page, () => document.title.endsWith(' - sound on'));
  check('the title says sound on', (await page.title()) === `Lumatrel - ${NAME} - 8000 samples/s (Ctrl+F11/F12) - sound on`,
    await page.title());
  await until(page, () => lumatrel.ended !== null);
  // The end of the run stops the sound; what the worklet played up to then.
  await new Promise((r) => setTimeout(r, 200));
  const played = await page.evaluate(() => lumatrel.sound.played());
  check('the worklet played something', played.length > 8000, `${played.length} samples`);
  const data = played.filter((v) => v % STEP);
  check('the samples the program read, in order', Buffer.from(data).equals(DATA),
    `${data.length} of ${DATA.length}, first difference at ${data.findIndex((v, i) => v !== DATA[i])}`);
  const waits = runs(played, REST).filter((n) => n >= 3000);
  check('silence in the waits (450 ms: 3600 samples)', waits.length >= 5, JSON.stringify(runs(played, REST).slice(0, 20)));
  const last = played.lastIndexOf(DATA[DATA.length - 1]);
  const tail = played.slice(last + 1);
  check('silence after the end of the data', tail.length > 3000 && tail.slice(33).every((v) => v === REST),
    `${tail.length} samples after the last, ${tail.slice(33).filter((v) => v !== REST).length} not silence`);
  const steps = played.slice(1).map((v, i) => [played[i], v])
    .filter(([a, b]) => (a % STEP === 0 || b % STEP === 0) && Math.abs(a - b) > STEP);
  check('no step larger than a ramp\'s into or out of silence', steps.length === 0, JSON.stringify(steps.slice(0, 10)));
  await page.close();

  console.log('case: F12 switches the sound off, and the title says so');
  const again = await browser.newPage();
  await again.goto(`${url}?passes=100000`);
  await until(again, () => window.lumatrel && lumatrel.screen().lines[10].startsWith('Enter a FILENAME'));
  await (await again.$('#files')).uploadFile(join(work, NAME));
  await until(again, (n) => lumatrel.screen().lines[10].endsWith(`>${n}`), NAME);
  await again.keyboard.press('Enter');
  await until(again, () => document.title.includes('samples/s'));
  await again.keyboard.press('F12');
  await until(again, () => document.title.endsWith(' - sound on'));
  check('the worklet plays', await again.evaluate(() => lumatrel.sound.state === 'on'),
    await again.evaluate(() => lumatrel.sound.state));
  await again.keyboard.press('F12');
  await until(again, () => document.title.endsWith(' - sound off'));
  await until(again, () => lumatrel.sound.context.state === 'suspended');
  check('off, the audio context is stopped', true);
  await again.close();
} finally {
  await browser.close().catch(() => {});
  server.close();
  rmSync(work, { recursive: true, force: true });
}
report('sound');
