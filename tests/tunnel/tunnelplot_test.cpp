// The tunnel's pictures read back from display lists: the luminance diagram's grid steps and level
// lines (linear and logarithmic), the zones and the limit and project curves (permanent lighting
// only too), the result-view overlay, the approach-view diagram's radii, and the two printed
// pages sent through a print job to PDF files and read with poppler.
#include "tunnel/tunnelplot.h"
#include "tunnel/tunnelreportprint.h"

#include "../elementi/model_fixture.h"
#include "../results/result_fixture.h"
#include "../support/test_tempdir.h"
#include "elementi/maincam.h"
#include "fGraf3D/3d.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/print.h"
#include "results/modemap.h"
#include "support/strings.h"
#include "tunnel/tdef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct PlotPoint {
    float x, y;
};

// One stroked or filled path as recorded: its colour, whether it was dashed, its points.
struct Stroke {
    platform::FColor colour;
    bool dashed;
    bool filled;
    std::vector<PlotPoint> points;
};

struct Picture {
    std::vector<Stroke> strokes;
    std::vector<std::string> texts;
    std::vector<uint8_t> textStyles; // the path font's style of each text
};

Picture Read(const platform::DisplayList &list) {
    Picture p;
    platform::FColor stroke, fill;
    bool dashed = false;
    uint8_t style = 0;
    std::vector<PlotPoint> path;
    for (const platform::DrawOp &op : list.ops()) {
        switch (op.kind) {
        case platform::OpKind::StrokeColor:
            stroke = {op.f[0], op.f[1], op.f[2], op.f[3]};
            break;
        case platform::OpKind::FillColor:
            fill = {op.f[0], op.f[1], op.f[2], op.f[3]};
            break;
        case platform::OpKind::LineDash:
            dashed = !op.values.empty();
            break;
        case platform::OpKind::PathFont:
            style = static_cast<uint8_t>(op.i[1]);
            break;
        case platform::OpKind::BeginPath:
            path.clear();
            break;
        case platform::OpKind::PathMoveTo:
        case platform::OpKind::PathLineTo:
            path.push_back({op.f[0], op.f[1]});
            break;
        case platform::OpKind::StrokePath:
            p.strokes.push_back({stroke, dashed, false, path});
            path.clear();
            break;
        case platform::OpKind::FillPath:
        case platform::OpKind::EoFillPath:
            p.strokes.push_back({fill, false, true, path});
            path.clear();
            break;
        case platform::OpKind::ShowText:
            p.texts.push_back(op.text);
            p.textStyles.push_back(style);
            break;
        default:
            break;
        }
    }
    return p;
}

bool Has(const std::vector<std::string> &texts, const std::string &t) {
    for (const std::string &s : texts)
        if (s == t) return true;
    return false;
}

bool SameColour(const platform::FColor &a, const platform::FColor &b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && std::abs(a.a - b.a) < 1e-6f;
}

// Strokes in one colour.
std::vector<Stroke> InColour(const Picture &p, const platform::FColor &c, bool filled = false) {
    std::vector<Stroke> out;
    for (const Stroke &s : p.strokes)
        if (s.filled == filled && SameColour(s.colour, c)) out.push_back(s);
    return out;
}

// A plot frame with 2 points per metre for dmax 216 m and per cd/m2 for ymax 180 cd/m2: origin at
// (10, 10).
constexpr int16_t kM = 10;
constexpr TunnelRect kFrame{0, 0, 442, 370};
constexpr float kDmax = 216, kYmax = 180;

class TunnelPlotTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setLanguage(platform::Language::English);
        // 80 m to stop, 100 m of transition: dmax 216 m; Lth 150: ymax 180.
        TDEF.stoppingDistance = 80;
        TDEF.transitionLength = 100;
        TDEF.speed = 80;
        TDEF.lth = 150;
        TDEF.lin = 5;
        TDEF.thresholdSlope = 1;
        TDEF.stepCount = 2;
        TDEF.steps[2].lReq = 150;
        TDEF.steps[2].xEnd = 40;
        TDEF.steps[1].lReq = 60;
        TDEF.steps[1].xEnd = 80;
        TDEF.steps[0].lReq = 5;
        TDEF.permanentOnly = 0;
    }
    static void Logarithmic(bool on) {
        if (on)
            ModeMap[kModeMapIsolines] |= kIsoLogarithmic;
        else
            ModeMap[kModeMapIsolines] &= ~kIsoLogarithmic;
    }
    static Picture Axes(float dmax, float ymax) {
        platform::DisplayList list;
        Tunnel_DrawAxes(kFrame, list, kM, dmax, ymax, 10, 10);
        return Read(list);
    }
    // The grid's vertical and horizontal lines (two points, from the axes).
    static std::vector<float> Verticals(const Picture &p) {
        std::vector<float> xs;
        for (const Stroke &s : p.strokes)
            if (s.points.size() == 2 && s.points[0].x == s.points[1].x) xs.push_back(s.points[0].x);
        return xs;
    }
    static std::vector<float> Horizontals(const Picture &p) {
        std::vector<float> ys;
        for (const Stroke &s : p.strokes)
            if (s.points.size() == 2 && s.points[0].y == s.points[1].y) ys.push_back(s.points[0].y);
        return ys;
    }
};

TEST_F(TunnelPlotTest, DistanceGridStepsAreWholeTensOfMetresInsideThePlot) {
    const struct {
        float dmax;
        std::vector<std::string> labels;
        const char *beyond; // a label that must not appear
    } cases[] = {
        // 21.6 m a step rounds down to 20 m; eleven candidates, the one at 220 m past the edge.
        {216, {"20", "40", "60", "80", "100", "120", "140", "160", "180", "200"}, "220"},
        // Under 10 m a step: every 10 m, the lines past the edge left out.
        {50, {"10", "20", "30", "40"}, "50"},
    };
    for (const auto &c : cases) {
        const Picture p = Axes(c.dmax, kYmax);
        for (const std::string &l : c.labels)
            EXPECT_TRUE(Has(p.texts, l)) << c.dmax << ": " << l;
        EXPECT_FALSE(Has(p.texts, c.beyond)) << c.dmax;
        EXPECT_EQ(Verticals(p).size(), c.labels.size()) << c.dmax;
        for (float x : Verticals(p))
            EXPECT_LT(x, kFrame.x + kFrame.w);
    }
    const std::vector<float> xs = Verticals(Axes(216, kYmax));
    ASSERT_FALSE(xs.empty());
    EXPECT_FLOAT_EQ(xs.front(), 10 + 20 * 2);
}

TEST_F(TunnelPlotTest, LinearLevelsAreFifthsOfTheTop) {
    Logarithmic(false);
    const Picture p = Axes(kDmax, kYmax);
    for (const char *l : {"36", "72", "108", "144", "180", "cd/m2", "m"})
        EXPECT_TRUE(Has(p.texts, l)) << l;
    // The distance axis and five level lines at 2 points per cd/m2.
    std::vector<float> ys = Horizontals(p);
    const std::vector<float> expected{10 + 36 * 2, 10 + 72 * 2, 10 + 108 * 2, 10 + 144 * 2, 10 + 180 * 2};
    ASSERT_EQ(ys.size(), expected.size());
    for (std::size_t i = 0; i < ys.size(); ++i)
        EXPECT_FLOAT_EQ(ys[i], expected[i]);
}

