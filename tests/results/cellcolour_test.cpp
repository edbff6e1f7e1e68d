// Cell colours: the spectra, the false-colour index against threshold and saturation, the eye
// filter, true and reflected colours in both forms, cells whose light is not a number, and the
// default saturation from the results.
#include "results/cellcolour.h"

#include "result_fixture.h"

#include "results/modemap.h"
#include "shell/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

// RGBColor is a plain record of the platform types; these let the tests compare and print it.
inline bool operator==(const RGBColor &a, const RGBColor &b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline std::ostream &operator<<(std::ostream &o, const RGBColor &c) {
    return o << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool isFinite(const CGDC &c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b);
}

class CellColourTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        grid_ = GridFace(1, 2, 2);
        wall_ = GridFace(0, 2, 2);
        BuildGrids();
        PaletR[TrshColor] = RGBColor{1000, 2000, 3000};
        PaletR[7] = RGBColor{65535, 0, 65535};
    }
    int32_t grid_ = 0, wall_ = 0;
};

TEST_F(CellColourTest, SpectraHoldTheirTables) {
    // Spectrum 1 in thirds, spectrum 2 in quarters, spectrum 3 grey.
    EXPECT_EQ(spectreC[0], (RGBColor{0, 0, 0}));
    EXPECT_EQ(spectreC[11], (RGBColor{65535, 43690, 0}));
    EXPECT_EQ(spectreC[19], (RGBColor{21845, 65535, 65535}));
    EXPECT_EQ(spectreC[22 + 0], (RGBColor{65535, 0, 65535}));
    EXPECT_EQ(spectreC[22 + 7], (RGBColor{0, 49151, 65535}));
    EXPECT_EQ(spectreC[22 + 17], (RGBColor{65535, 49151, 0}));
    EXPECT_EQ(spectreC[22 + 21], (RGBColor{65535, 65535, 65535}));
    EXPECT_EQ(spectreC[44 + 13], (RGBColor{38752, 38752, 38752}));
    EXPECT_EQ(spectreC[44 + 21], (RGBColor{62556, 62556, 62556})); // grey 21 is not white here
    EXPECT_EQ(spectrefC[2].b, 0.6666f);
    EXPECT_EQ(spectrefC[22 + 13].r, 0.25f);
    EXPECT_EQ(spectrefC[44 + 21].g, 1.0f); // but white in the float table
    EXPECT_FLOAT_EQ(spectrefC[44 + 7].b, 1.0f / 3.0f);
}

// Each step of the two coloured spectra moves one channel by one third (spectrum 1, black to
// white) or one quarter (spectrum 2, magenta to red, then its last step white), in both forms.
TEST_F(CellColourTest, EachStepOfTheColouredSpectraMovesOneChannelOneStep) {
    const struct {
        int first;
        float step;
    } spectra[] = {{0, 1.0f / 3.0f}, {kFalseColourSteps, 0.25f}};
    for (const auto &s : spectra)
        for (int k = s.first + 1; k < s.first + kFalseColourSteps; ++k) {
            SCOPED_TRACE("entry " + std::to_string(k));
            if (k == 2 * kFalseColourSteps - 1) {
                EXPECT_EQ(spectreC[k], (RGBColor{65535, 65535, 65535}));
                continue;
            }
            const CGDC &a = spectrefC[k - 1], &b = spectrefC[k];
            const RGBColor &a16 = spectreC[k - 1], &b16 = spectreC[k];
            const float moves[] = {std::abs(b.r - a.r), std::abs(b.g - a.g), std::abs(b.b - a.b)};
            const int moves16[] = {std::abs(b16.red - a16.red), std::abs(b16.green - a16.green),
                                   std::abs(b16.blue - a16.blue)};
            int moved = 0;
            for (int c = 0; c < 3; ++c) {
                if (moves[c] < 0.01f) {
                    EXPECT_EQ(moves16[c], 0) << "channel " << c;
                    continue;
                }
                ++moved;
                EXPECT_NEAR(moves[c], s.step, 0.001f) << "channel " << c;
                EXPECT_NEAR(moves16[c], 65535 * s.step, 1.0) << "channel " << c;
            }
            EXPECT_EQ(moved, 1);
        }
}

