// The road definition's stored layout and byte-order map.
#include "wizards/rdef.h"

#include "../persist/swap_by_name.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks EndianCheck_ROD byte for byte against copies of a patterned RoadDef. The fixture makes
// the two global byte orders differ so that a conversion takes place, while the plain test makes
// them equal and expects no change.
struct RoadDefOtherOrder : ::testing::Test {
    void SetUp() override {
        ByteOrderCurrent = kByteOrderLittle;
        ByteOrderOpnfile = kByteOrderBig;
    }
    void TearDown() override { EndianCheck_Init(); }
};

TEST_F(RoadDefOtherOrder, RoadDefinitionConvertsItsNumbersAndKeepsNameReservedAndMemoryBytes) {
    RoadDef r;
    FillPattern(&r);
    RoadDef byName = r;
    // Only the numeric fields are swapped here; a field converted on one side but not the other
    // makes the memcmp below fail.
    SwapFields(byName.type, byName.layout, byName.standard, byName.glare, byName.laneN, byName.laneW,
               byName.walk1, byName.walk2, byName.driverAge, byName.qo, byName.catRow, byName.shelfMin,
               byName.shelfMax, byName.shelfStep, byName.shelf, byName.tiltMin, byName.tiltMax,
               byName.tiltStep, byName.tilt, byName.distMin, byName.distMax, byName.distStep, byName.dist,
               byName.heightMin, byName.heightMax, byName.heightStep, byName.height);
    const RoadDef before = r;
    EndianCheck_ROD(&r);
    EXPECT_EQ(std::memcmp(&r, &byName, sizeof r), 0);
    // With both orders unchanged, a second conversion swaps the same bytes back.
    EndianCheck_ROD(&r);
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
}

TEST(RoadDef, EqualOrdersKeepEveryByte) {
    EndianCheck_Init();
    ByteOrderOpnfile = ByteOrderCurrent;
    RoadDef r;
    FillPattern(&r, 3);
    const RoadDef before = r;
    EndianCheck_ROD(&r);
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
    // No fixture tears this test down, so it calls the initialiser itself after overwriting the
    // global order.
    EndianCheck_Init();
}

} // namespace