TEST_F(TunnelPlotTest, LogarithmicAxisDrawsDecadesUpToTheFirstValueAboveTheTop) {
    Logarithmic(true);
    const struct {
        float ymax;
        std::size_t lines;
        std::vector<std::string> decadeLabels;
        std::vector<std::string> absent;
    } cases[] = {
        // Under 10: the values 2..6 and the first whole value above, 7; no decade label.
        {6, 6, {}, {"10"}},
        // 2..10, 20..100, then 200 above 180 ends it.
        {180, 19, {"10", "100"}, {"1000"}},
    };
    for (const auto &c : cases) {
        const Picture p = Axes(kDmax, c.ymax);
        const std::vector<float> ys = Horizontals(p);
        EXPECT_EQ(ys.size(), c.lines) << c.ymax;
        for (const std::string &l : c.decadeLabels)
            EXPECT_TRUE(Has(p.texts, l)) << c.ymax << ": " << l;
        for (const std::string &l : c.absent)
            EXPECT_FALSE(Has(p.texts, l)) << c.ymax << ": " << l;
        // The value 2 lies at ymax log10 2 / log10 ymax on the axis.
        ASSERT_FALSE(ys.empty());
        const float sy = (kFrame.h - kM) / c.ymax;
        EXPECT_NEAR(ys[0], 10 + c.ymax * std::log10(2.0f) / std::log10(c.ymax) * sy, 1e-3) << c.ymax;
    }
    // A decade line is solid, the others dashed.
    const Picture p = Axes(kDmax, 180);
    int solid = 0;
    for (const Stroke &s : p.strokes)
        if (s.points.size() == 2 && s.points[0].y == s.points[1].y && !s.dashed) ++solid;
    EXPECT_EQ(solid, 2);
    Logarithmic(false);
}

TEST_F(TunnelPlotTest, ZonesShadeThresholdAndInteriorWithTheirDistances) {
    platform::DisplayList list;
    Tunnel_DrawZones(kFrame, list, kM, kDmax);
    const Picture p = Read(list);
    const std::vector<Stroke> threshold = InColour(p, {0, 1, 1, 0.2f}, true);
    const std::vector<Stroke> interior = InColour(p, {1, 1, 0, 0.2f}, true);
    ASSERT_EQ(threshold.size(), 1u);
    ASSERT_EQ(interior.size(), 1u);
    // Threshold from the axis to 80 m (160 points), interior from 180 m to the right edge.
    EXPECT_FLOAT_EQ(threshold[0].points[0].x, 10);
    EXPECT_FLOAT_EQ(threshold[0].points[1].x, 170);
    EXPECT_FLOAT_EQ(interior[0].points[0].x, 370);
    EXPECT_FLOAT_EQ(interior[0].points[1].x, 442);
    EXPECT_TRUE(Has(p.texts, "80 m"));
    EXPECT_TRUE(Has(p.texts, "180 m"));
}

TEST_F(TunnelPlotTest, LimitAndProjectCurvesFollowTheDefinition) {
    Logarithmic(false);
    platform::DisplayList list;
    Tunnel_DrawLimit(kFrame, list, kM, kDmax, kYmax);
    Tunnel_DrawProject(kFrame, list, kM, kDmax, kYmax);
    const Picture p = Read(list);
    const std::vector<Stroke> red = InColour(p, {1, 0, 0, 1});
    ASSERT_EQ(red.size(), 2u);
    // Solid: Lth to half the stopping distance, ten points of the fall, 31 of the transition, the
    // interior level at the transition's end.
    EXPECT_FALSE(red[0].dashed);
    ASSERT_EQ(red[0].points.size(), 1u + 1 + 10 + 31 + 1);
    EXPECT_FLOAT_EQ(red[0].points[0].y, 10 + 150 * 2);
    EXPECT_FLOAT_EQ(red[0].points[1].x, 10 + 40 * 2);
    // The transition starts at 1.9^-1.4 Lth and reaches 180 m.
    EXPECT_NEAR(red[0].points[12].y, 10 + 150 * std::pow(1.9f, -1.4f) * 2, 1e-3);
    EXPECT_FLOAT_EQ(red[0].points.back().x, 10 + 180 * 2);
    EXPECT_FLOAT_EQ(red[0].points.back().y, 10 + 5 * 2);
    EXPECT_TRUE(red[1].dashed);
    EXPECT_TRUE(Has(p.texts, " 150 cd/m2"));
    EXPECT_TRUE(Has(p.texts, " 5 cd/m2"));

    const std::vector<Stroke> blue = InColour(p, {0, 0, 1, 1});
    ASSERT_EQ(blue.size(), 1u);
    const std::vector<PlotPoint> staircase{{10, 310}, {90, 310}, {90, 130}, {170, 130}, {170, 20}, {442, 20}};
    ASSERT_EQ(blue[0].points.size(), staircase.size());
    for (std::size_t i = 0; i < staircase.size(); ++i) {
        EXPECT_FLOAT_EQ(blue[0].points[i].x, staircase[i].x) << i;
        EXPECT_FLOAT_EQ(blue[0].points[i].y, staircase[i].y) << i;
    }
}

