// The road model builder: the luminaire arrangement of each layout, glare luminaires, observers,
// the side bands, the grid shift and the refusals.
#include "wizards/roadbuild.h"

#include "wizards/roadgrid.h"

#include "../elementi/model_fixture.h"
#include "road_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/resultgrids.h"
#include "elementi/sources.h"
#include "persist/projectfile.h"
#include "results/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

class RoadBuildTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        RDEF = TwoLaneTestRoad();
    }
    int32_t build() {
        Road_PrepareFaceTemplate(RDEF);
        return Road_BuildModel(&RDEF);
    }
    static Point3D position(int32_t s) { return PtWd[static_cast<std::size_t>(Sorg[s].Bn0)]; }
    static std::vector<float> xsWhere(int32_t on) {
        std::vector<float> xs;
        for (int32_t s = 1; s <= NSorg; ++s)
            if (Sorg[s].on == on) xs.push_back(position(s).x);
        std::sort(xs.begin(), xs.end());
        return xs;
    }
};

TEST_F(RoadBuildTest, OneRowWithGlareHasSeventeenAheadAndOneBehind) {
    RDEF.glare = 1;
    ASSERT_EQ(build(), kRoadBuilt);
    EXPECT_EQ(NSorg, 2 + 17 + 1);
    EXPECT_EQ(xsWhere(1), (std::vector<float>{-1500, 1500}));
    const std::vector<float> glare = xsWhere(0);
    ASSERT_EQ(glare.size(), 18u);
    EXPECT_FLOAT_EQ(glare.front(), -4500);
    EXPECT_FLOAT_EQ(glare[1], 4500);
    EXPECT_FLOAT_EQ(glare.back(), 52500);
    ASSERT_EQ(NCamr, 2);
    for (int32_t c = 1; c <= NCamr; ++c) {
        const Point3D eye = PtWd[static_cast<std::size_t>(Camr[static_cast<std::size_t>(c)].eye)];
        EXPECT_FLOAT_EQ(eye.x, -7500);
        EXPECT_FLOAT_EQ(eye.z, 150);
    }
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Camr[1].eye)].y, -175);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Camr[2].eye)].y, 175);
}

TEST_F(RoadBuildTest, GlareRowLengthsFollowTheSpacing) {
    struct Case {
        float S;
        int forward, backward;
    };
    for (const Case c : {Case{2000, 25, 2}, Case{4000, 12, 1}, Case{6000, 8, 0}}) {
        ResetAllModelState();
        SetUp();
        RDEF.glare = 1;
        RDEF.dist = c.S;
        ASSERT_EQ(build(), kRoadBuilt);
        const std::vector<float> glare = xsWhere(0);
        const auto back = std::count_if(glare.begin(), glare.end(), [](float x) { return x < 0; });
        EXPECT_EQ(back, c.backward) << c.S;
        EXPECT_EQ(static_cast<int>(glare.size()) - back, c.forward) << c.S;
    }
}

TEST_F(RoadBuildTest, RowsAimAcrossTheRoadWithTheTilt) {
    RDEF.tilt = 10;
    RDEF.shelf = 50;
    ASSERT_EQ(build(), kRoadBuilt);
    ASSERT_EQ(NSorg, 2);
    const float y = 350 + 100 - 50; // W/2 + B - O
    const float t = static_cast<float>(std::tan(10 * 3.14159265358979 / 180));
    for (int32_t s = 1; s <= 2; ++s) {
        EXPECT_FLOAT_EQ(position(s).y, y);
        EXPECT_FLOAT_EQ(position(s).z, 1000);
        EXPECT_NEAR(PtWd[static_cast<std::size_t>(Sorg[s].Bn1)].y, y - 1000 * t, 0.01);
        EXPECT_EQ(Sorg[s].layer, 4);
    }
    EXPECT_EQ(NPlin, 2); // one pole each, from the pole line y = W/2 + B
    EXPECT_FLOAT_EQ(PtWd[Plin[1].vertices[1]].y, 450);
    EXPECT_EQ(NCamr, 0);
}

TEST_F(RoadBuildTest, StaggeredRowsHaveFiveLuminairesAndThreePoles) {
    RDEF.layout = 2;
    ASSERT_EQ(build(), kRoadBuilt);
    EXPECT_EQ(xsWhere(1), (std::vector<float>{-3001.5f, -1500, 0, 1500, 3001.5f}));
    EXPECT_EQ(NPlin, 3);
}

