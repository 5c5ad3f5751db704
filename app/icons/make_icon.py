#!/usr/bin/env python3
"""Draws Vialwright's application icon and writes it as PNG files.

The flask is described by a few shapes on a 32 x 32 grid: a ball-shaped body, a narrow neck
and a lip, outlined in black on a white ground, the lower half of the body filled with yellow
liquid under a green surface line, with small olive bubbles. Each pixel is sampled on a fine
grid, so every size is drawn from the shapes rather than scaled from another size. The 32 px
image keeps to the sixteen standard colours, the others are smoothed.

Usage: make_icon.py OUTPUT_FOLDER
"""

import math
import os
import struct
import sys
import zlib

BODY_CENTRE = (16.0, 20.0)
BODY_RADIUS = 10.5
NECK = (13.5, 4.0, 18.5, 11.0)  # left, top, right, bottom
LIP = (11.5, 2.5, 20.5, 5.0)
LIP_ROUNDING = 1.0
SURFACE_Y = 20.0
OUTLINE_WIDTH = 1.3
SURFACE_WIDTH = 1.6
BUBBLES = [(12.0, 25.0, 1.3), (18.5, 23.2, 1.1), (15.5, 28.0, 0.9), (21.0, 26.8, 1.2)]

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
YELLOW = (255, 255, 0)
GREEN = (0, 128, 0)
OLIVE = (128, 128, 0)

# The sixteen colours of the classic 4-bit palette.
PALETTE_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def box_distance(x, y, box, rounding=0.0):
    """Signed distance from (x, y) to a rectangle with rounded corners; negative inside."""
    left, top, right, bottom = box
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - rounding, (bottom - top) / 2 - rounding
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    outside = math.hypot(max(dx, 0.0), max(dy, 0.0))
    inside = min(max(dx, dy), 0.0)
    return outside + inside - rounding


def flask_distance(x, y):
    body = math.hypot(x - BODY_CENTRE[0], y - BODY_CENTRE[1]) - BODY_RADIUS
    return min(body, box_distance(x, y, NECK), box_distance(x, y, LIP, LIP_ROUNDING))


def colour_at(x, y):
    """The colour of one point of the drawing, in 32-unit coordinates."""
    distance = flask_distance(x, y)
    if abs(distance) <= OUTLINE_WIDTH / 2:
        return BLACK
    if distance > 0:
        return WHITE
    in_body = math.hypot(x - BODY_CENTRE[0], y - BODY_CENTRE[1]) < BODY_RADIUS
    if not in_body:
        return WHITE
    if abs(y - SURFACE_Y) <= SURFACE_WIDTH / 2:
        return GREEN
    if y < SURFACE_Y:
        return WHITE
    for bx, by, radius in BUBBLES:
        if math.hypot(x - bx, y - by) <= radius:
            return OLIVE
    return YELLOW


def render(size, samples):
    scale = 32.0 / size
    rows = []
    for row in range(size):
        pixels = []
        for col in range(size):
            total = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (col + (sx + 0.5) / samples) * scale
                    y = (row + (sy + 0.5) / samples) * scale
                    colour = colour_at(x, y)
                    for i in range(3):
                        total[i] += colour[i]
            count = samples * samples
            pixels.append(tuple(round(c / count) for c in total))
        rows.append(pixels)
    return rows


def nearest_in_palette(colour):
    return min(PALETTE_16, key=lambda p: sum((a - b) ** 2 for a, b in zip(colour, p)))


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB, opaque
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    for size in (16, 32, 48, 256):
        rows = render(size, samples=max(2, 256 // size))
        if size == 32:
            rows = [[nearest_in_palette(pixel) for pixel in row] for row in rows]
        write_png(os.path.join(folder, f"vialwright-{size}.png"), rows)


if __name__ == "__main__":
    main()
