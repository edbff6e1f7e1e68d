#!/usr/bin/env bash
# Sets up, builds the release preset and runs the program's main job: the desktop program when a
# display is there, otherwise the headless command: it calculates the sample office shipped with the
# program and writes the picture of its results.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Let ccache share results between checkouts in different folders (CI clones afresh each time).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QRV_HEADLESS:-0}" != 1 ]; then
    exec build/release/bin/quorvel "$@"
fi
# Without a display: calculate the sample office and write the picture of its results.
out=build/samples
mkdir -p "$out"
build/release/bin/quorvel-cli calc resources/samples/office.txt --save "$out/office.qrv"
build/release/bin/quorvel-cli render "$out/office.qrv" --out "$out/office.png"
echo "The calculated office: $PWD/$out/office.png (its project: $PWD/$out/office.qrv)"