// The staggered second row at S = 3000 with glare luminaires: 16 ahead, from 6001.5 cm (the outer
// luminaire at 3001.5 and one spacing) to 51001.5 cm, and one behind, at -6000 cm.
TEST_F(RoadBuildTest, StaggeredSecondRowGlareStepsOnFromItsOuterLuminaires) {
    RDEF.layout = 2;
    RDEF.glare = 1;
    ASSERT_EQ(build(), kRoadBuilt);
    std::vector<float> second; // the -y row's glare luminaires
    for (int32_t s = 1; s <= NSorg; ++s)
        if (Sorg[s].on == 0 && position(s).y < 0) second.push_back(position(s).x);
    std::sort(second.begin(), second.end());
    ASSERT_EQ(second.size(), 17u);
    EXPECT_FLOAT_EQ(second[0], -6000);
    EXPECT_FLOAT_EQ(second[1], 6001.5f);
    EXPECT_FLOAT_EQ(second.back(), 51001.5f);
}

// Every row of every layout, glare luminaires included, stands at the spacing the user gave, but
// for the staggered second row: its outer luminaires stand 1.5 cm beyond -S and +S, its forward
// glare luminaires step on from there and its backward ones from exactly -S (at 2500 cm: ...,
// -5000, -2501.5, 0, 2501.5, 5001.5, ...).
TEST_F(RoadBuildTest, EveryRowKeepsTheSpacingTheUserGave) {
    for (const int32_t layout : {0, 1, 2, 3, 4})
        for (const float S : {2500.0f, 3000.0f, 3333.3f}) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", spacing " << S);
            ResetAllModelState();
            SetUp();
            RDEF.layout = layout;
            RDEF.glare = 1;
            RDEF.dist = S;
            RDEF.shelf = 80; // the central layout's two rows apart
            ASSERT_EQ(build(), kRoadBuilt);
            std::map<float, std::vector<float>> rows; // x of every luminaire by the row's ordinate
            for (int32_t s = 1; s <= NSorg; ++s)
                rows[position(s).y].push_back(position(s).x);
            ASSERT_EQ(rows.size(), layout >= 2 ? 2u : 1u);
            for (auto &[y, xs] : rows) {
                std::sort(xs.begin(), xs.end());
                ASSERT_GE(xs.size(), 3u) << "row at y " << y;
                const bool staggered = layout == 2 && y < 0; // the -y row
                for (std::size_t k = 1; k < xs.size(); ++k) {
                    float gap = S;
                    if (staggered && (xs[k] == 0 || xs[k - 1] == 0)) gap = S + 1.5f;
                    if (staggered && xs[k] < -0.5f * S && xs[k] > -1.5f * S) gap = S - 1.5f;
                    EXPECT_NEAR(xs[k] - xs[k - 1], gap, 0.05) << "row at y " << y << ", x " << xs[k];
                }
            }
            if (layout == 2) {
                const std::vector<float> second = rows.begin()->second; // the -y row
                EXPECT_TRUE(std::find(second.begin(), second.end(), S + 1.5f) != second.end());
                EXPECT_TRUE(std::find(second.begin(), second.end(), -(S + 1.5f)) != second.end());
                EXPECT_TRUE(std::find(second.begin(), second.end(), -2 * S) != second.end());
            }
        }
}

