// quorvel-cli photometry FILE...: reads each photometric file (IES, TM14 or EULUMDAT), converts
// it into a luminaire record and prints one block of "key: value" lines per file.
#include "app/cli.h"
#include "photometry/photfile.h"

#include <cstdio>

int cliPhotometry(const CliArgs &args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: quorvel-cli photometry FILE...\n");
        return 2;
    }
    int failures = 0;
    for (const std::string &path : args) {
        int ok = 0;
        const std::string block = PhotFile_Report(path.c_str(), &ok);
        std::fputs(block.c_str(), stdout);
        if (!ok) ++failures;
    }
    std::fflush(stdout);
    return failures ? 1 : 0;
}
