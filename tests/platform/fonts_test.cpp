// Fonts: names and numbers onto the DejaVu families, and text metrics that are the same on every
// machine.
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <string>

using platform::FontSpec;

// Checks font lookup and text measuring against the proportions of the DejaVu faces. Names pass
// through fontNumber and the resulting number through fontFamily, while the later tests build a
// FontSpec from a font number, a size and style bits and hand it to the width and metric calls.
// Widths are compared with em proportions or with the width of another spec, so a change of face,
// size or style handling shows up as a broken relation.
TEST(Fonts, NamesAndNumbersMapToDejaVu) {
    struct Case {
        const char *name;
        int16_t number;
        const char *family;
    } cases[] = {
        {"Geneva", platform::kGenevaFont, "DejaVu Sans"},
        {"monaco", platform::kMonacoFont, "DejaVu Sans Mono"},
        {"Arial", platform::kArialFont, "DejaVu Sans"},
        {"Helvetica", platform::kHelveticaFont, "DejaVu Sans"},
        {"Times", platform::kTimesFont, "DejaVu Serif"},
        {"Courier", platform::kCourierFont, "DejaVu Sans Mono"},
        {"System", platform::kSystemFont, "DejaVu Sans"},
        {"Application", platform::kApplicationFont, "DejaVu Sans"},
        {"Wingdings", platform::kApplicationFont, "DejaVu Sans"},
    };
    // The lower-case "monaco" must still find kMonacoFont, and a name without a mapping, such as
    // Wingdings, must fall back to the application font.
    for (const Case &c : cases) {
        EXPECT_EQ(platform::fontNumber(c.name), c.number) << c.name;
        EXPECT_STREQ(platform::fontFamily(platform::fontNumber(c.name)), c.family) << c.name;
    }
    EXPECT_EQ(platform::fontNumber(nullptr), platform::kApplicationFont);
}

TEST(Fonts, DejaVuFilesAreLoaded) {
    EXPECT_TRUE(platform::loadFonts());
}

TEST(Fonts, TextWidthsFollowTheFace) {
    const FontSpec mono{platform::kMonacoFont, 10, 0};
    // DejaVu Sans Mono advances 0.602 em per character.
    EXPECT_NEAR(platform::textWidthF(mono, "0123456789"), 10 * 0.602 * 10, 0.5);
    EXPECT_EQ(platform::textWidth(mono, "abc"), platform::textWidth(mono, "xyz"));
    const FontSpec sans{platform::kGenevaFont, 12, 0};
    const FontSpec bold{platform::kGenevaFont, 12, platform::kBold};
    const FontSpec big{platform::kGenevaFont, 24, 0};
    const char *text = "Illuminance";
    EXPECT_GT(platform::textWidth(bold, text), platform::textWidth(sans, text));
    // Size 24 is twice size 12, so the width must double to within one pixel.
    EXPECT_NEAR(platform::textWidthF(big, text), 2 * platform::textWidthF(sans, text), 1.0);
    EXPECT_LT(platform::textWidth(sans, "iiii"), platform::textWidth(sans, "WWWW"));
    // Condensed and extended text: one pixel less or more per character.
    const FontSpec condensed{platform::kGenevaFont, 12, platform::kCondense};
    const FontSpec extended{platform::kGenevaFont, 12, platform::kExtend};
    // Four characters at one pixel each make the 4 subtracted here and added below.
    EXPECT_NEAR(platform::textWidthF(condensed, "abcd"), platform::textWidthF(sans, "abcd") - 4, 0.6);
    EXPECT_NEAR(platform::textWidthF(extended, "abcd"), platform::textWidthF(sans, "abcd") + 4, 0.6);
    // UTF-8: one accented character is one character, however many bytes.
    EXPECT_NEAR(platform::textWidthF(mono, "\xC3\xA8"), platform::textWidthF(mono, "e"), 0.01);
    EXPECT_EQ(platform::textWidth(sans, ""), 0);
    EXPECT_EQ(platform::textWidth(sans, nullptr), 0);
    EXPECT_GT(platform::textWidth(sans, "\xFF\xFE bad bytes"), 0); // invalid UTF-8 is measured, not fatal
}

TEST(Fonts, VerticalMetrics) {
    const platform::FontMetrics m12 = platform::fontMetrics(FontSpec{platform::kGenevaFont, 12, 0});
    const platform::FontMetrics m24 = platform::fontMetrics(FontSpec{platform::kGenevaFont, 24, 0});
    // DejaVu Sans: ascent 0.928 em, descent 0.236 em.
    EXPECT_EQ(m12.ascent, 12);
    // 12 * 0.236 is 2.83 and gives 3, but 12 * 0.928 is 11.14 and gives 12, so metrics round up,
    // not to the nearest pixel.
    EXPECT_EQ(m12.descent, 3);
    EXPECT_GE(m12.leading, 0);
    // Each size is rounded on its own, so doubling is inexact: 24 * 0.928 is 22.27, or 23 rounded
    // up, against 2 * 12 = 24.
    EXPECT_NEAR(m24.ascent, 2 * m12.ascent, 2);
    EXPECT_GT(m12.widMax, 6);
}
