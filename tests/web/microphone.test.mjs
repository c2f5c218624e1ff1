// A live input's stream as the program reads it (the microphone, or what is playing), and the text
// screen's characters: plain functions of the page, run in node.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { LiveInput } from '../../web/live-input.js';
import { decodeText } from '../../web/screens.js';

function listening(rate) {
  const mic = new LiveInput(() => {});
  mic.context = { sampleRate: rate, close() {} };
  return mic;
}

function drain(mic) {
  const out = [];
  for (let b = mic.next(); typeof b === 'number'; b = mic.next()) out.push(b);
  return out;
}

test('48 kHz becomes 8000 samples a second, each the mean of its period, 8-bit unsigned', () => {
  const mic = listening(48000);
  const block = new Float32Array(48);  // 1 ms: 8 samples out
  for (let i = 0; i < 48; ++i) block[i] = i < 24 ? -1 : 1;
  mic.take(block);
  assert.deepEqual(drain(mic), [0, 0, 0, 0, 255, 255, 255, 255]);
});

test('silence is 128; a rate that is no multiple of 8000 keeps the average rate', () => {
  const mic = listening(44100);
  mic.take(new Float32Array(44100));
  const out = drain(mic);
  assert.ok(Math.abs(out.length - 8000) <= 1, `${out.length} samples`);
  assert.ok(out.every((b) => b === 128));
});

test('no data yet reads as a read that would block; the end as the end of the data', () => {
  const mic = listening(8000);
  assert.equal(mic.readable(), false);
  assert.equal(mic.next(), undefined);
  mic.take(Float32Array.of(0.5));
  assert.equal(mic.readable(), true);
  assert.equal(mic.next(), 192);
  let said = '';
  mic.say = (why) => { said = why; };
  mic.end('the microphone was refused');
  assert.equal(mic.readable(), true);
  assert.equal(mic.next(), null);
  assert.equal(said, 'the microphone was refused');
  mic.take(Float32Array.of(0.5));
  assert.equal(mic.next(), null, 'nothing after the end');
});

test('while the program is a pipe\'s capacity behind, what comes is lost', () => {
  const mic = listening(8000);
  mic.take(new Float32Array(65536).fill(-1));
  mic.take(Float32Array.of(1, 1, 1));
  const out = drain(mic);
  assert.equal(out.length, 65536);
  assert.ok(out.every((b) => b === 0));
});

// A shared screen as the browser gives it: `kinds` its tracks ('audio', 'video').
function sharing(kinds) {
  const tracks = kinds.map((kind) => ({ kind, stopped: false, stop() { this.stopped = true; },
    addEventListener() {} }));
  return {
    tracks,
    getTracks: () => tracks.slice(),
    getAudioTracks: () => tracks.filter((t) => t.kind === 'audio'),
    getVideoTracks: () => tracks.filter((t) => t.kind === 'video'),
    removeTrack(t) { tracks.splice(tracks.indexOf(t), 1); },
  };
}

test('what is playing, shared with no sound: the page says so, the input ends, the picture is stopped', async () => {
  const shared = sharing(['video']);
  const video = shared.tracks[0];
  let asked = null;
  Object.defineProperty(globalThis, 'navigator', { configurable: true, value: { mediaDevices: {
    getDisplayMedia: async (what) => { asked = what; return shared; } } } });
  const said = [];
  const input = new LiveInput((text) => said.push(text), 'playing');
  await input.start();
  assert.equal(asked.video, true, 'browsers share sound only with a picture');
  assert.ok(asked.audio);
  assert.equal(video.stopped, true);
  assert.match(said.at(-1), /^Standard input is empty: what was shared has no sound/);
  assert.equal(input.next(), null);
});

test('what is playing where the browser cannot share: the page says so, the input ends', async () => {
  Object.defineProperty(globalThis, 'navigator', { configurable: true, value: { mediaDevices: {} } });
  const said = [];
  const input = new LiveInput((text) => said.push(text), 'playing');
  await input.start();
  assert.match(said.at(-1), /cannot share a tab's or the system's sound/);
  assert.equal(input.next(), null);
});

test('the text screen shows the PC character set', () => {
  assert.equal(decodeText([0x41, 0x3e, 0x20]), 'A> ');
  assert.equal(decodeText([0x80, 0xb0, 0xdb, 0xe1, 0xff]), 'Ç░█ß\u00a0');
});
