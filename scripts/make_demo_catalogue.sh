#!/bin/sh
# Rebuilds the demonstration luminaire catalogue resources/data/catalogues/Demonstration.srg from
# our own sample photometric files in scripts/demo-photometry: copies of test fixtures of
# tests/data/photometry (made by make_fixtures.py there) whose intensity factors were set so that
# every luminaire gives at most the light of its lamps, with a plausible light output ratio.
# Usage, from the repository root after a build: scripts/make_demo_catalogue.sh [path/to/quorvel-cli]
set -eu
cli=$(realpath "${1:-build/debug/bin/quorvel-cli}")
src=scripts/demo-photometry
out=resources/data/catalogues/Demonstration.srg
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
