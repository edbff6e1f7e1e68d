// Stand-in wireframes of luminaire placements.
#include "view/elementdraw_standin.h"

#include "elementi/elemdraw.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "input/regions.h"
#include "platform/canvas.h"
#include "shell/globals.h"

#include <algorithm>

namespace {

// The outline of mini-face m (its vertex count word starts a count-prefixed list).
void outlineMini(int32_t m) {
    const MINI &mf = Mini[m];
    // Only triangles and quadrilaterals are outlined; a mini-face with any other vertex count is
    // passed over.
    if (mf.n0 < 3 || mf.n0 > 4) return;
    Sez3DPoly(&mf.n0, 1, 0);
}

void outlineRun(int32_t first, int32_t last) {
    for (int32_t m = std::max(first, 1); m <= last && m <= NMini; ++m)
        outlineMini(m);
}

// The index counts from 1 and must lie within both the point count and the world point array. The
// sign is tested before the cast to an unsigned size.
bool isPoint(int32_t p) {
    return p >= 1 && p <= NPunt && static_cast<std::size_t>(p) < PtWd.size();
}

} // namespace

void DrawSorg(int32_t i) {
    platform::Canvas &canvas = platform::currentCanvas();
    canvas.penNormal();
    canvas.foreColor(kPenBlack);
    // 0 becomes the range 1..NSorg; a negative or too large i gives an empty loop.
    const int32_t first = i == 0 ? 1 : i, last = i == 0 ? NSorg : i;
    for (int32_t k = std::max(first, 1); k <= last && k <= NSorg; ++k) {
        const SORG &s = Sorg[k];
        if (!s.vis) continue;
        if (BWdrawing <= 0) canvas.foreColor(PaletteEntry(s.Bc0));
        outlineRun(s.Bmini, s.Bmend);
        // Without both aiming points only the line is left out; the body is already drawn.
        if (!isPoint(s.Bn0) || !isPoint(s.Bn1)) continue;
        if (BWdrawing <= 0) canvas.foreColor(PaletteEntry(s.Bc1));
        const Point3D &a = PtWd[static_cast<std::size_t>(s.Bn0)], &b = PtWd[static_cast<std::size_t>(s.Bn1)];
        DrawLine3D(a.x, a.y, a.z, b.x, b.y, b.z);
    }
    canvas.foreColor(kPenBlack);
}
