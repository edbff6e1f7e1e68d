// Road markings and the choice of calculation-grid spacings.
#include "wizards/roadgrid.h"

#include "calc/calccheck.h"
#include "elementi/faces.h"
#include "elementi/lines.h"
#include "elementi/worldpoints.h"
#include "input/gridres.h"
#include "input/rgnhandles.h"

#include <algorithm>
#include <climits>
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

RoadCells Road_CellsAlong(double extent, int32_t wanted, double overrun) {
    if (!(extent > 0.0) || wanted < 1) return RoadCells{1, std::max<int32_t>(wanted, 1)};
    const double ideal = extent / wanted;
    // No more than a million cells are looked at: no road grid holds that many.
    const auto first = static_cast<int32_t>(std::clamp(std::round(ideal), 1.0, 1.0e6));
    const auto last = static_cast<int32_t>(std::clamp(std::ceil(ideal * 3.0), double(first), 1.0e6));
    const auto stepOf = [extent](int32_t n) {
        return static_cast<int32_t>(std::clamp(std::ceil(extent / n - 1e-6), 1.0, 2.0e9));
    };
    for (int32_t n = first; n <= last; ++n)
        if (static_cast<double>(n) * stepOf(n) - extent <= overrun) return RoadCells{n, stepOf(n)};
    return RoadCells{first, stepOf(first)};
}

void Road_FitGrid(FACE *face, float length, float across, float centreY, bool banded) {
    int32_t along = 0, cross = 0;
    if (face->grid1 < 0) {
        along = face->grid0;
        cross = face->grid1 == INT32_MIN ? 0 : -face->grid1;
    } else {
        along = cross = GridRes == 0 ? face->grid0 : face->grid1;
    }
    along = std::max(along, 1);
    cross = std::max(cross, 1);
    const RoadCells x = Road_CellsAlong(length, along, 1.0);
    RoadCells y{};
    if (banded) {
        // Whole rows a little inside the carriageway: the count the step asks for, each row as wide
        // as fits with half a centimetre to spare at both edges.
        y.count =
            static_cast<int32_t>(std::clamp(std::round(static_cast<double>(across) / cross), 1.0, 1.0e6));
        y.step = static_cast<int32_t>(std::floor((static_cast<double>(across) - 1.0) / y.count));
        if (y.step < 1) y = RoadCells{1, std::max(static_cast<int32_t>(std::floor(across - 1.0)), 1)};
    } else {
        y = Road_CellsAlong(across, cross, 1.0);
    }
    // An odd count puts a cell, not a boundary, on the centre line.
    if (x.count % 2 == 1) face->ucs.OX = static_cast<float>(face->ucs.OX - 0.5 * x.step);
    face->ucs.OY = static_cast<float>(static_cast<double>(centreY) - (y.count % 2 == 1 ? 0.5 * y.step : 0.0));
    face->grid0 = x.step;
    face->grid1 = -y.step;
}

int32_t ChooseGrid_Proposal(float length, float width, float height) {
    FACE scratch{};
    ChooseGrid(length, width, height, 0, 0, &scratch);
    return scratch.grid0;
}

bool Wizard_CheckGridStep(double grid, int32_t least, std::string *why) {
    if (grid == 0 || (grid == std::trunc(grid) && grid >= least && grid <= kMaxGridStep)) return true;
    if (why)
        *why = "must be 0 (the proposed step) or a whole number of cm from " + std::to_string(least) +
               " to " + std::to_string(kMaxGridStep);
    return false;
}
