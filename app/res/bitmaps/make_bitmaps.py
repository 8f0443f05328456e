#!/usr/bin/env python3
"""Draws the program's bitmaps: the logo of the right bar, the program's icon
and the three background textures of the built-in colour schemes. Run it from
anywhere; it writes app/res/bitmaps/tqlogo.bmp, app/res/bitmaps/ka.ico and
data/Backgrounds/*.bmp."""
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


def write_ico(path, sizes, pixel):
    """An icon file of 32-bit images, one per size; pixel(x, y, size) -> (r, g, b, a), y from the top."""
    images = []
    for size in sizes:
        colours = bytearray()
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in range(size - 1, -1, -1):
            bits = bytearray(mask_stride)
            for x in range(size):
                r, g, b, a = pixel(x, y, size)
                colours += bytes((b, g, r, a))
                if a == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
        images.append(header + colours + mask)
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def icon(x, y, size):
    # The logo's "Q" on a dark blue rounded plate, over a spectrum's bars in the meter's colours.
    u, v = (x + 0.5) / size, (y + 0.5) / size
    corner = 0.18
    dx, dy = max(corner - u, 0, u - (1 - corner)), max(corner - v, 0, v - (1 - corner))
    if math.hypot(dx, dy) > corner:
        return (0, 0, 0, 0)
    bars = (0.45, 0.7, 0.55, 0.8, 0.5, 0.35)
    column = int((u - 0.1) / 0.8 * len(bars)) if 0.1 <= u < 0.9 else -1
    if column >= 0 and (u - 0.1) / 0.8 * len(bars) - column < 0.75 and v > 1 - bars[column] * 0.8 - 0.08 and v < 0.9:
        level = 1 - v
        colour = (0, 200, 0) if level < 0.45 else ((220, 220, 0) if level < 0.6 else (220, 0, 0))
        return colour + (255,)
    ring = abs(math.hypot(u - 0.42, v - 0.4) - 0.24) < 0.06
    tail = 0.52 <= u <= 0.74 and 0.52 <= v <= 0.74 and abs(u - v) < 0.06
    if ring or tail:
        return (255, 200, 0, 255)
    return (0, 0, 60 + int(50 * v), 255)


def main():
    write_bmp24(os.path.join(HERE, "tqlogo.bmp"), 96, 24, logo)
    write_ico(os.path.join(HERE, "ka.ico"), (32, 16, 48), icon)
    backgrounds = os.path.join(TOP, "data", "Backgrounds")
    os.makedirs(backgrounds, exist_ok=True)
    write_bmp24(os.path.join(backgrounds, "darkMetal.bmp"), 64, 64, brushed(70, 40, 1))
    write_bmp24(os.path.join(backgrounds, "lightMetal.bmp"), 64, 64, brushed(190, 40, 2))
    write_bmp8(os.path.join(backgrounds, "blackMarble.bmp"), 64, 64, marble_palette(), marble)


if __name__ == "__main__":
    main()