// Rows on both sides with an overhang, positions worked by hand: W = 700, B = 100, O = 80,
// H = 1000, tilt 10 degrees. The +y row stands at W/2 + B - O = 370 and aims toward -y, the -y
// row at -(W/2 + B) + O = -370 and aims toward +y; each pole rises from its pole line (y = +-450)
// and its arm reaches out to the luminaire.
TEST_F(RoadBuildTest, OppositeAndStaggeredRowsWithAnOverhang) {
    struct Lum {
        float x, y, aimY, orientX;
    };
    struct Pole {
        float x, foot, arm;
    };
    const float aim = 1000 * static_cast<float>(std::tan(10 * 3.14159265358979 / 180)); // H T
    struct Case {
        int32_t layout;
        std::vector<Lum> lums;
        std::vector<Pole> poles;
    };
    const Case cases[] = {
        {3,
         {{-1500, 370, 370 - aim, -1450},
          {1500, 370, 370 - aim, 1550},
          {-1500, -370, -370 + aim, -1550},
          {1500, -370, -370 + aim, 1450}},
         {{-1500, 450, 370}, {1500, 450, 370}, {-1500, -450, -370}, {1500, -450, -370}}},
        {2,
         {{-1500, 370, 370 - aim, -1450},
          {1500, 370, 370 - aim, 1550},
          {-3001.5f, -370, -370 + aim, -3051.5f},
          {0, -370, -370 + aim, -50},
          {3001.5f, -370, -370 + aim, 2951.5f}},
         {{-1500, 450, 370}, {1500, 450, 370}, {0, -450, -370}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout);
        ResetAllModelState();
        SetUp();
        RDEF.layout = c.layout;
        RDEF.shelf = 80;
        RDEF.tilt = 10;
        ASSERT_EQ(build(), kRoadBuilt);
        ASSERT_EQ(NSorg, static_cast<int32_t>(c.lums.size()));
        for (int32_t s = 1; s <= NSorg; ++s) {
            const Lum &l = c.lums[static_cast<std::size_t>(s - 1)];
            const Point3D p = position(s), a = PtWd[static_cast<std::size_t>(Sorg[s].Bn1)],
                          o = PtWd[static_cast<std::size_t>(Sorg[s].Bn2)];
            EXPECT_FLOAT_EQ(p.x, l.x) << "luminaire " << s;
            EXPECT_FLOAT_EQ(p.y, l.y) << "luminaire " << s;
            EXPECT_FLOAT_EQ(p.z, 1000) << "luminaire " << s;
            EXPECT_NEAR(a.y, l.aimY, 0.01) << "luminaire " << s;
            EXPECT_FLOAT_EQ(a.z, 0) << "luminaire " << s;
            EXPECT_FLOAT_EQ(o.x, l.orientX) << "luminaire " << s;
            EXPECT_FLOAT_EQ(o.y, l.y) << "luminaire " << s;
        }
        ASSERT_EQ(NPlin, static_cast<int32_t>(c.poles.size()));
        for (int32_t k = 1; k <= NPlin; ++k) {
            const Pole &want = c.poles[static_cast<std::size_t>(k - 1)];
            const uint16_t *v = Plin[k].vertices;
            ASSERT_EQ(v[0], 3);
            const Point3D foot = PtWd[v[1]], top = PtWd[v[2]], arm = PtWd[v[3]];
            EXPECT_FLOAT_EQ(foot.x, want.x) << "pole " << k;
            EXPECT_FLOAT_EQ(foot.y, want.foot) << "pole " << k;
            EXPECT_FLOAT_EQ(foot.z, 0) << "pole " << k;
            EXPECT_FLOAT_EQ(top.y, want.foot) << "pole " << k;
            EXPECT_FLOAT_EQ(top.z, 1000) << "pole " << k;
            EXPECT_FLOAT_EQ(arm.y, want.arm) << "pole " << k;
            EXPECT_FLOAT_EQ(arm.z, 1000) << "pole " << k;
        }
    }
}

// The cells the road figures count cover the carriageway (in the central layout the whole face,
// median included) and nothing beyond it, each a whole cell calculated at its centre: whatever the
// spacing, the standard, the lanes and the layout, no row across a carriageway edge is lost to the
// side band its corner touches and no cell at the ends of the span is calculated on its edge.
TEST_F(RoadBuildTest, TheCountedCellsCoverTheCarriageway) {
    for (const int32_t layout : {0, 4}) // the grid of layouts 0 to 3 is one
        for (const int32_t standard : {0, 1, 2, 3})
            for (const int32_t lanes : {1, 2, 3})
                for (const float S : {2500.0f, 2750.0f, 3000.0f, 3500.0f})
                    for (const bool bands : {true, false}) {
                        SCOPED_TRACE(testing::Message()
                                     << "layout " << layout << ", standard " << standard << ", " << lanes
                                     << " lanes, " << S << " cm, bands " << bands);
                        ResetAllModelState();
                        SetUp();
                        RDEF.layout = layout;
                        RDEF.standard = standard;
                        RDEF.laneN = lanes;
                        RDEF.dist = S;
                        if (!bands) RDEF.walk1 = RDEF.walk2 = 0;
                        ASSERT_EQ(build(), kRoadBuilt);
                        ASSERT_EQ(DimVectors(0), 1);
                        const FACE &f = Face[1];
                        const float W = RDEF.laneW * static_cast<float>(lanes);
                        // The extent across: the carriageway, or the face of the central layout.
                        const float lo = layout == 4 ? -W - RDEF.walk1 : -W / 2;
                        const float hi = layout == 4 ? W + RDEF.walk2 : W / 2;
                        float cs = 0, rs = 0;
                        ASSERT_TRUE(FaceCellSize(f, &cs, &rs));
                        double area = 0;
                        int32_t whole = 0, counted = 0;
                        for (int32_t r = 1; r <= f.rows; ++r)
                            for (int32_t c = 1; c <= f.columns; ++c) {
                                const int32_t code =
                                    FaceMask[static_cast<std::size_t>(f.offset + (r - 1) * f.columns + c)];
                                if (!ResultCellCounts(code, kHoleCellsNever)) continue;
                                ++counted;
                                whole += code == kCellFull;
                                Point3D centre;
                                PtFromLux(&centre, kCellFull, r, c, 1);
                                EXPECT_GE(centre.y - rs / 2, lo - 0.51f);
                                EXPECT_LE(centre.y + rs / 2, hi + 0.51f);
                                EXPECT_GE(centre.x - cs / 2, -S / 2 - 0.51f);
                                EXPECT_LE(centre.x + cs / 2, S / 2 + 0.51f);
                                area += double(cs) * rs;
                            }
                        EXPECT_EQ(whole, counted);
                        EXPECT_GE(area, 0.98 * double(S) * (hi - lo));
                    }
}

TEST_F(RoadBuildTest, SideBandsAreOpaqueHolesOfTheRoadFace) {
    ASSERT_EQ(build(), kRoadBuilt);
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(Face[1].user, 8);
    EXPECT_FLOAT_EQ(PtWd[4].y, 350 + 100 + 150); // E = W/2 + B + A
    ASSERT_EQ(NHole, 2);
    EXPECT_EQ(Face[1].holes[0], 2);
    EXPECT_EQ(Hole[1].col, -253);
    EXPECT_EQ(Hole[2].col, -252);
    EXPECT_EQ(Hole[1].ownN, 1);
    EXPECT_EQ(NLin_, 3); // two lane axes and their separation
    ResetAllModelState();
    SetUp();
    RDEF.walk1 = RDEF.walk2 = 0;
    ASSERT_EQ(build(), kRoadBuilt);
    EXPECT_EQ(NHole, 0);
    EXPECT_FLOAT_EQ(PtWd[4].y, 350);
}

TEST_F(RoadBuildTest, CentralLayoutHasAMedianAndOneObserver) {
    RDEF.layout = 4;
    RDEF.glare = 1;
    RDEF.walk1 = 50;
    RDEF.walk2 = 150;
    RDEF.laneN = 2;
    RDEF.laneW = 350;
    ASSERT_EQ(build(), kRoadBuilt);
    EXPECT_FLOAT_EQ(PtWd[1].y, -750);
    EXPECT_FLOAT_EQ(PtWd[4].y, 850);
    EXPECT_FLOAT_EQ(Face[1].ucs.OY, 50);
    EXPECT_EQ(NHole, 0);
    ASSERT_EQ(NLin_, 4); // two pole lines, then the median lines
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Lin_[3].n0)].y, -50);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Lin_[4].n0)].y, 150);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Lin_[1].n1)].z, 1100);
    ASSERT_EQ(NCamr, 1);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Camr[1].eye)].y, -175);
}

