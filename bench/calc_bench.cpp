// Speed of the lighting calculation: the closed box 6 x 4 x 3 m (reflectance 0.5, 10,000 lm
// isotropic, about 14,000 cells) computed to within 0.3 % of its inter-reflection invariant on
// 1 to 8 threads; an office 6 x 4 x 2.8 m (reflectances 0.7 / 0.5 / 0.2, four downlights, a work
// plane at 0.85 m in 0.25 m cells) with the direct component and seven passes on one thread; the
// time of one reflection pass of the box against its number of cells, from about 1,400 to
// 100,000; one pass of the box of about 10,000 cells on each lane width of the batch of pairs; and
// the error a clustered transfer would bring on the box (arithmetic of its own, see below); one
// pass from an evenly lit wall to a grid 2 cm in front of it (the near field).
// Counters: the mean illuminance's error against the invariant, the emitter-receiver pairs per
// second, the share of pairs that took the batch of pairs (and of those, shot both ways), and the
// processor time of every thread per iteration (cpu_s: on a loaded machine a steadier measure
// than the elapsed time).
#include "../tests/calc/scene_build.h"

#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/callight.h"
#include "calc/occlusion.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "elementi/tables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <utility>
#include <vector>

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
            scene::Downlight({x, y, 275}, 3000.0f);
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
    state.counters["two_way_share"] = pairs > 0 ? double(counts.twoWayPairs) / pairs : 0.0;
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
    ->Args({4, 1})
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

// One reflection pass from a wall 4 x 3 m in 25 cm cells, lit evenly with 1000 lx (reflectance
// 0.5), to a calculation grid 1 x 1 m in 5 cm cells 2 cm in front of it, facing it, on one
// thread: the pairs of the near field. Counters: the grid's least and greatest illuminance over
// rho E_wall (1 where the wall fills the grid's view), and the pairs.
void BM_NearWallPass(benchmark::State &state) {
    constexpr float kWallLux = 1000.0f;
    ResetModel();
    const int32_t wall = scene::Rect({-200, 0, 0}, {400, 0, 0}, {0, 0, 300}, 25, 25, scene::kHalfGrey);
    const int32_t grid = scene::Rect({-50, -2, 100}, {0, 0, 100}, {100, 0, 0}, 5, 5, 0, kUseGridUp);
    Calculate(0, 1);
    const FACE &w = Face[wall];
    const double start = ProcessSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        // The wall's light as the unshot light of a finished direct component, every time.
        EraseVectors();
        Run(0, 1);
        for (int32_t k = w.offset + 1; k <= w.offset + w.columns * w.rows; ++k)
            Lux1[static_cast<std::size_t>(k)] = CGDC{kWallLux, kWallLux, kWallLux};
        state.ResumeTiming();
        Run(1, 1);
    }
    CountProcessor(state, start);
    const FACE &g = Face[grid];
    double least = INFINITY, most = 0.0;
    for (int32_t k = g.offset + 1; k <= g.offset + g.columns * g.rows; ++k) {
        if (FaceMask[static_cast<std::size_t>(k)] == kCellOutside) continue;
        least = std::fmin(least, scene::Illuminance(k));
        most = std::fmax(most, scene::Illuminance(k));
    }
    const double expected = scene::Reflectance(scene::kHalfGrey) * kWallLux;
    state.counters["least_rel"] = least / expected;
    state.counters["most_rel"] = most / expected;
    CountPairs(state);
    ResetModel();
}
BENCHMARK(BM_NearWallPass)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

