// Isolines: the levels (a step of 1, even steps, logarithmic steps, degenerate ranges), the
// closed rings of a radial field drawn on a calculation grid, the automatic range written back,
// and what draws nothing.
#include "results/isolines.h"

#include "resultview_fixture.h"

#include "results/curveplot.h"
#include "results/modemap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(IsolineLevels, FollowCountRangeAndSpacing) {
    EXPECT_EQ(IsolineLevels(10, 13, 1, false), (std::vector<float>{10, 11, 12, 13}));
    EXPECT_EQ(IsolineLevels(10, 13, 1, true), (std::vector<float>{10, 11, 12, 13}));
    EXPECT_EQ(IsolineLevels(10, 10, 1, false), (std::vector<float>{10}));
    EXPECT_EQ(IsolineLevels(0, 100, 5, false), (std::vector<float>{0, 25, 50, 75, 100}));
    EXPECT_EQ(IsolineLevels(42, 42, 5, false), (std::vector<float>{42}));
    const std::vector<float> log = IsolineLevels(0, 1000, 3, true);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NEAR(log[0], 10.0f, 1e-3f);
    EXPECT_NEAR(log[1], 100.0f, 1e-2f);
    EXPECT_EQ(log[2], 1000.0f);
    EXPECT_TRUE(IsolineLevels(0, 100, 0, false).empty());
    // No data with the automatic range: the lowest stays above the highest.
    EXPECT_TRUE(IsolineLevels(3.4e38f, 0, 5, false).empty());
}

TEST(IsolineLevels, AStepOfOneOverAWideRangeIsHeldToABudget) {
    // A step of 1 from 0 to a million would trace a million levels, and beyond 2^24 adding 1 no
    // longer moves a float at all.
    EXPECT_EQ(IsolineLevels(0, 1e6f, 1, false).size(), static_cast<std::size_t>(kMostIsolineLevels));
    EXPECT_EQ(IsolineLevels(1.7e7f, 1.8e7f, 1, false).size(), 1u);
}

TEST(IntersLineCirc, StepsAlongTheSegment) {
    const Point3D a{0, 0, 5}, b{10, 20, 9};
    Point3D p;
    IntersLineCirc(&p, &a, &b, 0.25f);
    EXPECT_FLOAT_EQ(p.x, 2.5f);
    EXPECT_FLOAT_EQ(p.y, 5.0f);
    EXPECT_FLOAT_EQ(p.z, 5.0f);
}

class IsolinesTest : public ResultViewTest {
protected:
    // A 40 x 40 grid of 10 cm cells whose light falls from 400 lux at its centre by one lux per
    // centimetre.
    int32_t RadialGrid() {
        const int32_t f = GridFace(1, 40, 40, 10);
        BuildGrids();
        for (int r = 1; r <= 40; ++r)
            for (int c = 1; c <= 40; ++c) {
                const float x = (c - 0.5f) * 10 - 200, y = (r - 0.5f) * 10 - 200;
                At(Lux0, Cell(f, r, c)) = Grey(400.0f - std::hypot(x, y));
            }
        SelectFace(f);
        ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
        CurvSpPts = 1; // unsmoothed
        return f;
    }
    // The polygons drawn (one per curve).
    std::vector<std::vector<Point>> Polygons() const {
        std::vector<std::vector<Point>> out;
        for (const platform::DrawOp &op : list_->ops())
            if (op.kind == platform::OpKind::FramePoly) out.push_back(op.points);
        return out;
    }
};

TEST_F(IsolinesTest, ARadialFieldGivesOneClosedRingPerLevel) {
    RadialGrid();
    curveNume = 3;
    curveMin = 250;
    curveMax = 350;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    const std::vector<std::vector<Point>> rings = Polygons();
    ASSERT_EQ(rings.size(), 3u);
    const float radii[] = {150, 100, 50};
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const std::vector<Point> &ring = rings[k];
        ASSERT_GT(ring.size(), 8u);
        // Closed: it ends where it starts.
        EXPECT_EQ(ring.front().h, ring.back().h);
        EXPECT_EQ(ring.front().v, ring.back().v);
        // Every point lies on its circle, within a cell.
        for (const Point &p : ring)
            EXPECT_NEAR(std::hypot(p.h - 200.0, p.v - 200.0), radii[k], 10.0) << "level " << k;
    }
    // Each ring is labelled with its level.
    std::vector<std::string> labels;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::DrawText) labels.push_back(op.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"250", "300", "350"}));
}

