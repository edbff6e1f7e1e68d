// quorvel-cli calc PROJECT [--passes N] [--threads N] [--save FILE]: opens a project (binary or
// plain text), runs the
// calculate command with the document's settings (N reflection passes when given), optionally
// saves the document with its results, and prints what the calculation gives as "key: value"
// lines: the project, its size, the passes and the unshot residual, the threads and the time,
// then one line per face of use 0 or 1 with cells (its counted cells and their least, mean and
// largest illuminance) and the area-weighted mean illuminance over the reflecting surfaces, and for
// a project with a road its road figures and those of each observer.
#include "app/cli.h"
#include "calc/calccheck.h"
#include "calc/calcclose.h"
#include "calc/calcsettings.h"
#include "calc/callight.h"
#include "calc/refill.h"
#include "calc/resultgrids.h"
#include "calc/shoot.h"
#include "elementi/faces.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/tables.h"
#include "input/regions.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "results/road.h"
#include "results/statistics.h"
#include "shell/document.h"
#include "support/savefile.h"
#include "support/strings.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cstdio>
#include <optional>
#include <string>

namespace {

const char *const kUsage = "usage: quorvel-cli calc PROJECT [--passes N] [--threads N] [--save FILE]\n";

// The figure with `decimals` decimals and a '.' whatever the locale.
std::string fixed(double v, int decimals) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return std::string(buf, r.ptr);
}

std::optional<int32_t> count(const std::string &text, int32_t least) {
    int32_t v = 0;
    const char *end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || v < least) return std::nullopt;
    return v;
}

// The figures of a surface on its lit side (the side with the larger mean; grids read their own).
int32_t litSide(int32_t kind, int32_t element, ResultFigures *out) {
    ResultFigures up, down;
    const int32_t nUp = EvaluateSurfaceResults(kind, element, 0, kHoleCellsWhenClosed, &up);
    const int32_t nDown = EvaluateSurfaceResults(kind, element, 1, kHoleCellsWhenClosed, &down);
    const bool useDown = nDown > 0 && down.Em.value_or(0.0f) > up.Em.value_or(0.0f);
    *out = useDown ? down : up;
    return useDown ? nDown : nUp;
}

struct Totals {
    double weighted = 0.0; // illuminance times area, lx m2
    double area = 0.0;     // m2
};

void addSurface(Totals *t, const ResultFigures &f, double cellArea, int32_t cells) {
    if (!f.Em || cells < 1) return;
    t->weighted += double(*f.Em) * cellArea * cells;
    t->area += cellArea * cells;
}

void printFaces(Totals *totals) {
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        if (face.user != kUseReflecting && face.user != kUseGridUp) continue;
        ResultFigures fig;
        const int32_t cells = litSide(kKindFace, f, &fig);
        if (cells < 1) continue;
        float sx = 0.0f, sy = 0.0f;
        FaceCellSize(face, &sx, &sy);
        if (face.user == kUseReflecting) addSurface(totals, fig, double(sx) * sy * 1e-4, cells);
        std::printf("face %d: use %d cells %d min_lx %s mean_lx %s max_lx %s\n", f, face.user, cells,
                    fixed(fig.Emin.value_or(0.0f), 2).c_str(), fixed(fig.Em.value_or(0.0f), 2).c_str(),
                    fixed(fig.Emax.value_or(0.0f), 2).c_str());
    }
    for (int32_t o = 1; o <= NObjt; ++o) {
        const OBJT &obj = Objt[o];
        if (ObjtUse(obj) != kUseReflecting || obj.mini < 1 || obj.mend > NMini) continue;
        ResultFigures fig;
        const int32_t cells = litSide(kKindObjt, o, &fig);
        double area = 0.0;
        for (int32_t m = obj.mini; m <= obj.mend; ++m) {
            const MINI &mf = Mini[m];
            const uint16_t list[5] = {static_cast<uint16_t>(mf.n0 == 3 ? 3 : 4), mf.n1, mf.n2, mf.n3, mf.n4};
            area += CalcArea(list, &mf.ucs) * 1e-4;
        }
        if (cells > 0) addSurface(totals, fig, area / cells, cells);
    }
}

// The road figures of the first road face, when there is one: the road as a whole, then each
// observer camera with its threshold increment.
void printRoad() {
    const int32_t face = ExistsRoad(nullptr, nullptr);
    float Em[kRoadObserversMax + 1] = {}, Lm[kRoadObserversMax + 1] = {}, Uo[kRoadObserversMax + 1] = {},
                                 Ul[kRoadObserversMax + 1] = {}, TI[kRoadObserversMax + 1] = {};
    float Emin = 0, Emax = 0, Lmin = 0, Lmax = 0;
    if (face == 0 || ResultValue_RoadCalc(face, Em, &Emin, &Emax, Lm, &Lmin, &Lmax, Uo, Ul, TI) != 0) return;
    std::printf("road: face %d mean_lx %s min_lx %s max_lx %s mean_cd_m2 %s min_cd_m2 %s max_cd_m2 %s "
                "uo_percent %s ul_percent %s\n",
                face, fixed(Em[0], 2).c_str(), fixed(Emin, 2).c_str(), fixed(Emax, 2).c_str(),
                fixed(Lm[0], 3).c_str(), fixed(Lmin, 3).c_str(), fixed(Lmax, 3).c_str(),
                fixed(Uo[0], 1).c_str(), fixed(Ul[0], 1).c_str());
    for (int32_t k = 1; k <= std::min<int32_t>(NCamr, kRoadObserversMax); ++k)
        std::printf("observer %d: mean_cd_m2 %s uo_percent %s ul_percent %s veil_cd_m2 %s ti_percent %s\n", k,
                    fixed(Lm[k], 3).c_str(), fixed(Uo[k], 1).c_str(), fixed(Ul[k], 1).c_str(),
                    fixed(Camr[static_cast<std::size_t>(k)].Lveil, 3).c_str(), fixed(TI[k], 1).c_str());
}

} // namespace

