// Road results: uniformities by the road's own definition (Ul the mean over the largest of a
// row), dark cells as values, the observer rows across the road whatever its direction in the
// world, the figures per observer with their TI, the profiles, and the report text.
#include "results/road.h"

#include "result_fixture.h"

#include "../calc/scene_build.h"

#include "calc/roadglare.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "platform/localized.h"
#include "support/units.h"
#include "view/view.h"
#include "fGraf3D/3dClipping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

class RoadResultsTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        platform::setLanguage(platform::Language::English);
        road_ = GridFace(16, 3, 3);
        Face[road_].laneW = 350;
        BuildGrids();
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        ResultGridTest::TearDown();
    }

    // Standard-view luminance of cell (row, column).
    void SetL0(int32_t row, int32_t column, float L) { At(Lux0, Down(Cell(road_, row, column))).r = L; }
    // Luminance seen by observer k (1..6) at cell (row, column).
    void SetLk(int32_t k, int32_t row, int32_t column, float L) {
        CGDC &c = At(k <= 3 ? Lux1 : Lux2, Down(Cell(road_, row, column)));
        (k - 1) % 3 == 0 ? c.r = L : (k - 1) % 3 == 1 ? c.g = L : c.b = L;
    }
    int32_t Camera(Point3D eye) {
        EXPECT_EQ(AddCamr2List(&eye), 0);
        return NCamr;
    }

    struct Figures {
        std::array<float, 7> Em{}, Lm{}, Uo{}, Ul{}, TI{};
        float Emin = -1, Emax = -1, Lmin = -1, Lmax = -1;
    };
    int32_t Calc(Figures *f) {
        return ResultValue_RoadCalc(road_, f->Em.data(), &f->Emin, &f->Emax, f->Lm.data(), &f->Lmin, &f->Lmax,
                                    f->Uo.data(), f->Ul.data(), f->TI.data());
    }

    // A luminaire 20 m along the road from x = 0, 3.5 m above the eyes of the observers.
    static void LuminaireAhead() { scene::Luminaire({2000, 150, 500}, 10000.0f); }

    int32_t road_ = 0;
};

