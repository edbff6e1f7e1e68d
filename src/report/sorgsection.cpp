// The luminaire section of the report: the luminaire list with a row for each mirrored copy, the
// screens list, the installation page with the road installation data, and the plan picture.
#include "calc/direct.h"
#include "elementi/faces.h"
#include "elementi/sources.h"
#include "fGraf3D/3dSystems.h"
#include "platform/localized.h"
#include "report/elemrows.h"
#include "report/reportrun_internal.h"
#include "support/numeric.h"
#include "support/strings.h"
#include "support/unicode.h"
#include "support/units.h"
#include "wizards/rdef.h"

#include <cstring>
#include <vector>

namespace {

// The luminaires the lists show: every visible one (or, for the screens, every one), whatever is
// selected. The report describes the project as a whole: in the program a face or a luminaire is
// nearly always selected (a face to see its results), and a report cut down to it would leave out
// the luminaires that its own bill counts.
std::vector<int32_t> listed(bool visibleOnly) {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= NSorg; ++i)
        if (!visibleOnly || Sorg[i].vis) out.push_back(i);
    return out;
}

// The rows of luminaire i's mirror copies "x", "y" and "o", placed as the calculation places them:
// the copy's frame from its mirrored points moved by the copy's offset. The record itself and the
// model's points are not touched.
void mirroredRows(ReportRun &run, int32_t i, const std::string &label) {
    static constexpr const char *kSuffix[4] = {"", "x", "y", "o"};
    for (int32_t k = 1; k <= 3; ++k) {
        if (!SorgHasCopy(Sorg[i], k)) continue;
        SORG copy = Sorg[i];
        Point3D o, aim, orientation;
        SorgCopyFrame(copy, k, &o, &aim, &orientation);
        SetInvUCS(&copy.Bucs, &o, &aim, &orientation);
        std::string text;
        SorgRow2String(copy, o, aim, label + kSuffix[k], text, run.rtf, expLanguage);
        run.f += text;
        FSWriteCR(run.f, run.rtf);
    }
}

void screens(ReportRun &run) {
    WriteSectionHead(run, 3, 46, 17, 47);
    for (const int32_t i : listed(false)) {
        const SORG &s = Sorg[i];
        run.f += std::to_string(i);
        FSWriteTAB(run.f, run.rtf);
        char cat[256] = "";
        std::memcpy(cat, s.CATname, strnlen(s.CATname, sizeof s.CATname - 1));
        ctraslate2ASCII(cat, sizeof cat);
        RTFAppendMacRoman(run.f, cat, run.rtf);
        FSWriteTAB(run.f, run.rtf);
        RTFAppendText(run.f, ReportLayerName(s.layer, expLanguage), run.rtf);
        FSWriteTAB(run.f, run.rtf);
        const double values[8] = {s.Sleft[1] * cm2unit, rad2gra(s.Sleft[2]), rad2gra(s.Stop[2]),
                                  rad2gra(s.Srigh[2]),  rad2gra(s.Sbot[2]),  s.Sgrid[2] * cm2unit,
                                  s.Sgrid[0] * cm2unit, s.Sgrid[1] * cm2unit};
        for (int k = 0; k < 8; ++k) {
            if (k) FSWriteTAB(run.f, run.rtf);
            run.f += FormatFixed(values[k], 1);
        }
        FSWriteCR(run.f, run.rtf);
    }
}

std::string metres(float cm, int decimals) {
    return FormatFixed(cm * m2unit * 0.01, decimals);
}

void roadData(ReportRun &run) {
    int32_t road = 0;
    for (int32_t i = 1; i <= NFace && road == 0; ++i)
        if (Face[i].user == 8 || Face[i].user == 16) road = i;
    if (road == 0) return;
    const FACE &f = Face[road];
    FSWriteSTYLE(run.f, 18, run.rtf);
    std::string section;
    if (f.walkL > 0) section += "(" + metres(f.walkL, 2) + ")";
    for (int32_t k = 0; k < std::min(f.laneN, 64); ++k)
        section += "+" + metres(f.laneW, 2);
    if (f.walkR > 0) section += "(+" + metres(f.walkR, 2) + ")";
    point2decimalPoint(section.data(), decimalPoint);
    const std::string layout = platform::localizedString("RoadLayout" + std::to_string(RDEF.layout));
    const std::string values[8] = {
        section,
        layout,
        metres(RDEF.dist, 2),
        metres(RDEF.height, 2),
        metres(RDEF.shelf, 2),
        FormatFixed(RDEF.tilt, 0),
        MacRomanToUtf8(std::string_view(Sorg[0].model, strnlen(Sorg[0].model, 64))),
        MacRomanToUtf8(std::string_view(Sorg[0].Lmodel, strnlen(Sorg[0].Lmodel, 64)))};
    for (int k = 0; k < 8; ++k) {
        // The strings tables keep no trailing blank: one stands between the text and its value.
        const std::string label = ExpoText(92 + k);
        RTFAppendText(run.f, label, run.rtf);
        if (!label.empty() && label.back() != ' ') run.f += ' ';
        RTFAppendText(run.f, values[k], run.rtf);
        FSWriteTAB(run.f, run.rtf);
        FSWriteCR(run.f, run.rtf);
    }
}

} // namespace

void WriteSorgSection(ReportRun &run) {
    WriteSectionHead(run, 2, 42, 11, 53);
    for (const int32_t i : listed(true)) {
        std::string text;
        Element2String(3, i, text, run.rtf ? 1 : 0, expLanguage);
        run.f += text;
        FSWriteCR(run.f, run.rtf);
        mirroredRows(run, i, SorgRowLabel(i));
    }
    FSWriteNOSTYLE(run.f, run.rtf);
    if (FilterExpo[kExpoScreens]) screens(run);
    if (run.rtf) run.f += rtfP;
    FSWriteSTYLE(run.f, run.heading(3), run.rtf);
    RTFAppendText(run.f, ExpoText(vargoOK ? 14 : 64), run.rtf);
    FSWriteCR(run.f, run.rtf);
    if (FilterExpo[kExpoRoadData]) roadData(run);
    WritePictureParagraph(run, run.plan);
}
