// Speed of the face operations on a model of faces that share their points: a floor of n square
// tiles (corners shared by up to four tiles, every tenth tile with a triangular hole), each tile
// duplicated, moved or offset in turn. Each runs at several model sizes, so the growth with the
// model shows: the work per face must not grow with the number of faces.
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "platform/region.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr float kTile = 100.0f; // cm

// A floor of `faces` tiles in rows of 100 (shared corners), every tenth tile with a hole.
void BuildFloor(int32_t faces) {
    Model_Reset();
    platform::resetRegions();
    const int32_t rows = (faces + 99) / 100;
    SetPointHSize(101 * (rows + 1) + 3 * (faces / 10 + 1));
    auto corner = [](int32_t c, int32_t r) {
        return static_cast<uint16_t>(AddPt3D2List(Point3D{c * kTile, r * kTile, 0}));
    };
    for (int32_t f = 0; f < faces; ++f) {
        const int32_t c = f % 100, r = f / 100;
        FACE rec{};
        rec.vertices[0] = 4;
        rec.vertices[1] = corner(c, r);
        rec.vertices[2] = corner(c + 1, r);
        rec.vertices[3] = corner(c + 1, r + 1);
        rec.vertices[4] = corner(c, r + 1);
        AddFace2List(&rec);
        if (f % 10 != 0) continue;
        HOLE h{};
        const float x = c * kTile + 20, y = r * kTile + 20;
        h.vertices[0] = 3;
        h.vertices[1] = static_cast<uint16_t>(AddPt3D2List(Point3D{x, y, 0}));
        h.vertices[2] = static_cast<uint16_t>(AddPt3D2List(Point3D{x + 40, y, 0}));
        h.vertices[3] = static_cast<uint16_t>(AddPt3D2List(Point3D{x, y + 40, 0}));
        AddHole2Face(&h, NFace);
    }
    SetPointHSize(NPunt);
}

template <class Op> void RunOverTheFloor(benchmark::State &state, Op op) {
    const auto faces = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BuildFloor(faces);
        state.ResumeTiming();
        for (int32_t f = 1; f <= faces; ++f)
            if (op(f) == 0) state.SkipWithError("an operation was refused");
    }
    state.SetItemsProcessed(state.iterations() * faces);
    state.SetComplexityN(faces);
}

void BM_DuplicateFaces(benchmark::State &state) {
    RunOverTheFloor(state, [](int32_t f) { return DuplicateFace(f, Point3D{0, 0, 300}); });
    if (NFace != 2 * state.range(0)) state.SkipWithError("the copies are missing");
}

void BM_MoveFaces(benchmark::State &state) {
    RunOverTheFloor(state, [](int32_t f) { return MoveFace(f, Point3D{0, 0, 300}); });
}

void BM_OffsetFaces(benchmark::State &state) {
    RunOverTheFloor(state, [](int32_t f) { return OffsetFace(f, 10.0f, 0); });
}

BENCHMARK(BM_DuplicateFaces)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_MoveFaces)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OffsetFaces)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
