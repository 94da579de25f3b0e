#!/usr/bin/env python3
"""Draws the skin pictures of data/skin/: the complete "default" skin and the partial "green"
skin, whose missing pictures come from "default".

Every bitmap is a strip of square pictures, 24-bit, with magenta (255, 0, 255) as the
transparent background. Pictures are drawn from simple shapes given in cell units (0..1),
sampled at pixel centres without smoothing, so the same drawing serves 12, 16 and 24 pixels
and no edge pixel blends into the magenta.

The tab strip's pictures (PNG with an alpha channel, always taken from "default") are drawn
at the sizes the strip draws them: smoothed shapes given in pixels.

    scripts/make-skin.py [OUTPUT_FOLDER]      (default: data/skin beside this script's parent)
"""
import math
import os
import struct
import sys
import zlib

MAGENTA = (255, 0, 255)


# ---- Canvas and shapes ---------------------------------------------------------------------

class Strip:
    """count square cells of size pixels side by side."""

    def __init__(self, size, count):
        self.size, self.count = size, count
        self.w, self.h = size * count, size
        self.px = [[MAGENTA] * self.w for _ in range(self.h)]

    def cell(self, index):
        return Cell(self, index * self.size)

    def save(self, path):
        row_bytes = (self.w * 3 + 3) & ~3
        image = bytearray()
        for y in range(self.h - 1, -1, -1):  # bottom-up rows
            row = bytearray()
            for r, g, b in self.px[y]:
                row += bytes((b, g, r))
            row += b"\0" * (row_bytes - len(row))
            image += row
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 14 + 40)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(image), 2835, 2835, 0, 0)
        with open(path, "wb") as f:
            f.write(header + info + image)


class Cell:
    def __init__(self, strip, x0):
        self.strip, self.x0, self.s = strip, x0, strip.size

    def fill(self, inside, color):
        """Sets every pixel whose centre (u, v in cell units) satisfies inside(u, v)."""
        s = self.s
        for j in range(s):
            for i in range(s):
                if inside((i + 0.5) / s, (j + 0.5) / s):
                    self.strip.px[j][self.x0 + i] = color

    # Shapes, each as a predicate filled with one colour.
    def rect(self, x0, y0, x1, y1, color):
        self.fill(lambda u, v: x0 <= u <= x1 and y0 <= v <= y1, color)

    def box(self, x0, y0, x1, y1, fill, edge):
        """A rectangle with a one-pixel edge."""
        p = 1.0 / self.s
        self.rect(x0, y0, x1, y1, edge)
        self.rect(x0 + p, y0 + p, x1 - p, y1 - p, fill)

    def disc(self, cx, cy, r, color):
        self.fill(lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r, color)

    def ring(self, cx, cy, r0, r1, color, start=0.0, end=360.0):
        def inside(u, v):
            d = math.hypot(u - cx, v - cy)
            if not r0 <= d <= r1:
                return False
            a = math.degrees(math.atan2(cy - v, u - cx)) % 360
            return start <= a <= end if start <= end else (a >= start or a <= end)
        self.fill(inside, color)

    def poly(self, points, color):
        def inside(u, v):
            hit = False
            n = len(points)
            for k in range(n):
                (xa, ya), (xb, yb) = points[k], points[(k + 1) % n]
                if (ya > v) != (yb > v) and u < (xb - xa) * (v - ya) / (yb - ya) + xa:
                    hit = not hit
            return hit
        self.fill(inside, color)

    def line(self, xa, ya, xb, yb, width, color):
        def inside(u, v):
            dx, dy = xb - xa, yb - ya
            t = max(0.0, min(1.0, ((u - xa) * dx + (v - ya) * dy) / (dx * dx + dy * dy)))
            return math.hypot(u - (xa + t * dx), v - (ya + t * dy)) <= width / 2
        self.fill(inside, color)


# ---- Colours -------------------------------------------------------------------------------

