// Stand-in point input: preset answers of the move and three-point inputs.
#include "input/pointinput.h"
#include "input/pointinput_testhooks.h"

namespace {
bool cancel = true;
Point3D answer{0, 0, 0};
int moves = 0;
Point3D pending[3];
bool havePending = false;
} // namespace

int32_t DoMove(int32_t *from, int32_t *to, Point3D *vector, int32_t /*cursor*/) {
    ++moves;
    if (cancel) return 0;
    if (from) *from = 0;
    if (to) *to = 0;
    if (vector) *vector = answer;
    return 1;
}

int32_t Get3Points(Point3D *pts, int32_t /*cursorMode*/) {
    if (!havePending) return 0;
    for (int k = 0; k < 3; ++k)
        pts[k] = pending[k];
    havePending = false;
    return 3; // three points given
}

void PointInput_SetMove(const Point3D &vector) {
    answer = vector;
    cancel = false;
}

void PointInput_SetCancel() {
    cancel = true;
}

int PointInput_MoveCount() {
    return moves;
}

void PointInput_SetNext3Points(const Point3D *pts) {
    for (int k = 0; k < 3; ++k)
        pending[k] = pts[k];
    havePending = true;
}

void PointInput_StandinReset() {
    cancel = true;
    answer = Point3D{0, 0, 0};
    moves = 0;
    havePending = false;
}
