// Groups: finding members, dissolving, deleting with members, and membership upkeep when members
// are deleted, including elements listed in more than one group.
#include "model_fixture.h"

#include <algorithm>

namespace {

// Every test starts with six parallel lines at different x. Deleting a line moves the last one
// into its number, so numbers do not identify a line for long; the x of its first point does, and
// the tests below use it for that.
class GrupTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        for (int i = 0; i < 6; ++i)
            MakeLine(Pt(float(i), 0, 0), Pt(float(i), 100, 0));
    }
};

using Members_t = std::vector<GrupMember>;

TEST_F(GrupTest, FindingMembers) {
    MakeGroup({{kKindLine, 1}, {kKindLine, 2}});
    MakeGroup({{kKindLine, 3}, {kKindLine, 2}, {kKindFace, 2}});
    // The odd start value shows that a search without a result leaves pos untouched. A caller must
    // therefore look at the returned group number before using pos.
    int32_t pos = -7;
    EXPECT_EQ(ElementInGrup(kKindLine, 5, &pos), 0);
    EXPECT_EQ(pos, -7);
    EXPECT_EQ(ElementInGrup(kKindLine, 2, &pos), 2) << "the highest-numbered group";
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(ElementInGrup(kKindFace, 2, nullptr), 2);
    EXPECT_EQ(ElementInGrup(kKindPlin, 2, &pos), 0);
    EXPECT_EQ(GrupContain(1, kKindLine, 2), 2);
    EXPECT_EQ(GrupContain(1, kKindLine, 3), 0);
    EXPECT_EQ(GrupContain(9, kKindLine, 1), 0);
}

TEST_F(GrupTest, DeletingTheFirstOfThreeMembersMovesTheLastIntoItsPlace) {
    MakeGroup({{kKindLine, 1}, {kKindLine, 3}, {kKindLine, 5}});
    KillLine(1); // line 6 moves into slot 1
    EXPECT_EQ(Members(1), (Members_t{{kKindLine, 5}, {kKindLine, 3}}));
}

TEST_F(GrupTest, ExplodeKeepsMembersAndMovesTheLastGroup) {
    struct Case {
        int32_t victim;
        std::vector<Members_t> expected;
    } cases[] = {
        {3, {Members_t{{kKindLine, 1}}, Members_t{{kKindLine, 2}}}},
        {1, {Members_t{{kKindLine, 3}, {kKindLine, 4}}, Members_t{{kKindLine, 2}}}},
    };
    for (const Case &c : cases) {
        Grup_Reset();
        MakeGroup({{kKindLine, 1}});
        MakeGroup({{kKindLine, 2}});
        MakeGroup({{kKindLine, 3}, {kKindLine, 4}});
        // The region belongs to the slot and not to the group that moves in. When group 3 takes
        // over slot 1, the slot keeps the region it had, and the count of live regions falls by
        // one.
        const uint32_t keptRgn = Grup[c.victim].rgn;
        const std::size_t regions = LiveRgnCount();
        EXPECT_EQ(ExplodeGrup(c.victim), 0);
        ASSERT_EQ(NGrup, 2);
        // Two groups need three records because record 0 is not a group.
        EXPECT_EQ(Grup.Records(), 3);
        for (int32_t g = 1; g <= 2; ++g)
            EXPECT_EQ(Members(g), c.expected[std::size_t(g - 1)]) << c.victim;
        if (c.victim < 3) {
            EXPECT_EQ(Grup[c.victim].rgn, keptRgn);
        }
        EXPECT_EQ(LiveRgnCount(), regions - 1);
        EXPECT_EQ(NLin_, 6);
    }
    EXPECT_EQ(ExplodeGrup(0), paramErr);
    EXPECT_EQ(ExplodeGrup(NGrup + 1), paramErr);
}

