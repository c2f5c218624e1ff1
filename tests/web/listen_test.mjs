// ?listen=playing in Debian's headless Chromium: the browser's sharing of what is playing (its
// fake capture plays a known tone from a file) reaches the program as 8-bit samples at 8000 a
// second; refused, the page says so and the program reads an empty input.
//   node tests/web/listen_test.mjs PAGE_DIR
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { serve } from '../../web/serve.mjs';
import { check, launch, report, until } from './chromium.mjs';

const pageDir = resolve(process.argv[2]);
const work = mkdtempSync(join(tmpdir(), 'lumatrel-listen-'));
const server = await serve(pageDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const TONE = 440;
const LEVEL = 0.5;  // of full scale: 64 either side of 128 once 8-bit

// The amplitude of the tone at `hz` in samples at 8000 a second, and the share of the signal's
// power (about its mean) that the tone holds.
function tone(samples, hz) {
  const mean = samples.reduce((a, b) => a + b, 0) / samples.length;
  let re = 0, im = 0, power = 0;
  samples.forEach((b, i) => {
    const x = b - mean;
    re += x * Math.cos((2 * Math.PI * hz * i) / 8000);
    im += x * Math.sin((2 * Math.PI * hz * i) / 8000);
    power += x * x;
  });
  const amplitude = (2 * Math.hypot(re, im)) / samples.length;
  return { mean, amplitude, share: (amplitude * amplitude) / 2 / (power / samples.length) };
}

// Opens the page with `query`, types Enter at the prompt (the empty name), and returns what the
// page said and the bytes the program read, once it has read `want` or ended.
async function listen(browser, query, want) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.log(`  page error: ${e.message}`));
  await page.goto(`${url}?${query}`);
  await until(page, () => window.lumatrel?.screen().lines[10].startsWith('Enter a FILENAME'));
  await page.evaluate(() => { lumatrel.taken = []; });
  await page.keyboard.press('Enter');
  await until(page, (n) => lumatrel.taken.length >= n || lumatrel.ended !== null, want);
  const shown = await page.evaluate(() => ({
    status: document.getElementById('status').textContent, taken: lumatrel.taken.slice(),
    ended: lumatrel.ended,
  }));
  await page.close();
  return shown;
}

const wav = join(work, 'tone.wav');
execFileSync('sox', ['-n', '-r', '48000', '-c', '1', '-b', '16', wav, 'synth', '3', 'sine', String(TONE),
  'vol', String(LEVEL)], { stdio: 'inherit' });
let browser = null;
try {
  console.log('case: ?listen=playing, the browser sharing a tone: the program reads the tone');
  browser = await launch(work, ['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
    `--use-file-for-fake-audio-capture=${wav}`, '--autoplay-policy=no-user-gesture-required']);
  {
    const shown = await listen(browser, 'listen=playing', 16000);
    check('the page says what is playing is standard input', shown.status.includes('what is playing ('), shown.status);
    check('the program read 2 s of it', shown.taken.length >= 16000, `${shown.taken.length} bytes`);
    // The first half second is left out: the capture's start may be silence.
    const t = tone(shown.taken.slice(4000, 16000), TONE);
    check(`the tone is what was heard (${(t.share * 100).toFixed(1)}% of its power)`, t.share > 0.95);
    check(`at its level: ${t.amplitude.toFixed(1)} either side of ${t.mean.toFixed(1)}`,
      Math.abs(t.amplitude - 128 * LEVEL) < 8 && Math.abs(t.mean - 128) < 2);
    const other = tone(shown.taken.slice(4000, 16000), TONE * 1.5);
    check('not another tone', other.share < 0.01, `${other.share}`);
  }
  console.log('case: an address word that does not read is named, and the microphone is read');
  {
    const shown = await listen(browser, 'listen=tab', 8000);
    check('the word is named', shown.status.includes('listen=tab'), shown.status);
    check('the microphone is standard input', shown.status.includes('the microphone ('), shown.status);
  }
  await browser.close();

  console.log('case: sharing refused: the page says so, and standard input is empty');
  browser = await launch(work, ['--use-fake-ui-for-media-stream=deny', '--use-fake-device-for-media-stream']);
  {
    const shown = await listen(browser, 'listen=playing&passes=600', 1);
    check('the page says it was refused', shown.status.includes('sharing what is playing was refused'), shown.status);
    check('the program read nothing and ran to its end', shown.taken.length === 0 && shown.ended !== null,
      `${shown.taken.length} bytes, ended ${JSON.stringify(shown.ended)}`);
  }
} finally {
  await browser?.close().catch(() => {});
  server.close();
  rmSync(work, { recursive: true, force: true });
}
report('listening');
