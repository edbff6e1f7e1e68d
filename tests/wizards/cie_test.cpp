// The lattice of the CIE room and the area, the CIE estimate and build, the outdoor area and the
// utilisation-factor table file.
#include "wizards/area.h"
#include "wizards/cie.h"
#include "wizards/lattice.h"
#include "wizards/uftable.h"

#include "shell/alerts.h"
#include "support/textfile.h"
#include "wizards/roombuild.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(LatticeTest, PlacesAtLeastTheLuminairesShown) {
    struct Case {
        int32_t count, rows;
        LatticeStart start;
        LatticeResult result;
        int32_t columns, rowsOut;
    };
    const Case cases[] = {
        {10, 3, LatticeStart::Rounded, LatticeResult::Placed, 4, 3},
        {10, 3, LatticeStart::Truncated, LatticeResult::Placed, 4, 3},
        {4, 2, LatticeStart::Truncated, LatticeResult::Placed, 2, 2},
        // One step used to leave 11 of 14 and 10 of 11: the lattice now holds them all.
        {14, 10, LatticeStart::Rounded, LatticeResult::Placed, 1, 14},
        {11, 4, LatticeStart::Truncated, LatticeResult::Placed, 2, 6},
        // More rows than luminaires used to place none: refused now.
        {2, 4, LatticeStart::Truncated, LatticeResult::TooManyRows, 0, 4},
        {0, 3, LatticeStart::Rounded, LatticeResult::Empty, 0, 3},
        // Rows below 1 are looked at before they divide anything.
        {5, 0, LatticeStart::Rounded, LatticeResult::Empty, 0, 0},
        {5, -2, LatticeStart::Truncated, LatticeResult::Empty, 0, 0},
    };
    for (const Case &c : cases) {
        const Lattice l = Wizard_Lattice(c.count, c.rows, c.start);
        EXPECT_EQ(l.result, c.result) << c.count << "/" << c.rows;
        EXPECT_EQ(l.columns, c.columns) << c.count << "/" << c.rows;
        EXPECT_EQ(l.rows, c.rowsOut) << c.count << "/" << c.rows;
        if (l.result == LatticeResult::Placed) {
            EXPECT_GE(l.columns * l.rows, c.count);
        }
    }
}

// A luminaire of 1000 lm that sends its light straight down in a narrow cone.
void downlight(SORG &s, const char *model) {
    ASSERT_EQ(Sorg_Init(&s), 1);
    std::strcpy(s.model, model);
    s.Lnum = 1;
    s.lumen = 1000;
    s.Ewtot = 20;
    for (int c = 0; c < kCandPlanes; ++c) {
        float *row = Sorg_Row(&s, c);
        for (int g = 0; g < kCandGammas; ++g)
            row[g] = g < 40 ? 1000.0f : 0.0f;
    }
}

class CIETest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        downlight(tSor[0], "DOWN A");
        downlight(tSor[1], "DOWN B");
        Sorg_CalcData(&tSor[0], &CIE_pcal[0]);
        Sorg_CalcData(&tSor[1], &CIE_pcal[1]);
    }
    void TearDown() override {
        for (SORG &s : tSor)
            Sorg_Flush(&s);
        ModelTest::TearDown();
    }
    CIEEstimate estimate(float H, float hl, float hw) {
        const CIEInput in{10, 5, H, hl, hw, 500, 0.7f, 0.5f, 0.2f};
        return CIE_Estimate(in, tSor[0], CIE_pcal[0], tSor[1], CIE_pcal[1]);
    }
};

TEST_F(CIETest, EstimateOfAnOrdinaryRoom) {
    const CIEEstimate e = estimate(3, 2.7f, 0.85f);
    ASSERT_TRUE(e.valid);
    EXPECT_NEAR(e.roomIndex, 10 * 5 / ((1.85f - 0.3f) * 15), 1e-4);
    EXPECT_GT(e.util, 0);
    EXPECT_GT(e.count, 0);
    EXPECT_DOUBLE_EQ(e.power, 20 * e.count);
    EXPECT_FALSE(e.hlCorrected);
}

