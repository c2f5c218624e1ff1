"""What the screen must show, in 640x480 screen coordinates, and checks that name what differs."""

from harness.image import BLACK, hex_colour

LIGHT_GREY = (0xAA, 0xAA, 0xAA)
DARK_GREY = (0x55, 0x55, 0x55)
WHITE = (0xFF, 0xFF, 0xFF)

# Background, the three shadows' corners outside the panels, the panels' own corners.
PROBES = (
    [((x, y), LIGHT_GREY) for x, y in ((0, 0), (20, 100), (316, 100), (639, 300))]
    + [((x, y), DARK_GREY)
       for x, y in ((30, 10), (34, 195), (310, 195), (320, 10), (600, 195), (30, 455), (600, 455))]
    + [((x, y), BLACK)
       for x, y in ((35, 5), (315, 190), (325, 5), (605, 190), (35, 200), (605, 450))]
)

TOP_PANEL = (35, 5, 315, 190)
BOTTOM_PANEL = (35, 200, 605, 450)
STATUS_VALUES = (390, 45, 480, 170)
STATUS_ROWS = ("speed", "mode", "nodes", "top", "bottom")
ROW_Y = (45, 65, 85, 105, 125)


def probe_mismatches(picture, probes=PROBES):
    """One line per probe whose block is not wholly its colour, naming the first bad pixel."""
    lines = []
    for (x, y), colour in probes:
        bad = picture.block_mismatches(x, y, colour)
        if bad:
            px, py, got = bad[0]
            lines.append(f"probe ({x},{y}) want {hex_colour(colour)}: {len(bad)} of "
                         f"{picture.scale ** 2} pixels differ, first at window pixel ({px},{py}) "
                         f"= {hex_colour(got)}")
    return lines


def rect_mismatches(picture, rect, colour, what):
    """A line naming the first pixel of `rect` (corners included) that is not `colour`."""
    x0, y0, x1, y1 = rect
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            got = picture.pixel(x, y)
            if got != colour:
                return [f"{what}: screen pixel ({x},{y}) = {hex_colour(got)}, want "
                        f"{hex_colour(colour)} over all of {rect}"]
    if picture.scale > 1:
        unsharp = [p for p in picture.unsharp_blocks() if x0 <= p[0] <= x1 and y0 <= p[1] <= y1]
        if unsharp:
            return [f"{what}: block of screen pixel {unsharp[0]} is not one colour"]
    return []


def status_row(picture, row):
    """The white pixels of one status value, relative to where the value is drawn."""
    x0 = STATUS_VALUES[0]
    y0 = ROW_Y[row]
    y1 = ROW_Y[row + 1] - 1 if row + 1 < len(ROW_Y) else STATUS_VALUES[3]
    return frozenset((x - x0, y - y0) for y in range(y0, y1 + 1)
                     for x in range(x0, STATUS_VALUES[2] + 1)
                     if picture.pixel(x, y) == WHITE)


def status_rows(picture):
    return {name: status_row(picture, i) for i, name in enumerate(STATUS_ROWS)}


def status_changes(picture, before, changed):
    """Lines for every status row that does not show what `changed` asks (name -> list of
    characters as glyphs() gives them, or None for "anything else than before"); the rows it
    does not name must be as in `before` (status_rows of an earlier picture)."""
    lines = probe_mismatches(picture)
    for name, pixels in status_rows(picture).items():
        want = changed.get(name, "same")
        if want == "same" and pixels != before[name]:
            lines.append(f"status {name} changed, but only {sorted(changed)} should:\n"
                         + shape_text(pixels))
        elif want is None and pixels == before[name]:
            lines.append(f"status {name} still shows the old value:\n" + shape_text(pixels))
        elif want not in ("same", None) and glyphs(pixels) != want:
            lines.append(f"status {name} does not show the expected characters:\n"
                         + shape_text(pixels))
    return lines


def glyphs(pixels):
    """The characters of a drawn value: runs of lit columns split by empty ones, each as its
    pixels relative to its own left column, left to right."""
    if not pixels:
        return []
    columns = sorted({x for x, _ in pixels})
    runs, current = [], [columns[0]]
    for x in columns[1:]:
        if x == current[-1] + 1:
            current.append(x)
        else:
            runs.append(current)
            current = [x]
    runs.append(current)
    result = []
    for run in runs:
        left, right = run[0], run[-1]
        result.append(frozenset((x - left, y) for x, y in pixels if left <= x <= right))
    return result


def shape_text(pixels):
    """The pixels as a small picture of '#' and '.', for failure messages."""
    if not pixels:
        return "(nothing lit)"
    xs = [x for x, _ in pixels]
    ys = [y for _, y in pixels]
    return "\n".join("".join("#" if (x, y) in pixels else "." for x in range(min(xs), max(xs) + 1))
                     for y in range(min(ys), max(ys) + 1))


def lit_rows_by_column(picture, rect):
    """For each column of rect, the rows whose pixel is not black."""
    x0, y0, x1, y1 = rect
    lit = {x: [] for x in range(x0, x1 + 1)}
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if picture.pixel(x, y) != BLACK:
                lit[x].append(y)
    return lit
