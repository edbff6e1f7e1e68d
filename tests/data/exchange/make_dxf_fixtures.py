#!/usr/bin/env python3
# Writes the small DXF drawings of the import summary tests into this folder: plain group-code /
# value lines, written by hand here so that each holds exactly the case it is for.
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def dxf(name, header, entities, eol="\r\n", encoding="ascii"):
    lines = []
    if header:
        lines += ["0", "SECTION", "2", "HEADER"]
        for var, code, value in header:
            lines += ["9", var, str(code), value]
        lines += ["0", "ENDSEC"]
    lines += ["0", "SECTION", "2", "ENTITIES"] + entities + ["0", "ENDSEC", "0", "EOF"]
    with open(os.path.join(HERE, name), "wb") as f:
        f.write((eol.join(lines) + eol).encode(encoding))


def lwpolyline(points, layer="rooms"):
    e = ["0", "LWPOLYLINE", "8", layer, "90", str(len(points)), "70", "1"]
    for x, y in points:
        e += ["10", str(x), "20", str(y)]
    return e


def polyline(points, flags=1, layer="0", header=(), bulges=None):
    e = ["0", "POLYLINE", "8", layer, "66", "1", "70", str(flags)] + list(header)
    for k, p in enumerate(points):
        e += ["0", "VERTEX", "8", layer, "10", str(p[0]), "20", str(p[1]), "30", str(p[2] if len(p) > 2 else 0)]
        if bulges and bulges[k]:
            e += ["42", str(bulges[k])]
    return e + ["0", "SEQEND"]


# Room outlines as current CAD programs write them (LWPOLYLINE) and a block reference: none of them
# is read, so nothing is imported.
dxf("passed-over.dxf", [("$ACADVER", 1, "AC1015")],
    lwpolyline([(0, 0), (1400, 0), (1400, 900), (0, 900)]) +
    lwpolyline([(1400, 0), (2000, 0), (2000, 900), (1400, 900)]) +
    ["0", "INSERT", "8", "furniture", "2", "TABLE", "10", "500", "20", "400", "30", "0"])

# A wall 14 m long drawn in millimetres, the unit declared in the header.
dxf("room-mm.dxf", [("$ACADVER", 1, "AC1015"), ("$INSUNITS", 70, "4")],
    ["0", "LINE", "8", "walls", "10", "0", "20", "0", "30", "0", "11", "14000", "21", "0", "31", "0"])

# Shapes the import changes: a closed outline of 120 vertices (a circle of radius 500), a polyline
# with an arc segment, a floor outline at elevation 250 seen from below (extrusion 0 0 -1) and a
# circle.
ring = []
for k in range(120):
    import math
    a = 2 * math.pi * k / 120
    ring.append((round(500 * math.cos(a), 4), round(500 * math.sin(a), 4)))
dxf("shapes.dxf", [("$ACADVER", 1, "AC1009")],
    polyline(ring, 1, "ring") +
    polyline([(0, 0), (100, 0), (100, 100)], 0, "bulge", bulges=[0, 1, 0]) +
    polyline([(0, 0), (300, 0), (300, 200), (0, 200)], 1, "floor",
             header=["10", "0", "20", "0", "30", "250", "210", "0", "220", "0", "230", "-1"]) +
    ["0", "CIRCLE", "8", "round", "10", "0", "20", "0", "30", "0", "40", "50"])

# Accented layer names: an R12 drawing in the code page its header names (ANSI_1252), an R2018
# drawing in UTF-8, and an R2000 drawing that escapes a character as \U+XXXX.
walls = "W\u00e4nde B\u00fcro"
dxf("layers-r12.dxf", [("$ACADVER", 1, "AC1009"), ("$DWGCODEPAGE", 3, "ANSI_1252")],
    ["0", "LINE", "8", walls, "10", "0", "20", "0", "30", "0", "11", "100", "21", "0", "31", "0"],
    encoding="cp1252")
dxf("layers-r2018.dxf", [("$ACADVER", 1, "AC1032"), ("$DWGCODEPAGE", 3, "ANSI_1252")],
    ["0", "LINE", "8", walls, "10", "0", "20", "0", "30", "0", "11", "100", "21", "0", "31", "0"],
    encoding="utf-8")
dxf("layers-r2000.dxf", [("$ACADVER", 1, "AC1015"), ("$DWGCODEPAGE", 3, "ANSI_1252")],
    ["0", "LINE", "8", "W\\U+00E4nde B\\U+00FCro", "10", "0", "20", "0", "30", "0", "11", "100", "21", "0",
     "31", "0"])

# The start of a binary DXF file: its sentinel, then binary groups.
with open(os.path.join(HERE, "binary.dxf"), "wb") as f:
    f.write(b"AutoCAD Binary DXF\r\n\x1a\x00" + b"\x00\x00SECTION\x00\x02\x00ENTITIES\x00")


# An R12 drawing as a CAD library writes it (header, tables, blocks; one circle on layer "lamps"),
# with bytes after its end marker as other programs leave them: a line of text, zero bytes and a
# second drawing's sections (a header declaring millimetres, a layer table, a line). None of it
# belongs to the drawing. Made with Debian's python3-ezdxf (/usr/bin/python3).
def trash_after_eof(name):
    import io
    import ezdxf
    doc = ezdxf.new("R12")
    doc.layers.add("lamps", color=3)
    doc.modelspace().add_circle((250, 100), 40, dxfattribs={"layer": "lamps"})
    stream = io.StringIO()
    doc.write(stream)
    drawing = stream.getvalue().replace("\r\n", "\n")
    assert drawing.rstrip().endswith("0\nEOF")
    trash = ("written by the exporter of the drawing office\n".encode("ascii") + b"\0" * 64 +
             "\n".join(["0", "SECTION", "2", "HEADER", "9", "$INSUNITS", "70", "4", "0", "ENDSEC",
                        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "lamps",
                        "70", "0", "62", "1", "6", "CONTINUOUS", "0", "ENDTAB", "0", "ENDSEC",
                        "0", "SECTION", "2", "ENTITIES", "0", "LINE", "8", "extra", "10", "0", "20", "0",
                        "30", "0", "11", "100", "21", "0", "31", "0", "0", "ENDSEC", "0", "EOF", ""]).encode("ascii"))
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(drawing.encode("ascii") + trash)


trash_after_eof("trash-after-eof.dxf")
