// Speed of the object machinery: building boxes and tables, changing the grid resolution of the
// whole model (with and without objects laid out on the grid), and killing half the objects.
// Sizes double so that the growth with the model shows, up to 1,000 boxes and 1,000 tables (34,000
// points: twice that would pass the 65,535 point numbers of the vertex lists).
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "shell/alerts.h"

#include "../tests/elementi/objt_fakes.h"

#include <benchmark/benchmark.h>

namespace {

// Object k of a model laid out on a 200 cm lattice, 50 to a row. The grid-laid stand-ins (the
// curved types' builders come separately) are 100 x 50: 2 cells at the low step, 8 at the high.
bool BuildOne(int32_t type, int32_t k) {
    const float x = float(k % 50) * 200, y = float(k / 50) * 200;
    const Point3D pts[3] = {{x, y, 0}, {x + 100, y, 0}, {x, y + 100, 0}};
    OBJT o = ObjtRecord(type, 160, 80, 75, 10);
    if (type == kObjtSphere) {
        o.sizeX = 100;
        o.sizeY = 50;
    }
    return BuildObjt(o, pts) != 0;
}

// n boxes and n tables, interleaved; with sheets also n grid-laid objects.
bool MakeModel(int32_t n, bool sheets) {
    Model_Reset();
    GridRes = 0;
    Alerts_Reset();
    for (int32_t k = 0; k < n; ++k) {
        if (!BuildOne(kObjtBox, 3 * k) || !BuildOne(kObjtTable, 3 * k + 1)) return false;
        if (sheets && !BuildOne(kObjtSphere, 3 * k + 2)) return false;
    }
    return true;
}

void BM_BuildBoxesAndTables(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Model_Reset();
        state.ResumeTiming();
        for (int32_t k = 0; k < n; ++k) {
            BuildOne(kObjtBox, 2 * k);
            BuildOne(kObjtTable, 2 * k + 1);
        }
    }
    if (NObjt != 2 * n || NMini != 11 * n) state.SkipWithError("a build was refused");
    state.SetComplexityN(n);
}
BENCHMARK(BM_BuildBoxesAndTables)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

// The grid change toggles the resolution and rebuilds the grid-laid objects; boxes and tables are
// not laid out on the grid, so without sheets it only walks the model and collects points.
void BM_ChangeGridResolution(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    const bool sheets = state.range(1) != 0;
    Objt_PlugBuilder(kObjtSphere, BuildGridSheet);
    if (!MakeModel(n, sheets)) state.SkipWithError("the model could not be built");
    for (auto _ : state)
        ChangeGridResolution(1);
    if (std::string(LastAlertKey()) == "Error5") state.SkipWithError("the rebuild failed");
    Objt_PlugBuilder(kObjtSphere, nullptr);
    state.SetComplexityN(n);
    state.SetLabel(sheets ? "with n grid-laid objects" : "boxes and tables only");
}
BENCHMARK(BM_ChangeGridResolution)
    ->Args({250, 0})
    ->Args({500, 0})
    ->Args({1000, 0})
    ->Args({125, 1})
    ->Args({250, 1})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond);

// Half the objects of a model of n boxes and n tables are killed, at spread-out numbers. Each kill
// is linear in the model (the later mini-faces move down, the runs and references follow), so n
// kills grow with n squared.
void BM_KillHalfTheObjects(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        MakeModel(n, false);
        state.ResumeTiming();
        for (int32_t k = 0; k < n; ++k)
            KillObjt(1 + int32_t((uint32_t(k) * 2654435761u) % uint32_t(NObjt)));
    }
    if (NObjt != n) state.SkipWithError("the wrong number of objects is left");
    state.SetComplexityN(n);
}
BENCHMARK(BM_KillHalfTheObjects)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
