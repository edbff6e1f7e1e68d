// Speed of the road optimisation sweep: 100 combinations (10 spacings x 10 mounting heights) of a
// two-lane road lit by one row of IES luminaires with its glare luminaires and two observers, each
// combination rebuilt and its direct component calculated, on 1, 2, 4 and 8 threads. Counter: the
// combinations per second.
#include "calc/shoot.h"
#include "dialogs/dialogframe.h"
#include "photometry/photfile.h"
#include "photometry/sorg.h"
#include "shell/reset.h"
#include "wizards/roadbuild.h"
#include "wizards/roadsweep.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_RoadSweep100(benchmark::State &state) {
    ResetProgramState();
    std::string format, error;
    if (PhotFile_Load((std::string(QRV_TEST_DATA_DIR) + "/photometry/lm63-1995-quadrant.ies").c_str(), &tSorg,
                      &format, &error) == kPhotFileUnknown) {
        state.SkipWithError(error.c_str());
        return;
    }
    RoadDef d{};
    d.laneN = 2;
    d.laneW = 350;
    d.walk1 = 100;
    d.walk2 = 150;
    d.qo = 0.07f;
    d.glare = 1;
    d.driverAge = 23;
    d.distMin = 2500, d.distMax = 4300, d.distStep = 200;
    d.heightMin = 800, d.heightMax = 1250, d.heightStep = 50;
    uint8_t sel[1] = {1};
    RoadSweepHooks hooks;
    hooks.build = [](RoadDef *rd) { return Road_BuildModel(rd); };
    CalcThreads = static_cast<int32_t>(state.range(0));
    int64_t combinations = 0;
    for (auto _ : state) {
        RoadDef run = d;
        const RoadSweepResult r = RoadOptim_Sweep(&run, sel, 1, hooks);
        if (r.records.size() != 100) state.SkipWithError("not every combination gave figures");
        combinations += r.done;
    }
    state.counters["combinations/s"] =
        benchmark::Counter(static_cast<double>(combinations), benchmark::Counter::kIsRate);
    ResetProgramState();
}
BENCHMARK(BM_RoadSweep100)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
