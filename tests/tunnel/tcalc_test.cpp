// The tunnel luminance calculation: the method's reference figures, the staircase of sections,
// and the inputs it refuses instead of producing infinite or undefined luminances.
#include "tunnel/tcalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A level dry road at 100 km/h, latitude 45, clear visibility, an unassigned diagram, lighting
// system 1 and six sections of which two lie in the threshold zone.
TunnelDef designed() {
    TunnelDef t;
    TunnelDef_StartupValues(&t);
    t.speed = 100;
    t.latitude = 45;
    t.lightingSystem = 1;
    t.ltrEnd = 2;
    t.lin = 2;
    t.stepCount = 6;
    t.thresholdSteps = 2;
    t.transitionExponent = 1;
    t.firstStepExponent = 0;
    return t;
}

bool sameRecord(const TunnelDef &a, const TunnelDef &b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(TunnelCalc, StoppingDistanceBySpeedRoadAndSpeedClass) {
    struct Case {
        float speed;
        int16_t condition;
        float expected; // m
        float tolerance;
    } cases[] = {
        {100, 0, 145.25f, 0.01f}, // class 4, friction 0.40
        {100, 1, 199.5f, 0.05f},  // wet: friction 0.25
        {140, 0, 265.2f, 0.1f},   // 140 belongs to the last class (0.34), not to 0.36 (254.3 m)
    };
    for (const Case &c : cases) {
        TunnelDef t = designed();
        t.speed = c.speed;
        t.roadCondition = c.condition;
        ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0) << c.speed;
        EXPECT_NEAR(t.stoppingDistance, c.expected, c.tolerance) << c.speed << " " << c.condition;
    }
}

// The gradient is positive uphill in the driving direction: climbing helps the brakes and
// shortens the stopping distance, descending lengthens it. Worked by hand at 100 km/h on a dry
// road (friction 0.40): v = 27.778 m/s, v^2 = 771.605, the air-drag term v^2 x 0.422625 / 1250 =
// 0.26088 and the reaction 1.8 s x v = 50.000 m, so SD = 771.605 / (0.26088 + 19.6 (0.40 + g)) +
// 50.000: 5 % uphill 771.605 / 9.08088 + 50 = 134.97 m, 5 % downhill 771.605 / 7.12088 + 50 =
// 158.36 m.
TEST(TunnelCalc, StoppingDistanceUphillAndDownhill) {
    const struct {
        const char *what;
        float gradient;
        float expected; // m
    } cases[] = {
        {"level", 0, 145.25f},
        {"5 % uphill", 0.05f, 134.97f},
        {"5 % downhill", -0.05f, 158.36f},
        {"12 % downhill", -0.12f, 184.22f}, // 771.605 / 5.74888 + 50
    };
    for (const auto &c : cases) {
        TunnelDef t = designed();
        t.gradient = c.gradient;
        ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0) << c.what;
        EXPECT_NEAR(t.stoppingDistance, c.expected, 0.01f) << c.what;
    }
}

TEST(TunnelCalc, VeilsFromTheDiagramAndTheThresholdLuminanceByLightingSystem) {
    TunnelDef t = designed();
    ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
    EXPECT_EQ(t.lseq, 0.0f); // nothing assigned
    EXPECT_EQ(t.lws, 0.0f);
    EXPECT_EQ(t.lv, t.latm);
    EXPECT_NEAR(t.lth, t.lv / 4.0451f, 1e-3f * t.lth);

    t.lightingSystem = 2;
    t.adrian[0][0] = 4; // 15 thousand cd/m2 seen from direction 0
    t.adrian[5][8] = 6;
    t.adrian[5][9] = 6; // ring slots above 8 are never read
    ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
    EXPECT_NEAR(t.lseq, 0.51f * (15 + 2), 1e-4f);
    EXPECT_NEAR(t.lws, 0.4f * t.lseq, 1e-5f);
    EXPECT_NEAR(t.lth, t.lv / 4.6817f, 1e-3f * t.lth);
    // By hand: the veil of the surroundings 0.51 x 17 = 8.67 cd/m2, the windscreen's 0.4 of it
    // 3.468 cd/m2, the atmosphere's 145.25 m x 1.3 x (95.6 - 0.885714 x 45) / (pi x 50) = 66.9 cd/m2
    // in clear air; Lv is their sum and Lth = Lv / 4.6817 for lighting system 2.
    const double latm = 145.25 * 1.3 * (95.6 - 0.885714286 * 45) / (3.14159265 * 50);
    EXPECT_NEAR(t.latm, latm, 0.01);
    EXPECT_NEAR(t.lv, 8.67 + 3.468 + latm, 0.02);
    EXPECT_NEAR(t.lth, (8.67 + 3.468 + latm) / 4.6817, 0.01);

    // A kept qc that is not positive is replaced as if it were not kept.
    t.keepQc = 1;
    t.qc = 0;
    ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
    EXPECT_EQ(t.qc, 0.6f);
    const double v = 100 / 3.6;
    EXPECT_NEAR(t.transitionLength, (std::pow(t.lth / t.ltrEnd, 1 / 1.4) - 1.9) * v, 1e-3);
    EXPECT_NEAR(t.thresholdSlope, (1 - std::pow(1.9, -1.4)) * t.lth / (0.5 * t.stoppingDistance), 1e-5);
}

