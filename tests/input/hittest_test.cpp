// Hit tests and region selection: the order of kinds, window versus crossing rectangles, Shift,
// groups, the luminaire switch, the XOR highlight and the spatial index of the click test.
#include "../elementi/model_fixture.h"

#include "fGraf3D/3dClipping.h"
#include "input/hittest.h"
#include "input/regions.h"
#include "platform/canvas.h"
#include "platform/region.h"

#include <random>

namespace {

class HitTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Model (x, y, 0) lies on pixel (300 + x / 2, 200 + y / 2).
        LookAtPlaneZ0(1000);
        grupON = 0;
    }

    static void Prepare() {
        for (int32_t i = 1; i <= NPunt; ++i) {
            const Point3D &w = PtWd[std::size_t(i)];
            Transform(w.x, w.y, w.z, &PtTr[std::size_t(i)]);
            ClipPt3D(&PtTr[std::size_t(i)], &Pt2D[std::size_t(i)]);
        }
        MakeRgns();
    }

    // A click at model point (x, y, 0): the empty rectangle one pixel down and right of the pixel
    // that is tested.
    static int32_t ClickAt(float x, float y) {
        Point3D e;
        Transform(x, y, 0, &e);
        Point p;
        ClipPt3D(&e, &p);
        Rect r{static_cast<int16_t>(p.v + 1), static_cast<int16_t>(p.h + 1), static_cast<int16_t>(p.v + 1),
               static_cast<int16_t>(p.h + 1)};
        return FindRgn(&r);
    }
    static bool SamePixels(const platform::ImagePixels &a, const platform::ImagePixels &b) {
        if (a.width != b.width || a.height != b.height) return false;
        for (std::size_t k = 0; k < a.pixels.size(); ++k)
            if (a.pixels[k].red != b.pixels[k].red || a.pixels[k].green != b.pixels[k].green ||
                a.pixels[k].blue != b.pixels[k].blue)
                return false;
        return true;
    }
    static int32_t DragBand(int16_t left, int16_t top, int16_t right, int16_t bottom) {
        Rect r{top, left, bottom, right};
        return FindRgn(&r);
    }
};

TEST_F(HitTest, AClickTakesTheFirstKindInSearchOrderAndTheHighestNumber) {
    const int32_t low = MakeSquareFace(-200, -200, 400);
    const int32_t high = MakeSquareFace(-100, -100, 200);
    const int32_t line = MakeLine(Pt(-300, 50, 0), Pt(300, 50, 0));
    Prepare();

    // Two faces under the point: the higher number.
    EXPECT_EQ(ClickAt(0, -40), 1);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{high});
    // A line over the faces: only the line.
    EXPECT_EQ(ClickAt(0, 50), 1);
    EXPECT_EQ(Selected(kKindLine), std::vector<int32_t>{line});
    EXPECT_EQ(ActiveCount(kKindFace), 0) << "a click without Shift first clears";
    // Only the lower face under the point.
    EXPECT_EQ(ClickAt(150, -150), 1);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{low});
    // Empty space: the selection is cleared, nothing selected.
    EXPECT_EQ(ClickAt(550, 350), 0);
    EXPECT_EQ(TotalSelected(), 0);
}

TEST_F(HitTest, ShiftExtendsAndReducesTheSelection) {
    const int32_t a = MakeSquareFace(-200, -200, 100);
    const int32_t b = MakeSquareFace(100, 100, 100);
    Prepare();
    ClickAt(-150, -150);
    platform::inject::holdKeys(kKeyMaskShift);
    ClickAt(150, 150);
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{a, b}));
    EXPECT_EQ(ClickAt(500, 300), 0);
    EXPECT_EQ(Selected(kKindFace), (std::vector<int32_t>{a, b})) << "Shift on empty space changes nothing";
    EXPECT_EQ(ClickAt(-150, -150), 0);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{b});
}

