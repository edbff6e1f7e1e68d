// Speed of the result evaluation over a face of 100,000 calculation cells: the statistics of the
// whole face (as the report, the probe and the headless command take them) and the colour of every
// cell (as each redraw of a colour map asks for it).
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "input/selection.h"
#include "results/cellcolour.h"
#include "results/cellvalues.h"
#include "results/modemap.h"
#include "results/statistics.h"
#include "shell/globals.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

constexpr int32_t kColumns = 400;
constexpr int32_t kRows = 250; // 100,000 cells

// One face of kColumns x kRows cells of the given use, with random light in every channel of both
// sides and a few partial cells and hole cells.
void buildFace(int32_t use) {
    Shell_GlobalsReset();
    ModeMap_Reset();
    ResultGrids_Reset();
    Objt_Reset();
    Face_Reset();
    Selection_Reset();
    Face.Resize(2);
    NFace = 1;
    FACE &f = Face[1];
    f.user = use;
    f.columns = kColumns;
    f.rows = kRows;
    f.offset = 0;
    FaceMaskDim = kColumns * kRows;
    FaceMask.assign(static_cast<std::size_t>(FaceMaskDim) + 1, 15);
    luxDim[0] = 2 * (FaceMaskDim + NMini);
    std::mt19937 random(22);
    std::uniform_real_distribution<float> light(0.0f, 800.0f);
    for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3}) {
        lux->resize(static_cast<std::size_t>(luxDim[0]) + 1);
        for (CGDC &c : *lux)
            c = CGDC{light(random), light(random), light(random)};
    }
    for (int32_t c = 1; c <= FaceMaskDim; c += 37)
        FaceMask[static_cast<std::size_t>(c)] = (c % 3 == 0) ? 5 : 7;
    NReflex = 3;
    Saturation = 600.0f;
    Treshold = 20.0f;
}

// Argument: the face use. A calculation grid (1) also sums the vertical and semicylindrical
// illuminances and the CGI, UGR and CRF of every cell (UGR without a selected observer face); an
// ordinary surface (0) sums its light.
void BM_StatisticsOfAFace(benchmark::State &state) {
    buildFace(static_cast<int32_t>(state.range(0)));
    ResultFigures f;
    for (auto _ : state) {
        EvaluateSurfaceResults(kKindFace, 1, 0, kHoleCellsWhenClosed, &f);
        benchmark::DoNotOptimize(f);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_StatisticsOfAFace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FalseColourIndex(benchmark::State &state) {
    buildFace(state.range(0));
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t c = 1; c <= FaceMaskDim; ++c)
            sum += IndexFalseColor(static_cast<int32_t>(state.range(0)), c, 3);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_FalseColourIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// True colour in 16 bits (second argument 0) and in floats (1), with the square-root eye filter.
void BM_TrueColour(benchmark::State &state) {
    const int32_t use = static_cast<int32_t>(state.range(0));
    const bool floats = state.range(1) != 0;
    buildFace(use);
    EyeFilter = 1;
    for (auto _ : state) {
        float sum = 0;
        RGBColor rgb{};
        CGDC f{};
        for (int32_t c = 1; c <= FaceMaskDim; ++c) {
            if (floats) {
                IndexTruefColor(use, c, 3, &f);
                sum += f.r;
            } else {
                IndexTrueColor(use, c, 3, &rgb);
                sum += rgb.red;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_TrueColour)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The value labels' text of every cell (the result view draws one per cell).
void BM_CellValueTexts(benchmark::State &state) {
    buildFace(0);
    const uint32_t map[3] = {kModeMapOn, 0, kModeMapOn | kQtyHorizontal};
    char text[kValueTextSize];
    for (auto _ : state) {
        float sum = 0;
        for (int32_t c = 1; c <= FaceMaskDim; ++c)
            sum += Extract4Values(map, 0, c, 0, 0.5f, text);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kColumns * kRows);
}
BENCHMARK(BM_CellValueTexts)->Unit(benchmark::kMillisecond);

} // namespace
