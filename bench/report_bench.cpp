// Speed of the project report without a word processor: a model of n elements (half faces, three
// tenths luminaires of twenty types, a fifth cable lines of ten colours) whose reference face holds
// 10 x n result cells, reported with the element lists, the luminaire list, the quality section and
// the bill of materials. Argument: n (the time should grow linearly with it).
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "photometry/sorg.h"
#include "report/reportrun.h"
#include "report/reportsettings.h"
#include "shell/reset.h"

#include "app_main.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>

namespace {

int32_t point(float x, float y, float z) {
    return AppendPt3D(Point3D{x, y, z});
}

void buildModel(int32_t n) {
    ResetProgramState();
    const int32_t faces = n / 2, lamps = n * 3 / 10, lines = n - faces - lamps;
    SetPointHSize(4 * faces + 3 * lamps + 2 * lines + 8);
    Face.Resize(faces + 1);
    for (int32_t i = 1; i <= faces; ++i) {
        FACE &f = Face[i];
        f = FACE{};
        const float x = static_cast<float>(i % 100) * 500, y = static_cast<float>(i / 100) * 500;
        f.vertices[0] = 4;
        f.vertices[1] = static_cast<uint16_t>(point(x, y, 0));
        f.vertices[2] = static_cast<uint16_t>(point(x + 400, y, 0));
        f.vertices[3] = static_cast<uint16_t>(point(x + 400, y + 400, 0));
        f.vertices[4] = static_cast<uint16_t>(point(x, y + 400, 0));
        f.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, x, y, 0};
        f.vis = 1;
        f.grid0 = f.grid1 = 50;
    }
    NFace = faces;
    // The reference face: a calculation grid of 10 x n cells with random light.
    FACE &ref = Face[1];
    ref.user = 1;
    ref.columns = 100;
    ref.rows = n / 10;
    ref.offset = 0;
    FaceMaskDim = ref.columns * ref.rows;
    FaceMask.assign(static_cast<std::size_t>(FaceMaskDim) + 1, 15);
    luxDim[0] = 2 * (FaceMaskDim + NMini);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> light(0.0f, 800.0f);
    for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3}) {
        lux->resize(static_cast<std::size_t>(luxDim[0]) + 1);
        for (CGDC &c : *lux)
            c = CGDC{light(random), light(random), light(random)};
    }
    NReflex = 1;
    Sorg.Resize(lamps + 1);
    for (int32_t i = 1; i <= lamps; ++i) {
        SORG &s = Sorg[i];
        Sorg_Init(&s);
        std::snprintf(s.model, sizeof s.model, "Downlight type %d", static_cast<int>(i % 20));
        s.on = s.vis = 1;
        s.Ewtot = 40;
        s.sym = i % 4;
        const float x = static_cast<float>(i % 100) * 300, y = static_cast<float>(i / 100) * 300;
        s.Bn0 = point(x, y, 300);
        s.Bn1 = point(x, y, 200);
        s.Bn2 = point(x + 100, y, 300);
        s.Bucs = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, 0, x, y, 300};
    }
    NSorg = lamps;
    IndexSorg();
    Lin_.Resize(lines + 1);
    for (int32_t i = 1; i <= lines; ++i) {
        LINE &l = Lin_[i];
        l = LINE{};
        l.type = kLineTypeCable;
        l.vis = 1;
        l.col = 1 + i % 10;
        l.n0 = point(0, static_cast<float>(i), 250);
        l.n1 = point(300, static_cast<float>(i), 250);
    }
    NLin_ = lines;
    for (int k = 0; k <= kExpoRoadTables; ++k)
        FilterExpo[k] = 0;
    for (const int k : {kExpoFaces, kExpoSorg, kExpoLines, kExpoQuality, kExpoBill, kExpoBillTable})
        FilterExpo[k] = 1;
}

void BM_ProjectReport(benchmark::State &state) {
    const auto n = static_cast<int32_t>(state.range(0));
    buildModel(n);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ReportBuilt built = BuildProjectReport(ReportOptions{}, "/tmp");
        bytes = built.text.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(n);
}
BENCHMARK(BM_ProjectReport)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

// The report draws the plan and measures its texts, which needs the platform's application object.
int main(int argc, char **argv) {
    return RunBenchmarksUnderApplication(argc, argv, platform::AppKind::Headless);
}
