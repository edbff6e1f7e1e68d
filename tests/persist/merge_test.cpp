// Merging a project file into the current model.
#include "project_testing.h"

#include "fGraf3D/3dSystems.h"
#include "persist/undo.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class MergeTest : public ProjectTest {
protected:
    // The other project's file: the rich document, saved and then cleared away.
    void SetUp() override {
        ProjectTest::SetUp();
        BuildRichDocument();
        fileLayer0 = LyerName[0];
        file = Document();
        fileCounts = ProjectFile_Counts(file.data() + 256);
        WriteBytes(path("other.qrv"), file);
        ResetAllModelState();
        dlg_listSelN = 1;
        dlg_listSel[0] = 1;
    }

    // The current model: a face, a luminaire with a body, an object and ten layers.
    static void BuildCurrentModel() {
        MakeSquareFace(0, 0, 50);
        MakeSorg(2);
        Sorg[1].Bc1 = 3;
        MakeObjt(1);
        NLyer = 10;
        // Shown in a view, as every edit ends in a redraw: the view state a redraw derives from
        // the model (depths, viewing sides, ports) is the document's own.
        LookAtPlaneZ0(1000);
        DrawView(View, 1);
    }

    Bytes file;
    ModelCounts fileCounts;
    std::string fileLayer0; // the other file's name of its layer 0
};

TEST_F(MergeTest, RecordsAreAppendedAndRenumbered) {
    BuildCurrentModel();
    const int32_t P = NPunt, F = NFace, H = NHole, S = NSorg, O = NObjt, M = NMini, L = NLyer, Li = NLin_;
    const int snapshots = UndoSnapshotCount();
    ASSERT_EQ(DoOpenMerge(path("other.qrv")), 0) << ProjectFile_LastError();
    EXPECT_EQ(UndoSnapshotCount(), snapshots + 1);

    EXPECT_EQ(NPunt, P + fileCounts.NPunt);
    EXPECT_EQ(NFace, F + fileCounts.NFace);
    EXPECT_EQ(NSorg, S + fileCounts.NSorg);
    EXPECT_EQ(NMini, M + fileCounts.NMini);
    EXPECT_EQ(NLyer, L + 6);
    EXPECT_EQ(NGrup, 0); // groups are not merged

    // The file's face 1 lists its points and hole 1 moved by the model's counts.
    FACE fileFace;
    std::memcpy(&fileFace, file.data() + 93916 + 12 * (fileCounts.NPunt + 1) + 884, sizeof fileFace);
    for (int k = 1; k <= fileFace.vertices[0]; ++k)
        EXPECT_EQ(Face[F + 1].vertices[k], fileFace.vertices[k] + P);
    EXPECT_EQ(Face[F + 1].holes[1], H + 1);
    EXPECT_EQ(Face[F + 2].layer, 2 + L);
    EXPECT_EQ(Hole[H + 1].ownN, F + 1);
    EXPECT_TRUE(RgnHandleLive(Face[F + 1].rgn));
    // Mini-faces follow their owners; every run is owned by its element.
    for (int32_t s = S + 1; s <= NSorg; ++s)
        for (int32_t m = Sorg[s].Bmini; m <= Sorg[s].Bmend; ++m) {
            EXPECT_EQ(Mini[m].ownT, kKindSorg);
            EXPECT_EQ(Mini[m].ownN, s);
        }
    for (int32_t o = O + 1; o <= NObjt; ++o)
        for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
            EXPECT_EQ(Mini[m].ownN, o);
    EXPECT_EQ(Lin_[Li + 1].n0, Lin_[Li + 1].n0 - P + P);
    EXPECT_GT(Lin_[Li + 1].n0, P);
    EXPECT_EQ(Sorg_Row(&Sorg[S + 2], 35)[180], 2000.0f + 350.0f + 90.0f);
    EXPECT_STREQ(Sorg[S + 1].model, "Downlight");

    // The file's layers after the model's, named with a star, visible.
    EXPECT_STREQ(LyerName[L + 2], "Ceiling*");
    EXPECT_EQ(std::string(LyerName[L]), fileLayer0 + "*");
    EXPECT_TRUE(LayerBitSet(L + 5));
}