TEST_F(TunnelPlotTest, PermanentLightingOnlyDrawsTheInteriorLevelAlone) {
    TDEF.permanentOnly = 1;
    for (bool log : {false, true}) {
        Logarithmic(log);
        platform::DisplayList list;
        Tunnel_DrawLimit(kFrame, list, kM, kDmax, kYmax);
        Tunnel_DrawProject(kFrame, list, kM, kDmax, kYmax);
        const Picture p = Read(list);
        const float y = log ? 10 + kYmax * std::log10(5.0f) / std::log10(kYmax) * 2 : 10 + 5 * 2;
        const std::vector<Stroke> red = InColour(p, {1, 0, 0, 1});
        ASSERT_EQ(red.size(), 1u) << log;
        EXPECT_TRUE(red[0].dashed);
        ASSERT_EQ(red[0].points.size(), 2u);
        EXPECT_FLOAT_EQ(red[0].points[0].x, 10);
        EXPECT_FLOAT_EQ(red[0].points[1].x, 442);
        EXPECT_NEAR(red[0].points[0].y, y, 1e-3) << log;
        EXPECT_FALSE(Has(p.texts, " 150 cd/m2"));
        const std::vector<Stroke> blue = InColour(p, {0, 0, 1, 1});
        ASSERT_EQ(blue.size(), 1u);
        ASSERT_EQ(blue[0].points.size(), 2u);
        EXPECT_NEAR(blue[0].points[0].y, y, 1e-3) << log;
        EXPECT_NEAR(blue[0].points[1].y, y, 1e-3) << log;
    }
    Logarithmic(false);
}

TEST_F(TunnelPlotTest, DefinitionsThatCannotBeDrawnLeaveOutWhatHasNoScale) {
    thePort3D.vRect = Rect{0, 0, 400, 600};
    const struct {
        const char *what;
        void (*set)();
        bool levels; // the level axis still has a scale
    } cases[] = {
        {"Lth 0", [] { TDEF.lth = 0; }, false},
        {"no distance", [] { TDEF.stoppingDistance = TDEF.transitionLength = 0; }, false},
        {"speed 0", [] { TDEF.speed = 0; }, true},
        {"sections beyond the table", [] { TDEF.stepCount = 99; }, true},
        {"logarithmic top under 1", [] { TDEF.lth = 0.5f, Logarithmic(true); }, true},
        {"interior 0 on a logarithmic axis", [] { TDEF.lin = 0, Logarithmic(true); }, true},
    };
    for (const auto &c : cases) {
        SetUp();
        c.set();
        platform::DisplayList list(thePort3D.vRect);
        Tunnel_PlotResults(list, 1);
        Tunnel_PageLumi(list, 0, 0, 595, 842, 10);
        const Picture p = Read(list);
        for (const Stroke &s : p.strokes)
            for (const PlotPoint &q : s.points)
                EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << c.what;
        EXPECT_EQ(!InColour(p, {1, 0, 0, 1}).empty(), c.levels) << c.what;
        Logarithmic(false);
    }
    // A scale of 0 draws the approach diagram at scale 1 rather than with infinite lines.
    TDEF.pictureScale = 0;
    platform::DisplayList list;
    Tunnel_DrawAdr(list, 0, 0, 400, 300);
    EXPECT_NE(list.dump().find("lineWidth 0.0042"), std::string::npos) << list.dump().substr(0, 400);
}

