#!/usr/bin/env python3
"""Reads the image files our encoders write without our code or image libraries, so tests can
check them against an independent reader. Prints the dump form of gfxprobe: "W H", then one line
per row, top row first, each pixel as 8 hex digits AARRGGBB.

  readimg.py png FILE     8-bit RGB or RGBA PNG, not interlaced: chunks, CRCs, zlib, filters
  readimg.py pfimg FILE   the framework's own format: 64-byte header and a zlib stream
"""
import struct
import sys
import zlib


def dump(width, height, rows):
    print(width, height)
    for row in rows:
        print(" ".join("%08X" % v for v in row))


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in " + kind.decode())
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, ctype, _, _, interlace = ihdr
    if depth != 8 or ctype not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB or RGBA, not interlaced")
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    prev = bytearray(stride)
    rows = []
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 0xFF
            elif f == 2:
                line[i] = (line[i] + b) & 0xFF
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        prev = line
        row = []
        for x in range(width):
            r, g, b2 = line[x * bpp:x * bpp + 3]
            alpha = line[x * bpp + 3] if bpp == 4 else 255
            row.append(alpha << 24 | r << 16 | g << 8 | b2)
        rows.append(row)
    dump(width, height, rows)


def read_pfimg(data):
    if data[:4] != b"pcfi":
        raise ValueError("no pcfi magic")
    width, height, _, _, length = struct.unpack("<IIiiI", data[24:44])
    pixels = zlib.decompress(data[64:64 + length])
    if len(pixels) != width * height * 4:
        raise ValueError("stream of %d bytes" % len(pixels))
    rows = []
    for y in range(height):  # memory rows are bottom-up
        mem = height - 1 - y
        rows.append([struct.unpack("<I", pixels[(mem * width + x) * 4:(mem * width + x) * 4 + 4])[0]
                     for x in range(width)])
    dump(width, height, rows)


if __name__ == "__main__":
    with open(sys.argv[2], "rb") as f:
        content = f.read()
    {"png": read_png, "pfimg": read_pfimg}[sys.argv[1]](content)
