#!/usr/bin/env bash
# Runs every benchmark of the release build (build/release/bin/*_bench), under a virtual X display
# when there is none, so that the OpenGL benchmarks get a context. Arguments go to each benchmark:
#   bash scripts/bench.sh                                  the figures
#   bash scripts/bench.sh --benchmark_min_time=0.0001      one quick pass of each
#   QRV_BENCH_SMOKE=1 bash scripts/bench.sh --benchmark_min_time=0.0001
#                                                          the same on small instances (what CI runs)
# Run `bash scripts/run.sh` (or build the release preset) first.
set -euo pipefail
cd "$(dirname "$0")/.."
shopt -s nullglob
benches=(build/release/bin/*_bench)
[ ${#benches[@]} -gt 0 ] || { echo "bench: no benchmark built; run bash scripts/run.sh first" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi
failed=0
for b in "${benches[@]}"; do
    echo "== $(basename "$b")"
    "$b" "$@" || { echo "bench: $(basename "$b") failed" >&2; failed=1; }
done
exit $failed
