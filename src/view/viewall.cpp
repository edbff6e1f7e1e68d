// The painted 3D view: every calculation cell of the visible faces and every mini-face of the
// visible objects and luminaires painted as a screen polygon in the colour of its results,
// farthest first, so that nearer patches cover farther ones (a painter's algorithm without a depth
// buffer). Glazed panes of holes darken what shows through them.
//
// A patch is cut to the view volume before it is projected: the part in front of the eye (and of
// the section plane) and within the view is painted, however much of the patch lies outside, so
// that a camera close to a wall still sees the whole wall.
//
// The patches are ordered once by their painting key (the depth of their farthest corner) with a
// stable sort, which paints them in the same order as picking the deepest remaining patch over and
// over (ties in scan order: face cells by face, row and column, then the mini-faces), at n log n.
#include "view/viewparts.h"

#include "calc/calcstate.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "input/nearclip.h"
#include "input/regions.h"
#include "platform/canvas.h"
#include "platform/region.h"
#include "results/cellaccess.h"
#include "results/cellcolour.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "shell/globals.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cstdint>
#include <cfloat>
#include <vector>

namespace {

// Pixels the clipping window reaches beyond the view on every side, so that the patches' cut
// edges (grown by a pixel) fall outside the picture.
constexpr float kClipMarginPixels = 8.0f;
// Face use whose back side shows its front colour and results (a transmitting surface).
constexpr int32_t kUseSeenFromFront = 64;
// Patches painted between two looks at the Esc key.
constexpr std::size_t kEscPollEvery = 256;
// A side of a surface is dark when it holds at most this share of the light of its other side.
constexpr float kDarkSideShare = 0.01f;

// Set while a PaintedClassesScope lives.
bool gPaintClasses = false;

// Uses of the surfaces whose two sides both receive light, so that one side seen dark beside a
// lit other side is the outside of what is lit.
bool reflectsOnBothSides(int32_t use) {
    return use == kUseReflecting || use == kUsePlayingField || use == kUseMirror;
}

// The light of the seen and the other side of a result cell, added to *seen and *other.
void addSideLight(int32_t cell, int32_t side, double *seen, double *other) {
    std::size_t up = 0, down = 0;
    if (!CellSides(cell, &up, &down)) return;
    const double u = Luminance(LuxTotal(up)), d = Luminance(LuxTotal(down));
    *seen += side < 0 ? d : u;
    *other += side < 0 ? u : d;
}

bool darkSide(double seen, double other) {
    return other > 0.0 && seen <= kDarkSideShare * other;
}

struct Patch {
    float key;
    int32_t cell;     // result-cell index (up side)
    int32_t face;     // face of a face cell, 0 for a mini-face
    int32_t row, col; // face cell's row and column, from 1
};

bool validPoint(int32_t p) {
    return p >= 1 && p <= NPunt && static_cast<std::size_t>(p) < PtWd.size();
}

int32_t paletteIndex(int32_t i) {
    return std::clamp<int32_t>(i, 0, 255);
}

// The colour of a surface side at a result cell: its palette colour without results, else the
// cell's false or true colour.
RGBColor resultColour(int32_t use, int32_t cell, int32_t colourIndex) {
    colourIndex = paletteIndex(colourIndex);
    if (NReflex <= 0) return PaletR[colourIndex];
    if (ModeMap[kModeMapColour] & kMapFalseColour) {
        const int32_t index = IndexFalseColor(use, cell, colourIndex);
        return spectreC[static_cast<std::size_t>(
            std::clamp<int32_t>(spectreMap + index, 0, kSpectrumCount * kFalseColourSteps - 1))];
    }
    RGBColor c{};
    IndexTrueColor(use, cell, colourIndex, &c);
    return c;
}

// A polygon grown by one pixel on every side, so that neighbouring patches leave no gaps: each
// corner moves one pixel away from the centre along x and y.
void grow(std::vector<Point> &poly) {
    int sh = 0, sv = 0;
    for (const Point &p : poly)
        sh += p.h, sv += p.v;
    const int n = static_cast<int>(poly.size());
    for (Point &p : poly) {
        const int dh = p.h * n > sh ? 1 : (p.h * n < sh ? -1 : 0);
        const int dv = p.v * n > sv ? 1 : (p.v * n < sv ? -1 : 0);
        p.h = PixelToInt16(p.h + dh);
        p.v = PixelToInt16(p.v + dv);
    }
}

// A plane a x + b y + c z + d >= 0 of eye space (the inside).
struct ClipPlane {
    float a, b, c, d;
};

// The planes of the view volume the patches are cut to: in front of the section plane and the
// eye, before the far depth, and within the view rectangle widened by kClipMarginPixels.
std::vector<ClipPlane> viewVolume() {
    const Port3D &port = thePort3D;
    const float nearZ = VisibleNearDepth(ClipNear);
    std::vector<ClipPlane> planes{{0, 0, 1, -nearZ}, {0, 0, -1, port._far}};
    const float left = port.vRect.left - port.centerX - kClipMarginPixels;
    const float right = port.vRect.right - port.centerX + kClipMarginPixels;
    const float top = port.vRect.top - port.centerY - kClipMarginPixels;
    const float bottom = port.vRect.bottom - port.centerY + kClipMarginPixels;
    if (port.parallel != 0) {
        // The eye's x and y are pixels from the projection centre.
        planes.push_back({1, 0, 0, -left});
        planes.push_back({-1, 0, 0, right});
        planes.push_back({0, 1, 0, -top});
        planes.push_back({0, -1, 0, bottom});
    } else if (port.zoom > 0.0f) {
        // The pixel x is centerX + zoom x / z: x / z between left / zoom and right / zoom.
        const float f = 1.0f / port.zoom;
        planes.push_back({1, 0, -left * f, 0});
        planes.push_back({-1, 0, right * f, 0});
        planes.push_back({0, 1, -top * f, 0});
        planes.push_back({0, -1, bottom * f, 0});
    }
    return planes;
}

// Cuts the eye-space polygon to the inside of every plane (one pass per plane).
void clipPolygon(std::vector<Point3D> &poly, const std::vector<ClipPlane> &planes, std::vector<Point3D> &scratch) {
    for (const ClipPlane &pl : planes) {
        if (poly.empty()) return;
        scratch.clear();
        const std::size_t n = poly.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Point3D &p = poly[i];
            const Point3D &q = poly[(i + 1) % n];
            const float dp = pl.a * p.x + pl.b * p.y + pl.c * p.z + pl.d;
            const float dq = pl.a * q.x + pl.b * q.y + pl.c * q.z + pl.d;
            if (dp >= 0.0f) scratch.push_back(p);
            if ((dp >= 0.0f) != (dq >= 0.0f)) {
                const float t = dp / (dp - dq);
                scratch.push_back(Point3D{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z)});
            }
        }
        poly.swap(scratch);
    }
    if (poly.size() < 3) poly.clear();
}

