// The user coordinate system dialog, offscreen through the test injector: what it shows for a
// face, an object and a free frame; the turns of a free frame; the half and quarter turns of a
// face's frame with one undo snapshot; an object's mini-face frames; the flip boxes as a pair;
// Cancel changing nothing.
#include "dialogs/ucsdlg.h"

#include "elemdlg_fixture.h"
#include "fGraf3D/3dSystems.h"
#include "support/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "ucs";
const ControlID kPick = controlID("3pts", 3), kTurnZ = controlID("edtZ", 4), kTurnY = controlID("edtY", 5),
                kTurnX = controlID("edtX", 6), kFlipX = controlID("180X", 7), kFlipY = controlID("180Y", 8),
                kLabelY = controlID("rotY", 10), kLabelX = controlID("rotX", 11);

struct Axes {
    Point3D x, y, z;
};

Axes AxesOf(const Sys3D &s) {
    return Axes{{s.XX, s.XY, s.XZ}, {s.YX, s.YY, s.YZ}, {s.ZX, s.ZY, s.ZZ}};
}

// Two unit vectors (frame axes) equal within 1e-4.
void ExpectSameVector(const Point3D &got, const Point3D &want, const char *what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

Point3D Neg(const Point3D &p) {
    return Point3D{-p.x, -p.y, -p.z};
}

class UcsDlgTest : public ElemDlgTest {
protected:
    // A 500 x 300 cm face in the plane z = 0 with its origin at a corner, and the UCS on it.
    int32_t FaceUcs() {
        const int32_t f = MakeFace({Pt(0, 0, 0), Pt(500, 0, 0), Pt(500, 300, 0), Pt(0, 300, 0)});
        EXPECT_GT(f, 0);
        Face[f].grid0 = Face[f].grid1 = 100;
        Select(kKindFace, {f});
        DoUCS(1);
        EXPECT_EQ(ucsT, kKindFace);
        EXPECT_EQ(ucsN, f);
        return f;
    }
    // What the dialog shows when it opens, after the steps already queued.
    void LookAtLayout(std::string *shown) {
        platform::inject::look(kWindow, [shown](platform::WindowRef w) {
            for (const auto &[c, name] : {std::pair{kPick, "3pts"},
                                          {kTurnZ, "edtZ"},
                                          {kTurnY, "edtY"},
                                          {kTurnX, "edtX"},
                                          {kFlipX, "180X"},
                                          {kFlipY, "180Y"},
                                          {kLabelY, "rotY"},
                                          {kLabelX, "rotX"}})
                if (platform::controlVisible(w, c)) *shown += std::string(name) + " ";
        });
    }
};

TEST_F(UcsDlgTest, ShowsTheControlsOfWhatTheUcsFollows) {
    const int32_t f = FaceUcs();
    const int32_t o = MakeObjt(2);
    struct Case {
        int32_t t, n;
        const char *shown;
    } cases[] = {
        {kKindFace, f, "3pts edtZ 180X 180Y "},
        {kKindObjt, o, "edtZ "},
        {0, 0, "3pts edtZ edtY edtX rotY rotX "},
        {kKindSorg, 1, "3pts edtZ edtY edtX rotY rotX "},
        {kKindFace, -1, "3pts edtZ edtY edtX rotY rotX "}, // the flying UCS follows no face
    };
    for (const Case &c : cases) {
        ucsT = c.t;
        ucsN = c.n;
        std::string shown;
        LookAtLayout(&shown);
        platform::inject::command(kWindow, platform::kCommandCancel);
        EXPECT_EQ(UcsDlg(), 0);
        EXPECT_EQ(shown, c.shown) << c.t << " " << c.n;
    }
}

TEST_F(UcsDlgTest, TurnsAFreeFrameAboutItsOwnAxesInOrder) {
    World = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 10, 20, 30};
    UcsAllign(&World);
    const Axes old = AxesOf(World);
    const int snapshots = UndoSnapshotCount();
    platform::inject::type(kWindow, kTurnX, "90");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(UcsDlg(), -4);
    const Axes now = AxesOf(World);
    ExpectSameVector(now.x, old.x, "X kept");
    ExpectSameVector(now.y, Neg(old.z), "Y' = -Z");
    ExpectSameVector(now.z, old.y, "Z' = Y");
    EXPECT_FLOAT_EQ(World.OX, 10);
    EXPECT_FLOAT_EQ(World.OZ, 30);
    EXPECT_EQ(ucsN, -1);
    EXPECT_EQ(UndoSnapshotCount(), snapshots);
    EXPECT_EQ(Changed, 0);

    // X 90 then Z 90, the second from the frame the first left (decimal comma accepted).
    platform::inject::type(kWindow, kTurnX, "90,0");
    platform::inject::type(kWindow, kTurnZ, "90");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(UcsDlg(), -4);
    const Axes after = AxesOf(World);
    // From (X, -Z, Y): X 90 gives (X, -Y, -Z), then Z 90 gives X'' = -(-Y) = Y, Y'' = X.
    ExpectSameVector(after.x, old.y, "X''");
    ExpectSameVector(after.y, old.x, "Y''");
    ExpectSameVector(after.z, Neg(old.z), "Z''");
}

