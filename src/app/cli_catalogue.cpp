// quorvel-cli catalogue import FOLDER --out CAT.srg: converts every photometric file (IES, TM14,
// EULUMDAT) of FOLDER into a luminaire record appended to the binary catalogue CAT.srg, which is
// created when it does not exist. Names already present get numbered suffixes. Prints
// "catalogue:", "imported:" and "failed:" lines, then one "skipped: FILE: REASON" line per file
// that could not be read; exit code 1 when any file was skipped or the catalogue could not be
// written (an existing catalogue is then unchanged).
//
// quorvel-cli catalogue export CAT.srg --rows N[,N...] --ies|--pdf|--pict OUT: the export of the
// catalogue manager for the rows given (from 1), with the options of the picture export at their
// defaults. Prints one "written: FILE" line per file; exit code 1 when a row cannot be read or a
// file cannot be written.
#include "app/cli.h"
#include "catalogue/catexport.h"
#include "catalogue/diagpict.h"
#include "catalogue/multisel.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_import.h"
#include "photometry/catalogue_store.h"
#include "photometry/sorg.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// True, after naming the file and the reason as `info` names them, when path is a binary
// catalogue whose size ends inside a record (cut short, or bytes appended after its last record).
bool cutShort(const std::string &path) {
    int32_t recordSize = 0;
    if (CheckSorgCatalogResFork(path.c_str(), &recordSize) <= 0) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const std::string cut = ec ? std::string() : SorgCat_CutShort(static_cast<long long>(size));
    if (cut.empty()) return false;
    std::fprintf(stderr, "quorvel-cli catalogue: %s: %s\n", path.c_str(), cut.c_str());
    return true;
}

