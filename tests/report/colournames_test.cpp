// Colour classes: greys by value, hue bands and shades, the limits scaled by multLum, and the
// name fetched in the report language.
#include "report/colournames.h"

#include "report/reportsettings.h"
#include "report_fixture.h"
#include "shell/globals.h"

#include <string>
#include <vector>

namespace {

class ColourNamesTest : public ReportTest {};

TEST_F(ColourNamesTest, ClassesOfGreysHuesAndShades) {
    multLum = 1.0f;
    const int32_t L45 = static_cast<int32_t>(65535.0 * 0.45), L65 = static_cast<int32_t>(65535.0 * 0.65);
    const int32_t L85 = static_cast<int32_t>(65535.0 * 0.85);
    auto grey = [](int32_t v) { return RGBColor{uint16_t(v), uint16_t(v), uint16_t(v)}; };
    struct Case {
        RGBColor rgb;
        int32_t cls;
    };
    const Case cases[] = {
        {grey(65535), 40},
        {grey(0), 41},
        {grey(L85), 40},
        {grey(L85 - 1), 13},
        {RGBColor{65535, 0, 0}, 1},              // pure red, hue 0
        {RGBColor{65535, 0, 5000}, 1},           // a red of hue above 62789
        {RGBColor{65535, 65535, 0}, 3},          // yellow, hue 1/6 of the turn
        {RGBColor{0, 65535, 0}, 5},              // green
        {RGBColor{0, 0, 65535}, 9},              // blue
        {RGBColor{uint16_t(L45), 0, 0}, 14},     // exactly L45: medium
        {RGBColor{uint16_t(L65), 0, 0}, 1},      // exactly L65: full
        {RGBColor{uint16_t(L45 - 1), 0, 0}, 27}, // below L45: dark
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColourClass(c.rgb), c.cls) << c.rgb.red << " " << c.rgb.green << " " << c.rgb.blue;
    // Saturation 6552 is a grey, 6553 a colour (value 65535, smallest channel making the rest).
    EXPECT_EQ(RGB2HSV(RGBColor{65535, 58983, 58983}).saturation, 6552);
    EXPECT_EQ(ColourClass(RGBColor{65535, 58983, 58983}), 40);
    EXPECT_EQ(RGB2HSV(RGBColor{65535, 58982, 58982}).saturation, 6553);
    EXPECT_EQ(ColourClass(RGBColor{65535, 58982, 58982}), 1);
}

TEST_F(ColourNamesTest, LimitsScaleWithTheReflectanceFactor) {
    multLum = 0.5f;
    EXPECT_EQ(ColourClass(RGBColor{30000, 30000, 30000}), 40);
}

TEST_F(ColourNamesTest, NamesComeInTheReportLanguage) {
    multLum = 1.0f;
    ReportSettings_Reset();
    std::string name;
    const RGBColor white{65535, 65535, 65535};
    EXPECT_EQ(RGB2String(&white, name, 0), 0);
    EXPECT_EQ(name, "white");
    RGB2String(&white, name, 1);
    EXPECT_EQ(name, "bianco");
    EXPECT_TRUE(ReportMissingStrings().empty());
    // No texts for this language: the English name, never the key, and the gap logged.
    RGB2String(&white, name, 7);
    EXPECT_EQ(name, "white");
    EXPECT_EQ(ReportMissingStrings(), std::vector<std::string>{"ColorL7N40"});
}

} // namespace
