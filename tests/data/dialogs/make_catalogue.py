#!/usr/bin/env python3
"""Writes luminaires.srg, the small binary luminaire catalogue of the luminaire dialog's tests:
three records of the newest version, little-endian, each with a candela table of its own shape.
Run it from this folder; the file is committed."""
import math
import struct

VERSION = 29  # the format level
STORED = 1192


def record(name, lamps, lumen, kelvin, watts, body, peak, width):
    r = bytearray(STORED)
    r[0:len(name)] = name.encode("ascii")
    struct.pack_into("<iiii", r, 320, 1, 0, 0, 1)              # on, layer, zone, vis
    struct.pack_into("<ifii", r, 336, lamps, lumen, 3, kelvin)  # Lnum, lumen, Lspet, Ltcol
    struct.pack_into("<HHH", r, 352, 65535, 60000, 50000)
    r[364:368] = b"G13\0"
    r[428:431] = b"T8\0"
    struct.pack_into("<fff", r, 492, *body)                     # body size, cm
    ucs = [1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0]
    struct.pack_into("<13f", r, 532, *ucs)
    struct.pack_into("<ff", r, 584, watts * lamps + 4, watts)  # powers
    struct.pack_into("<ffff", r, 848, body[0] - 10, body[1] - 10, 0.0, 0.8)
    r[872:887] = b"luminaires.srg\0"
    table = bytearray()
    for c in range(36):
        for g in range(181):
            v = peak * math.cos(math.radians(g)) ** width if g <= 90 else 0.0
            table += struct.pack("<f", v)
    return bytes(r) + bytes(table)


header = bytearray(b"-" * 256)
header[0], header[1], header[2] = 1, VERSION, 1
with open("luminaires.srg", "wb") as f:
    f.write(bytes(header)
            + record("DOWNLIGHT - 1x26W", 1, 1800.0, 3000, 26.0, (20.0, 20.0, 12.0), 400.0, 1)
            + record("BATTEN - 2x36W", 2, 3350.0, 4000, 36.0, (125.0, 15.0, 8.0), 250.0, 1)
            + record("SPOT - 1x35W", 1, 3300.0, 3000, 35.0, (12.0, 12.0, 15.0), 2000.0, 8))
