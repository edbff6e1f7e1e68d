// Lamp recognition from the lamp texts of photometric files.
#include "photometry/lampchoice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct BulbCase {
    const char *lamp;
    const char *second;
    int result;
    int32_t family;
    const char *model;
    int32_t kelvin;
    const char *socket;
};

const BulbCase kBulbCases[] = {
    {"TC-D 26W 840 G24d-3", "-", 1, 3, "TC-D", 4000, "G24d-3"},
    {"TC-D 26W G24d-3", "-", 1, 3, "TC-D", 3800, "G24d-3"}, // no colour: the family's
    // A compact lamp's designation decides before the tubes' wattage keywords ("L 36").
    {"TC-L 36W", "-", 1, 3, "TC-L", 3800, "-"},
    {"DULUX L 36W 2G11", "-", 1, 3, "TC-D", 3800, "2G11"},
    // A colour code, in the second text or in the lamp text, is the colour rendering class and the
    // temperature in hundreds of kelvin.
    {"T26 58W", "840", 1, 2, "T26", 4000, "-"},
    {"TC-L 36W/830", "-", 1, 3, "TC-L", 3000, "-"},
    {"T5 54W 865 G5", "-", 1, 11, "-", 6500, "G5"},
    {"LED 2700K ARRAY", "-", 1, 11, "-", 2700, "-"},
    // Numbers that are no colour: a wattage, a lamp size, a socket, a two-digit or low number.
    {"SON-T 400 E40", "-", 1, 6, "HST", 2000, "E40"},
    {"QR111 50W", "-", 1, 1, "QR111", 3000, "-"},
    {"T26 58W", "30", 1, 2, "T26", 3500, "-"},
    {"HST 100W E40", "-", 1, 6, "HST", 2000, "E40"},
    {"QT-DE 12 R7s", "-", 1, 1, "QT", 3000, "R7s"},
    {"HIT-DE 150W RX7S-24", "-", 1, 8, "HIT", 4200, "Rx7s-24"},
    {"XYZ", "WW", 1, 11, "-", 3000, "-"},
    {"", "5600", 0, 11, "-", 3000, "-"}, // blank lamp text: 3000 K whatever the second text says
    {" LED", "4000", 0, 11, "-", 3000, "-"},
    {"STEEL HOUSING", "-", 1, 6, "ST", 2000, "-"}, // substring search
    {"led module 3000K", "3000K", 1, 11, "-", 3000, "-"},
    {"lumilux t8 58w nw", "-", 1, 2, "T26", 4200, "-"}, // colour keyword in the lamp text
    {"HQI-TS 70W/NDL", "NDL", 1, 8, "HIT", 4200, "-"},
    {"PAR30 75W E27", "-", 1, 1, "PAR30", 3000, "E27"},
    {"T26 58W", "4294970000", 1, 2, "T26", 3500, "-"}, // no colour temperature, not a wrapped one
    // The lamp family by the maker's designation, and its colour temperature by the family.
    {"HPL-N 125W E27", "-", 1, 5, "HME", 4200, "E27"}, // mercury vapour
    {"PL 11W", "-", 1, 3, "TC-L", 3800, "-"},          // compact fluorescent
    {"SBP 35W", "-", 1, 7, "SBP", 2500, "-"},          // low-pressure sodium
    {"A60 100W E27", "-", 1, 4, "A60", 2800, "E27"},   // incandescent
};

TEST(LampChoiceTest, RecognisesFamilyModelColourAndSocket) {
    for (const BulbCase &c : kBulbCases) {
        SCOPED_TRACE(c.lamp);
        SORG s{};
        s.Lred = s.Lgreen = s.Lblue = 1;
        EXPECT_EQ(SorgMgr_ChooseBulb(c.lamp, c.second, &s), c.result);
        EXPECT_EQ(s.Lspet, c.family);
        EXPECT_STREQ(s.Lmodel, c.model);
        EXPECT_EQ(s.Ltcol, c.kelvin);
        EXPECT_STREQ(s.Lplug, c.socket);
        EXPECT_FALSE(s.Lred == 1 && s.Lgreen == 1 && s.Lblue == 1) << "colour not set";
    }
}

// A lamp maker's colour code in a lamp text: the colour rendering class (6 to 9, Ra 60 and above)
// and the colour temperature in hundreds of kelvin; without one, the family's own temperature
// (a T26 tube 3500 K, a compact lamp 3800 K).
TEST(LampChoiceTest, ColourCodesOfEveryRenderingClassGiveTheirTemperature) {
    const struct {
        const char *lamp;
        int32_t kelvin;
    } cases[] = {
        {"T26 58W/830", 3000}, {"T26 58W/765", 6500},  {"T26 58W/740", 4000}, {"T26 58W/965", 6500},
        {"T26 58W/640", 4000}, {"TC-L 36W/827", 2700}, {"T26 58W", 3500},     {"TC-L 36W", 3800},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lamp);
        SORG s{};
        SorgMgr_ChooseBulb(c.lamp, "-", &s);
        EXPECT_EQ(s.Ltcol, c.kelvin);
    }
}

TEST(LampChoiceTest, WritesOnlyTheLampFields) {
    SORG s;
    std::memset(&s, 0x5A, sizeof s);
    SORG before = s;
    SorgMgr_ChooseBulb("HST 100W E40", "-", &s);
    EXPECT_EQ(s.Lnum, before.Lnum);
    EXPECT_EQ(std::memcmp(s.model, before.model, sizeof s.model), 0);
    EXPECT_EQ(s.Llen, before.Llen);
    EXPECT_EQ(s.lumen, before.lumen);
}

} // namespace