DEFAULT = {
    "dark": (40, 56, 90), "blue": (46, 110, 200), "light": (150, 196, 245), "green": (46, 160, 70),
    "lime": (150, 215, 110), "red": (205, 50, 45), "orange": (240, 150, 30), "yellow": (250, 205, 60),
    "paper": (250, 250, 250), "grey": (130, 130, 130), "silver": (205, 205, 205), "brown": (150, 95, 40),
    "purple": (130, 80, 180), "white": (255, 255, 255), "folder": (236, 190, 80), "folderdark": (170, 120, 30),
}

# The "green" skin: the same drawings in green tones.
GREEN = dict(DEFAULT, dark=(30, 80, 40), blue=(40, 140, 70), light=(160, 225, 170), red=(60, 150, 60),
             purple=(50, 120, 90))


def disabled(color):
    grey = int(0.30 * color[0] + 0.59 * color[1] + 0.11 * color[2])
    grey = 120 + grey * 110 // 255
    return (grey, grey, grey)


def hot(color):
    return tuple(min(255, c * 9 // 8 + 12) for c in color)


def palette(base, transform=None):
    return {k: transform(v) if transform else v for k, v in base.items()}


# ---- Glyphs --------------------------------------------------------------------------------
# Each draws one picture into a cell with the colours of a palette.

def arrow_left(c, p, color="green"):
    c.poly([(0.08, 0.5), (0.5, 0.1), (0.5, 0.32), (0.92, 0.32), (0.92, 0.68), (0.5, 0.68), (0.5, 0.9)], p["dark"])
    c.poly([(0.16, 0.5), (0.45, 0.22), (0.45, 0.38), (0.86, 0.38), (0.86, 0.62), (0.45, 0.62), (0.45, 0.78)], p[color])


def arrow_right(c, p, color="green"):
    c.poly([(0.92, 0.5), (0.5, 0.1), (0.5, 0.32), (0.08, 0.32), (0.08, 0.68), (0.5, 0.68), (0.5, 0.9)], p["dark"])
    c.poly([(0.84, 0.5), (0.55, 0.22), (0.55, 0.38), (0.14, 0.38), (0.14, 0.62), (0.55, 0.62), (0.55, 0.78)], p[color])


def arrow_up(c, p):
    c.poly([(0.5, 0.08), (0.9, 0.5), (0.68, 0.5), (0.68, 0.92), (0.32, 0.92), (0.32, 0.5), (0.1, 0.5)], p["blue"])


def arrow_down(c, p):
    c.poly([(0.5, 0.92), (0.9, 0.5), (0.68, 0.5), (0.68, 0.08), (0.32, 0.08), (0.32, 0.5), (0.1, 0.5)], p["blue"])


def refresh(c, p):
    c.ring(0.5, 0.5, 0.24, 0.4, p["green"], 40, 320)
    c.poly([(0.62, 0.1), (0.98, 0.28), (0.64, 0.5)], p["green"])


def stop(c, p):
    c.disc(0.5, 0.5, 0.44, p["red"])
    c.line(0.32, 0.32, 0.68, 0.68, 0.14, p["white"])
    c.line(0.68, 0.32, 0.32, 0.68, 0.14, p["white"])


def home(c, p):
    c.poly([(0.5, 0.06), (0.95, 0.48), (0.05, 0.48)], p["red"])
    c.box(0.16, 0.45, 0.84, 0.94, p["paper"], p["dark"])
    c.rect(0.42, 0.62, 0.6, 0.94, p["brown"])


def star(c, p, color="yellow"):
    pts = []
    for k in range(10):
        r = 0.46 if k % 2 == 0 else 0.2
        a = math.radians(-90 + 36 * k)
        pts.append((0.5 + r * math.cos(a), 0.54 + r * math.sin(a)))
    c.poly(pts, p["folderdark"])
    c.poly([(0.5 + (x - 0.5) * 0.8, 0.54 + (y - 0.54) * 0.8) for x, y in pts], p[color])


def folder(c, p, color="folder"):
    c.rect(0.06, 0.18, 0.44, 0.34, p["folderdark"])
    c.box(0.06, 0.28, 0.94, 0.86, p[color], p["folderdark"])


def folder_open(c, p):
    c.rect(0.06, 0.18, 0.44, 0.34, p["folderdark"])
    c.box(0.06, 0.28, 0.86, 0.86, p["folder"], p["folderdark"])
    c.poly([(0.2, 0.46), (0.98, 0.46), (0.84, 0.86), (0.06, 0.86)], p["yellow"])


def page(c, p, mark=None):
    c.poly([(0.16, 0.04), (0.64, 0.04), (0.86, 0.26), (0.86, 0.96), (0.16, 0.96)], p["grey"])
    c.poly([(0.22, 0.1), (0.6, 0.1), (0.8, 0.3), (0.8, 0.9), (0.22, 0.9)], p["paper"])
    c.poly([(0.6, 0.04), (0.86, 0.3), (0.6, 0.3)], p["silver"])
    if mark:
        mark(c, p)
    else:
        for y in (0.42, 0.58, 0.74):
            c.rect(0.3, y, 0.72, y + 0.06, p["light"])


def globe_mark(c, p):
    c.disc(0.5, 0.6, 0.26, p["blue"])
    c.fill(lambda u, v: ((u - 0.5) / 0.1) ** 2 + ((v - 0.6) / 0.26) ** 2 <= 1, p["light"])
    c.fill(lambda u, v: ((u - 0.5) / 0.06) ** 2 + ((v - 0.6) / 0.22) ** 2 <= 1, p["blue"])
    c.rect(0.26, 0.57, 0.74, 0.63, p["light"])


def check(c, p, color="green"):
    c.line(0.14, 0.52, 0.4, 0.8, 0.18, p[color])
    c.line(0.4, 0.8, 0.88, 0.2, 0.18, p[color])


def lock(c, p):
    c.ring(0.5, 0.42, 0.16, 0.28, p["grey"], 0, 180)
    c.rect(0.22, 0.4, 0.28, 0.5, p["grey"])
    c.rect(0.72, 0.4, 0.78, 0.5, p["grey"])
    c.box(0.14, 0.48, 0.86, 0.94, p["yellow"], p["folderdark"])
    c.rect(0.46, 0.6, 0.54, 0.8, p["dark"])


def shield(c, p):
    c.poly([(0.5, 0.04), (0.9, 0.2), (0.84, 0.62), (0.5, 0.96), (0.16, 0.62), (0.1, 0.2)], p["dark"])
    c.poly([(0.5, 0.12), (0.82, 0.25), (0.77, 0.6), (0.5, 0.87), (0.23, 0.6), (0.18, 0.25)], p["blue"])
    c.rect(0.46, 0.2, 0.54, 0.8, p["white"])


def flag(c, p):
    c.rect(0.16, 0.06, 0.24, 0.96, p["dark"])
    c.poly([(0.24, 0.08), (0.9, 0.24), (0.24, 0.5)], p["red"])


def progress(c, p, thirds):
    c.ring(0.5, 0.5, 0.3, 0.44, p["silver"])
    if thirds >= 3:
        c.ring(0.5, 0.5, 0.3, 0.44, p["blue"])
    elif thirds:
        c.ring(0.5, 0.5, 0.3, 0.44, p["blue"], (90 - 120 * thirds) % 360, 90)


def printer(c, p):
    c.box(0.26, 0.06, 0.74, 0.4, p["paper"], p["grey"])
    c.box(0.06, 0.36, 0.94, 0.76, p["silver"], p["dark"])
    c.box(0.24, 0.64, 0.76, 0.96, p["paper"], p["grey"])
    c.rect(0.76, 0.46, 0.86, 0.54, p["green"])


def window(c, p, split=None):
    c.box(0.06, 0.1, 0.94, 0.9, p["paper"], p["dark"])
    c.rect(0.06, 0.1, 0.94, 0.28, p["blue"])
    if split == "v":
        c.rect(0.47, 0.28, 0.53, 0.9, p["dark"])
    elif split == "h":
        c.rect(0.06, 0.56, 0.94, 0.62, p["dark"])
    elif split == "cascade":
        c.box(0.28, 0.4, 0.86, 0.84, p["light"], p["dark"])


def gear(c, p):
    for k in range(8):
        a = math.radians(45 * k)
        x, y = 0.5 + 0.36 * math.cos(a), 0.5 + 0.36 * math.sin(a)
        c.disc(x, y, 0.11, p["grey"])
    c.disc(0.5, 0.5, 0.34, p["grey"])
    c.disc(0.5, 0.5, 0.13, p["paper"])


def palette_glyph(c, p):
    c.disc(0.5, 0.5, 0.44, p["brown"])
    c.disc(0.5, 0.5, 0.38, p["folder"])
    c.disc(0.62, 0.66, 0.1, MAGENTA)  # the thumb hole shows through
    for (x, y), col in zip([(0.3, 0.36), (0.5, 0.24), (0.7, 0.34), (0.32, 0.6)], ("red", "blue", "green", "purple")):
        c.disc(x, y, 0.09, p[col])



def menu_lines(c, p):
    c.box(0.1, 0.1, 0.9, 0.9, p["paper"], p["dark"])
    for y in (0.26, 0.46, 0.66):
        c.rect(0.22, y, 0.78, y + 0.08, p["blue"])


def eye(c, p):
    c.fill(lambda u, v: ((u - 0.5) / 0.46) ** 2 + ((v - 0.5) / 0.28) ** 2 <= 1, p["dark"])
    c.fill(lambda u, v: ((u - 0.5) / 0.4) ** 2 + ((v - 0.5) / 0.22) ** 2 <= 1, p["paper"])
    c.disc(0.5, 0.5, 0.17, p["blue"])
    c.disc(0.5, 0.5, 0.07, p["dark"])


def wrench(c, p):
    c.line(0.22, 0.8, 0.62, 0.4, 0.16, p["grey"])
    c.ring(0.66, 0.34, 0.08, 0.24, p["grey"], 100, 350)


def go(c, p):
    c.disc(0.5, 0.5, 0.44, p["green"])
    c.poly([(0.38, 0.26), (0.74, 0.5), (0.38, 0.74)], p["white"])


def undo(c, p):
    c.ring(0.5, 0.56, 0.2, 0.34, p["blue"], 270, 150)
    c.poly([(0.04, 0.48), (0.36, 0.3), (0.34, 0.66)], p["blue"])


def magnifier(c, p):
    c.ring(0.4, 0.4, 0.2, 0.32, p["dark"])
    c.disc(0.4, 0.4, 0.2, p["light"])
    c.line(0.62, 0.62, 0.9, 0.9, 0.16, p["brown"])


def scissors(c, p):
    c.line(0.3, 0.08, 0.62, 0.66, 0.1, p["grey"])
    c.line(0.7, 0.08, 0.38, 0.66, 0.1, p["grey"])
    c.ring(0.3, 0.78, 0.08, 0.16, p["red"])
    c.ring(0.7, 0.78, 0.08, 0.16, p["red"])


def copy_glyph(c, p):
    c.box(0.08, 0.06, 0.6, 0.66, p["paper"], p["grey"])
    c.box(0.4, 0.34, 0.92, 0.94, p["paper"], p["dark"])


def paste(c, p):
    c.box(0.14, 0.14, 0.8, 0.94, p["brown"], p["dark"])
    c.rect(0.34, 0.06, 0.6, 0.22, p["grey"])
    c.box(0.44, 0.4, 0.92, 0.92, p["paper"], p["dark"])


def exit_glyph(c, p):
    c.box(0.1, 0.06, 0.56, 0.94, p["brown"], p["dark"])
    c.poly([(0.96, 0.5), (0.7, 0.26), (0.7, 0.4), (0.4, 0.4), (0.4, 0.6), (0.7, 0.6), (0.7, 0.74)], p["red"])


def info(c, p):
    c.disc(0.5, 0.5, 0.44, p["blue"])
    c.disc(0.5, 0.27, 0.08, p["white"])
    c.rect(0.43, 0.42, 0.57, 0.78, p["white"])


def plug(c, p):
    c.rect(0.3, 0.06, 0.38, 0.3, p["grey"])
    c.rect(0.62, 0.06, 0.7, 0.3, p["grey"])
    c.box(0.2, 0.28, 0.8, 0.62, p["silver"], p["dark"])
    c.rect(0.44, 0.62, 0.56, 0.96, p["dark"])


def screen(c, p):
    c.box(0.06, 0.08, 0.94, 0.72, p["light"], p["dark"])
    c.rect(0.42, 0.72, 0.58, 0.84, p["grey"])
    c.rect(0.24, 0.84, 0.76, 0.92, p["grey"])


def fullscreen(c, p):
    c.box(0.06, 0.06, 0.94, 0.94, p["paper"], p["dark"])
    for (xa, ya, xb, yb) in ((0.2, 0.2, 0.4, 0.4), (0.8, 0.2, 0.6, 0.4), (0.2, 0.8, 0.4, 0.6), (0.8, 0.8, 0.6, 0.6)):
        c.line(xa, ya, xb, yb, 0.1, p["blue"])


def plus_badge(c, p):
    c.rect(0.62, 0.7, 0.98, 0.82, p["green"])
    c.rect(0.74, 0.58, 0.86, 0.94, p["green"])


def star_plus(c, p):
    star(c, p)
    plus_badge(c, p)


def shape(kind, color):
    """A plain marker picture for commands that have no picture of their own."""
    def draw(c, p):
        col = p[color]
        if kind == "square":
            c.box(0.14, 0.14, 0.86, 0.86, col, p["dark"])
        elif kind == "disc":
            c.disc(0.5, 0.5, 0.42, p["dark"])
            c.disc(0.5, 0.5, 0.35, col)
        elif kind == "diamond":
            c.poly([(0.5, 0.04), (0.96, 0.5), (0.5, 0.96), (0.04, 0.5)], p["dark"])
            c.poly([(0.5, 0.14), (0.86, 0.5), (0.5, 0.86), (0.14, 0.5)], col)
        elif kind == "triangle":
            c.poly([(0.5, 0.06), (0.96, 0.92), (0.04, 0.92)], p["dark"])
            c.poly([(0.5, 0.22), (0.84, 0.85), (0.16, 0.85)], col)
        elif kind == "bars":
            for k, h in enumerate((0.4, 0.65, 0.9)):
                c.rect(0.1 + 0.3 * k, 0.96 - h, 0.3 + 0.3 * k, 0.96, col)
        elif kind == "ring":
            c.ring(0.5, 0.5, 0.24, 0.42, col)
    return draw


# ---- The bitmaps ---------------------------------------------------------------------------

def tab_states():
    """TaskBar.bmp: the tab strip's state icons 0 to 10."""
    return [
        lambda c, p: page(c, p),                            # 0 blank page
        lambda c, p: progress(c, p, 1),                     # 1 loading, first third
        lambda c, p: progress(c, p, 2),                     # 2 second third
        lambda c, p: progress(c, p, 3),                     # 3 last third
        lock,                                               # 4 locked
        lambda c, p: check(c, p, "grey"),                   # 5 completed in the background
        shield,                                             # 6 password-protected
        lambda c, p: page(c, p, globe_mark),                # 7 page
        lambda c, p: page(c, p),                            # 8 page
        lambda c, p: check(c, p),                           # 9 completed and shown
        flag,                                               # 10 marked
    ]


def favorites_icons():
    """FavBar.bmp: folder, page, open folder, the other browsers' folders, special folders."""
    return [
        folder,                                             # 0 folder
        lambda c, p: page(c, p, globe_mark),                # 1 favorite / address
        folder_open,                                        # 2 open folder
        lambda c, p: folder(c, p, "light"),                 # 3 another browser's folder
        lambda c, p: folder(c, p, "lime"),                  # 4 mobile favorites, another browser
        lambda c, p: folder(c, p, "silver"),                # 5 folder
        lambda c, p: folder(c, p, "orange"),                # 6 folder
    ]


def toolbar_24():
    """MainTool24.bmp (and its disabled and hot forms): the address bar's buttons."""
    return [
        menu_lines,                                         # 0 File menu
        star,                                               # 1 favorites side bar
        refresh,                                            # 2 refresh
        home,                                               # 3 home
        undo,                                               # 4 undo close
        eye,                                                # 5 View menu
        wrench,                                             # 6 Tools menu
        arrow_left,                                         # 7 back
        arrow_right,                                        # 8 forward
        go,                                                 # 9 go
        stop,                                               # 10 stop
        palette_glyph,                                      # 11 Skins menu
    ]


def menu_16():
    """MainTool16.bmp: the first 16 pictures of the menu image list."""
    return [
        arrow_left, arrow_right, stop, refresh, home, lambda c, p: page(c, p), star, printer,
        lambda c, p: window(c, p), lambda c, p: page(c, p), gear, fullscreen, shape("disc", "orange"),
        shape("square", "light"), lambda c, p: window(c, p, "h"), arrow_up,
    ]


def menu_more():
    """MainMenu.bmp: the menu pictures 16 to 71."""
    special = {
        16: screen, 19: plug, 21: folder_open, 26: gear, 27: undo, 29: copy_glyph, 30: gear,
        33: palette_glyph, 35: magnifier, 39: paste, 46: lambda c, p: folder(c, p, "light"), 47: exit_glyph,
        48: lock, 49: scissors, 53: star_plus, 54: folder, 55: lambda c, p: window(c, p, "v"),
        56: lambda c, p: window(c, p, "h"), 57: lambda c, p: window(c, p, "cascade"), 60: info,
        69: lambda c, p: folder(c, p, "orange"), 71: arrow_down,
    }
    kinds = ["square", "disc", "diamond", "triangle", "bars", "ring"]
    colors = ["blue", "green", "orange", "purple", "red", "light", "lime", "yellow"]
    glyphs = []
    for index in range(16, 72):
        if index in special:
            glyphs.append(special[index])
        else:
            k = index - 16
            glyphs.append(shape(kinds[k % len(kinds)], colors[(k // len(kinds) + k) % len(colors)]))
    return glyphs


def status_tools():
    """StatusTool.bmp: the status bar's buttons (12 x 12), pictures 0 to 8."""
    return [
        plug,                                               # 0 work offline
        shield,                                             # 1 filters
        lambda c, p: window(c, p),                          # 2 activate new windows
        lambda c, p: window(c, p, "cascade"),               # 3 links in a new window
        lambda c, p: folder(c, p, "light"),                 # 4 collector
        lambda c, p: arrow_right(c, p, "blue"),             # 5 drag pages
        lambda c, p: shape("diamond", "orange")(c, p),      # 6 mouse gestures
        lambda c, p: shape("square", "silver")(c, p),       # 7
        gear,                                               # 8 external tools
    ]


def draw(path, size, glyphs, pal):
    strip = Strip(size, len(glyphs))
    for i, glyph in enumerate(glyphs):
        glyph(strip.cell(i), pal)
    strip.save(path)


def make_skin(folder, pal, names):
    os.makedirs(folder, exist_ok=True)
    made = {
        "TaskBar.bmp": (16, tab_states, pal),
        "FavBar.bmp": (16, favorites_icons, pal),
        "MainTool16.bmp": (16, menu_16, pal),
        "MainMenu.bmp": (16, menu_more, pal),
        "MainTool24.bmp": (24, toolbar_24, pal),
        "MainTool24dis.bmp": (24, toolbar_24, palette(pal, disabled)),
        "MainTool24hot.bmp": (24, toolbar_24, palette(pal, hot)),
        "StatusTool.bmp": (12, status_tools, pal),
    }
    for name in names:
        size, glyphs, colors = made[name]
        draw(os.path.join(folder, name), size, glyphs(), colors)


# ---- The tab strip's pictures (PNG) --------------------------------------------------------

class Picture:
    """A w x h RGBA picture, transparent at first; shapes are given in pixels."""

    SAMPLES = 4  # sub-samples per pixel side, for smooth edges

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def fill(self, inside, color, alpha=255):
        """Lays color over every pixel as far as inside(x, y) covers it; color may be a
        function of y (for gradients)."""
        n = self.SAMPLES
        for j in range(self.h):
            rgb = color(j + 0.5) if callable(color) else color
            for i in range(self.w):
                hits = sum(1 for a in range(n) for b in range(n) if inside(i + (a + 0.5) / n, j + (b + 0.5) / n))
                if hits:
                    self._over(i, j, rgb, alpha * hits / (n * n))

    def _over(self, i, j, rgb, alpha):
        r0, g0, b0, a0 = self.px[j][i]
        a = alpha / 255.0
        a_old = a0 / 255.0
        a_new = a + a_old * (1 - a)
        if a_new <= 0:
            return
        mix = [(c * a + c0 * a_old * (1 - a)) / a_new for c, c0 in zip(rgb, (r0, g0, b0))]
        self.px[j][i] = tuple(int(round(v)) for v in mix) + (int(round(a_new * 255)),)

    def rect(self, x0, y0, x1, y1, color, alpha=255):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, color, alpha)

    def round_rect(self, x0, y0, x1, y1, r, color, alpha=255, top_only=False):
        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = x0 + r if x < x0 + r else (x1 - r if x > x1 - r else x)
            if top_only:
                cy = y0 + r if y < y0 + r else y
            else:
                cy = y0 + r if y < y0 + r else (y1 - r if y > y1 - r else y)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.fill(inside, color, alpha)

    def disc(self, cx, cy, r, color, alpha=255):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color, alpha)

    def line(self, xa, ya, xb, yb, width, color, alpha=255):
        def inside(x, y):
            dx, dy = xb - xa, yb - ya
            t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (xa + t * dx), y - (ya + t * dy)) <= width / 2
        self.fill(inside, color, alpha)

    def frame(self, x0, y0, x1, y1, width, color, alpha=255):
        """The outline of a rectangle, width pixels thick, inside its edges."""
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1 and
                  not (x0 + width <= x < x1 - width and y0 + width <= y < y1 - width), color, alpha)

    def save(self, path):
        raw = bytearray()
        for row in self.px:
            raw.append(0)  # no filter
            for pixel in row:
                raw += bytes(pixel)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)  # 8-bit RGBA
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                    chunk(b"IEND", b""))


