// The page's sound: Web Audio, the samples the program took played by an AudioWorklet
// (sound-worklet.js) at the program's rate. A browser that holds sound back until the user
// acts: the first key or click on the page starts it, and the page says so meanwhile.
export class PageSound {
  constructor(say) {
    this.say = say;
    this.context = null;
    this.node = null;
    this.pending = [];  // messages for the worklet while it loads
    this.on = false;
    this.state = 'off';  // off, on, waiting (for a key or a click), none (no Web Audio)
    const resume = () => {
      if (this.context && this.context.state === 'suspended' && this.on) this.context.resume();
    };
    document.addEventListener('keydown', resume, true);
    document.addEventListener('pointerdown', resume, true);
  }

  post(message, transfer) {
    if (this.node) this.node.port.postMessage(message, transfer || []);
    else this.pending.push(message);
  }

  // False when the page cannot play sound at all.
  start(rate) {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || !window.AudioWorkletNode) {
      this.state = 'none';
      return false;
    }
    if (!this.context) {
      try {
        this.context = new Context();
      } catch {
        this.state = 'none';
        return false;
      }
      this.context.onstatechange = () => this.showState();
      this.context.audioWorklet.addModule(new URL('./sound-worklet.js', import.meta.url)).then(() => {
        this.node = new AudioWorkletNode(this.context, 'lumatrel-sound', { outputChannelCount: [1] });
        this.node.connect(this.context.destination);
        for (const m of this.pending) this.node.port.postMessage(m);
        this.pending = [];
      }, () => {
        this.state = 'none';
        this.say('No sound: the page could not load its sound player.');
      });
    }
    this.on = true;
    this.post({ hush: true, rate });
    if (this.context.state === 'suspended') this.context.resume();
    this.showState();
    return true;
  }

  feed(slots, release) {
    if (this.on) this.post({ slots, release }, [slots.buffer]);
  }

  stop() {
    this.on = false;
    // What is queued is dropped; the worklet ramps to silence, and the context then stops, so
    // that nothing is produced while sound is off.
    this.post({ hush: true });
    const context = this.context;
    setTimeout(() => { if (!this.on && context && context.state === 'running') context.suspend(); }, 100);
    this.showState();
  }

  showState() {
    const waiting = this.on && this.context && this.context.state === 'suspended';
    this.state = !this.on ? 'off' : waiting ? 'waiting' : 'on';
    if (waiting) this.say('Sound is on: it starts at your first key or click on the page.');
    else if (this.said) this.say('');
    this.said = waiting;
  }

  // For tests: what the worklet plays from now, and then what it played.
  listen() { this.post({ listen: true }); }
  played() {
    return new Promise((resolve) => {
      const port = this.node.port;
      const answer = (e) => {
        if (!e.data.played) return;
        port.removeEventListener('message', answer);
        resolve(e.data.played);
      };
      port.addEventListener('message', answer);
      port.start();
      port.postMessage({ report: true });
    });
  }
}
