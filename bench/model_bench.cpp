// Speed of the world-point store: appending points through the equal-point lookup (distinct and
// repeated points) and collecting the unreferenced points after half the faces of a model were
// deleted. Each runs at several model sizes, so the growth with the model shows.
#include "elementi/faces.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/selection.h"
#include "platform/region.h"

#include <benchmark/benchmark.h>

namespace {

// Distinct points on a 1 cm lattice (far wider than the 0.01 cm tolerance).
Point3D LatticePoint(int32_t i) {
    return Point3D{float(i % 100), float((i / 100) % 100), float(i / 10000)};
}

void BM_AppendDistinctPoints(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Model_Reset();
        state.ResumeTiming();
        SetPointHSize(n);
        for (int32_t i = 0; i < n; ++i)
            benchmark::DoNotOptimize(AddPt3D2List(LatticePoint(i)));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_AppendDistinctPoints)
    ->Arg(15000)
    ->Arg(30000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_AppendRepeatedPoints(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    Model_Reset();
    for (int32_t i = 0; i < n; ++i)
        AddPt3D2List(LatticePoint(i));
    for (auto _ : state) {
        // Every point is found again (within the tolerance), none is appended.
        for (int32_t i = 0; i < n; ++i) {
            Point3D p = LatticePoint(i);
            p.x += 0.004f;
            benchmark::DoNotOptimize(AddPt3D2List(p));
        }
    }
    if (NPunt != n) state.SkipWithError("a repeated point was appended");
    state.SetComplexityN(n);
}
BENCHMARK(BM_AppendRepeatedPoints)
    ->Arg(15000)
    ->Arg(30000)
    ->Arg(60000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A model of separate square faces (four points each); half the faces are deleted, then the
// collection of unreferenced points is timed.
void BM_CollectAfterDeletingHalfTheFaces(benchmark::State &state) {
    const auto faces = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Model_Reset();
        platform::resetRegions();
        SetPointHSize(4 * faces);
        for (int32_t f = 0; f < faces; ++f) {
            const float x = float(f % 100) * 200, y = float(f / 100) * 200;
            FACE r{};
            r.vertices[0] = 4;
            r.vertices[1] = uint16_t(AddPt3D2List({x, y, 0}));
            r.vertices[2] = uint16_t(AddPt3D2List({x + 100, y, 0}));
            r.vertices[3] = uint16_t(AddPt3D2List({x + 100, y + 100, 0}));
            r.vertices[4] = uint16_t(AddPt3D2List({x, y + 100, 0}));
            AddFace2List(&r);
        }
        for (int32_t f = faces - 1; f >= 1; f -= 2)
            KillFace(f);
        state.ResumeTiming();
        benchmark::DoNotOptimize(DeletePts());
    }
    if (NPunt != 4 * NFace) state.SkipWithError("collection kept the wrong points");
    state.SetComplexityN(faces);
}
BENCHMARK(BM_CollectAfterDeletingHalfTheFaces)
    ->Iterations(50) // building the model between runs takes far longer than the collection
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
