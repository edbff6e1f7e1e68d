// Stand-in: the planarity check of the faces before a calculation (asks, moves no point onto its plane).
#include "input/ucs.h"

#include "elementi/faces.h"
#include "elementi/worldpoints.h"
#include "shell/alerts.h"

#include <cmath>

namespace {

bool faceHasStrayPoints(const FACE &f) {
    const int n = f.vertices[0] <= kFaceMaxVertices ? f.vertices[0] : kFaceMaxVertices;
    for (int k = 1; k <= n; ++k) {
        const uint16_t id = f.vertices[k];
        if (id >= PtWd.size()) continue;
        const Point3D &p = PtWd[id];
        const double d = double(f.ucs.ZX) * p.x + double(f.ucs.ZY) * p.y + double(f.ucs.ZZ) * p.z + f.ucs.ZD;
        if (!(std::fabs(d) <= kStrayPointTolerance)) return true;
    }
    return false;
}

} // namespace

int32_t CheckElementsUCS() {
    for (int32_t f = 1; f <= NFace; ++f) {
        if (!faceHasStrayPoints(Face[f])) continue;
        return CautionAlertKey("Error19", "No") == 2 ? 2 : 1;
    }
    return 1;
}
