// The report run: template, title, model size, site section, the sections in their order, the
// end of the document, saving, and the summary file (see reportrun.h).
#include "report/reportrun.h"

#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "persist/servfiles.h"
#include "persist/undo.h"
#include "report/cables.h"
#include "report/exportdlg.h"
#include "report/placeholders.h"
#include "report/pricefiles.h"
#include "report/projtexts.h"
#include "report/reportrun_internal.h"
#include "report/roadtables.h"
#include "shell/globals.h"
#include "shell/document.h"
#include "support/prefs.h"
#include "support/savefile.h"
#include "support/strings.h"
#include "support/textfile.h"
#include "support/unicode.h"
#include "support/units.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

namespace {

// A template larger than this is not a report template.
constexpr std::size_t kMaxTemplateBytes = 64u << 20;

// The style slots and the names the template's stylesheet gives them.
constexpr const char *kStyleNames[22] = {
    "Heading", "heading 1", "heading 2", "heading 3",  "heading 4", "SITO",   "COLORI",  "PUNTI",
    "COMPUTO", "SUPERFICI", "APERTURE",  "SORGENTI",   "OGGETTI",   "LINEE",  "QUALITA", "Normal",
    "CONSUMI", "SCHERMI",   "IMPIANTO",  "TELECAMERA", "TUNNEL1",   "TUNNEL2"};

// Agent "-" becomes the name of the report's folder, without a leading "12-" numbering.
void designerDefault(const std::string &folder) {
    if (std::strcmp(Agent, "-") != 0) return;
    std::string name = std::filesystem::path(folder).filename().string();
    if (name.empty()) name = std::filesystem::path(folder).parent_path().filename().string();
    if (name.empty()) return;
    const std::size_t dash = name.find('-');
    if (std::isdigit(static_cast<unsigned char>(name[0])) && dash != std::string::npos)
        name.erase(0, dash + 1);
    Utf8ToMacRomanC(name, Agent, sizeof Agent);
}

// The report language's template, or the built-in one when it cannot be read.
std::string readTemplate() {
    std::string bytes;
    if (expLanguage >= 0 && expLanguage < kReportLanguages)
        bytes = ReadServiceFileBytes(kServReportTemplate + expLanguage, kMaxTemplateBytes);
    if (bytes.find('}') == std::string::npos) bytes = kBuiltinReportTemplate;
    return bytes;
}

void writeTemplate(ReportRun &run) {
    const std::string bytes = readTemplate();
    const std::string_view text(bytes.data(), bytes.rfind('}'));
    RTFStyles_Reset();
    const std::size_t limit = bytes.size() >= 8 ? bytes.size() - 8 : 0;
    for (int slot = 0; slot < 22; ++slot)
        RTFfillStyles(text, slot, kStyleNames[slot], limit);
    RTFTranslateCtrlChars(text, run.f, run.view);
}

void modelSize(ReportRun &run) {
    Point3D lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Point3D hi{-lo.x, -lo.y, -lo.z};
    bool any = false;
    auto add = [&](int32_t n) {
        const Point3D &p = WorldPointOrOrigin(n);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        any = true;
    };
    for (int32_t i = 1; i <= NFace; ++i)
        for (int k = 1; k <= std::min<int>(Face[i].vertices[0], kFaceMaxVertices); ++k)
            add(Face[i].vertices[k]);
    for (int32_t m = 1; m <= NMini; ++m) {
        const MINI &mf = Mini[m];
        if (mf.ownT != 4) continue;
        for (const uint16_t n : {mf.n1, mf.n2, mf.n3, mf.n4})
            add(n);
    }
    const Point3D d = any ? Point3D{hi.x - lo.x, hi.y - lo.y, hi.z - lo.z} : Point3D{0, 0, 0};
    FSWriteSTYLE(run.f, run.heading(2), run.rtf);
    RTFAppendText(run.f, ExpoText(9), run.rtf);
    run.f += " (X, Y, Z): " + FormatFixed(d.x * 0.01, 2) + " x " + FormatFixed(d.y * 0.01, 2) + " x " +
             FormatFixed(d.z * 0.01, 2) + " m";
    FSWriteCR(run.f, run.rtf);
    FSWriteNOSTYLE(run.f, run.rtf);
}

std::string summaryField(std::string s) {
    for (char &c : s)
        if (c == '\t' || c == '\r' || c == '\n') c = ' ';
    return s;
}

std::string macText(const char *t, std::size_t size) {
    return MacRomanToUtf8(std::string_view(t, strnlen(t, size)));
}

} // namespace

