// The optic simulation against hand calculations: a bare isotropic lamp under a flat mirror gives
// (1 + reflectance) times its intensity downwards and nothing upwards; without optic surfaces the
// table is the lamp's own; the table cell of an exit direction; a ray caught between two mirrors
// stops at its last hop; the new record's name; a cancel changes nothing; a lamp that cannot be
// the source is refused with a message.
#include "calc/photocalc.h"

#include "../elementi/model_fixture.h"
#include "scene_build.h"

#include "elementi/objects.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "support/progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

constexpr double kIso = scene::kIsotropicCdPerKlm;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Asks to stop at its first poll.
class StopAtOnce final : public Progress {
protected:
    bool poll() override { return true; }
};

class PhotoCalcTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setLanguage(platform::Language::English);
        Alerts_Reset();
    }
    void TearDown() override {
        BPath_Free();
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }

    // The lamp: 1000 lm at (0, 0, 100), aimed down.
    static int32_t Lamp(float cdPerKlm = float(kIso)) { return scene::Luminaire({0, 0, 100}, 1000.0f, cdPerKlm); }

    // A horizontal square mirror face of side 1000 cm centred above the lamp at height z, its
    // normal down, reflectance `percent`, with the use `use`.
    static int32_t MirrorFace(float z, int32_t percent, int32_t use = 32) {
        const int32_t f = scene::Rect({-500, -500, z}, {0, 1000, 0}, {1000, 0, 0}, 100, 100, 1, use);
        Face[f].colDN = percent;
        Face[f].vis = 1;
        return f;
    }

    // The same mirror as an object of one mini-face, use 32, reflectance t (0..1).
    int32_t MirrorObject(float z, double t) {
        EXPECT_EQ(Objt.Resize(NObjt + 2), noErr);
        EXPECT_EQ(Mini.Resize(NMini + 2), noErr);
        const int32_t o = ++NObjt;
        OBJT &r = Objt[o];
        r = OBJT{};
        r.type = 0;
        r.vis = 1;
        r.user = 32;
        r.cDN = static_cast<int32_t>(t * 21474836.47);
        UcsToIdentity(&r.ucs);
        r.mini = NMini + 1;
        const int32_t v[4] = {Pt(-500, -500, z), Pt(-500, 500, z), Pt(500, 500, z), Pt(500, -500, z)};
        BuildMini(&Mini[++NMini], v, 4, o);
        r.mend = NMini;
        return o;
    }

    static OpticStatus Trace() {
        NullProgress progress;
        return PhotoCalc_Trace(progress);
    }
    static float Cell(int c, int g) { return Sorg_Row(&Sorg[0], c)[g]; }
};

TEST_F(PhotoCalcTest, FlatMirrorAboveTheLampAddsItsReflectanceDownwardsByHand) {
    // The mirror 10 cm above the lamp reaches every upward ray from gamma 92 (elevation 2 degrees:
    // 286 cm out, inside the 500 cm half side) and sends it down at gamma 180 - g in its own
    // plane: every cell from gamma 0 to 88 gets I + rho I, every cell from 92 up nothing.
    struct Case {
        const char *what;
        int kind; // 0 face of use 32, 1 object of use 32, 2 face of use 0, 3 hidden face of use 32
        double rho;
        double peak;
    };
    const Case cases[] = {
        {"face, 80 %", 0, 0.80, 1.80 * kIso},
        {"object, 50 %", 1, 0.50, 1.50 * kIso},
        {"face of another use", 2, 0.80, kIso},
        {"hidden face", 3, 0.80, kIso},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ResetAllModelState();
        Lamp();
        if (k.kind == 1)
            MirrorObject(110, k.rho);
        else {
            const int32_t f = MirrorFace(110, static_cast<int32_t>(k.rho * 100), k.kind == 2 ? 0 : 32);
            if (k.kind == 3) Face[f].vis = 0;
        }
        ASSERT_EQ(Trace(), OpticStatus::kDone);
        ASSERT_EQ(PhotoCalc_Fill(), 1);
        const bool mirrored = k.peak > kIso * 1.01;
        double peak = 0.0;
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g) {
                peak = std::max(peak, double(Cell(c, g)));
                if (g <= 88) {
                    ASSERT_NEAR(Cell(c, g), k.peak, 1e-3 * k.peak) << "C " << c * 10 << " gamma " << g;
                }
                if (g >= 92) {
                    ASSERT_NEAR(Cell(c, g), mirrored ? 0.0 : kIso, 1e-3 * kIso) << "C " << c * 10 << " gamma " << g;
                }
            }
        EXPECT_NEAR(peak, k.peak, 1e-3 * k.peak);
    }
}

