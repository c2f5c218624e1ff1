// The strip's line under the picture, drawn on a canvas of its own. A canvas that draws
// "desynchronized" reaches the screen without a frame of the page, where a changed text would
// cost the page a whole frame (style, layout, paint, commit) ten times a second while the
// program plays. The line itself stays in the element, unseen, for reading (tests, assistive
// technology through the canvas's label).
export class StripView {
  constructor(element) {
    this.element = element;
    this.canvas = document.createElement('canvas');
    this.canvas.setAttribute('role', 'img');
    this.line = document.createElement('span');
    this.line.hidden = true;
    element.replaceChildren(this.canvas, this.line);
    this.context = this.canvas.getContext('2d', { alpha: false, desynchronized: true });
    this.text = '';
    new ResizeObserver(() => this.fit()).observe(element);
  }

  show(text) {
    if (text === this.text) return;
    this.text = text;
    this.line.textContent = text;
    // The label follows once a second at most: each change costs the page a style pass.
    if (!this.labelTimer) {
      this.canvas.setAttribute('aria-label', text);
      this.labelTimer = setTimeout(() => {
        this.labelTimer = 0;
        if (this.canvas.getAttribute('aria-label') !== this.text) this.canvas.setAttribute('aria-label', this.text);
      }, 1000);
    }
    this.draw();
  }

  // The canvas as wide as the strip's room and one line high, in device pixels.
  fit() {
    const style = getComputedStyle(this.element);
    const width = Math.max(1, this.element.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight));
    const height = Math.ceil(parseFloat(style.fontSize) * 1.3);
    const ratio = window.devicePixelRatio || 1;
    this.canvas.width = Math.round(width * ratio);
    this.canvas.height = Math.round(height * ratio);
    this.canvas.style.width = `${this.canvas.width / ratio}px`;
    this.canvas.style.height = `${this.canvas.height / ratio}px`;
    this.ratio = ratio;
    this.font = `${style.fontSize} ${style.fontFamily}`;
    this.colour = style.color;
    this.background = getComputedStyle(document.getElementById('stage')).backgroundColor;
    this.draw();
  }

  draw() {
    const g = this.context;
    if (!g || !this.font) return;
    const width = this.canvas.width / this.ratio, height = this.canvas.height / this.ratio;
    g.setTransform(this.ratio, 0, 0, this.ratio, 0, 0);
    g.fillStyle = this.background;
    g.fillRect(0, 0, width, height);
    g.font = this.font;
    g.fillStyle = this.colour;
    g.textBaseline = 'middle';
    // A line too long for the room ends in an ellipsis, as the element's own would.
    let text = this.text;
    if (g.measureText(text).width > width) {
      const chars = [...text];
      while (chars.length > 0 && g.measureText(`${chars.join('')}\u2026`).width > width) chars.pop();
      text = `${chars.join('')}\u2026`;
    }
    g.fillText(text, 0, height / 2);
  }
}
