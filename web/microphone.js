// The microphone as the program's standard input: 8-bit unsigned samples at 8000 a second, fed
// as a pipe would feed them. Refused or absent, the stream ends (the program then reads an empty
// input), and the page says why.

const RATE = 8000;
// A pipe's capacity: while the program is behind by this much, what the microphone hears is
// lost, as a recorder writing into a full pipe loses it.
const CAPACITY = 65536;

export class Microphone {
  constructor(say) {
    this.say = say;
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
    if (!navigator.mediaDevices || !navigator.mediaDevices.getUserMedia) {
      this.end('No microphone: this page cannot ask for one here; standard input is empty.');
      return;
    }
    this.say('Asking for the microphone...');
    try {
      this.stream = await navigator.mediaDevices.getUserMedia({
        audio: { echoCancellation: false, noiseSuppression: false, autoGainControl: false },
      });
    } catch (error) {
      const why = error && error.name === 'NotAllowedError' ? 'the microphone was refused'
        : error && error.name === 'NotFoundError' ? 'no microphone was found'
        : `the microphone could not start (${error && error.name})`;
      this.end(`Standard input is empty: ${why}.`);
      return;
    }
    if (this.ended) { this.stop(); return; }
    try {
      this.context = new AudioContext();
      await this.context.audioWorklet.addModule('microphone-worklet.js');
      const source = this.context.createMediaStreamSource(this.stream);
      const node = new AudioWorkletNode(this.context, 'lumatrel-microphone');
      node.port.onmessage = (message) => this.take(message.data);
      source.connect(node);
      if (this.context.state === 'suspended') await this.context.resume();
    } catch (error) {
      this.end(`Standard input is empty: the microphone could not start (${error && error.name}).`);
      return;
    }
    for (const track of this.stream.getAudioTracks()) {
      track.addEventListener('ended', () => this.end('The microphone stopped: standard input ends.'));
    }
    this.say(`Standard input is the microphone (${this.context.sampleRate} Hz, read at ${RATE} Hz).`);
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
