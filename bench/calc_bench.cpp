// Speed of the lighting calculation: the closed box 6 x 4 x 3 m (reflectance 0.5, 10,000 lm
// isotropic, about 14,000 cells) computed to within 0.3 % of its inter-reflection invariant on
// 1 to 8 threads; an office 6 x 4 x 2.8 m (reflectances 0.7 / 0.5 / 0.2, four downlights, a work
// plane at 0.85 m in 0.25 m cells) with the direct component and seven passes on one thread; the
// time of one reflection pass of the box against its number of cells, from about 1,400 to
// 100,000; and one pass of the box of about 10,000 cells on each lane width of the batch of pairs.
// Counters: the mean illuminance's error against the invariant, the emitter-receiver pairs per
// second, the share of pairs that took the batch of pairs, and the processor time of every thread
// per iteration (cpu_s: on a loaded machine a steadier measure than the elapsed time).
#include "../tests/calc/scene_build.h"

#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/callight.h"
#include "calc/occlusion.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "elementi/tables.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

namespace {

void ResetModel() {
    FreeBoxes();
    ResultGrids_Reset();
    Model_Reset();
    CalcSettings_Reset();
    CalcStartValues_Reset();
    CalcClose_Reset();
    Shoot_Reset();
    Site_Reset();
    Shell_GlobalsReset();
    ConfirmON = 0;
    SorgON[kSorgONLuminaires] = kSourceOn;
}

// Runs the calculate command: `passes` reflection passes (after the direct component when there
// are no results).
CalcRunResult Run(int32_t passes, int32_t threads) {
    NullProgress quiet;
    ProgressCalcMonitor monitor(quiet);
    return scene::RunCalculation(monitor, passes, threads);
}

// Discards the results and runs the direct component and `passes` reflection passes.
CalcRunResult Calculate(int32_t passes, int32_t threads) {
    if (FaceMaskDim >= 0) EraseVectors();
    return Run(passes, threads);
}

void BuildBox(int32_t sx, int32_t sy, int32_t sz) {
    ResetModel();
    scene::Box(600, 400, 300, sx, sy, sz, scene::kHalfGrey);
    scene::Luminaire({300, 200, 250}, scene::kBoxFlux);
}

// Processor seconds of every thread of the process so far.
double ProcessSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Sets cpu_s: the processor seconds of every thread per iteration since `start`.
void CountProcessor(benchmark::State &state, double start) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_s"] = iterations > 0 ? (ProcessSeconds() - start) / iterations : 0.0;
}

double BoxInvariant() {
    return scene::kBoxFlux / (scene::kBoxArea * (1.0 - scene::Reflectance(scene::kHalfGrey)));
}

// The cells that lie on their faces.
int64_t Cells() {
    int64_t n = 0;
    for (int32_t c = 1; c <= FaceMaskDim; ++c)
        n += FaceMask[static_cast<std::size_t>(c)] != kCellOutside;
    return n;
}

// The box of about 14,000 cells (8 x 8 cm on the floor and ceiling, 8 x 12 cm on the walls), the
// direct component and eight passes: within 0.3 % of the invariant (seven give -0.49 %, and the
// cells themselves leave -0.1 % however many passes run).
void BM_ClosedBox(benchmark::State &state) {
    const auto threads = static_cast<int32_t>(state.range(0));
    BuildBox(8, 8, 12);
    double mean = 0.0;
    const double start = ProcessSeconds();
    for (auto _ : state) {
        Calculate(8, threads);
        mean = scene::MeanOverSurfaces();
    }
    CountProcessor(state, start);
    const auto counted = static_cast<double>(Cells());
    state.counters["cells"] = counted;
    state.counters["error_pct"] = 100.0 * (mean - BoxInvariant()) / BoxInvariant();
    state.counters["pairs_per_s"] = benchmark::Counter(8.0 * double(counted) * double(counted),
                                                       benchmark::Counter::kIsIterationInvariantRate);
    ResetModel();
}
BENCHMARK(BM_ClosedBox)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reflectances of the office: the palette entries nearest 0.7, 0.5 and 0.2.
constexpr int32_t kCeiling = 180, kWalls = 157, kFloor = 172;

