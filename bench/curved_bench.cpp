// Speed of the curved builders: a sphere of 100 segments around (2,529 points, 2,500 mini-faces), a
// cross vault at a fine grid step (59,539 points, 59,048 mini-faces, near the 65,535 point numbers
// of the vertex lists) and 100 barrel vaults of 400 mini-faces each, each time into an empty model.
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/gridres.h"
#include "shell/alerts.h"

#include "../tests/elementi/objt_fakes.h"

#include <benchmark/benchmark.h>

namespace {

constexpr Point3D kAxes[3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};

void EmptyModel() {
    Model_Reset();
    GridRes = 0;
    Alerts_Reset();
}

// A closed sphere of radius 1250 cm at a 50 cm step: 100 segments around, 25 rings.
void BM_Sphere100Segments(benchmark::State &state) {
    OBJT o = ObjtRecord(kObjtSphere, 0, 0, 0, 360);
    o.Rx = o.Ry = o.Rz = 1250;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyModel();
        state.ResumeTiming();
        if (!BuildObjt(o, kAxes)) state.SkipWithError("the sphere was refused");
    }
    if (NObjt == 1 && Objt[1].nxy != 100) state.SkipWithError("not 100 segments");
    state.counters["mini-faces"] = NMini;
}
BENCHMARK(BM_Sphere100Segments)->Unit(benchmark::kMicrosecond);

// A cross vault over 10 m x 7.5 m at an 8 cm step: 122 groin points per quarter.
void BM_CrossVaultFineGrid(benchmark::State &state) {
    OBJT o = ObjtRecord(kObjtCross, 1000, 750, 400);
    o.g0 = 8;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyModel();
        state.ResumeTiming();
        if (!BuildObjt(o, kAxes)) state.SkipWithError("the vault was refused");
    }
    state.counters["mini-faces"] = NMini;
    state.counters["points"] = NPunt;
}
BENCHMARK(BM_CrossVaultFineGrid)->Unit(benchmark::kMillisecond);

// 100 half-turn barrel vaults of radius 250 cm and length 500 cm at a 25 cm step, side by side.
void BM_Cylinders100(benchmark::State &state) {
    OBJT o = ObjtRecord(kObjtBarrel, 0, 0, 500, 180);
    o.Rx = o.Ry = 250;
    o.Rd = 1;
    o.g0 = 25;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyModel();
        state.ResumeTiming();
        for (int k = 0; k < 100; ++k) {
            const float x = 600.0f * float(k);
            const Point3D pts[3] = {{x, 0, 0}, {x + 100, 0, 0}, {x, 0, 100}};
            if (!BuildObjt(o, pts)) state.SkipWithError("a vault was refused");
        }
    }
    state.counters["mini-faces"] = NMini;
    state.counters["points"] = NPunt;
}
BENCHMARK(BM_Cylinders100)->Unit(benchmark::kMillisecond);

} // namespace
