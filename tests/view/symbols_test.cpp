// The view symbols: the plan's axes icon (an axis seen end-on left out, nothing with the origin out
// of view), the sun (when it is drawn at all) and the traced ray paths with their filters and their
// guards against ray records and settings from damaged files.
#include "../elementi/model_fixture.h"
#include "view_testing.h"

#include "calc/calcsettings.h"
#include "catalogue/photoviews.h"
#include "platform/canvas.h"
#include "view/grid.h"
#include "view/symbols.h"

#include <set>
#include <utility>

namespace {

class SymbolsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setCurrentCanvas(&canvas);
        LookAtPlaneZ0(1000); // model (x, y, 0) at pixel (300 + x / 2, 200 + y / 2)
    }
    void TearDown() override {
        platform::setCurrentCanvas(nullptr);
        ModelTest::TearDown();
    }
    platform::DisplayList canvas{Rect{0, 0, 400, 600}};
};

// ---- Plan axes icon ----

TEST_F(SymbolsTest, PlanIconLeavesOutTheAxisSeenEndOn) {
    DrawGlobalUCS(); // the world frame: Z is seen end-on
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"X", "Y"}));
    const std::vector<DrawnSegment> s = Segments(canvas);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_TRUE(s[0].a.h == 300 && s[0].a.v == 200 && s[0].b.h == 340 && s[0].b.v == 200) << "40 pixels";

    // A horizontal face selected: the plan lies in its plane, the global Z lands on the origin.
    canvas.clear();
    const int32_t floor = MakeFace({Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0), Pt(0, 100, 0)});
    Select(kKindFace, {floor});
    DrawGlobalUCS();
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"X", "Y"}));

    // A wall across x: the global X is normal to it and left out.
    canvas.clear();
    const int32_t wall = MakeFace({Pt(0, 0, 0), Pt(0, 100, 0), Pt(0, 100, 100), Pt(0, 0, 100)});
    actF[1] = wall;
    DrawGlobalUCS();
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"Y", "Z"}));
}

TEST_F(SymbolsTest, PlanIconNeedsTheOriginInView) {
    thePort3D.eyeIN.x = 1e5f;
    Set3DSpace(&thePort3D);
    DrawGlobalUCS();
    qzDrawGlobalUCS(canvas);
    EXPECT_EQ(canvas.size(), 0u);
}

TEST_F(SymbolsTest, PlanIconVectorTwin) {
    qzDrawGlobalUCS(canvas);
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(CountOps(canvas, platform::OpKind::StrokePath), 2u);
    const std::string dump = canvas.dump();
    EXPECT_NE(dump.find("lineWidth 0.5\n"), std::string::npos);
    EXPECT_NE(dump.find("strokeColor 0 0 0 1\n"), std::string::npos);
    EXPECT_NE(dump.find("pathLineTo 340 200\n"), std::string::npos);
}

// ---- Sun ----

class SunTest : public SymbolsTest {
protected:
    void SetUp() override {
        SymbolsTest::SetUp();
        Sun.powSun = 500;
        Sun.sys.ZX = 0, Sun.sys.ZY = 0.6f, Sun.sys.ZZ = 0.8f; // the sun point at (0, 180, 240)
        GridColor = 9;
    }
};

TEST_F(SunTest, DrawnUnlessResultsLeftTheSunOut) {
    const struct {
        int32_t passes, sunGroup;
        float power;
        bool drawn;
    } cases[] = {
        {0, 0, 500, true},                             // no results yet
        {0, 0, 0, false},                              // sun down
        {0, 0, -1, false},                             // sun below the horizon
        {2, kSourceOn, 500, true}, {2, 1, 500, false}, // computed with luminaires only
        {2, 0, 500, false},
    };
    for (const auto &c : cases) {
        canvas.clear();
        NReflex = c.passes;
        SorgON[kSorgONSun] = c.sunGroup;
        Sun.powSun = c.power;
        DrawSun3D();
        EXPECT_EQ(CountOps(canvas, platform::OpKind::PaintOval) == 1, c.drawn) << c.passes << " " << c.power;
    }
}

