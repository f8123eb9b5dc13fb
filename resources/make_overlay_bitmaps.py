#!/usr/bin/env python3
"""Draws the library's overlay pictures into 24-bit .bmp files. Run by hand when they change.

weight_bar_frame.bmp (bitmap 102): the 24 x 408 frame behind the weight graph's bars; the bars
fill x 4..19 from y 404 upwards (at most 400 pixels).
arrow.bmp (bitmap 103): 32 directions of a 32 x 32 arrow, counted counter-clockwise from east,
in 4 bands of 8 cells; each band is 64 pixels high, the mask (black where the arrow is) above the
picture (black elsewhere), for an AND blit of the mask and an OR blit of the picture.
"""
import math
import struct
import sys
from pathlib import Path


def bmp(width, height, pixel):
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        data += row
    header = struct.pack('<2sIHHI', b'BM', 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def frame_pixel(x, y):
    if 4 <= x < 20 and 4 <= y < 404:
        return (0, 0, 0)
    if x in (0, 23) or y in (0, 407):
        return (200, 200, 200)
    return (64, 64, 64)


def arrow_shape(direction, px, py):
    """0 outside, 1 outline, 2 body, for the pixel centre (px, py) of a 32 x 32 cell."""
    angle = direction * 2 * math.pi / 32
    dx, dy = math.cos(angle), -math.sin(angle)  # the map's y grows southward
    cx = px + 0.5 - 16
    cy = py + 0.5 - 16

    def inside(ax, ay):
        along = ax * dx + ay * dy
        across = abs(ax * dy - ay * dx)
        if -12 <= along <= 2 and across <= 2.2:
            return True
        return 2 <= along <= 13 and across <= (13 - along) * 0.75

    if inside(cx, cy):
        return 2
    for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
        if inside(cx + ox, cy + oy):
            return 1
    return 0


def arrow_pixel(x, y):
    band, inner = divmod(y, 64)
    mask_half, cy = divmod(inner, 32)
    column, cx = divmod(x, 32)
    shape = arrow_shape(band * 8 + column, cx, cy)
    if mask_half == 0:
        return (255, 255, 255) if shape == 0 else (0, 0, 0)
    return (255, 224, 32) if shape == 2 else (0, 0, 0)


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent
    (out / 'weight_bar_frame.bmp').write_bytes(bmp(24, 408, frame_pixel))
    (out / 'arrow.bmp').write_bytes(bmp(256, 256, arrow_pixel))


if __name__ == '__main__':
    main()