int cliCalc(const CliArgs &args) {
    std::string project, saveTo;
    int32_t passes = -1, threads = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if ((a == "--passes" || a == "--threads") && hasValue) {
            const std::optional<int32_t> n = count(args[++i], a == "--passes" ? 0 : 1);
            if (!n) {
                // The bounds in the message: a number past them is no more a number than a word.
                std::fprintf(stderr, "quorvel-cli calc: %s needs a whole number from %d to %d, not '%s'\n%s",
                             a.c_str(), a == "--passes" ? 0 : 1,
                             a == "--passes" ? kMaxReflectionPasses : std::numeric_limits<int32_t>::max(),
                             args[i].c_str(), kUsage);
                return 2;
            }
            if (a == "--passes" && *n > kMaxReflectionPasses) {
                std::fprintf(stderr,
                             "quorvel-cli calc: --passes is %d; at most %d reflection passes can be run\n%s",
                             *n, kMaxReflectionPasses, kUsage);
                return 2;
            }
            (a == "--passes" ? passes : threads) = *n;
        } else if (a == "--save" && hasValue) {
            saveTo = args[++i];
            if (saveTo.empty()) {
                std::fprintf(stderr, "quorvel-cli calc: --save needs a file name\n%s", kUsage);
                return 2;
            }
        } else if (project.empty() && !a.empty() && a[0] != '-') {
            project = a;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (project.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::printf("file: %s\n", project.c_str());
    // A target that cannot be written is refused before the calculation, not after it.
    if (!saveTo.empty() && !cliOutputWritable(saveTo)) return 1;
    std::string why;
    if (OpenProjectFile(project, &why) == 0) {
        std::printf("error: %s\n", why.empty() ? "the project cannot be opened" : why.c_str());
        return 1;
    }
    // So is a disk without room for the project as it stands: the least the save will write.
    if (!saveTo.empty()) {
        std::string room;
        if (const OSErr status = ProjectFile_CheckRoom(saveTo, &room); status != noErr) {
            std::printf("error: %s%s\n", SaveFile_FailureEnglish(saveTo, status).c_str(),
                        room.empty() ? "" : (": " + room).c_str());
            return 1;
        }
    }
    CalcThreads = threads;
    ConsoleProgress progress(stderr);
    ProgressCalcMonitor monitor(progress);
    CalcRunOptions options;
    // Results that cover only the elements once selected are no calculation of the project: they
    // go, and the project asks for the passes of the calculation that made them.
    ResultGrids_DiscardPartial();
    // Without --passes, the document's own request: a saved MaxNReflex is the pass at which its
    // last run was to stop, so the passes still missing up to it (none on a finished document:
    // running the command again does not keep adding passes).
    options.passes = passes >= 0 ? passes : std::max(MaxNReflex - NReflex, 0);
    options.allowSave = false;
    options.roomFor = saveTo;
    Shoot_ResetWorkersUsed();
    const CalcRunResult run = CalLight(monitor, options);
    switch (run.status) {
    case CalcRunStatus::kDone:
        break;
    case CalcRunStatus::kNoGrids:
        std::printf("error: %s\n",
                    run.message.empty() ? "the result grids do not fit in memory" : run.message.c_str());
        return 1;
    case CalcRunStatus::kRefused:
    case CalcRunStatus::kNoMemory:
    case CalcRunStatus::kNoRoom:
        std::printf("error: %s\n", run.message.c_str());
        return 1;
    default:
        std::printf("error: the calculation did not run\n");
        return 1;
    }
    if (!saveTo.empty()) {
        if (!cliSaveProject(saveTo)) return 1;
    }
    int32_t cells = 0;
    for (int32_t c = 1; c <= FaceMaskDim; ++c)
        cells += FaceMask[static_cast<std::size_t>(c)] != kCellOutside;
    CalcResidual(NReflex);
    std::printf("faces: %d\n", NFace);
    std::printf("cells: %d\n", cells);
    std::printf("minifaces: %d\n", NMini);
    std::printf("passes: %d\n", NReflex > 0 ? NReflex - 1 : 0);
    // Before the first reflection pass all the light is still unshot: there is no residual to
    // speak of yet.
    std::printf("residual: %s\n", NReflex > 1 ? fixed(PMaxResid, 4).c_str() : "none (no reflection pass)");
    std::printf("threads: %d\n", Shoot_WorkersUsed());
    std::printf("elapsed_s: %s\n", fixed(run.seconds, 3).c_str());
    Totals totals;
    printFaces(&totals);
    std::printf("surfaces_mean_lx: %s\n",
                fixed(totals.area > 0 ? totals.weighted / totals.area : 0.0, 2).c_str());
    printRoad();
    std::fflush(stdout);
    return 0;
}
