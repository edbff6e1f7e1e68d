// Candela-table edits: turns, tilt, flip and symmetry as mappings of the table, their identities,
// and the operations that must leave the table alone. Summing catalogue luminaires is tested with
// the catalogue reader (catalogue_test.cpp).
#include "photometry/candedit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Table = std::vector<float>; // 36 x 181, plane-major

class CandEditTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Sorg_Init(&s), 1); }
    void TearDown() override { Sorg_Flush(&s); }

    // A table whose every value tells its plane and gamma apart: plane * 1000 + gamma.
    void fillDistinct() {
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s, c)[g] = static_cast<float>(c * 1000 + g);
    }
    Table table() const {
        Table t;
        for (int c = 0; c < kCandPlanes; ++c)
            t.insert(t.end(), Sorg_Row(&s, c), Sorg_Row(&s, c) + kCandGammas);
        return t;
    }
    static float at(const Table &t, int c, int g) { return t[static_cast<std::size_t>(c * kCandGammas + g)]; }
    void apply(std::initializer_list<int> ops) {
        for (int op : ops)
            ASSERT_EQ(SorgMgr_MenuMod(&s, op), noErr);
    }

    SORG s{};
};

TEST_F(CandEditTest, SequencesThatGiveTheTableBack) {
    const struct {
        const char *what;
        std::vector<int> ops;
    } cases[] = {
        {"36 steps back", std::vector<int>(36, kEditTurnStepBack)},
        {"36 steps forward", std::vector<int>(36, kEditTurnStepForward)},
        {"step back then forward", {kEditTurnStepBack, kEditTurnStepForward}},
        {"step forward then back", {kEditTurnStepForward, kEditTurnStepBack}},
        {"four quarters back (360 degrees)", std::vector<int>(4, kEditTurnQuarterBack)},
        {"four quarters forward", std::vector<int>(4, kEditTurnQuarterForward)},
        {"quarter back then forward", {kEditTurnQuarterBack, kEditTurnQuarterForward}},
        {"double flip", {kEditUpsideDown, kEditUpsideDown}},
    };
    fillDistinct();
    const Table start = table();
    for (const auto &c : cases) {
        for (int op : c.ops)
            ASSERT_EQ(SorgMgr_MenuMod(&s, op), noErr);
        EXPECT_EQ(table(), start) << c.what;
    }
}

TEST_F(CandEditTest, QuarterTurnEqualsNineSteps) {
    const struct {
        int quarter, step;
    } cases[] = {{kEditTurnQuarterBack, kEditTurnStepBack}, {kEditTurnQuarterForward, kEditTurnStepForward}};
    for (const auto &c : cases) {
        fillDistinct();
        apply({c.quarter});
        const Table quarter = table();
        fillDistinct();
        for (int k = 0; k < 9; ++k)
            apply({c.step});
        EXPECT_EQ(table(), quarter) << c.quarter;
    }
}

TEST_F(CandEditTest, TurnsMovePlanesTheStatedWay) {
    fillDistinct();
    const Table old = table();
    apply({kEditTurnStepBack}); // what was at C10 is now at C0
    for (int g : {0, 90, 180}) {
        EXPECT_EQ(at(table(), 0, g), at(old, 1, g));
        EXPECT_EQ(at(table(), 35, g), at(old, 0, g));
    }
    fillDistinct();
    apply({kEditTurnStepForward}); // what was at C0 is now at C10
    EXPECT_EQ(at(table(), 1, 45), at(old, 0, 45));
    EXPECT_EQ(at(table(), 0, 45), at(old, 35, 45));
    fillDistinct();
    apply({kEditTurnQuarterBack});
    EXPECT_EQ(at(table(), 0, 7), at(old, 9, 7));
    EXPECT_EQ(at(table(), 27, 7), at(old, 0, 7));
}

TEST_F(CandEditTest, UpsideDownMirrorsGamma) {
    fillDistinct();
    const Table old = table();
    apply({kEditUpsideDown});
    for (int c : {0, 17, 35})
        for (int g : {0, 1, 90, 179, 180})
            EXPECT_EQ(at(table(), c, g), at(old, c, 180 - g));
}