int32_t ReportPictureScale(const ReportPicture &pic) {
    if (pic.empty()) return 100;
    constexpr double kTwipsPerPixel = 20;
    const double fit = std::min(kReportPictureMaxWidthTwips / (pic.width * kTwipsPerPixel),
                                kReportPictureMaxHeightTwips / (pic.height * kTwipsPerPixel));
    return std::clamp(static_cast<int32_t>(std::floor(fit * 100)), 1, 100);
}

void WritePictureParagraph(ReportRun &run, const ReportPicture &pic) {
    FSWriteSTYLE(run.f, 15, run.rtf);
    if (run.rtf) {
        if (!pic.empty()) {
            RTFWritePNG(run.f, pic, ReportPictureScale(pic));
            run.f += " \\qc ";
        } else {
            run.f += " \\qc PICTURE";
        }
    }
    FSWriteCR(run.f, run.rtf);
}

void WriteSectionHead(ReportRun &run, int level, int32_t title, int slot, int32_t header) {
    FSWriteSTYLE(run.f, run.heading(level), run.rtf);
    FSWriteTABcstr(run.f, run.rtf, ExpoText(title));
    FSWriteCR(run.f, run.rtf);
    FSWriteSTYLE(run.f, slot, run.rtf);
    FSWriteUNDERLINE(run.f, run.rtf);
    FSWriteTABcstr(run.f, run.rtf, ExpoText(header));
    FSWriteFORMAToff(run.f, run.rtf);
    FSWriteCR(run.f, run.rtf);
}

void WriteSiteSection(ReportRun &run) {
    ReportFile &f = run.f;
    FSWriteSTYLE(f, 5, run.rtf);
    FSWriteTABcstr(f, run.rtf, ExpoText(21));
    FSWriteCR(f, run.rtf);
    FSWriteUNDERLINE(f, run.rtf);
    FSWriteTABcstr(f, run.rtf, ExpoText(22));
    FSWriteFORMAToff(f, run.rtf);
    FSWriteCR(f, run.rtf);
    const double whole = std::floor(Place.hour);
    const double hour = whole + 0.6 * (Place.hour - whole);
    const double perUnit = mq2unit > 0 ? mq2unit : 1.0f;
    RTFAppendMacRoman(f, std::string_view(Place.Name, strnlen(Place.Name, sizeof Place.Name)), run.rtf);
    const std::string cells[7] = {FormatFixed(Place.latitude, 2),       std::to_string(Place.day),
                                  std::to_string(Place.month),          FormatFixed(hour, 2),
                                  FormatFixed(Sun.powSun / perUnit, 0), FormatFixed(Sun.powSky / perUnit, 0),
                                  FormatFixed(100.0 * Place.albedo, 0)};
    for (const std::string &c : cells) {
        FSWriteTAB(f, run.rtf);
        f += c;
    }
    FSWriteCR(f, run.rtf);
    FSWriteNOSTYLE(f, run.rtf);
}

ReportBuilt BuildProjectReport(const ReportOptions &options, const std::string &reportFolder) {
    // Every text of the report in the report's language, the texts taken by key too.
    const ReportLanguageScope language;
    designerDefault(reportFolder);
    expCurrency = ReportCurrencyColumn(expLanguage);
    LoadWireTable();
    RTFfragmentsInit();
    ReportRun run;
    run.rtf = options.rtf;
    run.view = options.view;
    run.plan = options.plan;
    run.result = options.result;
    if (run.rtf) writeTemplate(run);
    const std::size_t sectionsStart = run.f.size();

    run.headingLine(1, ExpoText(10));
    FSWriteNOSTYLE(run.f, run.rtf);
    modelSize(run);
    if (FilterExpo[kExpoSite]) WriteSiteSection(run);
    WriteElementSections(run);
    if (FilterExpo[kExpoSorg] && NSorg > 0) WriteSorgSection(run);
    if (FilterExpo[kExpoRoadTables]) RTFroadExport(run.f, run.rtf ? 1 : 0);
    if (FilterExpo[kExpoQuality]) WriteQualitySection(run);
    if (FilterExpo[kExpoTunnel]) WriteTunnelSection(run);
    WriteBill(run);

    FSWriteNOSTYLE(run.f, run.rtf);
    FSWriteSTYLE(run.f, 15, run.rtf);
    if (run.rtf) {
        // A figure wider than the template's fixed stops would push every later figure of its
        // row one column to the right: each tabbed table gets stops from its widest texts.
        RTFTabStopsFromWidest(run.f, sectionsStart);
        run.f += "}";
    }
    ReportBuilt built;
    built.text = std::move(run.f);
    if (!run.rtf) std::replace(built.text.begin(), built.text.end(), '\r', '\n');
    built.grandTotal = run.G;
    built.currencyName = run.currencyName;
    return built;
}