TEST_F(TunnelPlotTest, CrossSectionIsTheVaultOrTheRectangleInsideItsFrame) {
    for (int16_t type : {0, 1}) {
        TDEF.tunnelType = type;
        platform::DisplayList list;
        EXPECT_EQ(Tunnel_DrawGeo(list), 0);
        const Picture p = Read(list);
        // The outline is the first black stroke: walls and ceiling (four corners and the road
        // line) or the vault's half ellipse (49 points and the road line).
        const std::vector<Stroke> black = InColour(p, {0, 0, 0, 1});
        ASSERT_FALSE(black.empty());
        EXPECT_EQ(black[0].points.size(), type == 0 ? 51u : 6u) << type;
        for (const Stroke &s : p.strokes)
            for (const PlotPoint &q : s.points) {
                EXPECT_GE(q.x, 0);
                EXPECT_LE(q.x, kTunnelGeoWidth);
                EXPECT_GE(q.y, 0);
                EXPECT_LE(q.y, kTunnelGeoHeight);
            }
    }
}

// The cross-section's dimension lines (six bands along the road, the width, the wall zone and the
// height) end in ticks 8 points long, square to the line and centred on its ends; the road and
// sidewalks are shaded grey.
TEST_F(TunnelPlotTest, CrossSectionDimensionsHaveSquareTicksAndTheRoadIsShaded) {
    for (int16_t type : {0, 1}) {
        TDEF.tunnelType = type;
        platform::DisplayList list;
        EXPECT_EQ(Tunnel_DrawGeo(list), 0);
        const Picture p = Read(list);
        int dimensions = 0;
        for (const Stroke &s : p.strokes) {
            if (s.filled || s.dashed || s.points.size() != 6) continue;
            const PlotPoint &a = s.points[0], &b = s.points[1];
            const auto centredOn = [](const PlotPoint &t0, const PlotPoint &t1, const PlotPoint &end) {
                return std::abs((t0.x + t1.x) / 2 - end.x) < 1e-3 &&
                       std::abs((t0.y + t1.y) / 2 - end.y) < 1e-3;
            };
            if (!centredOn(s.points[2], s.points[3], a)) continue; // not a dimension line
            ++dimensions;
            EXPECT_TRUE(centredOn(s.points[4], s.points[5], b)) << type;
            const double lx = b.x - a.x, ly = b.y - a.y, len = std::hypot(lx, ly);
            for (std::size_t k : {2u, 4u}) {
                const double tx = s.points[k + 1].x - s.points[k].x, ty = s.points[k + 1].y - s.points[k].y;
                EXPECT_NEAR(std::hypot(tx, ty), 8.0, 1e-3) << type << " at " << a.x << "," << a.y;
                EXPECT_NEAR((tx * lx + ty * ly) / len, 0.0, 1e-3) << type << " at " << a.x << "," << a.y;
            }
        }
        EXPECT_EQ(dimensions, 9) << type;
        EXPECT_FALSE(InColour(p, {0.8f, 0.8f, 0.8f, 1}, true).empty()) << type;
    }
}

