// quorvel-cli photometry [--text] FILE... | --ies OUT FILE: reads each photometric file (IES, TM14 or
// EULUMDAT), converts it into a luminaire record and prints one block of "key: value" lines per file; with
// --text, the readable text block of each luminaire instead (UTF-8, '.' in numbers whatever the locale). An
// argument starting with '-' other than --text is an unknown option (a file of such a name is
// named as "./-name"). With --ies OUT, the one FILE is written to OUT as an IES LM-63-1995 file
// instead (an IES file with its own keyword lines).
#include "app/cli.h"
#include "photometry/ieswrite.h"
#include "photometry/photfile.h"
#include "photometry/sorgtext.h"

#include <cstdio>

namespace {

// Reads path and writes its luminaire to out as an IES file. 0, or 1 with the reason on stderr.
int writeIes(const std::string &path, const std::string &out) {
    SORG s{};
    if (!Sorg_Init(&s)) {
        std::fprintf(stderr, "quorvel-cli photometry: not enough memory\n");
        return 1;
    }
    std::string format, error, text;
    const std::string *failed = &path; // the file the message names
    // An IES file's keyword lines go into the file written, so that it names the same luminaire.
    std::vector<IesKeyword> keywords;
    bool ok = PhotFile_Load(path.c_str(), &s, &format, &error, &keywords) != kPhotFileUnknown &&
              IES_LuminaireText(&s, &text, &error, &keywords);
    if (ok) {
        failed = &out;
        ok = IES_WriteText(out, text, &error) == noErr;
    }
    Sorg_Flush(&s);
    if (ok) return 0;
    // The readers' and the writer's reasons mostly name the file already; name it once.
    if (error.find(*failed) != std::string::npos)
        std::fprintf(stderr, "error: %s\n", error.c_str());
    else
        std::fprintf(stderr, "error: %s: %s\n", failed->c_str(), error.c_str());
    return 1;
}

} // namespace

int cliPhotometry(const CliArgs &args) {
    bool text = false;
    std::string iesOut;
    bool ies = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--text") {
            text = true;
        } else if (arg == "--ies") {
            if (i + 1 == args.size()) return cliCommandUsage("photometry", stderr);
            ies = true;
            iesOut = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return cliUnknownOption("photometry", arg);
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || (ies && (text || files.size() != 1 || iesOut.empty())))
        return cliCommandUsage("photometry", stderr);
    if (ies) return writeIes(files[0], iesOut);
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
