#!/usr/bin/env bash
# Sets up, builds the release preset and runs the program's main job: the desktop program when a
# display is there, otherwise the headless command on the sample data shipped with the program.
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
exec build/release/bin/quorvel-cli photometry resources/samples/*.ies resources/samples/*.ldt
