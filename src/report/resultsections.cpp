// The quality section of the report: the illuminance summary of one reference surface (the road
// figures when that surface is a road) and the picture of the result view.
#include "calc/calcsettings.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "platform/localized.h"
#include "report/reportrun_internal.h"
#include "results/cellaccess.h"
#include "results/modemap.h"
#include "results/road.h"
#include "results/statistics.h"
#include "results/surfaceview.h"
#include "support/colour.h"
#include "support/strings.h"

#include <algorithm>
#include <limits>

namespace {

// Which face cells count: two corners along an edge, three or four corners, the diagonal pair
// 2 and 4 (codes 3, 6, 7 and 9 or more).
bool cellCounts(int32_t code) {
    return code == 3 || code == 6 || code == 7 || code >= 9;
}

int16_t clampedWord(int32_t v) {
    return static_cast<int16_t>(std::clamp<int32_t>(v, 0, std::numeric_limits<int16_t>::max()));
}

// The road figures' text, a line per paragraph with its tabs as the report's tabs.
void roadLines(ReportRun &run, int32_t face) {
    float Em[kRoadObserversMax + 1] = {}, Lm[kRoadObserversMax + 1] = {};
    float Uo[kRoadObserversMax + 1] = {}, Ul[kRoadObserversMax + 1] = {}, TI[kRoadObserversMax + 1] = {};
    float Emin = 0, Emax = 0, Lmin = 0, Lmax = 0;
    if (ResultValue_RoadCalc(face, Em, &Emin, &Emax, Lm, &Lmin, &Lmax, Uo, Ul, TI) != 0) return;
    for (float *v : {&Emin, &Emax, &Lmin, &Lmax})
        *v *= resultMULT;
    for (int k = 0; k <= kRoadObserversMax; ++k) {
        Em[k] *= resultMULT;
        Lm[k] *= resultMULT;
    }
    // Built as plain lines and written piece by piece, so that the texts are escaped like every
    // other text of the report.
    std::string text;
    ResultValue_RoadToCString(face, Em, Emin, Emax, Lm, Lmin, Lmax, Uo, Ul, TI, &text, 0);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\t' && text[i] != '\r') continue;
        RTFAppendText(run.f, std::string_view(text).substr(start, i - start), run.rtf);
        if (i < text.size() && text[i] == '\t')
            FSWriteTAB(run.f, run.rtf);
        else
            FSWriteCR(run.f, run.rtf);
        start = i + 1;
    }
}

// The surface's cell of the lux line: its number, and on the lower side the report's "Face %d,
// lower side" as the result view's caption says it, so that the figures of a side that may well
// be unlit are not read as those of the lit one.
std::string surfaceCell(int32_t face, bool lowerSide) {
    const std::string number = std::to_string(face);
    if (!lowerSide) return number;
    std::string text = ExpoText(31);
    const std::size_t at = text.find("%d");
    if (at == std::string::npos) return number + ", " + text;
    return text.replace(at, 2, number);
}

void luxLine(ReportRun &run, int32_t face, int32_t sideOffset) {
    const FACE &f = Face[face];
    // The probe's rectangle becomes the face's whole grid and stays so after the report.
    resultR[0] = resultR[1] = 1;
    resultR[2] = clampedWord(f.columns);
    resultR[3] = clampedWord(f.rows);
    ResultArray stats;
    ResetResultArray(f.user, &stats);
    int32_t count = 0;
    for (int32_t r = 1; r <= f.rows; ++r)
        for (int32_t c = 1; c <= f.columns; ++c) {
            const int32_t cell = f.offset + f.columns * (r - 1) + c;
            if (cell < 1 || static_cast<std::size_t>(cell) >= FaceMask.size() || !cellCounts(FaceMask[cell]))
                continue;
            CGDC value;
            ResultValue_Set(f.user, cell, sideOffset, &value, &stats);
            ++count;
        }
    if (count == 0) return;
    ResultSlot sum = stats[0];
    if (f.user != 1 && f.user != 2) {
        sum.r += stats[1].r;
        sum.g += stats[1].g;
        sum.b += stats[1].b;
    }
    const double Eavg =
        resultMULT * CGDCLuminance(static_cast<float>(sum.r / count), static_cast<float>(sum.g / count),
                                   static_cast<float>(sum.b / count));
    const double Emin = resultMULT * stats[2].r, Emax = resultMULT * stats[2].g;
    const double r1 = Eavg > 0 ? Emin * 100 / Eavg : 0, r2 = Emax > 0 ? Emin * 100 / Emax : 0,
                 r3 = Emax > 0 ? Eavg * 100 / Emax : 0;
    ReportFile &o = run.f;
    const auto tab = [&run] { FSWriteTAB(run.f, run.rtf); };
    RTFAppendText(o, surfaceCell(face, sideOffset != 0), run.rtf);
    tab();
    o += FormatFixed(Eavg, 0) + " lux";
    tab();
    o += FormatFixed(Emin, Emin > 1.0 ? 0 : 2) + " lux";
    tab();
    o += FormatFixed(Emax, 0) + " lux";
    for (const double ratio : {r1, r2, r3}) {
        tab();
        o += FormatFixed(ratio, 1) + "%";
    }
    tab();
    FSWriteCR(o, run.rtf);
}

} // namespace

QualityReference QualityReferenceFace() {
    if (resultE[0] == 1 && resultE[1] > 0 && resultE[1] <= NFace)
        return {resultE[1], resultE[2] != 0 ? DownSideOffset() : 0};
    for (int32_t i = 1; i <= NFace; ++i)
        if (Face[i].user > 0 && Face[i].vis != 0) return {i, 0};
    return {};
}

void WriteQualitySection(ReportRun &run) {
    if (NReflex < 1) return;
    if (run.rtf) run.f += rtfP;
    run.headingLine(1, ExpoText(3));
    FSWriteNOSTYLE(run.f, run.rtf);
    const QualityReference ref = QualityReferenceFace();
    if (CalcResults_Partial()) {
        // Results received by the elements once selected alone: the others' zeros are no
        // figures of the project, and none is given.
        FSWriteSTYLE(run.f, 15, run.rtf);
        RTFAppendText(run.f, platform::localizedString("CalcPartialResults"), run.rtf);
        FSWriteCR(run.f, run.rtf);
        FSWriteNOSTYLE(run.f, run.rtf);
        return;
    }
    if (ref.face <= 0) {
        // Nothing to sum: a line says so and how to get the table, in place of a header alone.
        FSWriteSTYLE(run.f, 15, run.rtf);
        RTFAppendText(run.f, ExpoText(101), run.rtf);
        FSWriteCR(run.f, run.rtf);
    } else {
        FSWriteSTYLE(run.f, 14, run.rtf);
        FSWriteTABcstr(run.f, run.rtf, ExpoText(4));
        FSWriteCR(run.f, run.rtf);
    }
    if (ref.face > 0 && (Face[ref.face].user == 8 || Face[ref.face].user == 16))
        roadLines(run, ref.face);
    else if (ref.face > 0)
        luxLine(run, ref.face, ref.sideOffset);
    FSWriteNOSTYLE(run.f, run.rtf);
    run.headingLine(2, ExpoText(16));
    WritePictureParagraph(run, run.result);
}
