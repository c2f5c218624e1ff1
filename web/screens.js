// The program's two screens in the page: the 80x25 text screen in the terminal widget, its font
// as large as the room allows (never under a readable size: then the cells scroll, following the
// cursor), and the 640x480 picture on a canvas, sharp at a whole scale of device pixels where one
// fits, smoothly scaled to all the room where none does.

// Code page 437, the PC's character set, for the bytes 0x80..0xFF of the text screen.
const CP437_HIGH =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌' +
  '█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

// The standard 16 colours.
const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];

// The text screen's least font size in CSS px: below it a phone's letters cannot be read.
export const TEXT_LEAST_PX = 11;

// Device pixels a picture pixel takes in a box of width x height CSS px at `ratio` device pixels
// a CSS px: the largest whole number that fits, sharp (no smoothing), where it gives a picture
// pixel at least a CSS pixel or nine tenths of the room; else all the room, smoothly scaled (a
// phone: 1.69 at 360 px and 3x, where the whole scale would leave 59% of the width).
export function pictureScale(width, height, ratio) {
  const room = Math.max(Math.min(width * ratio / 640, height * ratio / 480), 0.05);
  const whole = Math.floor(room);
  const sharp = whole >= 1 && (whole >= ratio || whole >= 0.9 * room);
  return { scale: sharp ? whole : room, sharp };
}

// The characters of `text` the PC has no byte for (controls too): the page types each of the
// others as the PC's byte for it, one a character, as its keyboard did.
export function notOnThePc(text) {
  return [...new Set([...text].filter((c) => c < ' ' || (c > '~' && !CP437_HIGH.includes(c))))];
}

export function decodeText(bytes) {
  let s = '';
  for (const b of bytes) s += b < 0x80 ? String.fromCharCode(b) : CP437_HIGH[b - 0x80];
  return s;
}

export class TextScreen {
  constructor(element) {
    this.element = element;
    this.term = new Terminal({
      cols: 80, rows: 25, disableStdin: true, cursorBlink: true, cursorStyle: 'underline', cursorInactiveStyle: 'underline', scrollback: 0,
      fontFamily: 'monospace', fontSize: 16,
      theme: { background: '#000000', foreground: '#aaaaaa', cursor: '#aaaaaa' },
    });
    this.term.open(element);
    this.showCursor();
  }
  // The widget shows no cursor until focused or switched to its main screen (47l): the
  // program's screen always has one.
  showCursor() { this.term.write('\x1b[?47l\x1b[?25h'); }
  reset() {
    this.term.reset();
    this.showCursor();
  }
  write(bytes) { this.term.write(decodeText(bytes), () => this.followCursor()); }
  // Where the cells are larger than the room, the cursor's cell stays in sight.
  followCursor() {
    const box = this.element;
    if (box.scrollWidth <= box.clientWidth + 1 && box.scrollHeight <= box.clientHeight + 1) {
      if (box.scrollLeft || box.scrollTop) box.scrollTo(0, 0);
      return;
    }
    const screen = box.querySelector('.xterm-screen');
    const buffer = this.term.buffer.active;
    const cellW = screen.offsetWidth / 80, cellH = screen.offsetHeight / 25;
    const x = buffer.cursorX * cellW, y = buffer.cursorY * cellH;
    let left = box.scrollLeft, top = box.scrollTop;
    // A margin of a few cells, so the letters just typed show with the cursor.
    const margin = 4 * cellW;
    if (x + cellW + margin > left + box.clientWidth) left = x + cellW + margin - box.clientWidth;
    if (x - margin < left) left = Math.max(0, x - margin);
    if (y + cellH > top + box.clientHeight) top = y + cellH - box.clientHeight;
    if (y < top) top = y;
    if (left !== box.scrollLeft || top !== box.scrollTop) box.scrollTo(left, top);
  }
  blink(on) { if (this.term.options.cursorBlink !== on) this.term.options.cursorBlink = on; }
  // The largest whole font size whose 80x25 cells fit the box, and never under TEXT_LEAST_PX.
  fit(width, height) {
    const screen = this.element.querySelector('.xterm-screen');
    if (!screen || width <= 0 || height <= 0) return;
    this.fitFont(screen, width, height);
    this.followCursor();
  }
  fitFont(screen, width, height) {
    const size = () => screen.getBoundingClientRect();
    const fits = () => size().width <= width && size().height <= height;
    let font = this.term.options.fontSize;
    const now = size();
    if (now.width > 0 && now.height > 0) {
      font = Math.max(TEXT_LEAST_PX, Math.floor(font * Math.min(width / now.width, height / now.height)));
    }
    // Cells grow by whole pixels, not in proportion: a step or two may be needed either way.
    const set = (f) => { if (this.term.options.fontSize !== f) this.term.options.fontSize = f; };
    set(font);
    while (font > TEXT_LEAST_PX && !fits()) set(--font);
    for (let i = 0; i < 4; ++i) {
      set(font + 1);
      if (!fits()) break;
      ++font;
    }
    set(font);
  }
  writeString(text) { this.term.write(text); }
  // The 25 lines as shown, trailing blanks trimmed, and the cursor (1-based), as the replay
  // tool's screen file has them.
  lines() {
    const buffer = this.term.buffer.active;
    const lines = [];
    for (let r = 0; r < 25; ++r) {
      const line = buffer.getLine(buffer.viewportY + r);
      lines.push(line ? line.translateToString(true) : '');
    }
    return { lines, row: buffer.cursorY + 1, col: buffer.cursorX + 1 };
  }
}

export class Picture {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false, desynchronized: true });
    if (!this.context) return;  // no canvas here: the program's graphics cannot start
    this.image = null;  // over the program's memory, where the picture's RGBA bytes are
    this.context.fillRect(0, 0, 640, 480);
  }
  // Rows firstRow .. firstRow + rows - 1 of the picture (RGBA bytes at `at` in the program's
  // memory) onto the canvas; the rest of the canvas is as last shown.
  present(memory, at, firstRow = 0, rows = 480) {
    // The memory may have grown (a new buffer) since the last picture.
    if (!this.image || this.image.data.buffer !== memory.buffer || this.at !== at) {
      this.image = new ImageData(new Uint8ClampedArray(memory.buffer, at, 640 * 480 * 4), 640, 480);
      this.at = at;
    }
    this.context.putImageData(this.image, 0, 0, 0, firstRow, 640, rows);
  }
  indices() {
    const data = this.context.getImageData(0, 0, 640, 480).data;
    const index = new Map(PALETTE.map((rgb, i) => [rgb, i.toString(16)]));
    let s = '';
    for (let i = 0; i < data.length; i += 4) {
      s += index.get((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) || '?';
    }
    return s;
  }
  clear() { if (this.context) this.context.fillRect(0, 0, 640, 480); }
  // See pictureScale; the canvas sized in whole device pixels.
  fit(width, height, ratio = 1) {
    const { scale, sharp } = pictureScale(width, height, ratio);
    const deviceWidth = Math.floor(640 * scale);
    const deviceHeight = Math.floor(480 * scale);
    this.canvas.style.width = `${deviceWidth / ratio}px`;
    this.canvas.style.height = `${deviceHeight / ratio}px`;
    this.canvas.classList.toggle('smooth', !sharp);
    this.scale = scale;
  }
}
