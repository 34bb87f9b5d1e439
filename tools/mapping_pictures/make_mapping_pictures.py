#!/usr/bin/env python3
"""Draws the small pictures the editor's mapping panels compile in (editor/learn/pictures):

    remove.png  20 x 24  a trash can, the rows' remove button
    swap.png    32 x 32  two triangles facing each other, the rows' swap button
    grip.png   102 x  3  a grey strip under a panel that holds rows

Plain Python (zlib only): each pixel is covered by shapes sampled on a 4 x 4 grid, so edges
are smooth. Run it from anywhere; it rewrites the three files.
"""
import os
import struct
import zlib

SAMPLES = 4
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "editor", "learn", "pictures")


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(width, height, colour, inside):
    """One colour, alpha from the share of samples for which inside(x, y) holds."""
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    hits += 1 if inside(x, y) else 0
            alpha = round(colour[3] * hits / (SAMPLES * SAMPLES))
            row.append((colour[0], colour[1], colour[2], alpha) if alpha else (0, 0, 0, 0))
        rows.append(row)
    return rows


def in_rect(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def in_triangle(x, y, a, b, c):
    def side(p, q):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    d1, d2, d3 = side(a, b), side(b, c), side(c, a)
    negative = d1 < 0 or d2 < 0 or d3 < 0
    positive = d1 > 0 or d2 > 0 or d3 > 0
    return not (negative and positive)


def trash_can(x, y):
    handle = in_rect(x, y, 7, 0.5, 13, 3.5) and not in_rect(x, y, 8.5, 2, 11.5, 3.5)
    lid = in_rect(x, y, 1.5, 3.5, 18.5, 6)
    # The body narrows by one pixel on each side towards the bottom.
    inset = 0.0 if y < 7 else (y - 7) / 16.0
    body = in_rect(x, y, 3 + inset, 7, 17 - inset, 23.5)
    slot = any(in_rect(x, y, left, 9.5, left + 1.5, 21) for left in (6.25, 9.25, 12.25))
    return handle or lid or (body and not slot)


def facing_triangles(x, y):
    left = in_triangle(x, y, (2, 7), (14.5, 16), (2, 25))
    right = in_triangle(x, y, (30, 7), (17.5, 16), (30, 25))
    return left or right


def grip(x, y):
    # Rounded ends: a capsule 3 pixels high.
    radius = 1.5
    cx = min(max(x, radius), 102 - radius)
    return (x - cx) ** 2 + (y - 1.5) ** 2 <= radius * radius


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "remove.png"), 20, 24, render(20, 24, (0xC8, 0xC8, 0xC8, 0xFF), trash_can))
    write_png(os.path.join(OUT, "swap.png"), 32, 32, render(32, 32, (0xFF, 0xA7, 0x00, 0xFF), facing_triangles))
    write_png(os.path.join(OUT, "grip.png"), 102, 3, render(102, 3, (0x6E, 0x6E, 0x6E, 0xFF), grip))


if __name__ == "__main__":
    main()
