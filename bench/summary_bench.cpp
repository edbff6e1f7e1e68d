// Speed of the photometric summary of one luminaire, with its utilisation-factor table, as the
// catalogue manager recomputes it after every edit.
#include "photometry/summary.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void BM_SummaryWithUtilisationFactors(benchmark::State &state) {
    SORG s{};
    if (Sorg_Init(&s) != 1) {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed to keep the table from being filled.
        state.SkipWithError("no memory for the candela table");
        return;
    }
    // Up to 90 degrees a cosine lobe raised by the plane number, so no two planes match: at 60
    // degrees, plane 0 gets about 150 and plane 10 about 160. Above 90 it is a flat 15.
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&s, c)[g] = g <= 90 ? static_cast<float>(300.0 * std::cos(g * 0.0174533) + c) : 15.0f;
    PhotometricSummary p;
    for (auto _ : state) {
        Sorg_CalcData(&s, &p);
        benchmark::DoNotOptimize(p);
    }
    Sorg_Flush(&s);
}
BENCHMARK(BM_SummaryWithUtilisationFactors)->Unit(benchmark::kMicrosecond);

void BM_UtilisationFactorTableOnly(benchmark::State &state) {
    SORG s{};
    if (Sorg_Init(&s) != 1) {
        state.SkipWithError("no memory for the candela table");
        return;
    }
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&s, c)[g] = 100.0f;
    PhotometricSummary p;
    // Run once outside the timing, since Sorg_CalcCU_Array is given only the summary and not the
    // luminaire.
    Sorg_CalcData(&s, &p);
    for (auto _ : state) {
        Sorg_CalcCU_Array(&p);
        benchmark::DoNotOptimize(p);
    }
    Sorg_Flush(&s);
}
BENCHMARK(BM_UtilisationFactorTableOnly)->Unit(benchmark::kMicrosecond);

} // namespace
