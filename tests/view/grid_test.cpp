// The reference grid: which grid lines are drawn for a grid extent and spacing (ends cut towards
// zero, every fifth line, a reversed range, unusable settings), the global axes or their corner
// icon, the user coordinate system's axes, ViewUCS left as it was, and the vector twin drawing the
// same lines as floats with its own widths and colours.
#include "../elementi/model_fixture.h"
#include "view_testing.h"

#include "platform/canvas.h"
#include "view/grid.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <set>

namespace {

// Palette slot given to the grid. No axis colour matches it, so a segment's colour is enough to
// tell a grid line from an axis.
constexpr int32_t kGridIndex = 5;

// Each test draws through the global drawing state into a recording canvas, then picks segments
// out of the record by colour and compares their pixel ends.
class GridTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Griglia takes no canvas argument and draws on the current one, so this must be set
        // before any test calls it.
        platform::setCurrentCanvas(&canvas);
        // Model (x, y, 0) at pixel (300 + x / 10, 200 + y / 10).
        LookAtPlaneZ0(5000);
        // Slot 5 becomes (1280, 0x1000, 0x2000), unlike the pure green, pure red and black that
        // the tests look up as axes.
        for (int k = 0; k < 256; ++k)
            PaletR[k] = RGBColor{uint16_t(k * 256), 0x1000, 0x2000};
        GridColor = kGridIndex;
        // The grid spacing in model units: 100 units are 10 pixels in this view.
        snap[1] = 100;
        SetRange(-500, -300, 1000, 700);
        SetViewUCS(&ViewUCS);
    }
    void TearDown() override {
        // The canvas is a member and dies with the fixture, so the global pointer to it is dropped
        // first.
        platform::setCurrentCanvas(nullptr);
        ModelTest::TearDown();
    }
    static void SetRange(float x0, float y0, float x1, float y1) {
        GridR[0] = x0, GridR[1] = y0, GridR[2] = x1, GridR[3] = y1;
    }
    // Pixel columns of the grid lines along Y and pixel rows of those along X.
    void GridLines(std::set<int> *columns, std::set<int> *rows) const {
        // Sets drop duplicates, so the result tells where lines lie, not how often each was drawn.
        for (const DrawnSegment &s : SegmentsIn(canvas, PaletR[kGridIndex])) {
            if (s.a.h == s.b.h) columns->insert(s.a.h);
            if (s.a.v == s.b.v) rows->insert(s.a.v);
        }
    }
    // Includes `last` when a step lands on it, and is empty when `first` is greater. The step must
    // be positive or the loop would not advance.
    static std::set<int> Steps(int first, int last, int step) {
        std::set<int> out;
        for (int v = first; v <= last; v += step)
            out.insert(v);
        return out;
    }
    // Rect takes top, left, bottom, right: the canvas is 600 wide and 400 high, which puts its
    // centre at (300, 200).
    platform::DisplayList canvas{Rect{0, 0, 400, 600}};
};

// x from -500 to 1000 gives columns 250 to 400. With -1, the fifth lines are counted from the
// first line and not from zero: y = -300, 200 and 700 give rows 170, 220 and 270. The range -950
// to 950 is cut to -900 to 900, hence columns 210 to 390. A reversed x range loses its columns but
// keeps its rows.
TEST_F(GridTest, LinesForExtentAndSpacing) {
    const struct {
        const char *what;
        int32_t grid;
        float x0, y0, x1, y1, spacing;
        std::set<int> columns, rows;
    } cases[] = {
        {"every line", 1, -500, -300, 1000, 700, 100, Steps(250, 400, 10), Steps(170, 270, 10)},
        {"every fifth line", -1, -500, -300, 1000, 700, 100, {250, 300, 350, 400}, {170, 220, 270}},
        {"ends cut towards zero", 1, -950, -300, 950, 700, 100, Steps(210, 390, 10), Steps(170, 270, 10)},
        {"grid off", 0, -500, -300, 1000, 700, 100, {}, {}},
        {"reversed x range", 1, -500, -300, -600, 700, 100, {}, Steps(170, 270, 10)},
        {"no spacing", 1, -500, -300, 1000, 700, 0, {}, {}},
        {"negative spacing", 1, -500, -300, 1000, 700, -100, {}, {}},
        {"more lines than a view can use", 1, -1e7f, -300, 1e7f, 700, 1, {}, {}},
        {"a range that is not a number", 1, NAN, -300, 1000, 700, 100, {}, {}},
    };
    for (const auto &c : cases) {
        // The display list accumulates, so without this a case would also see the lines of the
        // cases before it.
        canvas.clear();
        SetRange(c.x0, c.y0, c.x1, c.y1);
        snap[1] = c.spacing;
        Griglia(c.grid);
        std::set<int> columns, rows;
        GridLines(&columns, &rows);
        EXPECT_EQ(columns, c.columns) << c.what;
        // Rows are compared only for a usable spacing and x range; for the last four cases the
        // columns alone are checked.
        if (c.spacing > 0 && std::isfinite(c.x0) && c.x1 - c.x0 < 1e6f) {
            EXPECT_EQ(rows, c.rows) << c.what;
        }
    }
}

