// One photometric file into a luminaire record, and its report (see photfile.h).
#include "photometry/photfile.h"

#include "photometry/eulumdat.h"
#include "photometry/ies.h"
#include "photometry/photalert.h"
#include "photometry/photconv.h"
#include "photometry/phottext.h"
#include "photometry/summary.h"
#include "support/strings.h"
#include "support/textfile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr int kAllNames = kNameMaker | kNameNumber | kNameLabel | kNameLamp;
constexpr int kLdtNames = kNameMaker | kNameNumber | kNameLabel; // lamp type not in the name
constexpr int kSilentIes = -1; // the readers' alert arguments that show nothing
constexpr int kSilentLdt = 0;

bool endsWith(const std::string &s, const char *suffix) {
    const std::size_t n = std::strlen(suffix);
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// A whole number alone on its line (blanks around it allowed).
bool wholeNumberLine(std::string_view line) {
    line = TrimBlanks(line);
    int v = 0;
    const auto r = std::from_chars(line.data(), line.data() + line.size(), v);
    return !line.empty() && r.ec == std::errc() && r.ptr == line.data() + line.size();
}

// Whether the lines after the first are those a EULUMDAT header begins with: the type indicator,
// the symmetry indicator and the C-plane count, each a whole number on its own line (whatever its
// value: a damaged header is still a EULUMDAT header).
bool eulumdatHeader(PhotText t) {
    constexpr int kNumberLines = 3;
    char line[256];
    if (PhotText_Line(&t, line, sizeof line) != noErr) return false; // the company line
    for (int k = 0; k < kNumberLines; ++k)
        if (PhotText_Line(&t, line, sizeof line) != noErr || !wholeNumberLine(line)) return false;
    return true;
}

// Whether a line is an IES TILT line without a file name: blanks, "TILT", blanks, '=', blanks, NONE
// or INCLUDE (any case), and nothing else but blanks.
bool tiltLine(const char *line) {
    const auto blanks = [](const char *p) {
        while (*p == ' ' || *p == '\t' || *p == '\r')
            ++p;
        return p;
    };
    const auto word = [](const char *p, const char *w) {
        for (; *w; ++p, ++w)
            if (std::toupper(static_cast<unsigned char>(*p)) != *w) return static_cast<const char *>(nullptr);
        return p;
    };
    const char *p = word(blanks(line), "TILT");
    if (!p || *(p = blanks(p)) != '=') return false;
    p = blanks(p + 1);
    const char *end = word(p, "NONE");
    if (!end) end = word(p, "INCLUDE");
    return end && *blanks(end) == '\0';
}

// What the start of the file says it is: the IES keyword line (or, in a file of 1986 without it, a
// TILT line among the first lines), TM14's "CIBSE/1", or a EULUMDAT header.
PhotFileKind kindOfContent(const char *path) {
    // The first few kilobytes tell; the reader loads the whole file afterwards.
    constexpr std::size_t kSniffBytes = 4096;
    // Only a regular file is opened: opening a named pipe would wait for a writer for ever.
    PhotText t;
    std::FILE *f = OpenRegularFile(path);
    if (!f) return kPhotFileUnknown;
    t.data.resize(kSniffBytes);
    t.data.resize(std::fread(t.data.data(), 1, kSniffBytes, f));
    std::fclose(f);
    if (t.data.compare(0, 3, "\xEF\xBB\xBF") == 0) t.data.erase(0, 3);
    const PhotText start = t;
    char line[256];
    bool first = true;
    while (PhotText_Line(&t, line, sizeof line) == noErr) {
        const char *p = line;
        while (*p == ' ' || *p == '\t' || *p == '"')
            ++p;
        if (!*p) continue;
        char head[16] = {};
        for (int i = 0; i < 15 && p[i]; ++i)
            head[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(p[i])));
        if (first && std::strncmp(p, "CIBSE/1", 7) == 0) return kPhotFileTM14;
        if (first && (std::strncmp(head, "IESNA", 5) == 0 || std::strncmp(head, "IES:LM-63", 9) == 0))
            return kPhotFileIES;
        if (tiltLine(line)) return kPhotFileIES;
        first = false;
    }
    return eulumdatHeader(start) ? kPhotFileLDT : kPhotFileUnknown;
}

std::string iesFormatText(const IesRecord &r) {
    switch (r.format) {
    case kIesFormat1986:
        return "IES LM-63-1986";
    case kIesFormatTM14:
        return "CIBSE TM14";
    default:
        return std::string("IES ") + r.version;
    }
}

const char *cieClassText(int32_t c) {
    switch (c) {
    case kCIEDirect:
        return "direct";
    case kCIESemiDirect:
        return "semi-direct";
    case kCIEGeneralDiffuse:
        return "general diffuse";
    case kCIESemiIndirect:
        return "semi-indirect";
    case kCIEIndirect:
        return "indirect";
    default:
        return "n/a";
    }
}

} // namespace

bool PhotFile_Possible(const SORG *s, std::string *why) {
    if (!Sorg_CheckPhotometry(s, why)) return false;
    PhotometricSummary sum{};
    Sorg_CalcData(s, &sum);
    const double most = kPhotMostLightOutput * 100.0;
    if (sum.efficiency <= most) return true;
    if (why)
        *why = "its table gives " + FormatFixed(sum.efficiency, 0) + " % of its lamps' light, at most " +
               FormatFixed(most, 0) + " %";
    return false;
}

PhotFileKind PhotFile_KindOfContent(const char *path) {
    return kindOfContent(path);
}

