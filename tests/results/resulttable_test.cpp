// The result table: exact lines and clipboard text of the three layouts and of the whole road,
// the number format's thresholds, dark cells and all-below-1 sets, imperial units, the decimal
// comma, texts far longer than the old fixed buffers, and the bands of the prompt strip.
#include "results/resulttable.h"

#include "resultview_fixture.h"

#include "calc/calcsettings.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "elementi/maincam.h"
#include "platform/clipboard.h"
#include "platform/localized.h"
#include "results/modemap.h"
#include "results/resultview.h"
#include "support/strings.h"
#include "support/units.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

namespace {

class ResultTableTest : public ResultViewTest {
protected:
    void SetUp() override {
        ResultViewTest::SetUp();
        platform::setLanguage(platform::Language::English);
        SorgON[3] = 2; // luminaires on: no daylight factor
    }
    void TearDown() override {
        // These globals outlive a test; left imperial or with a decimal comma, they would change
        // the exact strings that later tests expect.
        unitActive = 0;
        mq2unit = 1.0f;
        decimalPoint = '.';
        platform::resetLocalizedStrings();
        ResultViewTest::TearDown();
    }

    // The table of the cells of face f with the given grey values, in order along its first row.
    ResultTable Table(int32_t f, const std::vector<float> &values, float reflectance = 0.0f) {
        ResultArray stats;
        // The reset has to come before the first ResultValue_Set, which adds each cell to the same
        // stats.
        ResetResultArray(Face[f].user, &stats);
        int32_t n = 0;
        for (const float v : values) {
            const int32_t cell = Cell(f, 1, ++n);
            At(Lux0, cell) = Grey(v);
            CGDC value;
            ResultValue_Set(Face[f].user, cell, 0, &value, &stats);
        }
        ResultTable t;
        // n is the number of cells fed in, dark ones included, so a zero value still weighs on the
        // mean.
        BuildResultTable(Face[f].user, stats, n, reflectance, nullptr, &t);
        return t;
    }
};

TEST_F(ResultTableTest, NumberFormatThresholds) {
    const struct {
        float v;
        const char *shown;
    } cases[] = {{10.5f, "    10"}, {10.0f, "  10.0"}, {1.5f, "   1.5"}, {1.0f, "  1.00"}, {0.0f, "  0.00"}};
    // Values above 10 lose their decimals, those above 1 up to 10 keep one, and 1 or less keep
    // two. Both limits belong to the finer side: 10.0 shows as 10.0 and 1.0 as 1.00, while 10.5
    // shows as 10, not 11.
    for (const auto &c : cases)
        EXPECT_EQ(ResultTableNumber(c.v, 6), c.shown) << c.v;
}

TEST_F(ResultTableTest, OrdinarySurfaceLinesAndTextCountADarkCellAsTheMinimum) {
    const int32_t f = GridFace(0, 3, 1);
    BuildGrids();
    // Reflectance pi: the luminance equals the illuminance.
    const ResultTable t = Table(f, {0.0f, 5.0f, 20.0f}, std::numbers::pi_v<float>);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_FALSE(t.lines[1].red);
    EXPECT_TRUE(t.lines[0].red);
    // The mean is (0 + 5 + 20) / 3 = 8.33, which proves that the dark cell is counted; without it
    // the mean would be 12.5 and the minimum 5. The ratios are minimum to mean, minimum to maximum
    // and mean to maximum, here 8.33 / 20 = 41.7%. The last three columns are luminances.
    EXPECT_EQ(t.lines[0].text, "|   8.3|  0.00|    20|  0.0%|  0.0%| 41.7%|   8.3|   0.0|  20.0|");
    // The text gives luminances two decimals whatever their size, so 20.00 stands here against
    // 20.0 in the drawn line. A carriage return separates the lines, tabs the fields.
    EXPECT_EQ(t.clipboard,
              "\t8.3 lux\t0.00 lux\t20 lux\t0.0%\t0.0%\t41.7%\t\r\t8.33 cd/m2\t0.00 cd/m2\t20.00 cd/m2");
    EXPECT_NEAR(LumMin, 0.0f, 1e-6f);
    EXPECT_NEAR(LumMax, 20.0f, 1e-4f);
}

TEST_F(ResultTableTest, AllBelowOneKeepsItsOwnMaximum) {
    const int32_t f = GridFace(0, 3, 1);
    BuildGrids();
    const ResultTable t = Table(f, {0.2f, 0.5f, 0.8f});
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.lines[0].text.substr(0, 21), "|  0.50|  0.20|  0.80");
    // With every value below 1, the maximum must be the 0.8 that was set and not some floor such
    // as 1: 0.2 / 0.5 = 40%, 0.2 / 0.8 = 25%, 0.5 / 0.8 = 62.5%.
    EXPECT_NE(t.clipboard.find("\t0.50 lux\t0.20 lux\t0.80 lux\t40.0%\t25.0%\t62.5%\t"), std::string::npos)
        << t.clipboard;
}