TEST_F(RoadBuildTest, OddLanesShiftTheGridAndObserversStandOnTheAxes) {
    RDEF.laneN = 3;
    RDEF.standard = 2;
    RDEF.glare = 1;
    ASSERT_EQ(build(), kRoadBuilt);
    EXPECT_FLOAT_EQ(Face[1].ucs.OY, -58);
    EXPECT_EQ(Face[1].grid1, -116);
    ASSERT_EQ(NCamr, 3);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Camr[1].eye)].y, -350);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Camr[2].eye)].y, 0);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Camr[3].eye)].y, 350);
}

TEST_F(RoadBuildTest, AtMostSixObservers) {
    RDEF.laneN = 8;
    RDEF.glare = 1;
    ASSERT_EQ(build(), kRoadBuilt);
    EXPECT_EQ(NCamr, 6);
}

TEST_F(RoadBuildTest, UnbuildableDefinitionsAreRefusedAndBuildNothing) {
    const auto refused = [&](auto change) {
        ResetAllModelState();
        SetUp();
        change(RDEF);
        EXPECT_EQ(build(), kRoadNotBuilt);
        EXPECT_EQ(NFace, 0);
        EXPECT_EQ(NSorg, 0);
    };
    refused([](RoadDef &d) { d.height = 0; });
    refused([](RoadDef &d) { d.dist = -5; });
    refused([](RoadDef &d) { d.laneN = 0; });
    refused([](RoadDef &d) { d.layout = 7; });
    refused([](RoadDef &d) { d.laneW = std::numeric_limits<float>::quiet_NaN(); });
}

