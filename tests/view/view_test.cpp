// The redraw pipeline: the depth range and the section plane, the viewing sides, the port of each
// mode, the plan orientation, the result view's flags, the cached pictures (recorded, cropped,
// replayed on update, refreshed from the window's pixels) and the window layout.
#include "../elementi/model_fixture.h"
#include "view_testing.h"

#include "input/visibility.h"
#include "platform/canvas.h"
#include "results/modemap.h"
#include "shell/document.h"
#include "shell/mainwindow.h"
#include "view/grid.h"
#include "view/view.h"

#include <cstring>

namespace {

constexpr Rect kViewRect{0, 0, 400, 600};

class ViewTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setCurrentCanvas(&window);
        LookAtPlaneZ0(1000);
        thePort3D3 = thePort3D;
        thePort3D0 = thePort3D;
        thePort3D0.parallel = 1;
        for (int k = 0; k < 256; ++k)
            PaletR[k] = RGBColor{uint16_t(k * 256), uint16_t(k * 257), uint16_t(0x8000)};
    }
    void TearDown() override {
        platform::setCurrentCanvas(nullptr);
        ModelTest::TearDown();
    }

    // A square face of side s at depth z (model z; view depth z + 1000) in palette colour col.
    static int32_t FaceAt(float x, float y, float z, float s, int32_t col) {
        const int32_t f = MakeFace({Pt(x, y, z), Pt(x + s, y, z), Pt(x + s, y + s, z), Pt(x, y + s, z)});
        Face[f].colUP = Face[f].colDN = col;
        return f;
    }

    static void SetSlider(int32_t value) { Sscr.value = value; }

    platform::DisplayList window{kViewRect};
};

TEST_F(ViewTest, DepthRangeOfAnEmptyModelFollowsTheSlider) {
    const struct {
        int32_t slider;
        float clipNear;
    } cases[] = {{1000, -100}, {0, 100}, {500, 0}, {250, 50}};
    for (const auto &c : cases) {
        SetSlider(c.slider);
        EXPECT_EQ(PrepareView(), 1);
        EXPECT_EQ(SezMin, -100.0f);
        EXPECT_EQ(SezMax, 100.0f);
        EXPECT_FLOAT_EQ(ClipNear, c.clipNear) << "slider " << c.slider;
        EXPECT_EQ(thePort3D.near, ClipNear);
    }
}

TEST_F(ViewTest, DepthRangeOfTheVisiblePoints) {
    // View depth is model z + 1000: points at depths -1000 and -500, and a hidden one at 6000.
    const int32_t a = Pt(0, 0, -2000), b = Pt(10, 0, -1500), hidden = Pt(0, 0, 5000);
    PtON[std::size_t(a)] = PtON[std::size_t(b)] = kPtSnap;
    PtON[std::size_t(hidden)] = kPtHidden;
    SetSlider(0);
    PrepareView();
    EXPECT_FLOAT_EQ(SezMax, -490.0f);
    EXPECT_FLOAT_EQ(SezMin, -1010.0f);
    EXPECT_FLOAT_EQ(ClipNear, SezMax) << "the slider at its minimum puts the section at the far end";
    EXPECT_FLOAT_EQ(PtTr[std::size_t(b)].z, -500.0f);
    EXPECT_EQ(Pt2D[std::size_t(a)].h, 300);
}

TEST_F(ViewTest, ModelWithNoVisiblePointTakesTheEmptyRange) {
    Pt(0, 0, 0);
    Pt(50, 0, 0);
    std::fill(PtON.begin(), PtON.end(), kPtHidden);
    for (int32_t slider : {0, 1000}) {
        SetSlider(slider);
        PrepareView();
        EXPECT_EQ(SezMin, -100.0f);
        EXPECT_EQ(SezMax, 100.0f);
        EXPECT_TRUE(std::isfinite(ClipNear));
    }
}