TEST_F(ResultTableTest, ImperialUnitsAndTheDecimalComma) {
    const int32_t f = GridFace(0, 2, 1);
    BuildGrids();
    unitActive = 1;
    mq2unit = 10.76391f;
    decimalPoint = ',';
    const ResultTable t = Table(f, {107.6391f, 107.6391f}, std::numbers::pi_v<float>);
    // The drawn lines keep points; the text has commas in every number and keeps its other points.
    EXPECT_NE(t.lines[0].text.find("|  10.0|  10.0|  10.0|"), std::string::npos) << t.lines[0].text;
    // The drawn illuminance is divided by mq2unit (107.6391 / 10.76391 = 10), but the text states
    // it in lux, hence 108; its luminances are converted to cd/ft2.
    EXPECT_EQ(
        t.clipboard,
        "\t108 lux\t108 lux\t108 lux\t100,0%\t100,0%\t100,0%\t\r\t10,00 cd/ft2\t10,00 cd/ft2\t10,00 cd/ft2");
    // Only a point between digits is a decimal sign: 1.5 turns into 1,5, while the points after
    // the word and at the end stay.
    EXPECT_EQ(ResultTableDecimalSeparator("Illum. 1.5 cd/m2.", ','), "Illum. 1,5 cd/m2.");
}

TEST_F(ResultTableTest, CalculationGridHasFourLines) {
    const int32_t f = GridFace(1, 2, 1);
    BuildGrids();
    At(Lux2, Cell(f, 1, 1)) = CGDC{30.0f, 10.0f, 5.0f}; // Vx+ direct, indirect, Eo
    At(Lux2, Cell(f, 1, 2)) = CGDC{50.0f, 10.0f, 7.0f};
    const ResultTable t = Table(f, {40.0f, 80.0f});
    ASSERT_EQ(t.lines.size(), 4u);
    // The horizontal figures come from Lux0 alone: mean 60, then 40 / 60, 40 / 80 and 60 / 80.
    EXPECT_EQ(t.lines[2].text, "|    60|    40|    80| 66.7%| 50.0%| 75.0%|");
    // Vx+ is the mean of 40 and 60; Eo the mean of 5 and 7.
    EXPECT_EQ(t.lines[0].text.substr(0, 8), "|    50|");
    // This line shows whole numbers even below 10, so the mean is 6 and not 6.0.
    EXPECT_NE(t.lines[0].text.find("|     6|"), std::string::npos) << t.lines[0].text;
    EXPECT_EQ(
        t.clipboard.rfind("Horizontal illuminance\tEm=60 lux\t40 lux\t80 lux\t66.7%\t50.0%\t75.0%\t", 0), 0u)
        << t.clipboard;
    EXPECT_NE(t.clipboard.find("\rVertical illuminance\tVx+=50 lux\t"), std::string::npos);
    EXPECT_NE(t.clipboard.find("\rObserver illuminance\tEo=6 lux\t"), std::string::npos);
}

TEST_F(ResultTableTest, DaylightFactorEndsTheTextWhenDaylightAloneLit) {
    const int32_t f = GridFace(0, 1, 1);
    BuildGrids();
    SorgON[1] = 2;
    SorgON[2] = SorgON[3] = 1;
    Place.hour = 10.0f;
    // The hour 10.0 selects this sky entry. The factor is 240 / (120 x 100) = 2.0%.
    Sun.effSky[10] = 120.0f;
    Sun.powSky = 100.0f;
    const ResultTable t = Table(f, {240.0f});
    EXPECT_TRUE(t.clipboard.ends_with("cd/m2\t2.0%\t")) << t.clipboard;
}

class RoadTableTest : public ResultTableTest {
protected:
    void SetUp() override {
        ResultTableTest::SetUp();
        road_ = GridFace(16, 3, 3);
        Face[road_].laneW = 350;
        BuildGrids();
        SelectFace(road_);
    }
    void Cameras(int n) {
        for (int k = 0; k < n; ++k) {
            // Every observer gets the same eye point, 150 cm up and 6000 cm before the origin, so
            // only their number and the grid values tell them apart. A failed ASSERT leaves this
            // helper only, not the calling test.
            Point3D eye{-6000.0f, 150.0f, 150.0f};
            ASSERT_EQ(AddCamr2List(&eye), 0);
        }
    }
    int32_t road_ = 0;
};