// The record with its zones computed: SD 100 m, a transition of 200 m, Lth 120 cd/m2 falling by
// 0.7 cd/m2 a metre in the threshold zone.
TunnelDef zoned() {
    TunnelDef t = designed();
    t.stoppingDistance = 100;
    t.transitionLength = 200;
    t.lth = 120;
    t.thresholdSlope = 0.7f;
    return t;
}

TEST(TunnelCalc, SixSectionsTwoInTheThresholdZone) {
    TunnelDef t = zoned();
    ASSERT_EQ(Tunnel_CalcStepsOf(&t, nullptr), 0);
    const float ends[7] = {0, 301, 250, 200, 150, 100, 75};
    for (int k = 0; k <= 6; ++k)
        EXPECT_FLOAT_EQ(t.steps[k].xEnd, ends[k]) << k;
    EXPECT_FLOAT_EQ(t.steps[6].lReq, 120);
    EXPECT_FLOAT_EQ(t.steps[5].lReq, 120 - 25 * 0.7f);
    const float time[5] = {0, 540, 360, 180, 0}; // u * 3.6 at the start of sections 1..4
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(t.steps[k].lReq, 120 * std::pow(1.9 + time[k] / 100, -1.4), 1e-4) << k;
    EXPECT_EQ(t.steps[0].lReq, 2.0f); // the interior
}

// One section in the threshold zone spans the whole of it at Lth; the transition's five follow,
// 200 / (6 - 1 - 1 + 1) = 40 m each with a = 1 and b = 0. A record calculated before holds other
// figures there, which must not stay.
TEST(TunnelCalc, OneThresholdSectionSpansTheThresholdZone) {
    TunnelDef t = zoned();
    t.thresholdSteps = 1;
    t.steps[6].xEnd = 7;
    t.steps[6].lReq = 9;
    ASSERT_EQ(Tunnel_CalcStepsOf(&t, nullptr), 0);
    EXPECT_FLOAT_EQ(t.steps[6].xEnd, 100);
    EXPECT_FLOAT_EQ(t.steps[6].lReq, 120);
    EXPECT_FLOAT_EQ(t.steps[5].xEnd, 140);
    EXPECT_NEAR(t.steps[5].lReq, 120 * std::pow(1.9, -1.4), 1e-4);
}

TEST(TunnelCalc, TransitionSectionsLengthenTowardsTheInteriorWithAHigherExponent) {
    TunnelDef t = designed();
    t.stoppingDistance = 100;
    t.transitionLength = 200;
    t.lth = 120;
    t.thresholdSteps = 0;
    t.stepCount = 4;
    t.transitionExponent = 2;
    t.firstStepExponent = 1;
    ASSERT_EQ(Tunnel_CalcStepsOf(&t, nullptr), 0);
    // The first increment is a^b = 2 times the others: s = 80, 120, 160, 200 of 200.
    EXPECT_NEAR(t.steps[4].xEnd, 100 + 200 * 0.4 * 0.4, 1e-3);
    EXPECT_NEAR(t.steps[3].xEnd, 100 + 200 * 0.6 * 0.6, 1e-3);
    EXPECT_NEAR(t.steps[2].xEnd, 100 + 200 * 0.8 * 0.8, 1e-3);
    EXPECT_NEAR(t.steps[1].xEnd, 301, 1e-3);
    EXPECT_NEAR(t.steps[4].lReq, 120 * std::pow(1.9, -1.4), 1e-4); // no threshold section
}

