// Stand-in of the luminaire re-aim (see the header).
#include "elementi/sorgaim_standin.h"

#include "elementi/sources.h"
#include "elementi/vertexedit.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"

namespace {
int calls = 0;
} // namespace

int32_t ReaimSorg(int32_t s, const Point3D &aim) {
    // Counted before the checks, so refused calls are included.
    ++calls;
    if (s < 1 || s > NSorg) return 0;
    SORG &r = Sorg[s];
    if (!ValidPtIndex(r.Bn0) || !ValidPtIndex(r.Bn2) || !FinitePt3D(aim)) return 0;
    const Point3D p0 = PtWd[std::size_t(r.Bn0)], p2 = PtWd[std::size_t(r.Bn2)];
    if (EqualPt3D(&aim, &p0) || EqualPt3D(&aim, &p2)) return 0;
    // Built in a local, so a refusal below leaves the placement's old frame in place.
    Sys3D frame;
    if (!SetInvUCS(&frame, &p0, &aim, &p2)) return 0;
    // One point is enough: position and orientation point keep their numbers.
    PointReserve reserve(1);
    if (!reserve.ok()) return 0;
    const int32_t n = IndexOfPt3D(aim);
    if (n == 0) return 0;
    // Index and frame change together, after the last refusal.
    r.Bn1 = n;
    r.Bucs = frame;
    return 1;
}

int ReaimSorg_Calls() {
    return calls;
}

void ReaimSorg_StandinReset() {
    // Clears only the count; re-aimed placements stay as they are.
    calls = 0;
}