TEST_F(RoadTableTest, LinesFollowTheObservers) {
    for (const int cams : {0, 3}) {
        // Adds just the observers still lacking, since those of an earlier pass stay in the list.
        Cameras(cams - NCamr);
        for (int32_t c = 1; c <= 3; ++c) {
            At(Lux0, Down(Cell(road_, 1, c))).r = static_cast<float>(c); // standard view 1, 2, 3
            At(Lux1, Down(Cell(road_, 1, c))).r = static_cast<float>(c); // observer 1 the same
        }
        // Three cells of one row are fed in, so their luminances 1, 2 and 3 give a mean of 2.00
        // beside the illuminance mean of 20.
        const ResultTable t = Table(road_, {10.0f, 20.0f, 30.0f});
        // Caption and figures above a line pair for every two observers; without observers line 0
        // is not drawn.
        ASSERT_EQ(t.lines.size(), static_cast<std::size_t>(cams + 3)) << cams;
        if (cams == 0) {
            EXPECT_TRUE(t.lines[0].text.empty());
        }
        const std::size_t n = static_cast<std::size_t>(cams);
        EXPECT_EQ(t.lines[n + 1].text,
                  "    20|  10.0|    30| 50.0%| 33.3%| 66.7%|  2.00|  1.00|  3.00| 50.0%| 33.3%| 66.7%|");
        if (cams == 3) {
            // Two observers a line pair: observer 1 sees what the standard view sees, no luminaire
            // dazzles it; observer 2 sees nothing.
            EXPECT_EQ(t.lines[3].text,
                      " o1:lµ|  lm  |  lM  |  m/µ |  µ/M |  TI  | o2:lµ|  lm  |  lM  |  m/µ |  µ/M |  TI  |");
            // A search from position 0 that returns 0 is a prefix test, so observer 2's half of
            // the line is left unchecked. Observer lines have no minimum to maximum column: 50.0%
            // is 1 / 2 and 66.7% is 2 / 3.
            EXPECT_EQ(t.lines[2].text.rfind("  2.00|  1.00|  3.00| 50.0%| 66.7%| 0.00%|", 0), 0u)
                << t.lines[2].text;
            EXPECT_EQ(t.lines[1].text, " o3:lµ|  lm  |  lM  |  m/µ |  µ/M |  TI  |");
            EXPECT_TRUE(t.lines[0].red);
        }
    }
}

TEST_F(RoadTableTest, LongTextWithSixObserversSurvivesTheClipboard) {
    Cameras(6);
    ResultArray stats;
    ResetResultArray(16, &stats);
    CGDC value;
    for (int32_t c = 1; c <= 3; ++c) {
        At(Lux0, Cell(road_, 2, c)) = Grey(12.5f);
        ResultValue_Set(16, Cell(road_, 2, c), 0, &value, &stats);
    }
    ResultTable t;
    BuildResultTable(16, stats, 3, 0.0f, nullptr, &t);
    // Keeps the test meaningful: a text of 512 characters or fewer would not show that long ones
    // arrive whole.
    ASSERT_GT(t.clipboard.size(), 512u);
    EXPECT_NE(t.clipboard.find("\rObserver 6\tLm="), std::string::npos);
    DrawResultTable(t);
    std::string expected = t.clipboard;
    // The table separates its lines with carriage returns, but the clipboard hands them back as
    // line feeds.
    std::replace(expected.begin(), expected.end(), '\r', '\n');
    EXPECT_EQ(platform::clipboardText(), expected);
}

TEST_F(RoadTableTest, WholeRoadTableAndItsText) {
    Cameras(1);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            At(Lux0, Cell(road_, r, c)) = Grey(20.0f);
            At(Lux0, Down(Cell(road_, r, c))).r = 2.0f;
            At(Lux1, Down(Cell(road_, r, c))).r = 1.0f;
        }
    ResultTable t;
    // No statistics are passed in: the function gathers them from the grid of the face, all nine
    // cells instead of a chosen set.
    ASSERT_TRUE(BuildWholeRoadTable(road_, &t));
    ASSERT_EQ(t.lines.size(), 5u);
    EXPECT_EQ(t.lines[4].text,
              "Road figures of the whole road: 9 carriageway cells, side bands left out; Ul on the "
              "middle row");
    EXPECT_EQ(t.lines[3].text,
              "  Hµ  |  Hm  |  HM  |  m/µ |  m/M |  µ/M |  lµ  |  lm  |  lM  |  Uo  |  Ul  |   -  |");
    // Equal cells make every ratio 100%, so a cell wrongly left in or out with another value would
    // show. The twelfth column has no figure and stays blank.
    EXPECT_EQ(t.lines[2].text,
              "    20|    20|    20|100.0%|100.0%|100.0%|  2.00|  2.00|  2.00|100.0%|100.0%|      |");
    EXPECT_EQ(t.lines[1].text, " o1:lµ|  --  |  --  |  Uo  |  Ul  |  TI  |");
    EXPECT_EQ(t.lines[0].text.rfind("  1.00|      |      |100.0%|100.0%|", 0), 0u) << t.lines[0].text;
    EXPECT_EQ(t.clipboard.rfind(t.lines[4].text +
                                    "\rIlluminance\tEm=20 lux\t20 lux\t20 lux\t100.0%\t100.0%\t100.0%\t\r"
                                    "Luminance\tLm=2.00 cd/m2",
                                0),
              0u)
        << t.clipboard;
    // Face 0 gives no table, which the caller learns from the result.
    EXPECT_FALSE(BuildWholeRoadTable(0, &t));
}