int catalogueExport(const CliArgs &args) {
    std::string cat, out, kind;
    std::vector<int32_t> rows;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--rows" || arg == "--ies" || arg == "--pdf" || arg == "--pict") {
            if (i + 1 == args.size()) return cliUsageError("catalogue", arg + " needs a value");
            const std::string &value = args[++i];
            if (arg != "--rows") {
                if (!kind.empty())
                    return cliUsageError("catalogue", "one export at a time: " + kind + " and " + arg);
                kind = arg, out = value;
                continue;
            }
            std::size_t from = 0;
            while (from <= value.size()) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                const std::string n = value.substr(from, comma - from);
                if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos)
                    return cliUsageError("catalogue", "'" + n + "' in --rows " + value + " is no row number");
                if (std::stoi(n) < 1)
                    return cliUsageError("catalogue", "rows are counted from 1: there is no row " + n);
                rows.push_back(std::stoi(n));
                from = comma + 1;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return cliUnknownOption("catalogue", arg);
        } else if (cat.empty()) {
            cat = arg;
        } else {
            return cliUsageError("catalogue", "one catalogue at a time ('" + arg + "' is a second)");
        }
    }
    if (cat.empty()) return cliUsageError("catalogue", "no catalogue given");
    if (rows.empty()) return cliUsageError("catalogue", "no rows given (--rows N[,N...], counted from 1)");
    if (out.empty()) return cliUsageError("catalogue", "no export given (--ies, --pdf or --pict OUT)");
    // A catalogue that is missing, or is a folder, a device or a pipe, is named with the reason.
    OSErr opened = noErr;
    if (std::FILE *f = OpenRegularFile(cat, &opened)) {
        std::fclose(f);
    } else {
        std::fprintf(stderr, "quorvel-cli catalogue: %s\n", NotReadableReason(cat, opened).c_str());
        return 1;
    }
    // A binary catalogue cut short is refused whole, whichever rows were asked for.
    if (cutShort(cat)) return 1;
    CopyTextField(FileIllum, cat.c_str(), sizeof FileIllum);
    if (Sorg_Row(&smSorg, 0) == nullptr && !Sorg_Init(&smSorg)) {
        std::fprintf(stderr, "quorvel-cli catalogue: not enough memory\n");
        return 1;
    }
    std::string error;
    std::vector<std::string> written;
    OSErr status = noErr;
    if (kind == "--pict") {
        status = SorgMgr_ExportPICTRows(out, rows, &error, &written);
    } else {
        status = SorgMgr_GetSorg(rows.front() - 1);
        if (status != noErr) {
            error = cat + ": row " + std::to_string(rows.front()) + " cannot be read";
        } else {
            status = kind == "--ies" ? CatExport_WriteIES(out, &smSorg, &error) : CatExport_WritePDF(out, &error);
            if (status == noErr) written.push_back(out);
            else error = out + ": " + error;
        }
    }
    for (const std::string &file : written)
        std::printf("written: %s\n", file.c_str());
    std::fflush(stdout);
    if (status != noErr) {
        std::fprintf(stderr, "quorvel-cli catalogue: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int cliCatalogue(const CliArgs &args) {
    std::string folder, out;
    if (!args.empty() && args[0] == "export") return catalogueExport(args);
    if (args.empty()) return cliUsageError("catalogue", "an action is needed (import or export)");
    if (args[0] != "import")
        return cliUsageError("catalogue", "no such action '" + args[0] + "' (import or export)");
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--out") {
            if (i + 1 == args.size()) return cliUsageError("catalogue", "--out needs a value");
            out = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return cliUnknownOption("catalogue", arg);
        } else if (folder.empty()) {
            folder = arg;
        } else {
            return cliUsageError("catalogue", "one folder at a time ('" + arg + "' is a second)");
        }
    }
    if (folder.empty()) return cliUsageError("catalogue", "no folder given");
    if (out.empty()) return cliUsageError("catalogue", "no catalogue given (--out CAT.srg)");
    // The catalogue is read before it is written: a folder, a device or a pipe under its name is
    // refused before anything is opened (a pipe would wait for a writer for ever).
    std::string target;
    const OSErr writable = SaveFile_Target(out, &target);
    if (writable != noErr) {
        std::fprintf(stderr, "quorvel-cli catalogue: %s: cannot be written: %s\n", out.c_str(),
                     SaveFile_CauseEnglish(writable).c_str());
        return 1;
    }
    // A catalogue cut inside a record, or with bytes after its last one, is refused as it is
    // rather than rewritten without its partial record.
    std::error_code ec;
    if (std::filesystem::exists(out, ec) && cutShort(out)) return 1;
    if (!std::filesystem::exists(out, ec)) {
        const OSErr status = SorgCat_Create(out.c_str());
        if (status != noErr) {
            std::fprintf(stderr, "quorvel-cli catalogue: %s: cannot be created: %s\n", out.c_str(),
                         SaveFile_CauseEnglish(status).c_str());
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
        std::fprintf(stderr, "quorvel-cli catalogue: %s: cannot be written: %s\n", out.c_str(),
                     SaveFile_CauseEnglish(status).c_str());
        return 1;
    }
    std::printf("catalogue: %s\nimported: %d\nfailed: %d\n", out.c_str(), static_cast<int>(result.imported),
                static_cast<int>(result.failed.size()));
    for (const auto &[file, why] : result.failed)
        std::printf("skipped: %s: %s\n", file.c_str(), why.c_str());
    // A name longer than a catalogue record keeps is stored cut: the user sees which.
    for (const auto &[file, name] : result.cutNames)
        std::printf("name cut: %s: %s\n", file.c_str(), MacRomanToUtf8(name).c_str());
    // A name built without a text of its file that would have made it too long: the user sees
    // which text is missing.
    for (const ImportDirResult::ShortName &n : result.shortNames) {
        std::string texts;
        for (const std::string &t : n.leftOut)
            texts += (texts.empty() ? "\"" : "\", \"") + MacRomanToUtf8(t);
        std::printf("name without a part: %s: %s (left out, too long: %s\")\n", n.file.c_str(),
                    MacRomanToUtf8(n.name).c_str(), texts.c_str());
    }
    std::fflush(stdout);
    return result.failed.empty() ? 0 : 1;
}
