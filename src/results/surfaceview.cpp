// The single-surface result view: face branch (outline, clipped cell grid, panels, label grid)
// and object branch (the flat layouts of the object types), in the pixel and the vector model.
#include "results/surfaceview.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/worldpoints.h"
#include "input/gridres.h"
#include "input/selection.h"
#include "platform/alertbox.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/region.h"
#include "results/cellcolour.h"
#include "results/labelplacement.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "results/resultdraw.h"
#include "results/valuelabels.h"
#include "shell/globals.h"
#include "support/numeric.h"
#include "view/view.h"
#include "view/viewdraw.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

int32_t resultE[3] = {0, 0, 0};
int16_t resultR[4] = {0, 0, 0, 0};

namespace {

// The drawing of one surface: the canvas with the vector flag, the bounds, and the display
// words read once.
struct SurfaceDrawing {
    platform::Canvas &canvas;
    bool vector;
    Point3D *bounds;
    bool colourMap;
    bool falseColour;
    bool labels;
    int32_t side;      // 0 up, 1 down
    int32_t sideShift; // the down-side offset handed to the value labels
    ResultEscPoll esc;

    ResultCellPen pen() const { return ResultCellPen{canvas, vector}; }

    // The colour a cell of use u and result index i is painted in, its colour from the surface
    // colour colourIndex (pixel model).
    RGBColor cellColour(int32_t u, int32_t i, int32_t colourIndex) const {
        if (falseColour) {
            const int32_t k = std::clamp<int32_t>(spectreMap + IndexFalseColor(u, i, colourIndex), 0,
                                                  kSpectrumCount * kFalseColourSteps - 1);
            return spectreC[static_cast<std::size_t>(k)];
        }
        RGBColor pixel = ResultPaletteColour(colourIndex);
        IndexTrueColor(u, i, -1, &pixel);
        return pixel;
    }

    // Fills a cell of use u and result index i, its colour from the surface colour colourIndex.
    void fillCell(const Point3D *corners, int n, int32_t u, int32_t i, int32_t colourIndex) const {
        if (!colourMap) return;
        if (falseColour) {
            const int32_t k = std::clamp<int32_t>(spectreMap + IndexFalseColor(u, i, colourIndex), 0,
                                                  kSpectrumCount * kFalseColourSteps - 1);
            pen().fill(corners, n, spectreC[static_cast<std::size_t>(k)],
                       spectrefC[static_cast<std::size_t>(k)]);
            return;
        }
        RGBColor pixel = ResultPaletteColour(colourIndex);
        CGDC colour = PaletteColourf(std::clamp<int32_t>(colourIndex, 0, 255));
        if (vector)
            IndexTruefColor(u, i, -1, &colour);
        else
            IndexTrueColor(u, i, -1, &pixel);
        pen().fill(corners, n, pixel, colour);
    }