TEST_F(ViewTest, ViewingSidesOfFacesAndMiniFaces) {
    // The eye sits at model (0, 0, -1000). Two windings of a square in z = 0 face opposite ways;
    // the plane x = 0 holds the eye.
    const int32_t up = MakeFace({Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0), Pt(0, 100, 0)});
    const int32_t down = MakeFace({Pt(0, 0, 0), Pt(0, 100, 0), Pt(100, 100, 0), Pt(100, 0, 0)});
    const int32_t edge = MakeFace({Pt(0, 0, 0), Pt(0, 100, 0), Pt(0, 100, 100), Pt(0, 0, 100)});
    const int32_t shown = MakeObjt(2), hiddenObjt = MakeObjt(1, 1);
    SetLayerBit(1, false);
    MaskLayerZone();
    for (int32_t m = 1; m <= NMini; ++m)
        Mini[m].side = 7;
    PrepareView();
    EXPECT_EQ(Face[up].side, -Face[down].side);
    EXPECT_NE(Face[up].side, 0);
    EXPECT_EQ(Face[edge].side, 0);
    // The mini-faces lie in planes z = m with their normal along +z: the eye is below them.
    for (int32_t m = Objt[shown].mini; m <= Objt[shown].mend; ++m)
        EXPECT_EQ(Mini[m].side, -1);
    EXPECT_EQ(Mini[Objt[hiddenObjt].mini].side, 7) << "a hidden owner's mini-faces are left alone";
}

TEST_F(ViewTest, EachModeKeepsItsPort) {
    thePort3D0.zoom = 300;
    DrawView(0, 1);
    thePort3D.zoom = 800; // zoom and pan the 3D view
    thePort3D.eyeIN.x = 30;
    DrawView(kViewPlan, 1);
    EXPECT_EQ(thePort3D.zoom, 300);
    thePort3D.zoom = 200; // and the plan
    thePort3D.eyeIN.x = -40;
    DrawView(0, 1);
    EXPECT_EQ(thePort3D.zoom, 800);
    EXPECT_EQ(thePort3D.eyeIN.x, 30);
    DrawView(kViewPlan, 1);
    EXPECT_EQ(thePort3D.zoom, 200);
    EXPECT_EQ(thePort3D.eyeIN.x, -40);
    // The result view shares the plan's port.
    DrawView(kViewResult, 1);
    EXPECT_EQ(thePort3D.zoom, 200);
    EXPECT_EQ(thePort3D.eyeIN.x, -40);
}