TEST_F(TunnelPlotTest, ResultViewOverlayDumpShowsZonesAndCurvesInsideTheView) {
    thePort3D.vRect = Rect{0, 0, 400, 600};
    for (int32_t limit : {1, 0}) {
        CurvaLimiteON = limit;
        platform::DisplayList list(thePort3D.vRect);
        Tunnel_PlotResults(list, 1);
        const std::string dump = list.dump();
        EXPECT_NE(dump.find("clipToRect 10 10 580 380"), std::string::npos) << dump;
        EXPECT_NE(dump.find("fillColor 0 1 1 0.2"), std::string::npos);
        EXPECT_NE(dump.find("fillColor 1 1 0 0.2"), std::string::npos);
        EXPECT_EQ(dump.find("strokeColor 1 0 0 1") != std::string::npos, limit == 1) << limit;
        EXPECT_EQ(dump.find("strokeColor 0 0 1 1") != std::string::npos, limit == 1) << limit;
        // Saved and restored around everything.
        const Picture p = Read(list);
        EXPECT_EQ(list.ops().front().kind, platform::OpKind::Save);
        EXPECT_EQ(list.ops().back().kind, platform::OpKind::Restore);
        EXPECT_TRUE(Has(p.texts, "80 m"));
    }
    CurvaLimiteON = 1;
}

