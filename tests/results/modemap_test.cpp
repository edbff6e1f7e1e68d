// The display mode: start-up words, the quantities each face use keeps, the drawer's toggles with
// their one-overlay-stays-on rule, the saturation guard and the settings from the preferences.
#include "results/modemap.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"

#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

namespace {

class ModeMapTest : public ModelTest {};

TEST_F(ModeMapTest, StartsWithATrueColourIlluminanceMapOnly) {
    EXPECT_EQ(ModeMap[0], 0x1u);
    EXPECT_EQ(ModeMap[1], 0x40000010u);
    EXPECT_EQ(ModeMap[2], 0x10u);
    // Checking the isolines box shows horizontal-illuminance isolines with an automatic range.
    EXPECT_EQ(ModeMap_DrawerToggle(9), 1);
    EXPECT_EQ(ModeMap[1], kModeMapOn | kIsoAutoRange | kQtyHorizontal);
}

TEST_F(ModeMapTest, AdjustModeMapKeepsTheQuantitiesOfTheSurfaceUse) {
    struct Case {
        int32_t use;
        float lumVelo;
        uint32_t isolines, labels;       // words 1 and 2 before
        uint32_t isolinesOut, labelsOut; // after
    };
    constexpr uint32_t on = kModeMapOn, range = kIsoAutoRange | kIsoLogarithmic;
    const Case cases[] = {
        // Calculation grids lose luminance, the road observers, and GR without a playing field.
        {1, 0.0f, on | range | kQtyGR, on | kQtyGR, on | range, on},
        {2, 0.0f, kQtyLuminance | RoadObserverQuantity(3), kQtyLuminance | RoadObserverQuantity(6), 0, 0},
        {1, 0.25f, on | kQtyGR, kQtyGR, on | kQtyGR, kQtyGR},
        {1, 0.0f, kQtyCGI | kQtyUGR | kQtyCRF | kQtyVyMinus, kQtyVxPlus | kQtyObserverE | kQtyTunnel,
         kQtyCGI | kQtyUGR | kQtyCRF | kQtyVyMinus, kQtyVxPlus | kQtyObserverE | kQtyTunnel},
        // Grids keep the daylight factor; colour shares stay as labels only.
        {2, 0.0f, kQtyDaylightFactor | kQtyColourShares, kQtyDaylightFactor | kQtyColourShares,
         kQtyDaylightFactor, kQtyDaylightFactor | kQtyColourShares},
        // A road face shown after a grid with CGI isolines keeps only the on, range and scale bits.
        {8, 0.0f, on | range | kQtyCGI, on | kQtyUGR, on | range, on},
        // Roads keep the tunnel diagram, Eo, every observer (whatever the cameras) and the ratio.
        {16, 0.5f, kQtyTunnel | kQtyObserverE | RoadObserverQuantity(2) | kQtyRoadRatio,
         RoadObserverQuantity(6) | kQtyLuminance | kQtyHorizontal,
         kQtyTunnel | kQtyObserverE | RoadObserverQuantity(2) | kQtyRoadRatio,
         RoadObserverQuantity(6) | kQtyLuminance | kQtyHorizontal},
        {8, 0.5f, 0x3FE0u, 0x3FE0u | kQtyDaylightFactor, 0, kQtyDaylightFactor},
        // Ordinary surfaces (0, the playing field 4, any other use) lose bits 5..21.
        {0, 0.5f, 0x3FFFE0u | on | range, 0x3FFFE0u | kQtyRoadRatio, on | range, kQtyRoadRatio},
        {4, 0.0f, kQtyLuminance | kQtyDaylightFactor | kQtyHorizontal | kQtyTunnel, kQtyLuminance,
         kQtyLuminance | kQtyDaylightFactor | kQtyHorizontal, kQtyLuminance},
        {-1, 0.0f, kQtyVxPlus, kQtyHorizontal | kQtyObserverE, 0, kQtyHorizontal},
    };
    for (const Case &c : cases) {
        LumVeloPLAY = c.lumVelo;
        uint32_t map[3] = {0x7u, c.isolines, c.labels};
        EXPECT_EQ(AdjustModeMap(map, c.use), c.use);
        EXPECT_EQ(map[0], 0x7u) << "use " << c.use;
        EXPECT_EQ(map[1], c.isolinesOut) << "use " << c.use << std::hex << " isolines " << c.isolines;
        EXPECT_EQ(map[2], c.labelsOut) << "use " << c.use << std::hex << " labels " << c.labels;
    }
}

TEST_F(ModeMapTest, ObjectFaceUseIsTheSignExtendedLowHalf) {
    OBJT o{};
    o.user = (90 << 16) | 2;
    EXPECT_EQ(ObjtUseCode(o), 2);
    o.user = 0x0000FFFF;
    EXPECT_EQ(ObjtUseCode(o), -1);
    o.user = static_cast<int32_t>(0xFFFF0010u);
    EXPECT_EQ(ObjtUseCode(o), 16);
}

TEST_F(ModeMapTest, DialogItemsNameTheirQuantities) {
    const struct {
        int32_t item;
        uint32_t quantity;
    } cases[] = {{1, kQtyHorizontal},   {2, kQtySemicylindrical},
                 {6, kQtyVyMinus},      {7, kQtyObserverE},
                 {9, kQtyLuminance},    {10, 0x10000},
                 {15, 0x200000},        {16, kQtyTunnel},
                 {18, kQtyCRF},         {19, kQtyCGI},
                 {20, kQtyUGR},         {21, kQtyGR},
                 {22, kQtyRoadRatio},   {24, kQtyDaylightFactor},
                 {26, kQtyColourShares}};
    for (const auto &c : cases) {
        EXPECT_EQ(ResultQuantityOfItem(c.item), c.quantity) << c.item;
        EXPECT_EQ(ResultItemOfQuantity(c.quantity), c.item) << c.item;
    }
    for (int32_t item : {0, 8, 17, 23, 25, 27, -3})
        EXPECT_EQ(ResultQuantityOfItem(item), kQtyHorizontal) << item;
    EXPECT_EQ(ResultItemOfQuantity(0x1), 0);
}

TEST_F(ModeMapTest, TheLastOverlayOnStaysOn) {
    ModeMap[1] = kQtyCGI;
    ModeMap[2] = kQtyHorizontal;
    // Only the colour map is on: clearing it is refused and the word is unchanged.
    EXPECT_EQ(ModeMap_DrawerToggle(8), 0);
    EXPECT_EQ(ModeMap[0], kModeMapOn);
    // With labels on, the colour map can go; then the labels are the last one on.
    EXPECT_EQ(ModeMap_DrawerToggle(10), 1);
    EXPECT_EQ(ModeMap_DrawerToggle(8), 1);
    EXPECT_EQ(ModeMap[0], 0u);
    EXPECT_EQ(ModeMap_DrawerToggle(10), 0);
    EXPECT_EQ(ModeMap[2], kModeMapOn | kQtyHorizontal);
    // The option boxes toggle their bit only; the quantity bits stay.
    EXPECT_EQ(ModeMap_DrawerToggle(14), 1);
    EXPECT_EQ(ModeMap[0], kMapFalseColour);
    EXPECT_EQ(ModeMap_DrawerToggle(15), 1);
    EXPECT_EQ(ModeMap[1], kQtyCGI | kIsoLogarithmic);
    EXPECT_EQ(ModeMap_DrawerToggle(11), 0);
    // With the result view shown the toggle redraws it (the redraw entry runs without harm).
    View = kViewResult;
    EXPECT_EQ(ModeMap_DrawerToggle(9), 1);
    EXPECT_EQ(ModeMap[1], kQtyCGI | kIsoLogarithmic | kModeMapOn);
}

TEST_F(ModeMapTest, SaturationMustBeAFiniteNumberAboveZero) {
    for (float bad :
         {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(SetSaturation(bad), 0) << bad;
        EXPECT_EQ(Saturation, 1000.0f);
    }
    EXPECT_EQ(SetSaturation(250.0f), 1);
    EXPECT_EQ(Saturation, 250.0f);
}

class ModeMapPrefsTest : public ModeMapTest {
protected:
    void SetUp() override {
        ModeMapTest::SetUp();
        dir_ = std::make_unique<TestDir>("modemap");
        ASSERT_EQ(SetPrefFolder(dir_->path().string()), noErr);
        std::ofstream(prefFile(), std::ios::binary) << "G_unLen\t0\n";
    }
    std::filesystem::path prefFile() const { return dir_->path() / kPrefFileName; }
    void TearDown() override {
        dir_.reset();
        ModeMapTest::TearDown();
    }
    static void setPref(const char *key, const char *value) { ASSERT_EQ(SetPrefString(key, value), noErr); }

private:
    std::unique_ptr<TestDir> dir_;
};

TEST_F(ModeMapPrefsTest, SettingsComeFromThePreferencesWithinTheirRanges) {
    ModeMap[2] = 0x801;
    setPref("3_satur", "750,5");
    setPref("3_trshv", "2.5");
    setPref("3_trshc", "251");
    setPref("3_efilt", "2");
    setPref("3_curvn", "12");
    setPref("3_curmn", "50");
    setPref("3_curmx", "900");
    setPref("3_splno", "4");
    setPref("3_splnp", "8");
    setPref("3_curvc", "215");
    setPref("3_valuc", "0");
    ModeMap_InitFromPrefs();
    EXPECT_EQ(ModeMap[2], 0x10u); // start-up words
    EXPECT_FLOAT_EQ(Saturation, 750.5f);
    EXPECT_FLOAT_EQ(Treshold, 2.5f);
    EXPECT_EQ(TrshColor, 251);
    EXPECT_EQ(EyeFilter, 2);
    EXPECT_EQ(curveNume, 12);
    EXPECT_FLOAT_EQ(curveMin, 50.0f);
    EXPECT_FLOAT_EQ(curveMax, 900.0f);
    EXPECT_EQ(CurvSpOrd, 4);
    EXPECT_EQ(CurvSpPts, 8);
    EXPECT_EQ(CurvColor, 215);
    EXPECT_EQ(ValuColor, 0);

    // Impossible values keep the built-in defaults.
    setPref("3_satur", "0");
    setPref("3_trshv", "1e39");
    setPref("3_trshc", "256");
    setPref("3_efilt", "1.5");
    setPref("3_curvn", "0");
    setPref("3_curmn", "900");
    setPref("3_curmx", "50");
    setPref("3_splno", "-3");
    ModeMap_InitFromPrefs();
    EXPECT_EQ(Saturation, 1000.0f);
    EXPECT_EQ(Treshold, 0.0f);
    EXPECT_EQ(TrshColor, 255);
    EXPECT_EQ(EyeFilter, 0);
    EXPECT_EQ(curveNume, 10);
    EXPECT_EQ(curveMin, 0.0f);
    EXPECT_EQ(curveMax, 1000.0f);
    EXPECT_EQ(CurvSpOrd, 3);
}

TEST_F(ModeMapPrefsTest, ShippedPreferencesHoldTheBuiltInDefaults) {
    std::filesystem::copy_file(std::filesystem::path(QRV_SOURCE_DIR) / "resources" / kPrefFileName,
                               prefFile(), std::filesystem::copy_options::overwrite_existing);
    Saturation = 1.0f;
    TrshColor = 0;
    CurvColor = 0;
    ModeMap_InitFromPrefs();
    const float saturation = Saturation, treshold = Treshold, curveMin0 = curveMin, curveMax0 = curveMax;
    const int32_t trshColor = TrshColor, eyeFilter = EyeFilter, curves = curveNume, curvColor = CurvColor,
                  valuColor = ValuColor;
    const int16_t order = CurvSpOrd, points = CurvSpPts;
    ModeMap_Reset();
    EXPECT_EQ(saturation, Saturation);
    EXPECT_EQ(treshold, Treshold);
    EXPECT_EQ(trshColor, TrshColor);
    EXPECT_EQ(eyeFilter, EyeFilter);
    EXPECT_EQ(curves, curveNume);
    EXPECT_EQ(curveMin0, curveMin);
    EXPECT_EQ(curveMax0, curveMax);
    EXPECT_EQ(order, CurvSpOrd);
    EXPECT_EQ(points, CurvSpPts);
    EXPECT_EQ(curvColor, CurvColor);
    EXPECT_EQ(valuColor, ValuColor);
    char value[kPrefValueSize] = "";
    EXPECT_EQ(GetPrefString("3_satur", value), noErr); // read from the file, not defaulted
}

} // namespace
