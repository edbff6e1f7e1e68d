// Locating and opening the service data files, the places index, and the library folders.
#include "persist/servfiles.h"

#include "calc/site.h"
#include "platform/appfolder.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "shell/navdialogs.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

int32_t NCity = 0;
int32_t cityOff[256] = {};

namespace {

namespace fs = std::filesystem;

struct ServFileEntry {
    int32_t kind;
    const char *prefKey;
    const char *defaultPath; // relative to the application folder (templates: the report folder)
    const char *promptKey;
};

// The service files; the default paths are those of the shipped preferences.
const ServFileEntry kServFiles[] = {
    {kServWires, "F_wires", "data/cables.txt", "N_wire"},
    {kServProducts, "F_produ", "data/products.txt", "N_prod"},
    {kServPlaces, "F_place", "data/places.txt", "N_city"},
    {kServBulbs, "F_bulbs", "data/lamps.txt", "N_lamp"},
    {kServReportTemplate + 0, "F_rtfus", "report_us.rtf", "N_rtfm"},
    {kServReportTemplate + 1, "F_rtfit", "report_it.rtf", "N_rtfm"},
    {kServReportTemplate + 2, "F_rtfge", "report_ge.rtf", "N_rtfm"},
    {kServReportTemplate + 3, "F_rtffr", "report_fr.rtf", "N_rtfm"},
    {kServReportTemplate + 4, "F_rtfsp", "report_sp.rtf", "N_rtfm"},
    {kServReportTemplate + 5, "F_rtfne", "report_ne.rtf", "N_rtfm"},
    {kServReportTemplate + 6, "F_rtfos", "report_os.rtf", "N_rtfm"},
    {kServReportTemplate + 7, "F_rtfbf", "report_bf.rtf", "N_rtfm"},
    {kServReportTemplate + 8, "F_rtfbn", "report_bn.rtf", "N_rtfm"},
    {kServReportTemplate + 9, "F_rtfsi", "report_si.rtf", "N_rtfm"},
    {kServReportTemplate + 10, "F_rtfsg", "report_sg.rtf", "N_rtfm"},
    {kServReportTemplate + 11, "F_rtfsf", "report_sf.rtf", "N_rtfm"},
    {kServReportTemplate + 12, "F_rtfdn", "report_dn.rtf", "N_rtfm"},
    {kServReportTemplate + 13, "F_rtfgk", "report_gk.rtf", "N_rtfm"},
    {kServReportTemplate + 14, "F_rtfuk", "report_uk.rtf", "N_rtfm"},
};
// The report folder, relative to the application folder.
constexpr const char *kReportFolderKey = "F_rtfdr";
constexpr const char *kReportFolderDefault = "data/reports/";

const ServFileEntry *findKind(int32_t kind) {
    for (const ServFileEntry &e : kServFiles)
        if (e.kind == kind) return &e;
    return nullptr;
}

bool isReportKind(int32_t kind) {
    return kind >= kServReportTemplate && kind < kServReportTemplate + kReportLanguages;
}

// A preference value, or the default when the preferences do not hold the key.
std::string prefValue(const char *key, const char *fallback) {
    char value[kPrefValueSize];
    CopyTextField(value, fallback, sizeof value);
    GetPrefString(key, value);
    return value;
}

// A stored relative path (Mac OS Roman, '/' or ':' separators) as a relative UTF-8 path.
std::string relativePosix(std::string stored) {
    std::replace(stored.begin(), stored.end(), ':', '/');
    while (!stored.empty() && stored.front() == '/')
        stored.erase(stored.begin());
    return MacRomanToUtf8(stored);
}

// The folder that a kind's stored path is relative to, below the application folder ("" for the
// application folder itself; else ending in '/'), as a UTF-8 path.
std::string baseBelowMainDir(int32_t kind) {
    if (!isReportKind(kind)) return std::string();
    std::string folder = relativePosix(prefValue(kReportFolderKey, kReportFolderDefault));
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string mainDirPosix() {
    return MacRomanToUtf8(MainDirC);
}

// Identity of an opened file for the places index: its path, size and modification time (a
// shipped copy: its name and size), so another file, or the same file changed, is indexed anew.
std::string indexedIdentity;
std::string openedName;

std::string fileIdentity(const std::string &path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto time = fs::last_write_time(path, ec).time_since_epoch().count();
    return "file:" + path + ":" + std::to_string(size) + ":" + std::to_string(time);
}

// Opens a regular file for reading; nullptr when there is none or it cannot be opened.
std::FILE *openRegular(const std::string &path) {
    if (path.empty()) return nullptr;
    return OpenRegularFile(path);
}

// The shipped copy as an anonymous temporary file, so that its reader sees a file like any other.
std::FILE *openShipped(const std::string &relative, std::string *identity) {
    std::string bytes;
    if (!platform::readShippedFile(relative, bytes)) return nullptr;
    std::FILE *f = std::tmpfile();
    if (f == nullptr) return nullptr;
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return nullptr;
    }
    *identity = "shipped:" + relative + ":" + std::to_string(bytes.size());
    openedName = "shipped:" + relative;
    return f;
}

bool blankText(const std::string &s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

void buildPlacesIndex(std::FILE *f) {
    NCity = ServFile_IndexPlaces(f, cityOff);
    if (NCity < 0) {
        NCity = 0;
        SysBeep();
    }
}

} // namespace

int32_t ServFile_IndexPlaces(std::FILE *f, int32_t offsets[kMaxCities + 2], int32_t *lastLines) {
    std::fill(offsets, offsets + kMaxCities + 2, 0);
    if (lastLines) *lastLines = 0;
    if (std::fseek(f, 0, SEEK_SET) != 0 || std::ftell(f) != 0) return -1;
    int32_t n = 0;
    long start = 0;
    std::string line;
    while (n < kMaxCities) {
        int lines = 0;
        bool content = false;
        std::size_t length = 0;
        while (lines < kPlacesRecordLines && ServFile_ReadLine(f, line, kPlacesMaxLine, &length) == noErr) {
            ++lines;
            if (length > line.size() || !blankText(line)) content = true;
        }
        if (!content) break;
        ++n;
        if (lastLines) *lastLines = lines;
        offsets[n] = static_cast<int32_t>(start);
        const long end = std::ftell(f);
        if (end < 0 || end > INT32_MAX) break; // offsets are 32-bit: the records beyond are not indexed
        start = end;
        offsets[n + 1] = static_cast<int32_t>(end);
        if (lines < kPlacesRecordLines) break;
    }
    std::fseek(f, 0, SEEK_SET);
    return n;
}

const char *ServFilePrefKey(int32_t kind) {
    const ServFileEntry *e = findKind(kind);
    return e ? e->prefKey : nullptr;
}

const char *ServFilePromptKey(int32_t kind) {
    const ServFileEntry *e = findKind(kind);
    return e ? e->promptKey : nullptr;
}

const std::string &ServFile_OpenedName() {
    return openedName;
}

OSErr ServFile_ReadLine(std::FILE *fork, std::string &line, std::size_t max, std::size_t *length) {
    line.clear();
    std::size_t n = 0;
    int c = std::getc(fork);
    if (c == EOF) {
        if (length) *length = 0;
        return std::ferror(fork) ? ioErr : eofErr;
    }
    while (c != EOF && c != '\r' && c != '\n') {
        if (n < max) line.push_back(static_cast<char>(c));
        ++n;
        c = std::getc(fork);
    }
    if (c == '\r') {
        const int next = std::getc(fork);
        if (next != '\n' && next != EOF) std::ungetc(next, fork);
    }
    if (length) *length = n;
    return (c == EOF && std::ferror(fork)) ? ioErr : noErr;
}

OSErr OpenServFile(int32_t kind, std::FILE **fork) {
    if (fork == nullptr) return paramErr;
    *fork = nullptr;
    const ServFileEntry *entry = findKind(kind);
    if (entry == nullptr) return paramErr;

    // The user's file first, then the copy shipped with the program at the same relative path.
    const std::string base = baseBelowMainDir(kind);
    const std::string relative = base + relativePosix(prefValue(entry->prefKey, entry->defaultPath));
    std::string identity;
    std::FILE *f = nullptr;
    if (MainDirC[0] != '\0' && !relative.empty()) {
        const std::string path = ResolvePathIgnoringCase(mainDirPosix() + relative);
        f = openRegular(path);
        if (f != nullptr) {
            identity = fileIdentity(path);
            openedName = path;
        }
    }
    if (f == nullptr) f = openShipped(relative, &identity);

    if (f == nullptr) {
        // Ask the user. A file inside the folder the stored path is relative to is remembered by its
        // relative path; one elsewhere is opened this time only (its bare name could name another
        // file of the folder).
        const std::string baseFolder = mainDirPosix() + base;
        std::string chosen;
        if (Nav_getServFile(kind, baseFolder, &chosen) != 1) return kServFileCancelled;
        chosen = fs::path(chosen).lexically_normal().string();
        f = openRegular(chosen);
        if (f == nullptr) return ioErr;
        identity = fileIdentity(chosen);
        openedName = chosen;
        char baseC[kPathSize];
        char rel[kPathSize] = "";
        if (PathCFromPosixPath(baseFolder, baseC) == noErr &&
            PathAfterMainDirC(baseC, chosen.c_str(), rel) == 1 && rel[0] != '\0')
            SetPrefString(entry->prefKey, rel);
    }

    if (kind == kServPlaces && identity != indexedIdentity) {
        buildPlacesIndex(f);
        indexedIdentity = identity;
    }
    *fork = f;
    return noErr;
}

int32_t AssignDIR(int32_t kind) {
    const char *prompt = nullptr;
    const char *key = nullptr;
    char *global = nullptr;
    std::string base = MainDirC;
    switch (kind) {
    case kDirSorg3D:
        prompt = "Message37";
        key = "F_sg3dm";
        global = QD3D_SorgLibC;
        base += SorgDirC;
        break;
    case kDirSorg:
        prompt = "Message36";
        key = "F_sgdir";
        global = SorgDirC;
        break;
    case kDirSorgPictures:
        prompt = "SMMesg11";
        key = "F_sgpic";
        global = PICT_SorgLibC;
        base += SorgDirC;
        break;
    default:
        return 0;
    }
    char rel[kPathSize] = "";
    for (;;) {
        std::string folder;
        if (NavStdGetFolder(&folder, prompt) != 1) return 0;
        folder = fs::path(folder).lexically_normal().string();
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // Strictly inside the base folder, with room for the final '/'.
        rel[0] = '\0';
        if (base.size() < kPathSize && PathAfterMainDirC(base.c_str(), folder.c_str(), rel) == 1 &&
            rel[0] != '\0' && std::strlen(rel) + 2 <= kPathSize)
            break;
        prompt = "Message41";
    }
    std::strcat(rel, "/");
    SetPrefString(key, rel);
    CopyTextField(global, rel, kPathSize);
    return 1;
}

void ServFiles_Reset() {
    NCity = 0;
    std::fill(std::begin(cityOff), std::end(cityOff), 0);
    indexedIdentity.clear();
    openedName.clear();
}
