// The report's quality section: which surface it sums (the one the result view showed, on the
// side shown, else the first visible grid), the lux line with its two-decimal minimum, the road
// figures in place of the lux line for a road, and the probe rectangle it leaves behind.
#include "../results/result_fixture.h"

#include "calc/calcsettings.h"
#include "platform/localized.h"
#include "report/reportrun_internal.h"
#include "results/surfaceview.h"
#include "rtf_columns.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class QualitySectionTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        platform::setLanguage(platform::Language::English);
        RTFfragmentsInit();
        expLanguage = 0;
        SurfaceView_Reset();
    }
    void TearDown() override {
        SurfaceView_Reset();
        platform::resetLocalizedStrings();
        ResultGridTest::TearDown();
    }
    static std::string section() {
        ReportRun run;
        WriteQualitySection(run);
        return run.f;
    }
};

TEST_F(QualitySectionTest, FirstVisibleGridIsSummedWithTwoDecimalsForADimMinimum) {
    const int32_t wall = GridFace(0, 2, 2);
    const int32_t grid = GridFace(1, 3, 1);
    BuildGrids();
    const float lux[] = {0.6f, 99.4f, 200.0f};
    for (int32_t c = 1; c <= 3; ++c)
        At(Lux0, Cell(grid, 1, c)) = Grey(lux[c - 1]);
    At(Lux0, Cell(wall, 1, 1)) = Grey(1000.0f); // an ordinary surface is not the reference
    const std::string rtf = section();
    EXPECT_NE(rtf.find(std::to_string(grid) + "\\tab 100 lux\\tab 0.60 lux\\tab 200 lux\\tab 0.6%\\tab 0.3%"
                                              "\\tab 50.0%\\tab"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("Quality of the lighting"), std::string::npos);
    EXPECT_NE(rtf.find("\\qc PICTURE"), std::string::npos);
    // The probe rectangle is the grid's whole extent after the report.
    EXPECT_EQ(resultR[0], 1);
    EXPECT_EQ(resultR[1], 1);
    EXPECT_EQ(resultR[2], 3);
    EXPECT_EQ(resultR[3], 1);
}

TEST_F(QualitySectionTest, TheSurfaceShownInTheResultViewIsUsedOnItsSideWithTheUnshotPart) {
    GridFace(1, 1, 1);
    const int32_t wall = GridFace(0, 2, 2);
    BuildGrids();
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 2; ++c) {
            At(Lux0, Down(Cell(wall, r, c))) = Grey(40.0f);
            At(Lux1, Down(Cell(wall, r, c))) = Grey(10.0f);
            At(Lux0, Cell(wall, r, c)) = Grey(900.0f); // the other side
        }
    resultE[0] = 1;
    resultE[1] = wall;
    resultE[2] = 1;
    const std::string rtf = section();
    EXPECT_NE(rtf.find("Face " + std::to_string(wall) +
                       ", lower side\\tab 50 lux\\tab 50 lux\\tab 50 lux\\tab 100.0%"),
              std::string::npos)
        << rtf;
    EXPECT_EQ(resultR[2], 2);
    EXPECT_EQ(resultR[3], 2);
}

// A floor lit from above, last shown in the result view from below: its row gives the dark side's
// zeros as the surface and side last shown, and says which side that is, in the report's language;
// shown from above, the row is its number and its light.
TEST_F(QualitySectionTest, TheRowOfASurfaceShownFromBelowNamesTheSide) {
    const int32_t floor = GridFace(0, 2, 2);
    BuildGrids();
    for (int32_t r = 1; r <= 2; ++r)
        for (int32_t c = 1; c <= 2; ++c)
            At(Lux0, Cell(floor, r, c)) = Grey(500.0f);
    const std::string n = std::to_string(floor);
    resultE[0] = 1;
    resultE[1] = floor;
    struct Case {
        int32_t side, language;
        std::string row;
    };
    for (const Case &c : {
             Case{1, 0, "Face " + n + ", lower side\\tab 0 lux\\tab 0.00 lux\\tab 0 lux\\tab"},
             Case{1, 1, "Superficie " + n + ", lato inferiore\\tab 0 lux\\tab 0.00 lux\\tab 0 lux\\tab"},
             Case{0, 0, "\\par\r" + n + "\\tab 500 lux\\tab 500 lux\\tab 500 lux\\tab"},
         }) {
        resultE[2] = c.side;
        expLanguage = c.language;
        const std::string rtf = section();
        EXPECT_NE(rtf.find(c.row), std::string::npos) << c.side << " " << c.language << "\n" << rtf;
    }
    expLanguage = 0;
}