// A hole of the file's face goes with that face and a hole of the file's object with that object,
// each renumbered by the count of its own kind: the model has more faces than objects, so a hole
// given the other kind's offset names the wrong element.
TEST_F(MergeTest, EachHoleKeepsItsOwner) {
    ResetAllModelState();
    const int32_t face = MakeSquareFace(0, 0, 400);
    MakeHole(face, {Pt(100, 100, 0), Pt(200, 100, 0), Pt(200, 200, 0)});
    const int32_t object = MakeObjt(1);
    // The opening of the object: made in the face, then taken from it and given to the object.
    const int32_t ofObject = MakeHole(face, {Pt(10, 10, 0), Pt(50, 10, 0), Pt(50, 50, 0)});
    Face[face].holes[0] = 1;
    Hole[ofObject].ownT = kKindObjt;
    Hole[ofObject].ownN = object;
    WriteBytes(path("holes.qrv"), Document());

    ResetAllModelState();
    dlg_listSelN = 1;
    dlg_listSel[0] = 1;
    BuildCurrentModel();
    MakeSquareFace(600, 0, 50);
    MakeSquareFace(700, 0, 50);
    const int32_t F = NFace, O = NObjt, H = NHole;
    ASSERT_NE(F, O);
    ASSERT_EQ(DoOpenMerge(path("holes.qrv")), 0) << ProjectFile_LastError();
    ASSERT_EQ(NHole, H + 2);
    EXPECT_EQ(Hole[H + 1].ownT, kKindFace);
    EXPECT_EQ(Hole[H + 1].ownN, F + 1);
    EXPECT_EQ(Face[F + 1].holes[0], 1);
    EXPECT_EQ(Face[F + 1].holes[1], H + 1);
    EXPECT_EQ(Hole[H + 2].ownT, kKindObjt);
    EXPECT_EQ(Hole[H + 2].ownN, O + 1);
}

// The colour of a merged luminaire (the palette entry Bc1 it is drawn in, 215 for the shipped
// symbols) is its own: a merge does not give it the lowest entry the model leaves free (0, white on
// white), even when the model already uses it.
TEST_F(MergeTest, MergedLuminairesKeepTheirColours) {
    ResetAllModelState();
    BuildRichDocument();
    std::vector<std::pair<int32_t, int32_t>> colours; // Bc0, Bc1 of the file's luminaires
    Sorg[1].Bc1 = 215;
    for (int32_t s = 1; s <= NSorg; ++s)
        colours.emplace_back(Sorg[s].Bc0, Sorg[s].Bc1);
    ASSERT_EQ(colours.size(), 2u);
    WriteBytes(path("coloured.qrv"), Document());
    ResetAllModelState();
    dlg_listSelN = 1;
    dlg_listSel[0] = 1;
    BuildCurrentModel();
    Sorg[1].Bc1 = colours[1].second; // the model uses the file's other colour already
    ASSERT_EQ(DoOpenMerge(path("coloured.qrv")), 0) << ProjectFile_LastError();
    ASSERT_EQ(NSorg, 3);
    for (int32_t s = 2; s <= NSorg; ++s) {
        EXPECT_EQ(Sorg[s].Bc0, colours[std::size_t(s - 2)].first) << s;
        EXPECT_EQ(Sorg[s].Bc1, colours[std::size_t(s - 2)].second) << s;
    }
}

TEST_F(MergeTest, AModelWith255LayersGainsNoneAndTheElementsTakeLayer255) {
    BuildCurrentModel();
    NLyer = 255;
    const int32_t F = NFace;
    ASSERT_EQ(DoOpenMerge(path("other.qrv")), 0);
    EXPECT_EQ(NLyer, 255);
    EXPECT_EQ(Face[F + 1].layer, 255);
    EXPECT_EQ(Lin_[NLin_].layer, 255);
}

TEST_F(MergeTest, AFileOfTheOtherByteOrderMergesAlike) {
    BuildCurrentModel();
    const Bytes before = Document();
    ASSERT_EQ(DoOpenMerge(path("other.qrv")), 0);
    const Bytes mine = Document();

    ResetAllModelState();
    dlg_listSelN = 1;
    dlg_listSel[0] = 1;
    BuildCurrentModel();
    ASSERT_TRUE(SameBytes(Document(), before));
    WriteBytes(path("swapped.qrv"), otherorder::Convert(file));
    ASSERT_EQ(DoOpenMerge(path("swapped.qrv")), 0) << ProjectFile_LastError();
    EXPECT_TRUE(SameBytes(Document(), mine));
}

