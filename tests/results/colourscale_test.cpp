// The colour scale of the results: by default it follows the results shown (a room of 66 to 268
// lux takes more than two colour bands, a road of about 1 lux a legend that says its range), and a
// scale typed in the result display dialog reaches the result view, its legend, the legend of the
// painted 3D view and the OpenGL viewer's scale, and stays through later drawings.
#include "resultview_fixture.h"

#include "glview/gldraw.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "results/cellcolour.h"
#include "results/displaydlg.h"
#include "results/legend.h"
#include "results/modemap.h"
#include "results/resultview.h"
#include "shell/globals.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

class ColourScaleTest : public ResultViewTest {
protected:
    void SetUp() override {
        ResultViewTest::SetUp();
        ModeMap_Reset();
        // The scale a project written with the old fixed scale brings along.
        Saturation = 1000.0f;
        ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
        ModeMap[kModeMapIsolines] = ModeMap[kModeMapLabels] = 0;
    }

    // A face of use `use`, 8 x 6 cells, whose light runs evenly from `low` to `high` lux over
    // its cells, selected.
    int32_t Lit(int32_t use, float low, float high) {
        const int32_t f = GridFace(use, 8, 6, 50);
        BuildGrids();
        const int32_t n = 8 * 6;
        for (int32_t k = 0; k < n; ++k)
            At(Lux0, Cell(f, k / 8 + 1, k % 8 + 1)) =
                Grey(low + (high - low) * static_cast<float>(k) / (n - 1));
        SelectFace(f);
        return f;
    }

    // The legend's range boxes (1 ... 6 of the spectrum in thirds) the face's cells fall in.
    static std::set<int32_t> Bands(int32_t f) {
        std::set<int32_t> bands;
        for (int32_t r = 1; r <= Face[f].rows; ++r)
            for (int32_t c = 1; c <= Face[f].columns; ++c)
                bands.insert((IndexFalseColor(Face[f].user, Cell(f, r, c), 0) + 2) / 3);
        return bands;
    }

    std::vector<std::string> DrawnTexts() const {
        std::vector<std::string> out;
        for (const platform::DrawOp &op : list_->ops())
            if (op.kind == platform::OpKind::DrawText) out.push_back(op.text);
        return out;
    }
    bool Drawn(const std::string &text) const {
        for (const std::string &t : DrawnTexts())
            if (t == text) return true;
        return false;
    }
};

TEST_F(ColourScaleTest, ARoomOf66To268LuxTakesMoreThanTwoColourBands) {
    const int32_t f = Lit(0, 66.0f, 268.0f);
    IResult2Pict(1, f, 0);
    // The peak rounded up to six ranges of 50 lux.
    EXPECT_FLOAT_EQ(Saturation, 300.0f);
    EXPECT_GT(Bands(f).size(), 2u);
    EXPECT_TRUE(Drawn("> 300"));
    EXPECT_TRUE(Drawn("251-300"));
    EXPECT_FALSE(Drawn("> 1000"));

    // A scale fixed at 1000 lux (as the preferences may ask) is kept: then two bands only.
    SaturationAuto = false;
    Saturation = 1000.0f;
    list_->clear();
    IResult2Pict(1, f, 0);
    EXPECT_FLOAT_EQ(Saturation, 1000.0f);
    EXPECT_LE(Bands(f).size(), 2u);
}

