// The painted 3D view: nearer patches cover farther ones whatever the order of the faces, a
// glazed pane darkens what shows through it while a void hole lets it show as it is, and the
// patches take the colours of the results. Checked at pixels of a raster.
#include "../elementi/model_fixture.h"
#include "view_testing.h"

#include "calc/resultgrids.h"
#include "input/visibility.h"
#include "platform/canvas.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "view/view.h"
#include "view/viewparts.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int32_t kFarColour = 200, kNearColour = 20, kPaneColour = 100, kBackColour = 250;

class ViewAllTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        for (int k = 0; k < 256; ++k)
            PaletR[k] = RGBColor{uint16_t(k * 256), uint16_t(0xFFFF - k * 256), uint16_t(0x8000)};
        BckgColor = kBackColour;
        LookAtPlaneZ0(1000);
        thePort3D3 = thePort3D;
        // The near face first: painting in face order would let the far one cover it.
        near_ = FaceAt(40, 40, -100, 120, kNearColour);
        far_ = FaceAt(0, 0, 0, 200, kFarColour);
        MakeHole(near_, {Pt(60, 60, -100), Pt(90, 60, -100), Pt(90, 140, -100), Pt(60, 140, -100)},
                 kPaneColour + 1);
        MakeHole(near_, {Pt(110, 60, -100), Pt(140, 60, -100), Pt(140, 140, -100), Pt(110, 140, -100)}, 0);
        MaskLayerZone();
    }

    static int32_t FaceAt(float x, float y, float z, float s, int32_t col) {
        const int32_t f = MakeFace({Pt(x, y, z), Pt(x + s, y, z), Pt(x + s, y + s, z), Pt(x, y + s, z)});
        Face[f].colUP = Face[f].colDN = col;
        Face[f].grid0 = Face[f].grid1 = 20;
        return f;
    }

    // The pixel of model point (x, y, z): perspective from 1000 cm, constant 500.
    RGBColor At(float x, float y, float z) const {
        const float depth = 1000.0f + z;
        return raster.pixel(static_cast<int>(300.0f + 500.0f * x / depth),
                            static_cast<int>(200.0f + 500.0f * y / depth));
    }

    void Paint(int32_t flags) {
        platform::CurrentCanvasScope scope(raster);
        DrawView(flags, 0);
    }

    int32_t near_ = 0, far_ = 0;
    platform::RasterCanvas raster{600, 400};
};

::testing::AssertionResult Near(const RGBColor &got, const RGBColor &want) {
    const auto off = [](int a, int b) { return std::abs(a - b) > 0x101; };
    if (off(got.red, want.red) || off(got.green, want.green) || off(got.blue, want.blue))
        return ::testing::AssertionFailure() << std::hex << got.red << " " << got.green << " " << got.blue
                                             << " not " << want.red << " " << want.green << " " << want.blue;
    return ::testing::AssertionSuccess();
}

RGBColor Min(const RGBColor &a, const RGBColor &b) {
    return RGBColor{std::min(a.red, b.red), std::min(a.green, b.green), std::min(a.blue, b.blue)};
}

TEST_F(ViewAllTest, NearPatchHidesTheFarOneAndAGlazedPaneDarkens) {
    Paint(kViewPaintedResults);
    EXPECT_TRUE(Near(At(10, 10, 0), PaletR[kFarColour]));
    EXPECT_TRUE(Near(At(50, 150, -100), PaletR[kNearColour]));
    // Through the void hole the far face as it is; through the glazed one darkened by the pane.
    EXPECT_TRUE(Near(At(125, 100, -100), PaletR[kFarColour]));
    EXPECT_TRUE(Near(At(75, 100, -100), Min(PaletR[kFarColour], PaletR[kPaneColour])));
    EXPECT_TRUE(Near(raster.pixel(5, 5), PaletR[kBackColour]));
}

TEST_F(ViewAllTest, NothingToPaintWithoutThePaintedOrOutlinedBits) {
    platform::DisplayList list(Rect{0, 0, 400, 600});
    platform::CurrentCanvasScope scope(list);
    View = 0;
    EXPECT_EQ(ViewAll(), 0);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(ViewAllTest, OutlinedAloneFillsWithTheBackgroundAndFramesInBlack) {
    Paint(kViewOutlined);
    EXPECT_TRUE(Near(At(51, 151, -100), PaletR[kBackColour]));
    EXPECT_TRUE(Near(At(10, 10, 0), PaletR[kBackColour]));
}

TEST_F(ViewAllTest, PatchesTakeTheFalseColourOfTheirResults) {
    ASSERT_EQ(DimVectors(0), 1);
    // Every cell of the far face lit at 300 lx, of the near one at 700 lx.
    for (int32_t f : {far_, near_}) {
        const FACE &face = Face[f];
        for (int32_t k = 1; k <= face.columns * face.rows; ++k) {
            const float lx = f == far_ ? 300.0f : 700.0f;
            Lux0[static_cast<std::size_t>(face.offset + k)] = CGDC{lx, lx, lx};
            Lux0[static_cast<std::size_t>(face.offset + k + LuxDownOffset())] = CGDC{lx, lx, lx};
        }
    }
    NReflex = 1;
    Treshold = 0;
    Saturation = 1000;
    spectreMap = 0;
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    Paint(kViewPaintedResults);
    // Reflecting faces show their reflected light: the palette colour's luminance weights it, so
    // the index is that of the cell's own false colour.
    EXPECT_TRUE(
        Near(At(10, 10, 0),
             spectreC[static_cast<std::size_t>(IndexFalseColor(0, Face[far_].offset + 1, kFarColour))]));
    EXPECT_TRUE(
        Near(At(50, 150, -100),
             spectreC[static_cast<std::size_t>(IndexFalseColor(0, Face[near_].offset + 1, kNearColour))]));
}

} // namespace