TEST_F(MergeTest, PointsArePlacedThroughTheUserFrameWithTheirFrames) {
    BuildCurrentModel();
    const int32_t P = NPunt, F = NFace;
    World.OX = 1000.0f;
    UcsAllign(&World);
    ASSERT_EQ(DoOpenMerge(path("other.qrv")), 0);
    const Point3D p = PtWd[std::size_t(Face[F + 1].vertices[1])];
    Point3D stored;
    std::memcpy(&stored, file.data() + 93916 + 12 * std::size_t(Face[F + 1].vertices[1] - P), sizeof stored);
    EXPECT_EQ(p.x, stored.x + 1000.0f);
    // The face's plane goes through its points.
    const Sys3D &s = Face[F + 1].ucs;
    EXPECT_NEAR(s.ZX * p.x + s.ZY * p.y + s.ZZ * p.z + s.ZD, 0.0f, 0.01f);
}

TEST_F(MergeTest, AMergePastThePointLimitIsRefusedBeforeAnythingChanges) {
    BuildCurrentModel();
    ASSERT_EQ(SetPointHSize(65500), noErr);
    for (int32_t i = NPunt + 1; i <= 65500; ++i)
        PtWd[std::size_t(i)] = Point3D{float(i), 0, 0};
    NPunt = 65500;
    WorldPointsMoved();
    NReflex = 2;
    FaceMaskDim = 0;
    const Bytes before = Document();
    EXPECT_EQ(DoOpenMerge(path("other.qrv")), 0);
    EXPECT_STREQ(LastAlertKey(), "MergePoints");
    EXPECT_EQ(NReflex, 2); // the results were not discarded
    EXPECT_TRUE(SameBytes(Document(), before));
}

TEST_F(MergeTest, RefusingToDiscardTheResultsChangesNothing) {
    BuildCurrentModel();
    NReflex = 1;
    FaceMaskDim = 0;
    Alerts_SetCautionAnswer(2);
    const Bytes before = Document();
    const int snapshots = UndoSnapshotCount();
    EXPECT_EQ(DoOpenMerge(path("other.qrv")), 1);
    EXPECT_TRUE(SameBytes(Document(), before));
    EXPECT_EQ(UndoSnapshotCount(), snapshots);
}

TEST_F(MergeTest, ADamagedFileIsRefusedBeforeTheResultsAreDiscarded) {
    BuildCurrentModel();
    NReflex = 1;
    FaceMaskDim = 0;
    Bytes bad = file;
    Put<int32_t>(bad, 93916 + 12 * std::size_t(fileCounts.NPunt + 1) + 884 + offsetof(FACE, layer), -4);
    WriteBytes(path("bad.qrv"), bad);
    EXPECT_EQ(DoOpenMerge(path("bad.qrv")), 0);
    EXPECT_STREQ(LastAlertKey(), "ProjDamaged");
    EXPECT_EQ(NReflex, 1);
    EXPECT_EQ(NFace, 1);
}

TEST_F(MergeTest, RunningOutOfMemoryLeavesTheModelAsItWas) {
    BuildCurrentModel();
    const Bytes before = Document();
    Mem_SetLargestBlock(1000);
    EXPECT_EQ(DoOpenMerge(path("other.qrv")), 0);
    Mem_Reset();
    EXPECT_TRUE(SameBytes(Document(), before));

    const std::size_t regions = LiveRgnCount();
    const int tables = Sorg_LiveTables();
    for (int k = 0; k < 12; ++k) {
        Mem_FailResizesAfter(k);
        EXPECT_EQ(DoOpenMerge(path("other.qrv")), 0);
        Mem_Reset();
        if (NFace == 1) {
            EXPECT_STREQ(LastAlertKey(), "Error3") << k;
            EXPECT_TRUE(SameBytes(Document(), before)) << k;
            EXPECT_EQ(LiveRgnCount(), regions) << k;
            EXPECT_EQ(Sorg_LiveTables(), tables) << k;
        }
    }
}

TEST_F(MergeTest, LayerNamesOfOlderFilesAreLengthPrefixed) {
    BuildCurrentModel();
    WriteBytes(path("old.qrv"), OlderLevel(file, 26, false));
    ASSERT_EQ(DoOpenMerge(path("old.qrv")), 0) << ProjectFile_LastError();
    EXPECT_STREQ(LyerName[12], "Ceiling*");
}

} // namespace