TEST_F(CandEditTest, TiltMovesValuesAlongTheGreatCircle) {
    fillDistinct();
    const Table old = table();
    apply({kEditTilt});
    const Table t = table();
    for (int i : {0, 9, 17}) {
        const int j = i + 18;
        for (int g = 1; g < 90; ++g) {
            EXPECT_EQ(at(t, i, g + 90), at(old, i, g)) << i << " " << g;
            EXPECT_EQ(at(t, i, g), at(old, j, 90 - g)) << i << " " << g;
            EXPECT_EQ(at(t, j, g), at(old, j, g + 90)) << i << " " << g;
            EXPECT_EQ(at(t, j, g + 90), at(old, i, 180 - g)) << i << " " << g;
        }
        // Where two assignments meet at gamma 90 the later one stays.
        EXPECT_EQ(at(t, i, 90), at(old, j, 0));
        EXPECT_EQ(at(t, j, 90), at(old, j, 180));
        EXPECT_EQ(at(t, i, 0), at(old, j, 90));
        EXPECT_EQ(at(t, i, 180), at(old, i, 90));
        EXPECT_EQ(at(t, j, 0), at(old, j, 90));
        EXPECT_EQ(at(t, j, 180), at(old, i, 90));
    }
}

TEST_F(CandEditTest, TiltedDownlightLightsHalfTheSphere) {
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&s, c)[g] = g < 90 ? 100.0f : 0.0f;
    apply({kEditTilt});
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 1; g < 180; ++g) {
            if (c < 18)
                EXPECT_GT(Sorg_Row(&s, c)[g], 0.0f) << c << " " << g;
            else
                EXPECT_EQ(Sorg_Row(&s, c)[g], 0.0f) << c << " " << g;
        }
}

TEST_F(CandEditTest, SymmetryOperations) {
    fillDistinct();
    const Table old = table();
    apply({kEditSymmetricFirstHalf});
    for (int i = 1; i < 18; ++i)
        EXPECT_EQ(at(table(), 36 - i, 33), at(old, i, 33)) << i;
    for (int i = 0; i <= 18; ++i)
        EXPECT_EQ(at(table(), i, 33), at(old, i, 33)) << i;

    fillDistinct();
    apply({kEditSymmetricSecondHalf});
    for (int i = 1; i < 18; ++i)
        EXPECT_EQ(at(table(), i, 33), at(old, 36 - i, 33)) << i;
    for (int i : {0, 18, 19, 35})
        EXPECT_EQ(at(table(), i, 33), at(old, i, 33)) << i;

    fillDistinct();
    apply({kEditSymmetricAverage});
    for (int i = 1; i < 18; ++i) {
        const float mean = (at(old, i, 33) + at(old, 36 - i, 33)) * 0.5f;
        EXPECT_EQ(at(table(), i, 33), mean);
        EXPECT_EQ(at(table(), 36 - i, 33), mean);
    }
    EXPECT_EQ(at(table(), 0, 33), at(old, 0, 33));
    EXPECT_EQ(at(table(), 18, 33), at(old, 18, 33));
}

TEST_F(CandEditTest, AveragingASymmetricTableChangesNothing) {
    for (int c = 0; c < kCandPlanes; ++c) {
        const int mirrored = c <= 18 ? c : 36 - c;
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&s, c)[g] = static_cast<float>(mirrored * 7 + g * 0.5);
    }
    const Table start = table();
    apply({kEditSymmetricAverage});
    EXPECT_EQ(table(), start);
}

TEST_F(CandEditTest, OtherOperationNumbersChangeNothing) {
    fillDistinct();
    const Table start = table();
    for (int op : {2, 5, 8, 11, 13, -1, -100, 15, 99}) {
        EXPECT_EQ(SorgMgr_MenuMod(&s, op), noErr);
        EXPECT_EQ(table(), start) << op;
    }
    // Summing without a selection of at least two rows changes nothing either.
    EXPECT_EQ(SorgMgr_MenuMod(&s, kEditSum), noErr);
    const int32_t one[] = {1};
    const SorgMgr_Selection sel{"none.srg", one, 1};
    EXPECT_EQ(SorgMgr_MenuMod(&s, kEditSum, &sel), noErr);
    EXPECT_EQ(table(), start);
}

TEST(CandEditBare, RecordWithoutTableIsLeftAlone) {
    SORG bare{};
    EXPECT_EQ(SorgMgr_MenuMod(&bare, kEditTurnStepBack), noErr);
    EXPECT_EQ(bare.CAND, 0u);
}

} // namespace
