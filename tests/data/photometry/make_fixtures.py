#!/usr/bin/env python3
"""Writes the photometric test fixtures of this folder. Each file is small and made from a known
intensity distribution, so the tests can check the readers and converters against it. Run it
from this folder; the files are committed, so the tests do not need Python."""
import math

def rng(a, b, step):
    n = int(round((b - a) / step))
    return [a + i * step for i in range(n + 1)]

def fmt(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return s if s not in ("-0", "") else "0"

def wrap(values, per_line, sep=" ", lead=""):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append(lead + sep.join(fmt(v) for v in values[i:i + per_line]))
    return lines

def down(c, g, peak=1000.0, asym=0.25):
    """A downlight: cos(gamma) below the horizontal, varying with C."""
    if g > 90:
        return 0.0
    return peak * math.cos(math.radians(g)) * (1 + asym * math.cos(math.radians(2 * c)))

def full(c, g, peak=800.0):
    """An asymmetric luminaire lighting both hemispheres (no symmetry in C)."""
    return peak * (0.6 + 0.4 * math.cos(math.radians(g))) * (1 + 0.2 * math.cos(math.radians(c)))

def up(c, g, peak=500.0):
    """An uplight: nothing below the horizontal."""
    if g < 90:
        return 0.0
    return peak * -math.cos(math.radians(g))

def write(name, lines, eol="\n", tail=b"", encoding="latin-1"):
    with open(name, "wb") as f:
        f.write((eol.join(lines) + eol).encode(encoding) + tail)

def ies(name, head, tilt, lamp_line, ballast_line, v, h, func, per_line=10, sep=" ",
        eol="\n", tail=b"", stream=False, lead="", encoding="latin-1"):
    lines = list(head) + [tilt] + lamp_line + [ballast_line]
    rows = [[func(c, g) for g in v] for c in h]
    if stream:
        everything = list(v) + list(h) + [x for r in rows for x in r]
        lines += wrap(everything, per_line, sep, lead)
    else:
        lines += wrap(v, per_line, sep, lead) + wrap(h, per_line, sep, lead)
        for r in rows:
            lines += wrap(r, per_line, sep, lead)
    write(name, lines, eol, tail, encoding)

V5 = rng(0, 90, 5)
V10 = rng(0, 180, 10)

# LM-63-1995, type C, quadrant (C0..C90), 19 values per row written 10 to a line, blank lines.
ies("lm63-1995-quadrant.ies",
    ["IESNA:LM-63-1995", "[TEST] T-100", "", "[MANUFAC] Alpha", "[LUMCAT] X-100",
     "[LUMINAIRE] Downlight", "[LAMP] 1 x TC-D 26W 840 G24d-3", "", "[OTHER] first", "[OTHER] second"],
    "TILT=NONE", ["1 1800 1.0 19 5 1 2 0.2 0.3 0.05", ""], "1.0 1.0 30", V5, rng(0, 90, 22.5), down)

# LM-63-1986: no format line, keyword-less header, type letter, C0..C180, TILT=NONE.
ies("lm63-1986.ies", ["ACME LIGHTING CO.", "WALL WASHER TYPE 12 WITH A VERY LONG DESCRIPTION TEXT", "TEST 4711"],
    "TILT=NONE", ["1 1000 1 19 7 C 1 2 4 0"], "1 1 60", V10, rng(0, 180, 30), full)

# IESNA91, TILT=INCLUDE, a single plane, two lamps.
ies("iesna91-include.ies", ["IESNA91", "[MANUFAC] Beta", "[LAMP] 2 x QT-DE 12 R7s"], "TILT=INCLUDE",
    ["1", "3", "0 45 90", "1 0.95 0.9", "2 1500 1.0 19 1 1 2 0 0 0"], "1 1 120", V10,
    [0.0], lambda c, g: down(c, g, 1200, 0))

# LM-63-2002 written the way many tools do: commas, values wrapped as one stream, leading blanks,
# CR LF, a DOS end-of-file byte, Latin-1 text, a lamp text mentioning tilt, absolute photometry,
# full circle in 15-degree steps.
ies("lm63-2002-absolute.ies",
    ["IESNA:LM-63-2002", "[TEST] 2002-17", "[MANUFAC] Lumière S.A.", "[LUMINAIRE] Façade röhre",
     "[LAMP] LED module, TILT adjustable 0-30", "[LAMPPOSITION] 0 0"],
    "TILT=NONE", ["  1, -1, 1.0, 19, 25, 1, 2, 0.3, 0.3, 0.1"], "  1.0, 1.0, 42",
    V10 + [], rng(0, 360, 15), full, per_line=9, sep=", ", eol="\r\n", tail=b"\x1a", stream=True,
    lead="  ")

# The same maker and luminaire written in UTF-8, with a compact lamp named by its designation and
# its colour code (TC-L, 3000 K).
ies("compact-accented.ies",
    ["IESNA:LM-63-2002", "[TEST] 2002-18", "[MANUFAC] Lumière S.A.", "[LUMCAT] LS-36",
     "[LUMINAIRE] Façade röhre", "[LAMP] TC-L 36W/830"],
    "TILT=NONE", ["1 2900 1 19 5 1 2 0.1 0.1 0"], "1 1 40", V5, rng(0, 90, 22.5),
    lambda c, g: down(c, g, 900), encoding="utf-8")

# LM-63-2019: "IES:LM-63-2019", second ballast value is the file generation type (not a factor).
ies("lm63-2019.ies", ["IES:LM-63-2019", "[TEST] ABC", "[TESTLAB] Lab", "[ISSUEDATE] 2020-01-01",
                      "[MANUFAC] Gamma", "[LUMCAT] G-1"],
    "TILT=NONE", ["1 2000 1 19 5 1 2 0.1 0.1 0"], "1 1.10000 20", V5, rng(0, 90, 22.5), down)

# A version line no standard knows, C90..C270 data, exponent notation, several lamps.
ies("nonstandard-c90-270.ies", ["IESNA:LM-63-1995 rev. B", "[MANUFAC] Delta"], "TILT=NONE",
    ["2 2.5E+03 1 19 7 1 2 0 0 0"], "1 1 60", V10, rng(90, 270, 30),
    lambda c, g: full(c - 90, g))

# TILT=<file> naming a file beside it.
ies("tilt-file.ies", ["IESNA:LM-63-1995", "[MANUFAC] Epsilon"], "TILT=tilt-data.txt",
    ["1 1000 1 19 1 1 2 0 0 0"], "1 1 10", V10, [0.0], lambda c, g: down(c, g, 300, 0))
write("tilt-data.txt", ["1", "2", "0 90", "1 1"])

# Upper hemisphere only: vertical angles 90..180.
ies("uplight.ies", ["IESNA:LM-63-1995", "[LUMINAIRE] Uplight"], "TILT=NONE",
    ["1 1000 1 10 1 1 2 0 0 0"], "1 1 10", rng(90, 180, 10), [0.0], up)

# Type B with negative angles (vertical = plane angle, horizontal = lateral angle).
def floodB(vdeg, hdeg, peak=5000.0):
    v, h = math.radians(vdeg), math.radians(hdeg)
    return peak * max(0.0, math.cos(v)) ** 4 * max(0.0, math.cos(h)) ** 2
def iesB(name, v, h):
    lines = ["IESNA:LM-63-1995", "[MANUFAC] Zeta", "[LUMINAIRE] Floodlight", "TILT=NONE",
             "1 20000 1 %d %d 2 2 0.5 0.5 0.2" % (len(v), len(h)), "1 1 250"]
    lines += wrap(v, 10) + wrap(h, 10)
    for hh in h:
        lines += wrap([floodB(vv, hh) for vv in v], 10)
    write(name, lines)
iesB("typeB-negative.ies", rng(-90, 90, 10), rng(-90, 90, 10))
iesB("typeB-half.ies", rng(-90, 90, 10), rng(0, 90, 10))

# Type A (automotive): refused.
write("typeA.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 3 3 3 2 0 0 0", "1 1 10",
                    "-90 0 90", "-90 0 90", "1 2 3", "1 2 3", "1 2 3"])

