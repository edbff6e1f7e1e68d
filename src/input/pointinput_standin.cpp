// Stand-in point input: points from the test hook, no highlight.
#include "input/pointinput_standin.h"

namespace {
Point3D pending[3];
bool havePending = false;
} // namespace

int32_t Get3Points(Point3D *pts, int32_t /*cursorMode*/) {
    if (!havePending) return 0;
    for (int k = 0; k < 3; ++k)
        pts[k] = pending[k];
    havePending = false;
    return 1;
}

void SelectRgn(int32_t /*kind*/, int32_t /*number*/) {}

void Input_SetNext3Points(const Point3D *pts) {
    for (int k = 0; k < 3; ++k)
        pending[k] = pts[k];
    havePending = true;
}

void Input_StandinReset() {
    havePending = false;
}
