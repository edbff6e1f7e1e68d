// Lines and polylines of the OpenGL viewer's scene.
#include "glview/meshlines.h"

#include "elementi/lines.h"
#include "elementi/plines.h"
#include "elementi/worldpoints.h"
#include "results/cellcolour.h"
#include "shell/globals.h"

#include <algorithm>

namespace {

constexpr int32_t kPlinMax = 95;

void penOf(MeshRecorder &rec, int32_t col, int32_t thick) {
    if (BWdrawing < 1) rec.Colour(PaletteColourf(col - 1));
    rec.LineWidth(static_cast<float>(static_cast<int16_t>(thick & 0xFFFF)));
}

} // namespace

void Line_Create(MeshRecorder &rec) {
    rec.Colour(0.0f, 0.0f, 0.0f);
    for (int32_t i = 1; i <= NLin_; ++i) {
        const LINE &l = Lin_[i];
        if (l.vis == 0 || l.type == kLineTypeDimension) continue;
        penOf(rec, l.col, l.thick);
        rec.Begin(MeshPrim::kLines);
        rec.Vertex(rec.ScaledPoint(WorldPointOrOrigin(l.n0)));
        rec.Vertex(rec.ScaledPoint(WorldPointOrOrigin(l.n1)));
        rec.End();
    }
    for (int32_t i = 1; i <= NPlin; ++i) {
        const PLIN &p = Plin[i];
        if (p.vis == 0) continue;
        penOf(rec, p.col, p.thick);
        rec.Begin(MeshPrim::kLineStrip);
        const int32_t n = std::clamp<int32_t>(p.vertices[0], 0, kPlinMax);
        for (int32_t k = 1; k <= n; ++k)
            rec.Vertex(rec.ScaledPoint(WorldPointOrOrigin(p.vertices[k])));
        rec.End();
    }
    rec.LineWidth(1.0f);
}