# CIBSE TM14.
def tm14(name):
    v, h = V10, rng(0, 90, 30)
    lines = ["CIBSE/1", "TEST 1234", "DATE 2001", "MFR ACME TM LTD", "LMP T26 58W 840", "XXX",
             "LUM BATTEN", "YYY", "2 1 0.1 1.2 0.05", "1.0 0 130", "5200", "%d %d" % (len(v), len(h))]
    lines += wrap(v, 10) + wrap(h, 10)
    for c in h:
        lines += wrap([down(c, g, 400, 0.1) for g in v], 10)
    lines += ["1000 0 0 0"]
    write(name, lines)
tm14("batten.tml")

# EULUMDAT.
def ldt(name, isym, mc, dc, gammas, func, sets=((1, "T26 58W", 5200, "840", "1B", 65.0),),
        c_angles=None, stored=None, company="ACME Leuchten GmbH", lum="Büroleuchte LB 2", ityp=1,
        conv=1.0, extra_lines_after_gamma=(), eol="\r\n", declared_ng=None, lor=70.0):
    ca = c_angles if c_angles is not None else [i * dc for i in range(mc)]
    ng = len(gammas)
    dg = 0 if ng < 2 else gammas[1] - gammas[0]
    lines = [company, str(ityp), str(isym), str(mc), fmt(dc), str(declared_ng or ng), fmt(dg),
             "REP-42", lum, "LB-2-58", name, "2020-01-01 test",
             "1200", "300", "80", "1150", "250", "0", "0", "0", "0",
             "100", fmt(lor), fmt(conv), "0", str(len(sets))]
    for n, t, flux, col, cri, w in sets:
        lines += [str(n), t, str(flux), col, cri, fmt(w)]
    lines += ["0.5"] * 10
    lines += [fmt(c) for c in ca]
    lines += [fmt(g) for g in gammas]
    lines += list(extra_lines_after_gamma)
    planes = stored if stored is not None else ca
    for c in planes:
        lines += [fmt(func(c, g)) for g in gammas]
    write(name, lines, eol)