TEST_F(TunnelPlotTest, ApproachDiagramRadiiAreSeenFromTheStoppingDistance) {
    TDEF.pictureScale = 1;
    TDEF.adrian[0][0] = 2; // no dialog open: no letter for it
    platform::DisplayList list;
    EXPECT_EQ(Tunnel_DrawAdr(list, 0, 0, 400, 300), 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(TinRad[i], 2 * 80 * std::tan(TinTan[i] * M_PI / 180), 1e-4) << i;
    const Picture p = Read(list);
    // The innermost radius twice (halo and text), nothing else.
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(p.texts[0], FormatFixed(TinRad[0], 2) + "m");
    EXPECT_EQ(p.texts[1], p.texts[0]);
    EXPECT_EQ(list.ops().front().kind, platform::OpKind::Save);
    EXPECT_EQ(list.ops().back().kind, platform::OpKind::Restore);
}

// The diagram's outline (two arcs joined by chords) and its spokes are symmetric about its
// centre: every point of their lines has its opposite in the same stroke (the circles and arcs are
// curves, whose points are not listed).
TEST_F(TunnelPlotTest, ApproachDiagramIsSymmetricAboutItsCentre) {
    TDEF.pictureScale = 1;
    platform::DisplayList list;
    EXPECT_EQ(Tunnel_DrawAdr(list, 0, 0, 400, 300), 0);
    const Picture p = Read(list);
    int lines = 0;
    for (std::size_t k = 0; k < p.strokes.size(); ++k) {
        const std::vector<PlotPoint> &points = p.strokes[k].points;
        if (points.size() < 2) continue;
        ++lines;
        int alone = 0;
        for (const PlotPoint &a : points) {
            const bool opposite = std::any_of(points.begin(), points.end(), [&a](const PlotPoint &b) {
                return std::fabs(a.x + b.x) < 0.01f && std::fabs(a.y + b.y) < 0.01f;
            });
            alone += opposite ? 0 : 1;
        }
        EXPECT_EQ(alone, 0) << "stroke " << k << " of " << points.size() << " points";
    }
    EXPECT_GE(lines, 2); // the outline and the spokes at least
}

TEST_F(TunnelPlotTest, EntranceDiagramIsFittedIntoSeventyPercentOfThePage) {
    // The 480 x 360 pane into a 500 x 300 page: first to 350 wide, then to 210 high.
    platform::DisplayList list;
    Tunnel_PageAdrn(list, 0, 0, 500, 300, 10);
    EXPECT_NE(list.dump().find("clipToRect 0 0 280 210"), std::string::npos) << list.dump();
}

// On the parameters page only the values typed by the user print in italics: with no value kept
// as typed, no row does.
TEST_F(TunnelPlotTest, ComputedParametersPrintUpright) {
    TDEF.keepSd = TDEF.keepLseq = TDEF.keepLatm = TDEF.keepLth = TDEF.keepQc = TDEF.keepQ0 = 0;
    platform::DisplayList list;
    Tunnel_PageParm(list, 0, 0, 595, 842, 10);
    const Picture p = Read(list);
    ASSERT_GT(p.texts.size(), 10u);
    EXPECT_EQ(p.texts[0], "PARAMETERS"); // the heading, in its own style
    for (std::size_t k = 1; k < p.texts.size(); ++k)
        EXPECT_EQ(p.textStyles[k] & platform::kItalic, 0) << p.texts[k];
}

// The layout page lists the nine luminaire rows, 1 to 9, with their lateral positions and heights.
TEST_F(TunnelPlotTest, LayoutPageListsTheNineRows) {
    for (int j = 0; j < 9; ++j)
        TDEF.rows[j] = Point3D{0, 1.25f + j, 5.5f + j};
    platform::DisplayList list;
    Tunnel_PageSorg(list, 0, 0, 595, 842, 10);
    const Picture p = Read(list);
    for (int j = 0; j < 9; ++j) {
        EXPECT_TRUE(Has(p.texts, std::to_string(j + 1))) << j;
        EXPECT_TRUE(Has(p.texts, FormatFixed(1.25 + j, 2))) << j;
        EXPECT_TRUE(Has(p.texts, FormatFixed(5.5 + j, 2))) << j;
    }
}

TEST_F(TunnelPlotTest, EnteredVeilingLuminancePrintsInItalic) {
    for (int16_t keep : {0, 1}) {
        TDEF.keepLseq = keep;
        TDEF.lseq = 123.456f;
        platform::DisplayList list;
        Tunnel_PageAdrn(list, 0, 0, 595, 842, 10);
        const Picture p = Read(list);
        ASSERT_FALSE(p.texts.empty());
        // The last line is the value, after its label.
        EXPECT_NE(p.texts.back().find("123"), std::string::npos) << p.texts.back();
        EXPECT_EQ((p.textStyles.back() & platform::kItalic) != 0, keep == 1) << keep;
    }
}

class TunnelPagesTest : public TunnelPlotTest {
protected:
    void SetUp() override {
        TunnelPlotTest::SetUp();
        if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "poppler's tools are not installed";
        platform::inject::reset();
        dir = std::make_unique<TestDir>("tunnelpages");
    }
    void TearDown() override {
        platform::inject::printToPdf("");
        platform::inject::reset();
        dir.reset();
        TunnelPlotTest::TearDown();
    }
    // Prints one page through a print job into a PDF file; its text and page count.
    std::string Print(const char *name,
                      int16_t (*page)(platform::Canvas &, float, float, float, float, float), int *pages) {
        const std::string pdf = (dir->path() / name).string();
        platform::inject::printToPdf(pdf);
        int16_t status = -1;
        EXPECT_TRUE(platform::printPage("tunnel", [&](platform::Canvas &c, const Rect &r) {
            status = page(c, r.left, r.top, static_cast<float>(r.right - r.left),
                          static_cast<float>(r.bottom - r.top), 10);
        }));
        EXPECT_EQ(status, 0);
        const std::string txt = pdf + ".txt", info = pdf + ".info";
        *pages = 0;
        if (std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()) == 0) {
            std::ifstream in(info);
            std::string line;
            while (std::getline(in, line))
                if (line.rfind("Pages:", 0) == 0) *pages = std::atoi(line.c_str() + 6);
        }
        if (std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()) != 0) return "";
        std::ifstream in(txt);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::unique_ptr<TestDir> dir;
};

