#!/usr/bin/env python3
"""Writes the seed files of the fuzz entry points that no other fixture provides: a small binary
luminaire catalogue (two records, the newest version, little-endian). The text-block seed
(text-blocks.txc) is two blocks as the program writes them, made with
  quorvel-cli photometry --text resources/samples/downlight-lambertian.ies resources/samples/office-louvre-batten.ldt
with the "file:" lines and the blank lines left out and the line ends turned into carriage returns.
Run it from this folder; the files are committed."""
import math
import struct

VERSION = 29  # the format level
STORED = 1192


def record(name, lamps, lumen, peak):
    r = bytearray(STORED)
    r[0:len(name)] = name.encode("ascii")
    struct.pack_into("<iiii", r, 320, 1, 0, 0, 1)        # on, layer, zone, vis
    struct.pack_into("<ifii", r, 336, lamps, lumen, 3, 4000)  # Lnum, lumen, Lspet, Ltcol
    struct.pack_into("<HHH", r, 352, 65535, 60000, 50000)
    r[364:368] = b"G13\0"
    r[428:431] = b"T8\0"
    struct.pack_into("<fff", r, 492, 120.0, 30.0, 8.0)    # body size
    ucs = [1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0]
    struct.pack_into("<13f", r, 532, *ucs)
    struct.pack_into("<ff", r, 584, 80.0, 36.0)           # powers
    struct.pack_into("<ffff", r, 848, 110.0, 20.0, 0.0, 0.8)
    r[872:880] = b"cat.srg\0"
    table = bytearray()
    for c in range(36):
        for g in range(181):
            v = peak * math.cos(math.radians(g)) * (1 + 0.1 * math.cos(math.radians(10 * c))) if g <= 90 else 0.0
            table += struct.pack("<f", v)
    return bytes(r) + bytes(table)


header = bytearray(b"-" * 256)
header[0], header[1], header[2] = 1, VERSION, 1
with open("catalogue.srg", "wb") as f:
    f.write(bytes(header) + record("ALPHA - 2x36W", 2, 3350.0, 300.0) + record("BETA", 1, 1000.0, 120.0))
