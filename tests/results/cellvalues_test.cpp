// Quantities of a result cell: which channel each quantity of each face use reads, the order in
// which a mode word's bits decide, the value texts, void openings, the daylight factor, the road
// ratio, and values that are not available or not finite.
#include "results/cellvalues.h"

#include "result_fixture.h"

#include "calc/site.h"
#include "results/modemap.h"
#include "support/strings.h"
#include "support/units.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class CellValuesTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        grid_ = GridFace(1, 2, 2);
        road_ = GridFace(8, 2, 2);
        wall_ = GridFace(0, 2, 2);
        second_ = GridFace(1, 2, 2);
        BuildGrids();
    }

    // The labels' value and text of a cell for the quantity q.
    float label(uint32_t q, int32_t use, int32_t cell, int32_t side = 0, float reflectance = -1.0f) {
        const uint32_t map[3] = {kModeMapOn, 0, kModeMapOn | q};
        text_[0] = 'x';
        return Extract4Values(map, use, cell, side, reflectance, text_);
    }
    std::string text() const { return text_; }

    int32_t grid_ = 0, road_ = 0, wall_ = 0, second_ = 0;
    char text_[kValueTextSize] = {};
};

// Where a quantity lives: an array, the up or the down side, a channel (3: all three, as a grey).
struct Source {
    uint32_t quantity;
    std::vector<CGDC> *lux;
    bool down;
    int channel;
};

float &channelOf(CGDC &c, int channel) {
    return channel == 0 ? c.r : (channel == 1 ? c.g : c.b);
}

TEST_F(CellValuesTest, EachQuantityReadsItsChannel) {
    const Source grid[] = {
        {kQtyVyPlus, &Lux2, true, 0},     {kQtyVxMinus, &Lux2, true, 1},
        {kQtyVyMinus, &Lux2, true, 2},    {kQtySemicylindrical, &Lux0, true, 0},
        {kQtyObserverE, &Lux2, false, 2}, {kQtyHorizontal, &Lux1, false, 3},
    };
    const Source road[] = {
        {kQtyHorizontal, &Lux0, false, 3},         {kQtyObserverE, &Lux2, false, 2},
        {kQtyLuminance, &Lux0, true, 0},           {RoadObserverQuantity(1), &Lux1, true, 0},
        {RoadObserverQuantity(2), &Lux1, true, 1}, {RoadObserverQuantity(3), &Lux1, true, 2},
        {RoadObserverQuantity(4), &Lux2, true, 0}, {RoadObserverQuantity(5), &Lux2, true, 1},
        {RoadObserverQuantity(6), &Lux2, true, 2},
    };
    auto check = [&](int32_t use, int32_t cell, const Source &s) {
        for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2})
            for (CGDC &c : *lux)
                c = CGDC{0, 0, 0};
        CGDC &entry = At(*s.lux, s.down ? Down(cell) : cell);
        if (s.channel == 3)
            entry = Grey(7.5f);
        else
            channelOf(entry, s.channel) = 7.5f;
        EXPECT_FLOAT_EQ(label(s.quantity, use, cell), 7.5f)
            << "use " << use << std::hex << " quantity " << s.quantity;
    };
    for (const Source &s : grid)
        check(1, Cell(grid_, 2, 1), s);
    for (const Source &s : road)
        check(16, Cell(road_, 1, 2), s);

    // Vx+ is the direct and the indirect part together.
    At(Lux2, Cell(grid_, 1, 1)) = CGDC{3.0f, 4.5f, 100.0f};
    EXPECT_FLOAT_EQ(label(kQtyVxPlus, 2, Cell(grid_, 1, 1)), 7.5f);

    // Road luminances are shown in the active unit: cd/ft2 in imperial units.
    At(Lux1, Down(Cell(road_, 1, 1))) = CGDC{0, 0, 107.6391f};
    SetActiveUnit(1);
    EXPECT_NEAR(label(RoadObserverQuantity(3), 8, Cell(road_, 1, 1)), 10.0f, 1e-4f);
}