TEST_F(UcsDlgTest, HalfTurnOfAFaceFrameWithOneSnapshot) {
    const int32_t f = FaceUcs();
    const Sys3D before = Face[f].ucs;
    const int snapshots = UndoSnapshotCount();
    platform::inject::choose(kWindow, kFlipX, 1);
    platform::inject::type(kWindow, kTurnZ, "90");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(UcsDlg(), -4);
    // 180 about X: (X, -Y, -Z); then 90 about the new Z: X' = -(-Y) = Y, Y' = X.
    const Axes a = AxesOf(Face[f].ucs), o = AxesOf(before);
    ExpectSameVector(a.x, o.y, "X");
    ExpectSameVector(a.y, o.x, "Y");
    ExpectSameVector(a.z, Neg(o.z), "Z turned over");
    EXPECT_FLOAT_EQ(Face[f].ucs.OX, before.OX);
    EXPECT_FLOAT_EQ(Face[f].ucs.ZD, -(a.z.x * before.OX + a.z.y * before.OY + a.z.z * before.OZ));
    EXPECT_EQ(UndoSnapshotCount(), snapshots + 1) << "one snapshot, taken before the first change";
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(ucsN, f) << "the UCS stays on its face";
    const Axes w = AxesOf(World);
    ExpectSameVector(w.x, a.x, "World takes the face's frame");
    // The grid extent in the new frame: u along the old Y (0..300), w along the old X (0..500).
    EXPECT_EQ(Face[f].limL, -100);
    EXPECT_EQ(Face[f].limR, 400);
    EXPECT_EQ(Face[f].limT, -100);
    EXPECT_EQ(Face[f].limB, 600);
}

TEST_F(UcsDlgTest, QuarterTurnOfAFaceFrame) {
    const int32_t f = FaceUcs();
    const Axes o = AxesOf(Face[f].ucs);
    platform::inject::type(kWindow, kTurnZ, "90");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(UcsDlg(), -4);
    const Axes a = AxesOf(Face[f].ucs);
    ExpectSameVector(a.x, Neg(o.y), "X' = -Y");
    ExpectSameVector(a.y, o.x, "Y' = X");
    ExpectSameVector(a.z, o.z, "Z kept");
}

TEST_F(UcsDlgTest, AnObjectTakesTheWholeAngleAndTurnsItsMiniFaces) {
    const int32_t o = MakeObjt(2);
    Objt[o].user = 0x0000002A; // a use code in the low half
    for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
        Mini[m].ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    ucsT = kKindObjt;
    ucsN = o;
    const Sys3D world = World;
    platform::inject::type(kWindow, kTurnZ, "-30");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(UcsDlg(), -4);
    EXPECT_EQ(Objt[o].user >> 16, 330);
    EXPECT_EQ(Objt[o].user & 0xFFFF, 0x2A);
    const float c = std::cos(gra2rad(330)), s = std::sin(gra2rad(330));
    for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
        ExpectSameVector(AxesOf(Mini[m].ucs).x, Point3D{c, -s, 0}, "mini-face X");
    EXPECT_FLOAT_EQ(World.XX, world.XX) << "World is not changed";
    EXPECT_EQ(Changed, 1);

    platform::inject::type(kWindow, kTurnZ, "400");
    platform::inject::command(kWindow, platform::kCommandOK);
    UcsDlg();
    EXPECT_EQ(Objt[o].user >> 16, 400);
    // More than a turn backwards: -400 is -40, kept as 320.
    platform::inject::type(kWindow, kTurnZ, "-400");
    platform::inject::command(kWindow, platform::kCommandOK);
    UcsDlg();
    EXPECT_EQ(Objt[o].user >> 16, 320);
}

TEST_F(UcsDlgTest, TheFlipBoxesAreAPairAndCancelChangesNothing) {
    const int32_t f = FaceUcs();
    const std::vector<uint8_t> bytes = DocumentBytes();
    int32_t x = -1, y = -1;
    platform::inject::choose(kWindow, kFlipX, 1);
    platform::inject::choose(kWindow, kFlipY, 1);
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        x = platform::controlValue(w, kFlipX);
        y = platform::controlValue(w, kFlipY);
    });
    platform::inject::type(kWindow, kTurnZ, "45");
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(UcsDlg(), 0);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(dlg_LocalRot, 2);
    EXPECT_EQ(DocumentBytes(), bytes);
    EXPECT_EQ(Changed, 0);
    EXPECT_EQ(ucsN, f);
}

TEST_F(UcsDlgTest, RefusingToDiscardTheResultsChangesNothing) {
    const int32_t f = FaceUcs();
    const Sys3D before = Face[f].ucs;
    ConfirmON = 1;
    NReflex = 1; // results exist
    Alerts_SetCautionAnswer(2);
    platform::inject::choose(kWindow, kFlipX, 1);
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(UcsDlg(), 0);
    EXPECT_FLOAT_EQ(Face[f].ucs.ZZ, before.ZZ);
    EXPECT_EQ(Changed, 0);
}

} // namespace
