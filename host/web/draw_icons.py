#!/usr/bin/env python3
"""Draws the page's icons (icon-192.png, icon-512.png) in the splash's own colours: its sky,
its green hill and its smiling sun with the dark outline. Python's standard library only, so
the web build needs nothing more to draw them.
    draw_icons.py OUT_DIR"""
import math
import struct
import sys
import zlib

SKY_TOP, SKY_LOW = (0x5C, 0xBC, 0xF8), (0xB9, 0xE3, 0xFB)
HILL, SUN, LINE, CHEEK = (0x7F, 0xD3, 0x5F), (0xFF, 0xD2, 0x3F), (0x2D, 0x23, 0x40), (0xFF, 0x9F, 0x9F)


def mix(a, b, t):
    return tuple(int(x + (y - x) * t) for x, y in zip(a, b))


def pixel(u, v):
    """The colour at (u, v) in 0..1, y down."""
    hill = 0.72 + 0.05 * math.sin(u * math.pi * 2)
    if v > hill + 0.025:
        return HILL
    if v > hill:
        return LINE
    r = math.hypot(u - 0.5, v - 0.42)
    if r < 0.25:
        eye = min(math.hypot(u - 0.42, v - 0.38), math.hypot(u - 0.58, v - 0.38)) < 0.025
        smile = abs(math.hypot(u - 0.5, v - 0.42) - 0.12) < 0.015 and v > 0.45
        if eye or smile:
            return LINE
        if min(math.hypot(u - 0.36, v - 0.47), math.hypot(u - 0.64, v - 0.47)) < 0.035:
            return CHEEK
        return SUN
    if r < 0.275:
        return LINE
    return mix(SKY_TOP, SKY_LOW, v)


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    for size in (192, 512):
        with open(f"{sys.argv[1]}/icon-{size}.png", "wb") as out:
            out.write(png(size))
