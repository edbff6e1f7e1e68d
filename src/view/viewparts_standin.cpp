// Stand-in later parts of the view rendering: nothing is drawn.
#include "view/viewparts.h"

int32_t ViewAll() {
    return 0;
}

void DrawCentroids() {}

void ProjectElements(Point3D * /*bounds*/) {}

void DrawRuler(int32_t /*mirrored*/, const Point3D * /*bounds*/) {}

void DrawScale(int32_t /*mirrored*/, int32_t /*turned*/, const Point3D * /*bounds*/, float /*enlargement*/) {}
