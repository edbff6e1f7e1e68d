// quorvel-cli: the headless program. Opens, calculates, reports and exports without a display.
//   quorvel-cli <command> [arguments]
#include "app/cli.h"
#include "platform/application.h"
#include "shell/startup.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct CliCommand {
    const char *name;
    int (*run)(const CliArgs &);
    const char *usage;
};

const CliCommand kCommands[] = {
    {"info", cliInfo, "info FILE...            what kind of file each one is"},
    {"photometry", cliPhotometry,
     "photometry [--text] FILE...  photometric figures of IES, TM14 and EULUMDAT files; with --text\n"
     "                               the readable text block of each luminaire"},
    {"render", cliRender,
     "render PROJECT --out FILE.png|FILE.pdf [--size WxH] [--view N]\n"
     "                               the picture of the project's 3D view (or of standard view N,\n"
     "                               0 to 5)"},
    {"calc", cliCalc,
     "calc PROJECT [--passes N] [--threads N] [--save FILE]\n"
     "                               calculates the light of a project and prints it per face"},
};

int usage(FILE *out) {
    std::fprintf(out, "usage: quorvel-cli <command> [arguments]\ncommands:\n");
    for (const CliCommand &c : kCommands)
        std::fprintf(out, "  %s\n", c.usage);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) return usage(stderr);
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) return usage(stdout) - 2;
    platform::ApplicationScope app(argc, argv, platform::AppKind::Headless);
    Startup_Engine();
    for (const CliCommand &c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) {
            CliArgs args(argv + 2, argv + argc);
            return c.run(args);
        }
    }
    std::fprintf(stderr, "quorvel-cli: unknown command '%s'\n", argv[1]);
    return usage(stderr);
}