TEST_F(SunTest, TriangleToTheSunAndItsFootWithARedDot) {
    DrawSun3D();
    const std::vector<DrawnSegment> s = SegmentsIn(canvas, PaletR[9]);
    ASSERT_EQ(s.size(), 3u);
    // The sun point at depth 1240 lies at pixel (300, 200 + 500 x 180 / 1240), its foot at
    // (300, 290).
    EXPECT_TRUE(s[0].a.h == 300 && s[0].a.v == 200);
    EXPECT_TRUE(s[0].b.h == 300 && s[0].b.v == 272);
    EXPECT_TRUE(s[1].b.v == 290 && s[2].b.v == 200);
    EXPECT_NE(canvas.dump().find("foreColor ffff 0000 0000\npaintOval 269 297 275 303\n"), std::string::npos);
}

TEST_F(SunTest, NotDrawnWhenTheSunPointIsOutOfView) {
    LookAtPlaneZ0(200);
    Sun.sys.ZX = 1, Sun.sys.ZY = 0, Sun.sys.ZZ = 0; // (300, 0, 0): wider than the view volume
    DrawSun3D();
    qzDrawSun3D(canvas);
    EXPECT_EQ(canvas.size(), 0u);
}

TEST_F(SunTest, VectorTwin) {
    qzDrawSun3D(canvas);
    const std::string dump = canvas.dump();
    EXPECT_NE(dump.find("closePath\nstrokePath\n"), std::string::npos);
    EXPECT_NE(dump.find("fillColor 1 0 0 1\n"), std::string::npos);
    EXPECT_EQ(CountOps(canvas, platform::OpKind::PathCurveTo), 4u);
    EXPECT_EQ(CountOps(canvas, platform::OpKind::FillPath), 1u);
    BWdrawing = 1;
    canvas.clear();
    qzDrawSun3D(canvas);
    EXPECT_EQ(canvas.dump().find("1 0 0 1"), std::string::npos) << "grey in black and white";
}

// ---- Ray paths ----

class BeamTest : public SymbolsTest {
protected:
    void SetUp() override {
        SymbolsTest::SetUp();
        // Model (x, y, z) at pixel (300 + x, 200 + y): ray (c, g) starts at pixel (300 + c, 200 + g).
        thePort3D.parallel = 1;
        ASSERT_EQ(BPath_Allocate(), 1);
        for (int c = 0; c < kRayPlanes; ++c) {
            for (int g = 0; g < kRayGammas; ++g) {
                TracedRay &r = bpath[c][g];
                r.n = (g / 10) % 3;
                for (int i = 0; i <= r.n; ++i) {
                    r.hop[i].start = Point3D{float(c), float(g), float(i)};
                    r.hop[i].end = Point3D{float(c), float(g), float(i + 1)};
                }
                r.exitGamma = float(g);
            }
        }
    }
    // The rays drawn, as (plane, gamma) from where each path starts.
    std::set<std::pair<int, int>> Drawn() const {
        std::set<std::pair<int, int>> out;
        for (const platform::DrawOp &op : canvas.ops())
            if (op.kind == platform::OpKind::MoveTo) out.insert({op.i[0] - 300, op.i[1] - 200});
        return out;
    }
    static std::set<std::pair<int, int>> Rays(std::initializer_list<int> planes, int g0, int g1, int step) {
        std::set<std::pair<int, int>> out;
        for (int c : planes)
            for (int g = g0; g <= g1; g += step)
                out.insert({c, g});
        return out;
    }
};

TEST_F(BeamTest, StartUpFiltersShowPlanesC0AndC180) {
    EXPECT_EQ(DrawTracedBeam(), 0);
    EXPECT_EQ(Drawn(), Rays({0, 18}, 0, 180, 10));
    const RGBColor c0 = CGDC2RGB(PrintCol[0]);
    EXPECT_EQ(SegmentsIn(canvas, c0).size(), Segments(canvas).size()) << "both planes in PrintCol[0]";
    // Each path runs start(0) .. start(n), end(n): n + 1 segments.
    std::size_t expected = 0;
    for (int g = 0; g <= 180; g += 10)
        expected += 2 * std::size_t((g / 10) % 3 + 1);
    EXPECT_EQ(Segments(canvas).size(), expected);
    EXPECT_NE(canvas.dump().rfind("foreColor 0000 0000 0000\n"), std::string::npos);
}

