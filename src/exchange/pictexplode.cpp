// Picture extent and explode (see pictexplode.h).
#include "exchange/pictexplode.h"

#include "elementi/arcs.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/worldpoints.h"
#include "exchange/pict.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "platform/alertbox.h"
#include "photometry/digitise.h"
#include "platform/palette.h"
#include "support/textfile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The start of the running extent: any counted point widens it.
constexpr int16_t kExtentStart = 3276;
// The thickest pen an element takes.
constexpr int32_t kMaxThickness = 4;
// Tolerance of a line lying on a polyline segment, cm.
constexpr float kOverlapTol = 2.0f;
// The width of a text in points, per point of text size and character (no font is at hand).
constexpr float kTextWidthPerSize = 0.5f;

// Collects the extent for LimitsPICT. It starts inverted, so that the minimum and maximum of the
// first point replace both sides.
struct Extent final : PictReceiver {
    Rect r{kExtentStart, kExtentStart, -kExtentStart, -kExtentStart};
    void widen(Point p) {
        r.left = std::min(r.left, p.h), r.right = std::max(r.right, p.h);
        r.top = std::min(r.top, p.v), r.bottom = std::max(r.bottom, p.v);
    }
    void line(const PictPen &, Point a, Point b) override {
        widen(a);
        widen(b);
    }
    void rect(const PictPen &, int verb, const Rect &x) override {
        // Painted, erased, inverted and filled rectangles do not count, in line with Exploder,
        // which makes no face of them.
        if (verb != kPictFrame) return;
        widen(Point{x.top, x.left});
        widen(Point{x.bottom, x.right});
    }
    // Ovals leave the extent alone, although Exploder turns framed ones into polylines.
    void oval(const PictPen &, int, const Rect &) override {}
    void poly(const PictPen &, int, const std::vector<Point> &pts) override {
        for (Point p : pts)
            widen(p);
    }
    void text(const PictPen &pen, const std::string &t) override {
        // Ten characters at size 12 are taken as 10 * 12 * 0.5 = 60 points wide. The box runs
        // right from the pen location and up from it by the text size.
        const int width = static_cast<int>(
            std::lround(std::min<std::size_t>(t.size(), 255) * pen.textSize * kTextWidthPerSize));
        r.right = static_cast<int16_t>(std::max<int>(r.right, pen.location.h + width));
        r.left = std::min(r.left, pen.location.h);
        r.bottom = std::max(r.bottom, pen.location.v);
        r.top = static_cast<int16_t>(std::min<int>(r.top, pen.location.v - pen.textSize));
    }
};

// Appends elements to the model's global arrays while a picture plays. Each method makes room for
// its points first, fills a record that starts from slot 0 of its array, and counts it in summary
// only once it was added. cx and cy must be set before playback, because model() measures from
// them.
struct Exploder final : PictReceiver {
    float cx = 0, cy = 0; // the frame's centre
    PictExplodeSummary summary;

    // With the centre at h 100, v 50, the point h 110, v 40 lies 10 points right and 10 up: local
    // x and y are both 10 * 0.3518 = 3.518 cm. World then places it in the model.
    Point3D model(Point p) const {
        const Point3D local{(p.h - cx) * pict2qrvl, -(p.v - cy) * pict2qrvl, 0};
        Point3D m;
        PtToGlobal(&m, &local, &World);
        return m;
    }
    static int32_t colour(const PictPen &pen) { return platform::nearestPaletteIndex(pen.colour) + 1; }
    static int32_t thickness(const PictPen &pen) {
        // The pen's diagonal, cut to a whole number: 1 by 1 gives 1, 2 by 2 gives 2 (from 2.83), 3
        // by 3 gives 4, and larger pens stay at 4.
        const double t = std::sqrt(double(pen.size.v) * pen.size.v + double(pen.size.h) * pen.size.h);
        return std::min(kMaxThickness, static_cast<int32_t>(t));
    }

