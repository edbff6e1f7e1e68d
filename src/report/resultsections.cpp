// The quality section of the report: the illuminance summary of one reference surface and the
// picture of the result view. (The road summary of a road surface comes with the road results.)
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "report/reportrun_internal.h"
#include "results/modemap.h"
#include "results/statistics.h"
#include "support/colour.h"
#include "support/strings.h"

namespace {

// Which face cells count: two corners along an edge, three or four corners, the diagonal pair
// 2 and 4 (codes 3, 6, 7 and 9 or more).
bool cellCounts(int32_t code) {
    return code == 3 || code == 6 || code == 7 || code >= 9;
}

// The first visible face whose use is above 0; 0 when there is none.
int32_t referenceFace() {
    for (int32_t i = 1; i <= NFace; ++i)
        if (Face[i].user > 0 && Face[i].vis != 0) return i;
    return 0;
}

void luxLine(ReportRun &run, int32_t face) {
    const FACE &f = Face[face];
    ResultArray stats;
    ResetResultArray(f.user, &stats);
    int32_t count = 0;
    for (int32_t r = 1; r <= f.rows; ++r)
        for (int32_t c = 1; c <= f.columns; ++c) {
            const int32_t cell = f.offset + f.columns * (r - 1) + c;
            if (cell < 1 || static_cast<std::size_t>(cell) >= FaceMask.size() || !cellCounts(FaceMask[cell]))
                continue;
            CGDC value;
            ResultValue_Set(f.user, cell, 0, &value, &stats);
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
    o += std::to_string(face);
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

void WriteQualitySection(ReportRun &run) {
    if (NReflex < 1) return;
    if (run.rtf) run.f += rtfP;
    run.headingLine(1, ExpoText(3));
    FSWriteNOSTYLE(run.f, run.rtf);
    FSWriteSTYLE(run.f, 14, run.rtf);
    FSWriteTABcstr(run.f, run.rtf, ExpoText(4));
    FSWriteCR(run.f, run.rtf);
    const int32_t face = referenceFace();
    if (face > 0 && (Face[face].user == 8 || Face[face].user == 16)) {
        // The road summary of a road surface is not written here.
    } else if (face > 0) {
        luxLine(run, face);
    }
    FSWriteNOSTYLE(run.f, run.rtf);
    run.headingLine(2, ExpoText(16));
    WritePictureParagraph(run, run.result);
}
