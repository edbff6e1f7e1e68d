// Repair of the mini-face runs (owner words, broken luminaire runs and unowned mini-faces) and
// the grid-resolution command with its rebuild of the grid-laid objects and its roll-back.
#include "../elementi/objt_testing.h"

#include "calc/resultgrids.h"
#include "input/visibility.h"

#include <cmath>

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

// ---- The grid-resolution command ----

namespace {

class GridResolutionTest : public GridSheetTest {
protected:
    // A sheet 100 x 50 with grid steps 50 (2 mini-faces) and 25 (8 mini-faces).
    static int32_t Sheet(float x) {
        OBJT r = ObjtRecord(kObjtSphere, 100, 50, 0);
        return BuildAt(r, {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
    }
    static int32_t Box(float x) {
        return BuildAt(ObjtRecord(kObjtBox, 30, 30, 30), {x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0});
    }

    // A mixed model: sheets, boxes, a free-form object, luminaire bodies between them, a group and
    // a selection.
    // Objects 1, 3 and 5 are sheets.
    static void MixedModel() {
        Sheet(0);
        Box(200);
        MakeSorg(2);
        Sheet(400);
        MakeObjt(3, 0, kObjtFree);
        Sheet(600);
        MakeSorg(1);
        MakeGroup({{kKindObjt, 1}, {kKindObjt, 3}});
        Select(kKindObjt, {3, 2});
        DeletePts();
        MaskLayerZone();
    }
};

TEST_F(GridResolutionTest, RebuildsTheGridObjectsAtTheNewStepUnderTheirNumbers) {
    MixedModel();
    const int32_t g = 1;
    const std::vector<GrupMember> members = Members(g);
    const int32_t boxStart = Objt[2].mini;
    ASSERT_EQ(Objt[1].mend - Objt[1].mini + 1, 2);

    EXPECT_EQ(ChangeGridResolution(1), 0);
    EXPECT_EQ(GridRes, 1);
    EXPECT_EQ(NObjt, 5);
    for (int32_t i : {1, 3, 5}) {
        EXPECT_EQ(Objt[i].type, kObjtSphere);
        EXPECT_EQ(Objt[i].mend - Objt[i].mini + 1, 8) << i << ": four times the cells at the finer step";
    }
    EXPECT_EQ(Objt[2].mini, boxStart - 2) << "the box moved down by the first sheet's old run";
    EXPECT_TRUE(Near(PtWd[std::size_t(Objt[3].n0)], {400, 0, 0})) << "object 3 is still the sheet at 400";
    // The rebuilt runs follow the others, in object order.
    EXPECT_LT(Objt[4].mend, Objt[1].mini);
    EXPECT_LT(Objt[1].mend, Objt[3].mini);
    EXPECT_LT(Objt[3].mend, Objt[5].mini);
    EXPECT_EQ(Members(g), members) << "group membership kept";
    EXPECT_EQ(ActiveCount(kKindObjt), 0) << "the object selection was the working list";
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    EXPECT_RUNS_HOLD();

    // And back: the low step again, two mini-faces each.
    EXPECT_EQ(ChangeGridResolution(1), 0);
    EXPECT_EQ(GridRes, 0);
    EXPECT_EQ(Objt[5].mend - Objt[5].mini + 1, 2);
    EXPECT_RUNS_HOLD();
}

TEST_F(GridResolutionTest, AModelWithoutGridObjectsStillTogglesAndRebuildsNothing) {
    Box(0);
    MakeObjt(2, 0, kObjtFreeMesh);
    BuildAt(ObjtRecord(kObjtTable, 100, 60, 70, 8));
    Select(kKindObjt, {1});
    DeletePts();
    MaskLayerZone();
    const ModelSnapshot before = ModelSnapshot::Take();
    EXPECT_EQ(ChangeGridResolution(1), 0);
    EXPECT_EQ(GridRes, 1);
    EXPECT_EQ(Changed, 1);
    ModelSnapshot after = ModelSnapshot::Take();
    after.selection = before.selection;
    EXPECT_EQ(after.Diff(before), "");
    EXPECT_EQ(ActiveCount(kKindObjt), 0);
}

TEST_F(GridResolutionTest, TheBatchRebuildEqualsRebuildingOneByOne) {
    // The plain way: each grid object rebuilt and replaced in turn, then the points collected.
    MixedModel();
    GridRes = 1;
    for (int32_t i = 1; i <= NObjt; ++i) {
        if (!ObjtFollowsGrid(Objt[i])) continue;
        const OBJT &o = Objt[i];
        const Point3D pts[3] = {PtWd[std::size_t(o.n0)], PtWd[std::size_t(o.n1)], PtWd[std::size_t(o.n2)]};
        ASSERT_EQ(BuildObjt(o, pts), 1);
        ReplaceObjt(i);
    }
    ResizeActiveH(kKindObjt, 0);
    DeletePts();
    MaskLayerZone();
    const ModelSnapshot plain = ModelSnapshot::Take();

    ResetAllModelState();
    MixedModel();
    GridRes = 1;
    EXPECT_EQ(ChangeGridResolution(0), 0);
    EXPECT_EQ(ModelSnapshot::Take().Diff(plain, false), "");
}

TEST_F(GridResolutionTest, RefusingEitherQuestionChangesNothing) {
    struct Case {
        const char *what;
        int32_t results; // NReflex
    } cases[] = {{"the grid question", 0}, {"discarding the results", 3}};
    for (const Case &c : cases) {
        ResetAllModelState();
        SetUp();
        MixedModel();
        NReflex = c.results;
        Alerts_SetCautionAnswer(2);
        const ModelSnapshot before = ModelSnapshot::Take();
        EXPECT_EQ(ChangeGridResolution(1), 0);
        EXPECT_EQ(ModelSnapshot::Take().Diff(before), "") << c.what;
        EXPECT_EQ(GridRes, 0) << c.what;
        EXPECT_EQ(NReflex, c.results) << c.what;
        EXPECT_EQ(UndoSnapshotCount(), 1) << c.what;
        EXPECT_EQ(Changed, 0) << c.what;
        EXPECT_STREQ(LastAlertKey(), c.results ? "Error2" : "Message10") << c.what;
    }
}

TEST_F(GridResolutionTest, AFailedRebuildPutsEverythingBack) {
    // Every growth in turn fails, until the whole command gets through.
    int32_t failures = 0;
    for (int k = 0;; ++k) {
        ResetAllModelState();
        SetUp();
        MixedModel();
        const ModelSnapshot before = ModelSnapshot::Take();
        const std::size_t regions = LiveRgnCount();
        Mem_FailResizesAfter(k);
        EXPECT_EQ(ChangeGridResolution(1), 0);
        Mem_Reset();
        if (GridRes == 1) {
            EXPECT_EQ(Objt[5].mend - Objt[5].mini + 1, 8);
            break;
        }
        ++failures;
        ModelSnapshot after = ModelSnapshot::Take();
        after.selection = before.selection; // emptied: it was the working list
        EXPECT_EQ(after.Diff(before), "") << "failure after " << k << " growths";
        EXPECT_EQ(LiveRgnCount(), regions) << k;
        EXPECT_STREQ(LastAlertKey(), "Error5") << k;
        EXPECT_EQ(BeepCount(), 1) << k;
        EXPECT_EQ(Changed, 0) << k;
        EXPECT_RUNS_HOLD();
        ASSERT_LT(k, 100);
    }
    EXPECT_GE(failures, 3) << "failures in the first, a middle and the last build were walked";
}

TEST_F(GridResolutionTest, RebuildingWithoutTheQuestionDiscardsTheResults) {
    Box(0);
    NReflex = 2;
    EXPECT_EQ(ChangeGridResolution(0), 0);
    EXPECT_EQ(NReflex, 2) << "nothing rebuilt: the results stay valid";
    Sheet(100);
    EXPECT_EQ(ChangeGridResolution(0), 0);
    EXPECT_EQ(NReflex, 0) << "rebuilt mini-faces change their numbers: the results go";
    EXPECT_EQ(AlertCount(), 0) << "without a question";
    EXPECT_EQ(GridRes, 0);
}

} // namespace