TEST_F(ResultTableTest, LinesAreBandsOfThePromptStripTwelvePixelsApart) {
    ResultTable t;
    t.lines = {{"values", true}, {"captions", false}};
    t.clipboard = "x";
    thePort3D.vRect = Rect{0, 0, 200, 300};
    DrawResultTable(t);
    std::vector<Rect> bands;
    std::vector<std::string> texts;
    for (const platform::DrawOp &op : list_->ops()) {
        if (op.kind == platform::OpKind::EraseRect) bands.push_back(op.rect);
        if (op.kind == platform::OpKind::DrawText) texts.push_back(op.text);
    }
    ASSERT_EQ(bands.size(), 2u);
    // Rect lists top, left, bottom, right, so the view ends at row 200 and the lowest band one
    // beyond it. Each band is 13 high but they step by 12: line k has its bottom at 201 - 12k.
    EXPECT_EQ(bands[0].bottom, 201);
    EXPECT_EQ(bands[0].top, 188);
    EXPECT_EQ(bands[1].bottom, 189); // sharing a border row with line 0
    EXPECT_EQ(bands[0].left, 0);
    EXPECT_EQ(bands[0].right, 300);
    EXPECT_EQ(texts, (std::vector<std::string>{"values", "captions"}));
    EXPECT_EQ(Count(platform::OpKind::FrameRect), 2u);
    EXPECT_EQ(platform::clipboardText(), "x");
}


TEST_F(ResultTableTest, TheTableStandsBesideTheResultViewsLegendNotOverIt) {
    // A face drawn at the top of the view (this port maps plane y down the picture), its legend
    // under it; a view only 60 pixels high puts the table's bands over the legend.
    const int32_t f = GridFace(1, 6, 7, 50);
    BuildGrids();
    for (int32_t k = 0; k < 42; ++k)
        At(Lux0, Cell(f, k / 6 + 1, k % 6 + 1)) = Grey(10.0f * static_cast<float>(k));
    SelectFace(f);
    View = kViewResult;
    ModeMap[kModeMapColour] = kModeMapOn | kMapFalseColour;
    ModeMap[kModeMapIsolines] = ModeMap[kModeMapLabels] = 0;
    IResult2Pict(1, f, 0);
    // The boxes are copied out because the list is cleared before the table is drawn.
    std::vector<Rect> legend;
    for (const platform::DrawOp &op : list_->ops())
        if (op.kind == platform::OpKind::FrameRect) legend.push_back(op.rect);
    ASSERT_FALSE(legend.empty());
    // The threshold is 12, the top of the fourth band: its bottom is 61 - 36 = 25, less a height
    // of 13. A legend ending above that could never meet a band, and the overlap check below would
    // pass without testing anything.
    ASSERT_GT(std::max_element(legend.begin(), legend.end(), [](const Rect &a, const Rect &b) {
                  return a.bottom < b.bottom;
              })->bottom,
              60 + 1 - 3 * 12 - 13)
        << "the legend reaches the strip of a four-line table";

    list_->clear();
    // Only the port shrinks; the selection, View and ModeMap stay as they were for the legend,
    // which DrawResultTable is not given as an argument.
    thePort3D.vRect = Rect{0, 0, 60, 600};
    ResultTable t;
    t.lines = {{"a", false}, {"b", false}, {"c", false}, {"d", false}};
    DrawResultTable(t);
    int bands = 0;
    for (const platform::DrawOp &op : list_->ops()) {
        if (op.kind != platform::OpKind::EraseRect) continue;
        ++bands;
        const Rect &b = op.rect;
        // Bands still run to the right edge of the view, so room for the legend can only come from
        // moving their left side.
        EXPECT_EQ(b.right, 600);
        for (const Rect &box : legend)
            EXPECT_FALSE(b.left < box.right && box.left < b.right && b.top < box.bottom && box.top < b.bottom)
                << "band " << b.left << "," << b.top << " over a legend box " << box.left << "," << box.top;
    }
    // Without this count, a table that drew no bands would pass the loop above.
    EXPECT_EQ(bands, 4);
}

} // namespace
