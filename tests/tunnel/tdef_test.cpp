// The tunnel definition's layout, byte-order map and default.
#include "tunnel/tdef.h"

#include "../persist/swap_by_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the tunnel record as stored data: its byte-order conversion, startup values, kept
// default, tables and index limits. The fixture declares the host big-endian and the opened file
// little-endian, so that EndianCheck_TNL has a conversion to do whatever machine runs the tests.
// Both settings and TDEF are globals, which is why TearDown runs EndianCheck_Init and TDEF_Reset.
// The expected result comes from swappedByName, a second conversion that lists the fields by name.
struct TunnelDefOtherOrder : ::testing::Test {
    void SetUp() override {
        ByteOrderCurrent = kByteOrderBig;
        ByteOrderOpnfile = kByteOrderLittle;
    }
    void TearDown() override {
        EndianCheck_Init();
        TDEF_Reset();
    }
};

// The tunnel record converted field by field by name.
TunnelDef swappedByName(TunnelDef t) {
    // A number added to the record and its conversion must be added here too, or the whole-record
    // comparison fails. The picture reference is left out on purpose, because its bytes must stay
    // as they are.
    SwapFields(t.roadCondition, t.tunnelType, t.standard, t.pavement, t.direction, t.visibility, t.placeIndex,
               t.lightingSystem, t.latitude, t.qc, t.q0, t.uoRequired, t.ulRequired, t.gradient,
               t.stoppingDistance, t.speed, t.transitionLength, t.vaultColour, t.wallColour, t.length,
               t.width, t.height, t.whiteWallHeight, t.walkLeft, t.walkRight, t.lanes, t.laneWidth,
               t.emergencyLeft, t.emergencyRight, t.minSpacing, t.rows, t.maintenance, t.permanentLayout,
               t.reinfOffsetX, t.stepCount);
    // The catalogue text of a section is not listed, so it has to come through unchanged.
    for (TunnelStep &s : t.steps)
        SwapFields(s.lReq, s.lCalc, s.uo, s.ul, s.xEnd, s.row, s.azimuth, s.tilt, s.spacing, s.rowsUsed,
                   s.rowOn);
    SwapFields(t.thresholdSteps, t.thresholdSlope, t.transitionExponent, t.firstStepExponent, t.pictureShiftX,
               t.pictureShiftY, t.pictureScale, t.adrian, t.lth, t.lin, t.ltrEnd, t.lseq, t.latm, t.lws, t.lv,
               t.keepLth, t.keepLatm, t.keepQ0, t.keepSd, t.keepLseq, t.keepQc, t.reserved7244,
               t.adrianColour, t.permanentOnly, t.reserved7264);
    return t;
}

TEST_F(TunnelDefOtherOrder, TunnelConvertsEveryNumberByNameAndKeepsTextsPictureAndPadding) {
    TunnelDef t;
    FillPattern(&t);
    const TunnelDef expected = swappedByName(t);
    const TunnelDef before = t;
    EndianCheck_TNL(&t);
    // Comparing all bytes also catches a change in a field that the list by name leaves out.
    EXPECT_EQ(std::memcmp(&t, &expected, sizeof t), 0);
    EXPECT_EQ(std::memcmp(t.pictureRef, before.pictureRef, sizeof t.pictureRef), 0);
    EXPECT_EQ(std::memcmp(t.steps[7].catalogue, before.steps[7].catalogue, 256), 0);
    // Swapping twice gives back the first order, so a second conversion must restore the original
    // record.
    EndianCheck_TNL(&t);
    EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0);
}

TEST_F(TunnelDefOtherOrder, PermanentOnlyFlagIsConvertedLikeTheOtherFlags) {
    TunnelDef t;
    TunnelDef_StartupValues(&t);
    t.permanentOnly = 1;
    t.keepSd = 1;
    // A 16-bit 1 (0x0001) becomes 0x0100, which reads as 256, until the conversion turns it back.
    EndianSwapValues(&t.permanentOnly, 1, 2); // as a host of the other order stored them
    EndianSwapValues(&t.keepSd, 1, 2);
    EndianCheck_TNL(&t);
    EXPECT_EQ(t.permanentOnly, 1);
    EXPECT_EQ(t.keepSd, 1);
}

