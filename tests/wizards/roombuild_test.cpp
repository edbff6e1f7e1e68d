// The room model builder: faces of each roof, the working plane, the two-type luminaire patterns,
// cables, the vault springing from the walls and the refusal of walls as high as the roof.
#include "wizards/roombuild.h"

#include "../elementi/model_fixture.h"

#include "platform/localized.h"
#include "shell/layers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class RoomBuildTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        for (int k = 0; k < 2; ++k)
            ASSERT_EQ(Sorg_Init(&pair[k]), 1);
        std::strcpy(pair[0].model, "A");
        std::strcpy(pair[1].model, "B");
    }
    void TearDown() override {
        for (SORG &s : pair)
            Sorg_Flush(&s);
        ModelTest::TearDown();
    }
    int32_t room(int32_t shape, float w, int32_t grid = 50) {
        return BuildRoom(shape, grid, 500, 400, 300, 85, 270, w, 246, 246, 250, nullptr, 0, 0, 0, 0);
    }
    // The types of the placed luminaires, row by row.
    std::string pattern(int32_t columns, int32_t rows) {
        const float X = 100.0f * columns, Y = 100.0f * rows;
        EXPECT_EQ(
            BuildRoom(0, 50, X, Y, 300, 0, 250, 300, 1, 2, 3, pair, columns, rows, X / columns, Y / rows), 1);
        std::string s;
        for (int32_t i = 1; i <= NSorg; ++i) {
            s += Sorg[i].model;
            if (i % columns == 0 && i < NSorg) s += "/";
        }
        return s;
    }
    SORG pair[2] = {};
};

TEST_F(RoomBuildTest, TwoTypesMakeSymmetricRows) {
    struct Case {
        int32_t columns, rows;
        const char *types;
    };
    for (const Case c : {Case{4, 2, "ABBA/BAAB"}, Case{3, 2, "ABA/BAB"}, Case{2, 3, "AB/BA/AB"},
                         Case{1, 3, "A/B/A"}, Case{6, 1, "ABAABA"}}) {
        ResetAllModelState();
        EXPECT_EQ(pattern(c.columns, c.rows), c.types) << c.columns << " x " << c.rows;
    }
}

TEST_F(RoomBuildTest, LuminairesHangOverTheCellCentresAimedDown) {
    ASSERT_EQ(BuildRoom(0, 50, 400, 200, 300, 0, 250, 300, 1, 2, 3, pair, 2, 1, 200, 200), 1);
    ASSERT_EQ(NSorg, 2);
    const Point3D p = PtWd[static_cast<std::size_t>(Sorg[1].Bn0)];
    const Point3D aim = PtWd[static_cast<std::size_t>(Sorg[1].Bn1)];
    EXPECT_FLOAT_EQ(p.x, -100);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, 250);
    EXPECT_FLOAT_EQ(aim.z, 0);
    EXPECT_EQ(Sorg[1].layer, kRoomLayerLuminaires);
    EXPECT_EQ(Sorg[0].layer, kRoomLayerLuminaires); // the template is type A
    EXPECT_STREQ(Sorg[0].model, "A");
}

// Every element the wizard builds lies on the default layer named for it.
TEST_F(RoomBuildTest, EachElementLiesOnTheLayerNamedForIt) {
    for (const platform::Language language : {platform::Language::English, platform::Language::Italian}) {
        ResetAllModelState();
        platform::setLanguage(language);
        Layers_Reset();
        ASSERT_EQ(BuildRoom(0, 50, 400, 200, 300, 85, 250, 300, 1, 2, 3, pair, 2, 1, 200, 200), 1);
        ASSERT_EQ(NFace, 7);
        ASSERT_EQ(NSorg, 2);
        const auto name = [](int32_t layer) { return std::string(LyerName[layer]); };
        const bool en = language == platform::Language::English;
        EXPECT_EQ(name(Face[1].layer), en ? "Floors" : "Pavimenti");
        EXPECT_EQ(name(Face[2].layer), en ? "Walls" : "Pareti");
        EXPECT_EQ(name(Face[6].layer), en ? "Ceilings" : "Soffitti");
        EXPECT_EQ(name(Face[7].layer), en ? "Work planes" : "Piani di lavoro");
        EXPECT_EQ(name(Sorg[1].layer), en ? "Luminaires" : "Apparecchi");
    }
    platform::setLanguage(platform::Language::English);
    platform::resetLocalizedStrings();
}