// True colour has no legend: the automatic scale is the peak itself, not rounded up for classes,
// so the brightest cell of the picture shows at full intensity (a room of up to 268 lux is not
// painted as if it had 300). False colour keeps its round legend.
TEST_F(ColourScaleTest, InTrueColourTheBrightestCellIsAtTheTopOfTheScale) {
    EyeFilter = 0;
    ModeMap[kModeMapColour] = kModeMapOn; // true colour
    const int32_t grid = Lit(1, 66.0f, 268.0f);
    const int32_t brightest = Cell(grid, 6, 8);
    // The brightest channel of a cell's true colour; full intensity is 65535, or 65534 where the
    // light over the scale rounds a hair below 1.
    const auto full = [](int32_t use, int32_t cell) {
        RGBColor rgb{};
        IndexTrueColor(use, cell, 0, &rgb);
        return std::max({rgb.red, rgb.green, rgb.blue});
    };
    // The result view of the grid, and the painted 3D view of everything.
    IResult2Pict(1, grid, 0);
    EXPECT_FLOAT_EQ(Saturation, 268.0f);
    EXPECT_GE(full(1, brightest), 65534);
    EXPECT_LT(full(1, Cell(grid, 1, 1)), 65534);
    FitSaturationToResults();
    EXPECT_FLOAT_EQ(Saturation, 268.0f);
    EXPECT_GE(full(1, brightest), 65534);

    // An ordinary white surface, brighter than the grid, reflects at full intensity at its peak.
    const int32_t wall = GridFace(0, 2, 2, 50);
    BuildGrids();
    for (int32_t k = 0; k < 48; ++k)
        At(Lux0, Cell(grid, k / 8 + 1, k % 8 + 1)) =
            Grey(66.0f + (268.0f - 66.0f) * static_cast<float>(k) / 47);
    for (int32_t k = 0; k < 4; ++k)
        At(Lux0, Cell(wall, k / 2 + 1, k % 2 + 1)) = Grey(400.0f + 10.0f * static_cast<float>(k));
    const RGBColor kept = PaletR[0];
    PaletR[0] = RGBColor{65535, 65535, 65535};
    FitSaturationToResults();
    EXPECT_FLOAT_EQ(Saturation, 430.0f);
    EXPECT_GE(full(0, Cell(wall, 2, 2)), 65534);
    PaletR[0] = kept;

    // The same results in false colour: the top rounded up to the legend's round classes.
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    FitSaturationToResults();
    EXPECT_FLOAT_EQ(Saturation, 480.0f);
    IResult2Pict(1, grid, 0);
    EXPECT_FLOAT_EQ(Saturation, 300.0f);
}

TEST_F(ColourScaleTest, TheResultViewOfOneFaceSpreadsItsOwnRangeOverTheColours) {
    // A daylit room: the work plane (a calculation grid) has 66 to 268 lux while an outside face,
    // made first, has up to 58,891 lux on its up side and 30,000 on its down side.
    const int32_t outside = GridFace(0, 4, 4, 50);
    const int32_t plane = GridFace(1, 8, 6, 50);
    BuildGrids();
    for (int32_t k = 0; k < 16; ++k) {
        At(Lux0, Cell(outside, k / 4 + 1, k % 4 + 1)) = Grey(58891.0f - 100.0f * k);
        At(Lux0, Down(Cell(outside, k / 4 + 1, k % 4 + 1))) = Grey(30000.0f - 100.0f * k);
    }
    for (int32_t k = 0; k < 48; ++k)
        At(Lux0, Cell(plane, k / 8 + 1, k % 8 + 1)) =
            Grey(66.0f + (268.0f - 66.0f) * static_cast<float>(k) / 47);
    SelectFace(plane);
    IResult2Pict(1, plane, 0);
    EXPECT_FLOAT_EQ(Saturation, 300.0f);
    EXPECT_GT(Bands(plane).size(), 2u);
    EXPECT_TRUE(Drawn("> 300"));
    // The outside face's own view takes the range of the side shown.
    list_->clear();
    IResult2Pict(1, outside, 0);
    EXPECT_FLOAT_EQ(Saturation, 60000.0f);
    list_->clear();
    IResult2Pict(1, outside, 1);
    EXPECT_FLOAT_EQ(Saturation, 30000.0f);
    // The main view's automatic scale still spans all results.
    FitSaturationToResults();
    EXPECT_FLOAT_EQ(Saturation, 60000.0f);
}