TEST_F(TunnelDefOtherOrder, ConversionTouchesNoByteBeyondTheRecord) {
    // The record sits between two guards of 32 bytes, each byte holding 0xA5.
    std::vector<unsigned char> buffer(sizeof(TunnelDef) + 64, 0xA5);
    auto *t = reinterpret_cast<TunnelDef *>(buffer.data() + 32);
    FillPattern(t);
    EndianCheck_TNL(t);
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_EQ(buffer[i], 0xA5);
        // Walks the rear guard backwards: i = 0 is the last byte of the buffer, i = 31 the first
        // one after the record.
        EXPECT_EQ(buffer[buffer.size() - 1 - i], 0xA5);
    }
}

TEST(TunnelDefault, StartupValuesAndTheKeptDefault) {
    TunnelDef t;
    TunnelDef_StartupValues(&t);
    EXPECT_EQ(t.steps[0].row, 1);
    EXPECT_EQ(t.steps[20].row, 1);
    EXPECT_EQ(t.adrian[11][11], 255);
    EXPECT_EQ(t.stepCount, 0);

    TDEF.length = 1234.5f;
    // The 9.0 set after this call must be lost in the reset, which brings back the kept 1234.5.
    TDEF_KeepAsDefault();
    TDEF.length = 9.0f;
    TDEF_Reset();
    EXPECT_EQ(TDEF.length, 1234.5f);
    // Replaces the kept default again; otherwise a later TDEF_Reset, such as the fixture's, would
    // bring back the length 1234.5.
    TunnelDef_StartupValues(&TDEF);
    TDEF_KeepAsDefault();
}

// The tables of the method: the luminance of each sector kind per driving direction (kcd/m2) and
// the visibility per class.
TEST(TunnelDefault, TheMethodsTables) {
    // The column is the sector code: in direction 0, code 4 gives 15 and code 6 gives 2.
    const float lum[kDirections][kSectorKinds] = {
        {8, 3, 3, 8, 15, 15, 2}, {12, 4, 2, 6, 10, 15, 2}, {16, 5, 1, 4, 5, 15, 2}};
    for (int d = 0; d < kDirections; ++d)
        for (int k = 0; k < kSectorKinds; ++k)
            EXPECT_EQ(TinLum[d][k], lum[d][k]) << d << " " << k;
    const float vis[kVisibilityClasses] = {50, 20, 10, 5};
    for (int v = 0; v < kVisibilityClasses; ++v)
        EXPECT_EQ(TinVis[v], vis[v]) << v;
}

// Every index of the record is checked against its table: the last entry is taken, the next
// refused.
TEST(TunnelDefault, IndicesAreCheckedAgainstTheirTables) {
    // Member pointers let one loop try each field at its last index, one past it and -1.
    const struct {
        int16_t TunnelDef::*field;
        int16_t last;
    } cases[] = {
        {&TunnelDef::pavement, kPavements - 1},
        {&TunnelDef::direction, kDirections - 1},
        {&TunnelDef::visibility, kVisibilityClasses - 1},
        {&TunnelDef::lightingSystem, kLightingSystems - 1},
        {&TunnelDef::placeIndex, 255},
    };
    for (const auto &c : cases) {
        // A fresh record for each case keeps an index refused earlier from causing the next
        // refusal.
        TunnelDef t;
        TunnelDef_StartupValues(&t);
        t.stepCount = 1;
        std::string why;
        t.*c.field = c.last;
        EXPECT_TRUE(TunnelDef_CheckIndices(t, &why)) << c.last << ": " << why;
        t.*c.field = static_cast<int16_t>(c.last + 1);
        EXPECT_FALSE(TunnelDef_CheckIndices(t, &why)) << c.last + 1;
        t.*c.field = -1;
        EXPECT_FALSE(TunnelDef_CheckIndices(t, &why)) << -1;
    }
}

} // namespace