TEST_F(PhotoCalcTest, AReflectedRayStartsOnTheMirrorAndCarriesTheReducedIntensity) {
    Lamp();
    const int32_t f = MirrorFace(110, 80);
    ASSERT_EQ(Trace(), OpticStatus::kDone);
    // Plane 0, gamma 135: up at 45 degrees towards +x, on the mirror 10 cm out.
    const TracedRay &r = bpath[0][135];
    ASSERT_EQ(r.n, 1);
    EXPECT_EQ(r.hop[0].from, 0);
    EXPECT_EQ(r.hop[1].from, f);
    EXPECT_NEAR(r.hop[1].start.x, 10.0, 0.05);
    EXPECT_NEAR(r.hop[1].start.y, 0.0, 0.05);
    EXPECT_NEAR(r.hop[1].start.z, 110.0, 0.05);
    EXPECT_NEAR(r.intensity, 0.8 * kIso, 1e-3);
    // The escaping hop ends 500 cm out, going down at 45 degrees.
    EXPECT_NEAR(r.hop[1].end.x - r.hop[1].start.x, 500 * std::sin(45 * kDeg), 0.1);
    EXPECT_NEAR(r.hop[1].end.z - r.hop[1].start.z, -500 * std::cos(45 * kDeg), 0.1);
    ASSERT_EQ(PhotoCalc_Fill(), 1);
    EXPECT_NEAR(bpath[0][135].exitGamma, 45.0, 0.01);
}

TEST_F(PhotoCalcTest, WithoutOpticSurfacesEveryRayLandsInItsOwnCell) {
    const int32_t s = Lamp();
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&Sorg[s], c)[g] = 100.0f + g; // the same in every plane, whatever the lamp's C 0
    MirrorFace(110, 80, 0);
    ASSERT_EQ(Trace(), OpticStatus::kDone);
    for (int c = 0; c < kRayPlanes; ++c)
        for (int g = 0; g < kRayGammas; ++g) {
            const TracedRay &r = bpath[c][g];
            ASSERT_EQ(r.n, 0);
            const Point3D &a = r.hop[0].start, &b = r.hop[0].end;
            ASSERT_NEAR(std::hypot(b.x - a.x, b.y - a.y, b.z - a.z), 500.0, 0.01);
        }
    ASSERT_EQ(PhotoCalc_Fill(), 1);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            ASSERT_NEAR(Cell(c, g), 100.0 + g, 1e-3 * (100.0 + g)) << "C " << c * 10 << " gamma " << g;
}

TEST_F(PhotoCalcTest, TheCellOfAnExitDirection) {
    struct Case {
        double c, gamma; // exit direction in degrees
        int32_t ci, gi;
    };
    const Case cases[] = {
        {0, 90, 0, 90},        {10, 45, 1, 45},       {359.6, 30, 0, 30}, {355.1, 30, 0, 30},
        {354.9, 30, 35, 30},   {345.1, 120, 35, 120}, {344.9, 120, 34, 120}, {4.9, 60, 0, 60},
        {5.1, 60, 1, 60},      {200, 0.4, 0, 0},      {200, 179.6, 0, 180}, {90, 10.6, 9, 11},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "C " << k.c << " gamma " << k.gamma);
        const double polar = (180.0 - k.gamma) * kDeg; // from +z
        const Point3D v{float(std::sin(polar) * std::cos(k.c * kDeg)), float(std::sin(polar) * std::sin(k.c * kDeg)),
                        float(std::cos(polar))};
        int32_t ci = -1, gi = -1;
        float exitC = 0, exitGamma = 0;
        ASSERT_TRUE(PhotoCalc_Cell(v, &ci, &gi, &exitC, &exitGamma));
        EXPECT_EQ(ci, k.ci);
        EXPECT_EQ(gi, k.gi);
        EXPECT_NEAR(exitGamma, k.gamma, 1e-3);
    }
    int32_t ci = -1, gi = -1;
    float exitC = 0, exitGamma = 0;
    ASSERT_TRUE(PhotoCalc_Cell(Point3D{0, 0, 5}, &ci, &gi, &exitC, &exitGamma));
    EXPECT_EQ(ci, 0);
    EXPECT_EQ(gi, 180);
    ASSERT_TRUE(PhotoCalc_Cell(Point3D{0, 0, -5}, &ci, &gi, &exitC, &exitGamma));
    EXPECT_EQ(gi, 0);
    EXPECT_FALSE(PhotoCalc_Cell(Point3D{0, 0, 0}, &ci, &gi, &exitC, &exitGamma));
    EXPECT_FALSE(PhotoCalc_Cell(Point3D{std::numeric_limits<float>::quiet_NaN(), 0, 1}, &ci, &gi, &exitC, &exitGamma));
}

TEST_F(PhotoCalcTest, ARayCaughtBetweenTwoMirrorsStopsAtItsLastHop) {
    Lamp();
    // Two vertical mirrors facing each other at x = -10 and x = 10: the horizontal ray of plane 0
    // bounces between them until its 20 hops are used.
    const int32_t a = scene::Rect({-10, -500, -400}, {0, 1000, 0}, {0, 0, 1000}, 100, 100, 1, 32);
    const int32_t b = scene::Rect({10, -500, -400}, {0, 0, 1000}, {0, 1000, 0}, 100, 100, 1, 32);
    for (const int32_t f : {a, b}) {
        Face[f].colDN = 90;
        Face[f].vis = 1;
    }
    ASSERT_EQ(Trace(), OpticStatus::kDone);
    const TracedRay &r = bpath[0][90];
    EXPECT_EQ(r.n, kRayHops - 1);
    EXPECT_NEAR(r.intensity, kIso * std::pow(0.9, kRayHops - 1), 1e-3);
    TracedRay extra = r;
    EXPECT_EQ(CycleRay(&extra), 0); // no hop left
    EXPECT_EQ(extra.n, kRayHops - 1);
    ASSERT_EQ(PhotoCalc_Fill(), 1);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            ASSERT_TRUE(std::isfinite(Cell(c, g)) && Cell(c, g) >= 0.0f);
}