TEST_F(ViewTest, PlanOrientationByMirrorAndQuarterTurn) {
    const struct {
        int32_t bits;
        Point3D x, y, z;
    } cases[] = {
        {0, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {kViewQuarterTurn, {0, -1, 0}, {-1, 0, 0}, {0, 0, -1}},
        {kViewOtherSide, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
        {kViewOtherSide | kViewQuarterTurn, {0, 1, 0}, {-1, 0, 0}, {0, 0, -1}},
    };
    thePort3D0.eyeIN.z = -700;
    for (const auto &c : cases) {
        DrawView(kViewPlan | c.bits, 0);
        const Sys3D &s = thePort3D.sys;
        EXPECT_TRUE(s.XX == c.x.x && s.XY == c.x.y && s.XZ == c.x.z) << c.bits;
        EXPECT_TRUE(s.YX == c.y.x && s.YY == c.y.y && s.YZ == c.y.z) << c.bits;
        EXPECT_TRUE(s.ZX == c.z.x && s.ZY == c.z.y && s.ZZ == c.z.z) << c.bits;
        EXPECT_EQ(thePort3D.eyeIN.z, 700) << "the eye distance loses its sign";
        EXPECT_EQ(View, kViewPlan | c.bits);
    }
    // Turning the plan, then mirroring it, as the commands do: toggle a bit and redraw.
    DrawView(kViewPlan, 1);
    View ^= kViewQuarterTurn;
    DrawView(View, 1);
    View ^= kViewOtherSide;
    DrawView(View, 1);
    EXPECT_TRUE(thePort3D.sys.XX == 0 && thePort3D.sys.XY == 1);
    EXPECT_TRUE(thePort3D.sys.YX == -1 && thePort3D.sys.YY == 0);
}

TEST_F(ViewTest, ResultViewFlagsFollowTheSelectedSurface) {
    const struct {
        const char *what;
        int32_t faceUse;    // face use of the one selected face; 0x7fff: an object is selected
        int32_t objectUser; // user word of the selected object
        int32_t flags, expected;
        uint32_t map, expectedMap;
    } cases[] = {
        {"down side of a face", -1, 0, 0x08, 0x18, 5, 5},
        {"positive use", 3, 0, 0x18, 0x08, 5, 5},
        {"calculation grid, painted", 1, 0, 0x0A, 0x28, 5, 1},
        {"second grid kind", 2, 0, 0x18, 0x08, 4, 0},
        {"object seen from below", 0x7fff, 0x0003FFFF, 0x08, 0x18, 5, 5},
        {"object of positive use", 0x7fff, 0x7FFF0008, 0x18, 0x08, 5, 5},
    };
    for (const auto &c : cases) {
        ResetAllModelState();
        LookAtPlaneZ0(1000);
        thePort3D0 = thePort3D3 = thePort3D;
        if (c.faceUse != 0x7fff) {
            const int32_t f = FaceAt(0, 0, 0, 100, 3);
            Face[f].user = c.faceUse;
            Select(kKindFace, {f});
        } else {
            const int32_t o = MakeObjt(1);
            Objt[o].user = c.objectUser;
            Select(kKindObjt, {o});
        }
        ModeMap[0] = c.map;
        DrawView(c.flags, 1);
        EXPECT_EQ(View, c.expected) << c.what;
        EXPECT_EQ(ModeMap[0], c.expectedMap) << c.what;
    }
}

TEST_F(ViewTest, ResultViewOfTwoSurfacesKeepsItsFlags) {
    const int32_t a = FaceAt(0, 0, 0, 100, 3), b = FaceAt(200, 0, 0, 100, 3);
    Face[a].user = -1;
    Face[b].user = 1;
    Select(kKindFace, {a, b});
    ModeMap[0] = 5;
    DrawView(kViewResult | kViewPaintedResults, 1);
    EXPECT_EQ(View, kViewResult | kViewPaintedResults);
    EXPECT_EQ(ModeMap[0], 5u);
}

TEST_F(ViewTest, ResultViewNormalisesTheDisplayWordsToItsSurface) {
    const int32_t road = FaceAt(0, 0, 0, 100, 3);
    Face[road].user = 8;
    Select(kKindFace, {road});
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyCGI; // a quantity of calculation grids only
    DrawView(kViewResult, 1);
    EXPECT_EQ(ModeMap[kModeMapIsolines] & kQtyCGI, 0u);
}

TEST_F(ViewTest, SectionPlaneHidesWhatLiesInFrontOfIt) {
    // A near face at depth 500 and a far one at depth 1500: SezMin 490, SezMax 1510; the slider
    // half way puts the section plane at depth 1000, between them.
    FaceAt(-300, -300, -500, 100, 10);
    FaceAt(100, 100, 500, 100, 20);
    MaskLayerZone();
    SetSlider(500);
    DrawView(0, 1);
    ASSERT_TRUE(WPic0);
    EXPECT_FLOAT_EQ(ClipNear, 1000.0f);
    EXPECT_TRUE(SegmentsIn(*WPic0, PaletR[10]).empty()) << "the near face lies in front of the section";
    EXPECT_EQ(SegmentsIn(*WPic0, PaletR[20]).size(), 4u);
    SetSlider(1000);
    DrawView(0, 1);
    EXPECT_EQ(SegmentsIn(*WPic0, PaletR[10]).size(), 4u);
}

TEST_F(ViewTest, TheRecordedPictureIsWhatTheWindowShows) {
    FaceAt(-100, -100, 0, 200, 10);
    MakeLine(Pt(-200, 0, 0), Pt(200, 0, 0));
    MaskLayerZone();
    Grid = 1;
    DrawView(0, 1);
    ASSERT_TRUE(WPic0);
    EXPECT_EQ(WPic0->portRect().right, kViewRect.right);
    EXPECT_FALSE(SegmentsIn(*WPic0, PaletR[10]).empty());
    // The window: its background erased, then the picture replayed.
    platform::DisplayList expected{kViewRect};
    expected.noClip();
    expected.penNormal();
    expected.backColor(PaletR[0]);
    expected.eraseRect(kViewRect);
    WPic0->replay(expected);
    EXPECT_EQ(window.dump(), expected.dump());

    // A second recording reuses the picture's storage and holds the new drawing only.
    const std::string first = WPic0->dump();
    const platform::DisplayList *storage = WPic0.get();
    MakeLine(Pt(-200, 50, 0), Pt(200, 50, 0), 1);
    MaskLayerZone();
    DrawView(0, 1);
    const std::string second = WPic0->dump();
    EXPECT_NE(second, first);
    EXPECT_EQ(second.find("clipRect"), 0u) << "the picture starts afresh";
    EXPECT_EQ(WPic0.get(), storage);
    SetLayerBit(1, false); // the new line hidden again
    MaskLayerZone();
    DrawView(0, 1);
    EXPECT_EQ(WPic0->dump(), first);
    expected.clear();
    expected.noClip();
    expected.penNormal();
    expected.backColor(PaletR[0]);
    expected.eraseRect(kViewRect);
    WPic0->replay(expected);

    // Without recording the same drawing goes straight to the window and the picture stays.
    const platform::DisplayList *kept = WPic0.get();
    window.clear();
    DrawView(0, 0);
    EXPECT_EQ(WPic0.get(), kept);
    EXPECT_EQ(window.dump(), expected.dump());
}

TEST_F(ViewTest, ThreeDViewBackgroundIsThePaletteColourUnlessBlackAndWhite) {
    BckgColor = 7;
    DrawView(0, 1);
    EXPECT_NE(window.dump().find("backColor 0700 0707 8000\neraseRect 0 0 400 600\n"), std::string::npos);
    window.clear();
    BWdrawing = 1;
    DrawView(0, 1);
    EXPECT_NE(window.dump().find("backColor ffff ffff ffff\neraseRect 0 0 400 600\n"), std::string::npos);
    window.clear();
    BWdrawing = 0;
    DrawView(kViewPlan, 1);
    EXPECT_NE(window.dump().find("backColor ffff ffff ffff\neraseRect 0 0 400 600\n"), std::string::npos);
}

TEST_F(ViewTest, PlanPictureIsCroppedToWhatItDrew) {
    DrawView(kViewPlan, 1); // the plan's axes icon at the origin, the view's centre
    ASSERT_TRUE(WPic1);
    const Rect drawn = WPic1->bounds(), frame = WPic1->portRect();
    ASSERT_LT(drawn.left, drawn.right);
    EXPECT_EQ(frame.left, drawn.left - 2);
    EXPECT_EQ(frame.top, drawn.top - 2);
    EXPECT_EQ(frame.bottom, drawn.bottom + 2);
    EXPECT_EQ(frame.right, drawn.right + 2 + 25);
    EXPECT_FALSE(WPic0) << "the plan records its own picture";

    // A plan that draws nothing (the origin out of view) keeps the whole view as its frame.
    thePort3D.eyeIN.x = 1e6f;
    DrawView(kViewPlan, 1);
    const Rect whole = WPic1->portRect();
    EXPECT_TRUE(whole.top == 0 && whole.left == 0 && whole.bottom == 400 && whole.right == 600);
}

TEST_F(ViewTest, UpdateReplaysThePictureOfTheMode) {
    EXPECT_EQ(UpdateMainWindow(), -5);
    EXPECT_EQ(CountOps(window, platform::OpKind::EraseRect), 1u);
    EXPECT_EQ(CountOps(window, platform::OpKind::LineTo), 0u) << "no picture yet";

    FaceAt(-100, -100, 0, 200, 10);
    MaskLayerZone();
    DrawView(0, 1);
    const std::string picture3D = WPic0->dump();

    // The plan before any plan picture exists replays the 3D picture.
    View = kViewPlan;
    window.clear();
    UpdateMainWindow();
    EXPECT_NE(window.dump().find(picture3D), std::string::npos);

    // While the OpenGL viewer is open the view is erased and nothing replayed.
    View = kViewOpenGL;
    window.clear();
    UpdateMainWindow();
    EXPECT_EQ(CountOps(window, platform::OpKind::LineTo), 0u);
    EXPECT_EQ(CountOps(window, platform::OpKind::EraseRect), 1u);

    // The plan's own picture once it exists; with both plan and result bits the result picture, as
    // the redraw draws the result view then.
    DrawView(kViewPlan, 1);
    DrawView(kViewResult, 1);
    ASSERT_TRUE(WPic1 && WPic2);
    View = kViewPlan;
    window.clear();
    UpdateMainWindow();
    EXPECT_NE(window.dump().find(WPic1->dump()), std::string::npos);
    View = kViewPlan | kViewResult;
    window.clear();
    UpdateMainWindow();
    EXPECT_EQ(window.dump().find(WPic1->dump()), std::string::npos);
    EXPECT_NE(window.dump().find(WPic2->dump()), std::string::npos);
}

TEST_F(ViewTest, UpdateOffscreenTakesTheWindowsPixels) {
    platform::RasterCanvas raster(600, 400);
    platform::setCurrentCanvas(&raster);
    raster.foreColor(RGBColor{0xFFFF, 0, 0});
    raster.paintRect(Rect{10, 20, 30, 60});
    UpdateOffscreen();
    ASSERT_TRUE(WPic0);
    EXPECT_EQ(CountOps(*WPic0, platform::OpKind::DrawImage), 1u);

    platform::RasterCanvas replayed(600, 400, RGBColor{0, 0, 0xFFFF});
    WPic0->replay(replayed);
    for (const Point p : {Point{15, 25}, Point{29, 59}, Point{100, 300}, Point{399, 599}})
        EXPECT_TRUE(SameColour(replayed.pixel(p.h, p.v), raster.pixel(p.h, p.v))) << p.h << " " << p.v;

    // A window without pixels of its own leaves the picture alone.
    const platform::DisplayList *kept = WPic0.get();
    platform::setCurrentCanvas(&window);
    UpdateOffscreen();
    EXPECT_EQ(WPic0.get(), kept);
}

TEST_F(ViewTest, UpdateOffscreenOutsideAPaintRecordsTheViewFromTheModel) {
    // A tool outside a paint has no canvas current: what it drew reached no window, so the
    // picture is recorded again and the window shows the changed model.
    platform::setCurrentCanvas(nullptr);
    WPic0.reset();
    UpdateOffscreen();
    ASSERT_TRUE(WPic0);
    EXPECT_EQ(CountOps(*WPic0, platform::OpKind::DrawImage), 0u) << "drawn from the model, not copied";
}

TEST_F(ViewTest, GrowMainWindowStaysOnTheDisplay) {
    ScrBound[0] = 0, ScrBound[1] = 0, ScrBound[2] = 1024, ScrBound[3] = 768;
    MainWindow_Place(Point{60, 40}, 600, 800); // content corner at h 40, v 60
    GrowMainWindow(5000, 5000);
    const int16_t width = 1024 - 40, height = 768 - 60;
    EXPECT_EQ(MainWindow_Content().width, width);
    EXPECT_EQ(MainWindow_Content().height, height);
    const Rect v = thePort3D3.vRect;
    EXPECT_TRUE(v.left == 0 && v.top == 0 && v.right == width - 15 && v.bottom == height - 15);
    EXPECT_EQ(thePort3D.vRect.right, width - 15);
    EXPECT_TRUE(Sscr.visible && Hscr.visible && Vscr.visible);
    EXPECT_TRUE(Sscr.bounds.left == 0 && Sscr.bounds.top == height - 15 && Sscr.bounds.right == 150);
    EXPECT_TRUE(Hscr.bounds.left == 150 && Hscr.bounds.right == width - 15 && Hscr.bounds.bottom == height);
    EXPECT_TRUE(Vscr.bounds.left == width - 15 && Vscr.bounds.top == 0 && Vscr.bounds.bottom == height - 15);

    GrowMainWindow(500, 700);
    EXPECT_EQ(MainWindow_Content().width, 700);
    EXPECT_EQ(MainWindow_Content().height, 500);
}

TEST_F(ViewTest, PointInputShowsTheModelView) {
    const struct {
        int32_t shown, expected;
    } cases[] = {{kViewPaintedResults, 0}, {kViewPlan, 0}, {kViewOutlined, kViewOutlined}};
    for (const auto &c : cases) {
        DrawView(c.shown, 1);
        ShowModelViewForInput();
        EXPECT_EQ(View, c.expected) << c.shown;
        EXPECT_EQ(thePort3D.zoom, thePort3D3.zoom);
    }
}

TEST_F(ViewTest, PlanRedrawLeavesTheWorldFrame) {
    const int32_t f = FaceAt(0, 0, 0, 100, 3);
    MaskLayerZone();
    Select(kKindFace, {f});
    DoUCS(1);
    ASSERT_NE(ucsN, 0);
    DrawView(kViewPlan, 1);
    EXPECT_EQ(ucsN, 0);
    const Sys3D identity{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&World, &identity, sizeof identity), 0);
}

} // namespace