TEST_F(RoomBuildTest, FlatRoomHasFloorWallsCeilingAndWorkingPlane) {
    ASSERT_EQ(room(0, 300), 1);
    ASSERT_EQ(NFace, 7);
    EXPECT_EQ(Face[1].layer, kRoomLayerFloor);
    EXPECT_EQ(Face[1].colUP, 250);
    EXPECT_FLOAT_EQ(Face[1].ucs.ZZ, 1);
    for (int32_t f = 2; f <= 5; ++f)
        EXPECT_EQ(Face[f].layer, kRoomLayerWalls);
    EXPECT_EQ(Face[6].layer, kRoomLayerCeiling);
    EXPECT_FLOAT_EQ(Face[6].ucs.ZZ, -1); // facing down into the room
    EXPECT_FLOAT_EQ(Face[6].ucs.OZ, 300);
    EXPECT_EQ(Face[7].user, 1);
    EXPECT_EQ(Face[7].layer, kRoomLayerWorkPlane);
    EXPECT_EQ(Face[1].grid0, 50);
    EXPECT_EQ(Face[1].grid1, 25);
    EXPECT_EQ(Face[7].grid0, 25);
    EXPECT_EQ(Face[7].grid1, 12);
    EXPECT_EQ(NSorg, 0);
}

TEST_F(RoomBuildTest, PitchedRoofsCloseTheRoom) {
    for (int32_t shape : {1, 2, 3, 4}) {
        ResetAllModelState();
        ASSERT_EQ(room(shape, 200), 1) << shape;
        const int32_t ceilings = shape <= 2 ? 1 : 2;
        EXPECT_EQ(NFace, 5 + ceilings + 1) << shape;
        float top = 0;
        for (int32_t p = 1; p <= NPunt; ++p)
            top = std::max(top, PtWd[static_cast<std::size_t>(p)].z);
        EXPECT_FLOAT_EQ(top, 300) << shape;
        for (int32_t f = 6; f < 6 + ceilings; ++f)
            EXPECT_LT(Face[f].ucs.ZZ, 0) << shape; // the ceiling faces look down
    }
}

TEST_F(RoomBuildTest, BarrelVaultSpringsFromTheWallTops) {
    ASSERT_EQ(room(kRoofBarrelX, 200), 1);
    ASSERT_EQ(NObjt, 1);
    const OBJT &o = Objt[1];
    float lo = 1e9f, hi = -1e9f;
    for (int32_t m = o.mini; m <= o.mend; ++m) {
        const MINI &f = Mini[m];
        for (uint16_t v : {f.n1, f.n2, f.n3, f.n4}) {
            lo = std::min(lo, PtWd[v].z);
            hi = std::max(hi, PtWd[v].z);
        }
    }
    EXPECT_NEAR(PtWd[Mini[o.mini].n1].z, 200, 0.01);
    EXPECT_NEAR(lo, 200, 0.5);
    EXPECT_NEAR(hi, 300, 0.5);
    EXPECT_EQ(o.layer, kRoomLayerCeiling);
}

TEST_F(RoomBuildTest, WallsAsHighAsARoofAreRefused) {
    for (int32_t shape = 1; shape <= 8; ++shape) {
        ResetAllModelState();
        EXPECT_EQ(room(shape, 300), 0) << shape;
        EXPECT_EQ(room(shape, 350), 0) << shape;
        EXPECT_EQ(NFace, 0) << shape;
    }
    const char *why = nullptr;
    EXPECT_FALSE(Room_CheckSize(kRoofBarrelY, 500, 400, 300, 300, &why));
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(Room_CheckSize(kRoofFlat, 500, 400, 300, 300, &why));
    EXPECT_FALSE(Room_CheckSize(kRoofFlat, 500, 400, 300, 301, &why));
    EXPECT_FALSE(Room_CheckSize(kRoofFlat, 0, 400, 300, 300, &why));
}

TEST_F(RoomBuildTest, CableSystemLuminairesHangOnTwoWiresPerRow) {
    std::strcpy(pair[0].model, "Linea vArGo 2x54");
    ASSERT_EQ(BuildRoom(0, 50, 600, 400, 300, 0, 250, 300, 1, 2, 3, pair, 3, 2, 200, 200), 1);
    ASSERT_EQ(NLin_, 4);
    for (int32_t l = 1; l <= 4; ++l) {
        const LINE &line = Lin_[l];
        EXPECT_EQ(line.type, kLineTypeCable);
        EXPECT_EQ(line.layer, kRoomLayerCables);
        EXPECT_EQ(line.col, (l - 1) / 2 + 1);
        EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(line.n0)].x, -300);
        EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(line.n1)].x, 300);
        EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(line.n0)].z, 250);
    }
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Lin_[1].n0)].y, -100 - 14);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Lin_[2].n0)].y, -100 + 14);
}

} // namespace
