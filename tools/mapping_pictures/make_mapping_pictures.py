#!/usr/bin/env python3
"""Draws the mapping panels' compiled-in pictures into editor/mapping/pictures/.

    macro-button-normal.png, -over.png, -down.png   62 x 38: the macro panel's master and assign buttons
    grip.png                                        102 x 3: the grip under the macro and MIDI-learn panels
    remove.png                                      20 x 24: a trash can, the list rows' remove button
    swap.png                                        32 x 32: two facing triangles, the rows' swap button

The pictures are drawn from signed distances with 8 x 8 supersampling and written with the
standard library only, so the same script gives the same bytes on any machine. Run it from
anywhere; it writes beside the editor sources. The build embeds the files as they are.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "editor", "mapping", "pictures")
SAMPLES = 8


def rounded_rect_distance(px, py, x, y, w, h, r):
    cx, cy = x + w / 2.0, y + h / 2.0
    qx = abs(px - cx) - (w / 2.0 - r)
    qy = abs(py - cy) - (h / 2.0 - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    inside = min(max(qx, qy), 0.0)
    return outside + inside - r


def circle_distance(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def over(dst, src):
    """Source-over blend of straight-alpha RGBA floats."""
    sr, sg, sb, sa = src
    dr, dg, db, da = dst
    a = sa + da * (1.0 - sa)
    if a <= 0.0:
        return (0.0, 0.0, 0.0, 0.0)
    mix = lambda s, d: (s * sa + d * da * (1.0 - sa)) / a
    return (mix(sr, dr), mix(sg, dg), mix(sb, db), a)


def colour(hex_rgb, alpha=1.0):
    return ((hex_rgb >> 16 & 255) / 255.0, (hex_rgb >> 8 & 255) / 255.0, (hex_rgb & 255) / 255.0, alpha)


def render(width, height, layers):
    """layers: list of (distance function, RGBA); each covers where its distance is negative."""
    pixels = []
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    value = (0.0, 0.0, 0.0, 0.0)
                    for distance, rgba in layers:
                        if distance(px, py) < 0.0:
                            value = over(value, rgba)
                    for i in range(3):
                        acc[i] += value[i] * value[3]  # premultiplied while averaging
                    acc[3] += value[3]
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            if a > 0.0:
                rgb = [acc[i] / n / a for i in range(3)]
            else:
                rgb = [0.0, 0.0, 0.0]
            row.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in rgb + [a]))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def button(face, rim, led, halo):
    """A pill with a round indicator in its middle."""
    w, h = 62, 38
    layers = [
        (lambda x, y: rounded_rect_distance(x, y, 1, 1, w - 2, h - 2, 9), colour(rim)),
        (lambda x, y: rounded_rect_distance(x, y, 2.5, 2.5, w - 5, h - 5, 7.5), colour(face)),
    ]
    if halo is not None:
        layers.append((lambda x, y: circle_distance(x, y, w / 2.0, h / 2.0, 11), colour(halo, 0.35)))
    layers += [
        (lambda x, y: circle_distance(x, y, w / 2.0, h / 2.0, 7.5), colour(0x121212)),
        (lambda x, y: circle_distance(x, y, w / 2.0, h / 2.0, 6), colour(led)),
    ]
    return render(w, h, layers)


def inside(predicate):
    """A shape given by an inside test, as a distance that is only negative inside."""
    return lambda x, y: -1.0 if predicate(x, y) else 1.0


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


def remove_button():
    return render(20, 24, [(inside(trash_can), colour(0xC8C8C8))])


def swap_button():
    return render(32, 32, [(inside(facing_triangles), colour(0xFFA700))])


def grip():
    return render(102, 3, [(lambda x, y: rounded_rect_distance(x, y, 0, 0, 102, 3, 1.5), colour(0x8A8A8A))])


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "macro-button-normal.png"), button(0x2E2E2E, 0x4A4A4A, 0x5C5C5C, None))
    write_png(os.path.join(OUT, "macro-button-over.png"), button(0x3A3A3A, 0x6A6A6A, 0x8C8C8C, None))
    write_png(os.path.join(OUT, "macro-button-down.png"), button(0x3A2A12, 0xFFA700, 0xFFA700, 0xFFA700))
    write_png(os.path.join(OUT, "grip.png"), grip())
    write_png(os.path.join(OUT, "remove.png"), remove_button())
    write_png(os.path.join(OUT, "swap.png"), swap_button())


if __name__ == "__main__":
    main()
