// A live sound as the program's standard input: the microphone, or what a tab or the system is
// playing (the browser's screen sharing, with its sound), 8-bit unsigned samples at 8000 a
// second, fed as a pipe would feed them. Refused or absent, the stream ends (the program then
// reads an empty input), and the page says why.

const RATE = 8000;
// A pipe's capacity: while the program is behind by this much, what the microphone hears is
// lost, as a recorder writing into a full pipe loses it.
const CAPACITY = 65536;

const RAW = { echoCancellation: false, noiseSuppression: false, autoGainControl: false };

class NoSound extends Error {
  constructor() { super('no sound track'); this.name = 'NoSound'; }
}

// What each kind asks the browser for, and the page's words for it.
export const KINDS = {
  mic: {
    can: () => !!navigator.mediaDevices?.getUserMedia,
    ask: () => navigator.mediaDevices.getUserMedia({ audio: RAW }),
    cannot: 'No microphone: this page cannot ask for one here; standard input is empty.',
    asking: 'Asking for the microphone...',
    failed: (name) => name === 'NotAllowedError' ? 'the microphone was refused'
      : name === 'NotFoundError' ? 'no microphone was found'
      : `the microphone could not start (${name})`,
    stopped: 'The microphone stopped: standard input ends.',
    is: 'the microphone',
  },
  playing: {
    can: () => !!navigator.mediaDevices?.getDisplayMedia,
    // Browsers share sound only with a picture: the picture is stopped at once.
    ask: async () => {
      const stream = await navigator.mediaDevices.getDisplayMedia({ audio: RAW, video: true });
      for (const track of stream.getVideoTracks()) {
        track.stop();
        stream.removeTrack(track);
      }
      if (stream.getAudioTracks().length === 0) throw new NoSound();
      return stream;
    },
    cannot: 'No sound to share: this browser cannot share a tab\'s or the system\'s sound; standard input is empty.',
    asking: 'Asking to share a tab\'s or the system\'s sound (tick "Share audio")...',
    failed: (name) => name === 'NotAllowedError' ? 'sharing what is playing was refused'
      : name === 'NoSound' ? 'what was shared has no sound (this browser shares sound of a tab, or of the whole'
        + ' system on some systems, with "Share audio" ticked)'
      : `sharing what is playing could not start (${name})`,
    stopped: 'The sharing stopped: standard input ends.',
    is: 'what is playing',
  },
};

export class LiveInput {
  constructor(say, kind = 'mic') {
    this.say = say;
    this.kind = KINDS[kind];
    this.queue = new Uint8Array(CAPACITY);
    this.head = 0;
    this.count = 0;
    this.ended = false;
    this.started = false;
    this.onData = () => {};
    this.phase = 0;
    this.sum = 0;
    this.taken = 0;
    this.context = null;
    this.stream = null;
  }

  readable() { return this.count > 0 || this.ended; }

  // One byte for the program's read: a sample, undefined while none has come (the read would
  // block), null once the stream has ended.
  next() {
    if (this.count === 0) return this.ended ? null : undefined;
    const b = this.queue[this.head];
    this.head = (this.head + 1) % CAPACITY;
    --this.count;
    return b;
  }

  end(why) {
    if (this.ended) return;
    this.ended = true;
    if (why) this.say(why);
    this.stop();
    this.onData();
  }

  stop() {
    if (this.stream) this.stream.getTracks().forEach((t) => t.stop());
    if (this.context) this.context.close();
    this.stream = null;
    this.context = null;
  }

  async start() {
    if (this.started) return;
    this.started = true;
    const kind = this.kind;
    if (!kind.can()) {
      this.end(kind.cannot);
      return;
    }
    this.say(kind.asking);
    try {
      this.stream = await kind.ask();
    } catch (error) {
      this.end(`Standard input is empty: ${kind.failed(error && error.name)}.`);
      return;
    }
    if (this.ended) { this.stop(); return; }
    try {
      this.context = new AudioContext();
      await this.context.audioWorklet.addModule('live-input-worklet.js');
      const source = this.context.createMediaStreamSource(this.stream);
      const node = new AudioWorkletNode(this.context, 'lumatrel-live-input');
      node.port.onmessage = (message) => this.take(message.data);
      source.connect(node);
      if (this.context.state === 'suspended') await this.context.resume();
    } catch (error) {
      this.end(`Standard input is empty: ${kind.failed(error && error.name)}.`);
      return;
    }
    for (const track of this.stream.getAudioTracks()) {
      track.addEventListener('ended', () => this.end(kind.stopped));
    }
    this.say(`Standard input is ${kind.is} (${this.context.sampleRate} Hz, read at ${RATE} Hz).`);
  }

  // Resamples a block to 8000 a second by averaging the samples of each output period. The
  // periods are counted in whole units (8000 per input sample, the input rate per output one),
  // so no rounding drifts them.
  take(block) {
    if (this.ended || !this.context) return;
    const rate = Math.round(this.context.sampleRate);
    for (const x of block) {
      this.sum += x;
      ++this.taken;
      this.phase += RATE;
      if (this.phase >= rate) {
        this.phase -= rate;
        const mean = this.sum / this.taken;
        this.sum = 0;
        this.taken = 0;
        this.push(Math.max(0, Math.min(255, Math.floor((mean + 1) * 128))));
      }
    }
    this.onData();
  }

  push(b) {
    if (this.count === CAPACITY) return;
    this.queue[(this.head + this.count) % CAPACITY] = b;
    ++this.count;
  }
}