int32_t WriteProjectReport(const std::string &path, const ReportOptions &options, std::string *error) {
    const std::string folder = std::filesystem::absolute(std::filesystem::path(path)).parent_path().string();
    ReportBuilt built;
    try {
        built = BuildProjectReport(options, folder);
    } catch (const std::bad_alloc &) {
        if (error) *error = "there is not enough memory for the report";
        return memFullErr;
    }
    const OSErr status = SaveFile_WriteBytes(path, built.text.data(), built.text.size());
    if (status != noErr) {
        if (error) *error = SaveFile_FailureEnglish(path, status);
        return status;
    }
    AppendSummaryRecord(built.grandTotal, built.currencyName);
    return 0;
}

int32_t ExportAllTEXT(const std::string &path, ReportOptions options,
                      const std::function<void(ReportOptions *)> &prepare) {
    const std::string folder = std::filesystem::absolute(std::filesystem::path(path)).parent_path().string();
    designerDefault(folder);
    if (ExportDlg() != 1) return 1;
    if (prepare) prepare(&options);
    std::string error;
    const int32_t status = WriteProjectReport(path, options, &error);
    if (status == 0) FileToSave(1);
    return status;
}

OSErr AppendSummaryRecord(double grandTotal, const std::string &currencyName) {
    char relative[kPrefValueSize] = "";
    if (GetPrefString("F_sumry", relative) != noErr || relative[0] == 0 || MainDirC[0] == 0) return fnfErr;
    const std::string path = MacRomanToUtf8(MainDirC) + MacRomanToUtf8(relative);
    std::string bytes;
    const OSErr read = ReadWholeFile(path, bytes, kMaxTemplateBytes);
    if (read != noErr && read != fnfErr) return read;
    const std::string project =
        OpnFileRef.empty() ? std::string(WindTitle()) : std::filesystem::path(OpnFileRef).filename().string();
    bytes += "\r" + summaryField(project) + "\t" + summaryField(macText(Agent, sizeof Agent)) + "\t" +
             summaryField(macText(Customer, sizeof Customer)) + "\t" +
             summaryField(macText(Reference, sizeof Reference)) + "\t" + ReportDate();
    if (grandTotal > 0) {
        // The conversion table has a factor per currency column; a column without one converts by 1.
        const double factor =
            expCurrency >= 0 && expCurrency < totCurrency ? CurrencyConversion[expCurrency] : 1.0f;
        bytes += "\t" + summaryField(currencyName) + "\t" + FormatFixed(grandTotal, 0) + "\t" +
                 FormatFixed(grandTotal * factor, 0);
    }
    return SaveFile_WriteBytes(path, bytes.data(), bytes.size());
}

ReportPicture ReadReportPicture(const std::string &path) {
    static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::size_t kMaxPictureBytes = 32u << 20;
    constexpr uint32_t kMaxSide = 20000;
    ReportPicture pic;
    std::string bytes;
    if (path.empty() || ReadWholeFile(path, bytes, kMaxPictureBytes) != noErr || bytes.size() < 24)
        return pic;
    if (std::memcmp(bytes.data(), kPngSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) return pic;
    auto be32 = [&bytes](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + k]);
        return v;
    };
    const uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return pic;
    pic.png = std::move(bytes);
    pic.width = static_cast<int32_t>(w);
    pic.height = static_cast<int32_t>(h);
    return pic;
}