// The isolines run through the points where the view writes the values: on the part of a cell the
// face shows, never past the face's outline. The centres of the first row (y -15) and of the last
// column (x 275) of the overrunning grid lie beyond the face's edges; the light grows along one
// axis, with a level between the outer cells and their neighbours.
TEST_F(IsolinesTest, TheLinesStayOnTheFace) {
    const struct {
        bool alongX;
        float level;
    } cases[] = {{true, 47}, {false, 120}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.alongX ? "along x" : "along y");
        list_->clear();
        SelectFace(OverrunGridFace([&k](int r, int c) { return k.alongX ? 10.0f * c : 100.0f * r; }));
        ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
        CurvSpPts = 1;
        curveNume = 1;
        curveMin = curveMax = k.level;
        CurveIsolux(nullptr);
        for (const platform::DrawOp &op : list_->ops())
            if (op.kind == platform::OpKind::FramePoly)
                for (const Point &p : op.points) {
                    EXPECT_GE(p.h, 0);
                    EXPECT_LE(p.h, 250);
                    EXPECT_GE(p.v, 0);
                    EXPECT_LE(p.v, 250);
                }
        // Across the rows the level crosses the whole face once.
        if (!k.alongX) {
            EXPECT_EQ(Polygons().size(), 1u);
        }
    }
}

// An isoline passes where the field interpolated between the cell centres equals its level. On a
// grid of 12 columns of 10 cm by 6 rows of 20 cm whose light grows evenly along one axis (10 lux a
// column, or 100 lux a row), the field is exact between the centres, so every point of the level's
// line lies on one straight line across the face: 47 lux lies 0.7 of the way from the centre of
// column 4 (x 35) to that of column 5 (x 45), at x 42; 230 lux 0.3 of the way from the centre of
// row 2 (y 30) to that of row 3 (y 50), at y 36.
TEST_F(IsolinesTest, ALevelRunsWhereTheInterpolatedFieldEqualsIt) {
    const struct {
        bool alongX;
        float level, at; // where the line crosses the axis along which the light grows
    } cases[] = {{true, 47, 42}, {false, 230, 36}};
    const int32_t f = GridFace(1, 12, 6, 10);
    Face[f].grid1 = -20; // rows of 20 cm
    Face[f].limB = 120;
    BuildGrids();
    SelectFace(f);
    for (const auto &k : cases) {
        SCOPED_TRACE(k.alongX ? "along x" : "along y");
        list_->clear();
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 12; ++c)
                At(Lux0, Cell(f, r, c)) = Grey(k.alongX ? 10.0f * c : 100.0f * r);
        ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
        CurvSpPts = 1;
        curveNume = 1;
        curveMin = curveMax = k.level;
        EXPECT_EQ(CurveIsolux(nullptr), 1);
        const std::vector<std::vector<Point>> lines = Polygons();
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_GE(lines[0].size(), 2u);
        for (const Point &p : lines[0])
            EXPECT_NEAR(k.alongX ? p.h : p.v, k.at, 1.0);
        // The line runs across the face (the centres span 100 cm of the 120 along y, 110 along x).
        const auto across = [&k](const Point &p) { return k.alongX ? p.v : p.h; };
        const auto [low, high] =
            std::minmax_element(lines[0].begin(), lines[0].end(),
                                [&](const Point &a, const Point &b) { return across(a) < across(b); });
        EXPECT_GE(across(*high) - across(*low), 80);
    }
}

