// The luminaire record's defaults, its candela side table and the failure paths of Sorg_Init.
#include "photometry/sorg.h"

#include "photometry/photfile.h"
#include "platform/region.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks that a record reaches its candela table only through the handle in CAND, which Sorg_Init
// sets, Sorg_Row resolves and Sorg_Flush clears. The tables and their count are shared by all
// records, so a reset on both sides of each test keeps a leftover table from upsetting the checks
// that Sorg_LiveTables is 0.
class SorgTest : public ::testing::Test {
protected:
    void SetUp() override { Photometry_Reset(); }
    void TearDown() override { Photometry_Reset(); }
};

TEST_F(SorgTest, InitWritesDefaultsAndZeroTableLeavingReservedBytes) {
    SORG s;
    // A nonzero fill shows which bytes Sorg_Init writes: a default of 0 must replace 0xAB, while
    // the reserved bytes must still hold it afterwards.
    std::memset(&s, 0xAB, sizeof s);
    ASSERT_EQ(Sorg_Init(&s), 1);
    EXPECT_EQ(s.model[0], '\0');
    EXPECT_EQ(s.CATname[0], '\0');
    EXPECT_EQ(s.on, 1);
    EXPECT_EQ(s.Lnum, 1);
    EXPECT_FLOAT_EQ(s.lumen, 1000.0f);
    EXPECT_EQ(s.Lspet, 11);
    EXPECT_EQ(s.Lred, 65535);
    EXPECT_FLOAT_EQ(s.BsizeZ, 0.0f);
    EXPECT_FLOAT_EQ(s.Ewtot, 100.0f);
    EXPECT_FLOAT_EQ(s.manut, 1.0f);
    EXPECT_FLOAT_EQ(s.Bucs.XX, 1.0f);
    EXPECT_FLOAT_EQ(s.Bucs.YY, 1.0f);
    EXPECT_FLOAT_EQ(s.Bucs.ZZ, 1.0f);
    EXPECT_FLOAT_EQ(s.Bucs.OX, 0.0f);
    EXPECT_EQ(s.rgn, 0u);
    for (int i = 0; i < 192; ++i)
        ASSERT_EQ(s.reserved[i], 0xAB) << "reserved byte " << i;
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(&s, c);
        ASSERT_NE(row, nullptr);
        for (int g = 0; g < kCandGammas; ++g)
            ASSERT_EQ(row[g], 0.0f);
    }
    Sorg_Flush(&s);
}

TEST_F(SorgTest, RowsAreDistinctAndStable) {
    SORG a{}, b{};
    ASSERT_EQ(Sorg_Init(&a), 1);
    ASSERT_EQ(Sorg_Init(&b), 1);
    EXPECT_NE(a.CAND, b.CAND);
    float *a5 = Sorg_Row(&a, 5);
    a5[180] = 42.0f;
    // a5 was taken before this loop, so a table store that moved its rows while others are made
    // and released would leave it dangling.
    for (int i = 0; i < 50; ++i) { // other tables come and go; a's rows stay where they are
        SORG t{};
        ASSERT_EQ(Sorg_Init(&t), 1);
        Sorg_Flush(&t);
    }
    EXPECT_EQ(Sorg_Row(&a, 5), a5);
    EXPECT_EQ(Sorg_Row(&a, 5)[180], 42.0f);
    EXPECT_EQ(Sorg_Row(&b, 5)[180], 0.0f);
    // Valid planes run from 0 to kCandPlanes - 1; the first index on either side gives null, not a
    // neighbouring row.
    EXPECT_EQ(Sorg_Row(&a, -1), nullptr);
    EXPECT_EQ(Sorg_Row(&a, kCandPlanes), nullptr);
    Sorg_Flush(&a);
    Sorg_Flush(&b);
    EXPECT_EQ(Sorg_LiveTables(), 0);
}

TEST_F(SorgTest, FlushTwiceAndStaleHandlesAreHarmless) {
    SORG a{};
    ASSERT_EQ(Sorg_Init(&a), 1);
    SORG copy = a; // a byte copy shares the handle but does not own the table
    Sorg_Flush(&a);
    Sorg_Flush(&a);
    EXPECT_EQ(a.CAND, 0u);
    EXPECT_EQ(Sorg_Row(&a, 0), nullptr);
    SORG b{};
    ASSERT_EQ(Sorg_Init(&b), 1); // reuses the slot with a new generation
    EXPECT_NE(b.CAND, copy.CAND);
    EXPECT_EQ(Sorg_Row(&copy, 0), nullptr);
    Sorg_Flush(&copy); // must not release b's table
    EXPECT_NE(Sorg_Row(&b, 0), nullptr);
    Sorg_Flush(&b);
    EXPECT_EQ(Sorg_LiveTables(), 0);
}

TEST_F(SorgTest, HandlesFromFilesNeverResolve) {
    SORG live{};
    ASSERT_EQ(Sorg_Init(&live), 1);
    // The last two are near misses of a live handle: one keeps just its low 22 bits, the other has
    // the bits above them raised by one. Both parts must match for a row to be found.
    const uint32_t forged[] = {1u, 2u, 0xFFFFFFFFu, live.CAND & 0x3FFFFFu, live.CAND + (1u << 22)};
    for (uint32_t h : forged) {
        SORG f{};
        f.CAND = h;
        EXPECT_EQ(Sorg_Row(&f, 0), nullptr) << std::hex << h;
    }
    Sorg_Flush(&live);
}

TEST_F(SorgTest, FailedInitWritesNothingAndHoldsNoTable) {
    SORG s;
    std::memset(&s, 0x11, sizeof s);
    Sorg_FailAllocations(1);
    EXPECT_EQ(Sorg_Init(&s), 0);
    EXPECT_EQ(s.CAND, 0u);
    // Four bytes of the 0x11 fill read as one int. CAND alone is cleared on failure, so a later
    // flush finds no stale handle.
    EXPECT_EQ(s.Lnum, 0x11111111); // defaults not written
    EXPECT_EQ(Sorg_LiveTables(), 0);
    EXPECT_EQ(Sorg_Init(&s), 1); // next allocation succeeds
    Sorg_Flush(&s);
}

TEST_F(SorgTest, FlushDisposesTheScreenRegion) {
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    s.rgn = platform::regionNew();
    ASSERT_NE(platform::regionGet(s.rgn), nullptr);
    // Kept aside because the flush zeroes s.rgn, and the old handle is needed to see that the
    // region itself is gone.
    const uint32_t rgn = s.rgn;
    Sorg_Flush(&s);
    EXPECT_EQ(s.rgn, 0u);
    EXPECT_EQ(platform::regionGet(rgn), nullptr);
    // The record has no table by now, so this also shows that rgn is cleared when CAND is already
    // 0.
    s.rgn = 12345; // a handle from a file is refused, not disposed
    Sorg_Flush(&s);
    EXPECT_EQ(s.rgn, 0u);
}

} // namespace
