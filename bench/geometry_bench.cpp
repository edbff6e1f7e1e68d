// Speed of the viewing pipeline: every vertex of every redraw goes model -> eye (Transform) ->
// pixel (Project). One million points through a perspective and a parallel port.
#include "fGraf3D/3d.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kPoints = 1000000;

// Points spread over a 100 m cube (centimetres), from a fixed linear congruential sequence.
std::vector<Point3D> modelPoints() {
    std::vector<Point3D> pts(kPoints);
    uint32_t s = 12345u;
    auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f * 10000.0f - 5000.0f;
    };
    for (Point3D &p : pts)
        p = {next(), next(), next()};
    return pts;
}

// A 1200 x 800 view looking at the model from 20 m, turned as the 3D view commands turn it.
void preparePort(bool parallel) {
    ResetGraf3D();
    thePort3D.eyeIN = {0, 0, 20000};
    const Rect window{0, 0, 800, 1200};
    InitGraf3D(&thePort3D, &window);
    thePort3D.zoom = 1200;
    thePort3D.parallel = parallel ? 1 : 0;
    Identity();
    Rotate(&thePort3D.sys, -60, 0, 30);
    if (parallel) Scale(&thePort3D.sys, 0.05f, 0.05f, 0.05f);
    Set3DSpace(&thePort3D);
}

void BM_TransformProject(benchmark::State &state) {
    const std::vector<Point3D> pts = modelPoints();
    std::vector<Point3D> pixels(pts.size());
    preparePort(state.range(0) != 0);
    for (auto _ : state) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
            Point3D eye;
            Transform(pts[i].x, pts[i].y, pts[i].z, &eye);
            Project(&eye, &pixels[i]);
        }
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(pts.size()));
    ResetGraf3D();
}

} // namespace

BENCHMARK(BM_TransformProject)->ArgName("parallel")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