TEST(TunnelCalc, RefusedInputsLeaveTheRecordUnchanged) {
    struct Case {
        const char *what;
        void (*change)(TunnelDef &);
        bool steps; // refused by the sections rather than the parameters
    } cases[] = {
        {"speed 0", [](TunnelDef &t) { t.speed = 0; }, false},
        {"transition end at 0.41 Lth", [](TunnelDef &t) { t.ltrEnd = 0.41f * t.lth; }, false},
        {"transition end 0", [](TunnelDef &t) { t.ltrEnd = 0; }, false},
        {"transition end below the interior", [](TunnelDef &t) { t.ltrEnd = 2, t.lin = 4; }, false},
        {"interior not a number", [](TunnelDef &t) { t.lin = std::nanf(""); }, false},
        {"no threshold luminance", [](TunnelDef &t) { t.latitude = 90, t.keepLatm = 1, t.latm = 0; }, false},
        {"direction 3", [](TunnelDef &t) { t.direction = 3; }, false},
        {"visibility class 4", [](TunnelDef &t) { t.visibility = 4; }, false},
        {"lighting system 3", [](TunnelDef &t) { t.lightingSystem = 3; }, false},
        {"road surface -1", [](TunnelDef &t) { t.pavement = -1; }, false},
        {"sector code 7", [](TunnelDef &t) { t.adrian[2][3] = 7; }, false},
        {"sector code 254", [](TunnelDef &t) { t.adrian[11][8] = 254; }, false},
        {"21 sections", [](TunnelDef &t) { t.stepCount = 21; }, false},
        {"no section", [](TunnelDef &t) { t.stepCount = 0, t.thresholdSteps = 0; }, true},
        {"as many threshold sections as sections", [](TunnelDef &t) { t.thresholdSteps = 6; }, false},
        {"section on catalogue row 0", [](TunnelDef &t) { t.steps[3].row = 0; }, false},
        {"transition exponent 0", [](TunnelDef &t) { t.transitionExponent = 0; }, true},
    };
    for (const Case &c : cases) {
        TunnelDef t = designed();
        ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
        c.change(t);
        const TunnelDef before = t;
        std::string why;
        const int32_t status = c.steps ? Tunnel_CalcStepsOf(&t, &why) : Tunnel_CalcParametersOf(&t, &why);
        EXPECT_EQ(status, kTunnelCalcRefused) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_TRUE(sameRecord(t, before)) << c.what;
    }
}

TEST(TunnelCalc, ATypedTransitionEndNamesTheLimit) {
    TunnelDef t = designed();
    t.keepLth = 1;
    t.lth = 100;
    t.ltrEnd = 40.8f;
    std::string why;
    EXPECT_EQ(Tunnel_CalcParametersOf(&t, &why), kTunnelCalcRefused);
    EXPECT_NE(why.find("40.714"), std::string::npos) << why;
    t.ltrEnd = 40.6f;
    EXPECT_EQ(Tunnel_CalcParametersOf(&t, &why), 0) << why;
    EXPECT_GT(t.transitionLength, 0.0f);
}

TEST(TunnelCalc, TheTransitionEndsAtOrAboveTheInteriorLevel) {
    struct Case {
        float ltrEnd, lin;
        int16_t permanentOnly;
        bool accepted;
    } cases[] = {
        {2, 4, 0, false},                      // the curve would dip to 2 and jump back to 4
        {3.99f, 4, 0, false}, {4, 4, 0, true}, // it ends on the interior level
        {5, 4, 0, true},      {2, 4, 1, true}, // permanent lighting only: there is no transition to lay out
    };
    for (const Case &c : cases) {
        TunnelDef t = designed();
        t.ltrEnd = c.ltrEnd;
        t.lin = c.lin;
        t.permanentOnly = c.permanentOnly;
        const TunnelDef before = t;
        std::string why;
        const int32_t status = Tunnel_CalcParametersOf(&t, &why);
        EXPECT_EQ(status == 0, c.accepted) << c.ltrEnd << " " << c.lin << " " << why;
        if (c.accepted) continue;
        EXPECT_TRUE(sameRecord(t, before));
        EXPECT_NE(why.find("must not be below the interior luminance (4 cd/m2)"), std::string::npos) << why;
    }
    // Accepted, every section of the transition requires at least the interior level.
    TunnelDef t = designed();
    t.ltrEnd = 4;
    t.lin = 4;
    ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
    ASSERT_EQ(Tunnel_CalcStepsOf(&t, nullptr), 0);
    for (int i = 1; i <= t.stepCount; ++i)
        EXPECT_GE(t.steps[i].lReq, t.lin) << "section " << i;
    for (const auto &[d, l] : Tunnel_LimitCurve(t))
        EXPECT_GE(l, t.lin * 0.9999f) << d;
}