TEST_F(CellValuesTest, TheFirstBitInTheUsesOrderDecides) {
    const struct {
        uint32_t word;
        int32_t use;
        uint32_t decides;
    } cases[] = {
        {kQtyHorizontal | kQtyVxPlus, 1, kQtyVxPlus},
        {kQtyObserverE | kQtySemicylindrical | kQtyVyMinus, 2, kQtyVyMinus},
        {kQtyColourShares | kQtyGR | kQtyCGI | kQtyDaylightFactor, 1, kQtyDaylightFactor},
        {kQtyColourShares | kQtyGR, 1, kQtyGR},
        {kQtyLuminance | kQtyTunnel, 1, 0},
        {kQtyRoadRatio | RoadObserverQuantity(1) | kQtyLuminance, 8, kQtyLuminance},
        {kQtyHorizontal | kQtyObserverE, 16, kQtyHorizontal},
        {kQtyTunnel | kQtyCGI, 16, 0},
        {kQtyDaylightFactor | kQtyLuminance, 0, kQtyLuminance},
        {kQtyRoadRatio | kQtyVxPlus | kQtyObserverE, 4, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecidingQuantity(c.word, c.use), c.decides)
            << std::hex << c.word << " use " << std::dec << c.use;
}

TEST_F(CellValuesTest, ValueTexts) {
    const int32_t w = Cell(wall_, 1, 1), r = Cell(road_, 2, 2), g = Cell(grid_, 2, 2);
    struct Case {
        uint32_t quantity;
        int32_t use, cell;
        std::vector<CGDC> *lux;
        int32_t index;
        CGDC value;
        float multiplier;
        float expected;
        const char *text;
    };
    const Case cases[] = {
        {kQtyLuminance, 8, r, &Lux0, Down(r), CGDC{3.0f, 0, 0}, 1, 3.0f, "3.00"},
        {kQtyLuminance, 8, r, &Lux0, Down(r), CGDC{250.0f, 0, 0}, 1, 250.0f, "250.00"},
        {kQtyHorizontal, 0, w, &Lux0, w, Grey(9.99f), 1, 9.99f, "9.99"},
        {kQtyHorizontal, 0, w, &Lux0, w, Grey(10.0f), 1, 10.0f, "10"},
        {kQtyHorizontal, 0, w, &Lux0, w, Grey(-3.5f), 1, -3.5f, "-3.50"},
        {kQtyHorizontal, 0, w, &Lux0, w, Grey(300.0f), 2, 600.0f, "600"},
        {kQtyHorizontal, 0, w, &Lux0, w, Grey(4.0f), 2, 8.0f, "8.00"},
        {kQtyColourShares, 1, g, &Lux0, g, Grey(5.0f), 1, -33033033.0f, "33,33,33"},
        {kQtyColourShares, 1, g, &Lux0, g, Grey(0.0f), 1, 0.0f, "0,0,0"},
        {kQtyColourShares, 1, g, &Lux0, g, CGDC{2, 1, 1}, 2, -50025025.0f, "50,25,25"},
        {kQtyColourShares, 1, g, &Lux0, g, CGDC{1, 2, 3}, 1, -17033050.0f, "17,33,50"},
        {kQtyTunnel, 8, r, &Lux0, r, Grey(5.0f), 1, 0.0f, "0.00"}, // names no quantity in the labels
    };
    for (const Case &c : cases) {
        At(*c.lux, c.index) = c.value;
        resultMULT = c.multiplier;
        EXPECT_FLOAT_EQ(label(c.quantity, c.use, c.cell), c.expected) << c.text;
        EXPECT_EQ(text(), c.text);
    }
    resultMULT = 1.0f;
    // Numbers for people carry the locale's decimal separator.
    decimalPoint = ',';
    At(Lux0, w) = Grey(9.99f);
    label(kQtyHorizontal, 0, w);
    EXPECT_EQ(text(), "9,99");
}

TEST_F(CellValuesTest, ColourSharesPackThreePercentagesExactly) {
    EXPECT_EQ(ExtractRGB(1, 2, 3), -17033050.0);
    EXPECT_EQ(ExtractRGB(0, 0, 0), 0.0);
    EXPECT_EQ(ExtractRGB(0, 0, 7), -100.0);
    EXPECT_EQ(ExtractRGB(7, 0, 0), -100000000.0); // 27 bits: still exact
    EXPECT_EQ(ExtractRGB(1, 1, 1), -33033033.0);
}

TEST_F(CellValuesTest, OrdinarySurfacesShowTheirSideCalculationGridsDoNot) {
    const int32_t w = Cell(wall_, 2, 1), g = Cell(grid_, 2, 1);
    const int32_t down = FaceMaskDim + NMini;
    At(Lux0, w) = Grey(100);
    At(Lux1, Down(w)) = Grey(40);
    EXPECT_FLOAT_EQ(label(kQtyHorizontal, 0, w), 100.0f);
    EXPECT_FLOAT_EQ(label(kQtyHorizontal, 0, w, down), 40.0f);
    // Luminance of a diffuse side: E x reflectance / pi.
    EXPECT_NEAR(label(kQtyLuminance, 0, w, down, 0.5f), 40.0f * 0.5f / 3.14159265f, 1e-4f);
    EXPECT_EQ(text(), "6.37");
    At(Lux0, g) = Grey(70);
    At(Lux0, Down(g)) = Grey(900);
    EXPECT_FLOAT_EQ(label(kQtyHorizontal, 1, g, down), 70.0f);
    // Quantities an ordinary surface does not have give 0.
    EXPECT_EQ(label(kQtyVxPlus | kQtyRoadRatio, 0, w), 0.0f);
}

TEST_F(CellValuesTest, VoidOpeningsShowNothingWhileAFaceIsSelected) {
    const int32_t c = Cell(wall_, 1, 2);
    const int32_t p0 = Pt(10, 10, 0), p1 = Pt(20, 10, 0), p2 = Pt(20, 20, 0);
    const int32_t open = MakeHole(wall_, {p0, p1, p2}, 0);
    const int32_t glazed = MakeHole(wall_, {p0, p1, p2}, 3);
    At(Lux0, c) = Grey(55);
    FaceMask[static_cast<std::size_t>(c)] = -open;
    // Without a selected face the opening is not looked up.
    EXPECT_FLOAT_EQ(label(kQtyHorizontal, 0, c), 55.0f);
    Select(kKindFace, {wall_});
    EXPECT_EQ(label(kQtyHorizontal, 0, c), 0.0f);
    EXPECT_EQ(text(), "");
    FaceMask[static_cast<std::size_t>(c)] = -glazed;
    EXPECT_FLOAT_EQ(label(kQtyHorizontal, 0, c), 55.0f);
    FaceMask[static_cast<std::size_t>(c)] = -(NHole + 1); // a damaged code names no hole
    EXPECT_FLOAT_EQ(label(kQtyHorizontal, 0, c), 55.0f);
}

TEST_F(CellValuesTest, DaylightFactorNeedsSkyLight) {
    const int32_t g = Cell(grid_, 1, 1), w = Cell(wall_, 1, 1);
    At(Lux0, g) = Grey(250);
    At(Lux0, w) = Grey(600);
    Place.hour = 13.7f;
    Sun.effSky[13] = 120.0f;
    Sun.powSky = 100.0f;                                    // 12000 lux of sky
    EXPECT_FLOAT_EQ(label(kQtyDaylightFactor, 1, g), 2.0f); // 2.08, truncated
    EXPECT_EQ(text(), "2.00");
    EXPECT_FLOAT_EQ(label(kQtyDaylightFactor, 0, w), 5.0f);
    // At night (no diffuse irradiance) the factor is not available, never infinite.
    Sun.powSky = 0.0f;
    EXPECT_EQ(label(kQtyDaylightFactor, 1, g), 0.0f);
    EXPECT_EQ(text(), kNotAvailableText);
    Sun.powSky = kNaN;
    EXPECT_EQ(label(kQtyDaylightFactor, 0, w), 0.0f);
    EXPECT_EQ(text(), kNotAvailableText);
    EXPECT_FALSE(DaylightFactor(100.0f).has_value());
}

TEST_F(CellValuesTest, RoadLuminanceOverVerticalIlluminanceOfASecondGrid) {
    const int32_t r = Cell(road_, 1, 2);
    At(Lux0, Down(r)) = CGDC{2.0f, 0, 0};
    At(Lux2, Down(Cell(second_, 1, 2))) = CGDC{0, 40.0f, 0};
    Select(kKindFace, {road_});
    EXPECT_EQ(label(kQtyRoadRatio, 8, r), 0.0f); // one face selected
    Select(kKindFace, {second_});
    EXPECT_FLOAT_EQ(label(kQtyRoadRatio, 8, r), 0.05f);
    EXPECT_EQ(text(), "0.05");
    Face[second_].user = 2; // the second face must be a grid of use 1
    EXPECT_EQ(label(kQtyRoadRatio, 8, r), 0.0f);
    Face[second_].user = 1;
    At(Lux2, Down(Cell(second_, 1, 2))) = CGDC{0, 0, 0};
    EXPECT_EQ(label(kQtyRoadRatio, 8, r), 0.0f);
    // A cell whose place lies outside the second grid reads nothing there.
    Face[second_].rows = 1;
    At(Lux0, Down(Cell(road_, 2, 1))) = CGDC{2.0f, 0, 0};
    EXPECT_EQ(label(kQtyRoadRatio, 8, Cell(road_, 2, 1)), 0.0f);
}

TEST_F(CellValuesTest, ValuesThatAreNotFiniteNeverReachAText) {
    const int32_t w = Cell(wall_, 2, 2), g = Cell(grid_, 2, 2);
    At(Lux0, w) = Grey(kInf);
    EXPECT_EQ(label(kQtyHorizontal, 0, w), 0.0f);
    EXPECT_EQ(text(), kNotAvailableText);
    At(Lux2, g) = CGDC{kNaN, 1, 1};
    EXPECT_EQ(label(kQtyVxPlus, 1, g), 0.0f);
    EXPECT_EQ(text(), kNotAvailableText);
    At(Lux0, g) = CGDC{kNaN, 1, 1};
    EXPECT_EQ(label(kQtyColourShares, 1, g), 0.0f);
    EXPECT_EQ(text(), kNotAvailableText);
    // A finite value that the multiplier takes beyond the float range.
    At(Lux0, w) = Grey(3e38f);
    resultMULT = 10.0f;
    EXPECT_EQ(label(kQtyHorizontal, 0, w), 0.0f);
    EXPECT_EQ(text(), kNotAvailableText);
    resultMULT = 1.0f;
    // Contrast and glare terms whose formulas have no finite value: not available.
    EXPECT_EQ(label(kQtyCRF, 1, g), 0.0f); // first contrast term 0
    EXPECT_EQ(text(), kNotAvailableText);
    LumVeloPLAY = 0.2f;
    EXPECT_EQ(label(kQtyGR, 1, g), 0.0f); // veiling sum 0
    EXPECT_EQ(text(), kNotAvailableText);
}

TEST_F(CellValuesTest, CellsOutsideTheGridsGiveNothing) {
    for (int32_t cell : {0, -7, luxDim[0] + 1, std::numeric_limits<int32_t>::max()}) {
        for (int32_t use : {0, 1, 8}) {
            EXPECT_EQ(label(kQtyHorizontal, use, cell), 0.0f) << cell << " " << use;
            EXPECT_EQ(text(), "") << cell << " " << use;
        }
    }
    // An ordinary surface's down side must lie in the grids as well.
    EXPECT_EQ(label(kQtyHorizontal, 0, Cell(wall_, 1, 1), luxDim[0] + 1), 0.0f);
    EXPECT_EQ(text(), "");
}

} // namespace
