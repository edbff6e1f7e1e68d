// quorvel-cli info FILE...: what kind of file each one is, told by its content (not its name), and
// its key figures, read with the program's own readers:
//   photometry        IES (and its version), CIBSE TM14 or EULUMDAT: the photometric figures
//   project           binary or plain text, its format level: the element counts, the passes
//   catalogue         binary (".srg") or plain text (".txc"), its format level: the luminaires
//   DXF               text (the entities, and those a luminaire body model draws) or binary
//   places            the city records
// A file of no kind the program reads is "unknown"; an empty one "empty". A file of a known kind
// that its reader refuses (a damaged project, a photometric file whose start shows its format but
// whose reader refuses it) prints "error: <reason>" and makes the command exit with 1.
#include "app/cli.h"

#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sorgmodel.h"
#include "elementi/sources.h"
#include "exchange/dxfread.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "persist/servfiles.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_text.h"
#include "photometry/photfile.h"
#include "photometry/sorgtext.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bytes of a file's start that tell its kind.
constexpr std::size_t kHeadBytes = 4096;
// Largest DXF text whose entities are counted, bytes.
constexpr std::size_t kMaxDxfBytes = std::size_t{64} << 20;
// The marker that opens a binary DXF file.
constexpr std::string_view kBinaryDxfMark = "AutoCAD Binary DXF";
// First line of the plain-text project and catalogue formats; the project's second line.
constexpr std::string_view kTextFormatMark = "QRVLvers";
constexpr std::string_view kTextProjectCounts = "NPunt";
// Characters of the plain-text catalogue's version line that are kept.
constexpr std::size_t kFirstLineMax = 255;

// What was learned of one file: its kind, "key: value" lines, or the reason its reader refused it.
struct Info {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> figures;
    std::string error;
    void add(const char *key, const std::string &value) { figures.emplace_back(key, value); }
    void add(const char *key, long long value) { add(key, std::to_string(value)); }
};

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;
FilePtr openRead(const std::string &path) {
    return FilePtr(OpenRegularFile(path), std::fclose);
}

std::string readHead(const std::string &path) {
    std::string head(kHeadBytes, '\0');
    FilePtr f = openRead(path);
    const std::size_t n = f ? std::fread(head.data(), 1, head.size(), f.get()) : 0;
    head.resize(n);
    return head;
}

