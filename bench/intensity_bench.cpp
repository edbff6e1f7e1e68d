// Speed of the luminous intensity lookup: CalcIntensity from a placed luminaire towards random
// points (the candela table read at the nearest gamma and interpolated between two C-planes), with
// and without flaps and a louvre grid in the way.
#include "calc/intensity.h"

#include "fGraf3D/3d.h"
#include "photometry/sorg.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

struct Fixture {
    SORG s{};
    Sys3D frame{};
    Point3D at{};
    std::vector<Point3D> targets;

    explicit Fixture(bool shades) {
        Sorg_Init(&s);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> cd(0, 800), u(-1, 1);
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s, c)[g] = cd(rng);
        s.lumen = 3200;
        s.Lnum = 2;
        s.manut = 0.8f;
        if (shades) {
            s.BsizeX = s.BsizeY = 30;
            for (float *flap : {s.Stop, s.Sbot, s.Sleft, s.Srigh}) {
                flap[1] = 15;
                flap[2] = 60;
            }
            s.Sgrid[0] = s.Sgrid[1] = 5;
            s.Sgrid[2] = 4;
        }
        at = Point3D{250, 380, 290};
        const Point3D aim{300, 420, 0}, side{350, 380, 290};
        SetInvUCS(&frame, &at, &aim, &side);
        for (int i = 0; i < 4096; ++i)
            targets.push_back(Point3D{at.x + 800 * u(rng), at.y + 800 * u(rng), at.z + 400 * u(rng)});
    }
    ~Fixture() { Sorg_Flush(&s); }
};

void runLookups(benchmark::State &state, bool shades) {
    Fixture fx(shades);
    const Point3D zero{0, 0, 0};
    std::size_t i = 0;
    float sum = 0;
    for (auto _ : state) {
        sum += CalcIntensity(&fx.s, &fx.at, &fx.targets[i], &fx.frame, &zero);
        i = (i + 1) & 4095;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}

void BM_CalcIntensity(benchmark::State &state) {
    runLookups(state, false);
}
BENCHMARK(BM_CalcIntensity);

void BM_CalcIntensityWithFlapsAndLouvre(benchmark::State &state) {
    runLookups(state, true);
}
BENCHMARK(BM_CalcIntensityWithFlapsAndLouvre);

} // namespace