    void line(const PictPen &pen, Point a, Point b) override {
        // A pen without width draws nothing, and a line without length would have the same point
        // at both ends.
        if (pen.size.h == 0 || (a.h == b.h && a.v == b.v)) return;
        if (SetPointHSize(NPunt + 3) != noErr) return;
        LINE l;
        LineToLine(&Lin_[0], &l, 1);
        l.vis = 1, l.type = 0;
        l.thick = thickness(pen);
        l.col = colour(pen);
        l.n0 = AddPt3D2List(model(a));
        l.n1 = AddPt3D2List(model(b));
        // A point number of 0 means the point could not be added, so the line is left out;
        // AddLine2List reports success with 0.
        if (l.n0 && l.n1 && AddLine2List(&l) == 0) ++summary.lines;
    }
    // Returns false when no face was made, which lets poly() fall back to polylines.
    bool face(const PictPen &pen, const std::vector<Point3D> &pts) {
        if (SetPointHSize(NPunt + static_cast<int32_t>(pts.size()) + 1) != noErr) return false;
        FACE f;
        FaceToFace(&Face[0], &f, 1);
        f.holes[0] = 0;
        f.vis = 1;
        f.colUP = f.colDN = colour(pen);
        f.vertices[0] = 0;
        for (const Point3D &p : pts) {
            const int32_t n = AddPt3D2List(p);
            if (!n) return false;
            // Slot 0 holds the number of vertices and is raised first, so the vertices fill slots
            // 1 onwards.
            f.vertices[++f.vertices[0]] = static_cast<uint16_t>(n);
        }
        if (AddFace2List(&f) != kFaceAdded) {
            platform::beep(); // no plane: dropped
            return false;
        }
        ++summary.faces;
        return true;
    }
    void rect(const PictPen &pen, int verb, const Rect &r) override {
        if (verb != kPictFrame) return;
        face(pen, {model(Point{r.top, r.left}), model(Point{r.top, r.right}), model(Point{r.bottom, r.right}),
                   model(Point{r.bottom, r.left})});
    }
    void oval(const PictPen &pen, int verb, const Rect &r) override {
        if (verb != kPictFrame) return;
        if (SetPointHSize(NPunt + kPlinMaxVertices + 1) != noErr) return;
        // Three corners are enough: the middle of the diagonal AC is the centre, and the middles
        // of the right and top sides are the ends of the two half axes, which also give the frame
        // its X and Y directions.
        const Point3D A = model(Point{r.top, r.left}), B = model(Point{r.top, r.right}),
                      C = model(Point{r.bottom, r.right});
        const Point3D centre{(A.x + C.x) / 2, (A.y + C.y) / 2, (A.z + C.z) / 2};
        const Point3D bc{(B.x + C.x) / 2, (B.y + C.y) / 2, (B.z + C.z) / 2};
        const Point3D ab{(A.x + B.x) / 2, (A.y + B.y) / 2, (A.z + B.z) / 2};
        Sys3D frame;
        if (!SetLocUCS(&frame, &centre, &bc, &ab)) return;
        PLIN p;
        PlinToPlin(&Plin[0], &p);
        p.vis = 1, p.type = 0;
        p.thick = thickness(pen);
        p.col = colour(pen);
        p.rx = std::hypot(bc.x - centre.x, bc.y - centre.y);
        p.ry = std::hypot(ab.x - centre.x, ab.y - centre.y);
        p.ang = 360;
        // The polyline is added with the centre as its one vertex, and CreateArc_ is then called
        // on it. It is addressed as NPlin, the last one, so nothing may be added in between.
        p.vertices[0] = 1;
        p.vertices[1] = static_cast<uint16_t>(AddPt3D2List(centre));
        if (!p.vertices[1] || AddPlin2List(&p) != 0) return;
        CreateArc_(NPlin, frame, std::clamp(PolygonEdgeNum, kArcEdgesMin, kArcEdgesMax));
        ++summary.polylines;
    }
    void poly(const PictPen &pen, int, const std::vector<Point> &points) override {
        if (points.size() < 2) return;
        std::vector<Point3D> pts;
        for (Point p : points)
            pts.push_back(model(p));
        // Four points at least: three corners and the first one repeated. The verb is not looked
        // at, so painted and filled polygons are converted like framed ones.
        const bool closed = pts.size() > 3 && EqualPt3D(&pts.front(), &pts.back());
        if (closed && pts.size() <= std::size_t(kFaceMaxVertices) && face(pen, pts)) return;
        // Open, too long for a face, or without a plane: polylines of at most 95 points that meet
        // end to end; a long one is split, never cut.
        if (pts.size() > std::size_t(kPlinMaxVertices)) ++summary.split;
        // Each piece starts on the last point of the one before. With 95 vertices to a piece, 200
        // points give 0 to 94, 94 to 188 and 188 to 199. The test on from + 1 prevents a last
        // piece of a single point: 95 points make exactly one.
        for (std::size_t from = 0; from + 1 < pts.size(); from += kPlinMaxVertices - 1) {
            const std::size_t to = std::min(pts.size(), from + kPlinMaxVertices);
            if (SetPointHSize(NPunt + static_cast<int32_t>(to - from) + 1) != noErr) return;
            PLIN p;
            PlinToPlin(&Plin[0], &p);
            p.vis = 1, p.type = 0;
            p.thick = thickness(pen);
            p.col = colour(pen);
            p.rx = p.ry = p.ang = 0;
            p.vertices[0] = 0;
            for (std::size_t k = from; k < to; ++k) {
                const int32_t n = AddPt3D2List(pts[k]);
                // Pieces already added stay in the model and in the count.
                if (!n) return;
                p.vertices[++p.vertices[0]] = static_cast<uint16_t>(n);
            }
            if (AddPlin2List(&p) != 0) return;
            ++summary.polylines;
        }
    }
    void text(const PictPen &, const std::string &) override {}
};

} // namespace