def gradient(top, bottom, height):
    return lambda y: tuple(int(round(t + (b - t) * min(1.0, max(0.0, y / height)))) for t, b in zip(top, bottom))


STRIP_DARK = (36, 58, 98)
STRIP_LIGHT = (62, 92, 140)
WHITE = (255, 255, 255)


def tab_picture(kind):
    """TABBUT, TABBUThov, TABBUTsel: one tab, stretched by the strip to each tab's size. The
    normal and hovered tabs carry light text, the selected one the system's button text."""
    p = Picture(120, 26)
    if kind == "sel":
        edge, body = (92, 128, 186), gradient((255, 255, 255), (228, 236, 248), 26)
    elif kind == "hov":
        edge, body = (120, 150, 200), gradient((104, 136, 188), (76, 104, 152), 26)
    else:
        edge, body = (92, 118, 164), gradient((76, 102, 148), (54, 78, 120), 26)
    p.round_rect(0, 0, 120, 26, 5, edge, top_only=True)
    p.round_rect(1, 1, 119, 26, 4, body, top_only=True)
    return p


def tab_back():
    """tabback: the strip's background, tiled mirror-wise over the whole strip."""
    p = Picture(64, 40)
    p.rect(0, 0, 64, 40, gradient(STRIP_DARK, STRIP_LIGHT, 40))
    p.rect(0, 39, 64, 40, (92, 128, 186))
    return p


