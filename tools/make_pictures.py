#!/usr/bin/env python3
"""Writes the button pictures, the icon and the cursor of resources/ as XPM files.

Run by hand from the repository's root: python3 tools/make_pictures.py
Each button picture lies on an olive ground, and its lower-left pixel is olive (the transparent
colour of a button picture); the icon and the cursor use XPM's None for what is transparent.
"""
import math
import os

PALETTE = {
    ".": "#808000",  # olive ground
    "#": "#000000",  # black
    "w": "#FFFFFF",  # white
    "g": "#808080",  # grey
    "s": "#C0C0C0",  # silver
    "a": "#00FFFF",  # aqua
    "r": "#FF0000",  # red
    "n": "#000080",  # navy
    " ": "None",
}


class Canvas:
    def __init__(self, width, height, ground="."):
        self.width, self.height = width, height
        self.cells = [[ground] * width for _ in range(height)]

    def get(self, x, y):
        if 0 <= x < self.width and 0 <= y < self.height:
            return self.cells[y][x]
        return None

    def put(self, x, y, key):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.cells[y][x] = key

    def rows(self):
        return ["".join(row) for row in self.cells]


def inside_polygon(px, py, points):
    """Even-odd rule for a point against a closed polygon."""
    inside = False
    for i in range(len(points)):
        (x1, y1), (x2, y2) = points[i], points[(i + 1) % len(points)]
        if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def polygon(points):
    """The set of pixels whose centres lie inside the polygon (corner coordinates)."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return {
        (x, y)
        for y in range(int(min(ys)), int(math.ceil(max(ys))))
        for x in range(int(min(xs)), int(math.ceil(max(xs))))
        if inside_polygon(x + 0.5, y + 0.5, points)
    }


def rect(left, top, right, bottom):
    """Pixels of the half-open rectangle [left, right) x [top, bottom)."""
    return {(x, y) for y in range(top, bottom) for x in range(left, right)}


NEIGHBOURS = [(dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if (dx, dy) != (0, 0)]


def lit_side(x, y, shape, outside):
    """+1 where the pixel lies on the shape's upper or left side, -1 on its lower or right side, 0 where
    that is even. A pixel outside the shape is on its upper left when the shape lies to its lower
    right; a pixel of the shape is on its upper left when the outside lies to its upper left."""
    if outside:
        total = sum(dx + dy for dx, dy in NEIGHBOURS if (x + dx, y + dy) in shape)
    else:
        total = -sum(dx + dy for dx, dy in NEIGHBOURS if (x + dx, y + dy) not in shape)
    return (total > 0) - (total < 0)


SIDES = ((1, 0), (-1, 0), (0, 1), (0, -1))


def raised_shape(canvas, shape, face, light, dark):
    """A shape in `face` with an edge just outside it: `light` on its upper and left sides, `dark` on
    its lower and right ones."""
    for x, y in shape:
        canvas.put(x, y, face)
    for y in range(canvas.height):
        for x in range(canvas.width):
            if (x, y) in shape or not any((x + dx, y + dy) in shape for dx, dy in SIDES):
                continue
            side = lit_side(x, y, shape, True)
            if side == 0:  # a 45-degree edge: above the shape is lit, below it in shadow
                side = 1 if (x, y + 1) in shape else -1 if (x, y - 1) in shape else 1
            canvas.put(x, y, dark if side < 0 else light)


def edged_shape(canvas, shape, face, upper_left, lower_right):
    """A shape in `face` whose own outermost pixels are `upper_left` on its upper and left sides and
    `lower_right` on its lower and right ones."""
    for x, y in shape:
        open_sides = [(dx, dy) for dx, dy in SIDES if (x + dx, y + dy) not in shape]
        side = lit_side(x, y, shape, False)
        if side == 0:  # a 45-degree edge: open above is the upper side, open below the lower one
            side = 1 if (0, -1) in open_sides else -1 if (0, 1) in open_sides else 1
        canvas.put(x, y, face if not open_sides else upper_left if side > 0 else lower_right)


def circle(cx, cy, r):
    """The pixels of a one-pixel circle line (midpoint algorithm) round the pixel (cx, cy)."""
    points, x, y, d = set(), r, 0, 1 - r
    while x >= y:
        for sx, sy in ((x, y), (y, x)):
            for mx in (1, -1):
                for my in (1, -1):
                    points.add((cx + mx * sx, cy + my * sy))
        y += 1
        if d < 0:
            d += 2 * y + 1
        else:
            x -= 1
            d += 2 * (y - x) + 1
    return points


def arc(cx, cy, r, start, end):
    """The part of a circle line between two angles in degrees (counter-clockwise, y upward)."""
    def angle(p):
        return math.degrees(math.atan2(cy - p[1], p[0] - cx)) % 360
    return {p for p in circle(cx, cy, r) if start <= angle(p) <= end}


# Small source-button pictures --------------------------------------------------------------------

EXIT = """
............
.##......##.
.###....###.
..###..###..
...######...
....####....
....####....
...######...
..###..###..
.###....###.
.##......##.
............
"""


def art(text, ground="."):
    rows = text.strip("\n").split("\n")
    c = Canvas(len(rows[0]), len(rows), ground)
    for y, row in enumerate(rows):
        for x, key in enumerate(row):
            c.put(x, y, key)
    return c


def exit_picture():
    return art(EXIT)


def wav_picture():
    c = Canvas(12, 12)
    for y in range(12):
        for x in range(y, 12):
            c.put(x, y, "a")
    return c


def midi_picture():
    c = Canvas(12, 12)
    widths = [1, 1, 3, 3, 3, 5, 5, 3, 3, 3, 1, 1]
    for y, w in enumerate(widths):
        for centre in (2, 9):
            for x in range(centre - w // 2, centre + w // 2 + 1):
                c.put(x, y, "r")
    for x in (5, 6):
        for y in (5, 6):
            c.put(x, y, "r")
    return c


def cd_picture():
    c = Canvas(13, 13)
    lines = circle(6, 6, 6) | circle(6, 6, 2) | arc(6, 6, 4, 100, 170) | arc(6, 6, 4, 280, 350)
    for x, y in lines:
        c.put(x, y, "n")
    return c


# Transport pictures: black shapes, white above and to the left, grey below and to the right --------

def transport(shape):
    c = Canvas(24, 16)
    raised_shape(c, shape, "#", "w", "g")
    return c


TRANSPORT = {
    "back": rect(7, 2, 9, 13) | polygon([(16, 2), (16, 13), (10, 7.5)]),
    "play": polygon([(9, 2), (9, 13), (15.5, 7.5)]),
    "pause": rect(8, 3, 11, 13) | rect(13, 3, 16, 13),
    "stop": rect(7, 3, 17, 13),
    "next": polygon([(8, 2), (8, 13), (14, 7.5)]) | rect(15, 2, 17, 13),
    "eject": polygon([(6, 9), (18, 9), (12, 3)]) | rect(6, 10, 18, 12),
}


# The mini player's pictures: grey shapes, black on the upper and left edges, white on the others ---

def mini(width, height, shape):
    c = Canvas(width, height)
    edged_shape(c, shape, "g", "#", "w")
    return c


MINI = {
    "mini_back": (13, 14, rect(1, 1, 4, 13) | polygon([(12, 1), (12, 13), (5, 7)])),
    "mini_play": (16, 14, polygon([(4, 1), (4, 13), (12, 7)])),
    "mini_pause": (16, 15, rect(4, 1, 7, 14) | rect(9, 1, 12, 14)),
    "mini_stop": (16, 15, rect(2, 1, 14, 13)),
    "mini_next": (13, 14, polygon([(1, 1), (1, 13), (8, 7)]) | rect(9, 1, 12, 13)),
    "mini_eject": (13, 13, polygon([(0.6, 7.2), (12.4, 7.2), (6.5, 1.2)]) | rect(1, 8, 12, 11)),
}


# The icon: a grey cog wheel with eight teeth and rings round its hub ---------------------------------

CENTRE = 16.0  # the wheel's centre, between the pixels 15 and 16


def polar(x, y):
    """Radius and angle (degrees) of a pixel's centre about the wheel's centre."""
    dx, dy = x + 0.5 - CENTRE, y + 0.5 - CENTRE
    return math.hypot(dx, dy), math.degrees(math.atan2(dy, dx))


def in_tooth(x, y):
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        dx, dy = x + 0.5 - CENTRE, y + 0.5 - CENTRE
        along, across = dx * math.cos(a) + dy * math.sin(a), -dx * math.sin(a) + dy * math.cos(a)
        if 9 <= along <= 15.5 and abs(across) <= 2.8:
            return True
    return False


def ring(inner, outer):
    return {(x, y) for y in range(32) for x in range(32) if inner <= polar(x, y)[0] < outer}


def mainicon_picture():
    c = Canvas(32, 32, " ")
    shape = {(x, y) for y in range(32) for x in range(32) if polar(x, y)[0] <= 11.5 or in_tooth(x, y)}
    inner = {p for p in shape if all((p[0] + dx, p[1] + dy) in shape for dx, dy in NEIGHBOURS)}
    for x, y in shape - inner:
        c.put(x, y, "#")
    edged_shape(c, inner, "s", "w", "g")
    layers = [(ring(7.5, 8.5), "g"), (ring(8.5, 9.5), "w"), (ring(4.5, 5.5), "w"), (ring(0, 4.5), "g"),
              (ring(3.5, 4.5), "#"), (ring(0, 1.5), "#")]
    for pixels, key in layers:
        for x, y in pixels:
            c.put(x, y, key)
    return c


# The cursor: a white pointing hand with a black outline; hot spot at (0, 0) -----------------------

HAND = """
.....###
....#www#
....#www#
....#www#
....#www#
....#www#
....#www####
....#www#www####
....#www#www#www#
....#www#www#www####
.##.#www#www#www#www#
#ww##www#www#www#www#
#www#wwwwwwwwwwwwwww#
.#wwwwwwwwwwwwwwwwww#
..#wwwwwwwwwwwwwwwww#
...#wwwwwwwwwwwwwwww#
...#wwwwwwwwwwwwwwww#
....#wwwwwwwwwwwwwww#
.....#wwwwwwwwwwwww#
.....#wwwwwwwwwwwww#
......###############
......#wwwwwwwwwwww#
......##############
"""


def scope_picture():
    c = Canvas(32, 32, " ")
    for y, row in enumerate(HAND.strip("\n").split("\n")):
        for x, key in enumerate(row):
            if key != ".":
                c.put(x, y + 2, key)
    return c


# Output --------------------------------------------------------------------------------------------

def write_xpm(folder, name, canvas, hot_spot=None):
    rows = canvas.rows()
    keys = sorted({k for row in rows for k in row}, key=list(PALETTE).index)
    header = f"{canvas.width} {canvas.height} {len(keys)} 1"
    if hot_spot:
        header += f" {hot_spot[0]} {hot_spot[1]}"
    lines = [header] + [f"{k} c {PALETTE[k]}" for k in keys] + rows
    body = ",\n".join(f'"{line}"' for line in lines)
    with open(os.path.join(folder, name + ".xpm"), "w") as f:
        f.write(f"/* XPM */\nstatic const char* const {name}_xpm[] = {{\n{body}\n}};\n")


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    write_xpm(folder, "exit", exit_picture())
    write_xpm(folder, "wav", wav_picture())
    write_xpm(folder, "midi", midi_picture())
    write_xpm(folder, "cd", cd_picture())
    for name, shape in TRANSPORT.items():
        write_xpm(folder, name, transport(shape))
    for name, (width, height, shape) in MINI.items():
        write_xpm(folder, name, mini(width, height, shape))
    write_xpm(folder, "mainicon", mainicon_picture())
    write_xpm(folder, "scope", scope_picture(), hot_spot=(0, 0))


if __name__ == "__main__":
    main()