TEST_F(RoadResultsTest, LongitudinalUniformityIsTheMeanOverTheMaximumOfTheRow) {
    // Three rows: the standard view reads row 1 (the middle of 3 rows, rounded down).
    SetL0(1, 1, 1.0f);
    SetL0(1, 2, 2.0f);
    SetL0(1, 3, 3.0f);
    for (int32_t r = 2; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            SetL0(r, c, 2.0f);
    Figures f;
    ASSERT_EQ(Calc(&f), 0);
    EXPECT_NEAR(f.Ul[0], 66.6667f, 1e-3f); // mean 2 over maximum 3, not 33.3
    // Uo over every cell: least 1 over the mean 18 / 9.
    EXPECT_NEAR(f.Lm[0], 2.0f, 1e-5f);
    EXPECT_NEAR(f.Uo[0], 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(f.Lmin, 1.0f);
    EXPECT_FLOAT_EQ(f.Lmax, 3.0f);
    // A row of equal luminances is perfectly uniform.
    SetL0(1, 1, 2.0f);
    SetL0(1, 3, 2.0f);
    Calc(&f);
    EXPECT_FLOAT_EQ(f.Ul[0], 100.0f);
}

TEST_F(RoadResultsTest, ADarkCellIsTheMinimumAndBelowOneIsTheMaximum) {
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t c = 1; c <= 3; ++c) {
            SetL0(r, c, 0.5f);
            At(Lux0, Cell(road_, r, c)) = Grey(0.4f);
        }
    SetL0(2, 2, 0.0f);
    At(Lux0, Cell(road_, 2, 2)) = Grey(0.0f);
    Figures f;
    Calc(&f);
    EXPECT_EQ(f.Lmin, 0.0f);
    EXPECT_EQ(f.Uo[0], 0.0f);
    EXPECT_FLOAT_EQ(f.Lmax, 0.5f); // not 1
    EXPECT_EQ(f.Emin, 0.0f);
    EXPECT_FLOAT_EQ(f.Emax, 0.4f);
    EXPECT_NEAR(f.Em[0], 0.4f * 8.0f / 9.0f, 1e-5f);
}

TEST_F(RoadResultsTest, AllDarkRoadGivesZeroUniformitiesWithoutDivision) {
    const Point3D eye{-1000, 150, 150};
    Camera(eye);
    Figures f;
    f.Uo.fill(-1);
    f.Ul.fill(-1);
    ASSERT_EQ(Calc(&f), 0);
    for (int k = 0; k <= 1; ++k) {
        EXPECT_EQ(f.Uo[k], 0.0f) << k;
        EXPECT_EQ(f.Ul[k], 0.0f) << k;
        EXPECT_EQ(f.Lm[k], 0.0f) << k;
    }
    EXPECT_EQ(f.Emin, 0.0f);
    EXPECT_EQ(f.Emax, 0.0f);
    EXPECT_EQ(f.TI[1], 0.0f);
}

TEST_F(RoadResultsTest, OnlyRoadFacesWithALaneWidthAreComputed) {
    Figures f;
    Face[road_].user = 1;
    EXPECT_EQ(Calc(&f), 1);
    EXPECT_EQ(f.Emin, -1.0f);
    Face[road_].user = 8;
    EXPECT_EQ(ResultValue_RoadCalc(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr),
              1);
    // Every output is optional.
    EXPECT_EQ(ResultValue_RoadCalc(road_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr),
              0);
}

TEST_F(RoadResultsTest, CodesFiveAndOneCornerNeverCountTenDoes) {
    for (int32_t c = 1; c <= 3; ++c)
        SetL0(1, c, 4.0f);
    FaceMask[static_cast<std::size_t>(Cell(road_, 1, 1))] = 5;
    SetL0(1, 1, 100.0f);
    FaceMask[static_cast<std::size_t>(Cell(road_, 1, 2))] = 10;
    FaceMask[static_cast<std::size_t>(Cell(road_, 1, 3))] = 8;
    SetL0(1, 3, 100.0f);
    Figures f;
    Calc(&f);
    EXPECT_FLOAT_EQ(f.Ul[0], 100.0f); // only the code-10 cell of row 1
    EXPECT_FLOAT_EQ(f.Lmax, 4.0f);
}

TEST_F(RoadResultsTest, EachObserverHasItsRowItsUniformitiesAndItsThresholdIncrement) {
    // Row r has its centre at y = 100 r - 50; observer 1 sits beside row 3, observer 2 beside row 1.
    const int32_t k1 = Camera({-1000, 250, 150});
    const int32_t k2 = Camera({-1000, 40, 150});
    EXPECT_EQ(FaceRowAlignedToCamera(road_, k1), 3);
    EXPECT_EQ(FaceRowAlignedToCamera(road_, k2), 1);
    for (int32_t c = 1; c <= 3; ++c) {
        SetLk(1, 3, c, static_cast<float>(c)); // 1, 2, 3 on observer 1's row
        SetLk(2, 1, c, 5.0f);
        SetLk(2, 2, c, 1.0f);
        for (int32_t r = 1; r <= 3; ++r)
            At(Lux0, Cell(road_, r, c)) = Grey(30.0f);
    }
    LuminaireAhead();
    Figures f;
    ASSERT_EQ(Calc(&f), 0);
    EXPECT_NEAR(f.Ul[1], 66.6667f, 1e-3f);
    EXPECT_FLOAT_EQ(f.Ul[2], 100.0f);
    EXPECT_NEAR(f.Lm[1], 6.0f / 9.0f, 1e-5f);
    EXPECT_EQ(f.Uo[1], 0.0f); // dark cells of rows 1 and 2
    EXPECT_NEAR(f.Lm[2], 18.0f / 9.0f, 1e-5f);
    EXPECT_EQ(f.Em[1], f.Em[0]);
    EXPECT_EQ(f.Em[2], f.Em[0]);
    EXPECT_NEAR(f.Em[0], 30.0f, 1e-4f);
    EXPECT_EQ(f.TI[0], 0.0f);
    EXPECT_GT(f.TI[1], 0.0f);
    EXPECT_EQ(f.TI[1], Camr[1].TI);
    EXPECT_EQ(f.TI[2], Camr[2].TI);
}

TEST_F(RoadResultsTest, WithoutCamerasOnlyTheRoadAsAWholeIsWritten) {
    Figures f;
    f.Uo.fill(-1);
    f.TI.fill(-1);
    Calc(&f);
    EXPECT_EQ(f.Uo[0], 0.0f);
    EXPECT_EQ(f.TI[0], 0.0f);
    EXPECT_EQ(f.Uo[1], -1.0f);
    EXPECT_EQ(f.TI[1], -1.0f);
}

TEST_F(RoadResultsTest, ObserverRowIsSearchedAcrossARoadLaidAlongWorldY) {
    // The road turned to run along world +y: its plane x axis is world y, its y axis world -x, so
    // row r has its centre at world x = 50 - 100 r. Every row centre of column 1 has world y = 50:
    // measured in world y every row would tie.
    Face[road_].ucs = Sys3D{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    const int32_t k = Camera({-50, -2000, 150});
    EXPECT_EQ(FaceRowAlignedToCamera(road_, k), 1);
    Camr[1].eye = AppendPt3D({-240, -2000, 150});
    EXPECT_EQ(FaceRowAlignedToCamera(road_, k), 3);
}

TEST_F(RoadResultsTest, AnEyeBetweenTwoRowsTakesTheHigherRowHereAndTheLowerInTheProfiles) {
    const int32_t k = Camera({-1000, 100, 150}); // between rows 1 and 2
    EXPECT_EQ(FaceRowAlignedToCamera(road_, k), 2);
    for (int32_t c = 1; c <= 3; ++c) {
        SetLk(1, 1, c, 7.0f);
        SetLk(1, 2, c, 9.0f);
        SetL0(1, c, static_cast<float>(c));
    }
    FaceMask[static_cast<std::size_t>(Cell(road_, 1, 3))] = 14; // counted, but not full
    std::vector<float> profiles[kRoadObserversMax + 1];
    ASSERT_EQ(ResultValue_RoadAxLum(profiles), 0);
    ASSERT_EQ(profiles[0].size(), 4u);
    EXPECT_EQ(profiles[0][1], 1.0f);
    EXPECT_EQ(profiles[0][2], 2.0f);
    EXPECT_EQ(profiles[0][3], 0.0f); // not full
    EXPECT_EQ(profiles[1][1], 7.0f); // the lower row
    EXPECT_EQ(profiles[1][3], 7.0f); // counted
    Face[road_].user = 0;
    EXPECT_EQ(ResultValue_RoadAxLum(profiles), 1);
}

TEST_F(RoadResultsTest, ExistsRoadFindsTheFirstRoadAndFiveLuminairesSwitchedOn) {
    const int32_t second = GridFace(8, 1, 1);
    (void)second;
    for (int i = 0; i < 7; ++i)
        LuminaireAhead();
    Sorg[2].on = 0;
    int32_t face = -1;
    int32_t list[6] = {};
    EXPECT_EQ(ExistsRoad(&face, list), road_);
    EXPECT_EQ(face, road_);
    EXPECT_EQ(list[0], 5);
    EXPECT_EQ(list[1], 1);
    EXPECT_EQ(list[2], 3);
    EXPECT_EQ(list[5], 6);
    Face[road_].user = 0;
    EXPECT_EQ(ExistsRoad(nullptr, nullptr), second);
}

TEST_F(RoadResultsTest, ReportTextOfTheRoadFigures) {
    const float Em[7] = {0.5f}, Lm[7] = {1.234f}, Uo[7] = {40.0f}, Ul[7] = {66.667f}, TI[7] = {0.0f};
    std::string text;
    ResultValue_RoadToCString(road_, Em, 0.2f, 0.8f, Lm, 0.5f, 2.0f, Uo, Ul, TI, &text, 0);
    EXPECT_EQ(text, "Illuminance\tEm=0.50 lux\t0.20 lux\t0.80 lux\t40.0%\t25.0%\t62.5%\t\r"
                    "Luminance\tLm=1.23 cd/m2\t0.50 cd/m2\t2.00 cd/m2\tUo=40.0%\t-\tUl=66.7%\t");
    // Observers on lines of their own, RTF paragraph ends, imperial units, the decimals by size.
    Camera({0, 0, 150});
    Camera({0, 0, 150});
    const float Em2[7] = {25.0f, 25.0f, 25.0f}, Lm2[7] = {10.764f, 2.0f, 3.0f}, Uo2[7] = {1, 2, 3},
                Ul2[7] = {4, 5, 6}, TI2[7] = {0, 7.26f, 8.5f};
    SetActiveUnit(1);
    ResultValue_RoadToCString(road_, Em2, 5.0f, 50.0f, Lm2, 0.0f, 0.0f, Uo2, Ul2, TI2, &text, 1);
    EXPECT_EQ(text, "Illuminance\tEm=25 lux\t5.0 lux\t50 lux\t20.0%\t10.0%\t50.0%\t\\par\r"
                    "Luminance\tLm=1.00 cd/ft2\t0.00 cd/ft2\t0.00 cd/ft2\tUo=1.0%\t-\tUl=4.0%\t\\par\r"
                    "Observer 1\tLm=0.19 cd/ft2\t-\t-\tUo=2.0%\tTI=7.3%\tUl=5.0%\t\\par\r"
                    "Observer 2\tLm=0.28 cd/ft2\t-\t-\tUo=3.0%\tTI=8.5%\tUl=6.0%\t");
    // A zero divisor gives 0.
    const float zero[7] = {};
    ResultValue_RoadToCString(road_, zero, 0.0f, 0.0f, zero, 0.0f, 0.0f, zero, zero, zero, &text, 0);
    EXPECT_NE(text.find("\t0.0%\t0.0%\t0.0%\t"), std::string::npos);
    EXPECT_EQ(text.find("nan "), std::string::npos);
    EXPECT_EQ(text.find("nan%"), std::string::npos);
}

TEST(RoadNumberFormat, DecimalsFollowTheSize) {
    EXPECT_EQ(RoadIlluminanceDecimals(10.5f), 0);
    EXPECT_EQ(RoadIlluminanceDecimals(10.0f), 1);
    EXPECT_EQ(RoadIlluminanceDecimals(1.0f), 2);
    EXPECT_EQ(RoadIlluminanceDecimals(0.0f), 2);
}

} // namespace

namespace {

TEST_F(RoadResultsTest, LaneAxisListReadsTheRowUnderEachSelectedLaneLine) {
    Camera({-3000, 150, 150});
    SetLk(1, 2, 1, 1.0f);
    SetLk(1, 2, 2, 2.0f);
    SetLk(1, 2, 3, 4.0f);
    SetLk(1, 1, 2, 9.0f); // another row: not read
    const int32_t lane = MakeLine(Pt(50, 150, 0), Pt(250, 150, 0), 0, 3);
    const int32_t other = MakeLine(Pt(50, 50, 0), Pt(250, 50, 0), 0, 0);
    ClearSelection();
    ASSERT_EQ(ResizeActiveH(kKindLine, 1), 0);
    actL[1] = other;
    int32_t count = -1;
    std::vector<RoadLaneAxis> list;
    EXPECT_EQ(ResultValue_GetRectRoadAxis(nullptr, road_, &count, &list), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(list.empty());

    ASSERT_EQ(ResizeActiveH(kKindLine, 2), 0);
    actL[2] = lane;
    EXPECT_EQ(ResultValue_GetRectRoadAxis(nullptr, road_, &count, &list), 1);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].line, lane);
    EXPECT_EQ(list[0].camera, 1);
    ASSERT_EQ(list[0].values.size(), 3u);
    EXPECT_NEAR(list[0].values[0], 7.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(list[0].values[1], 1.0f);
    EXPECT_FLOAT_EQ(list[0].values[2], 4.0f);

    // A rectangle picks the lines whose two ends lie in it, its four edges included: the ends'
    // own bounding rectangle picks the lane, one pixel less on any side does not.
    Point ends[2];
    for (const auto &[end, world] : {std::pair{0, Point3D{50, 150, 0}}, std::pair{1, Point3D{250, 150, 0}}}) {
        Point3D v;
        myTransform(&world, &v);
        ClipPt3D(&v, &ends[end]);
    }
    const Rect tight{std::min(ends[0].v, ends[1].v), std::min(ends[0].h, ends[1].h),
                     std::max(ends[0].v, ends[1].v), std::max(ends[0].h, ends[1].h)};
    const struct {
        int16_t top, left, bottom, right; // moved inwards by
        int32_t listed;
    } rects[] = {{0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}};
    for (const auto &r : rects) {
        const Rect pick{static_cast<int16_t>(tight.top + r.top), static_cast<int16_t>(tight.left + r.left),
                        static_cast<int16_t>(tight.bottom - r.bottom),
                        static_cast<int16_t>(tight.right - r.right)};
        ResultValue_GetRectRoadAxis(&pick, road_, &count, &list);
        EXPECT_EQ(static_cast<int32_t>(list.size()), r.listed)
            << "moved in " << r.top << " " << r.left << " " << r.bottom << " " << r.right;
    }
}

} // namespace
