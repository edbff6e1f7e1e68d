// CI's smoke run of the benchmarks: with QRV_BENCH_SMOKE set (to anything but "" or "0") the
// benchmarks whose full instances take long pick small ones instead, so that every benchmark
// still runs once, quickly, and one that no longer runs is seen. Without it, the full instances
// give the figures.
#pragma once

#include <cstdlib>
#include <cstring>

inline bool BenchSmokeRun() {
    const char *v = std::getenv("QRV_BENCH_SMOKE");
    return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}

// The full instance's size, or the smoke run's.
template <class T> T BenchSize(T full, T smoke) {
    return BenchSmokeRun() ? smoke : full;
}
