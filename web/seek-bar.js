// The page's seek bar: how far into the file the program is, and a tap or a drag on it seeks
// there, as the desktop strip's bar does. The fill moves by a transform alone (no layout).
export class SeekBar {
  // seek(fraction) moves the program's file; the bar shows only while there is a file to seek.
  constructor(element, seek) {
    this.element = element;
    this.fill = element.firstElementChild;
    this.seek = seek;
    this.percent = -1;
    let dragging = false;
    const at = (e) => {
      const r = element.getBoundingClientRect();
      return Math.min(1, Math.max(0, (e.clientX - r.left) / r.width));
    };
    element.addEventListener('pointerdown', (e) => {
      e.preventDefault();  // the screen keeps the keyboard
      dragging = true;
      element.setPointerCapture?.(e.pointerId);
      this.moveTo(at(e));
    });
    element.addEventListener('pointermove', (e) => { if (dragging) this.moveTo(at(e)); });
    const end = () => { dragging = false; };
    element.addEventListener('pointerup', end);
    element.addEventListener('pointercancel', end);
    element.addEventListener('keydown', (e) => {
      const step = { ArrowLeft: -0.05, ArrowRight: 0.05, Home: -1, End: 1 }[e.key];
      if (step === undefined || this.fraction === undefined) return;
      e.preventDefault();
      this.moveTo(Math.min(1, Math.max(0, this.fraction + step)));
    });
  }

  moveTo(fraction) {
    this.show(fraction);
    this.seek(fraction);
  }

  // fraction: 0..1, or below 0 for no file to seek in.
  show(fraction) {
    const on = fraction >= 0;
    if (this.element.hidden === on) this.element.hidden = !on;
    if (!on) return;
    this.fraction = fraction;
    this.fill.style.transform = `scaleX(${fraction})`;
    const percent = Math.round(fraction * 100);
    if (percent !== this.percent) {
      this.percent = percent;
      this.element.setAttribute('aria-valuenow', String(percent));
      this.element.setAttribute('aria-valuetext', `${percent}%`);
    }
  }
}
