// quorvel-cli catalogue import FOLDER --out CAT.srg: converts every photometric file (IES, TM14,
// EULUMDAT) of FOLDER into a luminaire record appended to the binary catalogue CAT.srg, which is
// created when it does not exist. Names already present get numbered suffixes. Prints
// "catalogue:", "imported:" and "failed:" lines, then one "skipped: FILE: REASON" line per file
// that could not be read; exit code 1 when any file was skipped or the catalogue could not be
// written (an existing catalogue is then unchanged).
#include "app/cli.h"
#include "photometry/catalogue_import.h"
#include "photometry/catalogue_store.h"
#include "support/unicode.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

int cliCatalogue(const CliArgs &args) {
    std::string folder, out;
    if (args.empty() || args[0] != "import") return cliCommandUsage("catalogue", stderr);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--out") {
            if (i + 1 == args.size()) return cliCommandUsage("catalogue", stderr);
            out = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return cliUnknownOption("catalogue", arg);
        } else if (folder.empty()) {
            folder = arg;
        } else {
            return cliCommandUsage("catalogue", stderr);
        }
    }
    if (folder.empty() || out.empty()) return cliCommandUsage("catalogue", stderr);
    std::error_code ec;
    if (!std::filesystem::exists(out, ec)) {
        const OSErr status = SorgCat_Create(out.c_str());
        if (status != noErr) {
            std::fprintf(stderr, "quorvel-cli catalogue: %s: cannot be created (error %d)\n", out.c_str(),
                         status);
            return 1;
        }
    }
    // The records name their catalogue by its file name, as the library folder knows it.
    char catName[256];
    Utf8ToMacRomanC(std::filesystem::path(out).filename().string(), catName, sizeof catName);
    ImportDirResult result;
    const OSErr status =
        SorgMgr_ImportDir(folder.c_str(), out.c_str(), catName, ImportDir_flag, 0.0f, &result);
    if (status == fnfErr) {
        std::fprintf(stderr, "quorvel-cli catalogue: %s: the folder cannot be read\n", folder.c_str());
        return 1;
    }
    if (status == 1) {
        std::fprintf(stderr, "quorvel-cli catalogue: %s: not a luminaire catalogue\n", out.c_str());
        return 1;
    }
    if (status != noErr) {
        std::fprintf(stderr, "quorvel-cli catalogue: %s: cannot be written (error %d)\n", out.c_str(),
                     status);
        return 1;
    }
    std::printf("catalogue: %s\nimported: %d\nfailed: %d\n", out.c_str(), static_cast<int>(result.imported),
                static_cast<int>(result.failed.size()));
    for (const auto &[file, why] : result.failed)
        std::printf("skipped: %s: %s\n", file.c_str(), why.c_str());
    std::fflush(stdout);
    return result.failed.empty() ? 0 : 1;
}