// The rows run across the room's width and the columns along its length, so that the lattice's
// spacing is about the same both ways whichever side is the longer.
TEST_F(CIETest, TheLatticeRunsAlongTheLongerSide) {
    const struct { float L, W; } rooms[] = {{20, 5}, {5, 20}, {12, 8}};
    for (const auto &room : rooms) {
        SCOPED_TRACE(testing::Message() << room.L << " x " << room.W);
        const CIEInput in{room.L, room.W, 3, 2.7f, 0.85f, 500, 0.7f, 0.5f, 0.2f};
        const CIEEstimate e = CIE_Estimate(in, tSor[0], CIE_pcal[0], tSor[1], CIE_pcal[1]);
        ASSERT_TRUE(e.valid);
        ASSERT_GE(e.count, 8);
        const Lattice lattice = Wizard_Lattice(static_cast<int32_t>(e.count), e.rows, LatticeStart::Rounded);
        ASSERT_EQ(lattice.result, LatticeResult::Placed);
        const double alongLength = room.L / lattice.columns, acrossWidth = room.W / lattice.rows;
        EXPECT_LT(alongLength / acrossWidth, 1.6);
        EXPECT_GT(alongLength / acrossWidth, 1 / 1.6);
    }
}

// A room ten times longer than wide that needs one luminaire (50 lx over 10 m2 from 1000 lm) would
// round its rows, trunc(0.5 + sqrt(1 / 10)), to 0 and build none: it gets the one row, and the
// lattice of the estimate holds the luminaire. Without a luminaire needed there is no row.
TEST_F(CIETest, ACorridorGetsOneRowOfTheLuminairesItNeeds) {
    const struct {
        float lux;
        int32_t count, rows;
    } cases[] = {{50, 1, 1}, {0, 0, 0}};
    for (const auto &c : cases) {
        const CIEInput in{10, 1, 3, 2.7f, 0.85f, c.lux, 0.7f, 0.5f, 0.2f};
        const CIEEstimate e = CIE_Estimate(in, tSor[0], CIE_pcal[0], tSor[1], CIE_pcal[1]);
        ASSERT_TRUE(e.valid) << c.lux;
        EXPECT_EQ(e.count, c.count) << c.lux;
        EXPECT_EQ(e.rows, c.rows) << c.lux;
    }
    RoomDim = Point3D{1000, 100, 300};
    RoomUSH = Point3D{85, 270, 300};
    RoomShape = 0;
    std::string why;
    ASSERT_TRUE(CIE_Build(1, 1, &why)) << why;
    EXPECT_EQ(NSorg, 1);
}

TEST_F(CIETest, NoEstimateWhereTheRoomIndexHadNoMeaning) {
    // H - hl = hl - hw used to divide by zero, a deeper ceiling void gave a negative index.
    EXPECT_FALSE(estimate(3, 2, 1).valid);
    EXPECT_FALSE(estimate(4, 2, 1).valid);
    // Luminaires above the ceiling are lowered to it; a working plane at their height goes 5 cm
    // below them.
    const CIEEstimate e = estimate(3, 3.5f, 3.5f);
    EXPECT_TRUE(e.hlCorrected);
    EXPECT_TRUE(e.hwCorrected);
    EXPECT_FLOAT_EQ(e.hl, 3);
    EXPECT_NEAR(e.hw, 2.95, 1e-6);
}

TEST_F(CIETest, BuildPlacesTheLatticeOfTheRoomGlobals) {
    RoomDim = Point3D{800, 600, 300};
    RoomUSH = Point3D{85, 270, 300};
    RoomShape = 0;
    std::string why;
    ASSERT_TRUE(CIE_Build(10, 3, &why));
    EXPECT_EQ(NSorg, 12); // 3 rows x 4 columns
    EXPECT_EQ(tSor[1].Bc1, kCIETypeBColour);
    ResetAllModelState();
    EXPECT_FALSE(CIE_Build(2, 4, &why));
    EXPECT_EQ(NFace, 0);
    RoomShape = kRoofBarrelX;
    RoomUSH.z = 300;
    EXPECT_FALSE(CIE_Build(10, 3, &why));
    EXPECT_EQ(NFace, 0);
}