def logo():
    """Plenq: the logo, 64 x 24, of which the strip shows 64 x 22."""
    p = Picture(64, 24)
    p.disc(11, 11, 9, (250, 205, 60))
    p.disc(11, 11, 6.5, (46, 110, 200))
    p.line(6, 11, 16, 11, 1.6, WHITE)
    p.line(11, 5, 11, 17, 1.6, WHITE)
    for k, width in enumerate((40, 32, 36)):
        p.round_rect(24, 5 + 5 * k, 24 + width, 8 + 5 * k, 1.5, (230, 236, 248))
    return p


def new_tab_button(hot):
    """25292 (normal) and 25293 (hovered): the new-tab button, 28 x 18."""
    p = Picture(28, 18)
    p.round_rect(0, 0, 28, 18, 4, (150, 180, 230) if hot else (96, 124, 172))
    p.round_rect(1, 1, 27, 17, 3, (104, 140, 200) if hot else (66, 92, 138))
    p.line(14, 4.5, 14, 13.5, 2, WHITE)
    p.line(9.5, 9, 18.5, 9, 2, WHITE)
    return p


def caption_button(width, glyph, hot, hot_color=(90, 124, 180)):
    """The strip's caption buttons, 18 high; hovered ones get a background."""
    p = Picture(width, 18)
    if hot:
        p.round_rect(0, 0, width, 18, 3, hot_color)
    glyph(p, width / 2.0)
    return p