// A colour index outside the palette (a damaged project) takes the nearest entry.
TEST_F(CellColourTest, AColourIndexOutsideThePaletteTakesItsNearestEntry) {
    PaletR[0] = RGBColor{65535, 65535, 65535};
    PaletR[255] = RGBColor{0, 0, 0};
    const struct {
        int32_t index;
        float channel;
    } cases[] = {{-1, 1.0f}, {256, 0.0f}, {1000, 0.0f}};
    for (const auto &c : cases) {
        const CGDC colour = PaletteColourf(c.index);
        EXPECT_EQ(colour.r, c.channel) << c.index;
        EXPECT_EQ(colour.g, c.channel) << c.index;
        EXPECT_EQ(colour.b, c.channel) << c.index;
    }
}

TEST_F(CellColourTest, FalseColourIndexRunsFromThresholdToSaturation) {
    struct Case {
        float treshold, saturation, value;
        int32_t index;
    };
    const Case
        cases[] =
            {
                {0, 100, 50, 11},  {0, 100, 0, 0},      {0, 100, -5, 0},      {0, 100, 100, 21},
                {0, 100, 150, 21}, {0, 100, 0.001f, 1}, {0, 100, 99.99f, 20}, {20, 100, 20, 0},
                {20, 100, 60, 11}, {0, 100, kNaN, 0},   {0, 100, kInf, 21},   {0, 100, -kInf, 0},
                {10, 10, 10, 0},   {10, 10, 11, 21}, // saturation at the threshold: no division
                {50, 10, 30, 0},   {50, 10, 60, 21},
            };
    const CGDC white{1, 1, 1};
    for (const Case &c : cases) {
        Treshold = c.treshold;
        Saturation = c.saturation;
        const CGDC value = Grey(c.value);
        EXPECT_EQ(SetFalseColor(&value, &white), c.index)
            << c.treshold << " " << c.saturation << " " << c.value;
    }
}

TEST_F(CellColourTest, FalseColourFromLuminanceUsesTheSurfaceReflectance) {
    Treshold = 0;
    Saturation = 100;
    ModeMap[0] |= kMapFromLuminance;
    multLum = 1.0f;
    // A white surface: L = E / pi; 164.93 lux gives 52.5 cd/m2, index trunc(11.5).
    const CGDC value = Grey(164.934f);
    const CGDC white{1, 1, 1}, black{0, 0, 0};
    EXPECT_EQ(SetFalseColor(&value, &white), 11);
    EXPECT_EQ(SetFalseColor(&value, &black), 0);
    // Through a cell: the palette colour of the side is the surface.
    At(Lux0, Cell(wall_, 1, 1)) = value;
    PaletR[0] = RGBColor{65535, 65535, 65535};
    PaletR[255] = RGBColor{0, 0, 0};
    EXPECT_EQ(IndexFalseColor(0, Cell(wall_, 1, 1), 0), 11);
    EXPECT_EQ(IndexFalseColor(0, Cell(wall_, 1, 1), 255), 0);
}

TEST_F(CellColourTest, IndexFalseColorAddsThePassInProgressOnlyOffGrids) {
    Treshold = 0;
    Saturation = 100;
    for (int32_t f : {grid_, wall_}) {
        const int32_t c = Cell(f, 2, 1);
        At(Lux0, c) = Grey(30);
        At(Lux1, c) = Grey(20);
        At(Lux2, c) = Grey(40);
    }
    EXPECT_EQ(IndexFalseColor(1, Cell(grid_, 2, 1), -1), 11); // 50
    EXPECT_EQ(IndexFalseColor(0, Cell(wall_, 2, 1), -1), 19); // 90
    EXPECT_EQ(IndexFalseColor(0, -4, -1), 0);                 // outside the grids
    EXPECT_EQ(IndexFalseColor(0, 1 << 30, -1), 0);
}