TEST_F(QualitySectionTest, ARoadWritesItsRoadFiguresInPlaceOfTheLuxLine) {
    const int32_t road = GridFace(16, 3, 3);
    Face[road].laneW = 350;
    BuildGrids();
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            At(Lux0, Cell(road, r, c)) = Grey(20.0f);
            At(Lux0, Down(Cell(road, r, c))).r = 1.5f;
        }
    const std::string rtf = section();
    EXPECT_NE(rtf.find("Illuminance\\tab Em="), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\tab Lm="), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find(std::to_string(road) + "\\tab 20 lux"), std::string::npos) << rtf;
    // The road leaves the probe rectangle alone.
    EXPECT_EQ(resultR[2], 0);
}

// The road rows hold figures such as "Lm=0.90 cd/m2", wider than the template's fixed stops: laid
// out for the report, each figure stands under its own heading and the rows keep their columns.
TEST_F(QualitySectionTest, RoadFiguresStandUnderTheirHeadings) {
    const int32_t road = GridFace(16, 3, 3);
    Face[road].laneW = 350;
    BuildGrids();
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            At(Lux0, Cell(road, r, c)) = Grey(20.0f);
            At(Lux0, Down(Cell(road, r, c))).r = 1.5f;
        }
    ReportRun run;
    WriteQualitySection(run);
    RTFTabStopsFromWidest(run.f, 0);
    const RtfTabTable t = ReadRtfTabTable(run.f, "Illuminance");
    ASSERT_GE(t.rows.size(), 3u) << run.f;
    ExpectEveryCellUnderItsHeading(t);
    // Header, illuminance and luminance rows: the same columns, the luminance's Uo in the fifth.
    const std::vector<std::string> &head = t.rows[0], &lum = t.rows[2];
    EXPECT_EQ(lum[0], "Luminance");
    EXPECT_EQ(lum[1].rfind("Lm=", 0), 0u);
    EXPECT_EQ(lum[4].rfind("Uo=", 0), 0u);
    EXPECT_GE(head.size(), 7u);
}

// Calculated, but with no surface to sum (an office without a calculation grid): the section says
// why its table is missing and how to get it, in place of a header with nothing under it.
TEST_F(QualitySectionTest, WithoutACalculationGridTheSectionSaysHowToGetItsTable) {
    GridFace(0, 2, 2); // a wall
    BuildGrids();
    ASSERT_GE(NReflex, 1);
    const std::string rtf = section();
    EXPECT_NE(rtf.find("Quality of the lighting"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("The project has no calculation grid: add one"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find("Surface\\tab Average"), std::string::npos) << rtf;
}

// Results that cover only the elements selected when they were calculated give no figures: the
// section says so in place of the lux line and its picture. Only the mark 1 means partial.
TEST_F(QualitySectionTest, PartialResultsGiveNoFigures) {
    const int32_t grid = GridFace(1, 2, 1);
    BuildGrids();
    ASSERT_GE(NReflex, 1);
    At(Lux0, Cell(grid, 1, 1)) = Grey(100.0f);
    const std::string note = platform::localizedString("CalcPartialResults");
    for (const int32_t mark : {0, 1, 2}) {
        SorgON[kSorgONPartial] = mark;
        const std::string rtf = section();
        EXPECT_NE(rtf.find("Quality of the lighting"), std::string::npos) << rtf;
        EXPECT_EQ(rtf.find(" lux") != std::string::npos, mark != 1) << mark << rtf;
        EXPECT_EQ(rtf.find(note) != std::string::npos, mark == 1) << mark << rtf;
        EXPECT_EQ(rtf.find("PICTURE") != std::string::npos, mark != 1) << mark << rtf;
    }
    SorgON[kSorgONPartial] = 0;
}

TEST_F(QualitySectionTest, NoResultsNoSection) {
    GridFace(1, 1, 1);
    BuildGrids();
    NReflex = 0;
    EXPECT_EQ(section(), "");
}

} // namespace
