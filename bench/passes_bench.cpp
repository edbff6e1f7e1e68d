// Speed of the reflection passes in models with obstructions, new against old in one run: with
// what each re-emitter sees of every receiving point kept from pass to pass (keep 1), and with the
// records allowed no memory (keep 0: every pair's occlusion test in every pass, as before them).
// Two models: the tunnel that `quorvel-cli tunnel` builds from the definition "length = 300" with
// every section lit by row 6 of the shipped catalogue Demonstration.srg (a vault of three barrel
// objects, 5,090 mini-faces, a road face and a measuring plane of 4,000 cells, 127 luminaires);
// and a furnished room 8 x 6 x 3 m in 20 cm cells (4,500 cells) with four tables and five
// cupboards of 40 box objects (scene_build.h). Each at 1, 3 and 10 reflection passes on 1 and 8
// threads: arguments passes, threads, keep.
// Counters: s the whole run (direct component and passes), direct_s, pass1_s and pass2_s (the first
// and second reflection passes), later_s (the mean of the passes after the second), and the same
// in processor seconds of every thread (cpu_s, pass1_cpu ...: on a loaded machine a steadier measure
// than the elapsed time); records_MB what the records hold at the end, refused (emitters left
// without a record), peak_MB the process's peak resident memory so far (it only grows: runs are in
// the order listed), tests (occlusion tests of the last pass).
// CI's smoke run (QRV_BENCH_SMOKE, smoke.h) calculates a tunnel of length 40 and the room in 50 cm
// cells instead.
#include "../tests/calc/scene_build.h"
#include "smoke.h"

#include "calc/calcclose.h"
#include "calc/callight.h"
#include "calc/occlusion.h"
#include "calc/resultgrids.h"
#include "calc/shoot.h"
#include "calc/site.h"
#include "elementi/tables.h"
#include "persist/projectfile.h"
#include "shell/document.h"
#include "platform/application.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "tunnel/tbuild.h"
#include "tunnel/tdef.h"
#include "tunnel/tdeffile.h"
#include "wizards/wizardmodel.h"
#include "wizards/wizardparams.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

// Processor seconds of every thread of the process so far.
double processSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// The elapsed and processor times at which each stage of a calculation ended.
class StageClock final : public CalcMonitor {
public:
    void Report(double, const std::string &stage) override { last = stage; }
    bool StopRequested() override { return false; }
    int32_t StopChoice() override { return kCalcGoOn; }
    void Close(const std::string &, bool) override {}
    void StageDone() override {
        wall.push_back(seconds(std::chrono::steady_clock::now()));
        cpu.push_back(processSeconds());
    }
    void Start() {
        wall.assign(1, seconds(std::chrono::steady_clock::now()));
        cpu.assign(1, processSeconds());
    }

    // Entry 0 the start, entry k the end of stage k (1 the direct component).
    std::vector<double> wall, cpu;
    std::string last;
};

double peakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

enum class Model { kNone, kTunnel, kRoom };
Model built = Model::kNone;

// The tunnel as `quorvel-cli tunnel DEF --save` builds it.
void BuildTunnel() {
    const std::string catalogue =
        std::string(QRV_TEST_DATA_DIR) + "/../../resources/data/catalogues/Demonstration.srg";
    std::string text = "length = " + std::to_string(BenchSize(300, 40)) + "\n";
    for (int s = 0; s < 5; ++s)
        text += "section_" + std::to_string(s) + "_luminaire = " + catalogue + "\nsection_" +
                std::to_string(s) + "_luminaire_row = 6\n";
    WizardParams p;
    std::string error;
    TunnelDef t = TDEF;
    std::vector<std::string> files;
    if (!WizardParams_Parse(text, "tunnel", &p, &error) || !TunnelDef_ReadParams(p, &t, &error, &files)) {
        std::fprintf(stderr, "tunnel definition: %s\n", error.c_str());
        std::exit(1);
    }
    TDEF = t;
    Wizard_ClearModel();
    const auto load = [&](int32_t s, SORG *into) {
        const std::string &file = files[static_cast<std::size_t>(s)];
        std::string why;
        return !file.empty() && Wizard_LoadLuminaire(file, TDEF.steps[s].row, into, &why);
    };
    if (Tunnel_Build(load, &error) != kTunnelBuilt) {
        std::fprintf(stderr, "tunnel: %s\n", error.c_str());
        std::exit(1);
    }
}