G5 = rng(0, 180, 5)
ldt("isym0.ldt", 0, 24, 15, G5, full, ityp=3)
ldt("isym1.ldt", 1, 1, 0, G5, lambda c, g: down(c, g, 300, 0), stored=[0])
ldt("isym1-mc36.ldt", 1, 36, 10, G5, lambda c, g: down(c, g, 300, 0), stored=[0])
ldt("isym2.ldt", 2, 24, 15, G5, full, stored=rng(0, 180, 15), ityp=2)
# Symmetry to the C90-C270 plane: the format stores C270 through C0 to C90.
ldt("isym3.ldt", 3, 24, 15, G5, lambda c, g: full(c - 90, g), stored=rng(270, 345, 15) + rng(0, 90, 15),
    ityp=2)
ldt("isym4.ldt", 4, 24, 15, G5, down, stored=rng(0, 90, 15), ityp=2)
# Uneven steps: Dc and Dg 0, angle lists with varying steps.
uneven_g = [0, 2, 5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 85, 90, 120, 150, 180]
uneven_c = [0, 10, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 350]
ldt("uneven.ldt", 0, len(uneven_c), 0, uneven_g, full, c_angles=uneven_c, ityp=3)
ldt("three-sets.ldt", 4, 24, 15, G5, down, stored=rng(0, 90, 15), ityp=2,
    sets=((1, "T16 28W", 2600, "830", "1B", 32.0), (1, "T16 35W", 3300, "840", "1B", 39.0),
          (2, "T16 2x28W", 5200, "WW", "1B", 62.0)))
ldt("absolute.ldt", 1, 1, 0, G5, lambda c, g: down(c, g, 300, 0), stored=[0],
    sets=((-1, "LED 4000K", 3000, "4000K", "80", 25.0),), lor=100)
ldt("upper-only.ldt", 1, 1, 0, rng(90, 180, 5), up, stored=[0])
# Ng declared as 18 while 19 angles 0..90 are listed; LF line ends.
ldt("ng-plus-one.ldt", 1, 1, 0, rng(0, 90, 5), lambda c, g: down(c, g, 300, 0), stored=[0],
    declared_ng=18, eol="\n")

# Hostile files.
write("bad-gamma-negative.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 3 1 1 2 0 0 0", "1 1 10",
                                 "-5 0 90", "0", "1 2 3"])
write("bad-gamma-above.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 3 1 1 2 0 0 0", "1 1 10",
                              "0 90 190", "0", "1 2 3"])
write("bad-huge-counts.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 100000000 100000000 1 2 0 0 0",
                              "1 1 10", "0 90", "0", "1 2"])
write("bad-single-gamma.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 1 1 1 2 0 0 0", "1 1 10",
                               "0", "0", "100"])
write("bad-truncated.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 19 5 1 2 0 0 0", "1 1 10"]
      + wrap(V5, 10) + ["0 22.5 45 67.5 90"] + wrap([100] * 19, 10) + ["100 100 100"])
write("bad-no-tilt.ies", ["IESNA:LM-63-1995", "[MANUFAC] X", "1 1000 1 3 1 1 2 0 0 0"])
write("bad-tilt-escape.ies", ["IESNA:LM-63-1995", "TILT=../photometry/tilt-data.txt",
                              "1 1000 1 3 1 1 2 0 0 0", "1 1 10", "0 45 90", "0", "1 2 3"])
write("bad-descending.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 3 2 1 2 0 0 0", "1 1 10",
                             "0 45 90", "90 0", "1 2 3", "1 2 3"])