// A field without triangles (an object layout that does not tile) has its crossings chained by
// nearness: 11 columns 10 cm apart, 0 on the row y = 0 and 10 on the row y = 10, listed from the
// middle column outwards. The level 5 crosses every column at y = 5; the chain starts at the middle
// crossing, reaches the crossings on both sides of it (from the buckets left and right of its own)
// and goes on from its other end: one open line through all eleven.
TEST(TraceIsolineLevel, ACrossingChainReachesBothWaysFromItsStart) {
    IsolineField field;
    field.diagonal = 10.0f * std::sqrt(2.0f);
    for (const int column : {5, 4, 6, 3, 7, 2, 8, 1, 9, 0, 10}) {
        const auto at = static_cast<int32_t>(field.centres.size());
        field.centres.push_back(Point3D{10.0f * static_cast<float>(column), 0, 0});
        field.centres.push_back(Point3D{10.0f * static_cast<float>(column), 10, 0});
        field.values.insert(field.values.end(), {0.0f, 10.0f});
        field.edges.emplace_back(at, at + 1);
    }
    IsolineAnchors anchors;
    bool dropped = false;
    const std::vector<IsolineCurve> curves = TraceIsolineLevel(field, 5.0f, anchors, &dropped);
    EXPECT_FALSE(dropped);
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_FALSE(curves[0].closed);
    ASSERT_EQ(curves[0].points.size(), 11u);
    std::vector<float> xs;
    for (const Point3D &p : curves[0].points) {
        EXPECT_FLOAT_EQ(p.y, 5.0f);
        xs.push_back(p.x);
    }
    // In order along the line, from one end to the other.
    if (xs.front() > xs.back()) std::reverse(xs.begin(), xs.end());
    for (std::size_t k = 0; k < xs.size(); ++k)
        EXPECT_FLOAT_EQ(xs[k], 10.0f * static_cast<float>(k));
}

TEST_F(IsolinesTest, TheAutomaticRangeIsWrittenBack) {
    RadialGrid();
    ModeMap[kModeMapIsolines] |= kIsoAutoRange;
    curveNume = 2;
    CurveIsolux(nullptr);
    EXPECT_NEAR(curveMax, 400.0f - 5 * std::sqrt(2.0f), 0.01f);
    EXPECT_NEAR(curveMin, 400.0f - 195 * std::sqrt(2.0f), 0.01f);
}

TEST_F(IsolinesTest, NoLevelsOrNoSurfaceDrawNothing) {
    RadialGrid();
    curveNume = 0;
    EXPECT_EQ(CurveIsolux(nullptr), 0);
    curveNume = 5;
    ClearSelection();
    EXPECT_EQ(CurveIsolux(nullptr), 0);
    EXPECT_TRUE(Polygons().empty());
}

TEST_F(IsolinesTest, AFlatFieldHasNoCrossings) {
    const int32_t f = GridFace(1, 6, 6, 10);
    BuildGrids();
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c)
            At(Lux0, Cell(f, r, c)) = Grey(80.0f);
    SelectFace(f);
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal | kIsoAutoRange;
    curveNume = 5;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    EXPECT_EQ(curveMin, 80.0f);
    EXPECT_EQ(curveMax, 80.0f);
    EXPECT_TRUE(Polygons().empty());
}

TEST_F(IsolinesTest, AnObjectsLayoutIsTracedLikeAGrid) {
    // A barrel of 20 x 20 mini-faces of 10 cm, laid out flat, its light falling from the middle.
    ASSERT_EQ(Objt.Resize(2), noErr);
    NObjt = 1;
    OBJT &o = Objt[1];
    o.type = kObjtBarrel;
    o.nxy = o.nz = 20;
    o.g0 = o.g1 = 10;
    o.mini = 1;
    o.mend = 400;
    NMini = 400;
    BuildGrids();
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 20; ++c) {
            const float x = (c - 0.5f) * 10 - 100, y = (r - 0.5f) * 10 - 100;
            At(Lux0, MiniCell((r - 1) * 20 + c)) = Grey(200.0f - std::hypot(x, y));
        }
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(4, 1), 0);
    actO[1] = 1;
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
    CurvSpPts = 1;
    curveNume = 1;
    curveMin = curveMax = 150;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    const std::vector<std::vector<Point>> rings = Polygons();
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].front().h, rings[0].back().h);
    EXPECT_EQ(rings[0].front().v, rings[0].back().v);
    for (const Point &p : rings[0])
        EXPECT_NEAR(std::hypot(p.h - 100.0, p.v - 100.0), 50.0, 10.0);

    // A box has no layout: nothing is traced.
    list_->clear();
    o.type = kObjtBox;
    EXPECT_EQ(CurveIsolux(nullptr), 1);
    EXPECT_TRUE(Polygons().empty());
}