// The first lines of the head (CR, LF or CR LF end a line), at most count of them; the last may be
// cut off by the end of the head.
std::vector<std::string_view> headLines(std::string_view head, std::size_t count) {
    std::vector<std::string_view> lines;
    while (!head.empty() && lines.size() < count) {
        const std::size_t end = head.find_first_of("\r\n");
        lines.push_back(head.substr(0, end));
        if (end == std::string_view::npos) break;
        head.remove_prefix(end + (head.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return lines;
}

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 'a' + 'A') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

bool number(std::string_view text, double *out) {
    text = TrimBlanks(text);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
    return !text.empty() && r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(*out);
}

// ---- Projects ----

void projectCounts(const std::string &path, Info *info) {
    std::string why;
    if (OpenProjectFile(path, &why) != 1) {
        info->error = why.empty() ? "the project cannot be opened" : why;
        return;
    }
    info->add("faces", NFace);
    info->add("holes", NHole);
    info->add("luminaires", NSorg);
    info->add("objects", NObjt);
    info->add("lines", NLin_);
    info->add("polylines", NPlin);
    info->add("groups", NGrup);
    info->add("cameras", NCamr);
    // The reflection passes of the project's calculation: those its results hold (the direct
    // component is not one), or, without results, those a calculation of it runs.
    info->add("reflection_passes", NReflex > 0 ? NReflex - 1 : std::max(MaxNReflex, 0));
    // Results that cover only the elements selected when they were calculated say so: a calc
    // command calculates such a project again.
    info->add("results", NReflex <= 0 ? "no" : CalcResults_Partial() ? "partial" : "yes");
    // The site and the moment its daylight is calculated for: the city ("-" when none was
    // chosen), the date and the solar hour in hours with a fraction (9.5 is half past nine).
    const std::string city(Place.Name, strnlen(Place.Name, sizeof Place.Name));
    info->add("site", city.empty() ? std::string("-") : MacRomanToUtf8(city));
    info->add("month", Place.month);
    info->add("day", Place.day);
    info->add("solar_hour", FormatFixed(Place.hour, 2));
}

void binaryProject(const std::string &path, const std::string &head, Info *info) {
    info->kind = "project (binary)";
    uint8_t version[5] = {};
    if (!GetMyVersionBytes(reinterpret_cast<const uint8_t *>(head.data()), head.size(), path, version)) {
        info->error = "not a project file this version can read";
        return;
    }
    info->add("format_level", version[3]);
    info->add("written_by", std::to_string(version[0]) + "." + std::to_string(version[1]) + "." +
                                std::to_string(version[2]) + "." + std::to_string(version[3]));
    projectCounts(path, info);
}

// ---- Catalogues ----

void binaryCatalogue(const std::string &path, int32_t version, Info *info) {
    info->kind = "catalogue (binary)";
    info->add("format_level", version);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    const auto records =
        ec || size < kCatalogueHeaderSize ? 0 : (size - kCatalogueHeaderSize) / kCatalogueRecordSize;
    info->add("luminaires", static_cast<long long>(records));
    // A catalogue cut short, or holding a record that is no luminaire, is damaged: info says so
    // rather than count the damage among the luminaires.
    if (const std::string damage = SorgCat_Damage(path.c_str()); !damage.empty()) {
        info->error = damage;
        return;
    }
    SORG s{};
    if (records > 0 && Sorg_Init(&s)) {
        if (Sorg_LoadFile(path.c_str(), "", 0, &s) == noErr) {
            char name[sizeof s.model];
            CopyTextField(name, s.model, sizeof name);
            info->add("first_luminaire", MacRomanToUtf8(name));
        }
        Sorg_Flush(&s);
    }
}

// The plain-text catalogue: its version line, then one luminaire block after the other.
void textCatalogue(const std::string &path, std::string_view firstLine, Info *info) {
    info->kind = "catalogue (plain text)";
    const std::size_t tab = firstLine.find('\t');
    double level = 0.0;
    if (tab != std::string_view::npos && number(firstLine.substr(tab + 1), &level))
        info->add("format_level", static_cast<long long>(level));
    FilePtr f = openRead(path);
    std::string line;
    SORG s{};
    if (!f || ServFile_ReadLine(f.get(), line, kFirstLineMax) != noErr || !Sorg_Init(&s)) {
        info->error = "the catalogue cannot be read";
        return;
    }
    // Each block is read and checked as the catalogue window's Open takes it: a block it would not
    // store is counted as refused, and the first refusal is the error.
    const std::string name = fs::path(path).filename().string();
    long long blocks = 0, refused = 0;
    ReadError first;
    for (int32_t number = 1;; ++number) {
        // Each block from a fresh record, as the import reads it.
        Sorg_Flush(&s);
        if (!Sorg_Init(&s)) {
            info->error = "there is not enough memory to read the catalogue";
            return;
        }
        const TextCatalogueBlock b = SorgCat_ReadTextBlock(f.get(), name, number, &s);
        if (!b.found) break;
        if (b.taken) {
            ++blocks;
        } else {
            ++refused;
            first.fail(b.refusal);
        }
        if (b.status != noErr) break;
    }
    Sorg_Flush(&s);
    info->add("luminaires", blocks);
    if (refused > 0) {
        info->add("refused", refused);
        info->error = first.message();
    }
}

// ---- DXF ----

void dxfText(const std::string &path, Info *info) {
    info->kind = "DXF";
    std::string text;
    if (ReadWholeFile(path, text, kMaxDxfBytes) != noErr) {
        info->error = "the drawing is too large to be counted or cannot be read";
        return;
    }
    // The drawing ends at its end marker; bytes after it are counted, not read.
    const std::size_t marker = DxfEofMarkerEnd(text.data(), text.size());
    long long after = 0;
    if (marker != kDxfNoEofMarker) {
        if (DxfHoldsMoreThanBlanks(text.data(), marker, text.size()))
            after = static_cast<long long>(text.size() - marker);
        text.resize(marker);
    }
    // What a luminaire body model would draw of it (its readers take the text their own way).
    SorgBodyModel model;
    const int32_t modelStatus = ReadSorgBodyModel(text, &model);
    uppercase(text.data());
    DxfText t{text.data(), text.size()};
    long long entities = 0;
    if (STRLook4Entities(&t) == kDxfEntitiesFound) {
        char name[kDxfLineSize];
        for (;;) {
            const int32_t r = DxfNextEntity(&t, name);
            if (r == kDxfDamaged) {
                info->error = "the ENTITIES section is damaged";
                return;
            }
            if (r != kDxfLineTaken || std::strcmp(name, "ENDSEC") == 0 || std::strcmp(name, "EOF") == 0)
                break;
            // The vertices of a polyline and its end belong to it.
            if (std::strcmp(name, "VERTEX") != 0 && std::strcmp(name, "SEQEND") != 0) ++entities;
        }
    }
    info->add("entities", entities);
    info->add("body_model_entities",
              modelStatus == kSorgModelFound ? static_cast<long long>(model.entities.size()) : 0);
    if (after > 0) info->add("bytes_after_end_marker", after);
    if (marker == kDxfNoEofMarker)
        info->error = "the drawing ends before its end marker (a group 0 EOF): it is cut short";
}

// ---- Places ----

// A places file's record starts with a name, a latitude and a month line, then a line of the
// hourly direct irradiances.
bool looksLikePlaces(std::string_view head) {
    const std::vector<std::string_view> lines = headLines(head, 4);
    double latitude = 0.0;
    if (lines.size() < 4 || !number(lines[1].substr(0, lines[1].find_first_of(" \t")), &latitude) ||
        std::fabs(latitude) > 90.0)
        return false;
    std::string_view values = lines[3];
    int count = 0;
    while (!values.empty()) {
        const std::size_t tab = values.find('\t');
        double v = 0.0;
        if (!number(values.substr(0, tab), &v) || v < 0.0) return false;
        ++count;
        if (tab == std::string_view::npos) break;
        values.remove_prefix(tab + 1);
    }
    return count == kPlacesHourValues;
}

void places(const std::string &path, std::string_view head, Info *info) {
    info->kind = "places";
    FilePtr f = openRead(path);
    int32_t offsets[kMaxCities + 2];
    int32_t lastLines = 0;
    const int32_t cities = f ? ServFile_IndexPlaces(f.get(), offsets, &lastLines) : -1;
    if (cities < 0) {
        info->error = "the places file cannot be read";
        return;
    }
    info->add("cities", cities);
    // The last city cut short: what the program would read of it is not that city's data.
    if (cities > 0 && lastLines < kPlacesRecordLines)
        info->error = "it is cut short inside city " + std::to_string(cities) + ": its record has " +
                      std::to_string(lastLines) + " of its " + std::to_string(kPlacesRecordLines) + " lines";
    if (cities == kMaxCities) info->add("cities_read_at_most", kMaxCities);
    info->add("first_city", MacRomanToUtf8(TrimBlanks(headLines(head, 1)[0])));
}

// ---- Photometry ----

// The photometric readers' figures of the file; false when it is none. A file whose start shows a
// photometric format (PhotFile_KindOfContent) but that its reader refuses is a damaged one: its
// reader's reason is the error.
bool photometry(const std::string &path, Info *info) {
    int ok = 0;
    const std::string report = PhotFile_Report(path.c_str(), &ok);
    if (!ok && PhotFile_KindOfContent(path.c_str()) == kPhotFileUnknown) return false;
    info->kind = "photometry";
    for (std::string_view rest = report; !rest.empty();) {
        const std::size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos || line.substr(0, colon) == "file") continue;
        if (line.substr(0, colon) == "error") {
            info->error = std::string(line.substr(colon + 2));
            continue;
        }
        info->add(std::string(line.substr(0, colon)).c_str(), std::string(line.substr(colon + 2)));
    }
    return true;
}

// ---- The kind ----

Info infoOf(const std::string &path, std::uintmax_t size) {
    Info info;
    if (size == 0) {
        info.kind = "empty";
        return info;
    }
    const std::string head = readHead(path);
    const std::vector<std::string_view> lines = headLines(head, 2);
    int32_t recordSize = 0;
    if (head.rfind(kBinaryDxfMark, 0) == 0) {
        info.kind = "DXF (binary)";
    } else if (!head.empty() && static_cast<uint8_t>(head[0]) == kProjectMark) {
        binaryProject(path, head, &info);
    } else if (const int32_t version = CheckSorgCatalogResFork(path.c_str(), &recordSize); version > 0) {
        binaryCatalogue(path, version, &info);
    } else if (head.rfind(kTextFormatMark, 0) == 0) {
        if (lines.size() > 1 && lines[1].rfind(kTextProjectCounts, 0) == 0) {
            info.kind = "project (plain text)";
            const std::size_t tab = lines[0].find('\t');
            double level = 0.0;
            if (tab != std::string_view::npos && number(lines[0].substr(tab + 1), &level))
                info.add("format_level", static_cast<long long>(level));
            projectCounts(path, &info);
        } else {
            textCatalogue(path, lines[0], &info);
        }
    } else if (lines.size() > 1 && TrimBlanks(lines[0]) == "0" &&
               sameLetters(TrimBlanks(lines[1]), "SECTION")) {
        dxfText(path, &info);
    } else if (looksLikePlaces(head)) {
        places(path, head, &info);
    } else if (!photometry(path, &info)) {
        info.kind = "unknown";
    }
    return info;
}

} // namespace

