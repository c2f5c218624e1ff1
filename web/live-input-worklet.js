// Hands a live input's blocks (mono, the context's own rate) to the page.
class LumatrelLiveInput extends AudioWorkletProcessor {
  process(inputs) {
    const channels = inputs[0];
    if (channels && channels.length > 0) this.port.postMessage(channels[0].slice());
    return true;
  }
}
registerProcessor('lumatrel-live-input', LumatrelLiveInput);