write("bad-text-value.ies", ["IESNA:LM-63-1995", "TILT=NONE", "1 1000 1 3 1 1 2 0 0 0", "1 1 10",
                             "0 45 90", "0", "1 abc 3"])
with open("bad-garbage.ies", "wb") as f:
    f.write(bytes((i * 97 + 13) % 256 for i in range(3000)))
with open("bad-garbage.ldt", "wb") as f:
    f.write(bytes((i * 131 + 7) % 256 for i in range(3000)))
def hostile_ldt(name, isym, mc, ng, ityp=1, gammas=None, truncate=None):
    g = gammas if gammas is not None else rng(0, 180, 180 / max(ng - 1, 1))[:ng]
    lines = ["X", str(ityp), str(isym), str(mc), "15", str(ng), "5", "", "", "", "", "",
             "0", "0", "0", "0", "0", "0", "0", "0", "0", "100", "70", "1", "0", "1",
             "1", "T26", "1000", "840", "1B", "40"] + ["0.5"] * 10
    lines += [fmt(i * 15) for i in range(mc if mc < 1000 else 2)] + [fmt(x) for x in g]
    lines += ["100"] * (ng * (min(mc, 4) if isym == 0 else 1))
    if truncate:
        lines = lines[:truncate]
    write(name, lines, "\r\n")
hostile_ldt("bad-isym5.ldt", 5, 1, 3, gammas=[0, 90, 180])
hostile_ldt("bad-ityp0.ldt", 1, 1, 3, ityp=0, gammas=[0, 90, 180])
hostile_ldt("bad-mc0.ldt", 1, 0, 3, gammas=[0, 90, 180])
hostile_ldt("bad-huge-mc.ldt", 0, 2000000, 3, gammas=[0, 90, 180])
hostile_ldt("bad-single-gamma.ldt", 1, 1, 1, gammas=[0])
hostile_ldt("bad-gamma-above.ldt", 1, 1, 3, gammas=[0, 90, 200])
hostile_ldt("bad-gamma-negative.ldt", 1, 1, 3, gammas=[-10, 90, 180])
hostile_ldt("bad-truncated.ldt", 0, 4, 3, gammas=[0, 90, 180], truncate=55)

# Benchmark files: a 1995 IES file of 37 C-planes by 181 gamma angles, a EULUMDAT file of 36 by 181.
ies("bench-1995-37x181.ies", ["IESNA:LM-63-1995", "[MANUFAC] Bench", "[LUMINAIRE] Full grid"], "TILT=NONE",
    ["1 3000 1 181 37 1 2 0.1 0.1 0"], "1 1 30", rng(0, 180, 1), rng(0, 360, 10),
    lambda c, g: full(c, g, 300))
ldt("bench-36x181.ldt", 0, 36, 10, rng(0, 180, 1), lambda c, g: full(c, g, 300), ityp=3)

# Zonal flux fixtures: sharp distributions whose peaks lie away from the 10-degree zones' middle
# angles, smooth across the C-planes (every 30 degrees, full circle; the variation with C fading
# towards the nadir, which is one direction), vertical angles at whole degrees so the candela
# table holds the file's own profile.
def spot(c, g):
    """A narrow beam: a Gaussian of 3 degrees about the nadir."""
    return 20000.0 * math.exp(-0.5 * (g / 3.0) ** 2) * (1 + 0.1 * math.cos(math.radians(c)) * min(g / 5.0, 1))
def batwing(c, g):
    """A batwing: little light at the nadir, a sharp peak at 30 degrees."""
    if g > 90:
        return 0.0
    return (150.0 * math.cos(math.radians(g)) + 900.0 * math.exp(-0.5 * ((g - 30) / 4.0) ** 2)) * \
        (1 + 0.15 * math.cos(math.radians(2 * c)) * min(g / 10.0, 1))
def edge_peak(c, g):
    """A peak at 20 degrees, on a zone boundary between the middles 15 and 25."""
    return 600.0 * math.exp(-0.5 * ((g - 20) / 2.5) ** 2) * (1 + 0.2 * math.sin(math.radians(c))) + \
        (40.0 if g > 90 else 0.0)
for name, v, func in (("zonal-spot.ies", rng(0, 40, 1), spot), ("zonal-batwing.ies", rng(0, 90, 5), batwing),
                      ("zonal-edge-peak.ies", rng(0, 180, 2), edge_peak)):
    ies(name, ["IESNA:LM-63-2002", "[MANUFAC] Zonal", "[LUMINAIRE] " + name], "TILT=NONE",
        ["1 1000 1 %d 13 1 2 0.1 0.1 0" % len(v)], "1 1 20", v, rng(0, 360, 30), func)
