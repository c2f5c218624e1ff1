// The page's speaker, on the audio thread: the samples the program took, in slots (0..255 a
// sample, 256 a sample's time of silence), played at the program's rate and resampled to the
// context's. Shaped as on the desktop (platform/sound/sound_shaper.h): the data as it is, the
// rest level 128 when nothing is queued, and every change between the two on a ramp of 4 ms.
const REST = 128;
const SILENT = 256;
const SLOTS = 1 << 17;

class LumatrelSound extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = new Uint16Array(SLOTS);
    this.head = 0;
    this.count = 0;
    this.rate = 8000;
    this.step = 4;
    this.level = REST;
    this.silent = true;
    this.playing = false;
    this.released = false;
    this.startLevel = 400;
    this.phase = 0;
    this.previous = REST;
    this.current = REST;
    this.played = null;  // what was played at the program's rate, while a test listens
    this.port.onmessage = (e) => this.message(e.data);
  }

  message(m) {
    if (m.rate) {
      this.rate = m.rate;
      const samples = Math.max(1, Math.floor(m.rate * 4 / 1000));
      this.step = Math.max(1, Math.ceil(128 / samples));
      // A head start before sound starts from silence: 50 ms.
      this.startLevel = Math.ceil(m.rate / 20);
    }
    if (m.hush) {
      this.count = 0;
      this.playing = false;
    }
    if (m.slots) {
      for (const s of m.slots) {
        if (this.count === SLOTS) break;
        this.queue[(this.head + this.count) % SLOTS] = s;
        ++this.count;
      }
    }
    if (m.release) this.released = true;
    if (m.listen) this.played = [];
    if (m.report) this.port.postMessage({ played: this.played });
  }

  towards(target) {
    const level = this.level;
    const step = this.step;
    if (Math.abs(target - level) <= step) return target;
    const k = Math.floor((level - REST) / step);
    if (target > level) return REST + (k + 1) * step;
    return REST + ((level - REST) % step === 0 ? k - 1 : k) * step;
  }

  // One sample at the program's rate.
  next() {
    if (!this.playing) {
      this.playing = this.count > 0 && (this.released || this.count >= this.startLevel);
      this.released = false;
    }
    if (this.playing && this.count === 0) this.playing = false;
    const slot = this.playing ? this.queue[this.head] : SILENT;
    if (slot === SILENT) {
      if (this.playing) this.take();
      this.silent = true;
      this.level = this.towards(REST);
    } else if (this.silent) {
      this.level = this.towards(slot);
      if (this.level === slot) {
        this.silent = false;
        this.take();
      }
    } else {
      this.level = slot;
      this.take();
    }
    if (this.played) this.played.push(this.level);
    return this.level;
  }

  take() {
    this.head = (this.head + 1) % SLOTS;
    --this.count;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    const advance = this.rate / sampleRate;
    for (let i = 0; i < out.length; ++i) {
      this.phase += advance;
      while (this.phase >= 1) {
        this.phase -= 1;
        this.previous = this.current;
        this.current = this.next();
      }
      const v = this.previous + (this.current - this.previous) * this.phase;
      out[i] = (v - REST) / 128;
    }
    for (let c = 1; c < outputs[0].length; ++c) outputs[0][c].set(out);
    return true;
  }
}

registerProcessor('lumatrel-sound', LumatrelSound);
