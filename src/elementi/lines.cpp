// Line table: copy, compare, append and delete; the transforms, the extrusion and the drawing.
#include "elementi/lines.h"

#include "dialogs/dialogsettings.h"
#include "elementi/elemdraw.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/regions.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "shell/alerts.h"
#include "shell/globals.h"
#include "support/units.h"
#include "view/view.h"

// Keeps the line table, edits its records and draws them. Lines occupy slots 1 to NLin_ above a
// slot 0, so appending and deleting both resize the table to NLin_ + 1 slots. Moving, scaling,
// rotating, mirroring and duplicating share one path: transformLine computes the new end
// positions, turns them into point numbers and writes those numbers into a line. Extrusion leaves
// the line alone and appends a face on its two points and two shifted ones. Drawing reads the
// already transformed points, so those must be current before DrawLine runs.
ElementTable<LINE> Lin_{"Lin_"};
int32_t NLin_ = 0;

// The region handle is left out even with full set: each slot owns its handle, and copying it
// would leave two slots sharing one.
void LineToLine(const LINE *src, LINE *dst, int32_t full) {
    if (src == dst) return;
    dst->col = src->col;
    dst->type = src->type;
    dst->thick = src->thick;
    dst->n0 = src->n0;
    dst->n1 = src->n1;
    if (full) {
        dst->layer = src->layer;
        dst->flag = src->flag;
        dst->spare = src->spare;
        dst->vis = src->vis;
    }
}

int32_t EqualLine(const LINE *a, const LINE *b) {
    return a->col == b->col && a->type == b->type && a->thick == b->thick;
}

int32_t AddLine2List(const LINE *l) {
    const LINE copy = *l; // the record may lie inside the table that is about to grow
    // The table grows before the count changes, so a refusal leaves the lines untouched. With 3
    // lines this asks for 5 slots, 0 to 4, and the new line takes slot 4.
    if (Lin_.Resize(NLin_ + 2) != noErr) return kAppendLineFailed;
    ++NLin_;
    LineToLine(&copy, &Lin_[NLin_], 1);
    Lin_[NLin_].rgn = NewRgnHandle();
    return 0;
}

void KillLine(int32_t i) {
    if (i < 1 || i > NLin_) return;
    const int32_t N = NLin_;
    RenumberActiveOnDelete(kKindLine, i, N);
    // Slot N's handle is the one to go. Slot i keeps its own for the line moving in, since
    // LineToLine does not copy handles.
    DisposeRgnHandle(Lin_[N].rgn);
    if (i != N) LineToLine(&Lin_[N], &Lin_[i], 1);
    Lin_[N].rgn = 0;
    --NLin_;
    Lin_.Resize(NLin_ + 1);
    Grup_OnElementDeleted(kKindLine, i, N);
}

void Line_Reset() {
    Lin_.Reset();
    NLin_ = 0;
}

// ---- Transforms ----

namespace {

// The range test comes first, so Lin_ is never indexed with a bad number.
bool validLine(int32_t i) {
    return i >= 1 && i <= NLin_ && ValidPtIndex(Lin_[i].n0) && ValidPtIndex(Lin_[i].n1);
}

// Appends a full copy of line i as the new last line after the free-memory check.
bool appendLineCopy(int32_t i) {
    if (NotEnoughMemory(sizeof(LINE))) return false;
    const LINE copy = Lin_[i];
    return AddLine2List(&copy) == 0;
}

// Gives the ends of line `target` (0: the copy) the numbers of xf applied to line i's ends; with
// copy a full copy of line i is appended first. Everything that can fail is checked or reserved
// before the model changes.
template <class Xf> int32_t transformLine(int32_t i, int32_t copy, int32_t target, Xf xf) {
    if (!validLine(i)) return kTransformFailed;
    // Both positions are computed by value before the append below, which may grow the table.
    const Point3D p0 = xf(PtWd[Lin_[i].n0]), p1 = xf(PtWd[Lin_[i].n1]);
    if (!FinitePt3D(p0) || !FinitePt3D(p1)) return kTransformFailed;
    PointReserve reserve(3);
    if (!reserve.ok()) return kTransformFailed;
    if (copy && !appendLineCopy(i)) return kTransformFailed;
    if (target == 0) target = NLin_; // the copy just appended
    // Both numbers are fetched before either is stored, so a failure cannot leave a line with one
    // end moved.
    const int32_t k0 = IndexOfPt3D(p0), k1 = IndexOfPt3D(p1);
    if (k0 == 0 || k1 == 0) {
        reserve.Rollback();
        // The copy is the last line, so deleting it shifts no other line.
        if (copy) KillLine(NLin_);
        return kTransformFailed;
    }
    Lin_[target].n0 = k0;
    Lin_[target].n1 = k1;
    return kTransformDone;
}

} // namespace

int32_t MoveLine(int32_t i, const Point3D *v) {
    const Point3D d = *v;
    return transformLine(i, 0, i, [&](const Point3D &p) { return MovedPt3D(p, d); });
}

int32_t ScaleLine(int32_t i, const Point3D *s) {
    const Point3D k = *s;
    return transformLine(i, 0, i, [&](const Point3D &p) { return ScaledPt3D(p, k); });
}

int32_t RotateLine(int32_t i, int32_t copy, float a) {
    return transformLine(i, copy, i, [&](const Point3D &p) { return RotatedPt3D(p, a); });
}

int32_t MirrorLine(int32_t i, int32_t copy) {
    return transformLine(i, copy, i, [](const Point3D &p) { return MirroredPt3D(p); });
}

int32_t DuplicateLine(int32_t i, const Point3D *v) {
    const Point3D d = *v;
    return transformLine(i, 1, 0, [&](const Point3D &p) { return MovedPt3D(p, d); });
}

