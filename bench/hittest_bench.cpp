// Speed of the click hit test in a model of 60,000 faces tiled over the view, each two pixels
// across: the whole click (FindRgn, which first clears the selection) with the index of the region
// bounds, the search of one kind with the index and by the scan it replaces, and the first click
// after a redraw, which builds the index.
#include "elementi/faces.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "fGraf3D/3dClipping.h"
#include "input/hittest.h"
#include "input/regions.h"
#include "input/selection.h"
#include "shell/reset.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kColumns = 300, kRows = 200; // 60,000 faces
constexpr float kSide = 4.0f;              // cm: two pixels in the view below

// A 600 x 400 pixel view looking along +z at the plane z = 0 from 1000 cm: model (x, y, 0) lies
// on pixel (300 + x / 2, 200 + y / 2). The faces tile the view.
void BuildModel() {
    ResetProgramState();
    const Rect bounds{0, 0, 400, 600};
    thePort3D.eyeIN = Point3D{0, 0, 1000};
    InitGraf3D(&thePort3D, &bounds);
    thePort3D.zoom = 500;
    Set3DSpace(&thePort3D);
    SetPointHSize((kColumns + 1) * (kRows + 1) + 1);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const float x = -600.0f + c * kSide, y = -400.0f + r * kSide;
            FACE f{};
            f.vertices[0] = 4;
            f.vertices[1] = static_cast<uint16_t>(AddPt3D2List(Point3D{x, y, 0}));
            f.vertices[2] = static_cast<uint16_t>(AddPt3D2List(Point3D{x + kSide, y, 0}));
            f.vertices[3] = static_cast<uint16_t>(AddPt3D2List(Point3D{x + kSide, y + kSide, 0}));
            f.vertices[4] = static_cast<uint16_t>(AddPt3D2List(Point3D{x, y + kSide, 0}));
            AddFace2List(&f);
        }
    for (int32_t i = 1; i <= NPunt; ++i) {
        const Point3D &w = PtWd[std::size_t(i)];
        Transform(w.x, w.y, w.z, &PtTr[std::size_t(i)]);
        ClipPt3D(&PtTr[std::size_t(i)], &Pt2D[std::size_t(i)]);
    }
    MakeRgns();
}

bool Built() {
    static bool built = false;
    if (!built) {
        BuildModel();
        built = true;
    }
    return NFace == kColumns * kRows;
}

void BM_ClickWithIndex(benchmark::State &state) {
    if (!Built()) state.SkipWithError("the model was not built");
    int16_t h = 101;
    for (auto _ : state) {
        Rect click{201, h, 201, h};
        benchmark::DoNotOptimize(FindRgn(&click));
        h = static_cast<int16_t>(h >= 500 ? 101 : h + 37);
    }
    if (ActiveCount(kKindFace) != 1) state.SkipWithError("the click selected no face");
}
BENCHMARK(BM_ClickWithIndex)->Unit(benchmark::kMicrosecond);

void BM_FaceSearchIndex(benchmark::State &state) {
    if (!Built()) state.SkipWithError("the model was not built");
    for (auto _ : state)
        benchmark::DoNotOptimize(HitRegionBelow(kKindFace, 300, 200, 0));
}
BENCHMARK(BM_FaceSearchIndex)->Unit(benchmark::kMicrosecond);

void BM_FaceSearchScan(benchmark::State &state) {
    if (!Built()) state.SkipWithError("the model was not built");
    for (auto _ : state)
        benchmark::DoNotOptimize(HitRegionBelowScan(kKindFace, 300, 200, 0));
}
BENCHMARK(BM_FaceSearchScan)->Unit(benchmark::kMicrosecond);

void BM_FirstClickAfterRedraw(benchmark::State &state) {
    if (!Built()) state.SkipWithError("the model was not built");
    for (auto _ : state) {
        state.PauseTiming();
        MakeRgns();
        state.ResumeTiming();
        benchmark::DoNotOptimize(HitRegionBelow(kKindFace, 300, 200, 0));
    }
}
BENCHMARK(BM_FirstClickAfterRedraw)->Unit(benchmark::kMillisecond);

} // namespace