TEST_F(GrupTest, KillGrupDeletesItsMembersOnly) {
    MakeGroup({{kKindLine, 2}, {kKindLine, 6}});
    MakeGroup({{kKindLine, 1}, {kKindLine, 5}});
    Select(kKindFace, {1});
    EXPECT_EQ(KillGrup(1), 0);
    EXPECT_EQ(NLin_, 4);
    ASSERT_EQ(NGrup, 1);
    // Lines 1 and 5 survive, whatever numbers they now have.
    const Members_t m = Members(1);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(PtWd[Lin_[m[0].num].n0].x, 0.0f);
    EXPECT_EQ(PtWd[Lin_[m[1].num].n0].x, 4.0f);
    // Deleting renumbers elements, so an entry left in these selections could name a different
    // element than before.
    for (int32_t k : {1, 3, 4, 6, 7})
        EXPECT_EQ(ActiveCount(k), 0) << k;
}

TEST_F(GrupTest, KillGrupOfAGroupNamingAMemberTwiceDeletesItOnce) {
    // A group as a damaged file may leave it: line 2 listed twice.
    MakeGroup({{kKindLine, 2}, {kKindLine, 4}, {kKindLine, 2}});
    EXPECT_EQ(KillGrup(1), 0);
    EXPECT_EQ(NLin_, 4) << "lines 2 and 4 deleted, no other";
    EXPECT_EQ(NGrup, 0);
    std::vector<float> left;
    for (int32_t l = 1; l <= NLin_; ++l)
        left.push_back(PtWd[Lin_[l].n0].x);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<float>{0, 2, 4, 5}));
}

TEST_F(GrupTest, KillGrupOfAnEmptyGroupDissolvesIt) {
    MakeGroup({});
    MakeGroup({{kKindLine, 1}});
    // Having no members is not an error: the group itself goes, and the last group takes over
    // number 1.
    EXPECT_EQ(KillGrup(1), 0);
    EXPECT_EQ(NGrup, 1);
    EXPECT_EQ(Members(1), (Members_t{{kKindLine, 1}}));
    EXPECT_EQ(NLin_, 6);
}

// The lines left, by their x (line k was made at x = k - 1).
std::vector<float> LinesLeft() {
    std::vector<float> left;
    for (int32_t l = 1; l <= NLin_; ++l)
        left.push_back(PtWd[Lin_[l].n0].x);
    std::sort(left.begin(), left.end());
    return left;
}

TEST_F(GrupTest, SelectedGroupsDeletedOrDissolvedInAnyOrderOfSelection) {
    // Groups {line 1}, {lines 2, 3}, {line 4}; the delete and ungroup commands take the selected
    // groups off the end of actG one by one. Dissolving a group before the last renumbers the last,
    // which the entries left must follow.
    const std::vector<std::vector<int32_t>> selections{{1, 3}, {3, 1}, {1, 2}, {2, 1, 3}, {1, 3, 2}, {2}};
    // Indexed by group number, with entry 0 left empty, and given as x positions so that it holds
    // after lines have been renumbered.
    const std::vector<float> lineX[4] = {{}, {0}, {1, 2}, {3}};
    for (const bool kill : {true, false})
        for (const std::vector<int32_t> &selection : selections) {
            ResetAllModelState();
            for (int i = 0; i < 6; ++i)
                MakeLine(Pt(float(i), 0, 0), Pt(float(i), 100, 0));
            MakeGroup({{kKindLine, 1}});
            MakeGroup({{kKindLine, 2}, {kKindLine, 3}});
            MakeGroup({{kKindLine, 4}});
            for (int32_t g : selection)
                Select(kKindGrup, {g});
            while (actG[0] > 0) {
                const int32_t g = actG[static_cast<std::size_t>(actG[0])];
                // The entry is taken off before the group is deleted, so that just the remaining
                // entries are adjusted. For the selection {3, 1}, group 1 goes first and group 3
                // becomes 1; the entry 3 must then read 1, or the next round would ask for a group
                // that no longer exists.
                ASSERT_EQ(ResizeActiveH(kKindGrup, actG[0] - 1), 0);
                EXPECT_EQ(kill ? KillGrup(g) : ExplodeGrup(g), 0);
            }
            std::vector<float> wantLines{0, 1, 2, 3, 4, 5}, wantGroups;
            for (int32_t g = 1; g <= 3; ++g) {
                const bool selected = std::find(selection.begin(), selection.end(), g) != selection.end();
                for (float x : lineX[g])
                    if (selected && kill) std::erase(wantLines, x);
                // Groups are visited in rising order and their x values rise too, so this list is
                // already sorted for the comparison with groupsLeft.
                if (!selected) wantGroups.insert(wantGroups.end(), lineX[g].begin(), lineX[g].end());
            }
            const std::string what =
                std::string(kill ? "delete" : "ungroup") + " of " + ::testing::PrintToString(selection);
            EXPECT_EQ(LinesLeft(), wantLines) << what;
            std::vector<float> groupsLeft;
            for (int32_t g = 1; g <= NGrup; ++g)
                for (const GrupMember &m : Members(g))
                    groupsLeft.push_back(PtWd[Lin_[m.num].n0].x);
            std::sort(groupsLeft.begin(), groupsLeft.end());
            EXPECT_EQ(groupsLeft, wantGroups) << what;
        }
}

