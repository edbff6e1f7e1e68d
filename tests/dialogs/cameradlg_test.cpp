// The camera dialog, offscreen through the test injector: a camera moved to typed coordinates
// (onto an existing point, which is reused, or a new one), its layer, its viewing direction kept,
// the document marked changed; nothing without a selected camera; Cancel changing nothing.
#include "dialogs/cameradlg.h"

#include "elemdlg_fixture.h"

#include <gtest/gtest.h>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "camera";
const ControlID kX = controlID("posX", 3), kY = controlID("posY", 4), kZ = controlID("posZ", 5),
                kLayer = controlID("lyer", 7);

class CamrDlgTest : public ElemDlgTest {
protected:
    int32_t Camera() {
        const int32_t eye = Pt(0, 0, 150);
        const int32_t c = MakeCamr(eye);
        Sys3D &u = Camr[static_cast<std::size_t>(c)].ucs;
        u = Sys3D{0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 150};
        return c;
    }
    static void TypePosition(const char *x, const char *y, const char *z) {
        platform::inject::type(kWindow, kX, x);
        platform::inject::type(kWindow, kY, y);
        platform::inject::type(kWindow, kZ, z);
    }
};

TEST_F(CamrDlgTest, MovesTheCameraAndMarksTheDocumentChanged) {
    const int32_t corner = Pt(500, 300, 0); // an existing point
    MakeLine(corner, Pt(600, 300, 0));
    const int32_t c = Camera();
    Select(kKindCamr, {c});
    const struct {
        const char *x, *y, *z;
        Point3D want;
        bool reused;
    } cases[] = {
        {"500", "300", "0", {500, 300, 0}, true},
        {"-20,5", "40", "160", {-20.5f, 40, 160}, false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.x);
        const int32_t before = NPunt;
        TypePosition(k.x, k.y, k.z);
        platform::inject::choose(kWindow, kLayer, 2);
        platform::inject::command(kWindow, platform::kCommandOK);
        EXPECT_EQ(CamrDlg(), 0);
        const CAMR &cam = Camr[static_cast<std::size_t>(c)];
        EXPECT_FLOAT_EQ(P(cam.eye).x, k.want.x);
        EXPECT_FLOAT_EQ(P(cam.eye).y, k.want.y);
        EXPECT_FLOAT_EQ(P(cam.eye).z, k.want.z);
        EXPECT_FLOAT_EQ(cam.ucs.OX, k.want.x);
        EXPECT_FLOAT_EQ(cam.ucs.OZ, k.want.z);
        EXPECT_FLOAT_EQ(cam.ucs.ZD, -(cam.ucs.ZX * k.want.x + cam.ucs.ZY * k.want.y + cam.ucs.ZZ * k.want.z));
        EXPECT_FLOAT_EQ(cam.ucs.ZX, 1); // the viewing direction is kept
        EXPECT_FLOAT_EQ(cam.ucs.XY, 1);
        EXPECT_EQ(cam.layer, 1);
        if (k.reused) {
            EXPECT_EQ(cam.eye, corner);
        }
        // The old eye point goes when nothing else uses it (the first), else stays (the corner).
        EXPECT_EQ(NPunt, k.reused ? before - 1 : before + 1);
        // A camera edit is a change of the document (it was not marked before).
        EXPECT_EQ(Changed, 1);
        FileToSave(0);
    }
    EXPECT_EQ(UndoSnapshotCount(), 2);
}

TEST_F(CamrDlgTest, NothingWithoutASelectedCamera) {
    EXPECT_EQ(CamrDlg(), 0); // no camera at all
    Camera();
    EXPECT_EQ(CamrDlg(), 0); // none selected
    EXPECT_EQ(platform::inject::starved(), 0);
}

TEST_F(CamrDlgTest, CancelLeavesTheProjectAsItWas) {
    const int32_t c = Camera();
    Select(kKindCamr, {c});
    const std::vector<uint8_t> before = DocumentBytes();
    TypePosition("1", "2", "3");
    platform::inject::command(kWindow, platform::kCommandCancel);
    CamrDlg();
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(Changed, 0);
}

} // namespace