TEST_F(CellColourTest, EyeFilterBrightensSixteenBitAndFloatChannels) {
    const struct {
        uint16_t in;
        uint16_t sqrt, fourth;
    } cases[] = {{32768, 46340, 55108}, {1, 255, 4096}, {65535, 65534, 65535}, {0, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(EyeFilterChannel(c.in, 1), c.sqrt) << c.in;
        EXPECT_EQ(EyeFilterChannel(c.in, 2), c.fourth) << c.in;
        EXPECT_EQ(EyeFilterChannel(c.in, 0), c.in);
    }
    EXPECT_FLOAT_EQ(EyeFilterfChannel(0.25f, 1), 0.5f);
    EXPECT_FLOAT_EQ(EyeFilterfChannel(0.0625f, 2), 0.5f);
    EXPECT_EQ(EyeFilterfChannel(0.0f, 2), 0.0f);
    EXPECT_EQ(EyeFilterfChannel(-0.5f, 1), -0.5f); // only channels above 0
}

TEST_F(CellColourTest, GridTrueColourIsTheLightScaledBySaturation) {
    Treshold = 10;
    Saturation = 100;
    const int32_t lit = Cell(grid_, 1, 1), dark = Cell(grid_, 1, 2);
    At(Lux0, lit) = CGDC{40, 25, 100};
    At(Lux1, lit) = CGDC{10, 0, 50}; // the total (50, 25, 150) is cut at full scale
    At(Lux0, dark) = Grey(10);       // at the threshold
    RGBColor rgb{1, 1, 1};
    IndexTrueColor(1, lit, 3, &rgb);
    EXPECT_EQ(rgb, (RGBColor{32767, 16383, 65535}));
    IndexTrueColor(1, dark, 3, &rgb);
    EXPECT_EQ(rgb, PaletR[TrshColor]);
    CGDC f{};
    IndexTruefColor(1, lit, 3, &f);
    EXPECT_FLOAT_EQ(f.r, 0.5f);
    EXPECT_FLOAT_EQ(f.g, 0.25f);
    EXPECT_FLOAT_EQ(f.b, 1.0f);
    IndexTruefColor(1, dark, 3, &f);
    EXPECT_FLOAT_EQ(f.b, 3000.0f / 65535.0f);

    // The eye filter works on the result, the threshold colour included.
    EyeFilter = 1;
    IndexTrueColor(1, lit, 3, &rgb);
    EXPECT_EQ(rgb, (RGBColor{46339, 32766, 65534}));
    IndexTrueColor(1, dark, 3, &rgb);
    EXPECT_EQ(rgb, (RGBColor{8095, 11448, 14021}));
    IndexTruefColor(1, lit, 3, &f);
    EXPECT_FLOAT_EQ(f.r, std::sqrt(0.5f));
}

TEST_F(CellColourTest, OrdinarySurfacesReflectTheirColour) {
    Treshold = 0;
    Saturation = 200;
    const int32_t c = Cell(wall_, 2, 2);
    At(Lux0, c) = CGDC{60, 20, 10};
    At(Lux1, c) = CGDC{30, 20, 5};
    At(Lux2, c) = CGDC{10, 10, 5}; // (100, 50, 20) in all
    RGBColor rgb{};
    IndexTrueColor(0, c, 7, &rgb); // surface (1, 0, 1)
    EXPECT_EQ(rgb, (RGBColor{32767, 0, 6553}));
    CGDC f{};
    IndexTruefColor(0, c, 7, &f);
    EXPECT_FLOAT_EQ(f.r, 0.5f);
    EXPECT_EQ(f.g, 0.0f);
    EXPECT_FLOAT_EQ(f.b, 0.1f);
    // A negative colour index keeps the colour the caller put there.
    rgb = RGBColor{0, 65535, 0};
    IndexTrueColor(0, c, -1, &rgb);
    EXPECT_EQ(rgb, (RGBColor{0, 16383, 0}));

    // Before any calculation every ordinary surface, and a grid cell of value 0, shows the
    // threshold colour.
    NReflex = 0;
    IndexTrueColor(0, c, 7, &rgb);
    EXPECT_EQ(rgb, PaletR[TrshColor]);
    IndexTrueColor(1, Cell(grid_, 2, 2), 7, &rgb);
    EXPECT_EQ(rgb, PaletR[TrshColor]);
}

TEST_F(CellColourTest, LightThatIsNotANumberNeverReachesAColour) {
    Treshold = 0;
    Saturation = 100;
    const int32_t nan = Cell(wall_, 1, 1), inf = Cell(wall_, 1, 2), gridInf = Cell(grid_, 1, 1);
    At(Lux0, nan) = CGDC{kNaN, 5, 5};
    At(Lux0, inf) = CGDC{5, kInf, 5};
    At(Lux0, gridInf) = CGDC{kInf, 5, 5};
    for (int32_t use : {0, 1}) {
        for (int32_t cell : {nan, inf, gridInf}) {
            CGDC f{};
            IndexTruefColor(use, cell, 7, &f); // the surface (1, 0, 1) turns inf x 0 into a NaN
            EXPECT_TRUE(isFinite(f)) << use << " " << cell;
            EyeFilter = 2;
            IndexTruefColor(use, cell, 7, &f);
            EXPECT_TRUE(isFinite(f)) << use << " " << cell;
            EyeFilter = 0;
        }
    }
    RGBColor rgb{};
    IndexTrueColor(0, nan, 7, &rgb);
    EXPECT_EQ(rgb, PaletR[TrshColor]);
    EXPECT_EQ(IndexFalseColor(0, nan, -1), 0);
    EXPECT_EQ(IndexFalseColor(0, inf, -1), 21);

    // A saturation an old project carries below 0 scales as 1: the colours stay defined.
    Saturation = -3.0f;
    At(Lux0, Cell(grid_, 2, 2)) = CGDC{0.5f, 0.25f, 4.0f};
    IndexTrueColor(1, Cell(grid_, 2, 2), 7, &rgb);
    EXPECT_EQ(rgb, (RGBColor{32767, 16383, 65535}));
    CGDC f{};
    IndexTruefColor(1, Cell(grid_, 2, 2), 7, &f);
    EXPECT_FLOAT_EQ(f.g, 0.25f);
    Saturation = kNaN;
    EXPECT_EQ(IndexFalseColor(1, Cell(grid_, 2, 2), -1), 21);
}

TEST(RoundedScaleTop, ThePeakRoundedUpToRoundRanges) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // peak, threshold, spectrum (22: five ranges, else six) -> the top of the scale.
    const struct {
        float peak, threshold;
        int32_t spectrum;
        float top;
    } cases[] = {
        {41998.0f, 0, 0, 42000.0f}, // ranges of 7000: 21001-28000, 28001-35000
        {42000.0f, 0, 0, 42000.0f}, // already round
        {544.0f, 0, 0, 600.0f},     {268.0f, 0, 22, 300.0f},
        {1.3f, 0, 0, 1.8f},         {100.0f, 50.0f, 0, 110.0f}, // ranges of 10 from the threshold
        {620.0f, 0, 0, 720.0f},                                 // ranges of 120, not 200
        {0.55f, 0, 0, 0.6f},                                    // ranges of 0.1
        {1.25f, 0, 0, 1.8f},                                    // ranges of 0.3: 0.25 would show as 0.2
        {1.0f, 0, 0, 1.2f},         {0.5f, 1.0f, 0, 0.5f},      // not above the threshold: as it is
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(RoundedScaleTop(c.peak, c.threshold, c.spectrum), c.top)
            << c.peak << " from " << c.threshold;
    EXPECT_TRUE(std::isnan(RoundedScaleTop(nan, 0, 0)));
}

TEST_F(CellColourTest, CalcSaturationTakesTheLargestChannelOfEverySurface) {
    // Results whose largest channel is 0.5 give 1.
    At(Lux0, Cell(grid_, 1, 1)) = CGDC{0.5f, 0.2f, 0.1f};
    CalcSaturation();
    EXPECT_EQ(Saturation, 1.0f);

    // The down side of a grid (use 1) holds other quantities and does not count; that of an
    // ordinary face (use 0) does.
    At(Lux0, Down(Cell(grid_, 2, 2))) = CGDC{0, 5000, 0};
    At(Lux0, Cell(grid_, 1, 2)) = CGDC{3, 700, 2};
    CalcSaturation();
    EXPECT_EQ(Saturation, 700.0f);
    At(Lux1, Down(Cell(wall_, 2, 1))) = CGDC{0, 0, 800};
    CalcSaturation();
    EXPECT_EQ(Saturation, 800.0f);
    At(Lux0, Cell(wall_, 1, 1)) = CGDC{kInf, 0, 0}; // passed over
    CalcSaturation();
    EXPECT_EQ(Saturation, 800.0f);
}

class CellColourObjectTest : public ResultGridTest {};

TEST_F(CellColourObjectTest, CalcSaturationReadsObjectMiniFaces) {
    GridFace(0, 1, 1);
    const int32_t plain = MakeObjt(2);
    const int32_t grid = MakeObjt(2);
    Objt[grid].user = (45 << 16) | 1;
    BuildGrids();
    At(Lux1, MiniCell(Objt[plain].mend)) = CGDC{0, 0, 300};
    CalcSaturation();
    EXPECT_EQ(Saturation, 300.0f);
    At(Lux0, Down(MiniCell(Objt[grid].mini))) = CGDC{900, 0, 0}; // a grid's down side: not light
    CalcSaturation();
    EXPECT_EQ(Saturation, 300.0f);
    At(Lux0, Down(MiniCell(Objt[plain].mini))) = CGDC{900, 0, 0};
    CalcSaturation();
    EXPECT_EQ(Saturation, 900.0f);
    // A run that does not lie in the table is passed over.
    Objt[plain].mend = NMini + 5;
    CalcSaturation();
    EXPECT_EQ(Saturation, 1.0f);
}

} // namespace
