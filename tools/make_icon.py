#!/usr/bin/env python3
"""Draws nodvarel's window icon: a small tree of six nodes in the window's
tree colours (cyan root, green, blue and red branches) on a transparent
background, and writes it as a Windows icon file with one 48 x 48 image of
32 bits per pixel (BGRA with alpha, plus the 1-bit mask older readers want).

    tools/make_icon.py [--out resources/nodvarel.ico] [--preview icon.png]

Only the Python standard library is used; the output is committed, so the
build never runs this script.
"""

import argparse
import math
import struct
import zlib
from pathlib import Path

SIZE = 48
SUBSAMPLES = 4  # per axis, for smooth edges

CYAN = (0, 255, 255)
GREEN = (0, 200, 0)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
LINK = (90, 90, 90)
OUTLINE = (40, 40, 40)

# Node centres and fill colours; the root is the tree's source.
NODES = [
    ((24.0, 9.0), CYAN),
    ((11.0, 25.0), GREEN),
    ((37.0, 25.0), RED),
    ((7.0, 40.0), BLUE),
    ((20.0, 40.0), GREEN),
    ((40.0, 40.0), RED),
]
LINKS = [(0, 1), (0, 2), (1, 3), (1, 4), (2, 5)]
LINK_HALF_WIDTH = 1.6
NODE_RADIUS = 6.0
OUTLINE_WIDTH = 1.5


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def colour_at(x, y):
    """Colour and opacity of one sample point, the later shapes on top."""
    colour, alpha = (0, 0, 0), 0.0
    for a, b in LINKS:
        (ax, ay), (bx, by) = NODES[a][0], NODES[b][0]
        if distance_to_segment(x, y, ax, ay, bx, by) <= LINK_HALF_WIDTH:
            colour, alpha = LINK, 1.0
    for (cx, cy), fill in NODES:
        d = math.hypot(x - cx, y - cy)
        if d <= NODE_RADIUS - OUTLINE_WIDTH:
            colour, alpha = fill, 1.0
        elif d <= NODE_RADIUS:
            colour, alpha = OUTLINE, 1.0
    return colour, alpha


def render():
    """Rows of (r, g, b, a) tuples, top row first; colours not premultiplied."""
    rows = []
    n = SUBSAMPLES
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(n):
                for sx in range(n):
                    (cr, cg, cb), ca = colour_at(px + (sx + 0.5) / n, py + (sy + 0.5) / n)
                    r, g, b, a = r + cr * ca, g + cg * ca, b + cb * ca, a + ca
            if a == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / (n * n))))
        rows.append(row)
    return rows


def icon_file(rows):
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up, as in a bitmap
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((SIZE + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        line = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                line[x // 8] |= 0x80 >> (x % 8)
        mask += line
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def png_file(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=root / "resources" / "nodvarel.ico", help="icon file to write")
    parser.add_argument("--preview", type=Path, help="also write the image as PNG, for looking at it")
    args = parser.parse_args()

    rows = render()
    args.out.write_bytes(icon_file(rows))
    print(f"wrote {args.out}")
    if args.preview:
        args.preview.write_bytes(png_file(rows))
        print(f"wrote {args.preview}")


if __name__ == "__main__":
    main()