TEST_F(GrupTest, AGroupDissolvedByTheDeletionOfItsMemberLeavesTheSelection) {
    MakeGroup({{kKindLine, 1}});
    MakeGroup({{kKindLine, 2}});
    MakeGroup({{kKindLine, 3}});
    Select(kKindGrup, {3, 1, 2});
    // The selection {3, 1, 2} loses its entry for the dissolved group 1, and its entry 3 becomes
    // 1, which leaves {1, 2}.
    KillLine(1); // group 1 goes, group 3 takes its number
    EXPECT_EQ(Selected(kKindGrup), (std::vector<int32_t>{1, 2}));
}

TEST_F(GrupTest, AnElementInTwoGroupsLeavesNoDanglingMember) {
    // Line 2 is in both groups; deleting it must remove it from both, and line 6 (the last) must
    // be renamed in both.
    MakeGroup({{kKindLine, 2}, {kKindLine, 6}, {kKindLine, 1}});
    MakeGroup({{kKindLine, 6}, {kKindLine, 2}});
    MakeGroup({{kKindLine, 2}});
    KillLine(2);
    ASSERT_EQ(NGrup, 2) << "the group of the only member is dissolved";
    EXPECT_EQ(Members(1), (Members_t{{kKindLine, 1}, {kKindLine, 2}}));
    EXPECT_EQ(Members(2), (Members_t{{kKindLine, 2}}));
    for (int32_t g = 1; g <= NGrup; ++g)
        for (const GrupMember &m : Members(g))
            EXPECT_TRUE(m.num >= 1 && m.num <= NLin_);
}

TEST_F(GrupTest, TwoMemberGroupShrinksThenDissolves) {
    MakeGroup({{kKindLine, 1}, {kKindLine, 2}});
    KillLine(1); // line 6 moves into slot 1
    EXPECT_EQ(Members(1), (Members_t{{kKindLine, 2}}));
    KillLine(2);
    EXPECT_EQ(NGrup, 0);
    EXPECT_EQ(Grup.Records(), 1);
}

TEST_F(GrupTest, GroupSelectionListsMembersInReverseOrder) {
    MakeGroup({{kKindLine, 1}, {kKindFace, 3}, {kKindLine, 4}, {kKindCamr, 1}});
    Select(kKindLine, {6});
    EXPECT_EQ(Grup2Selection(1), 0);
    EXPECT_EQ(Selected(kKindLine), (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{3}));
    EXPECT_EQ(ActiveCount(kKindCamr), 0);
}

TEST_F(GrupTest, MemoryFailuresLeaveGroupsUnchanged) {
    MakeGroup({{kKindLine, 1}});
    // With 0 the very first resize fails. KillGrup must then report the error before it deletes a
    // line, as the count of 6 below confirms.
    Mem_FailResizesAfter(0);
    EXPECT_EQ(AddElement2Grup(1, kKindLine, 2), kAppendFailed);
    EXPECT_EQ(AddGrup2List(), kAppendFailed);
    EXPECT_EQ(KillGrup(1), memFullErr);
    Mem_Reset();
    EXPECT_EQ(NGrup, 1);
    EXPECT_EQ(Members(1), (Members_t{{kKindLine, 1}}));
    EXPECT_EQ(NLin_, 6);
    // Memory works again here, so the error comes from the missing group 5 and not from the fault.
    EXPECT_EQ(AddElement2Grup(5, kKindLine, 2), paramErr);
}

} // namespace
