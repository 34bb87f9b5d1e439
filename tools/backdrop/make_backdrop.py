#!/usr/bin/env python3
"""Draws the editor's compiled-in backdrop into editor/frame/pictures/backdrop.png.

    backdrop.png   1437 x 619, RGBA: the graphite body seen around the synth panel

A vertical graphite gradient with fine horizontal brushing, a soft vignette towards the edges
and a faint lit edge along the top, in the colours of the generated panel pictures. The
brushing comes from a fixed linear congruential generator and the file is written with the
standard library only, so the same script gives the same bytes on any machine. Run it from
anywhere; it writes beside the editor sources. The build embeds the file as it is.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "editor", "frame", "pictures")
WIDTH, HEIGHT = 1437, 619

TOP = (0x26, 0x29, 0x2E)     # the panel's top colour
BOTTOM = (0x16, 0x18, 0x1B)  # the panel's bottom colour
EDGE_LIGHT = (0x3C, 0x42, 0x4B)


class Lcg:
    """A small fixed generator: the same streaks on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 4294967296.0


def brushing():
    """Per row, a slowly varying offset along x: long horizontal streaks of +-3 levels."""
    rng = Lcg(0x5EED)
    rows = []
    for _ in range(HEIGHT):
        base = (rng.next() - 0.5) * 3.0
        knots = [(rng.next() - 0.5) * 2.5 for _ in range(WIDTH // 96 + 2)]
        row = []
        for x in range(WIDTH):
            k, t = divmod(x, 96)
            t /= 96.0
            row.append(base + knots[k] * (1.0 - t) + knots[k + 1] * t)
        rows.append(row)
    return rows


def backdrop():
    streaks = brushing()
    cx, cy = (WIDTH - 1) / 2.0, (HEIGHT - 1) / 2.0
    raw = bytearray()
    for y in range(HEIGHT):
        raw.append(0)  # filter: none
        v = y / (HEIGHT - 1.0)
        base = [TOP[i] + (BOTTOM[i] - TOP[i]) * v for i in range(3)]
        dy = (y - cy) / cy
        for x in range(WIDTH):
            dx = (x - cx) / cx
            # Darker towards the corners, most at the sides, as under a cabinet's rim.
            shade = 1.0 - 0.28 * min(1.0, (dx * dx * 0.9 + dy * dy * 0.5)) ** 1.5
            grain = streaks[y][x]
            pixel = [max(0, min(255, int(round(c * shade + grain)))) for c in base]
            if y < 2:  # a lit top edge
                pixel = [int(round((p + e) / 2)) for p, e in zip(pixel, EDGE_LIGHT)]
            raw.extend(pixel)
            raw.append(255)
    return bytes(raw)


def write_png(path, width, height, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "backdrop.png"), WIDTH, HEIGHT, backdrop())


if __name__ == "__main__":
    main()