TEST_F(ColourScaleTest, ARoadOfAboutOneLuxShowsItsRangeInTheLegend) {
    const int32_t f = Lit(8, 0.4f, 1.3f);
    IResult2Pict(1, f, 0);
    EXPECT_GT(Bands(f).size(), 2u);
    const std::string le = "\xE2\x89\xA4 ";
    // The peak of 1.3 lux rounded up to six ranges of 0.3 lux.
    const std::vector<std::string> legend{le + "0.0", "0.1-0.3", "0.4-0.6", "0.7-0.9",
                                          "1.0-1.2",  "1.3-1.5", "1.6-1.8", "> 1.8"};
    for (const std::string &text : legend)
        EXPECT_TRUE(Drawn(text)) << text;
    for (const std::string &text : DrawnTexts())
        EXPECT_NE(text, "> 600");
}

TEST_F(ColourScaleTest, NarrowScalesGetTheDecimalsTheirStepNeeds) {
    struct Case {
        float threshold, saturation;
        int32_t spectrum;
        std::vector<std::string> texts;
    };
    const std::string le = "\xE2\x89\xA4 ";
    const Case cases[] = {
        {0, 1.3f, 0, {le + "0.0", "0.1-0.2", "0.3-0.4", "0.5-0.6", "0.7-0.8", "0.9-1.0", "1.1-1.3", "> 1.3"}},
        {0,
         0.25f,
         22,
         {le + "0.00", "0.01-0.05", "0.06-0.10", "0.11-0.15", "0.16-0.20", "0.21-0.25", "> 0.25"}},
        // A step of one unit or more keeps whole numbers.
        {0, 6, 0, {le + "0", "1-1", "2-2", "3-3", "4-4", "5-5", "6-6", "> 6"}},
    };
    for (const Case &c : cases) {
        Treshold = c.threshold;
        Saturation = c.saturation;
        spectreMap = c.spectrum;
        std::vector<std::string> texts;
        for (const LegendBox &b : FalseColorLegendBoxes())
            texts.push_back(b.text);
        EXPECT_EQ(texts, c.texts) << c.saturation;
    }
}

TEST_F(ColourScaleTest, AScaleSetInTheDialogReachesTheViewsAndTheirLegends) {
    const int32_t f = Lit(0, 66.0f, 268.0f);
    View = kViewResult; // the dialog redraws the result view after OK
    platform::inject::reset();
    platform::setLanguage(platform::Language::English);
    const platform::ControlID satu = platform::controlID("satu", 5);
    platform::inject::type("results", satu, "500");
    platform::inject::command("results", platform::kCommandOK);
    IResultDlg();
    EXPECT_FALSE(SaturationAuto);
    EXPECT_FLOAT_EQ(Saturation, 500.0f);

    // The result view and its legend, drawn again later, keep the scale of the dialog.
    for (int drawing = 0; drawing < 2; ++drawing) {
        list_->clear();
        IResult2Pict(1, f, 0);
        EXPECT_FLOAT_EQ(Saturation, 500.0f);
        EXPECT_TRUE(Drawn("> 500"));
        EXPECT_TRUE(Drawn("1-83"));
    }
    // The cells are coloured on that scale: 268 lux lies in the fourth box of six (251-333).
    EXPECT_EQ((IndexFalseColor(0, Cell(f, 6, 8), 0) + 2) / 3, 4);
    // The legend of the painted 3D view and the OpenGL viewer's scale.
    list_->clear();
    FalseColorMap(nullptr);
    EXPECT_TRUE(Drawn("> 500"));
    const std::vector<GLScaleLabel> gl = glColorScaleLabels([](const std::string &) { return 40; });
    EXPECT_EQ(gl.back().text, ">500 lux");

    // The dialog's Max button gives the scale back to the results.
    platform::inject::command("results", platform::fourCharCode("maxb"));
    platform::inject::command("results", platform::kCommandOK);
    IResultDlg();
    EXPECT_TRUE(SaturationAuto);
    list_->clear();
    IResult2Pict(1, f, 0);
    EXPECT_TRUE(Drawn("> 300"));
    platform::inject::reset();
    platform::resetLocalizedStrings();
    platform::processEvents();
}

} // namespace