// Lit by the permanent lighting alone, Lth is the interior level (as the dialog sets it): the
// transition curve would end before it starts, so the zone is empty instead of refused, and only
// the interior section is filled. Without the setting the same luminances are still refused.
TEST(TunnelCalc, PermanentLightingOnlyIsCalculatedWithoutATransition) {
    struct Case {
        float lin, ltrEnd;
        int16_t permanentOnly;
        const char *refusal; // nullptr: accepted
    } cases[] = {
        {4, 4, 1, nullptr},    // the transition end on the interior level, as shipped
        {4, 10, 1, nullptr},   // above it
        {0.5f, 4, 1, nullptr}, // a dim interior
        {0, 4, 1, "the interior luminance must be above 0"},
        {4, 4, 0, "below the start of the transition curve"},
        {4, 10, 0, "below the start of the transition curve"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.lin) + " " + std::to_string(c.ltrEnd) + " " +
                     std::to_string(c.permanentOnly));
        TunnelDef t = designed();
        ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
        ASSERT_EQ(Tunnel_CalcStepsOf(&t, nullptr), 0);
        t.permanentOnly = c.permanentOnly;
        t.lin = c.lin;
        t.ltrEnd = c.ltrEnd;
        t.keepLth = 1;
        t.lth = c.lin;
        const TunnelDef before = t;
        std::string why;
        const int32_t status = Tunnel_CalcParametersOf(&t, &why);
        if (c.refusal != nullptr) {
            EXPECT_EQ(status, kTunnelCalcRefused);
            EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
            EXPECT_TRUE(sameRecord(t, before));
            continue;
        }
        ASSERT_EQ(status, 0) << why;
        EXPECT_EQ(t.lth, c.lin);
        EXPECT_EQ(t.transitionLength, 0.0f);
        EXPECT_GT(t.stoppingDistance, 0.0f);
        EXPECT_TRUE(std::isfinite(t.thresholdSlope));
        ASSERT_EQ(Tunnel_CalcStepsOf(&t, &why), 0) << why;
        EXPECT_EQ(t.steps[0].lReq, c.lin);
        EXPECT_EQ(t.steps[0].xEnd, 0.0f);
        for (int i = 1; i < kTunnelSteps; ++i) {
            EXPECT_EQ(t.steps[i].lReq, before.steps[i].lReq) << "section " << i;
            EXPECT_EQ(t.steps[i].xEnd, before.steps[i].xEnd) << "section " << i;
        }
        EXPECT_TRUE(Tunnel_LimitCurve(t).empty());
    }
    // With a computed Lth the transition of the luminances is still laid out as without the setting.
    TunnelDef lit = designed(), alone = designed();
    alone.permanentOnly = 1;
    ASSERT_EQ(Tunnel_CalcParametersOf(&lit, nullptr), 0);
    ASSERT_EQ(Tunnel_CalcParametersOf(&alone, nullptr), 0);
    ASSERT_EQ(Tunnel_CalcStepsOf(&lit, nullptr), 0);
    ASSERT_EQ(Tunnel_CalcStepsOf(&alone, nullptr), 0);
    EXPECT_GT(alone.transitionLength, 0.0f);
    alone.permanentOnly = 0;
    EXPECT_TRUE(sameRecord(lit, alone));
}

TEST(TunnelCalc, LimitCurveFollowsTheZones) {
    TunnelDef t = designed();
    ASSERT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
    const auto curve = Tunnel_LimitCurve(t);
    ASSERT_EQ(curve.size(), 1u + 10 + 31 + 1);
    EXPECT_EQ(curve[1], std::make_pair(t.stoppingDistance / 2, t.lth));
    EXPECT_NEAR(curve[11].second, t.lth * std::pow(1.9, -1.4), 1e-3);
    EXPECT_NEAR(curve[41].second, t.ltrEnd, 1e-3 * t.ltrEnd); // the transition ends at ltrEnd
    EXPECT_EQ(curve.back().second, t.lin);
    for (std::size_t i = 1; i + 1 < curve.size(); ++i)
        EXPECT_LE(curve[i].second, curve[i - 1].second) << i;
    t.permanentOnly = 1;
    EXPECT_TRUE(Tunnel_LimitCurve(t).empty());
}

} // namespace
