// Text catalogues (see catalogue_text.h).
#include "photometry/catalogue_text.h"

#include "dialogs/listdb.h"
#include "persist/textbuffer.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "photometry/sorg.h"
#include "photometry/sorgtext.h"
#include "shell/appinfo.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr const char *kKeyword = "QRVLvers";

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};

// Writes the text catalogue's content to the open file. noErr or the first failure.
OSErr writeTextCatalogue(std::FILE *f, const char *catPath, const std::vector<int32_t> &rows, char *buffer) {
    uint32_t length = 0;
    buffer[0] = '\0';
    std::string first = std::string(kKeyword) + '\t' + std::to_string(static_cast<int8_t>(VERSION[3]));
    OSErr status = static_cast<OSErr>(TEXT_saveToStringOrFile(0, first.data(), buffer, &length, f));
    SORG s{};
    if (!Sorg_Init(&s)) return memFullErr;
    // Each block names the catalogue it comes from, by its file name.
    char catName[256];
    Utf8ToMacRomanC(std::filesystem::path(catPath).filename().string(), catName, sizeof catName);
    // The rows in catalogue order, each once.
    std::vector<int32_t> order(rows);
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (int32_t row : order) {
        if (row < 1 || Sorg_LoadFile(catPath, catName, row - 1, &s) != noErr) continue;
        const OSErr r = Sorg_TXTsave(&s, buffer, &length, f);
        if (status == noErr) status = r;
    }
    Sorg_Flush(&s);
    char none[1] = "";
    const OSErr r = static_cast<OSErr>(TEXT_saveToStringOrFile(1, none, buffer, &length, f));
    return status != noErr ? status : r;
}

OSErr writeSourceList(std::FILE *f) {
    for (const std::string &name : ListDB_name) {
        const std::string line = name.substr(0, 255) + '\r';
        if (std::fwrite(line.data(), 1, line.size(), f) != line.size()) return ioErr;
    }
    return noErr;
}

// The first line of a text catalogue (up to its carriage return or line feed); false when the file
// ends before one.
bool readFirstLine(std::FILE *f, std::string *line) {
    line->clear();
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\r' || c == '\n') return true;
        if (line->size() < 256) line->push_back(static_cast<char>(c));
    }
    return !line->empty();
}

// Skips blank lines; false at the end of the file.
bool moreText(std::FILE *f) {
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
        std::ungetc(c, f);
        return true;
    }
    return false;
}

// The line (from 1) on which the byte at offset lies; the position is left as it was. A line ends
// with a carriage return, a line feed, or both.
std::size_t lineAt(std::FILE *f, long offset) {
    const long was = std::ftell(f);
    std::size_t line = 1;
    std::rewind(f);
    int previous = 0;
    for (long at = 0; at < offset; ++at) {
        const int c = std::fgetc(f);
        if (c == EOF) break;
        if (c == '\r' || (c == '\n' && previous != '\r')) ++line;
        previous = c;
    }
    std::fseek(f, was, SEEK_SET);
    return line;
}

} // namespace

TextCatalogueBlock SorgCat_ReadTextBlock(std::FILE *f, const std::string &file, int32_t number, SORG *s) {
    TextCatalogueBlock b;
    if (!moreText(f)) {
        b.status = eofErr;
        return b;
    }
    b.found = true;
    const long start = std::ftell(f);
    const std::string block = "luminaire block " + std::to_string(number);
    bool complete = false;
    ReadError fault;
    b.status = Sorg_TXTload(s, f, &complete, &fault, true);
    std::string why;
    if (b.status == memFullErr)
        b.refusal = ReadError::InFile(file, "there is not enough memory to read " + block);
    else if (fault.failed())
        b.refusal = ReadError::AtLine(file, lineAt(f, long(fault.offset)), block + ": " + fault.what);
    else if (!complete)
        b.refusal = ReadError::AtLine(file, lineAt(f, start),
                                      block + " is incomplete (it must end with its line of '=')");
    else if (!Sorg_CheckPhotometry(s, &why))
        b.refusal = ReadError::AtLine(file, lineAt(f, start), block + " has " + why);
    else
        b.taken = true;
    return b;
}

OSErr SorgMgr_CatExportFile(const char *catPath, const std::vector<int32_t> &rows, const char *outPath,
                            uint32_t type) {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kTextBufferSize]);
    if (!buffer) return memFullErr;
    std::string target;
    OSErr status = SaveFile_Target(outPath ? outPath : "", &target);
    if (status != noErr) return status;
    // Memory that runs out is this save's failure like any other: no temporary file left.
    try {
        SaveFileScope save(target);
        std::FILE *f = save.file();
        if (!f) return save.status();
        if (type == kTextCatalogueType)
            status = writeTextCatalogue(f, catPath, rows, buffer.get());
        else if (type == kSourceListType)
            status = writeSourceList(f);
        return save.commit(status);
    } catch (const std::bad_alloc &) {
        return memFullErr;
    }
}

OSErr SorgMgr_CatImport(const char *file, const char *catPath, const char *catName, TextImportResult *result,
                        SORG *last) {
    *result = {};
    std::unique_ptr<std::FILE, FileCloser> f(file && *file ? OpenRegularFile(file) : nullptr);
    if (!f) return fnfErr;
    std::string first;
    if (!readFirstLine(f.get(), &first) || first.compare(0, std::strlen(kKeyword), kKeyword) != 0)
        return paramErr;
    SorgCatBatch batch;
    OSErr status = batch.Open(catPath);
    if (status != noErr) return status;
    postoN = 0;
    uniqueN = 0;
    const std::string name = std::filesystem::path(file).filename().string();
    SORG block{};
    for (int32_t number = 1;; ++number) {
        Sorg_Flush(&block);
        if (!Sorg_Init(&block)) return memFullErr;
        const TextCatalogueBlock read = SorgCat_ReadTextBlock(f.get(), name, number, &block);
        if (!read.found) break;
        if (read.status != noErr && read.status != eofErr) {
            status = read.status;
            break;
        }
        // A block cut short and a block whose numbers no luminaire can have are not stored; the
        // first one's reason is kept for the user.
        if (read.taken) {
            CopyTextField(block.CATname, catName ? catName : "", sizeof block.CATname);
            if (batch.Add(&block, 1) != noErr) {
                result->firstRefusal.fail(ReadError::InFile(
                    name, "luminaire block " + std::to_string(number) + " could not be stored"));
            } else {
                ++result->imported;
                if (last) Sorg_CopyContents(&block, last);
                if (read.status != noErr) break;
                continue;
            }
        } else {
            result->firstRefusal.fail(read.refusal);
        }
        ++result->refused;
        if (read.status != noErr) break;
    }
    Sorg_Flush(&block);
    if (status == noErr) status = batch.Commit();
    if (status != noErr) result->imported = 0;
    return status;
}