TEST_F(CIETest, AreaLatticeSitsAtTheCellCentres) {
    ADEF.dimX = 4000;
    ADEF.dimY = 2000;
    ADEF.sorgH = 800;
    ADEF.sorgR = 2;
    ADEF.grid = 250;
    ADEF.color = 129;
    createSurface = 1;
    std::string why;
    ASSERT_TRUE(AREA_Build(4, &why));
    ASSERT_EQ(NSorg, 4);
    EXPECT_EQ(ADEF.sorgC, 2);
    for (int32_t s = 1; s <= 4; ++s) {
        const Point3D p = PtWd[static_cast<std::size_t>(Sorg[s].Bn0)];
        EXPECT_FLOAT_EQ(std::fabs(p.x), 1000);
        EXPECT_FLOAT_EQ(std::fabs(p.y), 500);
        EXPECT_FLOAT_EQ(p.z, 800);
        EXPECT_EQ(Sorg[s].layer, 4);
    }
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(Face[1].grid0, 250);
    EXPECT_EQ(Face[1].grid1, 125);
    EXPECT_EQ(Face[0].grid0, 250); // later faces inherit the spacing
    EXPECT_EQ(Face[1].colUP, 129);
}

TEST_F(CIETest, AreaRefusesMoreRowsThanLuminaires) {
    ADEF.dimX = 4000;
    ADEF.dimY = 2000;
    ADEF.sorgH = 800;
    ADEF.sorgR = 4;
    std::string why;
    EXPECT_FALSE(AREA_Build(2, &why));
    EXPECT_NE(why, "");
    EXPECT_EQ(NSorg + NFace + NPunt, 0);
    ADEF.dimX = 0;
    EXPECT_FALSE(AREA_Build(8, &why));
}

// A lattice past the model's 65535 points is refused before anything is built, and says how many
// luminaires would fit; that many are placed whole, one more is refused. Nothing is left half
// built and no luminaire is silently dropped.
TEST_F(CIETest, ALatticePastTheModelsPointsIsRefusedWithTheNumberThatFits) {
    RoomDim = Point3D{100000, 100000, 1000}; // 1 km square: the luminaires stand well apart
    RoomUSH = Point3D{85, 900, 1000};
    RoomShape = 0;
    for (SORG &s : tSor)
        s.BsizeX = 60, s.BsizeY = 60, s.BsizeZ = 10;
    std::string why;
    EXPECT_FALSE(CIE_Build(40000, 200, &why));
    EXPECT_EQ(NSorg + NFace + NPunt, 0);
    EXPECT_EQ(AlertCount(), 0);
    ASSERT_NE(why.find("40000 luminaires need up to 440000 points"), std::string::npos) << why;
    ASSERT_NE(why.find("65535"), std::string::npos) << why;
    const std::size_t fitAt = why.rfind("at most ");
    ASSERT_NE(fitAt, std::string::npos) << why;
    const int32_t fit = std::stoi(why.substr(fitAt + 8));
    // 11 points each (three placement points, eight corners of the deep body) beside the room.
    EXPECT_GT(fit, 5900);
    EXPECT_LE(fit, 65535 / 11);
    ResetAllModelState();
    EXPECT_FALSE(CIE_Build(fit + 1, 1, &why)) << "one more than fits";
    EXPECT_EQ(NSorg, 0);
    ResetAllModelState();
    ASSERT_TRUE(CIE_Build(fit, 1, &why)) << why;
    EXPECT_EQ(NSorg, fit);
    EXPECT_EQ(AlertCount(), 0);
}

