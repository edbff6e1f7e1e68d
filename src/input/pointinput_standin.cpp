// Stand-in point input: preset answers of the move input, no highlight.
#include "input/pointinput_standin.h"

namespace {
bool cancel = true;
Point3D answer{0, 0, 0};
int moves = 0;
} // namespace

int32_t DoMove(int32_t *from, int32_t *to, Point3D *vector, int32_t /*cursor*/) {
    ++moves;
    if (cancel) return 0;
    if (from) *from = 0;
    if (to) *to = 0;
    if (vector) *vector = answer;
    return 1;
}

void SelectRgn(int32_t /*kind*/, int32_t /*number*/) {}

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

void PointInput_StandinReset() {
    cancel = true;
    answer = Point3D{0, 0, 0};
    moves = 0;
}