class Painter {
public:
    // Esc presses count from when the drawing began (DrawView's scope), not from when the painter
    // is made: a press seen while the view was being prepared stops the painting too.
    explicit Painter(platform::Canvas &c) : c_(c) {}

    // Painting keys of every face cell and mini-face; false when nothing can be painted.
    void collect() {
        planes_ = viewVolume();
        for (int32_t f = 1; f <= NFace; ++f) {
            const FACE &face = Face[f];
            if (!face.vis || face.user == 1 || face.columns <= 0 || face.rows <= 0) continue;
            for (int32_t r = 1; r <= face.rows; ++r)
                for (int32_t k = 1; k <= face.columns; ++k) {
                    const int32_t cell = face.offset + face.columns * (r - 1) + k;
                    if (cell < 1 || cell > FaceMaskDim || maskOf(cell) == 0) continue;
                    float key = 0.0f;
                    if (faceCellCut(f, r, k, &key)) patches_.push_back(Patch{key, cell, f, r, k});
                }
        }
        for (int32_t m = 1; m <= NMini; ++m) {
            if (!miniPainted(Mini[m])) continue;
            float key = 0.0f;
            if (miniCut(Mini[m], &key)) patches_.push_back(Patch{key, FaceMaskDim + m, 0, 0, 0});
        }
        std::stable_sort(patches_.begin(), patches_.end(),
                         [](const Patch &a, const Patch &b) { return a.key > b.key; });
    }

    // Paints the patches farthest first; stops early when Esc was pressed since the drawing began
    // (the Esc that left a tool or the result probe for this view is often still down: it does not
    // count, nor does its auto-repeat).
    void paint() {
        for (std::size_t n = 0; n < patches_.size(); ++n) {
            const Patch &p = patches_[n];
            if (p.face)
                paintFaceCell(p);
            else
                paintMini(p.cell - FaceMaskDim);
            if ((n + 1) % kEscPollEvery == 0 && esc_.stopNow()) break;
        }
    }

private:
    // The coverage code of a face cell; a value no hole or corner mask can have counts as 0.
    static int32_t maskOf(int32_t cell) {
        if (static_cast<std::size_t>(cell) >= FaceMask.size()) return 0;
        const int32_t m = FaceMask[static_cast<std::size_t>(cell)];
        return (m < -NHole || m > kCellFull) ? 0 : m;
    }

    // The face cell's corners in eye space cut to the view volume (into cut_), and its painting
    // key, the depth of its farthest corner; false when nothing of it is in view.
    bool faceCellCut(int32_t f, int32_t r, int32_t k, float *key) {
        cut_.clear();
        const int32_t nodes[4][2] = {{r - 1, k - 1}, {r - 1, k}, {r, k}, {r, k - 1}};
        for (const auto &n : nodes) {
            Point3D p, v;
            myTransform(PtFromLux(&p, kCellOutside, n[0], n[1], f), &v);
            cut_.push_back(v);
        }
        return cutToView(key);
    }