TEST_F(RoadBuildTest, AMissingCatalogueBuildsNothing) {
    EXPECT_EQ(BuildRoad(&RDEF), kRoadNotBuilt);
    EXPECT_EQ(NFace, 0);
}

TEST_F(RoadBuildTest, LoadedDefinitionsAreMadeUsable) {
    RoadDef d = RDEF;
    d.type = 9; // would index past the q0 table
    d.layout = -3;
    d.catRow = -1;
    d.distMax = std::numeric_limits<float>::infinity();
    std::memset(d.catName, 'x', sizeof d.catName);
    RDEF_CheckLoaded(&d);
    EXPECT_EQ(d.type, 0);
    EXPECT_EQ(d.layout, 0);
    EXPECT_EQ(d.catRow, 0);
    EXPECT_EQ(d.distMax, 0);
    EXPECT_EQ(d.catName[255], 0);
}

TEST_F(RoadBuildTest, AProjectFileCannotMakeTheRoadValuesIndexPastTheirTables) {
    TestDir dir("road_load");
    const std::string path = (dir.path() / "road.qrv").string();
    RDEF.type = 9;
    RDEF.layout = 12;
    dlg_listSelN = 5000;
    OpnFileRef = path;
    ASSERT_EQ(Save(), 0) << ProjectFile_LastError();
    ResetAllModelState();
    ASSERT_EQ(DoOpen(path), 1) << ProjectFile_LastError();
    EXPECT_EQ(RDEF.type, 0);
    EXPECT_EQ(RDEF.layout, 0);
    EXPECT_EQ(dlg_listSelN, 1024);
}

} // namespace

// The count made before a build walks the very positions the build places: for every layout, with
// and without glare luminaires, spacings from the usual to one whose glare rows near the model's
// limit, the count equals what is built and the points it allows for cover what is taken. A
// spacing whose road would pass the limit is refused whole; one of a few micrometres is answered
// at once, the count stopped past the limit.
TEST_F(RoadBuildTest, TheCountBeforeABuildIsWhatTheBuildPlaces) {
    struct Case {
        int32_t layout, glare;
        float spacing;
        bool fits;
    };
    const Case cases[] = {
        {0, 1, 3000, true},    {1, 1, 2500, true},   {2, 1, 3000, true}, {3, 1, 3300, true},
        {4, 1, 3000, true},    {2, 0, 3000, true},   {0, 1, 100, true},  {2, 1, 167, true},
        {3, 1, 61.7f, true},   {4, 1, 123.4f, true}, {2, 1, 10, false},  {0, 1, 0.01f, false},
        {3, 1, 1e-30f, false},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        SetUp();
        RDEF.layout = c.layout;
        RDEF.glare = c.glare;
        RDEF.dist = c.spacing;
        const std::string what = "layout " + std::to_string(c.layout) + ", glare " + std::to_string(c.glare) +
                                 ", spacing " + std::to_string(c.spacing);
        const BuildCount count = Road_CountModel(RDEF, SorgBuildPoints(tSorg));
        std::string why;
        EXPECT_EQ(Road_CheckSize(RDEF, SorgBuildPoints(tSorg), &why), c.fits) << what;
        if (!c.fits) {
            EXPECT_NE(why.find("luminaires fit"), std::string::npos) << what << ": " << why;
            EXPECT_EQ(build(), kRoadNotBuilt) << what;
            EXPECT_EQ(NFace, 0) << what;
            EXPECT_EQ(NSorg, 0) << what;
            EXPECT_EQ(NPunt, 0) << what;
            continue;
        }
        EXPECT_FALSE(count.more) << what;
        ASSERT_EQ(build(), kRoadBuilt) << what;
        EXPECT_EQ(NSorg, count.luminaires) << what;
        EXPECT_LE(NPunt, count.luminaires * count.pointsEach + count.points) << what;
    }
}