TEST_F(TunnelPagesTest, PrintedPagesCarryTheirTitlesAndLabels) {
    decimalPoint = '.';
    thousandSeparator = ',';
    TDEF.lseq = 1234.5f;
    TDEF.pictureScale = 0.005f; // the outer circle about 200 points across
    int pages = 0;
    const std::string lumi = Print("lumi.pdf", Tunnel_PageLumi, &pages);
    EXPECT_EQ(pages, 1);
    for (const char *t : {"LUMINANCES", "150 cd/m2", "5 cd/m2", "200", "180"})
        EXPECT_NE(lumi.find(t), std::string::npos) << t << "\n" << lumi;
    const std::string adrn = Print("adrn.pdf", Tunnel_PageAdrn, &pages);
    EXPECT_EQ(pages, 1);
    for (const char *t : {"ENTRANCE", "Sector content", "Lseq", "1,234.50"})
        EXPECT_NE(adrn.find(t), std::string::npos) << t << "\n" << adrn;
}

// Result curves of a calculated road 50 m long from the portal at x = 0, its grid of 10 m cells
// with a margin column before the portal (6 columns from x = -10 m, the first one's centre at
// -5 m), 3 rows; one observer for three lanes; and a plane of another use, as the measurement plane
// the result view may show.
class TunnelResultCurvesTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        platform::setLanguage(platform::Language::English);
        TDEF.lanes = 3;
        road_ = GridFace(16, 6, 3, 1000);
        FACE &road = Face[road_];
        road.limL = -1000;
        PtWd[road.vertices[2]].x = PtWd[road.vertices[3]].x = 5000;
        plane_ = GridFace(1, 2, 2, 1000);
        BuildGrids();
    }
    int32_t road_ = 0, plane_ = 0;
};

TEST_F(TunnelResultCurvesTest, CurvesRunFromThePortalAlongTheRoadForTheObserversThatExist) {
    Point3D eye{-1000, 500, 150}; // nearest to row 1
    ASSERT_EQ(AddCamr2List(&eye), 0);
    for (int32_t c = 1; c <= 6; ++c) {
        At(Lux0, Down(Cell(road_, 1, c))).r = static_cast<float>(c); // the row the standard view reads
        At(Lux1, Down(Cell(road_, 1, c))).r = 10.0f * static_cast<float>(c);
    }
    // Drawn alike whether the result view shows the road, the plane above it or no face.
    for (const int32_t shown : {road_, plane_, 0}) {
        platform::DisplayList list;
        Tunnel_DrawResult(kFrame, list, kM, kDmax, kYmax, static_cast<int16_t>(shown));
        const Picture p = Read(list);
        EXPECT_TRUE(Has(p.texts, "Road axis"));
        EXPECT_TRUE(Has(p.texts, "Observer 1"));
        EXPECT_FALSE(Has(p.texts, "Observer 2"));
        const std::vector<Stroke> axis = InColour(p, {1, 0, 1, 1});
        const std::vector<Stroke> observer = InColour(p, {0, 0.5f, 0, 1}); // k / (NCamr + 1)
        ASSERT_EQ(axis.size(), 1u);
        ASSERT_EQ(observer.size(), 1u);
        // Columns 2..6, each at its cells' centre, 5 to 45 m from the portal (2 points a metre);
        // column 1 lies before the portal and is left out.
        ASSERT_EQ(axis[0].points.size(), 5u);
        ASSERT_EQ(observer[0].points.size(), 5u);
        for (int c = 2; c <= 6; ++c) {
            const float d = 10.0f * static_cast<float>(c) - 15;
            EXPECT_FLOAT_EQ(axis[0].points[c - 2].x, 10 + 2 * d) << c;
            EXPECT_FLOAT_EQ(axis[0].points[c - 2].y, 10 + c * 2) << c;
            EXPECT_FLOAT_EQ(observer[0].points[c - 2].x, 10 + 2 * d) << c;
            EXPECT_FLOAT_EQ(observer[0].points[c - 2].y, 10 + 10 * c * 2) << c;
        }
    }
    // Without a road nothing is drawn.
    Face[road_].user = 0;
    platform::DisplayList none;
    Tunnel_DrawResult(kFrame, none, kM, kDmax, kYmax, static_cast<int16_t>(road_));
    EXPECT_TRUE(Read(none).strokes.empty());
}

} // namespace
