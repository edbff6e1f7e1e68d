// Drawing of lines, polylines and cameras on the recording canvas, checked as display-list dumps:
// palette colours and the black-and-white pens, the near section plane, dimension labels in the
// locale's decimal separator, element numbers, and colour numbers from files held to the palette.
#include "model_state.h"

#include "elementi/elemdraw.h"
#include "input/visibility.h"
#include "platform/canvas.h"
#include "support/strings.h"
#include "support/units.h"

#include <string>

namespace {

class DrawTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setCurrentCanvas(&canvas);
        // A plan view: the model point (x, y, 0) lies at pixel (300 + x, 200 + y), depth 1000.
        thePort3D.eyeIN = {0, 0, 1000};
        InitGraf3D(&thePort3D);
        thePort3D.parallel = 1;
        Set3DSpace(&thePort3D);
        for (int k = 0; k < 256; ++k)
            PaletR[k] = RGBColor{uint16_t(k * 256), uint16_t(k * 256), uint16_t(k * 256)};
        BckgColor = 3;
    }
    void TearDown() override {
        platform::setCurrentCanvas(nullptr);
        ModelTest::TearDown();
    }
    // Shows the model and returns what draw() records.
    std::string Dump(const std::function<void()> &draw) {
        MaskLayerZone();
        PrepareView();
        canvas.clear();
        draw();
        return canvas.dump();
    }
    static bool Has(const std::string &dump, const std::string &line) {
        return dump.find(line + "\n") != std::string::npos;
    }
    platform::DisplayList canvas{Rect{0, 0, 400, 600}};
};

TEST_F(DrawTest, LineInPaletteColourAndBlackAndWhite) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(100, 50, 0), 0, kLineTypeCable);
    Lin_[l].col = 6; // palette entry 5
    Lin_[l].thick = 0x00020002;
    EXPECT_EQ(Dump([] { DrawLine(0); }), "penSize 1 1\n"
                                         "penMode copy\n"
                                         "penSize 2 2\n"
                                         "backColor 0300 0300 0300\n"
                                         "foreColor 0500 0500 0500\n"
                                         "moveTo 300 200\n"
                                         "lineTo 400 250\n"
                                         "penSize 1 1\n"
                                         "foreColor 0000 0000 0000\n"
                                         "backColor ffff ffff ffff\n");
    BWdrawing = 2;
    std::string d = Dump([=] { DrawLine(l); });
    EXPECT_TRUE(Has(d, "foreColor ffff 0000 0000")) << "a cable is red\n" << d;
    EXPECT_TRUE(Has(d, "backColor ffff ffff ffff")) << d;
    Lin_[l].type = 0;
    d = Dump([=] { DrawLine(l); });
    EXPECT_TRUE(Has(d, "foreColor 0000 0000 0000")) << d;
    BWdrawing = 1;
    d = Dump([=] { DrawLine(l); });
    EXPECT_TRUE(Has(d, "backColor ffff 0000 ffff")) << d;
    EXPECT_TRUE(Has(d, "foreColor 0000 0000 0000")) << d;
    Lin_[l].vis = 0; // on a hidden layer
    canvas.clear();
    DrawLine(l);
    EXPECT_FALSE(Has(canvas.dump(), "lineTo 400 250")) << "a hidden line is not drawn";
}

TEST_F(DrawTest, ColourNumbersFromFilesStayInThePalette) {
    EXPECT_EQ(LinePaletteIndex(6), 5);
    EXPECT_EQ(LinePaletteIndex(0), 1);
    EXPECT_EQ(LinePaletteIndex(-5), 6);
    EXPECT_EQ(LinePaletteIndex(1000), 255);
    EXPECT_EQ(LinePaletteIndex(INT32_MIN), 255);
    EXPECT_EQ(PlinPaletteIndex(6), 5);
    EXPECT_EQ(PlinPaletteIndex(0), 0) << "not the entry before the palette";
    EXPECT_EQ(PlinPaletteIndex(-3), 2);
    EXPECT_EQ(PlinPaletteIndex(INT32_MIN), 255);
    BckgColor = -7;
    const int32_t p = MakePlin({Pt(0, 0, 0), Pt(10, 0, 0)});
    Plin[p].col = 0;
    const std::string d = Dump([] { DrawPlin(0); });
    EXPECT_TRUE(Has(d, "foreColor 0000 0000 0000")) << d;
}

