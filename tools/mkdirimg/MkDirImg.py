#!/usr/bin/env python3
"""Draws the folder list's icons of the built-in resources into FOLDER (default fwkw/rsc):
"folder.bmp" (image 12), "floppy.bmp" (24), "cdrom.bmp" (25), "network.bmp" (26) and
"disk.bmp" (27), each 16 x 16, 32 bits with alpha, bottom-up, anti-aliased from 8 x 8 samples
per pixel and transparent outside its shape. Run it again after changing a shape; the bitmaps
are kept beside the resource script."""

import os
import struct
import sys

N = 16
S = 8


class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(N)] for _ in range(N)]

    def paint(self, colour, inside):
        c = ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255)
        for y in range(N):
            for x in range(N):
                hits = sum(inside(x + (sx + .5) / S, y + (sy + .5) / S) for sy in range(S) for sx in range(S))
                a = hits / (S * S)
                if not a:
                    continue
                r, g, b, pa = self.px[y][x]
                oa = a + pa * (1 - a)
                mix = [(c[k] * a + (r, g, b)[k] * pa * (1 - a)) / oa for k in range(3)]
                self.px[y][x] = (mix[0], mix[1], mix[2], oa)

    def bmp(self):
        pixels = N * N * 4
        out = bytearray(b"BM")
        out += struct.pack("<IIIIiiHHIIiiII", 14 + 40 + pixels, 0, 54, 40, N, N, 1, 32, 0, pixels, 2835, 2835, 0, 0)
        for y in range(N - 1, -1, -1):
            for x in range(N):
                r, g, b, a = self.px[y][x]
                out += bytes((round(b), round(g), round(r), round(a * 255)))
        return bytes(out)


def box(l, t, r, b):
    return lambda x, y: l <= x < r and t <= y < b


def disc(cx, cy, radius):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def ring(cx, cy, outer, inner):
    return lambda x, y: inner * inner < (x - cx) ** 2 + (y - cy) ** 2 <= outer * outer


def folder():
    c = Canvas()
    c.paint(0x9A6B12, box(1, 3, 7, 6))      # tab
    c.paint(0x9A6B12, box(1, 5, 15, 14))    # back
    c.paint(0xF2C14E, box(2, 6, 14, 13))    # face
    c.paint(0xE0A93A, box(2, 6, 14, 7))
    return c


def floppy():
    c = Canvas()
    c.paint(0x1F3F7F, box(1, 1, 15, 15))
    c.paint(0xD8D8D8, box(4, 1, 12, 6))     # shutter
    c.paint(0x1F3F7F, box(9, 2, 11, 5))
    c.paint(0xFFFFFF, box(3, 8, 13, 15))    # label
    c.paint(0x7F7F7F, box(4, 10, 12, 11))
    return c


def cdrom():
    c = Canvas()
    c.paint(0x8C8C9C, disc(8, 8, 7))
    c.paint(0xD6DCE8, ring(8, 8, 6.3, 2.6))
    c.paint(0xF4E7B0, lambda x, y: ring(8, 8, 6.3, 2.6)(x, y) and x > 8 and y < 8)
    c.paint(0x8C8C9C, ring(8, 8, 2.6, 1.2))
    return c


def network():
    c = Canvas()
    c.paint(0x3A3A3A, box(2, 1, 14, 10))    # screen
    c.paint(0x5FA8E8, box(3, 2, 13, 9))
    c.paint(0x3A3A3A, box(7, 10, 9, 12))
    c.paint(0x3A3A3A, box(1, 12, 15, 13))   # cable
    c.paint(0x3A3A3A, box(1, 12, 2, 15))
    c.paint(0x3A3A3A, box(14, 12, 15, 15))
    return c


def disk():
    c = Canvas()
    c.paint(0x5A5A5A, box(1, 5, 15, 12))
    c.paint(0xB8B8B8, box(2, 6, 14, 11))
    c.paint(0x5A5A5A, box(3, 8, 9, 9))
    c.paint(0x2EC24A, disc(12, 8.5, 1))     # light
    return c


def main():
    folder_out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "fwkw", "rsc")
    for name, draw in (("folder.bmp", folder), ("floppy.bmp", floppy), ("cdrom.bmp", cdrom),
                       ("network.bmp", network), ("disk.bmp", disk)):
        with open(os.path.join(folder_out, name), "wb") as f:
            f.write(draw().bmp())


if __name__ == "__main__":
    main()
