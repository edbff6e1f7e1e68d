// Road markings and the choice of calculation-grid spacings.
#include "wizards/roadgrid.h"

#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/worldpoints.h"
#include "input/rgnhandles.h"

#include <cmath>

namespace {

// Marking lines lie this far above the road plane, cm, so that they are drawn over the road face.
constexpr float kMarkingHeight = 1.0f;

void addMarking(float y, float length, int32_t colour, int32_t type) {
    const float x0 = -0.5f * length;
    const float x1 = 0.5f * length;
    const int32_t n0 = AppendPt3D(Point3D{x0, y, kMarkingHeight});
    const int32_t n1 = AppendPt3D(Point3D{x1, y, kMarkingHeight});
    ++NLin_;
    LINE &l = Lin_[NLin_];
    LineToLine(&Lin_[0], &l, 1);
    l.layer = 0;
    l.vis = 1;
    l.thick = 1;
    l.type = type;
    l.col = colour;
    l.n0 = n0;
    l.n1 = n1;
    l.rgn = NewRgnHandle();
}

} // namespace

void Road_BuildAxes(int16_t lanes, float laneW, float length, float bandHigh, float bandLow) {
    const int32_t n = lanes;
    if (n < 1) return;
    const int32_t eHigh = bandHigh > 0 ? 1 : 0;
    const int32_t eLow = bandLow > 0 ? 1 : 0;
    const int32_t m = n + (n - 1) + eHigh + eLow;
    if (Lin_.Resize(NLin_ + m + 1) != noErr) return;
    if (SetPointHSize(NPunt + 2 * m) != noErr) return;
    const float w = laneW;
    float y = n >= 2 ? static_cast<float>(static_cast<double>(w) * ((n - 1) * -0.5)) : 0.0f;
    if (eLow) addMarking(y - w / 2, length, cyanPalCol, 0);
    for (int32_t i = 1; i <= n; ++i) {
        addMarking(y, length, yellowPalCol, kLineTypeLane);
        if (n > 1 && i < n) {
            y = y + w / 2;
            addMarking(y, length, blackPalCol, 0);
            y = y + w / 2;
        }
    }
    if (eHigh) addMarking(y + w / 2, length, cyanPalCol, 0);
}

void ChooseGrid(float length, float width, float height, int32_t standard, int32_t lanes, FACE *face) {
    if (lanes < 1) lanes = 1;
    int32_t g0 = 0;
    int32_t g1 = 0;
    if (standard == 1) {
        const float perLane = width / static_cast<float>(lanes);
        g1 = static_cast<int32_t>(perLane / 5.0f);
        g0 = length <= 5000 ? static_cast<int32_t>(length / 9.0f) : 500;
    } else if (standard == 2 || standard == 3) {
        const float perLane = width / static_cast<float>(lanes);
        g1 = static_cast<int32_t>(perLane / 3.0f);
        g0 = length <= 3000 ? static_cast<int32_t>(length / 10.0f) : 300;
    } else {
        // The height counts only when the length does not exceed the width.
        const float m = length > width ? length : (width > height ? width : height);
        const auto k = static_cast<int32_t>(1.412565 + static_cast<double>(m) * 0.005451);
        g0 = k % 2 == 0 ? 10 * k : 10 * (k + 1);
        g1 = static_cast<int32_t>(0.5 * g0);
    }
    if (g0 < 1) g0 = 1;
    if (g1 < 1) g1 = 1;
    if (standard >= 1) {
        if (lanes % 2 == 1) face->ucs.OY = static_cast<float>(face->ucs.OY - 0.5 * g1);
        g1 = -g1;
    }
    face->grid0 = g0;
    face->grid1 = g1;
}

int32_t ChooseGrid_Proposal(float length, float width, float height) {
    FACE scratch{};
    ChooseGrid(length, width, height, 0, 0, &scratch);
    return scratch.grid0;
}