// The cross-vault and dish layouts: rows of nxy - 2 columns, sx = sy = 10 cm apart, in which the
// two diagonal columns (r and nxy - 1 - r) hold two mini-faces each, read as their mean. With the
// light of every mini-face 10 lux times its column, a level L runs straight across the rows where
// the interpolated field equals it, at x = L - 5. The levels lie a quarter step below a column's
// value, so that a diagonal column read from the wrong pair of mini-faces moves the crossings.
TEST_F(IsolinesTest, TheCrossVaultAndDishLayoutsRunWhereTheirFieldEqualsTheLevel) {
    constexpr int kColumns = 12, kRows = 11; // nxy; the rows of mini-faces every form reads
    ASSERT_EQ(Objt.Resize(2), noErr);
    NObjt = 1;
    NMini = kColumns * kRows;
    for (const int32_t type : {kObjtCross, kObjtCross2, kObjtDish}) {
        SCOPED_TRACE("type " + std::to_string(type));
        OBJT &o = Objt[1];
        o = OBJT{};
        o.type = type;
        o.nxy = o.nz = kColumns;
        o.sizeX = o.sizeY = 10.0f * (kColumns - 2);
        o.g0 = o.g1 = 10;
        o.mini = 1;
        o.mend = NMini;
        BuildGrids();
        for (int r = 1; r <= kRows; ++r) {
            int mini = (r - 1) * kColumns + 1;
            for (int c = 1; c <= kColumns - 2; ++c)
                for (int half = (c == r || c == kColumns - 1 - r) ? 2 : 1; half > 0; --half)
                    At(Lux0, MiniCell(mini++)) = Grey(10.0f * c);
        }
        ClearSelection();
        ASSERT_EQ(ResizeActiveH(4, 1), 0);
        actO[1] = 1;
        list_->clear();
        ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
        CurvSpPts = 1;
        curveNume = 8;
        curveMin = 17.5f;
        curveMax = 87.5f;
        EXPECT_EQ(CurveIsolux(nullptr), 1);
        // Every line lies on the x of its level (the one nearest its first point), and every
        // level has its line.
        std::vector<bool> drawn(8, false);
        for (const std::vector<Point> &line : Polygons()) {
            ASSERT_GE(line.size(), 2u);
            const int level = std::clamp(static_cast<int>(std::lround((line.front().h - 12.5) / 10)), 0, 7);
            drawn[static_cast<std::size_t>(level)] = true;
            for (const Point &p : line)
                EXPECT_NEAR(p.h, 12.5 + 10 * level, 1.0) << "level " << 17.5 + 10 * level << " at y " << p.v;
        }
        EXPECT_EQ(drawn, std::vector<bool>(8, true));
    }
}

// The drawn curves of a vector drawing: the points of each stroked path and the level text that
// labels it (each curve's label follows its stroke).
struct DrawnCurve {
    std::vector<Point3D> points;
    std::string level;
};
std::vector<DrawnCurve> DrawnCurves(const platform::DisplayList &list) {
    std::vector<DrawnCurve> out;
    std::vector<Point3D> path;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::BeginPath) path.clear();
        if (op.kind == platform::OpKind::PathMoveTo || op.kind == platform::OpKind::PathLineTo)
            path.push_back(Point3D{op.f[0], op.f[1], 0});
        if (op.kind == platform::OpKind::StrokePath) out.push_back(DrawnCurve{path, ""});
        if (op.kind == platform::OpKind::ShowText && !out.empty() && out.back().level.empty())
            out.back().level = op.text;
    }
    return out;
}

