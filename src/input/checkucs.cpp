// The planarity check of the faces before a calculation: a face point that has left the face's
// plane is offered for repair, and a repaired face takes the point's projection onto its plane.
#include "input/ucs.h"

#include "elementi/faces.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "platform/localized.h"
#include "platform/mainwindow.h"
#include "shell/alerts.h"

#include <algorithm>
#include <string>

namespace {

// Cursor numbers of the view: the watch while the faces are checked, the arrow after.
constexpr int32_t kWatchCursor = -1;
constexpr int32_t kArrowCursor = 0;

void showCursor(int32_t cursor) {
    if (platform::mainWindowExists()) platform::setMainViewCursor(cursor);
}

// Asks whether vertex k of face f may be moved onto the face's plane: 1 OK, 2 "No".
int askRepair(int32_t f, int32_t k) {
    showCursor(kArrowCursor);
    const std::string where = std::to_string(f) + "/" + std::to_string(k);
    const int answer =
        CautionAlertKeyDetail("Error19", where + "\n" + platform::localizedString("Error20"), "No");
    showCursor(kWatchCursor);
    return answer;
}

// The point p projected onto the plane of sys.
Point3D projected(const Point3D &p, const Sys3D &sys) {
    Point3D local, out;
    PtToLocal(&local, &p, &sys);
    local.z = 0.0f;
    PtToGlobal(&out, &local, &sys);
    return out;
}

} // namespace

int32_t CheckElementsUCS() {
    showCursor(kWatchCursor);
    for (int32_t f = NFace; f >= 1; --f) {
        FACE &face = Face[f];
        UcsAllign(&face.ucs);
        const int n = std::min<int>(face.vertices[0], kFaceMaxVertices);
        for (int k = n; k >= 1; --k) {
            const uint16_t id = face.vertices[k];
            if (id < 1 || id > NPunt) continue; // a damaged number names no point to test
            if (Pt3DinHalfSpace(&PtWd[id], &face.ucs.ZX, kStrayPointTolerance) == 0) continue;
            if (askRepair(f, k) == 2) return 2;
            // The old point stays for the other elements that use it; the face takes an equal
            // point on its plane, or a new one.
            if (SetPointHSize(NPunt + 2) != noErr) return 1;
            const Point3D q = projected(PtWd[id], face.ucs);
            int32_t to = IsPt3DInList(q);
            if (to == 0) to = AppendPt3D(q);
            if (to == 0) return 1;
            face.vertices[k] = static_cast<uint16_t>(to);
        }
    }
    showCursor(kArrowCursor);
    return 1;
}