TEST_F(BeamTest, Filters) {
    NMini = 3; // mini-face 2 belongs to owner 5; faces: none, so element NFace + 2 is mini-face 2
    ASSERT_EQ(Mini.Resize(4), noErr);
    Mini[2].ownN = 5;
    bpath[0][30].hop[1].from = 7; // n = 0: hop 1 is no reflection of this ray
    bpath[0][40].hop[1].from = 7; // n = 1
    bpath[0][50].hop[2].from = 2;
    bpath[0][80].hop[1].from = 7; // n = 2: a reflection on element 7 at hop 1
    const struct {
        const char *what;
        uint32_t flag;
        int32_t nref;
        int16_t elem0;
        std::set<std::pair<int, int>> drawn;
    } cases[] = {
        {"nothing shown", 0, 0, 1, {}},
        {"plane C0 only", kBeamShow, 0, 1, Rays({0}, 0, 180, 10)},
        {"at least two reflections",
         kBeamShow | kBeamMinReflections,
         2,
         1,
         {{0, 20}, {0, 50}, {0, 80}, {0, 110}, {0, 140}, {0, 170}}},
        {"exit angle at least 50", kBeamShow | kBeamSkipBelowAngle, 0, 1, Rays({0}, 50, 180, 10)},
        {"exit angle at most 100", kBeamShow | kBeamSkipAboveAngle, 0, 1, Rays({0}, 0, 100, 10)},
        {"reflected on element 7", kBeamShow | kBeamOnElement, 0, 7, {{0, 40}, {0, 80}}},
        {"reflected on a mini-face of owner 5", kBeamShow | kBeamOnOwner, 0, 1, {{0, 50}}},
    };
    for (const auto &c : cases) {
        canvas.clear();
        beamViewFlag = c.flag;
        beamViewNref = c.nref;
        beamViewElem[0] = c.elem0;
        beamViewElem[1] = 5;
        beamViewAngle[0] = 100;
        beamViewAngle[1] = 50;
        DrawTracedBeam();
        EXPECT_EQ(Drawn(), c.drawn) << c.what;
    }
}

TEST_F(BeamTest, RayWithoutReflectionsIsOneSegment) {
    beamViewFlag = kBeamShow;
    beamViewRect = Rect{0, 0, 0, 0};
    DrawTracedBeam();
    const std::vector<DrawnSegment> s = Segments(canvas);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_TRUE(s[0].a.h == 300 && s[0].b.h == 300);
}

TEST_F(BeamTest, DamagedRecordsAndSettingsDrawNothingWrong) {
    bpath[0][40].n = 25;
    bpath[0][60].n = -1;
    bpath[18][70].n = 1000;                // an opposite ray with a bad count
    beamViewRect = Rect{-15, -5, 400, 99}; // indices beyond the simulation
    beamViewStep[0] = 10;
    beamViewStep[1] = 18;
    DrawTracedBeam();
    std::set<std::pair<int, int>> expected;
    for (int c : {13, 31}) // -5 + 18, -5 + 36: the step's phase is kept
        for (int g = 5; g <= 175; g += 10)
            expected.insert({c, g});
    EXPECT_EQ(Drawn(), expected);
    // Plane 13's opposite plane 31 is drawn with it; plane 31 has none. Colours: plane 31 takes
    // PrintCol[13].
    EXPECT_EQ(SegmentsIn(canvas, CGDC2RGB(PrintCol[13])).size(), Segments(canvas).size());

    for (const int16_t step : {0, -3}) {
        canvas.clear();
        beamViewStep[0] = step;
        DrawTracedBeam();
        EXPECT_EQ(canvas.size(), 0u);
    }
    beamViewStep[0] = 10;
    beamViewRect = Rect{0, 0, 180, 17};
    canvas.clear();
    DrawTracedBeam();
    EXPECT_EQ(Drawn().count({0, 40}), 0u);
    EXPECT_EQ(Drawn().count({0, 60}), 0u);
    EXPECT_EQ(Drawn().count({0, 70}), 1u);
    EXPECT_EQ(Drawn().count({18, 70}), 0u);

    BPath_Free();
    canvas.clear();
    DrawTracedBeam();
    EXPECT_EQ(canvas.size(), 0u);
}

} // namespace