// A downlight: intensity proportional to the cosine of gamma below the horizontal, none above.
int32_t Downlight(Point3D p, float lumens) {
    const int32_t s = scene::Luminaire(p, lumens, 0.0f);
    constexpr double kPiD = 3.14159265358979323846;
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g <= 90; ++g)
            Sorg_Row(&Sorg[s], c)[g] = static_cast<float>(1000.0 / kPiD * std::cos(g * kPiD / 180.0));
    return s;
}

void BuildOffice() {
    ResetModel();
    const float w = 600, d = 400, h = 280;
    scene::Rect({0, 0, 0}, {w, 0, 0}, {0, d, 0}, 25, 25, kFloor);
    scene::Rect({0, 0, h}, {0, d, 0}, {w, 0, 0}, 25, 25, kCeiling);
    scene::Rect({0, 0, 0}, {0, 0, h}, {w, 0, 0}, 28, 25, kWalls);
    scene::Rect({0, d, 0}, {w, 0, 0}, {0, 0, h}, 25, 28, kWalls);
    scene::Rect({0, 0, 0}, {0, d, 0}, {0, 0, h}, 25, 28, kWalls);
    scene::Rect({w, 0, 0}, {0, 0, h}, {0, d, 0}, 28, 25, kWalls);
    scene::Rect({0, 0, 85}, {w, 0, 0}, {0, d, 0}, 25, 25, 0, kUseGridUp);
    for (const float x : {150.0f, 450.0f})
        for (const float y : {100.0f, 300.0f})
            Downlight({x, y, 275}, 3000.0f);
}

void BM_Office(benchmark::State &state) {
    BuildOffice();
    const double start = ProcessSeconds();
    for (auto _ : state)
        Calculate(7, static_cast<int32_t>(state.range(0)));
    CountProcessor(state, start);
    state.counters["cells"] = static_cast<double>(Cells());
    ResetModel();
}
BENCHMARK(BM_Office)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The counters of a run of single passes: cells, pairs, the kernel's share, pairs per second.
void CountPairs(benchmark::State &state) {
    const ShootCounts counts = Shoot_LastCounts();
    const double pairs = double(counts.kernelPairs + counts.plainPairs);
    state.counters["cells"] = static_cast<double>(Cells());
    state.counters["pairs"] = pairs;
    state.counters["kernel_share"] = pairs > 0 ? double(counts.kernelPairs) / pairs : 0.0;
    state.counters["pairs_per_s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
}

// One reflection pass of the box against its cells: steps along x, y and z.
void BM_PassVsCells(benchmark::State &state) {
    static const int32_t steps[][3] = {{30, 25, 30}, {20, 20, 20}, {10, 10, 10}, {6, 5, 6}, {3, 4, 3}};
    const int32_t *s = steps[state.range(0)];
    const auto threads = static_cast<int32_t>(state.range(1));
    BuildBox(s[0], s[1], s[2]);
    Calculate(0, threads);
    const double start = ProcessSeconds();
    for (auto _ : state)
        Run(1, threads);
    CountProcessor(state, start);
    CountPairs(state);
    ResetModel();
}
BENCHMARK(BM_PassVsCells)
    ->ArgsProduct({{0, 1, 2, 3}, {1, 8}})
    ->Args({4, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// One reflection pass of the box of about 10,000 cells on one thread, the batch of pairs limited
// to 16, 8 or 1 lanes (as far as this processor goes).
void BM_PassLanes(benchmark::State &state) {
    BuildBox(10, 10, 10);
    Calculate(0, 1);
    Shoot_LimitLanes(static_cast<int32_t>(state.range(0)));
    const double start = ProcessSeconds();
    for (auto _ : state)
        Run(1, 1);
    CountProcessor(state, start);
    CountPairs(state);
    state.counters["lanes"] = ShootKernelLanes();
    ResetModel();
}
BENCHMARK(BM_PassLanes)->Arg(16)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
