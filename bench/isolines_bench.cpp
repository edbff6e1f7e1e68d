// Speed of the result view over one calculation grid of n x n cells: the isolines of ten levels
// of a radial field with ripples (their cost must grow with the cells, not with their square),
// drawn straight and smoothed, and the single-surface view of the grid's cells in false colour,
// each drawn into a display list; and the smoothing of one long isoline chain on its own (its cost
// must grow with the chain, not with its square).
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "input/selection.h"
#include "platform/application.h"
#include "platform/canvas.h"
#include "results/isolines.h"
#include "results/modemap.h"
#include "results/surfaceview.h"
#include "shell/reset.h"
#include "support/bspline.h"

#include "app_main.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kStep = 10;          // cm a cell
constexpr int32_t kLevels = 10;        // isoline levels
constexpr float kPeak = 800.0f;        // lux at the centre
constexpr float kRipple = 40.0f;       // lux
constexpr float kRippleLength = 90.0f; // cm

// A calculation grid of n x n cells whose light falls off from its centre with ripples, seen
// one centimetre a pixel.
void buildGrid(int32_t n) {
    ResetProgramState();
    const float side = static_cast<float>(n * kStep);
    FACE f{};
    f.vertices[0] = 4;
    f.vertices[1] = static_cast<uint16_t>(AddPt3D2List({0, 0, 0}));
    f.vertices[2] = static_cast<uint16_t>(AddPt3D2List({side, 0, 0}));
    f.vertices[3] = static_cast<uint16_t>(AddPt3D2List({side, side, 0}));
    f.vertices[4] = static_cast<uint16_t>(AddPt3D2List({0, side, 0}));
    AddFace2List(&f);
    FACE &g = Face[1];
    g.user = 1;
    g.grid0 = g.grid1 = kStep;
    g.limL = g.limT = 0;
    g.columns = g.rows = n;
    g.offset = 0;
    g.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    FaceMaskDim = n * n;
    FaceMask.assign(static_cast<std::size_t>(FaceMaskDim) + 1, 15);
    luxDim[0] = 2 * (FaceMaskDim + NMini);
    for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
        lux->assign(static_cast<std::size_t>(luxDim[0]) + 1, CGDC{0, 0, 0});
    for (int32_t r = 1; r <= n; ++r)
        for (int32_t c = 1; c <= n; ++c) {
            const float x = (c - 0.5f) * kStep - side / 2, y = (r - 0.5f) * kStep - side / 2;
            const float d = std::hypot(x, y);
            const float v = kPeak * (1.0f - d / side) + kRipple * std::sin(d / kRippleLength);
            Lux0[static_cast<std::size_t>((r - 1) * n + c)] = CGDC{v, v, v};
        }
    NReflex = 1;
    ResizeActiveH(1, 1);
    actF[1] = 1;
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal | kIsoAutoRange;
    ModeMap[kModeMapLabels] = 0;
    curveNume = kLevels;
    CurvSpPts = 1;
    const Rect frame{0, 0, 4100, 4100};
    InitGraf3D(&thePort3D, &frame);
    thePort3D.parallel = 1;
    thePort3D.centerX = thePort3D.centerY = 0.0f;
}

// Times one drawing into an emptied display list.
template <typename F> void drawRepeatedly(benchmark::State &state, F draw) {
    platform::DisplayList list(Rect{0, 0, 4100, 4100});
    platform::CurrentCanvasScope scope(list);
    for (auto _ : state) {
        list.clear();
        draw();
        benchmark::DoNotOptimize(list.size());
    }
}

// Argument: cells along each side.
void BM_IsolinesOfAGrid(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    buildGrid(n);
    drawRepeatedly(state, [] { CurveIsolux(nullptr); });
    state.SetComplexityN(static_cast<int64_t>(n) * n);
    state.counters["cells"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_IsolinesOfAGrid)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_SurfaceViewOfAGrid(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    buildGrid(n);
    drawRepeatedly(state, [] {
        Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
        ViewSing(bounds);
    });
    state.counters["cells"] = static_cast<double>(n) * n;
}
// The same isolines smoothed as the view smooths them by default (order 3, five samples a chain
// point); the larger grid's outer curves run to a few thousand chain points.
void BM_SmoothedIsolinesOfAGrid(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    buildGrid(n);
    CurvSpPts = 5;
    CurvSpOrd = 3;
    drawRepeatedly(state, [] { CurveIsolux(nullptr); });
    state.counters["cells"] = static_cast<double>(n) * n;
}
BENCHMARK(BM_SmoothedIsolinesOfAGrid)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

// Arguments: chain points, spline order. One wavy closed chain (its last point repeats its first)
// sampled as the view samples it: five samples a chain point, at most the spline's 32,767.
void BM_SmoothALongChain(benchmark::State &state) {
    const auto n = static_cast<int16_t>(state.range(0));
    const auto k = static_cast<int16_t>(state.range(1));
    std::vector<Point3D> control(static_cast<std::size_t>(n) + 1, Point3D{0, 0, 0});
    for (int i = 1; i <= n; ++i) {
        const float a = 6.2831853f * static_cast<float>(i - 1) / static_cast<float>(n - 1);
        const float r = 1000.0f + 30.0f * std::sin(40.0f * a);
        control[static_cast<std::size_t>(i)] = Point3D{r * std::cos(a), r * std::sin(a), 0.0f};
    }
    const auto m = static_cast<int16_t>(std::min(5 * static_cast<int32_t>(n), 32767));
    std::vector<Point3D> samples(static_cast<std::size_t>(m) + 1);
    for (auto _ : state) {
        int16_t count = m;
        benchmark::DoNotOptimize(curve_bsplineOpened(n, k, &count, control.data(), samples.data()));
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["samples"] = m;
}
BENCHMARK(BM_SmoothALongChain)
    ->Args({2000, 3})
    ->Args({5000, 3})
    ->Args({20000, 3})
    ->Args({2000, 10})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SurfaceViewOfAGrid)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

// Text measuring needs the platform's application object.
int main(int argc, char **argv) {
    return RunBenchmarksUnderApplication(argc, argv, platform::AppKind::Headless);
}
