// quorvel-cli wizard room|road|area|cie PARAMS --save OUT.qrv: builds the project a parameter
// file describes, as the wizard's dialog builds it on OK, and saves it as a project file. Prints
// "key: value" lines: the file, what the estimate gives (CIE room, area) and the elements built.
// With --sweep EXPORT (road only) the road is first swept over the spacing, height, tilt and
// overhang ranges of PARAMS, each combination calculated with --threads N workers, the records
// exported as the result list exports them, and the time printed; the project saved is the one
// the parameters describe.
#include "app/cli.h"

#include "calc/shoot.h"
#include "dialogs/dialogframe.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "persist/projectfile.h"
#include "persist/undo.h"
#include "shell/document.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "wizards/roadbuild.h"
#include "wizards/roadsweep.h"
#include "wizards/wizardparams.h"

#include <charconv>
#include <chrono>
#include <cstdlib>

#include <cstdio>
#include <limits>
#include <string>

namespace {

const char *const kUsage =
    "usage: quorvel-cli wizard room|road|area|cie PARAMS [--sweep EXPORT [--threads N]] --save FILE\n";

// The longest a long sweep goes without a progress line.
constexpr auto kSweepProgressEvery = std::chrono::seconds(5);

// The sweep of the road just built, with its own luminaire (the one the parameters name) as the
// one luminaire chosen. Prints its account; false when it could not export.
bool sweepRoad(const std::string &exportTo) {
    RoadDef d = RDEF;
    uint8_t sel[1024] = {};
    d.catRow = 0;
    sel[0] = 1;
    RoadSweepHooks hooks;
    hooks.build = [](RoadDef *rd) { return Road_BuildModel(rd); };
    hooks.pointsEach = SorgBuildPoints(tSorg);
    // Progress on standard error: a line whenever another tenth of the combinations is done, and
    // at least every few seconds on a long sweep.
    const auto start = std::chrono::steady_clock::now();
    auto lastLine = start;
    int32_t lastTenth = 0;
    hooks.poll = [&](int32_t done, int32_t total) {
        const auto now = std::chrono::steady_clock::now();
        const int32_t tenth = total > 0 ? static_cast<int32_t>(int64_t(done) * 10 / total) : 10;
        if (total > 1 && (tenth > lastTenth || now - lastLine >= kSweepProgressEvery)) {
            std::fprintf(stderr, "sweep: %d of %d combinations (%d%%)\n", done, total,
                         static_cast<int>(int64_t(done) * 100 / total));
            std::fflush(stderr);
            lastTenth = tenth;
            lastLine = now;
        }
        return false;
    };
    std::vector<uint8_t> project;
    const bool kept = Undo_WriteSnapshot(&project) == noErr;
    const RoadSweepResult r = RoadOptim_Sweep(&d, sel, 1, hooks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int32_t nCamr = NCamr;
    if (kept) UndoRedo_Load(project);
    if (r.refused) {
        std::printf("error: %s\n", r.tooLarge.empty() ? RoadOptim_TooManyText(r.count).c_str()
                                                      : ("the road cannot be built: " + r.tooLarge).c_str());
        return false;
    }
    std::printf("combinations: %d\nrecords: %zu\nnot_built: %d\nno_figures: %d\nseconds: %s\n", r.total,
                r.records.size(), r.notBuilt, r.noFigures, FormatFixed(seconds, 3).c_str());
    const OSErr status = RoadOptim_Export(exportTo, r.records, nCamr);
    if (status != noErr) {
        std::printf("error: %s\n", SaveFile_FailureEnglish(exportTo, status).c_str());
        return false;
    }
    if (r.records.empty()) {
        std::printf("error: no combination gave road figures\n");
        return false;
    }
    return true;
}

} // namespace

int cliWizard(const CliArgs &args) {
    std::string kindName, params, saveTo, sweepTo;
    int32_t threads = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--save" && i + 1 < args.size()) {
            saveTo = args[++i];
        } else if (a == "--sweep" && i + 1 < args.size()) {
            sweepTo = args[++i];
        } else if (a == "--threads" && i + 1 < args.size()) {
            // The same rule as the calculation's: any whole number above 0, more workers than
            // the calculation allows (CalcThreadLimit) running as that many.
            const std::string &n = args[++i];
            int32_t v = 0;
            const auto r = std::from_chars(n.data(), n.data() + n.size(), v);
            threads = r.ec == std::errc() && r.ptr == n.data() + n.size() && v >= 1 ? v : 0;
            if (threads < 1) {
                std::fprintf(stderr,
                             "quorvel-cli wizard: --threads needs a whole number from 1 to %d, not '%s'\n%s",
                             std::numeric_limits<int32_t>::max(), n.c_str(), kUsage);
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            return cliUnknownOption("wizard", a);
        } else if (kindName.empty()) {
            kindName = a;
        } else if (params.empty()) {
            params = a;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    const std::optional<WizardKind> kind = WizardKindNamed(kindName);
    if (!kind || params.empty() || saveTo.empty() || (!sweepTo.empty() && kind != WizardKind::Road)) {
        if (!kindName.empty() && !kind)
            std::fprintf(stderr, "quorvel-cli wizard: unknown wizard '%s'\n", kindName.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::printf("file: %s\n", saveTo.c_str());
    for (const std::string *out : {&saveTo, &sweepTo})
        if (!out->empty() && !cliOutputWritable(*out)) return 1;
    WizardParams p;
    WizardReport report;
    std::string error;
    if (!WizardParams_Read(params, &p, &error) || !Wizard_BuildFromParams(*kind, p, &report, &error)) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    CalcThreads = threads;
    if (!sweepTo.empty() && !sweepRoad(sweepTo)) return 1;
    if (!cliSaveProject(saveTo)) return 1;
    for (const auto &[key, value] : report)
        std::printf("%s: %s\n", key.c_str(), value.c_str());
    return 0;
}