TEST_F(HitTest, ShiftClickOnASelectedElementDeselectsItAndTakesTheNextUnselectedOne) {
    const int32_t low = MakeSquareFace(-200, -200, 400);
    const int32_t high = MakeSquareFace(-100, -100, 200);
    Prepare();
    ClickAt(0, 0);
    ASSERT_EQ(Selected(kKindFace), std::vector<int32_t>{high});
    platform::inject::holdKeys(kKeyMaskShift);
    EXPECT_EQ(ClickAt(0, 0), 1);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{low});
}

TEST_F(HitTest, WindowSelectionNeedsTheWholeBoundsInsideCrossingAnyOverlap) {
    const int32_t inside = MakeSquareFace(-100, -100, 100); // pixels h 250..300, v 150..200
    const int32_t across = MakeSquareFace(0, 0, 300);       // pixels h 300..450, v 200..350
    Prepare();
    struct Case {
        const char *name;
        uint32_t keys;
        Rect band; // top, left, bottom, right
        std::vector<int32_t> faces;
    } cases[] = {
        {"window around the first face", 0, {140, 240, 210, 310}, {inside}},
        {"window touching the bounds is not strictly around them", 0, {149, 249, 201, 301}, {}},
        {"crossing takes both", kKeyMaskCommand, {140, 240, 210, 310}, {across, inside}},
        {"crossing of a corner", kKeyMaskCommand, {340, 440, 360, 460}, {across}},
    };
    for (const Case &c : cases) {
        platform::inject::holdKeys(c.keys);
        Rect r = c.band;
        FindRgn(&r);
        EXPECT_EQ(Selected(kKindFace), c.faces) << c.name;
        platform::inject::holdKeys(0);
        ClickAt(900, 900); // clears
    }
}

TEST_F(HitTest, RectInRectIsStrictOnEverySide) {
    const Rect outer{10, 10, 100, 100};
    struct Case {
        Rect inner;
        int32_t expected;
    } cases[] = {{{11, 11, 99, 99}, 1},
                 {{10, 11, 99, 99}, 0},
                 {{11, 10, 99, 99}, 0},
                 {{11, 11, 100, 99}, 0},
                 {{11, 11, 99, 100}, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(RectInRect(&c.inner, &outer), c.expected) << c.inner.top << " " << c.inner.left;
}

TEST_F(HitTest, LuminairesComeFirstAndAreTakenByAnyOfTheirPoints) {
    const int32_t f = MakeSquareFace(300, -200, 400); // under the luminaire's points (500, 0)
    const int32_t s = MakeSorg(1);
    Sorg[s].vis = 1;
    Prepare();
    // Its points take a click only exactly at their pixel.
    const Point p = Pt2D[std::size_t(Sorg[s].Bn0)];
    Rect beside{static_cast<int16_t>(p.v + 1), static_cast<int16_t>(p.h + 1), static_cast<int16_t>(p.v + 1),
                static_cast<int16_t>(p.h + 1)};
    EXPECT_EQ(FindRgn(&beside), 1);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{f});
    Rect click{p.v, p.h, p.v, p.h};
    EXPECT_EQ(FindRgn(&click), 1);
    EXPECT_EQ(Selected(kKindSorg), std::vector<int32_t>{s});
    EXPECT_EQ(ActiveCount(kKindFace), 0);
    ClickAt(350, 150);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{f});
}

TEST_F(HitTest, CommandShiftWithARectangleSwitchesLuminairesAndSelectsNothing) {
    ASSERT_EQ(Undo_Startup(testing::TempDir()), noErr);
    const int32_t a = MakeSorg(1), b = MakeSorg(1);
    Sorg[a].vis = Sorg[b].vis = 1;
    Sorg[a].on = 1;
    Sorg[b].on = 0;
    MakeSquareFace(-100, -100, 50);
    Prepare();
    platform::inject::holdKeys(kKeyMaskCommand | kKeyMaskShift);
    EXPECT_EQ(DragBand(0, 0, 599, 399), 1);
    EXPECT_EQ(Sorg[a].on, 0);
    EXPECT_EQ(Sorg[b].on, 1);
    EXPECT_EQ(TotalSelected(), 0);
    // No luminaire under the rectangle: the other kinds, in crossing mode.
    EXPECT_EQ(DragBand(240, 140, 260, 160), 0);
    EXPECT_EQ(ActiveCount(kKindFace), 1);
    Undo_Reset();
}

