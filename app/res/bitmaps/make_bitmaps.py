#!/usr/bin/env python3
"""Draws the program's bitmaps: the logo of the right bar and the three
background textures of the built-in colour schemes. Run it from anywhere;
it writes app/res/bitmaps/tqlogo.bmp and data/Backgrounds/*.bmp."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.normpath(os.path.join(HERE, "..", "..", ".."))


def write_bmp24(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b), y counted from the top."""
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += bytes(row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_bmp8(path, width, height, palette, index):
    """An 8-bit bitmap with its colour table; index(x, y) picks the entry."""
    row = (width + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray(index(x, y) for x in range(width))
        line += bytes(row - len(line))
        data += line
    table = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette)
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, len(palette), 0)
    with open(path, "wb") as f:
        f.write(header + info + table + data)


def noise(x, y, seed):
    """A repeatable value in 0..1 for a texel (tiles seamlessly on 64)."""
    n = (x % 64) * 374761393 + (y % 64) * 668265263 + seed * 2147483647
    n = (n ^ (n >> 13)) * 1274126177
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def brushed(base, spread, seed):
    def pixel(x, y):
        streak = noise(0, y, seed) * 0.6 + noise(x // 8, y, seed + 1) * 0.4
        v = int(base + (streak - 0.5) * spread)
        v = max(0, min(255, v))
        return (v, v, min(255, v + 6))
    return pixel


def marble_palette():
    return [(int(20 + 200 * (i / 63) ** 2), int(20 + 200 * (i / 63) ** 2), int(24 + 206 * (i / 63) ** 2))
            for i in range(64)]


def marble(x, y):
    # Veins: a sine of a slanted coordinate, disturbed by noise; dark ground.
    t = (x + y * 0.5) / 64.0 * 2 * math.pi
    d = noise(x // 4, y // 4, 7) * 3.0
    v = abs(math.sin(2 * t + d))
    level = int(63 * (0.3 + 0.7 * (1.0 - v) ** 4))
    return max(0, min(63, level))


def logo(x, y):
    # A dark blue plate with a bright ring (a "Q") and its tail.
    w, h = 96, 24
    cx, cy, r = 14, 12, 8
    dist = math.hypot(x - cx, y - cy)
    ring = abs(dist - r) < 2.0
    tail = 16 <= x <= 24 and 16 <= y <= 22 and abs((x - 16) - (y - 16)) <= 1
    if ring or tail:
        return (255, 200, 0)
    if 30 <= x < w - 4 and 9 <= y <= 14:
        # A level bar in the colours of the meter: green, yellow, red.
        part = (x - 30) / (w - 34)
        return (0, 220, 0) if part < 0.6 else ((230, 230, 0) if part < 0.85 else (230, 0, 0))
    shade = 40 + int(30 * y / h)
    return (0, 0, shade + 40)


def main():
    write_bmp24(os.path.join(HERE, "tqlogo.bmp"), 96, 24, logo)
    backgrounds = os.path.join(TOP, "data", "Backgrounds")
    os.makedirs(backgrounds, exist_ok=True)
    write_bmp24(os.path.join(backgrounds, "darkMetal.bmp"), 64, 64, brushed(70, 40, 1))
    write_bmp24(os.path.join(backgrounds, "lightMetal.bmp"), 64, 64, brushed(190, 40, 2))
    write_bmp8(os.path.join(backgrounds, "blackMarble.bmp"), 64, 64, marble_palette(), marble)


if __name__ == "__main__":
    main()
