// Tests of the display units: the factors, typed values and the unit placeholders of texts.
#include "support/prefs.h"
#include "support/units.h"

#include "test_tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Checks the conversion between displayed and metric units, the parsing of typed values, the unit
// placeholders in texts and the choice of system from the preferences file. SetActiveUnit fills
// global factors that the parsing functions then use, so it has to be called before them; the
// fixture resets the units around each test to keep one test's choice from reaching the next.
// CFStringCorrectUnit takes the system as an argument instead, and UnitSystemFromPrefs takes it
// from the file.
class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetUnits(); }
    void TearDown() override { ResetUnits(); }
};

TEST_F(UnitsTest, Factors) {
    SetActiveUnit(1);
    // Short lengths are in inches against centimetres, long ones in feet against metres, and areas
    // in square feet against square metres.
    EXPECT_EQ(unit2cm, 2.54f);
    EXPECT_EQ(cm2unit, 0.3937008f);
    EXPECT_EQ(unit2m, 0.3048f);
    EXPECT_EQ(m2unit, 3.2808399f);
    EXPECT_EQ(unit2mq, 0.09290304f);
    EXPECT_EQ(mq2unit, 10.76391f);
    // Each pair are inverses to float precision.
    EXPECT_NEAR(unit2cm * cm2unit, 1.0f, 1e-6f);
    EXPECT_NEAR(unit2m * m2unit, 1.0f, 1e-6f);
    EXPECT_NEAR(unit2mq * mq2unit, 1.0f, 1e-6f);
    // In metric every factor is 1, so values pass through unchanged.
    SetActiveUnit(0);
    for (const float f : {unit2cm, cm2unit, unit2m, m2unit, unit2mq, mq2unit})
        EXPECT_EQ(f, 1.0f);
    SetActiveUnit(-3); // any non-zero flag is imperial
    EXPECT_EQ(unit2cm, 2.54f);
}

TEST_F(UnitsTest, Conversions) {
    struct Case {
        int16_t imperial;
        const char *shortText; // typed short length
        float cm;
        const char *longText; // typed long length
        float m;
        const char *areaText;
        float mq;
    };
    // A comma is accepted as the decimal sign: "12,5" inches give 12.5 x 2.54 = 31.75 cm. Text
    // without a number, or empty, gives 0, and a sign is kept: -2 x 0.09290304 = -0.18580608.
    const Case cases[] = {
        {0, "12,5", 12.5f, "3.5", 3.5f, "20", 20.0f},
        {1, "12,5", 31.75f, "10", 3.048f, "100", 9.290304f},
        {1, "1", 2.54f, "1", 0.3048f, "1", 0.09290304f},
        {1, "abc", 0.0f, "", 0.0f, "-2", -0.18580608f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shortText);
        SetActiveUnit(c.imperial);
        EXPECT_FLOAT_EQ(ShortLengthTextToCm(c.shortText), c.cm);
        EXPECT_FLOAT_EQ(LongLengthTextToM(c.longText), c.m);
        EXPECT_FLOAT_EQ(AreaTextToMq(c.areaText), c.mq);
        // Shown back in the same units.
        EXPECT_NEAR(c.cm * cm2unit, ShortLengthTextToCm(c.shortText) / unit2cm, 1e-5f);
    }
    SetActiveUnit(1);
    EXPECT_NEAR(100.0f * cm2unit, 39.37008f, 1e-4f);
    EXPECT_NEAR(1.0f * m2unit, 3.2808399f, 1e-6f);
    EXPECT_NEAR(1.0f * mq2unit, 10.76391f, 1e-5f);
}

TEST_F(UnitsTest, Placeholders) {
    struct Case {
        const char *text;
        const char *imperial;
        const char *metric;
    };
    // Each replacement is as long as what it replaces, so the text keeps its length: "&cm" becomes
    // " in", "&m2" becomes "ft2", and "&m " becomes " ft", which uses up the space after it.
    // Metric only turns the '&' into a space, even where no unit follows, as in "A & B".
    const Case cases[] = {
        {"Height &cm", "Height  in", "Height  cm"},
        {"Area &m2", "Area ft2", "Area  m2"},
        {"Width &m (max)", "Width  ft(max)", "Width  m (max)"},
        {"A & B", "A & B", "A   B"},
        {"Size &m", "Size &m", "Size &m"}, // a bare &m at the end is not examined
        {"&cm&m2", " inft2", " cm m2"},
        {"&&cm", "&&cm", " &cm"}, // the two characters after a '&' are skipped
        {"Altezza &cm \u00e8", "Altezza  in \u00e8", "Altezza  cm \u00e8"},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CFStringCorrectUnit(c.text, 1), c.imperial);
        EXPECT_EQ(CFStringCorrectUnit(c.text, 0), c.metric);
    }
    // Texts are not cut at 255 bytes.
    const std::string longText = std::string(300, 'x') + " &cm";
    EXPECT_EQ(CFStringCorrectUnit(longText, 1), std::string(300, 'x') + "  in");
}

TEST_F(UnitsTest, UnitSystemFromPreferences) {
    const TestDir temp("units");
    const auto &dir = temp.path();
    ResetPrefs();
    // Fatal on failure, since the files written below must be the ones that are read.
    ASSERT_EQ(SetPrefFolder(dir.string()), noErr);
    EXPECT_EQ(UnitSystemFromPrefs(), 0); // no preferences file
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. Binary mode keeps the carriage returns as written.
    std::ofstream(dir / kPrefFileName, std::ios::binary) << "G_unLen\t1\r\r";
    EXPECT_EQ(UnitSystemFromPrefs(), 1);
    // Overwriting the file must change the answer, so a value kept from the earlier read would
    // fail here.
    std::ofstream(dir / kPrefFileName, std::ios::binary) << "G_unLen\t0\r\r";
    EXPECT_EQ(UnitSystemFromPrefs(), 0);
    // Drops the temporary folder from the global preferences before later tests run.
    ResetPrefs();
}

} // namespace
