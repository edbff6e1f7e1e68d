#!/usr/bin/env bash
# Sets up, builds the debug preset (AddressSanitizer and UndefinedBehaviorSanitizer) and runs every
# test with CTest under a virtual X display, so window and OpenGL tests have one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Let ccache share results between checkouts in different folders (CI clones afresh each time).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset debug >/dev/null
cmake --build --preset debug --parallel "$(nproc)"

# Qt and fontconfig keep caches for the life of the process; they are not our leaks.
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --preset debug --parallel "$(nproc)" --timeout 600 "$@"