TEST_F(GridTest, AxesAtTheOriginOrInTheCorner) {
    Griglia(0);
    EXPECT_TRUE(SegmentsIn(canvas, PaletR[kGridIndex]).empty());
    const std::vector<DrawnSegment> axes = SegmentsIn(canvas, RGBColor{0, 0xFFFF, 0});
    // Asserted, not just expected, because axes[0] is indexed below.
    ASSERT_EQ(axes.size(), 3u) << "the global axes, no corner icon with the origin in view";
    for (const DrawnSegment &s : axes) {
        EXPECT_TRUE(s.a.h == 300 && s.a.v == 200);
        EXPECT_EQ(s.penWidth, 2);
    }
    EXPECT_TRUE(axes[0].b.h == 350 && axes[0].b.v == 200) << "X: 50 pixels along the view's x";
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"X", "Y", "Z"}));
    EXPECT_TRUE(SegmentsIn(canvas, RGBColor{0xFFFF, 0, 0}).empty()) << "no user axes in the world frame";

    // The origin out of view: only the corner icon, 25 pixels long with a thin pen.
    canvas.clear();
    // At 10 units to the pixel this pan moves the origin about 10000 pixels sideways, far off a
    // canvas 600 wide. Set3DSpace has to follow for the changed port to take effect.
    thePort3D.eyeIN.x = 1e5f;
    Set3DSpace(&thePort3D);
    Griglia(0);
    const std::vector<DrawnSegment> icon = SegmentsIn(canvas, RGBColor{0, 0xFFFF, 0});
    ASSERT_EQ(icon.size(), 3u);
    EXPECT_TRUE(icon[0].a.h == 30 && icon[0].a.v == 30 && icon[0].b.h == 55 && icon[0].penWidth == 1);
    EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"x", "y", "z"}));
}

TEST_F(GridTest, UserAxesAndViewUCSLeftAsItWas) {
    World.OX = 100; // a user frame whose origin lies at model (100, 0, 0)
    ucsN = -1;
    SetViewUCS(&ViewUCS);
    // Taken after SetViewUCS has set the frame up for the moved World, so the byte comparison
    // below shows only what Griglia itself changed.
    Sys3D before = ViewUCS;
    Griglia(1);
    EXPECT_EQ(std::memcmp(&before, &ViewUCS, sizeof before), 0);
    const std::vector<DrawnSegment> user = SegmentsIn(canvas, RGBColor{0xFFFF, 0, 0});
    ASSERT_EQ(user.size(), 3u);
    // The user origin lies at 300 + 100 / 10 = 310, and 200 units further along x is 330.
    EXPECT_TRUE(user[0].a.h == 310 && user[0].a.v == 200 && user[0].b.h == 330) << "200 cm along x";
    EXPECT_EQ(user[0].penWidth, 2);

    BWdrawing = 1;
    canvas.clear();
    Griglia(1);
    EXPECT_TRUE(SegmentsIn(canvas, RGBColor{0xFFFF, 0, 0}).empty());
    EXPECT_TRUE(SegmentsIn(canvas, PaletR[kGridIndex]).empty());
    // 16 columns, 11 rows, three global axes and three user axes, all now black; no corner icon,
    // as the origin is in view.
    EXPECT_EQ(SegmentsIn(canvas, RGBColor{0, 0, 0}).size(), 16u + 11u + 3u + 3u);
}

// The vector twin draws every line of the pixel drawing, as unrounded floats.
TEST_F(GridTest, VectorTwinDrawsTheSameLines) {
    World.OX = 100;
    ucsN = -1;
    Griglia(1);
    std::vector<DrawnSegment> pixel = Segments(canvas);

    platform::DisplayList pdf{Rect{0, 0, 400, 600}};
    qzDrawGrid(pdf, 1);
    std::vector<std::pair<float, float>> starts, ends;
    std::vector<double> widths;
    double width = 1;
    float x = 0, y = 0;
    // Replays the record: each line takes the last MoveTo as its start and the line width in force
    // when it is added.
    for (const platform::DrawOp &op : pdf.ops()) {
        if (op.kind == platform::OpKind::LineWidth) width = op.f[0];
        if (op.kind == platform::OpKind::PathMoveTo) x = op.f[0], y = op.f[1];
        if (op.kind == platform::OpKind::PathLineTo) {
            starts.emplace_back(x, y);
            ends.emplace_back(op.f[0], op.f[1]);
            widths.push_back(width);
        }
    }
    ASSERT_EQ(starts.size(), pixel.size());
    for (std::size_t k = 0; k < pixel.size(); ++k) {
        // Compared index by index, so both drawings must also keep the same order. Truncating the
        // float must give the pixel drawing's integer.
        EXPECT_EQ(int(std::trunc(starts[k].first)), pixel[k].a.h) << k;
        EXPECT_EQ(int(std::trunc(ends[k].second)), pixel[k].b.v) << k;
        // The first 27 segments are the 16 + 11 grid lines; the six axes follow with the wider
        // pen.
        EXPECT_EQ(widths[k], k < 27 ? 0.5 : 1.5) << k;
    }
    EXPECT_EQ(CountOps(pdf, platform::OpKind::StrokePath), pixel.size());
    EXPECT_EQ(CountOps(pdf, platform::OpKind::ClipRect), 0u);
    EXPECT_EQ(CountOps(pdf, platform::OpKind::ClipToRect), 0u);
    EXPECT_EQ(Texts(pdf), (std::vector<std::string>{"X", "Y", "Z", "x", "y", "z"}));
    EXPECT_NE(pdf.dump().find("strokeColor 1 0 0 1\n"), std::string::npos);

    // Black and white: grey lines, grey axes.
    BWdrawing = 1;
    // The coloured drawing must go first, or its green strokes would still be found in the dump
    // below.
    pdf.clear();
    qzDrawGrid(pdf, 1);
    const std::string dump = pdf.dump();
    EXPECT_NE(dump.find("strokeColor 0.5 0.5 0.5 1\n"), std::string::npos);
    EXPECT_NE(dump.find("strokeColor 0.7 0.7 0.7 1\n"), std::string::npos);
    EXPECT_EQ(dump.find("strokeColor 0 1 0 1\n"), std::string::npos);
}

} // namespace