// The distance between segments a0-a1 and b0-b1 (0 when they cross), in double precision.
double SegmentDistance(const Point3D &a0, const Point3D &a1, const Point3D &b0, const Point3D &b1) {
    const auto toPoint = [](const Point3D &p, const Point3D &q0, const Point3D &q1) {
        const double dx = q1.x - q0.x, dy = q1.y - q0.y, len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0 ? std::clamp(((p.x - q0.x) * dx + (p.y - q0.y) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - (q0.x + t * dx), p.y - (q0.y + t * dy));
    };
    // Crossing: the parameters of the two lines' meeting both within 0..1.
    const double rx = a1.x - a0.x, ry = a1.y - a0.y, sx = b1.x - b0.x, sy = b1.y - b0.y;
    const double denominator = rx * sy - ry * sx;
    if (denominator != 0) {
        const double t = ((b0.x - a0.x) * sy - (b0.y - a0.y) * sx) / denominator;
        const double u = ((b0.x - a0.x) * ry - (b0.y - a0.y) * rx) / denominator;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) return 0;
    }
    return std::min({toPoint(a0, b0, b1), toPoint(a1, b0, b1), toPoint(b0, a0, a1), toPoint(b1, a0, a1)});
}

// The first pair of segments of two curves (or of one curve, its neighbouring segments and the
// closing point aside) that meet; empty when none.
std::string FirstMeeting(const std::vector<DrawnCurve> &curves) {
    for (std::size_t i = 0; i < curves.size(); ++i)
        for (std::size_t j = i; j < curves.size(); ++j) {
            const std::vector<Point3D> &a = curves[i].points, &b = curves[j].points;
            if (i != j && curves[i].level == curves[j].level) continue;
            for (std::size_t s = 0; s + 1 < a.size(); ++s)
                for (std::size_t t = (i == j ? s + 2 : 0); t + 1 < b.size(); ++t) {
                    if (i == j && s == 0 && t + 2 == b.size() && a.front().x == a.back().x &&
                        a.front().y == a.back().y)
                        continue;
                    if (SegmentDistance(a[s], a[s + 1], b[t], b[t + 1]) < 1e-3)
                        return "level " + curves[i].level + " segment " + std::to_string(s) +
                               " meets level " + curves[j].level + " segment " + std::to_string(t);
                }
        }
    return {};
}

TEST_F(IsolinesTest, SmoothedIsolinesOfACoarseSteepFieldNeverMeet) {
    // A wall of 8 x 3 cells of 50 cm lit by luminaires close to it: the light rises steeply to
    // sharp peaks between the cell centres, where the spline would swing across its neighbours.
    struct Field {
        const char *name;
        std::vector<Point3D> peaks; // x, y of a luminaire and its distance from the wall
    };
    const Field fields[] = {
        {"one peak", {{130, 80, 30}}},
        {"two peaks", {{90, 60, 25}, {290, 100, 20}}},
        {"a peak near the edge", {{210, 140, 12}}},
        {"three peaks", {{60, 30, 15}, {200, 120, 10}, {340, 40, 20}}},
    };
    const int32_t f = GridFace(1, 8, 3, 50);
    BuildGrids();
    SelectFace(f);
    for (const Field &field : fields)
        for (const int16_t order : {3, 4})
            for (const int16_t points : {1, 5, 12}) {
                list_->clear();
                for (int r = 1; r <= 3; ++r)
                    for (int c = 1; c <= 8; ++c) {
                        const float x = (c - 0.5f) * 50, y = (r - 0.5f) * 50;
                        float e = 5;
                        for (const Point3D &p : field.peaks)
                            e += 2e6f * p.z /
                                 std::pow((x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) + p.z * p.z, 1.5f);
                        At(Lux0, Cell(f, r, c)) = Grey(e);
                    }
                ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal | kIsoAutoRange;
                curveNume = 40;
                CurvSpOrd = order;
                CurvSpPts = points;
                qzCurveIsolux(*list_);
                const std::vector<DrawnCurve> curves = DrawnCurves(*list_);
                ASSERT_GT(curves.size(), 4u) << field.name;
                EXPECT_EQ(FirstMeeting(curves), "")
                    << field.name << ", order " << order << ", " << points << " points a chain point";
            }
}

} // namespace