// The check up front and the build count the same points: a lattice the check accepts in a model
// with exactly its points left is built whole and fills the model to its last point; with one
// point fewer the check refuses it, and the build would indeed have run out at its last
// placement. The model is filled beforehand, so a few luminaires stand at the limit.
TEST_F(CIETest, ALatticeTheCheckAcceptsFillsTheModelToItsLastPoint) {
    const struct {
        float depth;
        const char *model;
        int32_t need; // 3 x 2 luminaires of 11 or 7 points, and 4 cable points a row
    } cases[] = {{10, "DOWN", 66}, {0, "DOWN", 42}, {10, "VARGO DOWN", 74}};
    const float X = 1000, Y = 600, hl = 270;
    for (const auto &c : cases) {
        for (const int32_t fewer : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.depth << " " << c.model << ", " << fewer << " point fewer");
            ResetAllModelState();
            Alerts_Reset();
            for (SORG &s : tSor)
                s.BsizeX = 60, s.BsizeY = 60, s.BsizeZ = c.depth, std::strcpy(s.model, c.model);
            const int32_t inUse = kMaxWorldPoints - c.need + fewer;
            ASSERT_EQ(SetPointHSize(inUse), noErr);
            while (NPunt < inUse)
                AppendPt3D({float(NPunt), 5000, -100});
            std::string why;
            if (fewer == 0) {
                EXPECT_TRUE(CIE_CheckLattice(6, 2, NPunt, &why)) << why;
                EXPECT_EQ(Room_PlaceLuminaires(tSor, 3, 2, X, Y, hl, X / 3, Y / 2), 6);
                EXPECT_EQ(NPunt, kMaxWorldPoints) << "the last point taken";
                EXPECT_EQ(AlertCount(), 0);
            } else {
                EXPECT_FALSE(CIE_CheckLattice(6, 2, NPunt, &why));
                EXPECT_NE(why.find("6 luminaires need up to " + std::to_string(c.need) + " points"),
                          std::string::npos)
                    << why;
                EXPECT_NE(why.find("at most 5 luminaires fit"), std::string::npos) << why;
                // Built all the same, the last row (its last luminaire, or its cables) meets the
                // point limit: the check was right.
                Room_PlaceLuminaires(tSor, 3, 2, X, Y, hl, X / 3, Y / 2);
                EXPECT_STREQ(LastAlertKey(), kPointLimitAlert);
            }
        }
    }
}

// A room of 8 points (no work plane) holds exactly 5957 deep luminaires (8 + 5957 x 11 = 65535):
// the check takes them, and one more is refused before any luminaire is built, with the points as
// the reason and nothing left in the model.
TEST_F(CIETest, TheRoomAtItsExactPointLimitAndOneMore) {
    RoomDim = Point3D{100000, 100000, 1000};
    RoomUSH = Point3D{0, 900, 1000};
    RoomShape = 0;
    for (SORG &s : tSor)
        s.BsizeX = 60, s.BsizeY = 60, s.BsizeZ = 10;
    std::string why;
    EXPECT_TRUE(CIE_CheckLattice(5957, 1, 8, &why)) << why;
    EXPECT_FALSE(CIE_Build(5958, 1, &why));
    EXPECT_EQ(why,
              "5958 luminaires need up to 65538 points, and the model holds at most 65535 points (8 already "
              "in use): at most 5957 luminaires fit");
    EXPECT_EQ(NSorg + NFace + NPunt, 0);
    EXPECT_EQ(AlertCount(), 0);
}

TEST_F(CIETest, AnAreaPastTheModelsPointsAddsNothing) {
    ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
    const int32_t points = NPunt, faces = NFace;
    ADEF.dimX = ADEF.dimY = 1.0e7f;
    ADEF.sorgH = 800;
    ADEF.sorgR = 100;
    createSurface = 1;
    std::string why;
    EXPECT_FALSE(AREA_Build(40000, &why));
    EXPECT_NE(why.find("40000 luminaires need up to"), std::string::npos) << why;
    EXPECT_NE(why.find("(" + std::to_string(points) + " already in use)"), std::string::npos) << why;
    EXPECT_EQ(NPunt, points);
    EXPECT_EQ(NFace, faces);
    EXPECT_EQ(NSorg, 0);
    EXPECT_EQ(AlertCount(), 0);
}

