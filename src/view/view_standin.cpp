// Stand-in view state: the view mode, the near section depth and the view transform of a point.
#include "view/view_standin.h"

#include "fGraf3D/3dSystems.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dClipping.h"
#include "input/regions.h"
#include "input/ucs.h"

int32_t View = 0;
float ClipNear = 0.0f;

void myTransform(const Point3D *p, Point3D *out) {
    Point3D q = *p;
    if (View & kViewResult) PtToLocal(&q, p, &World);
    Transform(q.x, q.y, q.z, out);
}

void View_StandinReset() {
    View = 0;
    ClipNear = 0.0f;
}

int32_t PrepareView() {
    // Point numbers start at 1. The size test stops the loop when NPunt runs past PtWd; PtON, PtTr
    // and Pt2D are indexed without a test of their own, so they must be at least as long.
    for (int32_t i = 1; i <= NPunt && i < static_cast<int32_t>(PtWd.size()); ++i) {
        if (!PtON[std::size_t(i)]) continue;
        const Point3D &w = PtWd[std::size_t(i)];
        Transform(w.x, w.y, w.z, &PtTr[std::size_t(i)]);
        ClipPt3D(&PtTr[std::size_t(i)], &Pt2D[std::size_t(i)]);
    }
    return 1;
}

void DrawView(int32_t /*view*/, int32_t /*record*/) {
    PrepareView();
    MakeRgns();
}

void UpdateOffscreen() {}

void ShowModelViewForInput() {
    // The painted bit wins when both are set: a View of 3 is drawn with 1, still the plan. View
    // itself keeps its bits.
    if (View & kViewPaintedResults) {
        DrawView(View & ~kViewPaintedResults, 0);
    } else if (View & kViewPlan) {
        DrawView(View & ~kViewPlan, 0);
        PrepareView();
    } else {
        PrepareView();
    }
}
