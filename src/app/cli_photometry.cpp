// quorvel-cli photometry FILE...: reads each photometric file (IES, TM14 or EULUMDAT), converts
// it into a luminaire record and prints one block of "key: value" lines per file; with --text, the
// readable text block of each luminaire instead (UTF-8, '.' in numbers whatever the locale). An
// argument starting with '-' other than --text is an unknown option (a file of such a name is
// named as "./-name").
#include "app/cli.h"
#include "photometry/photfile.h"
#include "photometry/sorgtext.h"

#include <cstdio>

int cliPhotometry(const CliArgs &args) {
    bool text = false;
    std::vector<std::string> files;
    for (const std::string &arg : args) {
        if (arg == "--text")
            text = true;
        else if (arg.size() > 1 && arg[0] == '-')
            return cliUnknownOption("photometry", arg);
        else
            files.push_back(arg);
    }
    if (files.empty()) return cliCommandUsage("photometry", stderr);
    int failures = 0;
    for (const std::string &path : files) {
        int ok = 0;
        const std::string block =
            text ? Sorg_TXTreport(path.c_str(), &ok) : PhotFile_Report(path.c_str(), &ok);
        std::fputs(block.c_str(), stdout);
        if (!ok) ++failures;
    }
    std::fflush(stdout);
    return failures ? 1 : 0;
}