namespace {

// How much a clustered transfer would lose: one pass of the closed box 6 x 4 x 3 m (reflectance
// 0.5, 10,000 lm isotropic at 3, 2, 2.5 m) in cells of 10 cm (about 10,800), the first reflected
// light of every cell sent to every other cell of another face, exactly, against the same pass
// where the cells of each block of k x k cells of a face shoot as one (their power at the
// block's power-weighted centre) to every cell farther from that centre than alpha times the
// block's diagonal. Self-contained arithmetic in double: it measures the idea, not the program.
// Counters: the largest and the mean error of a cell's arrival (percent of the exact value), the
// error of the mean arrival, and the pair evaluations as a share of the exact pass's.
struct ClusterCell {
    double x, y, z;    // centre
    double nx, ny, nz; // normal into the room
    double power;      // re-emitted flux / pi (the transfer's E_UP)
    int face; // face x 1,000,000 + row x 1,000 + column
};

std::vector<ClusterCell> ClusterBoxCells(double step) {
    constexpr double kW = 600.0, kD = 400.0, kH = 300.0, kFlux = 10000.0, kRho = 0.5;
    constexpr double kPiD = 3.14159265358979323846;
    const double lx = 300.0, ly = 200.0, lz = 250.0, intensity = kFlux / (4.0 * kPiD);
    std::vector<ClusterCell> cells;
    // Each face: origin, two edge directions and lengths, inward normal.
    struct Side {
        double o[3], u[3], v[3], lu, lv, n[3];
    };
    const Side sides[6] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kW, kD, {0, 0, 1}},   {{0, 0, kH}, {1, 0, 0}, {0, 1, 0}, kW, kD, {0, 0, -1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, kW, kH, {0, 1, 0}},   {{0, kD, 0}, {1, 0, 0}, {0, 0, 1}, kW, kH, {0, -1, 0}},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, kD, kH, {1, 0, 0}},   {{kW, 0, 0}, {0, 1, 0}, {0, 0, 1}, kD, kH, {-1, 0, 0}},
    };
    for (int f = 0; f < 6; ++f) {
        const Side &s = sides[f];
        const int nu = static_cast<int>(s.lu / step + 0.5), nv = static_cast<int>(s.lv / step + 0.5);
        const double su = s.lu / nu, sv = s.lv / nv;
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                ClusterCell c{};
                c.x = s.o[0] + (i + 0.5) * su * s.u[0] + (j + 0.5) * sv * s.v[0];
                c.y = s.o[1] + (i + 0.5) * su * s.u[1] + (j + 0.5) * sv * s.v[1];
                c.z = s.o[2] + (i + 0.5) * su * s.u[2] + (j + 0.5) * sv * s.v[2];
                c.nx = s.n[0];
                c.ny = s.n[1];
                c.nz = s.n[2];
                const double dx = lx - c.x, dy = ly - c.y, dz = lz - c.z, d2 = dx * dx + dy * dy + dz * dz;
                const double cosine = (dx * c.nx + dy * c.ny + dz * c.nz) / std::sqrt(d2);
                c.power = kRho * intensity * cosine / d2 * su * sv / kPiD;
                c.face = f * 1000000 + j * 1000 + i; // face, row, column
                cells.push_back(c);
            }
        }
    }
    return cells;
}

double ClusterTerm(const ClusterCell &from, double power, const ClusterCell &to) {
    const double dx = from.x - to.x, dy = from.y - to.y, dz = from.z - to.z;
    const double d2 = std::max(dx * dx + dy * dy + dz * dz, 1.0);
    const double cs = std::fabs(dx * from.nx + dy * from.ny + dz * from.nz);
    const double cr = std::fabs(dx * to.nx + dy * to.ny + dz * to.nz);
    return power * cs * cr / (d2 * d2);
}

