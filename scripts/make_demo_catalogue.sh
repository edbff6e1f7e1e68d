#!/bin/sh
# Rebuilds the demonstration luminaire catalogue resources/data/catalogues/Demonstration.srg from
# our own sample photometric files in scripts/demo-photometry: copies of test fixtures of
# tests/data/photometry (made by make_fixtures.py there) whose intensity factors were set so that
# every luminaire gives at most the light of its lamps, with a plausible light output ratio.
# Then writes the catalogue's price file beside it, Demonstration.srg.prz (the bill of materials
# prices the luminaires of a catalogue from "<catalogue>.prz"), with a list price per luminaire.
# Usage, from the repository root after a build: scripts/make_demo_catalogue.sh [path/to/quorvel-cli]
set -eu
cli=$(realpath "${1:-build/debug/bin/quorvel-cli}")
src=scripts/demo-photometry
out=resources/data/catalogues/Demonstration.srg
prices=$out.prz
files="zonal-spot.ies zonal-batwing.ies zonal-edge-peak.ies uplight.ies lm63-2002-absolute.ies
       isym1.ldt isym3.ldt three-sets.ldt batten.tml"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/in"
for f in $files; do cp "$src/$f" "$work/in/"; done
# Imported from a relative folder: the TM14 reader keeps the file's path in the record, and the
# catalogue should come out the same wherever it is built.
(cd "$work" && "$cli" catalogue import in --out Demonstration.srg)
mv "$work/Demonstration.srg" "$out"

# The price file: the header line of Quorvel.prz, then per luminaire its name (the catalogue's
# bytes, Mac OS Roman as the bill compares them) and its price in each currency column: 60 EUR
# plus 1.50 EUR per watt of input power, converted with the factors of Quorvel.prz's columns.
python3 - "$out" "$prices.tmp" <<'EOF'
import struct
import sys

catalogue, target = sys.argv[1], sys.argv[2]
RECORD = 1192 + 36 * 181 * 4  # the stored record and its 36 planes of 181 intensities
HEADER = 256
NAME_BYTES, EWTOT_AT = 64, 584
CURRENCIES = [("EUR", 1.0)] * 8 + [("CHF", 0.94), ("DKK", 7.46), ("EUR", 1.0), ("GBP", 0.85)]
with open(catalogue, "rb") as f:
    data = f.read()
order = "<" if data[2] == 1 else ">"  # byte 2 of the header: 1 little-endian, 2 big-endian
lines = [b"\t".join([b"Luminaire"] + [c.encode() for c, _ in CURRENCIES])]
for start in range(HEADER, len(data) - RECORD + 1, RECORD):
    name = data[start:start + NAME_BYTES].split(b"\0")[0]
    (watts,) = struct.unpack_from(order + "f", data, start + EWTOT_AT)
    eur = round(60 + 1.5 * watts)
    lines.append(b"\t".join([name] + [b"%.2f" % (eur * k) for _, k in CURRENCIES]))
with open(target, "wb") as f:
    f.write(b"\n".join(lines) + b"\n")
EOF
mv "$prices.tmp" "$prices"