int cliInfo(const CliArgs &args) {
    std::vector<std::string> files;
    for (const std::string &arg : args) {
        if (arg.size() > 1 && arg[0] == '-') return cliUnknownOption("info", arg);
        files.push_back(arg);
    }
    if (files.empty()) return cliCommandUsage("info", stderr);
    int status = 0;
    for (const std::string &name : files) {
        std::error_code ec;
        const fs::path path(name);
        std::printf("file: %s\n", name.c_str());
        // A folder, a device or a pipe is named as such, as every command names it.
        OSErr opened = noErr;
        if (std::FILE *f = OpenRegularFile(name, &opened)) std::fclose(f);
        const auto size = opened == noErr ? fs::file_size(path, ec) : 0;
        if (opened != noErr || ec) {
            std::printf("error: %s\n\n", NotReadableReason(name, opened == noErr ? ioErr : opened).c_str());
            status = 1;
            continue;
        }
        std::printf("size_bytes: %llu\n", static_cast<unsigned long long>(size));
        std::printf("extension: %s\n", path.extension().string().c_str());
        const Info info = infoOf(name, size);
        std::printf("kind: %s\n", info.kind.c_str());
        for (const auto &[key, value] : info.figures)
            std::printf("%s: %s\n", key.c_str(), value.c_str());
        if (!info.error.empty()) {
            std::printf("error: %s\n", info.error.c_str());
            status = 1;
        }
        std::printf("\n");
    }
    std::fflush(stdout);
    return status;
}
