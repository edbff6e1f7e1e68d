// Cameras: appending into the fixed block of six (a seventh refused), a slot freed by a deletion
// starting clean, and moving a camera with its frame.
#include "model_state.h"

#include "elementi/vertexedit.h"
#include "shell/layers.h"

#include "../fGraf3D/geometry_testing.h"

namespace {

using CamrTest = ModelTest;

TEST_F(CamrTest, SixCamerasAndTheSeventhRefused) {
    ALyer = 3;
    // Appended before any camera, so that the first one, also at z 170, finds it; the other
    // cameras go to z 2 to 6.
    const int32_t shared = Pt(0, 0, 170);
    for (int n = 1; n <= kCamrMax; ++n) {
        const Point3D p{0, 0, n == 1 ? 170.0f : float(n)};
        ASSERT_EQ(AddCamr2List(&p), 0) << n;
        ASSERT_EQ(NCamr, n);
    }
    const CAMR &c = Camr[1];
    EXPECT_EQ(c.eye, shared) << "an equal existing point is taken";
    EXPECT_EQ(c.layer, 3);
    EXPECT_EQ(c.vis, 1);
    EXPECT_TRUE(PointNear({c.ucs.OX, c.ucs.OY, c.ucs.OZ}, {0, 0, 170}, 0));
    // ZD is minus the origin's component along the frame's Z axis, which points along world z
    // here: origin z 170 gives -170.
    EXPECT_FLOAT_EQ(c.ucs.ZD, -170.0f) << "the plane constant follows the origin";
    EXPECT_TRUE(RgnHandleLive(c.rgn));

    const ModelState before = CaptureModel();
    const Point3D seventh{1, 2, 3};
    EXPECT_EQ(AddCamr2List(&seventh), kAppendFailed);
    EXPECT_TRUE(CaptureModel() == before);
}

TEST_F(CamrTest, AFreedSlotStartsClean) {
    for (int n = 1; n <= 3; ++n) {
        const Point3D p{float(n), 0, 0};
        ASSERT_EQ(AddCamr2List(&p), 0);
    }
    // Values a fresh camera would not have. Camera 3 is the last, so the append after its deletion
    // uses slot 3 again and would show them if the slot were not cleared.
    Camr[3].Lveil = 4.5f;
    Camr[3].TI = 12.0f;
    Camr[3].ucs.XX = 0.25f;
    KillCamr(3);
    const Point3D p{9, 9, 9};
    ASSERT_EQ(AddCamr2List(&p), 0);
    EXPECT_EQ(Camr[3].Lveil, 0.0f) << "no glare values of the deleted camera";
    EXPECT_EQ(Camr[3].TI, 0.0f);
    EXPECT_EQ(Camr[3].ucs.XX, 1.0f);

    const ModelState before = CaptureModel();
    // Three of the six slots are in use, so the refusals come from the NaN coordinate and then
    // from the lack of memory, not from a full block.
    const Point3D bad{NAN, 0, 0};
    EXPECT_EQ(AddCamr2List(&bad), kAppendFailed);
    Mem_SetLargestBlock(0);
    EXPECT_EQ(AddCamr2List(&p), kAppendFailed);
    Mem_Reset();
    EXPECT_TRUE(CaptureModel() == before);
}

TEST_F(CamrTest, MoveTakesTheFrameAlong) {
    const Point3D p{100, 0, 150};
    ASSERT_EQ(AddCamr2List(&p), 0);
    const CAMR before = Camr[1];
    const Point3D zero{0, 0, 0}, v{0, 50, 20};
    EXPECT_EQ(MoveCamr(1, &zero), kTransformDone);
    EXPECT_EQ(Camr[1].eye, before.eye);
    EXPECT_EQ(0, std::memcmp(&Camr[1].ucs, &before.ucs, sizeof before.ucs));

    // Made in advance at (100,0,150) + v, so the move takes this number.
    const int32_t target = Pt(100, 50, 170);
    EXPECT_EQ(MoveCamr(1, &v), kTransformDone);
    EXPECT_EQ(Camr[1].eye, target);
    EXPECT_TRUE(PointNear({Camr[1].ucs.OX, Camr[1].ucs.OY, Camr[1].ucs.OZ}, {100, 50, 170}, 0));
    EXPECT_FLOAT_EQ(Camr[1].ucs.ZD, -170.0f);
    EXPECT_EQ(PtWd[std::size_t(before.eye)].z, 150.0f) << "the old point stays";

    const ModelState state = CaptureModel();
    EXPECT_EQ(MoveCamr(0, &v), kTransformFailed);
    EXPECT_EQ(MoveCamr(2, &v), kTransformFailed);
    EXPECT_TRUE(CaptureModel() == state);
    // The eye now goes on to (100,100,190), where no point exists, so one must be appended. That
    // is the single growth expected, the camera block being fixed.
    EXPECT_EQ(
        ForEachGrowthFailure([&] { return MoveCamr(1, &v); }, [](int32_t r) { return r == kTransformDone; }),
        1);
}

} // namespace