int32_t LimitsPICT(const std::vector<uint8_t> &picture, Rect *out, int16_t margin) {
    *out = Rect{0, 0, 0, 0};
    if (picture.empty()) return 0;
    Extent e;
    // The result is not looked at: a picture that stops early gives the extent of the part that
    // was played.
    PictPlay(picture.data(), picture.size(), e, nullptr);
    // Tested before the margin is applied, as the margin would hide the start values.
    const bool nothing = e.r.left == kExtentStart && e.r.top == kExtentStart && e.r.right == -kExtentStart &&
                         e.r.bottom == -kExtentStart;
    *out = Rect{static_cast<int16_t>(e.r.top - margin), static_cast<int16_t>(e.r.left - margin),
                static_cast<int16_t>(e.r.bottom + margin), static_cast<int16_t>(e.r.right + margin)};
    return nothing ? 1 : 0;
}

PictExplodeSummary ExplodePICT(const std::vector<uint8_t> &picture) {
    Exploder x;
    Rect frame;
    if (!PictFrame(picture.data(), picture.size(), &frame)) return x.summary;
    // Set before playback, so that the frame's centre falls on World's origin.
    x.cx = (frame.left + frame.right) * 0.5f;
    x.cy = (frame.top + frame.bottom) * 0.5f;
    PictPlay(picture.data(), picture.size(), x, nullptr);
    // Needs the finished polylines, so it comes after playback. It goes through all lines and
    // polylines of the model, including those that were there before the picture.
    DeleteOverlappedLines();
    return x.summary;
}

void DeleteOverlappedLines() {
    for (int32_t p = 1; p <= NPlin; ++p) {
        const PLIN &pl = Plin[p];
        const int n = PlinCount(pl);
        // Vertices count from 1, so n of them make n - 1 segments, and a polyline with a single
        // vertex makes none.
        for (int k = 1; k < n; ++k) {
            const Point3D a = WorldPointOrOrigin(pl.vertices[k]), b = WorldPointOrOrigin(pl.vertices[k + 1]);
            for (int32_t l = 1; l <= NLin_;) {
                const Point3D p0 = WorldPointOrOrigin(Lin_[l].n0), p1 = WorldPointOrOrigin(Lin_[l].n1);
                // Both ends must match, in either direction; a line that covers only part of a
                // segment stays.
                const bool onSegment = (NearPt3D(&p0, &a, kOverlapTol) && NearPt3D(&p1, &b, kOverlapTol)) ||
                                       (NearPt3D(&p0, &b, kOverlapTol) && NearPt3D(&p1, &a, kOverlapTol));
                if (onSegment)
                    KillLine(l); // the last line moves into slot l, which is looked at again
                else
                    ++l;
            }
        }
    }
    // Called once after all deletions, not after each.
    ResizeActiveH(kKindLine, 0);
}

namespace {
// The collected text as a length-prefixed string: slot 0 unused, characters at 1..255, bytes past
// the length zero.
std::array<char, 257> myTextChars{};
int myTextLength = 0;
} // namespace

int32_t MyTextNChar = 0;

// Without this call the single characters of the next picture would be appended to those of the
// last one.
void MyText_Start() {
    myTextChars.fill('\0');
    myTextLength = 0;
    MyTextNChar = 0;
}

void MyText(const std::string &text) {
    if (text.size() == 1) {
        ++MyTextNChar;
        // The counter goes on past 255, but further characters are dropped and the length stays at
        // its limit.
        if (MyTextNChar >= 1 && MyTextNChar <= 255) {
            myTextChars[static_cast<std::size_t>(MyTextNChar)] = text[0];
            myTextLength = std::min(myTextLength + 1, 255);
        }
    } else {
        // An empty text takes this branch too and leaves nothing collected. Clearing first removes
        // what a longer earlier text left past the new end.
        myTextChars.fill('\0');
        myTextLength = static_cast<int>(std::min<std::size_t>(text.size(), 255));
        std::copy_n(text.data(), myTextLength, myTextChars.data() + 1);
    }
    const std::string collected(myTextChars.data() + 1, static_cast<std::size_t>(myTextLength));
    // The whole collected text is read again each time: the letters "2", "5", "0" set photoScale
    // to 2, then 25, then 250, so the value is complete only after the last one.
    const float value = ChgVirgola(collected.c_str());
    photoScale = std::isfinite(value) ? value : 0.0f;
}