void BuildRoom() {
    Wizard_ClearModel();
    scene::FurnishedRoomScene(BenchSize(20, 50));
}

void Use(Model m) {
    if (built == m) return;
    if (m == Model::kTunnel) BuildTunnel();
    if (m == Model::kRoom) BuildRoom();
    built = m;
}

void Passes(benchmark::State &state, Model model) {
    const auto passes = static_cast<int32_t>(state.range(0));
    const auto threads = static_cast<int32_t>(state.range(1));
    const bool keep = state.range(2) != 0;
    Use(model);
    Shoot_LimitVisibility(keep ? -1 : 0);
    StageClock clock;
    for (auto _ : state) {
        if (FaceMaskDim >= 0) EraseVectors();
        clock.Start();
        const CalcRunResult r = scene::RunCalculation(clock, passes, threads);
        if (r.status != CalcRunStatus::kDone || clock.wall.size() != static_cast<std::size_t>(passes) + 2) {
            state.SkipWithError("the calculation did not complete");
            return;
        }
    }
    // Stage k's time (1 the direct component, 2 the first pass ...), and the mean of stages k on.
    const auto stage = [&](const std::vector<double> &t, std::size_t k) {
        return k < t.size() ? t[k] - t[k - 1] : 0.0;
    };
    const auto from = [&](const std::vector<double> &t, std::size_t k) {
        return k < t.size() ? (t.back() - t[k - 1]) / static_cast<double>(t.size() - k) : 0.0;
    };
    for (const auto &[name, t] : {std::pair<std::string, const std::vector<double> &>{"_s", clock.wall},
                                  std::pair<std::string, const std::vector<double> &>{"_cpu", clock.cpu}}) {
        state.counters[name == "_s" ? "s" : "cpu_s"] = t.back() - t.front();
        state.counters["direct" + name] = stage(t, 1);
        state.counters["pass1" + name] = stage(t, 2);
        state.counters["pass2" + name] = stage(t, 3);
        state.counters["later" + name] = from(t, 4);
    }
    state.counters["records_MB"] = static_cast<double>(Shoot_VisibilityBytes()) / 1048576.0;
    state.counters["refused"] = Shoot_VisibilityRefused();
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["tests"] = static_cast<double>(Shoot_LastCounts().visibilityTests);
    Shoot_LimitVisibility(-1);
}

void BM_TunnelPasses(benchmark::State &state) {
    Passes(state, Model::kTunnel);
}
void BM_FurnishedRoomPasses(benchmark::State &state) {
    Passes(state, Model::kRoom);
}

// Each case once: the tunnel's ten passes on one thread take minutes without the records.
void Cases(benchmark::internal::Benchmark *b) {
    for (const int64_t passes : {1, 3, 10})
        for (const int64_t threads : {1, 8})
            for (const int64_t keep : {1, 0})
                b->Args({passes, threads, keep});
    b->ArgNames({"passes", "threads", "keep"})->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
}
BENCHMARK(BM_FurnishedRoomPasses)->Apply(Cases);
BENCHMARK(BM_TunnelPasses)->Apply(Cases);

} // namespace

// The engine starts as the command line's does, with the preferences shipped (in a folder of its
// own), so that the tunnel is the one `quorvel-cli tunnel` builds. `--save-room FILE` writes the
// furnished room as a project instead (for `quorvel-cli calc`, old against new) and runs nothing.
int main(int argc, char **argv) {
    if (std::getenv("QUORVEL_APP_DIR") == nullptr) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quorvel-passes-bench";
        std::filesystem::create_directories(dir);
        setenv("QUORVEL_APP_DIR", dir.c_str(), 1);
    }
    platform::ApplicationScope app(argc, argv, platform::AppKind::Headless);
    Startup_Engine();
    ConfirmON = 0;
    if (argc == 3 && std::string(argv[1]) == "--save-room") {
        BuildRoom();
        OpnFileRef = argv[2];
        return Save() == noErr ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