int32_t ExtrudeLine(int32_t i) {
    if (!validLine(i)) return kTransformFailed;
    const Point3D E = ExtrusionVector();
    const Point3D a = PtWd[Lin_[i].n0], b = PtWd[Lin_[i].n1];
    const Point3D bE = MovedPt3D(b, E), aE = MovedPt3D(a, E);
    if (!FinitePt3D(aE) || !FinitePt3D(bE)) return kTransformFailed;
    Sys3D ucs;
    // The zero vector is tested first, so no frame is built from it. A vector along the line fails
    // in SetLocUCS, because a, b and b + E then lie on one straight line.
    if (TinyVector3D(E) || !SetLocUCS(&ucs, &a, &b, &bE)) {
        StopAlertKey(kExtrudeFlatAlert);
        return kTransformFailed;
    }
    PointReserve reserve(5);
    if (!reserve.ok() || NotEnoughMemory(sizeof(FACE))) return kTransformFailed;
    // Room for the face is made before any point is added, so a refusal here needs no rollback.
    if (Face.Resize(NFace + 2) != noErr) return kTransformFailed;
    const int32_t k2 = IndexOfPt3D(bE), k3 = IndexOfPt3D(aE);
    // The order walks round the outline. A line from (0,0,0) to (2,0,0) with E = (0,0,3) gives
    // (0,0,0), (2,0,0), (2,0,3), (0,0,3); swapping the last two would cross the sides.
    const uint16_t vertices[4] = {static_cast<uint16_t>(Lin_[i].n0), static_cast<uint16_t>(Lin_[i].n1),
                                  static_cast<uint16_t>(k2), static_cast<uint16_t>(k3)};
    if (k2 == 0 || k3 == 0 || AppendQuadFace(vertices, ucs) == 0) {
        reserve.Rollback();
        Face.Resize(NFace + 1);
        return kTransformFailed;
    }
    return kTransformDone;
}

// ---- Drawing ----

namespace {

// The ends are already in view coordinates: the 3D pen takes them through the identity.
constexpr Sys3D kViewSpace{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
// Radius of the end dots of a dimension line, pixels.
constexpr int kDimensionDotRadius = 2;

void setLineColours(platform::Canvas &canvas, const LINE &l) {
    // Zero or less draws in palette colours, 2 in red and black, and any other positive value in
    // black on magenta.
    if (BWdrawing <= 0) {
        canvas.backColor(PaletteEntry(BckgColor));
        canvas.foreColor(PaletteEntry(LinePaletteIndex(l.col)));
    } else if (BWdrawing == 2) {
        canvas.backColor(kPenWhite);
        canvas.foreColor(l.type == kLineTypeCable ? kPenRed : kPenBlack);
    } else {
        canvas.backColor(kPenMagenta);
        canvas.foreColor(kPenBlack);
    }
}

void drawOneLine(platform::Canvas &canvas, int32_t k) {
    const LINE &l = Lin_[k];
    if (!l.vis || !ValidPtIndex(l.n0) || !ValidPtIndex(l.n1)) return;
    const int16_t pen = static_cast<int16_t>(l.thick & 0xFFFF);
    canvas.penSize(pen, pen);
    setLineColours(canvas, l);

    const Point3D &v0 = PtTr[static_cast<std::size_t>(l.n0)], &v1 = PtTr[static_cast<std::size_t>(l.n1)];
    Point3D a, b;
    // A result of 3 means nothing is left to draw. Labels and end dots are decided separately
    // below, each by its own LabelPixel test.
    if (Clip_Line(&v0, &v1, &a, &b) != 3) {
        xfDrawLine3D(a.x, a.y, a.z, b.x, b.y, b.z, &kViewSpace);
    }

    char label[kLabelSize];
    Point pixel;
    if (l.type == kLineTypeDimension) {
        Point3D mid;
        AvgPt3D(&mid, &v0, &v1);
        if (LabelPixel(mid, &pixel)) {
            // Measured between the world points, not the view points, so the figure does not
            // change with the view.
            const float length =
                DistPt3D(&PtWd[static_cast<std::size_t>(l.n0)], &PtWd[static_cast<std::size_t>(l.n1)]);
            DimensionLabel(cm2unit * GScale * length, label);
            DrawElementLabel(label, pixel, true);
        }
        // Each dot is tested alone, so one end can show without the other. An end at h 100, v 50
        // fills the rectangle from 98 to 102 across and 48 to 52 down.
        for (const Point3D *end : {&v0, &v1})
            if (LabelPixel(*end, &pixel))
                canvas.paintOval(Rect{PixelToInt16(pixel.v - kDimensionDotRadius),
                                      PixelToInt16(pixel.h - kDimensionDotRadius),
                                      PixelToInt16(pixel.v + kDimensionDotRadius),
                                      PixelToInt16(pixel.h + kDimensionDotRadius)});
    } else if ((EnumElements & kEnumLines) && LabelPixel(v0, &pixel)) {
        NumberLabel(k, label);
        DrawElementLabel(label, pixel, true);
    }
}

} // namespace

void DrawLine(int32_t i) {
    if (i < 0 || i > NLin_) return;
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    // With i = 0 and an empty table this gives first 1 and last 0, so the loop does not run.
    const int32_t first = i == 0 ? 1 : i, last = i == 0 ? NLin_ : i;
    for (int32_t k = first; k <= last; ++k)
        drawOneLine(canvas, k);
    // drawOneLine leaves its pen width and colours on the shared canvas; they are reset here for
    // whatever draws next.
    canvas.penSize(1, 1);
    canvas.foreColor(kPenBlack);
    canvas.backColor(kPenWhite);
}
