// Camera block: copy, append, delete, move and drawing.
#include "elementi/maincam.h"

#include "elementi/elemdraw.h"
#include "elementi/tables.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "shell/layers.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>

namespace {

// The camera symbol: 17 x 10 pixels around the eye's pixel; the cyan oval is the symbol inset by
// 5 and 1 pixels, the black pupil that inset by 2 more on each side.
constexpr float kCamrHalfWidth = 8.5f;
constexpr float kCamrHalfHeight = 5.0f;
constexpr int kCamrWidth = 17;
constexpr int kCamrHeight = 10;
// Nested sizes: the 17 x 10 symbol leaves a 7 x 8 iris, and the iris leaves a 3 x 4 pupil.
constexpr int kIrisInsetH = 5;
constexpr int kIrisInsetV = 1;
constexpr int kPupilInset = 2;

// The test against kCamrMax also keeps the index inside the fixed array should NCamr ever be
// larger.
bool validCamr(int32_t i) {
    return i >= 1 && i <= NCamr && i <= kCamrMax && ValidPtIndex(Camr[static_cast<std::size_t>(i)].eye);
}

Rect inset(const Rect &r, int dh, int dv) {
    return Rect{static_cast<int16_t>(r.top + dv), static_cast<int16_t>(r.left + dh),
                static_cast<int16_t>(r.bottom - dv), static_cast<int16_t>(r.right - dh)};
}

} // namespace

std::array<CAMR, kCamrMax + 1> Camr{};
int32_t NCamr = 0;

CAMR *CamrToCamr(const CAMR *src, CAMR *dst, int32_t full) {
    if (src == dst) return dst;
    dst->eye = src->eye;
    dst->layer = src->layer;
    dst->ucs = src->ucs;
    dst->spare = src->spare;
    if (full) {
        dst->Lveil = src->Lveil;
        dst->TI = src->TI;
    }
    return dst;
}

void KillCamr(int32_t i) {
    if (i < 1 || i > NCamr || NCamr > kCamrMax) return;
    const int32_t N = NCamr;
    RenumberActiveOnDelete(kKindCamr, i, N);
    if (i != N) {
        // The whole-record assignment also overwrites slot i's handle with slot N's, which is
        // disposed below. Saving and restoring it leaves each slot with its own handle.
        const uint32_t keep = Camr[i].rgn;
        Camr[i] = Camr[N];
        Camr[i].rgn = keep;
        // Must run before the disposal, while slot N's region still exists.
        CopyRgnHandle(Camr[N].rgn, keep);
    }
    DisposeRgnHandle(Camr[N].rgn);
    Camr[N].rgn = 0;
    --NCamr;
}

void Camr_Reset() {
    Camr = {};
    NCamr = 0;
}

int32_t AddCamr2List(const Point3D *p) {
    if (NCamr < 0 || NCamr >= kCamrMax || !FinitePt3D(*p)) return kAppendFailed;
    PointReserve reserve(1);
    // Eye is 0 both when the reserve is refused and when the point gets no number; either way
    // NCamr has not changed yet.
    const int32_t eye = reserve.ok() ? IndexOfPt3D(*p) : 0;
    if (eye == 0) return kAppendFailed;
    ++NCamr;
    // A slot freed by a deletion still holds the old camera's fields: start from a clean record.
    CAMR &c = Camr[static_cast<std::size_t>(NCamr)];
    c = CAMR{};
    c.eye = eye;
    c.layer = ALyer;
    c.vis = 1;
    UcsToIdentity(&c.ucs);
    // The origin comes from the stored point rather than from p, so frame and eye agree when an
    // existing point is reused.
    c.ucs.OX = PtWd[static_cast<std::size_t>(eye)].x;
    c.ucs.OY = PtWd[static_cast<std::size_t>(eye)].y;
    c.ucs.OZ = PtWd[static_cast<std::size_t>(eye)].z;
    // Runs after the origin is set, because the plane constant depends on it.
    UcsAllign(&c.ucs);
    c.rgn = NewRgnHandle();
    return 0;
}

int32_t MoveCamr(int32_t i, const Point3D *v) {
    if (!validCamr(i)) return kTransformFailed;
    CAMR &c = Camr[static_cast<std::size_t>(i)];
    const Point3D moved = MovedPt3D(PtWd[static_cast<std::size_t>(c.eye)], *v);
    // The origin is shifted from its own old place, not set from the eye, so any offset between
    // the two survives the move.
    const Point3D origin = MovedPt3D(Point3D{c.ucs.OX, c.ucs.OY, c.ucs.OZ}, *v);
    if (!FinitePt3D(moved) || !FinitePt3D(origin)) return kTransformFailed;
    PointReserve reserve(1);
    const int32_t eye = reserve.ok() ? IndexOfPt3D(moved) : 0;
    if (eye == 0) return kTransformFailed;
    // Nothing in the record is written before this line, so every failure above leaves the camera
    // as it was.
    c.eye = eye;
    c.ucs.OX = origin.x;
    c.ucs.OY = origin.y;
    c.ucs.OZ = origin.z;
    UcsAllign(&c.ucs);
    return kTransformDone;
}

Rect CamrSymbolRect(float x, float y) {
    // For the pixel (100.2, 50.7), 91.7 and 45.7 are cut to left 91 and top 45, giving right 108
    // and bottom 55. Adding whole sizes to the cut corner keeps the symbol from changing size as
    // it moves.
    const int left = static_cast<int>(std::trunc(x - kCamrHalfWidth));
    const int top = static_cast<int>(std::trunc(y - kCamrHalfHeight));
    return Rect{PixelToInt16(top), PixelToInt16(left), PixelToInt16(top + kCamrHeight),
                PixelToInt16(left + kCamrWidth)};
}

void DrawCamr(int32_t i) {
    if (i < 0 || i > NCamr) return;
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    // The upper limit is capped at kCamrMax, so the loop stays inside the array.
    const int32_t first = i == 0 ? 1 : i, last = std::min(i == 0 ? NCamr : i, kCamrMax);
    for (int32_t k = first; k <= last; ++k) {
        const CAMR &c = Camr[static_cast<std::size_t>(k)];
        if (!c.vis || !ValidPtIndex(c.eye)) continue;
        Point3D eye;
        // The eye is transformed here from its world position, so this does not rely on the stored
        // view coordinates.
        myTransform(&PtWd[static_cast<std::size_t>(c.eye)], &eye);
        float pixel[2];
        // A non-zero result skips the camera, so pixel is used only after a successful projection.
        if (ClipPt3Df(&eye, pixel) != 0) continue;
        const Rect r = CamrSymbolRect(pixel[0], pixel[1]);
        // The ovals are painted from the largest to the smallest, since each covers part of the
        // one before.
        canvas.foreColor(kPenWhite);
        canvas.paintOval(r);
        canvas.foreColor(kPenBlack);
        canvas.frameOval(r);
        const Rect iris = inset(r, kIrisInsetH, kIrisInsetV);
        canvas.foreColor(kPenCyan);
        canvas.paintOval(iris);
        canvas.foreColor(kPenBlack);
        canvas.paintOval(inset(iris, kPupilInset, kPupilInset));
    }
}
