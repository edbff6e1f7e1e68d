// Stand-in view state: the view mode, the near section depth and the view transform of a point.
#include "view/view_standin.h"

#include "fGraf3D/3dSystems.h"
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