TEST(WizardGridTest, AStepTheCalculationCannotLayOutIsRefusedWithItsBounds) {
    struct Case {
        double grid;
        bool room, area;
    };
    const Case cases[] = {
        {0, true, true}, // the proposed step
        {4, true, true},     {32767, true, true},   {2, false, true},    {3, false, true},
        {1, false, false},   {1.5, false, false},   {0.5, false, false}, {0.001, false, false},
        {4.5, false, false}, {32768, false, false}, {-4, false, false},
    };
    for (const Case &c : cases) {
        std::string why;
        EXPECT_EQ(Room_CheckGrid(c.grid, &why), c.room) << c.grid;
        if (!c.room) {
            EXPECT_NE(why.find("from 4 to 32767"), std::string::npos) << why;
        }
        why.clear();
        EXPECT_EQ(Area_CheckGrid(c.grid, &why), c.area) << c.grid;
        if (!c.area) {
            EXPECT_NE(why.find("from 2 to 32767"), std::string::npos) << why;
        }
    }
}

// The smallest room step leaves every face of the room (the working plane takes half the floor's
// steps) a step the calculation lays out in both resolutions; one centimetre less does not.
TEST_F(CIETest, TheSmallestRoomGridIsOneEveryFaceCanBeCalculatedWith) {
    for (const int32_t grid : {kRoomMinGrid, kRoomMinGrid - 1}) {
        ResetAllModelState();
        ASSERT_EQ(BuildRoom(0, grid, 500, 400, 300, 85, 270, 300, 246, 246, 250, nullptr, 0, 0, 0, 0), 1);
        bool every = true;
        for (int32_t f = 1; f <= NFace; ++f)
            every = every && Face[f].grid0 >= 1 && Face[f].grid1 >= 1;
        EXPECT_EQ(every, grid == kRoomMinGrid) << grid;
    }
}

TEST_F(CIETest, AreaEstimate) {
    const AreaEstimate e = Area_Estimate(40, 20, 8, 20, 0.2f, tSor[0], &AREApcal);
    ASSERT_TRUE(e.valid);
    EXPECT_GT(e.count, 0);
    EXPECT_EQ(e.rows, static_cast<int32_t>(0.5 + std::sqrt(e.count / 2.0)));
    EXPECT_FALSE(Area_Estimate(40, 20, 0, 20, 0.2f, tSor[0], &AREApcal).valid);
}

TEST_F(CIETest, UtilisationTableFileHasFifteenLines) {
    TestDir dir("uftable");
    const std::string path = (dir.path() / "table.txt").string();
    ASSERT_EQ(CIE_TableWrite(path, tSor[0], &CIE_pcal[0]), noErr);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t cr; (cr = text.find('\r', from)) != std::string::npos; from = cr + 1)
        lines.push_back(text.substr(from, cr - from));
    EXPECT_EQ(from, text.size()); // every line ends with CR
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_NE(lines[0].find("DOWN A"), std::string::npos);
    EXPECT_NE(lines[1].find("\t70\t80\t80\t50\t50\t80\t80\t80\t50\t50\t30\t0"), std::string::npos);
    EXPECT_EQ(lines[1].back(), '0'); // no trailing tab on a header line
    EXPECT_NE(lines[4].find("0.60\t"), std::string::npos);
    EXPECT_EQ(lines[14].substr(0, 5), "6.00\t");
    EXPECT_EQ(lines[14].back(), '\t');
    int tabs = 0;
    for (char c : lines[14])
        tabs += c == '\t';
    EXPECT_EQ(tabs, 13);
}

} // namespace