def glyph_minimize(p, cx):
    p.rect(cx - 5, 11, cx + 5, 13, WHITE)


def glyph_maximize(p, cx):
    p.frame(cx - 5, 4, cx + 5, 14, 1, WHITE)
    p.rect(cx - 5, 4, cx + 5, 6, WHITE)


def glyph_full_screen(p, cx):
    """Leaving full screen: two overlapping windows."""
    p.rect(cx - 3, 3, cx + 6, 4, WHITE)   # the window behind: its top and right edges
    p.rect(cx + 5, 3, cx + 6, 11, WHITE)
    p.rect(cx - 3, 3, cx - 2, 6, WHITE)
    p.rect(cx + 3, 10, cx + 6, 11, WHITE)
    p.frame(cx - 6, 6, cx + 3, 15, 1, WHITE)
    p.rect(cx - 6, 6, cx + 3, 8, WHITE)


def glyph_close(p, cx):
    p.line(cx - 4, 5, cx + 4, 13, 2, WHITE)
    p.line(cx + 4, 5, cx - 4, 13, 2, WHITE)


def tab_close_button(hot):
    """tclosebut (mouse over it) and tclosebutdis: the close button of the selected tab, 16 x 16."""
    p = Picture(16, 16)
    if hot:
        p.disc(8, 8, 7, (205, 50, 45))
        cross = WHITE
    else:
        cross = (120, 130, 150)
    p.line(5, 5, 11, 11, 1.8, cross)
    p.line(11, 5, 5, 11, 1.8, cross)
    return p