TEST_F(DrawTest, DimensionLabelsInTheLocalesSeparator) {
    char label[kLabelSize];
    struct Case {
        float value;
        char sep;
        const char *text;
    };
    for (const Case &c : {Case{250.0f, '.', "250"}, Case{250.5f, '.', "250.50"}, Case{250.5f, ',', "250,50"},
                          Case{12.345f, ',', "12,35"}, Case{-3.0f, '.', "-3"}}) {
        decimalPoint = c.sep;
        DimensionLabel(c.value, label);
        EXPECT_STREQ(label, c.text) << c.value;
    }
    decimalPoint = ',';
    const int32_t l = MakeLine(Pt(-100, 0, 0), Pt(150.5f, 0, 0), 0, kLineTypeDimension);
    const std::string d = Dump([=] { DrawLine(l); });
    EXPECT_TRUE(Has(d, "drawText \"250,50\"")) << d;
    EXPECT_TRUE(Has(d, "paintOval 198 198 202 202")) << "a dot at each end\n" << d;
    EXPECT_TRUE(Has(d, "paintOval 198 448 202 452")) << d;
    EXPECT_LT(d.find("eraseRect"), d.find("drawText")) << "the label's box is cleared first";
    // Imperial display and the graphic scale change the value shown.
    ResetNumberSeparators();
    SetActiveUnit(1);
    GScale = 2;
    EXPECT_TRUE(Has(Dump([=] { DrawLine(l); }), "drawText \"197.24\""));
}

TEST_F(DrawTest, TheNearSectionPlaneCutsLinesAndHidesLabels) {
    // View depth is 1000 + z: with the section at 1050 only the part above z = 50 is drawn.
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(0, 100, 100), 0, kLineTypeDimension);
    MaskLayerZone();
    PrepareView();
    ClipNear = 1050;
    canvas.clear();
    DrawLine(l);
    std::string d = canvas.dump();
    EXPECT_TRUE(Has(d, "moveTo 300 250")) << d;
    EXPECT_TRUE(Has(d, "lineTo 300 300")) << d;
    EXPECT_EQ(d.find("drawText"), std::string::npos) << "the midpoint lies at the section\n" << d;
    EXPECT_EQ(d.find("paintOval"), d.rfind("paintOval")) << "one visible end\n" << d;
    ClipNear = 1200;
    canvas.clear();
    DrawLine(l);
    d = canvas.dump();
    EXPECT_EQ(d.find("lineTo"), std::string::npos) << d;
}

TEST_F(DrawTest, NumbersOfLinesAndPolylines) {
    EnumElements = kEnumLines;
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    MakeLine(Pt(0, 50, 0), Pt(100, 50, 0));
    const std::string lines = Dump([] { DrawLine(0); });
    EXPECT_TRUE(Has(lines, "drawText \"1\"")) << lines;
    EXPECT_TRUE(Has(lines, "drawText \"2\"")) << lines;

    const int32_t p = MakePlin({Pt(0, 0, 0), Pt(100, 0, 0), Pt(100, 100, 0), Pt(0, 0, 0)});
    Plin[p].col = 11;
    Plin[p].thick = 1;
    const std::string d = Dump([=] { DrawPlin(p); });
    // An open chain of n - 1 edges (no closing edge of its own), the number on magenta.
    EXPECT_EQ(d, "penSize 1 1\n"
                 "penMode copy\n"
                 "penSize 1 1\n"
                 "foreColor 0a00 0a00 0a00\n"
                 "moveTo 300 200\n"
                 "lineTo 400 200\n"
                 "moveTo 400 200\n"
                 "lineTo 400 300\n"
                 "moveTo 400 300\n"
                 "lineTo 300 200\n"
                 "backColor ffff 0000 ffff\n"
                 "foreColor 0000 0000 0000\n"
                 "eraseRect 193 295 208 303\n"
                 "moveTo 295 205\n"
                 "drawText \"1\"\n"
                 "penSize 1 1\n"
                 "foreColor 0000 0000 0000\n"
                 "backColor ffff ffff ffff\n")
        << d;
    EnumElements = 0;
    EXPECT_EQ(Dump([] { DrawLine(0); }).find("drawText"), std::string::npos);
}

TEST_F(DrawTest, CameraSymbol) {
    const Point3D eye{20, 30, 150};
    ASSERT_EQ(AddCamr2List(&eye), 0);
    EXPECT_EQ(Dump([] { DrawCamr(0); }), "penSize 1 1\n"
                                         "penMode copy\n"
                                         "foreColor ffff ffff ffff\n"
                                         "paintOval 225 311 235 328\n"
                                         "foreColor 0000 0000 0000\n"
                                         "frameOval 225 311 235 328\n"
                                         "foreColor 0000 ffff ffff\n"
                                         "paintOval 226 316 234 323\n"
                                         "foreColor 0000 0000 0000\n"
                                         "paintOval 228 318 232 321\n");
    // The near section plane does not hide cameras; being outside the view or hidden does.
    ClipNear = 5000;
    EXPECT_NE(Dump([] { DrawCamr(1); }).find("paintOval"), std::string::npos);
    ClipNear = 0;
    Camr[1].vis = 0;
    canvas.clear();
    DrawCamr(1);
    EXPECT_EQ(canvas.dump().find("Oval"), std::string::npos);
    const Point3D away{5000, 0, 0};
    ASSERT_EQ(AddCamr2List(&away), 0);
    EXPECT_EQ(Dump([] { DrawCamr(2); }).find("Oval"), std::string::npos);
}

} // namespace
