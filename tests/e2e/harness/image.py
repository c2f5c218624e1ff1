"""Screenshots as RGB pixel arrays, and the 640x480 picture seen through the window's scale."""

import struct
import zlib

BLACK = (0x00, 0x00, 0x00)


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


def read_png(path):
    """An 8-bit palette PNG (as the replay tool writes) as (width, height, palette, rows of
    indices): palette a list of (r, g, b), each row bytes of palette indices."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, palette = 8, b"", []
    width = height = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 3, 0):
                raise ValueError(f"{path}: not an 8-bit palette PNG")
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    rows, prev = [], bytes(width)
    for y in range(height):
        start = y * (width + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + width])
        for x in range(width):
            a = line[x - 1] if x else 0
            b = prev[x]
            c = prev[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + a) & 0xFF
            elif kind == 2:
                line[x] = (line[x] + b) & 0xFF
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, palette, rows


class Image:
    def __init__(self, width, height, rgb, name):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows top to bottom
        self.name = name

    @classmethod
    def from_ppm(cls, data, name):
        # P6 header: magic, width, height, maxval, one whitespace byte, then the pixels.
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError(f"not an 8-bit P6 picture: {fields}")
        width, height = int(fields[1]), int(fields[2])
        rgb = data[pos + 1:pos + 1 + width * height * 3]
        if len(rgb) != width * height * 3:
            raise ValueError("short P6 picture")
        return cls(width, height, rgb, name)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return (self.rgb[i], self.rgb[i + 1], self.rgb[i + 2])

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = (y * self.width + x0) * 3
        return self.rgb[start:start + (x1 - x0) * 3]

    def crop(self, x, y, width, height, name=None):
        rows = b"".join(self.row(y + dy, x, x + width) for dy in range(height))
        return Image(width, height, rows, name or self.name)

    def box_of(self, colour):
        """(x0, y0, x1, y1), ends exclusive, of every pixel of exactly this colour; or None."""
        c = bytes(colour)
        x0, y0, x1, y1 = self.width, self.height, 0, 0
        for y in range(self.height):
            r = self.row(y)
            first = next((x for x in range(0, len(r), 3) if r[x:x + 3] == c), None)
            if first is None:
                continue
            last = max(x for x in range(first, len(r), 3) if r[x:x + 3] == c)
            x0, x1 = min(x0, first // 3), max(x1, last // 3 + 1)
            y0, y1 = min(y0, y), y + 1
        return (x0, y0, x1, y1) if x1 > x0 else None

    def bounding_box(self, background=BLACK):
        """(x0, y0, x1, y1), ends exclusive, of every pixel not of the background colour."""
        bg = bytes(background) * self.width
        rows = [y for y in range(self.height) if self.row(y) != bg]
        if not rows:
            return None
        x0, x1 = self.width, 0
        for y in rows:
            r = self.row(y)
            for x in range(self.width):
                if r[x * 3:x * 3 + 3] != bytes(background):
                    x0 = min(x0, x)
                    break
            for x in range(self.width - 1, -1, -1):
                if r[x * 3:x * 3 + 3] != bytes(background):
                    x1 = max(x1, x + 1)
                    break
        return (x0, rows[0], x1, rows[-1] + 1)

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.row(y) for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


class Picture:
    """The program's 640x480 screen inside a screenshot: screen pixel (x, y) is the scale x scale
    block at (left + x*scale, top + y*scale)."""

    WIDTH = 640
    HEIGHT = 480

    def __init__(self, image, scale, left=0, top=0):
        self.image = image
        self.scale = scale
        self.left = left
        self.top = top
        # One sample (the top left pixel) of each block, row by row.
        step = 3 * scale
        self._rows = []
        for y in range(self.HEIGHT):
            row = image.row(top + y * scale, left, left + self.WIDTH * scale)
            self._rows.append(list(zip(row[0::step], row[1::step], row[2::step])))

    def block(self, x, y):
        s = self.scale
        return [(self.left + x * s + dx, self.top + y * s + dy) for dy in range(s) for dx in range(s)]

    def pixel(self, x, y):
        return self._rows[y][x]

    def screen(self):
        """Every screen pixel, row by row: the program's picture without what the host shows
        beside it (the strip)."""
        return self._rows

    def block_mismatches(self, x, y, colour):
        """Every screenshot pixel of screen pixel (x, y) that is not `colour`."""
        return [(px, py, self.image.pixel(px, py)) for px, py in self.block(x, y)
                if self.image.pixel(px, py) != colour]

    def region(self, x0, y0, x1, y1):
        """The screen pixels of a rectangle, both corners included, as a tuple of rows."""
        return tuple(tuple(self.pixel(x, y) for x in range(x0, x1 + 1)) for y in range(y0, y1 + 1))

    def unsharp_blocks(self, limit=5):
        """Screen pixels whose block is not one colour (at most `limit` of them)."""
        s = self.scale
        found = []
        for y in range(self.HEIGHT):
            first = self.image.row(self.top + y * s, self.left, self.left + self.WIDTH * s)
            # Every row of the block equals its first row ...
            for dy in range(1, s):
                other = self.image.row(self.top + y * s + dy, self.left, self.left + self.WIDTH * s)
                if other != first:
                    found.append(self._first_difference(y, first, other))
                    break
            # ... and inside that row every block is one colour repeated.
            samples = [first[x * s * 3:x * s * 3 + 3] for x in range(self.WIDTH)]
            expanded = b"".join(p * s for p in samples)
            if expanded != first:
                x = next(i for i in range(self.WIDTH * s)
                         if expanded[i * 3:i * 3 + 3] != first[i * 3:i * 3 + 3]) // s
                found.append((x, y))
            if len(found) >= limit:
                break
        return found

    def _first_difference(self, y, a, b):
        x = next(i for i in range(len(a) // 3) if a[i * 3:i * 3 + 3] != b[i * 3:i * 3 + 3])
        return (x // self.scale, y)
