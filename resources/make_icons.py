#!/usr/bin/env python3
"""Draws the programs' icons (32x32 and 16x16, 32-bit) into .ico files. Run by hand when they change."""
import struct
import sys
from pathlib import Path


def pixels(size, body, ring):
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        row = []
        for x in range(size):
            d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
            r = size / 2.0
            if d <= r - size / 8:
                # A light diagonal band, so the icon reads at 16 pixels too.
                band = abs((x - y)) < size / 6
                col = (255, 255, 255) if band else body
                row.append(col + (255,))
            elif d <= r:
                row.append(ring + (255,))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def image(size, body, ring):
    px = pixels(size, body, ring)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    data = bytearray()
    for row in reversed(px):  # bottom-up
        for r, g, b, a in row:
            data += bytes((b, g, r, a))
    mask_row = ((size + 31) // 32) * 4
    data += bytes(mask_row * size)
    return header + bytes(data)


def ico(path, body, ring):
    imgs = [image(32, body, ring), image(16, body, ring)]
    out = bytearray(struct.pack('<HHH', 0, 1, len(imgs)))
    offset = 6 + 16 * len(imgs)
    for size, img in zip((32, 16), imgs):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    for img in imgs:
        out += img
    Path(path).write_bytes(out)


if __name__ == '__main__':
    here = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent)
    ico(here / 'boot.ico', (40, 110, 200), (20, 50, 110))
    ico(here / 'tray.ico', (40, 160, 90), (20, 80, 40))
    ico(here / 'config.ico', (200, 120, 40), (110, 60, 20))
    ico(here / 'dll.ico', (150, 60, 170), (80, 30, 90))
