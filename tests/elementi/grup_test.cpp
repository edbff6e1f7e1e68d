// Groups: finding members, dissolving, deleting with members, and membership upkeep when members
// are deleted, including elements listed in more than one group.
#include "model_fixture.h"

#include <algorithm>

namespace {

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
        const uint32_t keptRgn = Grup[c.victim].rgn;
        const std::size_t regions = LiveRgnCount();
        EXPECT_EQ(ExplodeGrup(c.victim), 0);
        ASSERT_EQ(NGrup, 2);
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
    EXPECT_EQ(KillGrup(1), 0);
    EXPECT_EQ(NGrup, 1);
    EXPECT_EQ(Members(1), (Members_t{{kKindLine, 1}}));
    EXPECT_EQ(NLin_, 6);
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
    Mem_FailResizesAfter(0);
    EXPECT_EQ(AddElement2Grup(1, kKindLine, 2), kAppendFailed);
    EXPECT_EQ(AddGrup2List(), kAppendFailed);
    EXPECT_EQ(KillGrup(1), memFullErr);
    Mem_Reset();
    EXPECT_EQ(NGrup, 1);
    EXPECT_EQ(Members(1), (Members_t{{kKindLine, 1}}));
    EXPECT_EQ(NLin_, 6);
    EXPECT_EQ(AddElement2Grup(5, kKindLine, 2), paramErr);
}

} // namespace