    // The label of a cell: handed over to be drawn after the isolines when the overlay draws
    // (so that it gives way to their level labels), else drawn at once; either way through the
    // placement of the drawing, so that it covers no text drawn before it.
    // On a painted cell (`under` its colour, null when the cell is not painted) the label takes an
    // ink that reads on it.
    void label(int32_t cell, int32_t u, float x, float y, float reflectance, const RGBColor *cellPaint) const {
        platform::Canvas *c = &canvas;
        const bool v = vector;
        const int32_t shift = sideShift;
        const bool painted = colourMap && cellPaint != nullptr;
        const RGBColor under = painted ? *cellPaint : RGBColor{};
        auto draw = [c, v, cell, shift, u, x, y, reflectance, painted, under] {
            if (v) {
                qzDrawValuesMap(*c, cell, shift, u, x, y, reflectance, painted ? &under : nullptr);
                return;
            }
            // The labels' own text size, also when they are drawn after the isolines.
            const int16_t size = c->font().size;
            c->textSize(static_cast<int16_t>(std::clamp<int32_t>(mapTxSize, 1, 127)));
            DrawValuesMap(cell, shift, u, x, y, reflectance, painted ? &under : nullptr);
            c->textSize(size);
        };
        if (std::vector<DeferredLabel> *later = DeferredValueLabels())
            later->push_back(std::move(draw));
        else
            draw();
    }
};

float reflectanceOf(int32_t use, int32_t colourIndex) {
    if (IsCalcGridUse(use)) return -1.0f;
    const RGBColor c = ResultPaletteColour(colourIndex);
    CGDC f;
    RGB2CGDC(&c, &f);
    return multLum * CGDCLuminance(f.r, f.g, f.b);
}

bool holeNumber(int32_t h) {
    return h >= 1 && h <= NHole;
}

// The outline of a hole or a face in plane coordinates of the face's system; vertices that name
// no point are left out.
std::vector<Point3D> planeOutline(const uint16_t *vertices, const Sys3D &sys) {
    std::vector<Point3D> out;
    const int n = std::min<int>(vertices[0], 95);
    for (int k = 1; k <= n; ++k) {
        const uint16_t v = vertices[k];
        if (v < 1 || static_cast<int32_t>(v) > NPunt || v >= PtWd.size()) continue;
        Point3D local;
        PtToLocal(&local, &PtWd[v], &sys);
        local.z = 0.0f;
        out.push_back(local);
    }
    return out;
}

// The pixel clip of the cells: the face region, within the clip already in force.
void clipToFace(platform::Canvas &c, const std::optional<platform::Region> &before,
                const platform::Region &face) {
    c.clipRegion(before ? face.intersected(*before) : face);
}

void restoreClip(platform::Canvas &c, const std::optional<platform::Region> &before) {
    if (before)
        c.clipRegion(*before);
    else
        c.noClip();
}

// Keeps a region in an element's screen-region handle (made when the element has none).
void keepRegion(uint32_t *handle, const platform::Region &r) {
    if (!platform::regionSet(*handle, r)) *handle = platform::regionNew(r);
}

void drawFace(SurfaceDrawing &d, int32_t f) {
    FACE &face = Face[f];
    resultE[0] = 1, resultE[1] = f, resultE[2] = d.side;
    resultR[0] = 1, resultR[1] = 1;
    resultR[2] = static_cast<int16_t>(std::clamp<int32_t>(face.columns, 0, INT16_MAX));
    resultR[3] = static_cast<int16_t>(std::clamp<int32_t>(face.rows, 0, INT16_MAX));

    float sx = 0, sy = 0;
    int32_t gx = 0, gy = 0;
    const bool hasCells = FaceGridSteps(face, &gx, &gy);
    sx = static_cast<float>(gx), sy = static_cast<float>(gy);

    // Outline less its openings; hole vertices do not widen the bounds.
    const std::vector<Point3D> outline = planeOutline(face.vertices, face.ucs);
    for (const Point3D &p : outline)
        BoundPt3D2(d.bounds, &p);
    platform::Region region = ResultPlaneRegion(outline.data(), static_cast<int>(outline.size()));
    const int holes = std::min<int>(face.holes[0], 23);
    for (int k = 1; k <= holes; ++k) {
        const int32_t h = face.holes[k];
        if (!holeNumber(h) || Hole[h].col < 0) continue;
        const std::vector<Point3D> hole = planeOutline(Hole[h].vertices, face.ucs);
        const platform::Region opening = ResultPlaneRegion(hole.data(), static_cast<int>(hole.size()));
        region = region.subtracted(opening);
        if (!d.vector) keepRegion(&Hole[h].rgn, opening);
    }
    if (!d.vector) {
        keepRegion(&face.rgn, region);
        d.canvas.foreColor(kViewWhite);
        d.canvas.paintRegion(region);
    }

    const int32_t use = face.user;
    const int32_t colourIndex = d.side ? face.colDN : face.colUP;
    const float reflectance = reflectanceOf(use, colourIndex);
    int32_t step = 0;
    if (d.labels && hasCells) {
        const Point2Df p0 = ResultViewPointF(0.0f, 0.0f), p1 = ResultViewPointF(sx, 0.0f);
        // Whole pixels in the pixel model; whole units of the float distance in the vector one.
        const double dh =
            d.vector ? std::fabs(p1.x - p0.x) : std::abs(ResultViewPoint(sx, 0).h - ResultViewPoint(0, 0).h);
        const double dv =
            d.vector ? std::fabs(p1.y - p0.y) : std::abs(ResultViewPoint(sx, 0).v - ResultViewPoint(0, 0).v);
        const double dist = (dh != 0.0) ? dh : dv;
        // The pixel drawing's fixed length is too short for labels of four digits and more,
        // which then run into one another: the widest label with the room the vector drawing
        // keeps after it counts when it is longer, so that two of the widest labels side by side
        // still read as two numbers.
        const int32_t length =
            d.vector ? qzLook4maxStrLenght(f, d.sideShift, use, reflectance, mapTxSize)
                     : std::max(Look4maxStrLenght(),
                                WidestValueLabel(f, d.sideShift, use, reflectance, [&d](const char *text) {
                                    return static_cast<double>(d.canvas.textWidth(text));
                                }));
        step = ValueLabelStep(static_cast<int32_t>(std::min(dist, 32767.0)), length);
        // The step also keeps the labelled rows a line apart (one step along the face's y axis,
        // on the screen across or along the labels).
        const platform::FontMetrics m = platform::fontMetrics(d.vector ? kMiniSystemFont : d.canvas.font());
        const Point2Df q0 = ResultViewPointF(0.0f, 0.0f), q1 = ResultViewPointF(0.0f, sy);
        const double across = std::fabs(q1.y - q0.y), along = std::fabs(q1.x - q0.x);
        const int32_t rowStep = across >= along
                                    ? ValueLabelStep(static_cast<int32_t>(std::min(across, 32767.0)),
                                                     m.ascent + m.descent + static_cast<int32_t>(kTextGap))
                                    : ValueLabelStep(static_cast<int32_t>(std::min(along, 32767.0)), length);
        if (step > 0) step = rowStep > 0 ? std::max(step, rowStep) : 0;
    }
    if (!hasCells) return;

    const std::optional<platform::Region> before =
        d.canvas.clipping() ? std::optional<platform::Region>(d.canvas.clip()) : std::nullopt;
    clipToFace(d.canvas, before, region);
    const int64_t downShift = (use == 0 && d.side) ? LuxDownOffset() : 0;
    const int64_t lastCell = static_cast<int64_t>(FaceMask.size()) - 1;
    // The values stand on the part of each cell that the face shows.
    Point3D lo, hi;
    const bool extent = FacePlaneExtent(face, &lo, &hi);
    for (int32_t row = 1; row <= face.rows; ++row) {
        for (int32_t column = 1; column <= face.columns; ++column) {
            const int64_t c64 =
                static_cast<int64_t>(face.offset) + static_cast<int64_t>(row - 1) * face.columns + column;
            if (c64 < 1 || c64 > lastCell) continue;
            const auto c = static_cast<int32_t>(c64);
            int32_t m = FaceMask[static_cast<std::size_t>(c)];
            if (m < -NHole || m > kCellFull) m = kCellOutside;
            if (m == kCellOutside) continue;
            const float x0 = static_cast<float>(face.limL) + static_cast<float>(column - 1) * sx;
            const float y0 = static_cast<float>(face.limT) + static_cast<float>(row - 1) * sy;
            const Point3D cell[4] = {{x0, y0, 0}, {x0, y0 + sy, 0}, {x0 + sx, y0 + sy, 0}, {x0 + sx, y0, 0}};
            const auto i = static_cast<int32_t>(c64 + downShift);
            bool painted = false;
            int32_t paintUse = use, paintColour = colourIndex;
            if (m < 0 && Hole[-m].col < 0) {
                // A cell wholly inside an opaque panel shows the panel's colour.
                paintUse = 0;
                paintColour = -Hole[-m].col - 1;
                painted = true;
            } else if (m > 0) {
                painted = true;
            }
            if (painted) d.fillCell(cell, 4, paintUse, i, paintColour);
            Point3D at;
            if (d.labels && OnValueLabelGrid(row, column, step) &&
                (!extent || FaceCellShownPoint(face, lo, hi, row, column, &at))) {
                if (!extent)
                    at = Point3D{static_cast<float>(face.limL) + (static_cast<float>(column) - 0.5f) * sx,
                                 static_cast<float>(face.limT) + (static_cast<float>(row) - 0.5f) * sy, 0.0f};
                const RGBColor under =
                    painted && d.colourMap ? d.cellColour(paintUse, i, paintColour) : RGBColor{};
                d.label(c, use, at.x, at.y, reflectance, painted ? &under : nullptr);
            }
            if (d.esc.stop()) {
                restoreClip(d.canvas, before);
                return;
            }
        }
    }
    restoreClip(d.canvas, before);
}

// Calls cell(corners, n, labelPoint) for every cell of the object's layout in drawing order
// until it returns false.
template <typename F> void forEachLayoutCell(const OBJT &o, const ObjectLayout &l, F cell) {
    const auto mid = [](const Point3D &a, const Point3D &b) {
        return Point3D{(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 0.0f};
    };
    const auto quad = [&](float x, float y, float w, float h) {
        const Point3D q[4] = {{x, y, 0}, {x, y + h, 0}, {x + w, y + h, 0}, {x + w, y, 0}};
        return cell(q, 4, mid(q[0], q[2]));
    };
    const auto triangle = [&](const Point3D &a, const Point3D &b, const Point3D &c) {
        const Point3D t[3] = {a, b, c};
        return cell(t, 3, mid(c, mid(a, b)));
    };
    if (!l.cells) return;
    const int nx = static_cast<int>(l.nx), ny = static_cast<int>(l.ny);
    const float g = l.g;
    switch (o.type) {
    case kObjtQuadric:
        for (int j = -ny; j <= ny - 1; ++j)
            for (int i = -nx; i <= nx - 1; ++i) {
                const float x = static_cast<float>(i) * g, y = static_cast<float>(j) * g;
                if (!triangle({x, y, 0}, {x + g, y, 0}, {x, y + g, 0})) return;
                if (!triangle({x + g, y, 0}, {x + g, y + g, 0}, {x, y + g, 0})) return;
            }
        return;
    case kObjtCross:
    case kObjtCross2:
    case kObjtDish: {
        const int rowsEnd = o.type == kObjtCross2 ? ny - 1 : ny - 2;
        const float sx = l.sx, sy = l.sy;
        for (int j = 0; j < rowsEnd; ++j)
            for (int i = 0; i <= o.nxy - 3; ++i) {
                const float x = static_cast<float>(i) * sx, y = static_cast<float>(j) * sy;
                bool go;
                if (i == j)
                    go = triangle({x, y, 0}, {x, y + sy, 0}, {x + sx, y + sy, 0}) &&
                         triangle({x, y, 0}, {x + sx, y, 0}, {x + sx, y + sy, 0});
                else if (i == o.nxy - 3 - j)
                    go = triangle({x, y, 0}, {x + sx, y, 0}, {x, y + sy, 0}) &&
                         triangle({x + sx, y, 0}, {x + sx, y + sy, 0}, {x, y + sy, 0});
                else
                    go = quad(x, y, sx, sy);
                if (!go) return;
            }
        return;
    }
    case kObjtBarrel:
    case kObjtMeasuring:
    case kObjtFreeMesh: {
        const int shrink = o.type == kObjtFreeMesh ? 1 : 0;
        for (int j = 0; j <= ny - 1 - shrink; ++j)
            for (int i = 0; i <= nx - 1 - shrink; ++i)
                if (!quad(static_cast<float>(i) * g, static_cast<float>(j) * g, g, g)) return;
        return;
    }
    default: // the rings: outer ring first, each from angle 0
        for (int j = 1; j <= ny; ++j) {
            const float r0 = l.R - static_cast<float>(j - 1) * l.dr, r1 = l.R - static_cast<float>(j) * l.dr;
            for (int i = 1; i <= nx; ++i) {
                const float a0 = static_cast<float>(i - 1) * l.da, a1 = static_cast<float>(i) * l.da;
                const Point3D q[4] = {{r0 * std::cos(a0), r0 * std::sin(a0), 0},
                                      {r0 * std::cos(a1), r0 * std::sin(a1), 0},
                                      {r1 * std::cos(a1), r1 * std::sin(a1), 0},
                                      {r1 * std::cos(a0), r1 * std::sin(a0), 0}};
                if (!cell(q, 4, mid(q[0], q[2]))) return;
            }
        }
        return;
    }
}

// The union of many cell regions, joined pairwise so that no region is joined with a large
// one more than a few times (a running union would copy the growing region for every cell).
platform::Region unionOf(std::vector<platform::Region> regions) {
    if (regions.empty()) return platform::Region();
    while (regions.size() > 1) {
        std::size_t kept = 0;
        for (std::size_t k = 0; k < regions.size(); k += 2)
            regions[kept++] =
                k + 1 < regions.size() ? regions[k].united(regions[k + 1]) : std::move(regions[k]);
        regions.resize(kept);
    }
    return std::move(regions.front());
}

bool ringsLayout(int32_t type) {
    return type == kObjtSphere || type == kObjtCone || type == kObjtAnnulus || type == kObjtDome;
}

bool hasLayout(int32_t type) {
    return ringsLayout(type) || type == kObjtBarrel || type == kObjtMeasuring || type == kObjtFreeMesh ||
           type == kObjtQuadric || type == kObjtCross || type == kObjtCross2 || type == kObjtDish;
}

void drawObject(SurfaceDrawing &d, int32_t o) {
    OBJT &obj = Objt[o];
    resultE[0] = 4, resultE[1] = o, resultE[2] = d.side;
    if (!d.vector) keepRegion(&obj.rgn, platform::Region());
    if (!hasLayout(obj.type)) {
        if (!d.vector) platform::beep();
        return;
    }
    const ObjectLayout layout = ObjectLayoutOf(obj);
    const int32_t use = ObjtUseCode(obj);
    const int32_t colourIndex = d.side ? obj.cDN : obj.cUP;
    const float reflectance = reflectanceOf(use, colourIndex);
    const int64_t downShift = (use == 0 && d.side) ? LuxDownOffset() : 0;
    // The layout draws no more cells than the object has mini-faces, so that damaged
    // subdivisions never read the mini-faces of another element (nor loop for ever).
    const int64_t cells = static_cast<int64_t>(obj.mend) - obj.mini + 1;
    int64_t n = 0;
    std::vector<platform::Region> cellRegions;
    const bool outlined = (View & kViewOutlined) != 0;
    forEachLayoutCell(obj, layout, [&](const Point3D *corners, int count, const Point3D &labelAt) {
        if (n >= cells) return false;
        ++n;
        for (int k = 0; k < count; ++k)
            BoundPt3D2(d.bounds, &corners[k]);
        const int64_t running = static_cast<int64_t>(FaceMaskDim) + obj.mini + n - 1;
        const auto i = static_cast<int32_t>(running + downShift);
        d.fillCell(corners, count, use, i, colourIndex);
        if (d.vector && outlined) d.pen().outline(corners, count);
        if (d.labels) {
            const RGBColor under = d.colourMap ? d.cellColour(use, i, colourIndex) : RGBColor{};
            d.label(static_cast<int32_t>(running), use, labelAt.x, labelAt.y, reflectance, &under);
        }
        if (!d.vector) {
            if (outlined) d.pen().outline(corners, count);
            cellRegions.push_back(ResultPlaneRegion(corners, count));
        }
        return !d.esc.stop();
    });
    if (!d.vector) {
        const platform::Region all = unionOf(std::move(cellRegions));
        keepRegion(&obj.rgn, all);
        if (ringsLayout(obj.type)) {
            d.canvas.penNormal();
            d.canvas.foreColor(kViewBlack);
            d.canvas.frameRegion(all);
        }
    }
}

void viewSing(platform::Canvas &canvas, bool vector, Point3D *bounds) {
    SurfaceDrawing d{canvas,
                     vector,
                     bounds,
                     (ModeMap[kModeMapColour] & kModeMapOn) != 0,
                     (ModeMap[kModeMapColour] & kMapFalseColour) != 0,
                     (ModeMap[kModeMapLabels] & kModeMapOn) != 0,
                     (View & kViewOtherSide) ? 1 : 0,
                     0,
                     {}};
    d.sideShift = d.side ? LuxDownOffset() : 0;
    if (vector) {
        canvas.save();
        canvas.setStrokeColor(ViewFColor(kViewBlack));
        canvas.setFillColor(ViewFColor(kViewBlack));
    } else {
        canvas.penNormal();
        canvas.foreColor(kViewBlack);
        canvas.textSize(static_cast<int16_t>(std::clamp<int32_t>(mapTxSize, 1, 127)));
    }
    std::fill(std::begin(resultR), std::end(resultR), int16_t{0});
    // Drawn on its own (not as a layer of the overlay), the view keeps its labels apart itself.
    std::optional<ResultLabelScope> ownLabels;
    if (DeferredValueLabels() == nullptr) ownLabels.emplace();
    if (ActiveCount(kKindFace) > 0 && actF[1] >= 1 && actF[1] <= NFace)
        drawFace(d, actF[1]);
    else if (ActiveCount(kKindFace) == 0 && ActiveCount(kKindObjt) > 0 && actO[1] >= 1 && actO[1] <= NObjt)
        drawObject(d, actO[1]);
    if (ownLabels) DrawDeferredValueLabels();
    if (vector) {
        canvas.restore();
    } else {
        canvas.backColor(kViewWhite);
        canvas.penNormal();
        canvas.foreColor(kViewBlack);
        canvas.textSize(myTxSize);
    }
    // The false-colour legend under the drawing, also when nothing is selected or Esc stopped it.
    if (d.colourMap && d.falseColour) {
        if (vector)
            qzFalseColorMap(canvas, bounds);
        else
            FalseColorMap(bounds);
    }
}

} // namespace

bool FacePlaneExtent(const FACE &face, Point3D *lo, Point3D *hi) {
    const std::vector<Point3D> outline = planeOutline(face.vertices, face.ucs);
    if (outline.empty()) return false;
    *lo = *hi = outline.front();
    for (const Point3D &p : outline) {
        lo->x = std::min(lo->x, p.x), lo->y = std::min(lo->y, p.y);
        hi->x = std::max(hi->x, p.x), hi->y = std::max(hi->y, p.y);
    }
    return std::isfinite(lo->x) && std::isfinite(lo->y) && std::isfinite(hi->x) && std::isfinite(hi->y);
}

bool FaceCellShownPoint(const FACE &face, const Point3D &lo, const Point3D &hi, int32_t row, int32_t column,
                        Point3D *at) {
    int32_t gx = 0, gy = 0;
    if (!FaceGridSteps(face, &gx, &gy)) return false;
    const double x0 = static_cast<double>(face.limL) + static_cast<double>(column - 1) * gx,
                 y0 = static_cast<double>(face.limT) + static_cast<double>(row - 1) * gy;
    const double left = std::max(x0, static_cast<double>(lo.x)),
                 right = std::min(x0 + gx, static_cast<double>(hi.x));
    const double top = std::max(y0, static_cast<double>(lo.y)),
                 bottom = std::min(y0 + gy, static_cast<double>(hi.y));
    if (!(right > left) || !(bottom > top)) return false;
    *at = Point3D{static_cast<float>((left + right) / 2.0), static_cast<float>((top + bottom) / 2.0), 0.0f};
    return true;
}

bool SelectedFaceScreenBox(TextBox *box) {
    if (ActiveCount(kKindFace) < 1 || actF[1] < 1 || actF[1] > NFace) return false;
    const FACE &face = Face[actF[1]];
    const std::vector<Point3D> outline = planeOutline(face.vertices, face.ucs);
    if (outline.empty()) return false;
    const Point2Df first = ResultViewPointF(outline.front().x, outline.front().y);
    *box = TextBox{first.x, first.y, first.x, first.y};
    for (const Point3D &p : outline) {
        const Point2Df q = ResultViewPointF(p.x, p.y);
        box->left = std::min<double>(box->left, q.x), box->right = std::max<double>(box->right, q.x);
        box->top = std::min<double>(box->top, q.y), box->bottom = std::max<double>(box->bottom, q.y);
    }
    return std::isfinite(box->left) && std::isfinite(box->top) && std::isfinite(box->right) &&
           std::isfinite(box->bottom);
}

ObjectLayout ObjectLayoutOf(const OBJT &o) {
    ObjectLayout l;
    l.g = static_cast<float>(GridRes == 0 ? o.g0 : o.g1);
    l.nx = static_cast<float>(o.type == kObjtQuadric ? o.nxy / 2 : o.nxy);
    l.ny = static_cast<float>(o.type == kObjtQuadric ? o.nz / 2 : (o.type == kObjtDish ? o.nxy : o.nz));
    l.da = l.nx > 0 ? gra2rad(o.Axy) / l.nx : 1.0f;
    l.R = o.Rx;
    if (o.type == kObjtCone) {
        // The rings span the slant length sizeZ / sin(atan2(sizeZ, Rx)), which is the hypotenuse
        // of sizeZ and Rx: written so, a flat cone (sizeZ 0) gives Rx instead of 0 / 0.
        l.dr = l.ny > 0 ? std::hypot(o.sizeZ, o.Rx) / l.ny : 1.0f;
        l.R = l.ny * l.dr + o.Rd;
    } else {
        l.dr = l.ny > 0 ? (o.Rx - o.Rd) / l.ny : 1.0f;
    }
    // The cross and dish layouts divide their sizes into nxy - 2 steps.
    if (o.nxy > 2) {
        l.sx = o.sizeX / static_cast<float>(o.nxy - 2);
        l.sy = o.sizeY / static_cast<float>(o.nxy - 2);
    }
    const bool cross = o.type == kObjtCross || o.type == kObjtCross2 || o.type == kObjtDish;
    const bool numbers = std::isfinite(l.g) && std::isfinite(l.da) && std::isfinite(l.dr) &&
                         std::isfinite(l.R) && std::isfinite(l.sx) && std::isfinite(l.sy);
    l.cells = numbers && (cross ? o.nxy > 2 : (l.nx > 0 && l.ny > 0));
    return l;
}

void ViewSing(Point3D *bounds) {
    viewSing(platform::currentCanvas(), false, bounds);
}

void qzViewSing(platform::Canvas &context, Point3D *bounds) {
    viewSing(context, true, bounds);
}

void SurfaceView_Reset() {
    std::fill(std::begin(resultE), std::end(resultE), 0);
    std::fill(std::begin(resultR), std::end(resultR), int16_t{0});
}
