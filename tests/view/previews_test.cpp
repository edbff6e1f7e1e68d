// The navigation previews: what the 3D preview leaves out (invisible elements, holes), the boxes of
// the box-like objects, walks that would leave an object's run of mini-faces, the plan preview of
// a cone without height, and the axes of the result view with nothing selected.
#include "view/previews.h"

#include "../elementi/objt_testing.h"
#include "input/selection.h"
#include "platform/canvas.h"
#include "view/grid.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class PreviewTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        LookAtPlaneZ0(1000);
        View = 0;
        Grid = 0;
    }

    // The lines of the recorded preview drawn in cyan, the preview's colour for the model.
    static int CyanLines() {
        int lines = 0;
        bool cyan = false;
        for (const platform::DrawOp &op : WPic0->ops()) {
            if (op.kind == platform::OpKind::ForeColor)
                cyan = op.i[0] == 0 && op.i[1] == 0xFFFF && op.i[2] == 0xFFFF;
            if (op.kind == platform::OpKind::LineTo && cyan) ++lines;
        }
        return lines;
    }
    static int Texts(const std::string &text) {
        int n = 0;
        for (const platform::DrawOp &op : WPic0->ops())
            n += op.kind == platform::OpKind::DrawText && op.text == text;
        return n;
    }
};

TEST_F(PreviewTest, InvisibleElementsAreLeftOutAndHolesNeverDrawn) {
    const int32_t f = MakeSquareFace(-100, -100, 200);
    MakeHole(f, {Pt(-50, -50, 0), Pt(50, -50, 0), Pt(50, 50, 0), Pt(-50, 50, 0)});
    MakeLine(Pt(-300, 0, 0), Pt(300, 0, 0));
    Face[f].vis = 1;
    Lin_[NLin_].vis = 1;
    SpeedView();
    EXPECT_EQ(CyanLines(), 4 + 1); // the face's closed outline and the line, no hole
    Face[f].vis = 0;
    Lin_[NLin_].vis = 0;
    SpeedView();
    EXPECT_EQ(CyanLines(), 0);
}

TEST_F(PreviewTest, BoxLikeObjectsAreOneBoxOfTwelveEdges) {
    for (const int32_t type : {kObjtBox, kObjtTable, kObjtChair}) {
        ResetAllModelState();
        LookAtPlaneZ0(1000);
        ASSERT_NE(BuildAt(ObjtRecord(type, 100, 80, 60)), 0) << type;
        Objt[NObjt].vis = 1;
        SpeedView();
        EXPECT_EQ(CyanLines(), 12) << type;
    }
}

TEST_F(PreviewTest, AWalkThatWouldLeaveTheObjectsRunIsNotDrawn) {
    const int32_t o = BuildAt(CurvedRecord(kObjtSphere, 0, 0, 0, 100, 100, 100, 0, 360));
    ASSERT_NE(o, 0);
    Objt[o].vis = 1;
    SpeedView();
    const int whole = CyanLines();
    EXPECT_GT(whole, 0);
    // A record whose grid claims far more mini-faces than its run holds (a damaged file).
    Objt[o].nxy = 100000;
    Objt[o].nz = 100000;
    SpeedView();
    EXPECT_LT(CyanLines(), whole);
    Objt[o].nxy = -3;
    SpeedView();
    EXPECT_EQ(CyanLines(), 0);
}

TEST_F(PreviewTest, TheDevelopedConeWithoutHeightHasFiniteCorners) {
    OBJT cone = CurvedRecord(kObjtCone, 0, 0, 0, 100, 100, 0, 20, 90);
    cone.nxy = 8;
    cone.nz = 0;
    const int32_t o = MakeObjt(1);
    cone.mini = Objt[o].mini;
    cone.mend = Objt[o].mend;
    Objt[o] = cone;
    Select(kKindObjt, {o});
    View = kViewPlan;
    SpeedView();
    // The developed cone is a sector of the slant height beyond the inner radius (20 + 100 cm,
    // 60 pixels here) around the centre of the view, no corner lost to an undefined number.
    int lines = 0;
    for (const platform::DrawOp &op : WPic0->ops())
        if (op.kind == platform::OpKind::LineTo) {
            ++lines;
            EXPECT_NEAR(op.i[0], 300, 100);
            EXPECT_NEAR(op.i[1], 200, 100);
        }
    EXPECT_GT(lines, 8);
}

TEST_F(PreviewTest, TheResultViewWithNothingSelectedShowsTheLabelledAxes) {
    View = kViewResult;
    SpeedView();
    EXPECT_EQ(Texts("x") + Texts("y") + Texts("z"), 3);
    bool whiteErase = false;
    bool white = false;
    for (const platform::DrawOp &op : WPic0->ops()) {
        if (op.kind == platform::OpKind::BackColor)
            white = op.i[0] == 0xFFFF && op.i[1] == 0xFFFF && op.i[2] == 0xFFFF;
        if (op.kind == platform::OpKind::EraseRect) whiteErase = white;
    }
    EXPECT_TRUE(whiteErase);
}

TEST_F(PreviewTest, ThePlanPreviewOfASelectedFaceIsItsOutlineWithItsHoles) {
    const int32_t f = MakeSquareFace(-100, -100, 200);
    MakeHole(f, {Pt(-50, -50, 0), Pt(50, -50, 0), Pt(50, 50, 0), Pt(-50, 50, 0)});
    MakeSquareFace(300, 300, 100);
    Select(kKindFace, {f});
    View = kViewPlan;
    SpeedView();
    EXPECT_EQ(CyanLines(), 8);
}

} // namespace
