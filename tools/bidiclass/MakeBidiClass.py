#!/usr/bin/env python3
"""Writes the bidirectional class table "bidiclass.dat": 65,536 bytes, byte n the class number
of UTF-16 unit n, in the numbering of the framework's resolver (fwkw/sdk/IFontMgr2.h).

Source: DerivedBidiClass.txt of the Unicode Character Database (Debian's unicode-data puts it in
/usr/share/unicode/extracted/). Its "@missing" lines give the defaults of unassigned code points
(L, or R, AL, ET and BN in the blocks reserved for them); its data lines give every assigned
value. The resolver knows no isolates, so LRI, RLI, FSI and PDI become ON.

Usage: MakeBidiClass.py DerivedBidiClass.txt bidiclass.dat
"""
import re
import sys

CLASSES = {
    "L": 1, "R": 2, "EN": 3, "ES": 4, "ET": 5, "AN": 6, "CS": 7, "B": 8, "S": 9, "WS": 10,
    "ON": 11, "BN": 12, "NSM": 13, "AL": 14, "LRO": 15, "RLO": 16, "LRE": 17, "RLE": 18,
    "PDF": 19, "LRI": 11, "RLI": 11, "FSI": 11, "PDI": 11,
}
# Long names of the "@missing" lines.
LONG_NAMES = {
    "Left_To_Right": "L", "Right_To_Left": "R", "Arabic_Letter": "AL",
    "European_Terminator": "ET", "Boundary_Neutral": "BN", "European_Number": "EN",
    "Arabic_Number": "AN", "Other_Neutral": "ON", "Nonspacing_Mark": "NSM",
}
UNITS = 0x10000
RANGE = re.compile(r"^([0-9A-Fa-f]{4,6})(?:\.\.([0-9A-Fa-f]{4,6}))?\s*;\s*(\w+)")


def fill(table, first, last, name):
    if name in LONG_NAMES:
        name = LONG_NAMES[name]
    if name not in CLASSES:
        raise SystemExit(f"MakeBidiClass: unknown class {name}")
    for cp in range(first, min(last, UNITS - 1) + 1):
        table[cp] = CLASSES[name]


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    table = bytearray([CLASSES["L"]] * UNITS)
    data_lines = 0
    with open(sys.argv[1], encoding="utf-8") as src:
        lines = src.read().splitlines()
    # Defaults first, in file order (narrower ranges follow the whole-range line), then the values.
    for line in lines:
        if line.startswith("# @missing:"):
            m = RANGE.match(line[len("# @missing:"):].strip())
            if m:
                fill(table, int(m[1], 16), int(m[2] or m[1], 16), m[3])
    for line in lines:
        m = RANGE.match(line)
        if m:
            fill(table, int(m[1], 16), int(m[2] or m[1], 16), m[3])
            data_lines += 1
    if data_lines < 1000:
        raise SystemExit(f"MakeBidiClass: {sys.argv[1]} holds only {data_lines} values")
    with open(sys.argv[2], "wb") as out:
        out.write(table)


if __name__ == "__main__":
    main()
