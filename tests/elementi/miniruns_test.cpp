// The mini-face run invariant check finds each kind of damage, in models that hold objects and
// luminaire bodies side by side.
#include "objt_testing.h"

#include <functional>

namespace {

class MiniRunsTest : public ModelTest {};

TEST_F(MiniRunsTest, EachDamageIsFound) {
    struct Case {
        const char *what;
        std::function<void()> damage;
        const char *fault; // start of the message; "" when the model stays sound
    } cases[] = {
        {"a sound model", [] {}, ""},
        {"an object with an empty run", [] { Objt[2].mini = 9, Objt[2].mend = 8; }, "mini-face in no run"},
        {"a gap between runs", [] { Objt[1].mend -= 1; }, "mini-face in no run"},
        {"overlapping runs", [] { Objt[2].mini -= 1; }, "runs overlap"},
        {"a run beyond the table", [] { Objt[3].mend += 1; }, "run outside 1..NMini"},
        {"a luminaire run beyond the table", [] { Sorg[1].Bmend = NMini + 2; }, "run outside"},
        {"a wrong owner number", [] { Mini[1].ownN = 2; }, "mini-face names another owner"},
        {"a wrong owner kind", [] { Mini[Sorg[1].Bmini].ownT = kKindObjt; }, "mini-face names another owner"},
        {"a vertex count of 5", [] { Mini[2].n0 = 5; }, "mini-face vertex count"},
        {"a triangle without its third vertex repeated", [] { Mini[2].n4 = Mini[2].n1; }, "triangle"},
        {"a vertex beyond the points", [] { Mini[3].n2 = uint16_t(NPunt + 1); },
         "mini-face vertex out of range"},
        {"a vertex 0", [] { Mini[3].n1 = 0; }, "mini-face vertex out of range"},
        {"an object's defining point", [] { Objt[2].n1 = 0; }, "object defining point"},
        {"a luminaire's defining point", [] { Sorg[1].Bn2 = NPunt + 1; }, "luminaire defining point"},
        {"a count beyond its table", [] { NMini = Mini.Records(); }, "NMini outside its table"},
        {"a point count beyond the store", [] { NPunt = int32_t(PtWd.size()); }, "NPunt outside"},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        MakeObjt(2);
        MakeSorg(3);
        MakeObjt(2);
        MakeObjt(1);
        MakeSorg(0); // an empty luminaire run (start 1, end 0 after a repair; here first > last)
        ASSERT_EQ(MiniRunsFault(), "");
        c.damage();
        const std::string fault = MiniRunsFault();
        if (*c.fault == '\0') {
            EXPECT_EQ(fault, "") << c.what;
        } else {
            EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << c.what << ": " << fault;
        }
        // Leave the counts sane for the fixture's reset.
        NMini = std::min(NMini, Mini.Records() - 1);
        NPunt = std::min<int32_t>(NPunt, int32_t(PtWd.size()) - 1);
    }
}

} // namespace

namespace {

class MiniRunsDeathTest : public ModelTest {};

TEST_F(MiniRunsDeathTest, ABuildOnBrokenRunsStopsACheckingBuild) {
    if (!qrv::kChecksOn) GTEST_SKIP() << "this build does not evaluate the checks";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MakeObjt(2);
    MakeObjt(2);
    Objt[2].mini -= 1; // overlaps object 1's run
    EXPECT_DEATH(BuildAt(ObjtRecord(kObjtBox, 10, 10, 10)),
                 "check failed: the mini-face runs tile the table \\(runs overlap");
}

} // namespace
