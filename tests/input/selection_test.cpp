// Selection lists: resizing, membership, the append and remove idioms, and refused growth.
#include "../elementi/model_fixture.h"

namespace {

// Checks the selection lists, one per element kind, where entry 0 holds the count and the selected
// numbers follow from entry 1. Select appends to a list, ResizeActiveH sets its length, and
// IsActive gives an element's position or 0, so its result serves directly as an index. The
// expected totals need lists that start empty in each test.
class SelectionTest : public ModelTest {};

TEST_F(SelectionTest, EmptyListHoldsOnlyItsCount) {
    for (int32_t k = 1; k <= 9; ++k) {
        Select(k, {3, 4});
        EXPECT_EQ(ResizeActiveH(k, 0), 0);
        EXPECT_EQ(ActiveListOf(k)->size(), 1u);
        EXPECT_EQ(IsActive(k, 3), 0);
    }
    EXPECT_EQ(TotalSelected(), 0);
}

TEST_F(SelectionTest, KindsOutsideTheRangeAreIgnored) {
    for (int32_t k : {0, 10, -1}) {
        // The resize of an unknown kind returns 0, the same as success, so the result does not
        // reveal a wrong kind.
        EXPECT_EQ(ResizeActiveH(k, 5), 0);
        EXPECT_EQ(IsActive(k, 1), 0);
        EXPECT_EQ(ActiveCount(k), 0);
    }
}

TEST_F(SelectionTest, RemovalMovesTheLastEntryIntoThePlace) {
    struct Case {
        std::vector<int32_t> selected;
        int32_t removed;
        std::vector<int32_t> expected;
    } cases[] = {
        {{7, 8, 9}, 7, {9, 8}},
        {{7, 8, 9}, 9, {7, 8}},
        {{7}, 7, {}},
    };
    for (const Case &c : cases) {
        ResizeActiveH(kKindLine, 0);
        for (int32_t n : c.selected)
            Select(kKindLine, {n});
        const int32_t p = IsActive(kKindLine, c.removed);
        ASSERT_GT(p, 0);
        ActiveList &a = actL;
        // Copy before shrinking, because the resize drops the last place: removing 7 from {7, 8,
        // 9} puts a[3] = 9 into a[1] and leaves {9, 8}.
        a[std::size_t(p)] = a[std::size_t(a[0])];
        ASSERT_EQ(ResizeActiveH(kKindLine, a[0] - 1), 0);
        EXPECT_EQ(Selected(kKindLine), c.expected);
    }
}

TEST_F(SelectionTest, RefusedGrowthKeepsWhatWasSelected) {
    Select(kKindFace, {4, 2});
    struct Case {
        const char *what;
        void (*arm)();
        const char *alert;
    } cases[] = {
        {"free-memory check", [] { Mem_SetLargestBlock(8); }, "Error3"},
        {"allocation", [] { Mem_FailResizesAfter(0); }, ""},
    };
    for (const Case &c : cases) {
        // Clears the previous case's memory limit and alert, so "Error3" cannot linger into the
        // case that expects no alert.
        Mem_Reset();
        Alerts_Reset();
        c.arm();
        EXPECT_EQ(ResizeActiveH(kKindFace, 3), memFullErr) << c.what;
        EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{4, 2})) << c.what;
        EXPECT_STREQ(LastAlertKey(), c.alert) << c.what;
    }
}

TEST_F(SelectionTest, FirstMatchWinsAndTheTotalCountsEveryKind) {
    // The repeated 5 is found at position 1 but counted twice: 3 + 1 + 1 = 5.
    Select(kKindObjt, {5, 6, 5});
    Select(kKindReserved, {1});
    Select(kKindGrup, {2});
    EXPECT_EQ(IsActive(kKindObjt, 5), 1);
    EXPECT_EQ(IsActive(kKindObjt, 6), 2);
    EXPECT_EQ(TotalSelected(), 5);
}

TEST_F(SelectionTest, ClearSelectionEmptiesTheListOfEveryKind) {
    for (int32_t k = 1; k <= 9; ++k)
        Select(k, {k, 20 + k});
    ClearSelection();
    for (int32_t k = 1; k <= 9; ++k) {
        EXPECT_EQ(ActiveCount(k), 0) << "kind " << k;
        EXPECT_EQ(IsActive(k, k), 0) << "kind " << k;
    }
    EXPECT_EQ(TotalSelected(), 0);
}

} // namespace