void Photometry_Reset() {
    IE_Reset();
    ED_Reset();
    PhotAlert_Reset();
    Sorg_ResetTables();
}

PhotFileKind PhotFile_KindOfName(const char *path) {
    std::string name(path);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (endsWith(name, ".ies")) return kPhotFileIES;
    if (endsWith(name, ".tml")) return kPhotFileTM14;
    if (endsWith(name, ".ldt") || endsWith(name, ".eld") || endsWith(name, ".elx")) return kPhotFileLDT;
    return kPhotFileUnknown;
}

PhotFileKind PhotFile_Load(const char *path, SORG *s, std::string *format, std::string *error,
                           std::vector<IesKeyword> *keywords) {
    if (keywords) keywords->clear();
    IE_Flush(&IEData);
    ED_Flush(&EDData);
    // The file is converted into a copy of s and reaches s only once its numbers have been found
    // possible, so a refused file leaves s as it was (and the fields a conversion does not write
    // keep their values).
    // A folder, a device or a pipe is refused in the words every reader uses (and a pipe is never
    // waited on).
    OSErr opened = noErr;
    if (std::FILE *f = OpenRegularFile(path, &opened)) {
        std::fclose(f);
    } else {
        PhotAlert_Reset();
        PhotAlert_Set("SMErr4", NotReadableReason(path, opened), 1);
        *error = PhotLastAlert.text;
        return kPhotFileUnknown;
    }
    SORG scratch{};
    if (!Sorg_Init(&scratch)) {
        *error = "not enough memory";
        return kPhotFileUnknown;
    }
    Sorg_CopyContents(s, &scratch);
    PhotFileKind kind = kindOfContent(path);
    if (kind == kPhotFileUnknown) kind = PhotFile_KindOfName(path);

    auto fromIes = [&](PhotFileKind k) {
        IESNA2Sorg(&IEData, &scratch, kAllNames);
        *format = iesFormatText(IEData);
        if (keywords) *keywords = IEData.keywords;
        IE_Flush(&IEData);
        return k;
    };
    auto fromLdt = [&]() {
        EULUM2Sorg(&EDData, 0, &scratch, kLdtNames);
        *format = "EULUMDAT";
        ED_Flush(&EDData);
        return kPhotFileLDT;
    };

    // The readers are silent: the callers (the command line's reports, the wizards' parameter
    // files) say the one reason *error gives, so it is never told twice.
    PhotFileKind read = kPhotFileUnknown;
    switch (kind) {
    case kPhotFileIES:
        if (IE_ReadFile(path, &IEData, kSilentIes, kAllNames)) read = fromIes(kPhotFileIES);
        break;
    case kPhotFileTM14:
        if (TM_ReadFile(path, &IEData, kSilentIes)) read = fromIes(kPhotFileTM14);
        break;
    case kPhotFileLDT:
        if (ED_ReadFile(path, &EDData, kSilentLdt)) read = fromLdt();
        break;
    default:
        // Nothing tells: a keyword-less 1986 IES file, else EULUMDAT.
        if (IE_ReadFile(path, &IEData, kSilentIes, kAllNames))
            read = fromIes(kPhotFileIES);
        else if (ED_ReadFile(path, &EDData, kSilentLdt))
            read = fromLdt();
        else {
            PhotAlert_Reset();
            PhotAlert_Set("SMErr10", "not an IES, TM14 or EULUMDAT file", 0);
        }
        break;
    }
    std::string why;
    if (read != kPhotFileUnknown && !PhotFile_Possible(&scratch, &why)) {
        PhotAlert_Set(
            "SMErr10",
            PhotMsg({"The photometric file gives numbers no luminaire can have (", why, "): ", path}), 0);
        read = kPhotFileUnknown;
    }
    if (read == kPhotFileUnknown) {
        if (keywords) keywords->clear();
        *error =
            PhotLastAlert.text.empty() ? std::string("not a readable photometric file") : PhotLastAlert.text;
    } else {
        Sorg_CopyContents(&scratch, s);
    }
    Sorg_Flush(&scratch);
    return read;
}

std::string PhotFile_Report(const char *path, int *ok) {
    std::string out = std::string("file: ") + path + "\n";
    SORG s{};
    if (!Sorg_Init(&s)) {
        *ok = 0;
        return out + "error: not enough memory\n\n";
    }
    std::string format, error;
    const PhotFileKind kind = PhotFile_Load(path, &s, &format, &error);
    if (kind == kPhotFileUnknown) {
        Sorg_Flush(&s);
        *ok = 0;
        return out + "error: " + error + "\n\n";
    }
    PhotometricSummary sum{};
    Sorg_CalcData(&s, &sum);
    float peak = 0.0f;
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(&s, c);
        for (int g = 0; g < kCandGammas; ++g)
            peak = std::max(peak, row[g]);
    }
    out += "format: " + format + "\n";
    out += "lamps: " + std::to_string(s.Lnum) + "\n";
    out += "lamp_flux_lm: " + FormatFixed(static_cast<double>(s.lumen) * s.Lnum, 1) + "\n";
    out += "luminaire_flux_lm: " + FormatFixed(sum.cumFlux[kCum0to180], 1) + "\n";
    out += "max_cd_per_klm: " + FormatFixed(peak, 1) + "\n";
    out += "lor_percent: " + FormatFixed(sum.efficiency, 1) + "\n";
    out += std::string("cie_flux_class: ") + cieClassText(sum.cieClass) + "\n\n";
    Sorg_Flush(&s);
    *ok = 1;
    return out;
}
