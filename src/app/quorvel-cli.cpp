// quorvel-cli: the headless program. Opens, calculates, reports and exports without a display.
//   quorvel-cli <command> [arguments]
//   quorvel-cli --help | --version
// Every command answers --help with its usage; usage errors exit with 2.
#include "app/cli.h"
#include "elementi/tables.h"
#include "platform/application.h"
#include "shell/appinfo.h"
#include "shell/startup.h"
#include "support/savefile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool always(const CliArgs &) {
    return true;
}
bool never(const CliArgs &) {
    return false;
}
bool hasArgument(const CliArgs &args, std::string_view a) {
    return std::find(args.begin(), args.end(), a) != args.end();
}
// The tunnel draws its diagram, and its optimisation calculates (the end of a calculation redraws
// the view); building and saving its model and writing its report draw nothing.
bool tunnelDraws(const CliArgs &args) {
    return hasArgument(args, "--diagram") || hasArgument(args, "--optimise");
}
// A wizard draws only when a road is swept: each combination is calculated.
bool wizardDraws(const CliArgs &args) {
    return hasArgument(args, "--sweep");
}
// The catalogue draws the diagrams of its PDF page and its pictures; an import and an IES file
// are figures only.
bool catalogueDraws(const CliArgs &args) {
    return hasArgument(args, "--pdf") || hasArgument(args, "--pict");
}

struct CliCommand {
    const char *name;
    int (*run)(const CliArgs &);
    const char *synopsis;    // the arguments after the command's name
    const char *description; // what it does, one or more lines
    // Whether the command, with these arguments, draws: a picture, a page, or the view (which
    // opening a project, importing into it and the end of a calculation redraw). One that does not
    // runs without the fonts: the font database would otherwise be loaded at the end only to be
    // torn down, which on a machine short of memory can crash a command that has done (or
    // refused) its work.
    bool (*draws)(const CliArgs &) = always;
};

const CliCommand kCommands[] = {
    {"info", cliInfo, "FILE...", "what kind of file each one is (by its content) and its key figures", never},
    {"photometry", cliPhotometry, "[--text] FILE... | --ies OUT.ies FILE",
     "photometric figures of IES, TM14 and EULUMDAT files; with --text the readable text block of\n"
     "each luminaire; with --ies the luminaire of FILE written as an IES LM-63-1995 file",
     never},
    {"render", cliRender,
     "PROJECT --out FILE.png|FILE.pdf [--picture KIND] [--size WxH] [--view N] [--face N]",
     "a picture of the project: KIND lines (the 3D view), painted (the 3D view painted with the\n"
     "results; the default once there are results), plan (the plan drawing of the selection, of\n"
     "everything when nothing is selected) or result (the result view of face --face N); --view N\n"
     "shows standard view N (0 to 5) fitted to the model (the plan fitted to its drawing)"},
    {"calc", cliCalc, "PROJECT [--passes N] [--threads N] [--save FILE]",
     "calculates the light of a project and prints it per face"},
    {"report", cliReport, "PROJECT --out FILE.rtf|FILE.txt [--lang en|it]",
     "the project's report (RTF for a word processor, or plain text), in English or Italian"},
    {"export", cliExport, "PROJECT --out FILE.dxf [--explode] [--scale S]",
     "the project's model as a DXF drawing (objects as 3D faces with --explode; S drawing units\n"
     "per centimetre)"},
    {"import", cliImport, "PROJECT|- FILE.dxf|FILE.pdf [--save OUT] [--scale S] [--edges N] [--one-object]",
     "imports a DXF drawing or the paths of a PDF page into the project (- an empty model) and\n"
     "saves it to OUT"},
    {"wizard", cliWizard, "room|road|area|cie PARAMS [--sweep EXPORT [--threads N]] --save FILE",
     "builds a room, a road, an outdoor area or a room sized by utilisation factors from the\n"
     "\"key = value\" lines of PARAMS and saves the project; a road with --sweep is first swept\n"
     "over its ranges, each combination calculated, and the records exported to EXPORT",
     wizardDraws},
    {"tunnel", cliTunnel,
     "DEF [--optimise S[,S...]] [--report OUT.txt] [--save FILE] [--diagram OUT.png|OUT.pdf]",
     "the required luminances of a road tunnel from the \"key = value\" lines of DEF: stopping\n"
     "distance, veiling and threshold luminances, zones, sections and the required curve; with\n"
     "--optimise the spacings of the sections given are optimised first, in their order (section\n"
     "0's computed luminance counts for the sections after it); with --report the tunnel report\n"
     "is written as plain text; with --save the tunnel model is built and saved as a project;\n"
     "with --diagram the luminance diagram is drawn as a picture or a PDF page",
     tunnelDraws},
    {"catalogue", cliCatalogue,
     "import FOLDER --out CAT.srg | export CAT.srg --rows N[,N...] --ies|--pdf|--pict OUT",
     "import: converts every IES, TM14 and EULUMDAT file of FOLDER into a luminaire of the\n"
     "catalogue CAT.srg (created when missing; names already present get numbered suffixes) and\n"
     "lists the files that could not be read; export: writes the luminaire of the first row given\n"
     "(from 1) as an IES file or a PDF diagram page, or the diagram pictures of every row given\n"
     "(several rows number the files: OUT002.pct ...; a taken name gets the next free one)",
     catalogueDraws},
};