    // The same for a mini-face.
    bool miniCut(const MINI &m, float *key) {
        cut_.clear();
        const uint16_t corners[4] = {m.n1, m.n2, m.n3, m.n4};
        const int n = m.n0 == 4 ? 4 : 3;
        for (int j = 0; j < n; ++j) {
            if (!validPoint(corners[j])) return false;
            Point3D v;
            myTransform(&PtWd[corners[j]], &v);
            cut_.push_back(v);
        }
        return cutToView(key);
    }

    bool cutToView(float *key) {
        float deepest = -FLT_MAX;
        for (const Point3D &v : cut_)
            deepest = std::max(deepest, v.z);
        *key = deepest;
        clipPolygon(cut_, planes_, scratch_);
        return !cut_.empty();
    }

    // The cut polygon in cut_ as window pixels (cut towards zero, as every projection of the view).
    void projectCut(std::vector<Point> &poly) const {
        poly.clear();
        for (const Point3D &v : cut_) {
            Point3D px;
            Project(&v, &px);
            poly.push_back(Point{PixelToInt16(px.y), PixelToInt16(px.x)});
        }
    }

    static bool miniPainted(const MINI &m) {
        if (m.ownT == kKindObjt) {
            if (m.ownN < 1 || m.ownN > NObjt) return false;
            const OBJT &o = Objt[m.ownN];
            return o.vis && !IsCalcGridUse(ObjtUseCode(o));
        }
        if (m.ownT == kKindSorg) return m.ownN >= 1 && m.ownN <= NSorg && Sorg[m.ownN].vis;
        return false;
    }

    void fill(const std::vector<Point> &poly, const RGBColor &colour) {
        c_.foreColor(colour);
        c_.paintPoly(poly);
        if ((View & kViewOutlined) && !gPaintClasses) {
            c_.foreColor(kViewBlack);
            std::vector<Point> closed(poly);
            closed.push_back(poly.front());
            c_.framePoly(closed);
        }
    }

    void fill(const platform::Region &region, const RGBColor &colour) {
        c_.foreColor(colour);
        c_.paintRegion(region);
        if ((View & kViewOutlined) && !gPaintClasses) {
            c_.foreColor(kViewBlack);
            c_.frameRegion(region);
        }
    }

    void paintMini(int32_t m) {
        const MINI &mf = Mini[m];
        float key = 0.0f;
        if (!miniCut(mf, &key)) return;
        std::vector<Point> &poly = poly_;
        projectCut(poly);
        RGBColor colour = PaletR[paletteIndex(BckgColor)];
        if (gPaintClasses) {
            colour = miniDark(mf, FaceMaskDim + m) ? kPaintedClassDark : kPaintedClassLit;
        } else if (View & kViewPaintedResults) {
            const int32_t cell = FaceMaskDim + m;
            if (mf.ownT == kKindSorg) {
                const SORG &s = Sorg[mf.ownN];
                colour = m == s.Bmini ? RGBColor{s.Lred, s.Lgreen, s.Lblue} : PaletR[paletteIndex(s.Bc0)];
            } else {
                const OBJT &o = Objt[mf.ownN];
                const int32_t use = ObjtUseCode(o);
                const int32_t side = use == kUseSeenFromFront ? 0 : mf.side;
                colour =
                    resultColour(use, side < 0 ? cell + LuxDownOffset() : cell, side < 0 ? o.cDN : o.cUP);
            }
        }
        grow(poly);
        fill(poly, colour);
    }

    // Whether the eye sees face f from its dark side (all its cells together), worked out once per
    // face.
    bool faceDark(int32_t f) {
        if (faceDark_.size() <= static_cast<std::size_t>(f))
            faceDark_.resize(static_cast<std::size_t>(f) + 1, -1);
        int8_t &known = faceDark_[static_cast<std::size_t>(f)];
        if (known < 0) {
            const FACE &face = Face[f];
            double seen = 0.0, other = 0.0;
            if (NReflex > 0 && reflectsOnBothSides(face.user))
                for (int32_t r = 1; r <= face.rows; ++r)
                    for (int32_t k = 1; k <= face.columns; ++k) {
                        const int32_t cell = face.offset + face.columns * (r - 1) + k;
                        if (cell >= 1 && cell <= FaceMaskDim && maskOf(cell) != 0)
                            addSideLight(cell, face.side, &seen, &other);
                    }
            known = darkSide(seen, other) ? 1 : 0;
        }
        return known == 1;
    }