TEST_F(PhotoCalcTest, TheNewRecordIsNamedAfterTheLampWithThreeStars) {
    const struct {
        std::string name, expected;
    } cases[] = {
        {"Bare lamp", "Bare lamp***"},
        {std::string(63, 'a'), std::string(60, 'a') + "***"},
        {std::string(60, 'b'), std::string(60, 'b') + "***"},
    };
    for (const auto &k : cases) {
        ResetAllModelState();
        const int32_t s = Lamp();
        std::strcpy(Sorg[s].model, k.name.c_str());
        ASSERT_EQ(Trace(), OpticStatus::kDone);
        ASSERT_EQ(PhotoCalc_Fill(), 1);
        EXPECT_EQ(std::string(Sorg[0].model), k.expected);
        EXPECT_EQ(std::string(Sorg[s].model), k.name); // the lamp keeps its own
    }
}

TEST_F(PhotoCalcTest, ACancelLeavesTheRaysOfTheRunBefore) {
    Lamp();
    MirrorFace(110, 80);
    StopAtOnce stop;
    EXPECT_EQ(PhotoCalc_Trace(stop), OpticStatus::kCancelled);
    EXPECT_EQ(bpath, nullptr);

    ASSERT_EQ(Trace(), OpticStatus::kDone);
    TracedRay **before = bpath;
    const TracedRay kept = bpath[3][120];
    Face[1].colDN = 20; // a run that would give other rays
    StopAtOnce again;
    EXPECT_EQ(PhotoCalc_Trace(again), OpticStatus::kCancelled);
    ASSERT_EQ(bpath, before);
    EXPECT_EQ(std::memcmp(&bpath[3][120], &kept, sizeof kept), 0);
}

TEST_F(PhotoCalcTest, ALampThatCannotBeTheSourceIsRefusedWithAMessage) {
    struct Case {
        const char *what;
        void (*spoil)(SORG &);
        const char *key;
    };
    const Case cases[] = {
        {"no lamp flux", [](SORG &s) { s.lumen = 0.0f; }, "OpticBadLamp"},
        {"no lamps", [](SORG &s) { s.Lnum = 0; }, "OpticBadLamp"},
        {"no maintenance factor", [](SORG &s) { s.manut = 0.0f; }, "OpticBadLamp"},
        {"a NaN candela value", [](SORG &s) { Sorg_Row(&s, 4)[30] = std::numeric_limits<float>::quiet_NaN(); },
         "OpticBadLamp"},
        {"no candela table", [](SORG &s) { Sorg_Flush(&s); }, "OpticBadLamp"},
        {"a position at infinity", [](SORG &s) { s.Bucs.OZ = std::numeric_limits<float>::infinity(); },
         "OpticBadFrame"},
        {"a frame without axes", [](SORG &s) { s.Bucs.XX = s.Bucs.XY = s.Bucs.XZ = 0.0f; }, "OpticBadFrame"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        ResetAllModelState();
        Alerts_Reset();
        k.spoil(Sorg[Lamp()]);
        MirrorFace(110, 80);
        const char *refusal = nullptr;
        NullProgress progress;
        EXPECT_EQ(PhotoCalc_Trace(progress, &refusal), OpticStatus::kRefused);
        ASSERT_NE(refusal, nullptr);
        EXPECT_STREQ(refusal, k.key);
        EXPECT_EQ(bpath, nullptr);
        // The command says so and does nothing else.
        EXPECT_EQ(PhotoCalc_Start(), 1);
        EXPECT_EQ(AlertCount(), 1);
        EXPECT_STREQ(LastAlertKey(), k.key);
        EXPECT_FALSE(platform::localizedString(k.key).empty());
        EXPECT_EQ(bpath, nullptr);
        EXPECT_EQ(BeepCount(), 0);
    }
}

TEST_F(PhotoCalcTest, NothingHappensWithoutALuminaire) {
    MirrorFace(110, 80);
    EXPECT_EQ(Trace(), OpticStatus::kNoLuminaire);
    EXPECT_EQ(PhotoCalc_Start(), 1);
    EXPECT_EQ(bpath, nullptr);
    EXPECT_EQ(AlertCount(), 0);
    // Rays kept from an earlier run give no photometry without the lamp's data.
    ASSERT_EQ(BPath_Allocate(), 1);
    EXPECT_EQ(PhotoCalc_Fill(), 0);
    EXPECT_STREQ(LastAlertKey(), "OpticNoLamp");
}

} // namespace