def tab_strip_pictures():
    red = (205, 50, 45)
    return {
        "Plenq.png": logo(),
        "tabback.png": tab_back(),
        "TABBUT.png": tab_picture("normal"),
        "TABBUThov.png": tab_picture("hov"),
        "TABBUTsel.png": tab_picture("sel"),
        "tclosebut.png": tab_close_button(True),
        "tclosebutdis.png": tab_close_button(False),
        "25292.png": new_tab_button(False),
        "25293.png": new_tab_button(True),
        # Caption button 1 (minimise), 26 wide.
        "10582.png": caption_button(26, glyph_minimize, False),
        "10581.png": caption_button(26, glyph_minimize, True),
        # Caption button 2, 25 wide: maximise outside full screen, leave full screen in it.
        "10579.png": caption_button(25, glyph_maximize, False),
        "10578.png": caption_button(25, glyph_maximize, True),
        "10574.png": caption_button(25, glyph_full_screen, False),
        "10576.png": caption_button(25, glyph_full_screen, True),
        # Caption button 3 (close), 43 wide.
        "10568.png": caption_button(43, glyph_close, False),
        "10569.png": caption_button(43, glyph_close, True, red),
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "data", "skin")
    make_skin(os.path.join(out, "default"), DEFAULT,
              ["TaskBar.bmp", "FavBar.bmp", "MainTool16.bmp", "MainMenu.bmp", "MainTool24.bmp",
               "MainTool24dis.bmp", "MainTool24hot.bmp", "StatusTool.bmp"])
    for name, picture in tab_strip_pictures().items():
        picture.save(os.path.join(out, "default", name))
    # A partial skin: what it lacks ("FavBar.bmp", the menus, the status bar) comes from "default".
    make_skin(os.path.join(out, "green"), GREEN, ["TaskBar.bmp", "MainTool24.bmp", "MainTool24hot.bmp"])


if __name__ == "__main__":
    main()
