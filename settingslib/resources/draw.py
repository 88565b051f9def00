#!/usr/bin/env python3
"""Draws the settings library's pictures (run from this folder).

Icons are 16 by 16: 8022 for the colour buttons, 8024 for the key buttons
of the key assignment page, the tree icons of the nine
station settings pages. 8017 to 8021 are 32 by 32, the bump-bar keys drawn
as pictures: the arrows up, right, left and down, and Enter. 8001 is a strip of 36 pictures of 60 by 60 showing
panel layouts (1 to 6 columns by 1 to 6 rows), on white, which the lists
treat as transparent.
"""
import struct
import zlib


def png(path, width, height, pixel):
    rows = b"".join(
        b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def colour_button(x, y):
    # Four palette squares in a dark frame.
    if x in (0, 15) or y in (0, 15):
        return (40, 40, 40, 255)
    quads = [(255, 0, 0), (0, 170, 0), (0, 0, 255), (255, 215, 0)]
    return quads[(x >= 8) + 2 * (y >= 8)] + (255,)


PAGE_ICONS = {  # icon id: colour, pattern
    8026: ((0, 120, 215), "plug"), 8025: ((0, 150, 80), "bars"), 8058: ((200, 110, 0), "ticket"),
    8029: ((150, 0, 150), "grid"), 8028: ((200, 30, 30), "cross"), 8027: ((0, 140, 140), "list"),
    8057: ((120, 90, 40), "dots"), 8056: ((90, 90, 200), "frame"), 8059: ((60, 60, 60), "keys"),
}


def page_icon(colour, pattern):
    def pixel(x, y):
        if x in (0, 15) or y in (0, 15):
            return (0, 0, 0, 0)
        inner = {
            "plug": 6 <= x <= 9 or (y <= 5 and x in (4, 11)),
            "bars": y % 4 == 2,
            "ticket": 4 <= x <= 11 and (y % 3 == 1),
            "grid": x % 5 == 0 or y % 5 == 0,
            "cross": x == y or x == 15 - y,
            "list": y % 4 == 2 and x >= 5 or (y % 4 == 2 and x == 3),
            "dots": x % 4 == 2 and y % 4 == 2,
            "frame": x in (3, 12) or y in (3, 12),
            "keys": (x % 5 in (2, 3)) and (y % 5 in (2, 3)),
        }[pattern]
        return (255, 255, 255, 255) if inner else colour + (255,)
    return pixel


def key_cap(x, y):
    # One keyboard key seen from above: a light top inside a dark rim.
    if x in (0, 15) or y in (0, 15):
        return (0, 0, 0, 0)
    if x in (1, 14) or y in (1, 14):
        return (50, 50, 50, 255)
    if y >= 11:
        return (140, 140, 140, 255)
    return (235, 235, 235, 255) if 3 <= x <= 12 and 3 <= y <= 9 else (190, 190, 190, 255)


def layouts(x, y):
    index, px = divmod(x, 60)
    columns, rows = index % 6 + 1, index // 6 + 1
    if px < 4 or px > 55 or y < 8 or y > 51:
        return (255, 255, 255, 255)
    if px in (4, 55) or y in (8, 51):
        return (0, 0, 0, 255)
    cx = (px - 5) * columns // 50
    cy = (y - 9) * rows // 42
    edge_x = (px - 5) * columns % 50 < columns
    edge_y = (y - 9) * rows % 42 < rows
    if edge_x or edge_y:
        return (0, 0, 0, 255)
    return (30, 60 + 30 * ((cx + cy) % 2), 160, 255)


def arrow(direction):
    # A black arrow pointing right, turned to the direction; transparent
    # around it.
    def pixel(x, y):
        u, v = {"right": (x, y), "left": (31 - x, y), "down": (y, x), "up": (31 - y, x)}[direction]
        shaft = 6 <= u <= 18 and 13 <= v <= 18
        head = 18 <= u <= 26 and abs(v - 15.5) <= 26 - u + 0.5
        return (0, 0, 0, 255) if shaft or head else (0, 0, 0, 0)
    return pixel


def enter(x, y):
    # The return sign: down from the top right, then left to an arrow head.
    stem = 20 <= x <= 24 and 5 <= y <= 20
    bar = 10 <= x <= 24 and 16 <= y <= 20
    head = 4 <= x <= 10 and abs(y - 18) <= x - 4 + 0.5
    return (0, 0, 0, 255) if stem or bar or head else (0, 0, 0, 0)


png("icon8022.png", 16, 16, colour_button)
png("icon8024.png", 16, 16, key_cap)
for icon, direction in ((8017, "up"), (8018, "right"), (8019, "left"), (8020, "down")):
    png(f"icon{icon}.png", 32, 32, arrow(direction))
png("icon8021.png", 32, 32, enter)
for icon, (colour, pattern) in PAGE_ICONS.items():
    png(f"icon{icon}.png", 16, 16, page_icon(colour, pattern))
png("bitmap8001.png", 36 * 60, 60, layouts)
