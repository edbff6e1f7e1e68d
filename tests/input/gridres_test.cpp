// Repair of the mini-face runs: owner words, broken luminaire runs and unowned mini-faces.
#include "../elementi/model_fixture.h"

namespace {

class MiniIndexTest : public ModelTest {};

TEST_F(MiniIndexTest, UnownedMiniFacesAreRemovedAndLaterRunsShift) {
    const int32_t o1 = MakeObjt(2);
    AppendMinis(2, kKindObjt, 99); // two adjacent mini-faces that no run covers
    const int32_t s = MakeSorg(3);
    const int32_t o2 = MakeObjt(1);
    const float sFirstZ = PtWd[Mini[Sorg[s].Bmini].n1].z;
    Mini[1].ownN = 5; // a wrong owner word is rewritten
    AdjustMiniIndex();
    EXPECT_EQ(NMini, 6);
    EXPECT_EQ(Mini.Records(), 7);
    EXPECT_EQ(Objt[o1].mini, 1);
    EXPECT_EQ(Objt[o1].mend, 2);
    EXPECT_EQ(Sorg[s].Bmini, 3);
    EXPECT_EQ(Sorg[s].Bmend, 5);
    EXPECT_EQ(Objt[o2].mini, 6);
    EXPECT_EQ(Objt[o2].mend, 6);
    EXPECT_EQ(PtWd[Mini[3].n1].z, sFirstZ);
    EXPECT_EQ(Mini[1].ownN, o1);
    for (int32_t m = 3; m <= 5; ++m) {
        EXPECT_EQ(Mini[m].ownT, kKindSorg);
        EXPECT_EQ(Mini[m].ownN, s);
    }
}

TEST_F(MiniIndexTest, BrokenLuminaireRunsBecomeEmpty) {
    struct Case {
        const char *what;
        int32_t Bmini, Bmend;
    } cases[] = {
        {"start 0", 0, 7},
        {"end 0", 3, 0},
        {"beyond the table", 5, 40},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = MakeObjt(2);
        const int32_t s = MakeSorg(7);
        Sorg[s].Bmini = c.Bmini;
        Sorg[s].Bmend = c.Bmend;
        AdjustMiniIndex();
        EXPECT_EQ(Sorg[s].Bmini, 1) << c.what;
        EXPECT_EQ(Sorg[s].Bmend, 0) << c.what;
        EXPECT_EQ(NMini, 2) << c.what << ": its former mini-faces are gone";
        EXPECT_EQ(Objt[o].mini, 1) << c.what;
        EXPECT_EQ(Objt[o].mend, 2) << c.what;
    }
}

} // namespace