    // Whether the eye sees an object's mini-face from its dark side.
    static bool miniDark(const MINI &mf, int32_t cell) {
        if (NReflex <= 0 || mf.ownT != kKindObjt || !reflectsOnBothSides(ObjtUseCode(Objt[mf.ownN])))
            return false;
        double seen = 0.0, other = 0.0;
        addSideLight(cell, mf.side, &seen, &other);
        return darkSide(seen, other);
    }

    // The face's screen region with its void and glazed holes cut out, made once per face.
    const platform::Region &faceRegion(int32_t f) {
        if (regionFace_ == f) return region_;
        regionFace_ = f;
        const platform::Region *own = platform::regionGet(Face[f].rgn);
        region_ = own ? *own : platform::Region();
        const FACE &face = Face[f];
        for (int k = 1; k <= std::min<int>(face.holes[0], 23); ++k) {
            const int32_t h = face.holes[k];
            if (h < 1 || h > NHole || Hole[h].col < 0) continue;
            if (const platform::Region *hole = platform::regionGet(Hole[h].rgn))
                region_ = region_.subtracted(*hole);
        }
        return region_;
    }

    void paintFaceCell(const Patch &p) {
        const FACE &face = Face[p.face];
        const int32_t m = maskOf(p.cell);
        float key = 0.0f;
        if (!faceCellCut(p.face, p.row, p.col, &key)) return;
        std::vector<Point> &poly = poly_;
        projectCut(poly);

        RGBColor colour = PaletR[paletteIndex(BckgColor)];
        if (gPaintClasses) {
            colour = faceDark(p.face) ? kPaintedClassDark : kPaintedClassLit;
        } else if (View & kViewPaintedResults) {
            const int32_t side = face.user == kUseSeenFromFront ? 0 : face.side;
            int32_t use = face.user;
            int32_t colourIndex = side < 0 ? face.colDN : face.colUP;
            if (m < 0 && Hole[-m].col < 0) {
                // An opaque hole is part of the face, in its own colour.
                use = 0;
                colourIndex = -Hole[-m].col - 1;
            }
            colour = resultColour(use, side < 0 ? p.cell + LuxDownOffset() : p.cell, colourIndex);
        }
        // A glazed pane darkens what shows through it (the patch as it is, not grown).
        const bool glazed = m < 0 && Hole[-m].col > 0 && !gPaintClasses;
        const platform::Region pane = glazed ? platform::Region::fromPolygon(poly) : platform::Region();
        grow(poly);
        // A cell wholly inside the face needs no clip to its outline.
        if (m == kCellFull)
            fill(poly, colour);
        else
            fill(platform::Region::fromPolygon(poly).intersected(faceRegion(p.face)), colour);

        if (glazed) {
            if (const platform::Region *hole = platform::regionGet(Hole[-m].rgn)) {
                c_.foreColor(PaletR[paletteIndex(Hole[-m].col - 1)]);
                c_.penMode(platform::PenMode::Min);
                c_.paintRegion(pane.intersected(*hole));
                c_.penNormal();
            }
        }
    }

    platform::Canvas &c_;
    ResultEscPoll esc_;
    std::vector<Patch> patches_;
    std::vector<Point> poly_; // the patch being painted
    std::vector<ClipPlane> planes_;
    std::vector<Point3D> cut_, scratch_; // the patch in eye space, cut to the view volume
    int32_t regionFace_ = 0;
    platform::Region region_;
    std::vector<int8_t> faceDark_; // per face: -1 not yet known, 0 no, 1 seen from its dark side
};

} // namespace

PaintedClassesScope::PaintedClassesScope() : was_(gPaintClasses) {
    gPaintClasses = true;
}

PaintedClassesScope::~PaintedClassesScope() {
    gPaintClasses = was_;
}

int32_t ViewAll() {
    if (!(View & (kViewPaintedResults | kViewOutlined))) return 0;
    ResultGrids_Check();
    if (FaceMaskDim == -1) {
        if (DimVectors(1) == 0) return 0;
        MakeRgns();
    }

    platform::Canvas &c = platform::currentCanvas();
    c.clipRect(thePort3D.vRect);
    c.penNormal();
    c.foreColor(gPaintClasses ? kPaintedClassBackground : PaletR[paletteIndex(BckgColor)]);
    c.paintRect(thePort3D.vRect);
    c.foreColor(kViewBlack);

    Painter painter(c);
    painter.collect();
    painter.paint();

    const bool legend = (ModeMap[kModeMapColour] & kModeMapOn) && (ModeMap[kModeMapColour] & kMapFalseColour) &&
                        !gPaintClasses;
    if (legend) FalseColorMap(nullptr);
    // The faces left out of a calculation of the selection alone show black: the note says why.
    if (!gPaintClasses) DrawPartialResultsNote(legend);
    c.backColor(kViewWhite);
    c.foreColor(kViewBlack);
    c.penNormal();
    return 1;
}
