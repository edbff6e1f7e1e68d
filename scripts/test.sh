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
run() { xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset debug --timeout 600 "$@"; }
if run --parallel "$(nproc)" "$@"; then exit 0; fi
# On a loaded machine the leak checker's own stop-the-world tracer sometimes crashes while a test
# process that passed all its tests ends ("LeakSanitizer has encountered a fatal error"). When
# every failed test ended that way, and only then, those tests are run once more; any other
# failure stands.
temp=build/debug/Testing/Temporary
failed=$(grep -c . "$temp/LastTestsFailed.log" || true)
crashed=$(grep -c "LeakSanitizer has encountered a fatal error" "$temp/LastTest.log" || true)
if [ "$failed" -gt 0 ] && [ "$failed" = "$crashed" ]; then
    echo "the leak checker's tracer crashed in $failed test(s); running them once more"
    run --rerun-failed "$@"
else
    exit 1
fi