TEST_F(HitTest, InGroupModeAClickSelectsTheMemberAndItsGroup) {
    const int32_t f = MakeSquareFace(-100, -100, 200);
    const int32_t l = MakeLine(Pt(300, -300, 0), Pt(300, 300, 0));
    const int32_t g = MakeGroup({{kKindFace, f}, {kKindLine, l}});
    grupON = 1;
    Prepare();
    ClickAt(0, 0);
    EXPECT_EQ(Selected(kKindFace), std::vector<int32_t>{f});
    EXPECT_EQ(Selected(kKindGrup), std::vector<int32_t>{g});
    EXPECT_EQ(TotalSelected(), 2) << "a double click then opens no dialog";
}

TEST_F(HitTest, TheHighlightFlippedTwiceRestoresThePixels) {
    const int32_t f = MakeSquareFace(-100, -100, 200);
    const int32_t l = MakeLine(Pt(300, -300, 0), Pt(300, 300, 0));
    const int32_t o = MakeObjt(2);
    const int32_t p = MakePlin({Pt(-500, 300, 0), Pt(-400, 350, 0), Pt(-300, 300, 0)});
    const int32_t s = MakeSorg(1);
    Objt[o].vis = Sorg[s].vis = 1;
    Objt[o].user = 1;
    Sorg[s].sym = 3;
    Prepare();
    Select(kKindFace, {f});
    Select(kKindLine, {l});
    Select(kKindObjt, {o});
    Select(kKindPlin, {p});
    Select(kKindSorg, {s});

    platform::RasterCanvas canvas(600, 400);
    canvas.foreColor(RGBColor{0x1234, 0x5678, 0x9ABC});
    canvas.paintRect(Rect{100, 100, 300, 500});
    const platform::ImagePixels before = canvas.pixels();
    platform::CurrentCanvasScope scope(canvas);
    SelectRgn(0, 0);
    const platform::ImagePixels shown = canvas.pixels();
    EXPECT_FALSE(SamePixels(shown, before)) << "the highlight shows";
    const Point centre = Pt2D[std::size_t(Face[f].vertices[1])];
    EXPECT_NE(canvas.pixel(centre.h + 10, centre.v + 10).red, 0x1212) << "the face's region is flipped";
    SelectRgn(0, 0);
    EXPECT_TRUE(SamePixels(canvas.pixels(), before));
    EXPECT_EQ(canvas.mode(), platform::PenMode::Copy) << "the pen is given back";
}

TEST_F(HitTest, TheIndexGivesTheScansAnswer) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-700, 700), size(5, 150);
    for (int k = 0; k < 300; ++k)
        MakeSquareFace(pos(rng), pos(rng) * 0.7f, size(rng));
    for (int k = 0; k < 60; ++k)
        MakeLine(Pt(pos(rng), pos(rng), 0), Pt(pos(rng), pos(rng), 0));
    for (int k = 1; k <= NFace; k += 7)
        Face[k].vis = 0;
    Prepare();
    auto agree = [](const char *when) {
        for (int16_t v = -5; v < 410; v += 3)
            for (int16_t h = -5; h < 610; h += 3)
                for (int32_t kind : {kKindFace, kKindLine}) {
                    const int32_t first = HitRegionBelowScan(kind, h, v, 0);
                    ASSERT_EQ(HitRegionBelow(kind, h, v, 0), first) << when << " " << h << "," << v;
                    if (first > 1) {
                        ASSERT_EQ(HitRegionBelow(kind, h, v, first), HitRegionBelowScan(kind, h, v, first))
                            << when << " below " << first;
                    }
                }
    };
    agree("first build");
    // A change of the regions, of the tables or of the visibility is seen by the next click.
    KillFace(NFace / 2);
    Prepare();
    agree("after a deletion");
    for (int32_t i = 1; i <= NFace; ++i)
        PtWd[std::size_t(Face[i].vertices[1])].x += 40;
    Prepare();
    agree("after the points moved");
    Face[3].vis = 0;
    agree("after a face was hidden");
}

} // namespace
