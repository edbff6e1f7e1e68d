// Shared pieces of the result view's drawings.
#include "results/resultdraw.h"

#include "fGraf3D/3dClipping.h"
#include "shell/globals.h"
#include "platform/keyboard.h"
#include "support/keys.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <optional>

namespace {

// Cells (or squares) drawn between two looks at the keyboard.
constexpr int32_t kEscPollEvery = 64;

// The polygon of plane points as one closed float path of the canvas.
void closedPath(platform::Canvas &canvas, const Point3D *corners, int n) {
    canvas.beginPath();
    for (int k = 0; k < n; ++k) {
        // The float projection keeps neighbouring cells meeting at the same fractional corner. The
        // path is left current on the canvas, and the caller decides whether to fill or stroke it.
        const Point2Df p = ResultViewPointF(corners[k].x, corners[k].y);
        if (k == 0)
            canvas.pathMoveTo(p.x, p.y);
        else
            canvas.pathLineTo(p.x, p.y);
    }
    canvas.closePath();
}

} // namespace

Point ResultViewPoint(float x, float y) {
    Point3D v;
    Transform(x, y, 0.0f, &v);
    Point p;
    ClipPt3D(&v, &p);
    return p;
}

Point2Df ResultViewPointF(float x, float y) {
    Point3D v;
    Transform(x, y, 0.0f, &v);
    float p[2];
    ClipPt3Df(&v, p);
    return Point2Df{p[0], p[1]};
}

RGBColor ResultPaletteColour(int32_t index) {
    // An index outside the table takes the nearest end: -3 reads entry 0 and 300 reads entry 255.
    return PaletR[std::clamp<int32_t>(index, 0, 255)];
}

platform::Region ResultPlaneRegion(const Point3D *corners, int n) {
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(n));
    // The corners go through the same whole-pixel projection as in the pixel branch of
    // ResultCellPen::fill, so the region and the painted cell have the same vertices.
    for (int k = 0; k < n; ++k)
        pts.push_back(ResultViewPoint(corners[k].x, corners[k].y));
    return platform::Region::fromPolygon(pts);
}

void ResultCellPen::fill(const Point3D *corners, int n, const RGBColor &pixel,
                         const CGDC &vectorColour) const {
    // The vector model uses only vectorColour, fully opaque, and the pixel model only pixel. The
    // caller has to supply both.
    if (vector) {
        canvas.setFillColor(platform::FColor{vectorColour.r, vectorColour.g, vectorColour.b, 1.0f});
        closedPath(canvas, corners, n);
        canvas.fillPath();
        return;
    }
    std::vector<Point> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        pts.push_back(ResultViewPoint(corners[k].x, corners[k].y));
    canvas.foreColor(pixel);
    canvas.paintPoly(pts);
}

void ResultCellPen::outline(const Point3D *corners, int n) const {
    if (vector) {
        canvas.setStrokeColor(ViewFColor(kViewBlack));
        closedPath(canvas, corners, n);
        canvas.strokePath();
        return;
    }
    const platform::Region cell = ResultPlaneRegion(corners, n);
    platform::Region grown = cell;
    // Joining the cell with its eight copies shifted by one pixel grows it by one on every side: a
    // cell over columns 10 to 14 becomes 9 to 15. The unshifted copy is skipped because grown
    // starts as the cell itself.
    for (int dv = -1; dv <= 1; ++dv)
        for (int dh = -1; dh <= 1; ++dh)
            if (dh != 0 || dv != 0) grown = grown.united(cell.translated(dh, dv));
    canvas.penNormal();
    canvas.foreColor(kViewBlack);
    canvas.frameRegion(grown);
}

namespace {
// The Esc presses counted when the outermost scope of a drawing began; none outside a scope.
std::optional<uint64_t> drawingBegan;
} // namespace

// outermost_ is settled before the body stores the count, so a nested scope finds drawingBegan set
// and leaves it alone.
ResultEscScope::ResultEscScope() : outermost_(!drawingBegan) {
    if (outermost_) drawingBegan = platform::escPresses();
}

ResultEscScope::~ResultEscScope() {
    // An inner scope must not clear the count, or polls made later in the same drawing would start
    // from a fresh count and miss an earlier Esc.
    if (outermost_) drawingBegan.reset();
}

ResultEscPoll::ResultEscPoll() : asked_(drawingBegan ? *drawingBegan : platform::escPresses()) {}

bool ResultEscPoll::stop() {
    if (stopped_) return true;
    // The count is tested before it is raised, so calls 1, 65, 129 and so on look at the keyboard.
    // The check of stopped_ has to come first, or the calls between would answer false after a
    // stop.
    if (count_++ % kEscPollEvery != 0) return false;
    return stopNow();
}

bool ResultEscPoll::stopNow() {
    // Once stopped, the keyboard is not asked again, so the answer cannot turn back.
    if (!stopped_) stopped_ = platform::escPressedSince(asked_);
    return stopped_;
}