void BM_ClusteredTransfer(benchmark::State &state) {
    const int k = static_cast<int>(state.range(0));
    const double alpha = static_cast<double>(state.range(1));
    const std::vector<ClusterCell> cells = ClusterBoxCells(10.0);
    const std::size_t n = cells.size();
    const auto faceOf = [](const ClusterCell &c) { return c.face / 1000000; };
    // The blocks: k x k cells of one face, their power-weighted centre and total power.
    std::vector<ClusterCell> blocks;
    std::vector<std::vector<std::size_t>> members;
    std::vector<double> diag;
    {
        std::vector<std::pair<int64_t, std::size_t>> keyed;
        for (std::size_t i = 0; i < n; ++i) {
            const int f = faceOf(cells[i]), row = (cells[i].face / 1000) % 1000, col = cells[i].face % 1000;
            keyed.emplace_back((int64_t(f) * 1000 + row / k) * 1000 + col / k, i);
        }
        std::sort(keyed.begin(), keyed.end());
        for (std::size_t a = 0; a < keyed.size();) {
            std::size_t b = a;
            ClusterCell c = cells[keyed[a].second];
            double p = 0, x = 0, y = 0, z = 0;
            double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
            std::vector<std::size_t> m;
            for (; b < keyed.size() && keyed[b].first == keyed[a].first; ++b) {
                const ClusterCell &e = cells[keyed[b].second];
                p += e.power;
                x += e.power * e.x;
                y += e.power * e.y;
                z += e.power * e.z;
                const double q[3] = {e.x, e.y, e.z};
                for (int w = 0; w < 3; ++w) {
                    lo[w] = std::min(lo[w], q[w]);
                    hi[w] = std::max(hi[w], q[w]);
                }
                m.push_back(keyed[b].second);
            }
            c.power = p;
            c.x = x / p;
            c.y = y / p;
            c.z = z / p;
            blocks.push_back(c);
            members.push_back(m);
            diag.push_back(std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                                     (hi[2] - lo[2]) * (hi[2] - lo[2])) +
                           10.0);
            a = b;
        }
    }
    std::vector<double> exact(n, 0.0), approx(n, 0.0);
    double evaluations = 0.0;
    for (auto _ : state) {
        for (std::size_t j = 0; j < n; ++j) {
            double s = 0.0;
            for (std::size_t i = 0; i < n; ++i)
                if (faceOf(cells[i]) != faceOf(cells[j])) s += ClusterTerm(cells[i], cells[i].power, cells[j]);
            exact[j] = s;
        }
        evaluations = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            double s = 0.0;
            for (std::size_t b = 0; b < blocks.size(); ++b) {
                if (faceOf(blocks[b]) == faceOf(cells[j])) continue;
                const double dx = blocks[b].x - cells[j].x, dy = blocks[b].y - cells[j].y,
                             dz = blocks[b].z - cells[j].z;
                if (std::sqrt(dx * dx + dy * dy + dz * dz) > alpha * diag[b]) {
                    s += ClusterTerm(blocks[b], blocks[b].power, cells[j]);
                    evaluations += 1.0;
                } else {
                    for (const std::size_t i : members[b])
                        s += ClusterTerm(cells[i], cells[i].power, cells[j]);
                    evaluations += double(members[b].size());
                }
            }
            approx[j] = s;
        }
    }
    double worst = 0.0, sum = 0.0, sumExact = 0.0, sumApprox = 0.0, exactPairs = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
        const double e = std::fabs(approx[j] - exact[j]) / exact[j];
        worst = std::max(worst, e);
        sum += e;
        sumExact += exact[j];
        sumApprox += approx[j];
    }
    for (int f = 0; f < 6; ++f) {
        double here = 0.0;
        for (const ClusterCell &c : cells)
            here += faceOf(c) == f ? 1.0 : 0.0;
        exactPairs += here * (double(n) - here);
    }
    state.counters["cells"] = double(n);
    state.counters["worst_pct"] = 100.0 * worst;
    state.counters["mean_pct"] = 100.0 * sum / double(n);
    state.counters["mean_arrival_pct"] = 100.0 * (sumApprox - sumExact) / sumExact;
    state.counters["pair_share"] = evaluations / exactPairs;
}
BENCHMARK(BM_ClusteredTransfer)
    ->ArgsProduct({{4, 8, 16}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
