// The view as a vector PDF page on the clipboard (see pdfcopy.h). The page is drawn through the
// PDF back end of the canvas: the vector twins of the plan, grid, sun and result layers on its
// path model, and the elements of the 3D view through their pixel drawing, which the PDF back end
// keeps as vector shapes and text.
#include "view/pdfcopy.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "results/resultview.h"
#include "view/grid.h"
#include "view/symbols.h"
#include "view/view.h"
#include "view/viewparts.h"
#include "view/viewsettings.h"

#include <cfloat>
#include <functional>

namespace {

// A page of the view rectangle's size with content drawn on it; false when none could be made.
bool page(const std::function<void(platform::Canvas &)> &content, std::string *bytes) {
    const Rect &r = thePort3D.vRect;
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width < 1 || height < 1) return false;
    platform::PdfCanvas pdf(width, height, "Quorvel");
    {
        platform::CurrentCanvasScope scope(pdf);
        content(pdf);
    }
    return pdf.finish(bytes) && !bytes->empty();
}

void put(int32_t item, const std::string &bytes) {
    if (item == 0) platform::clearClipboard();
    platform::putClipboardFlavour(platform::kMimePdf, bytes);
}

} // namespace

bool qzViewPdf(std::string *bytes) {
    return page(
        [](platform::Canvas &ctx) {
            if ((View & kViewPlan) != 0) {
                Point3D bounds[2] = {{FLT_MAX, FLT_MAX, 0}, {-FLT_MAX, -FLT_MAX, 0}};
                qzDrawGlobalUCS(ctx);
                qzDrawCentroids(ctx);
                qzProjectElements(ctx, bounds);
                qzDrawScale(ctx, View & 0x10, View & 0x80, bounds, scale4copy);
                qzDrawRuler(ctx, View & 0x10, bounds);
                return;
            }
            if (TotalSelected() != 0) return;
            qzDrawGrid(ctx, 0);
            qzDrawSun3D(ctx);
            DrawFace(0);
            DrawObjt(0);
            DrawSorg(0);
            DrawLine(0);
            DrawPlin(0);
        },
        bytes);
}

bool qzResultPdf(int32_t kind, int32_t element, int32_t side, std::string *bytes) {
    return page([&](platform::Canvas &ctx) { qzIResult2Pict(ctx, kind, element, side); }, bytes);
}

void qzCopyToClipboard(int32_t item) {
    std::string bytes;
    if (qzViewPdf(&bytes)) put(item, bytes);
}

void qzCopyResultToClipboard(int32_t kind, int32_t element, int32_t side, int32_t item) {
    std::string bytes;
    if (qzResultPdf(kind, element, side, &bytes)) put(item, bytes);
}
