// The tunnel model builder: counts and coordinates of a small tunnel worked out by hand, the
// vaulted section's arcs, the observers placed from the portal, and the definitions refused.
#include "tunnel/tbuild.h"

#include "../elementi/model_fixture.h"
#include "shell/layers.h"
#include "wizards/roadgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

class TunnelBuildTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        TunnelDef_StartupValues(&TDEF);
        TunnelDef &t = TDEF;
        t.tunnelType = 1; // rectangular
        t.length = 100;
        t.width = 12;
        t.height = 6;
        t.lanes = 2;
        t.laneWidth = 3.5f;
        t.walkLeft = 1;
        t.walkRight = 1;
        t.q0 = 0.07f;
        t.maintenance = 0.8f;
        t.stoppingDistance = 25;
        t.transitionLength = 30;
        t.rows[3] = Point3D{0, 2, 5};
        t.rows[5] = Point3D{0, -2, 5};
        t.stepCount = 2;
        t.thresholdSteps = 1;
        t.steps[0].spacing = 10;
        t.steps[0].rowOn[3] = t.steps[0].rowOn[5] = 1;
        t.steps[0].rowsUsed = 2;
        t.steps[1].xEnd = 40;
        t.steps[1].spacing = 10;
        t.steps[1].rowOn[3] = 1;
        t.steps[1].rowsUsed = 1;
        t.steps[2].xEnd = 20;
        t.steps[2].spacing = 5;
        t.steps[2].rowOn[3] = 1;
        t.steps[2].rowsUsed = 1;
    }
    static int16_t build(std::string *why = nullptr) {
        return Tunnel_Build(
            [](int32_t, SORG *s) {
                std::strcpy(s->model, "TUNNEL LUMINAIRE");
                return true;
            },
            why);
    }
    static std::vector<float> xsOnLayer(int32_t layer, float y) {
        std::vector<float> xs;
        for (int32_t i = 1; i <= NSorg; ++i) {
            const Point3D p = P(Sorg[i].Bn0);
            if (Sorg[i].layer == layer && std::fabs(p.y - y) < 0.01f) xs.push_back(p.x);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    static Point3D eye(int32_t c) { return P(Camr[static_cast<std::size_t>(c)].eye); }
};

TEST_F(TunnelBuildTest, RectangularTunnelMatchesTheHandFigures) {
    const int32_t layers = NLyer;
    ASSERT_EQ(build(), kTunnelBuilt);
    // Walls, ceiling, road and measurement plane; the two sidewalks in the road and in the plane.
    EXPECT_EQ(NFace, 5);
    EXPECT_EQ(NHole, 4);
    EXPECT_EQ(NObjt, 0);
    EXPECT_EQ(Face[4].user, 8);
    EXPECT_EQ(Face[5].user, 1);
    // W = 100 (1 + 1 + 2 x 3.5) = 900 cm; L' = 10000 cm.
    ExpectPositions(Face[4].vertices, {{-5000, -450, 0}, {5000, -450, 0}, {5000, 450, 0}, {-5000, 450, 0}});
    ExpectPositions(Face[1].vertices, {{-5000, 450, 0}, {5000, 450, 0}, {5000, 450, 600}, {-5000, 450, 600}});
    ExpectPositions(Hole[1].vertices, {{-5000, -450, 0}, {5000, -450, 0}, {5000, -350, 0}, {-5000, -350, 0}});
    ExpectPositions(Hole[2].vertices, {{5000, 450, 0}, {-5000, 450, 0}, {-5000, 350, 0}, {5000, 350, 0}});
    EXPECT_LT(Hole[1].col, 0);
    EXPECT_EQ(Hole[Face[5].holes[1]].col, 0);
    EXPECT_NEAR(P(Face[5].vertices[1]).z, 10, 1e-3);
    // One marker per reinforcement section at its end, 100 (40 - 50) = -1000 for section 1.
    ASSERT_EQ(NPlin, 2);
    ExpectPositions(Plin[1].vertices,
                    {{-1000, -450, 1}, {-1000, 0, 1}, {-1000, 0, 600}, {-1000, 0, 1}, {-1000, 450, 1}});
    EXPECT_EQ(Plin[1].col, TsorCol[1]);
    EXPECT_EQ(Plin[1].type, 0); // a drawing aid, not a cable of the bill of quantities
    // Layers 0..5 exist and 6 < S + 4 does not hold: the sections take layers 4, 5, 6.
    EXPECT_EQ(NLyer, layers);
    // Section 0: k = int(50 / 10) = 5, eleven positions per row from -5000 to 5000.
    std::vector<float> permanent;
    for (int k = -5; k <= 5; ++k)
        permanent.push_back(1000.0f * static_cast<float>(k));
    EXPECT_EQ(xsOnLayer(4, 200), permanent);
    EXPECT_EQ(xsOnLayer(4, -200), permanent);
    // Section 2 (the first after the portal): -5000 to 100 (20 - 5 - 50) = -3500 every 500.
    EXPECT_EQ(xsOnLayer(6, 200), (std::vector<float>{-5000, -4500, -4000, -3500}));
    // Section 1: 100 (20 - 50) = -3000 to 100 (40 - 10 - 50) = -2000.
    EXPECT_EQ(xsOnLayer(5, 200), (std::vector<float>{-3000, -2000}));
    EXPECT_EQ(NSorg, 22 + 4 + 2);
    EXPECT_FLOAT_EQ(P(Sorg[1].Bn0).z, 500);
    EXPECT_FLOAT_EQ(Sorg[1].manut, 0.8f);
    EXPECT_EQ(Sorg[1].Bc1, TsorCol[0] - 1);
}

TEST_F(TunnelBuildTest, ObserversStandBeforeTheLuminairesCountedFromThePortal) {
    ASSERT_EQ(build(), kTunnelBuilt);
    ASSERT_EQ(NCamr, 5);
    // Lane observers 60 m before the portal on the lane axes.
    EXPECT_FLOAT_EQ(eye(1).x, -11000);
    EXPECT_FLOAT_EQ(eye(1).y, -175);
    EXPECT_FLOAT_EQ(eye(2).y, 175);
    EXPECT_FLOAT_EQ(eye(2).z, 150);
    // d = 100 (5 - 1.5) / tan 20 degrees = 961.6 cm.
    const double d = 350.0 / std::tan(20.0 * M_PI / 180.0);
    EXPECT_NEAR(eye(3).x, -5000 - d, 0.1);
    // The last luminaire less than SD = 25 m from the portal stands 20 m in, at x = -3000; a
    // distance counted from the centre would have taken the permanent luminaire at +2000.
    EXPECT_NEAR(eye(4).x, -3000 - d, 0.1);
    // The last one less than SD + Ltr = 55 m in stands at 50 m (x = 0), the observer 86 m before.
    EXPECT_NEAR(eye(5).x, -8600, 0.1);
}

TEST_F(TunnelBuildTest, StaggeredPermanentRowsAlternate) {
    TDEF.permanentLayout = 1;
    TDEF.permanentOnly = 1;
    ASSERT_EQ(build(), kTunnelBuilt);
    EXPECT_EQ(NPlin, 0);
    EXPECT_EQ(NCamr, 2);
    // Permanent only: the symmetric range widened by two spacings each side, 15 positions; the
    // second row starts on the opposite phase.
    const std::vector<float> first = xsOnLayer(4, 200), second = xsOnLayer(4, -200);
    ASSERT_EQ(first.size(), 8u);
    ASSERT_EQ(second.size(), 7u);
    EXPECT_FLOAT_EQ(first.front(), -7000);
    EXPECT_FLOAT_EQ(second.front(), -6000);
    EXPECT_EQ(Sorg[1].Bc1, redPalCol);
}

TEST_F(TunnelBuildTest, VaultArcsStartOnTheRoadEdges) {
    for (const float hw : {0.0f, 2.0f}) {
        SetUp();
        TDEF.tunnelType = 0;
        TDEF.whiteWallHeight = hw;
        ASSERT_EQ(build(), kTunnelBuilt) << hw;
        EXPECT_EQ(NFace, 2);
        ASSERT_EQ(NObjt, hw > 0 ? 3 : 1);
        const Point3D start = P(Mini[Objt[1].mini].n1);
        EXPECT_NEAR(start.z, 0, 0.5);
        EXPECT_NEAR(std::fabs(start.y), 450, 0.5);
        if (hw > 0) {
            EXPECT_FLOAT_EQ(Objt[1].Axy, Objt[2].Axy);
        }
    }
}

TEST_F(TunnelBuildTest, TwentySectionsTakeTheLastColour) {
    TDEF.stepCount = 20;
    TDEF.thresholdSteps = 1;
    for (int s = 1; s <= 20; ++s) {
        TunnelStep &st = TDEF.steps[s];
        st.xEnd = static_cast<float>(21 - s) * 4;
        st.spacing = 2;
        st.rowOn[3] = 1;
        st.rowsUsed = 1;
    }
    ASSERT_EQ(build(), kTunnelBuilt);
    ASSERT_EQ(NPlin, 20);
    EXPECT_EQ(Plin[20].col, TsorCol[kTunnelColours - 1]);
    EXPECT_EQ(NLyer, 6 + 21);
}

TEST_F(TunnelBuildTest, RefusesDefinitionsThatCannotBeBuilt) {
    struct Case {
        const char *what;
        void (*change)(TunnelDef &);
        std::size_t field; // the offset of the field at fault
    };
    const std::size_t steps = offsetof(TunnelDef, steps), spacing = offsetof(TunnelStep, spacing);
    const Case cases[] = {
        {"road as wide as the vault", [](TunnelDef &t) { t.tunnelType = 0, t.width = 9; },
         offsetof(TunnelDef, width)},
        {"road wider than the vault", [](TunnelDef &t) { t.tunnelType = 0, t.width = 8; },
         offsetof(TunnelDef, width)},
        {"whitened zone above the vault", [](TunnelDef &t) { t.tunnelType = 0, t.whiteWallHeight = 11; },
         offsetof(TunnelDef, whiteWallHeight)},
        {"permanent spacing 0", [](TunnelDef &t) { t.steps[0].spacing = 0; }, steps + spacing},
        {"reinforcement spacing 0", [](TunnelDef &t) { t.steps[1].spacing = 0; },
         steps + sizeof(TunnelStep) + spacing},
        {"negative spacing", [](TunnelDef &t) { t.steps[2].spacing = -5; },
         steps + 2 * sizeof(TunnelStep) + spacing},
        {"spacing too small", [](TunnelDef &t) { t.steps[0].spacing = 1e-4f; }, steps + spacing},
        {"section count beyond the table", [](TunnelDef &t) { t.stepCount = 21; }, kTunnelNoField},
        {"row flag out of range", [](TunnelDef &t) { t.steps[1].rowOn[3] = 7; }, kTunnelNoField},
        {"no lanes", [](TunnelDef &t) { t.lanes = 0; }, offsetof(TunnelDef, lanes)},
        {"lanes of no width", [](TunnelDef &t) { t.laneWidth = 0; }, offsetof(TunnelDef, laneWidth)},
        {"infinite length", [](TunnelDef &t) { t.length = INFINITY; }, kTunnelNoField},
        {"section ends before it starts", [](TunnelDef &t) { t.steps[1].xEnd = 10; }, kTunnelNoField},
        {"maintenance 0", [](TunnelDef &t) { t.maintenance = 0; }, offsetof(TunnelDef, maintenance)},
        {"maintenance a ten-millionth", [](TunnelDef &t) { t.maintenance = 1e-7f; },
         offsetof(TunnelDef, maintenance)},
        {"maintenance above 1", [](TunnelDef &t) { t.maintenance = 1.01f; },
         offsetof(TunnelDef, maintenance)},
    };
    for (const Case &c : cases) {
        SetUp();
        c.change(TDEF);
        std::string why;
        std::size_t field = 0;
        EXPECT_FALSE(Tunnel_CheckBuild(TDEF, &why, &field)) << c.what;
        EXPECT_EQ(field, c.field) << c.what << ": " << why;
        why.clear();
        EXPECT_EQ(build(&why), kTunnelRefused) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_EQ(NFace + NObjt + NSorg + NPunt, 0) << c.what;
    }
    // The neighbours that are built: the least maintenance factor and the whole of the light.
    for (const float maintenance : {kTunnelLeastMaintenance, 1.0f}) {
        SetUp();
        TDEF.maintenance = maintenance;
        EXPECT_EQ(build(), kTunnelBuilt) << maintenance;
        EXPECT_EQ(Sorg[1].manut, maintenance);
    }
}

// The road face's grid: a road standard keeps the grid of its rule; the square grid of no
// standard, which the face's 500 m length would make 27.4 m wide (one row across the whole
// carriageway), is a third of a lane, 110 cm for lanes of 3.5 m (55 cm at the high resolution),
// and the measurement plane above the road takes the same.
TEST_F(TunnelBuildTest, RoadGridResolvesTheLanes) {
    TDEF.length = 500;
    const struct {
        int16_t standard;
        int32_t grid0, grid1;
        float laneWidth = 3.5f;
    } cases[] = {
        {0, 110, 55},
        {0, 10, 5, 0.25f}, // lanes narrower than 30 cm: cells of 10 cm, the least
        {1, 500, -70},     // 5 rows a lane, at most 5 m along
        {2, 300, -116},    // 3 rows a lane, at most 3 m along
    };
    for (const auto &c : cases) {
        SetUp();
        TDEF.length = 500;
        TDEF.standard = c.standard;
        TDEF.laneWidth = c.laneWidth;
        ASSERT_EQ(build(), kTunnelBuilt) << c.standard;
        ASSERT_EQ(Face[4].user, 8);
        EXPECT_EQ(Face[4].grid0, c.grid0) << c.standard;
        EXPECT_EQ(Face[4].grid1, c.grid1) << c.standard;
        EXPECT_EQ(Face[5].grid0, c.grid0) << c.standard;
        EXPECT_EQ(Face[5].grid1, c.grid1) << c.standard;
    }
    // A short tunnel whose square grid is already finer keeps it.
    SetUp();
    TDEF.length = 5;
    TDEF.standard = 0;
    ASSERT_EQ(build(), kTunnelBuilt);
    FACE probe{};
    ChooseGrid(500, 700, 0, 0, 2, &probe);
    EXPECT_EQ(Face[4].grid0, probe.grid0);
    EXPECT_LT(Face[4].grid0, 110);
}

// The road section takes both emergency lanes, each its own width: W = 100 (sL + sR + n wl + eL +
// eR), centred on the axis, and the edge line of a side drawn only when that side has a lane.
TEST_F(TunnelBuildTest, EmergencyLanesOfDifferentWidthsMakeTheRoadSection) {
    const struct {
        float left, right;
        float halfW;               // cm
        std::vector<float> edgeYs; // cyan edge lines, cm
    } cases[] = {
        {0.5f, 1.5f, 550, {-350, 350}}, // 100 (1 + 1 + 7 + 0.5 + 1.5) / 2
        {0, 1.5f, 525, {-350}},
        {1.5f, 0, 525, {350}},
        {0, 0, 450, {}},
    };
    for (const auto &c : cases) {
        SetUp();
        TDEF.emergencyLeft = c.left;
        TDEF.emergencyRight = c.right;
        ASSERT_EQ(build(), kTunnelBuilt) << c.left << " " << c.right;
        const float h = c.halfW;
        ExpectPositions(Face[4].vertices, {{-5000, -h, 0}, {5000, -h, 0}, {5000, h, 0}, {-5000, h, 0}});
        ExpectPositions(Face[1].vertices, {{-5000, h, 0}, {5000, h, 0}, {5000, h, 600}, {-5000, h, 600}});
        ExpectPositions(Face[2].vertices, {{5000, -h, 0}, {-5000, -h, 0}, {-5000, -h, 600}, {5000, -h, 600}});
        std::vector<float> edges;
        for (int32_t i = 1; i <= NLin_; ++i)
            if (Lin_[i].col == cyanPalCol) edges.push_back(P(Lin_[i].n0).y);
        std::sort(edges.begin(), edges.end());
        EXPECT_EQ(edges, c.edgeYs) << c.left << " " << c.right;
    }
}

// A section's azimuth turns the reference point of its luminaires about the vertical through each
// of them, from behind (-x) towards +y on a row at or right of the axis and towards -y on a row left
// of it: 30 degrees moves the point 50 cm behind to (-50 cos 30, +-50 sin 30) = (-43.30, +-25).
TEST_F(TunnelBuildTest, AzimuthTurnsTheRowsLeftAndRightOfTheAxisOppositeWays) {
    TDEF.rows[4] = Point3D{0, 0, 5};
    TDEF.steps[0].rowOn[4] = 1;
    TDEF.steps[0].rowsUsed = 3;
    TDEF.steps[0].azimuth = 30;
    TDEF.permanentOnly = 1;
    ASSERT_EQ(build(), kTunnelBuilt);
    ASSERT_EQ(NSorg, 3 * 15);
    for (int32_t i = 1; i <= NSorg; ++i) {
        const Point3D at = P(Sorg[i].Bn0), ref = P(Sorg[i].Bn2), aim = P(Sorg[i].Bn1);
        const float side = at.y > 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(ref.x - at.x, -43.30f, 0.01f) << at.y;
        EXPECT_NEAR(ref.y - at.y, 25.0f * side, 0.01f) << at.y;
        EXPECT_NEAR(ref.z, at.z, 0.01f) << at.y;
        EXPECT_NEAR(aim.x, at.x, 0.01f) << at.y;
        EXPECT_NEAR(aim.y, at.y, 0.01f) << at.y;
    }
}

// A tunnel mirrored about its axis (rows, sidewalks and emergency lanes swapped from left to right)
// is built as the mirror image of the first: its road, sidewalk panels, markings and luminaires
// (positions, aiming and reference points, with an azimuth and a tilt) at the same places with y
// negated.
TEST_F(TunnelBuildTest, ATunnelMirroredAboutItsAxisIsBuiltMirrored) {
    using Places = std::vector<std::vector<float>>;
    const auto place = [](const Point3D &p, float ySign) {
        return std::vector<float>{p.x, ySign * p.y, p.z};
    };
    // Everything built, as sorted lists of points, y multiplied by ySign.
    const auto model = [&](float ySign) {
        Places luminaires, outlines, lines;
        for (int32_t i = 1; i <= NSorg; ++i) {
            std::vector<float> v;
            for (const int32_t n : {Sorg[i].Bn0, Sorg[i].Bn1, Sorg[i].Bn2})
                for (const float c : place(P(n), ySign))
                    v.push_back(c);
            luminaires.push_back(v);
        }
        for (int32_t i = 1; i <= NHole; ++i)
            for (int k = 1; k <= Hole[i].vertices[0]; ++k)
                outlines.push_back(place(P(Hole[i].vertices[k]), ySign));
        for (int32_t i = 1; i <= NFace; ++i)
            for (int k = 1; k <= Face[i].vertices[0]; ++k)
                outlines.push_back(place(P(Face[i].vertices[k]), ySign));
        for (int32_t i = 1; i <= NLin_; ++i) {
            std::vector<float> v = place(P(Lin_[i].n0), ySign);
            v.push_back(static_cast<float>(Lin_[i].col));
            lines.push_back(v);
        }
        for (Places *p : {&luminaires, &outlines, &lines})
            std::sort(p->begin(), p->end());
        return std::vector<Places>{luminaires, outlines, lines};
    };
    const auto setUp = [&](bool mirrored) {
        SetUp();
        TunnelDef &t = TDEF;
        t.walkLeft = 0.5f;
        t.walkRight = 1.25f;
        t.emergencyLeft = 0;
        t.emergencyRight = 0.75f;
        t.rows[3] = Point3D{0, 2.5f, 5};
        t.rows[5] = Point3D{0, -1.5f, 4};
        for (TunnelStep &st : t.steps) {
            st.azimuth = 20;
            st.tilt = 15;
        }
        if (!mirrored) return;
        std::swap(t.walkLeft, t.walkRight);
        std::swap(t.emergencyLeft, t.emergencyRight);
        for (Point3D &r : t.rows)
            r.y = -r.y;
    };
    setUp(false);
    ASSERT_EQ(build(), kTunnelBuilt);
    const std::vector<Places> first = model(-1);
    setUp(true);
    ASSERT_EQ(build(), kTunnelBuilt);
    const std::vector<Places> mirrored = model(1);
    const char *what[] = {"luminaires", "faces and holes", "markings"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(first[k].empty()) << what[k];
        ASSERT_EQ(first[k].size(), mirrored[k].size()) << what[k];
        // The same places to a tenth of a millimetre (the turned points are rounded differently).
        int differ = 0;
        for (std::size_t i = 0; i < first[k].size(); ++i)
            for (std::size_t c = 0; c < first[k][i].size(); ++c)
                if (std::fabs(first[k][i][c] - mirrored[k][i][c]) > 0.01f && differ++ == 0)
                    ADD_FAILURE() << what[k] << " " << i << "." << c << ": " << first[k][i][c] << " mirrored "
                                  << mirrored[k][i][c];
        EXPECT_EQ(differ, 0) << what[k];
    }
}

TEST_F(TunnelBuildTest, RowPlacementIgnoresAnUnusableSpacing) {
    ASSERT_EQ(Sorg_Init(&tunnel::tSorg), 1);
    for (const float sp : {0.0f, -100.0f, NAN}) {
        EXPECT_EQ(Tunnel_BuildSorgRinf(0, -1000, 1000, sp), 0);
        EXPECT_EQ(NSorg, 0) << sp;
    }
    EXPECT_EQ(Tunnel_BuildSorgRinf(0, -1000, 1000, 1000), 0);
    EXPECT_EQ(NSorg, 6); // three positions in each of the two rows
}

} // namespace