const CliCommand *commandNamed(const char *name) {
    for (const CliCommand &c : kCommands)
        if (std::strcmp(name, c.name) == 0) return &c;
    return nullptr;
}

// The description's lines, each indented by indent blanks.
void printDescription(FILE *out, const char *text, int indent) {
    const std::string s(text);
    std::size_t from = 0;
    while (from <= s.size()) {
        const std::size_t nl = std::min(s.find('\n', from), s.size());
        std::fprintf(out, "%*s%s\n", indent, "", s.substr(from, nl - from).c_str());
        from = nl + 1;
    }
}

int usage(FILE *out) {
    std::fprintf(out, "usage: quorvel-cli <command> [arguments]\n"
                      "       quorvel-cli --help | --version\n"
                      "commands (each answers --help):\n");
    for (const CliCommand &c : kCommands) {
        std::fprintf(out, "  %s %s\n", c.name, c.synopsis);
        printDescription(out, c.description, 6);
    }
    return 2;
}

// ---- Memory that runs out ----
//
// Every command ends the same way when memory runs out, whatever it was doing: "error: not enough
// memory" (or the command's own words for the refusal) and exit code 1, never a signal, and no
// temporary file of a save left behind. A failed allocation that reaches main is caught there; one
// thrown where nothing can catch it (a function that may not throw, a thread of the toolkit) ends
// in the terminate handler, which says the same. Neither tears the toolkit down.

constexpr const char *kNoMemory = "error: not enough memory\n";

// The memory the toolkit's teardown may claim: it loads the font database only to free it (tens
// of megabytes of configuration and caches). A process with less room than this left ends
// without it.
constexpr std::size_t kTeardownBytes = std::size_t(64) << 20;

// Ends the process at once with exit code status: the output written out, no temporary file of
// a save left (an unwound save removed its own; this takes those of a save cut short where
// nothing unwinds), the toolkit not torn down.
[[noreturn]] void endNow(int status) {
    SaveFile_RemoveTrackedTemps();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

[[noreturn]] void endForMemory() {
    std::fputs(kNoMemory, stdout);
    endNow(1);
}

std::terminate_handler previousTerminate = nullptr;

void terminateForMemory() {
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::bad_alloc &) {
            endForMemory();
        } catch (...) {
        }
    }
    if (previousTerminate) previousTerminate();
    std::abort();
}

// Whether the toolkit's teardown may have the memory it claims; false when memory is this short
// (or could not even be measured).
bool roomForTeardown() {
    try {
        return AskMemory() >= kTeardownBytes;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

// The faults of a test (Startup_TestFault), and one of the command line's own: "throw" throws
// std::bad_alloc as the command starts, as an allocation that the command does not catch would.
// The fault "memory" leaves the process without room for the toolkit's teardown (AskMemory).
void takeTestFault() {
    if (Startup_TestFault() == "throw") throw std::bad_alloc();
}

} // namespace

int cliCommandUsage(const char *command, FILE *out) {
    const CliCommand *c = commandNamed(command);
    if (!c) return usage(out);
    std::fprintf(out, "usage: quorvel-cli %s %s\n", c->name, c->synopsis);
    printDescription(out, c->description, 2);
    return 2;
}

int cliUnknownOption(const char *command, const std::string &option) {
    return cliUsageError(command, "unknown option '" + option + "'");
}

int cliUsageError(const char *command, const std::string &what) {
    std::fprintf(stderr, "quorvel-cli %s: %s\n", command, what.c_str());
    return cliCommandUsage(command, stderr);
}

int main(int argc, char **argv) {
    if (argc < 2) return usage(stderr);
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") return usage(stdout) - 2;
    if (first == "--version") {
        std::printf("quorvel-cli %s\n", QuorvelVersionString());
        return 0;
    }
    const CliCommand *command = commandNamed(argv[1]);
    if (!command) {
        std::fprintf(stderr, "quorvel-cli: unknown %s '%s'\n", first[0] == '-' ? "option" : "command",
                     argv[1]);
        return usage(stderr);
    }
    const CliArgs args(argv + 2, argv + argc);
    // Help needs no engine: asked anywhere among the command's arguments, it is all that is done.
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        cliCommandUsage(command->name, stdout);
        return 0;
    }
    previousTerminate = std::set_terminate(terminateForMemory);
    // The application outlives the handler below: a failed allocation is answered before anything
    // of the toolkit is torn down.
    std::optional<platform::ApplicationScope> app;
    int status = 1;
    try {
        app.emplace(argc, argv,
                    command->draws(args) ? platform::AppKind::Headless : platform::AppKind::NoDrawing);
        Startup_Engine();
        takeTestFault();
        status = command->run(args);
    } catch (const std::bad_alloc &) {
        endForMemory();
    }
    if (!roomForTeardown()) endNow(status);
    return status;
}
