// The program in the page, in headless Chromium. Two measures:
//   node bench/web_page_bench.mjs build-web SAMPLE_FILE [PASSES [PACE]]
//     speed: a scripted run of PASSES passes at PACE (default full), timed inside the page from
//     the Enter that ends the name to the end of the run;
//   node bench/web_page_bench.mjs --cpu build-web [SECONDS [SUMMARY]]
//     quiet: the processor time of all the browser's processes (from /proc) while the page
//     waits at the prompt, plays the demo recording (Try the demo) at 8000 samples/s, is paused,
//     and plays in a hidden tab, as percent of one core, beside the goals; SUMMARY gets the
//     figures as "name value" lines. BENCH_DETAIL=1 shows each kind of process;
//     BENCH_VIEWPORT=WxHxR another window (1280x800x1 unless told).
import { appendFileSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join, resolve } from 'node:path';

import { serve } from '../web/serve.mjs';
import { launch } from '../tests/web/chromium.mjs';

const argv = process.argv.slice(2);
const cpuMode = argv[0] === '--cpu';
if (cpuMode) argv.shift();
const [pageDir, sample] = argv;  // --cpu: argv[1] is SECONDS
const profile = mkdtempSync(join(tmpdir(), 'lumatrel-bench-'));

// The browser's process and every process below it (renderers, GPU, utilities).
function processTree(root) {
  const parent = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      parent.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone meanwhile */ }
  }
  const tree = new Set([root]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, ppid] of parent) {
      if (tree.has(ppid) && !tree.has(pid)) { tree.add(pid); grew = true; }
    }
  }
  return tree;
}

// User plus system time of the processes, in clock ticks (100 a second on Linux).
function ticks(pids) {
  let sum = 0;
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      sum += Number(fields[11]) + Number(fields[12]);
    } catch { /* ended */ }
  }
  return sum;
}

// A process's kind, as Chromium names it on its command line (browser, renderer, gpu-process...).
function kindOf(pid) {
  try {
    const line = readFileSync(`/proc/${pid}/cmdline`, 'latin1');
    return (/--type=([a-z-]+)/.exec(line) || [null, 'browser'])[1];
  } catch { return 'gone'; }
}

// BENCH_DETAIL=1: each kind's share as well.
async function cpuPercent(browser, seconds) {
  const pids = [...processTree(browser.process().pid)];
  const before = pids.map((pid) => ticks([pid]));
  const start = process.hrtime.bigint();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const elapsed = Number(process.hrtime.bigint() - start) / 1e9;
  const used = pids.map((pid, i) => (ticks([pid]) - before[i]) / 100 / elapsed * 100);
  if (process.env.BENCH_DETAIL) {
    const kinds = {};
    pids.forEach((pid, i) => { kinds[kindOf(pid)] = (kinds[kindOf(pid)] || 0) + used[i]; });
    console.log('  ', Object.entries(kinds).map(([k, v]) => `${k} ${v.toFixed(2)}%`).join(', '));
  }
  return used.reduce((a, b) => a + b, 0);
}

async function dropAndType(page, file) {
  const name = basename(file);
  await page.evaluate((bytes, n) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(bytes)], n));
    document.getElementById('screen').dispatchEvent(
      new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [...readFileSync(file)], name);
  await page.waitForFunction((n) => lumatrel.screen().lines[10].endsWith(`>${n}`), {}, name);
}

const server = await serve(resolve(pageDir), 0);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch(profile);
try {
  const page = await browser.newPage();
  // BENCH_VIEWPORT=WxHxR: another window, a touch screen's where R > 1 (a phone: 360x740x3,
  // its key pads shown).
  const [w, h, r] = (process.env.BENCH_VIEWPORT || '1280x800x1').split('x').map(Number);
  await page.setViewport({ width: w, height: h, deviceScaleFactor: r || 1, isMobile: r > 1, hasTouch: r > 1 });
  if (cpuMode) {
    const seconds = Number(argv[1] || 8);
    const summary = argv[2];
    const rows = [];
    const measure = async (what, goal, key) => {
      await new Promise((done) => setTimeout(done, 2000));  // what the change stirred up settles
      const used = await cpuPercent(browser, seconds);
      rows.push({ what, used, goal, key });
    };
    // What the browser costs by itself, for comparison.
    await page.goto('about:blank');
    await measure('a blank page (the browser alone)', null, 'web_blank_cpu_percent');
    await page.goto(`${origin}?pace=8000`);
    await page.waitForFunction(() => window.lumatrel && lumatrel.screen().lines[10].startsWith('Enter'));
    await measure('at the prompt', 1, 'web_prompt_cpu_percent');
    await page.click('#demo');
    await page.waitForFunction(() => lumatrel.graphicsShown() && lumatrel.frames > 10);
    await measure('playing at 8000 samples/s', 8, 'web_playing_cpu_percent');
    await page.keyboard.press('KeyP');
    // Paused at the sweep's end: no more pictures.
    await page.waitForFunction(async () => {
      const before = lumatrel.frames;
      await new Promise((done) => setTimeout(done, 300));
      return lumatrel.frames === before;
    });
    await measure('paused', 1, 'web_paused_cpu_percent');
    await page.keyboard.press('Space');
    // Another tab in front: this one is hidden and draws nothing.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden);
    await measure('playing, the tab hidden', 10, 'web_hidden_cpu_percent');
    await other.close();
    let failed = 0;
    for (const r of rows) {
      const ok = r.goal === null || r.used <= r.goal;
      if (!ok) ++failed;
      console.log(`web page ${r.what}: ${r.used.toFixed(2)}% of a core for all browser processes ` +
        (r.goal === null ? '' : `(goal <= ${r.goal}%) ${ok ? 'ok' : 'OVER'}`));
    }
    if (summary) appendFileSync(summary, rows.map((r) => `${r.key} ${r.used.toFixed(3)}\n`).join(''));
    process.exitCode = failed ? 1 : 0;
  } else {
    const passes = Number(argv[2] || 500000);
    const pace = argv[3] || 'full';
    await page.goto(`${origin}?passes=${passes}&pace=${pace}`);
    await page.waitForFunction(() => window.lumatrel && lumatrel.screen().lines[10].startsWith('Enter'));
    await dropAndType(page, sample);
    await page.evaluate(() => { window.benchStart = performance.now(); });
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => lumatrel.ended !== null, { timeout: 600000, polling: 50 });
    const r = await page.evaluate(() => ({ ms: performance.now() - benchStart, frames: lumatrel.frames,
      ended: lumatrel.ended.ending }));
    const seconds = r.ms / 1000;
    console.log(`pace ${pace}: ${passes} passes in ${seconds.toFixed(2)} s: ${Math.round(passes / seconds)} passes/s, ` +
      `${r.frames} frames (${(r.frames / seconds).toFixed(1)}/s), ended ${r.ended}`);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
