// The element lists of the report: surfaces, openings, objects, lines and polylines, cameras.
// Each lists every visible element of the model, whatever is selected: the report describes the
// whole project, as its bill and its results do, and the selection of the moment (a face picked
// to see its results) is no choice of what to report.
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "report/elemrows.h"
#include "report/reportrun_internal.h"
#include "support/strings.h"
#include "support/units.h"

namespace {

void row(ReportRun &run, int32_t kind, int32_t index, bool ownEnd) {
    std::string text;
    Element2String(kind, index, text, run.rtf ? 1 : 0, expLanguage);
    run.f += text;
    if (!ownEnd) FSWriteCR(run.f, run.rtf);
}

bool ownerVisible(const HOLE &h) {
    if (h.ownT == 1) return h.ownN >= 1 && h.ownN <= NFace && Face[h.ownN].vis;
    if (h.ownT == 4) return h.ownN >= 1 && h.ownN <= NObjt && Objt[h.ownN].vis;
    return false;
}

} // namespace

void WriteElementSections(ReportRun &run) {
    if (FilterExpo[kExpoFaces] && NFace > 0) {
        WriteSectionHead(run, 2, 1, 9, 2);
        for (int32_t i = 1; i <= NFace; ++i)
            if (Face[i].vis) row(run, 1, i, false);
        FSWriteNOSTYLE(run.f, run.rtf);
    }
    if (FilterExpo[kExpoHoles] && NHole > 0) {
        const bool road = NFace > 0 && (Face[1].user == 8 || Face[1].user == 16);
        WriteSectionHead(run, 2, road ? 89 : 5, 10, road ? 90 : 6);
        for (int32_t i = 1; i <= NHole; ++i)
            if (ownerVisible(Hole[i])) row(run, 2, i, false);
        FSWriteNOSTYLE(run.f, run.rtf);
    }
    if (FilterExpo[kExpoObjects] && NObjt > 0) {
        WriteSectionHead(run, 2, 12, 12, 13);
        for (int32_t i = 1; i <= NObjt; ++i)
            if (Objt[i].vis) row(run, 4, i, false);
        FSWriteNOSTYLE(run.f, run.rtf);
    }
    if (FilterExpo[kExpoLines] && NLin_ + NPlin > 0) {
        WriteSectionHead(run, 2, 26, 13, 54);
        for (int32_t i = 1; i <= NLin_; ++i)
            if (Lin_[i].vis) row(run, 6, i, true);
        for (int32_t i = 1; i <= NPlin; ++i)
            if (Plin[i].vis) row(run, 7, i, true);
        FSWriteNOSTYLE(run.f, run.rtf);
    }
    if (NCamr > 0) {
        WriteSectionHead(run, 2, 40, 19, 91);
        for (int32_t i = 1; i <= NCamr && i <= kCamrMax; ++i) {
            const Sys3D &u = Camr[static_cast<std::size_t>(i)].ucs;
            run.f += std::to_string(i);
            FSWriteTAB(run.f, run.rtf);
            for (const float c : {u.OX, u.OY, u.OZ}) {
                run.f += FormatFixed(c * cm2unit, 1);
                FSWriteTAB(run.f, run.rtf);
            }
            FSWriteTAB(run.f, run.rtf);
            FSWriteCR(run.f, run.rtf);
        }
        FSWriteNOSTYLE(run.f, run.rtf);
    }
}
