// The calculate command on small scenes built in code: physics that can be checked by hand
// (inverse-square law, the closed box's inter-reflection invariant, energy with black surfaces),
// the pass counting, cancel with keep and discard, and identical results for every thread count.
#include "../support/test_tempdir.h"
#include "calc_scene.h"
#include "calc/calccheck.h"
#include "calc/calcclose.h"
#include "calc/callightdlg.h"
#include "calc/luminthreshold.h"
#include "elementi/tables.h"
#include "input/layerchange.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "persist/projectopen.h"
#include "persist/textproject.h"
#include "platform/localized.h"
#include "platform/windows.h"
#include "results/cellaccess.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/eventpump.h"
#include "shell/layers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

class CalcLightTest : public CalcSceneTest {};

TEST_F(CalcLightTest, PointSourceFollowsTheInverseSquareLaw) {
    // 1000 cd isotropic, 3 m above a black plane: E = I h / d^3.
    const int32_t floor = scene::Rect({-510, -510, 0}, {1020, 0, 0}, {0, 1020, 0}, 20, 20, 255);
    scene::Luminaire({0, 0, 300}, 1000.0f, 1000.0f);
    const CalcRunResult r = Calculate(0);
    ASSERT_EQ(r.status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 1);
    struct Case {
        float x;
        double lux;
    };
    for (const Case c : {Case{0, 111.11}, Case{300, 39.28}, Case{400, 24.00}}) {
        const int32_t cell = scene::CellNear(floor, {c.x, 0, 0});
        EXPECT_NEAR(IlluminanceUp(cell), c.lux, c.lux * 0.01) << "at " << c.x << " cm";
    }
}

// A closed box 6 x 4 x 3 m of reflectance rho (palette 157, the entry nearest 0.5) and 10,000 lm
// isotropic: the direct light averages flux / area over the surfaces, and the passes tend to
// flux / (area (1 - rho)).
TEST_F(CalcLightTest, ClosedBoxTendsToTheInterreflectionInvariant) {
    scene::Box(600, 400, 300, 25, 25, 25, 157);
    scene::Luminaire({300, 200, 250}, 10000.0f);
    const double area = 2 * (6 * 4 + 6 * 3 + 4 * 3), rho = scene::Reflectance(157);
    ASSERT_NEAR(rho, 0.5, 0.002);
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    EXPECT_NEAR(scene::MeanOverSurfaces(), 10000 / area, 10000 / area * 0.01);
    ASSERT_EQ(Calculate(11).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 12);
    const double invariant = 10000 / (area * (1 - rho));
    EXPECT_NEAR(scene::MeanOverSurfaces(), invariant, invariant * 0.005);
}

// A floor corner lifted 5 cm off the floor's plane: OK moves it back onto the plane and the
// calculation goes on; "No" declines the calculation.
TEST_F(CalcLightTest, AStrayPointIsRepairedBeforeTheCalculationOrDeclined) {
    for (const int answer : {2, 1}) {
        SetUp(); // a fresh model for each answer
        const int32_t floor = scene::Rect({-200, -200, 0}, {400, 0, 0}, {0, 400, 0}, 50, 50, 255);
        scene::Luminaire({0, 0, 300}, 1000.0f, 1000.0f);
        SetWorldPoint(Face[floor].vertices[3], Point3D{200, 200, 5});
        Alerts_SetCautionAnswer(answer);
        const CalcRunResult r = Calculate(0);
        EXPECT_STREQ(LastAlertKey(), "Error19");
        if (answer == 2) {
            EXPECT_EQ(r.status, CalcRunStatus::kDeclined);
            EXPECT_FLOAT_EQ(PtWd[Face[floor].vertices[3]].z, 5.0f);
            continue;
        }
        ASSERT_EQ(r.status, CalcRunStatus::kDone);
        EXPECT_NEAR(PtWd[Face[floor].vertices[3]].z, 0.0f, 0.01f);
        EXPECT_GT(IlluminanceUp(scene::CellNear(floor, {0, 0, 0})), 0.0);
    }
}

} // namespace

namespace {

// Two rooms side by side, 4 x 3 x 2.5 m in all, parted by a wall with an open door and a glazed
// window; a calculation grid, a translucent sheet and a box object in them, two grids standing
// outside; a roof opening over the second room with sun, sky and daylight; a luminaire in each
// room, the second with a mirrored copy. Cells of 50 cm: near fields at every edge, segments that
// need their occlusion test.
class MixedSceneTest : public CalcSceneTest {
protected:
    void SetUp() override {
        CalcSceneTest::SetUp();
        scene::Box(400, 300, 250, 50, 50, 50, 157);
        Face[1].colUP = Face[1].colDN = 172; // floor
        Face[2].colUP = Face[2].colDN = 180; // ceiling
        const int32_t wall = scene::Rect({200, 0, 0}, {0, 300, 0}, {0, 0, 250}, 50, 50, 157);
        MakeHole(wall, {Pt(200, 100, 0), Pt(200, 180, 0), Pt(200, 180, 200), Pt(200, 100, 200)}, 0);
        const int32_t window =
            MakeHole(wall, {Pt(200, 220, 100), Pt(200, 280, 100), Pt(200, 280, 180), Pt(200, 220, 180)}, 11);
        Hole[window].trsp = 0.8f;
        const int32_t roof = 2;
        const int32_t opening =
            MakeHole(roof, {Pt(275, 100, 250), Pt(350, 100, 250), Pt(350, 175, 250), Pt(275, 175, 250)}, 0);
        Hole[opening].trsp = 1.0f;
        scene::Rect({20, 20, 80}, {160, 0, 0}, {0, 260, 0}, 40, 40, 0, kUseGridUp);
        // In the open beside the rooms, calculation grids standing along the axes, whose planes
        // hold sky patches: one of use 1 facing -x, one of use 2 measuring towards the rooms.
        scene::Rect({-100, 300, 0}, {0, -300, 0}, {0, 0, 200}, 50, 50, 0, kUseGridUp);
        scene::Rect({0, -100, 0}, {400, 0, 0}, {0, 0, 200}, 50, 50, 0, kUseGridDown);
        scene::Rect({60, 60, 150}, {50, 0, 0}, {0, 50, 0}, 25, 25, 12, kUseTranslucent);
        PaletR[12] = RGBColor{50000, 50000, 50000};
        OBJT box{};
        box.type = kObjtBox;
        box.sizeX = 60;
        box.sizeY = 40;
        box.sizeZ = 70;
        box.cUP = box.cDN = 157;
        box.g0 = box.g1 = 25;
        const Point3D pts[3] = {{280, 200, 0}, {380, 200, 0}, {280, 300, 0}};
        EXPECT_EQ(BuildObjt(box, pts), 1);
        Objt[NObjt].vis = 1;
        scene::Luminaire({100, 150, 230}, 3000.0f);
        const int32_t copied = scene::Luminaire({300, 80, 230}, 2000.0f);
        Sorg[copied].sym = kSymMirrorY;
        symbeamP[0] = Point3D{0, 300, 0};
        Sun.powSun = 400.0f;
        Sun.powSky = 120.0f;
        Place.hour = 11.0f;
        SorgON[kSorgONSun] = SorgON[kSorgONSky] = SorgON[kSorgONDaylight] = kSourceOn;
        precSkyStep = 1;
    }
};

// The fast path against the plain one: within a few roundings (tiles of cells shot both ways add
// the same terms in another order); every thread count gives the same bits.
constexpr double kFastVsPlain = 1e-5;

TEST_F(MixedSceneTest, ResultsAreIdenticalOnEveryThreadCountAndMatchThePlainPath) {
    Shoot_SetPlain(true);
    ASSERT_EQ(Calculate(2, 1).status, CalcRunStatus::kDone);
    const std::vector<float> plain = GridBits();
    const ShootCounts plainCounts = Shoot_LastCounts();
    EXPECT_EQ(plainCounts.kernelPairs, 0);
    Shoot_SetPlain(false);
    std::vector<float> first;
    for (const int32_t threads : {1, 3, 8}) {
        ASSERT_EQ(EraseVectors(), 1);
        ASSERT_EQ(Calculate(2, threads).status, CalcRunStatus::kDone);
        const std::vector<float> fast = GridBits();
        if (first.empty()) first = fast;
        EXPECT_TRUE(SameBits(fast, first)) << threads << " threads";
        EXPECT_LT(WorstRelative(fast, plain), kFastVsPlain) << threads << " threads";
        const ShootCounts c = Shoot_LastCounts();
        EXPECT_GT(c.kernelPairs, 0);
        EXPECT_LT(c.occlusionTests, plainCounts.occlusionTests);
    }
}

} // namespace

namespace {

// The closed box with each switch of the pair loop and on every lane width of the batch of pairs
// (AVX-512, AVX2 and one at a time, as far as this processor goes): against the plain transfer
// with its full occlusion test, within a few roundings, and the same bits on one thread and on
// four. Cells of 25 to 30 cm cut each face into several tiles.
// The switches of the pair loop the lane tests run under: near fields and occlusion tests on,
// near fields off, occlusion off.
struct PairSwitches {
    int16_t nearField;
    int32_t noShadows;
};
constexpr PairSwitches kPairSwitches[] = {{1, 0}, {0, 0}, {1, 1}};

TEST_F(CalcLightTest, TheBatchOfPairsMatchesThePlainTransferOnEveryWidth) {
    scene::Box(600, 400, 300, 30, 25, 30, 157);
    Face[1].colUP = 172;
    scene::Luminaire({120, 80, 250}, 10000.0f);
    for (const PairSwitches s : kPairSwitches) {
        Calc_controllaDimensioni = s.nearField;
        NoShadows = s.noShadows;
        Shoot_SetPlain(true);
        ASSERT_EQ(EraseVectors(), 1);
        ASSERT_EQ(Calculate(2, 2).status, CalcRunStatus::kDone);
        const std::vector<float> plain = GridBits();
        Shoot_SetPlain(false);
        for (const int32_t width : {16, 8, 1}) {
            Shoot_LimitLanes(width);
            std::vector<float> one;
            for (const int32_t threads : {1, 4}) {
                ASSERT_EQ(EraseVectors(), 1);
                ASSERT_EQ(Calculate(2, threads).status, CalcRunStatus::kDone);
                const std::vector<float> fast = GridBits();
                if (one.empty()) one = fast;
                const std::string what = "near field " + std::to_string(s.nearField) + ", no shadows " +
                                         std::to_string(s.noShadows) + ", " + std::to_string(width) +
                                         " lanes, " + std::to_string(threads) + " threads";
                EXPECT_LT(WorstRelative(fast, plain), kFastVsPlain) << what;
                EXPECT_TRUE(SameBits(fast, one)) << what;
                const ShootCounts c = Shoot_LastCounts();
                EXPECT_GT(c.twoWayPairs, c.plainPairs) << what;
            }
        }
        Shoot_LimitLanes(0);
    }
}

} // namespace

namespace {

// A room with a calculation grid facing up and a tilted one facing down, a camera for the
// observer term, and cells of 25 cm: the first reflection pass reaches the grids from the direct
// light alone, so on every lane width of the grid kernel and every thread count each grid word
// (colour and user terms) is the plain path's to the last bit, near fields and occlusion tests
// included.
TEST_F(CalcLightTest, CalculationGridsOnLanesGiveThePlainPathsBits) {
    scene::Box(400, 300, 250, 25, 25, 25, 157);
    Face[1].colUP = 172;
    const int32_t up = scene::Rect({20, 20, 85}, {360, 0, 0}, {0, 260, 0}, 20, 20, 0, kUseGridUp);
    const int32_t down = scene::Rect({50, 50, 120}, {200, 0, 60}, {0, 150, 0}, 20, 20, 0, kUseGridDown);
    scene::Luminaire({200, 150, 230}, 5000.0f);
    const Point3D eye{30, 40, 160};
    ASSERT_EQ(AddCamr2List(&eye), 0);
    Camr[1].ucs.OX = eye.x;
    Camr[1].ucs.OY = eye.y;
    Camr[1].ucs.OZ = eye.z;
    const auto gridWords = [&] {
        std::vector<float> out;
        for (const int32_t f : {up, down}) {
            const int32_t first = Face[f].offset + 1, last = Face[f].offset + Face[f].rows * Face[f].columns;
            for (int32_t c = first; c <= last; ++c) {
                for (const int32_t side : {c, c + LuxDownOffset()}) {
                    const auto u = static_cast<std::size_t>(side);
                    for (const std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2, &Lux3})
                        out.insert(out.end(), {(*lux)[u].r, (*lux)[u].g, (*lux)[u].b});
                    out.insert(out.end(), LuxU[u].v, LuxU[u].v + 15);
                }
            }
        }
        return out;
    };
    for (const PairSwitches s : kPairSwitches) {
        Calc_controllaDimensioni = s.nearField;
        NoShadows = s.noShadows;
        // The plain path's first pass, then the fast path's on every width and thread count.
        Shoot_SetPlain(true);
        ASSERT_EQ(EraseVectors(), 1);
        ASSERT_EQ(Calculate(1, 2).status, CalcRunStatus::kDone);
        const std::vector<float> plain = gridWords();
        const int64_t plainPairs = Shoot_LastCounts().plainPairs;
        Shoot_SetPlain(false);
        for (const int32_t width : {16, 8, 1}) {
            Shoot_LimitLanes(width);
            for (const int32_t threads : {1, 3}) {
                ASSERT_EQ(EraseVectors(), 1);
                ASSERT_EQ(Calculate(1, threads).status, CalcRunStatus::kDone);
                const std::string what = "near field " + std::to_string(s.nearField) + ", no shadows " +
                                         std::to_string(s.noShadows) + ", " + std::to_string(width) +
                                         " lanes, " + std::to_string(threads) + " threads";
                EXPECT_TRUE(SameBits(gridWords(), plain)) << what;
                // The grids' pairs went to the lanes; the plain path kept the near and unproven.
                EXPECT_LT(4 * Shoot_LastCounts().plainPairs, plainPairs) << what;
            }
        }
        Shoot_LimitLanes(0);
    }
}

} // namespace

namespace {

std::string PassStage(int32_t pass) {
    return platform::localizedString("CalcStagePass") + " " + std::to_string(pass);
}

// The closed box in 50 cm cells: small enough for many runs.
class SmallBoxTest : public CalcSceneTest {
protected:
    // The view ports of a drawable view (the plain-text form takes only finite ones), the box
    // seen from above.
    static void DrawablePorts() {
        LookAtPlaneZ0(2000.0f);
        thePort3D0 = thePort3D3 = thePort3D;
    }
    void SetUp() override {
        CalcSceneTest::SetUp();
        scene::Box(600, 400, 300, 50, 50, 50, scene::kHalfGrey);
        scene::Luminaire({300, 200, 250}, 10000.0f);
    }
};

TEST_F(SmallBoxTest, PassesCountFromThoseDone) {
    // No reflection pass: the direct component alone.
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 1);
    EXPECT_EQ(FaceMask[0], kGridsDirect);
    // Three passes done, two more asked for: passes 4 and 5 on the results there are, the same
    // to the bit as five passes in one run.
    ASSERT_EQ(Calculate(2).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 3);
    ASSERT_EQ(Calculate(2).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 5);
    const std::vector<float> stepwise = GridBits();
    ASSERT_EQ(EraseVectors(), 1);
    ASSERT_EQ(Calculate(4).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 5);
    EXPECT_TRUE(SameBits(GridBits(), stepwise));
    // The run reported its end.
    EXPECT_TRUE(monitor.closed);
    EXPECT_EQ(monitor.lastMessage.rfind(platform::localizedString("Message8"), 0), 0u) << monitor.lastMessage;
    EXPECT_GE(monitor.lastFraction, 0.75);
}

// The progress names the stage that runs, and at the end the last pass the results hold: a pass
// that finds no cell above the threshold shoots nothing but is a pass all the same. The rows run
// one after the other on the same results.
TEST_F(SmallBoxTest, TheProgressEndsNamingTheLastPass) {
    const std::string pass = platform::localizedString("CalcStagePass") + " ";
    const struct {
        bool fresh;     // the results discarded first
        int32_t passes; // reflection passes asked for
        double lmin;    // the threshold of the passes
        int32_t reflex; // NReflex after the run
        std::string last;
    } rows[] = {
        {true, 0, 0.0, 1, platform::localizedString("CalcStageDirect")},
        {true, 3, 0.0, 4, pass + "3"},
        {true, 3, 1e12, 4, pass + "3"}, // no cell re-emits
        {false, 2, 0.0, 6, pass + "5"},
        {false, 2, 1e12, 8, pass + "7"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.last);
        if (r.fresh) {
            ASSERT_EQ(EraseVectors(), 1);
        }
        Lmin = r.lmin;
        ASSERT_EQ(Calculate(r.passes).status, CalcRunStatus::kDone);
        EXPECT_EQ(NReflex, r.reflex);
        EXPECT_EQ(monitor.lastStage, r.last);
    }
    Lmin = 0.0;
}

// The time left of a calculation from what its stages took: a direct component of 2 s, a first
// reflection pass of 4 s (it works out what each re-emitter sees) and passes of 0.25 s after it,
// as a model whose later passes cost little gives. The passes to come are timed from the second
// pass on: before that the time left is unknown (-1) rather than ten times the first pass.
TEST(CalcTimeLeftTest, TheRestComesFromThePassesMeasured) {
    struct Begin {
        double at;
        bool pass;
        int32_t later;
    };
    // The direct component and passes 1 to 10, begun at these times.
    std::vector<Begin> run{{0.0, false, 10}, {2.0, true, 9}, {6.0, true, 8}};
    for (int32_t k = 3; k <= 10; ++k)
        run.push_back(Begin{6.0 + 0.25 * (k - 2), true, 10 - k});
    const struct {
        const char *what;
        std::size_t begun; // stages begun from run
        double now;
        double fraction; // of the running stage
        double left;
    } rows[] = {
        {"the direct component, passes to come", 1, 1.0, 0.5, -1},
        {"the first pass", 2, 4.0, 0.5, -1},
        {"the second pass, too short to time", 3, 6.1, 0.4, -1},
        {"the third pass: the second's pace", 4, 6.3, 0.2, 0.2 + 7 * 0.25},
        {"the third pass, timed by itself", 4, 7.25, 0.5, 1.0 + 7 * 0.25},
        {"the last pass", 11, 8.1, 0.5, 0.15},
        {"the last pass done", 11, 8.25, 1.0, 0.0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        CalcTimeLeft t;
        for (std::size_t k = 0; k < r.begun; ++k)
            t.Begin(run[k].at, run[k].pass, run[k].later);
        EXPECT_NEAR(t.Seconds(r.now, r.fraction), r.left, 1e-9);
    }
    // Alone, the direct component and a long second pass are timed by themselves.
    CalcTimeLeft direct;
    direct.Begin(0.0, false, 0);
    EXPECT_NEAR(direct.Seconds(3.0, 0.75), 1.0, 1e-9);
    EXPECT_EQ(direct.Seconds(0.5, 0.75), -1); // under a second spent
    CalcTimeLeft slow;
    slow.Begin(0.0, false, 3);
    slow.Begin(10.0, true, 2);
    slow.Begin(30.0, true, 1);
    EXPECT_NEAR(slow.Seconds(34.0, 0.5), 4.0 + 1 * 8.0, 1e-9);
    EXPECT_EQ(CalcTimeLeft{}.Seconds(1.0, 0.5), -1);
}

// With the automatic threshold every pass first takes Lmin from the knee of the histogram of the
// unshot light as it then stands; the passes then skip the faint cells and come close to, but
// below, the plain run, which keeps Lmin as set.
TEST_F(SmallBoxTest, TheAutomaticThresholdIsTakenFromTheKneeBeforeEveryPass) {
    Lmin = 0.0;
    Calc_ottimizzaLuminanza = 0;
    ASSERT_EQ(Calculate(3).status, CalcRunStatus::kDone);
    EXPECT_EQ(Lmin, 0.0);
    const double plain = scene::MeanOverSurfaces();
    ASSERT_EQ(EraseVectors(), 1);
    Calc_ottimizzaLuminanza = 1;
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    for (int pass = 1; pass <= 3; ++pass) {
        float hist[kLuminBins + 1] = {}, top = LuminX;
        ASSERT_EQ(LuminDlg_Calc(kLuminBins, hist, &top), 1);
        const int32_t knee = LuminDlg_CalKnee(kLuminBins, hist);
        const double expected = double(top) * 10000.0 * (kLuminBins - knee) / kLuminBins;
        ASSERT_GT(expected, 0.0);
        ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
        EXPECT_NEAR(Lmin, expected, expected * 1e-6) << "pass " << pass;
        EXPECT_EQ(NReflex, pass + 1);
    }
    const double automatic = scene::MeanOverSurfaces();
    EXPECT_LT(automatic, plain);
    EXPECT_GT(automatic, plain * 0.5);
    Calc_ottimizzaLuminanza = 0;
}

TEST_F(SmallBoxTest, AStoppedPassIsKeptOrDiscardedAsChosen) {
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    const std::vector<float> afterOne = GridBits();
    const double meanAfterOne = scene::MeanOverSurfaces();

    // Discarded at the start of pass 2: the grids as after pass 1, the pass count with them.
    monitor.stopAtStage = PassStage(2);
    monitor.choice = kCalcDiscardPass;
    EXPECT_EQ(Calculate(3).status, CalcRunStatus::kStopped);
    EXPECT_EQ(monitor.questions, 1);
    EXPECT_EQ(NReflex, 2);
    EXPECT_TRUE(SameBits(GridBits(), afterOne));

    // "Go on" at the start of pass 2 changes nothing.
    monitor.stopAtStage = PassStage(2);
    monitor.choice = kCalcGoOn;
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 3);

    // Kept at the start of pass 3: counted as done and folded, so the unshot light of pass 2
    // joins the total without being shot; nothing is lost.
    monitor.stopAtStage = PassStage(3);
    monitor.choice = kCalcKeepPass;
    EXPECT_EQ(Calculate(2).status, CalcRunStatus::kStopped);
    EXPECT_EQ(NReflex, 4);
    EXPECT_GT(scene::MeanOverSurfaces(), meanAfterOne);
    for (std::size_t i = 1; i < Lux2.size(); ++i)
        ASSERT_EQ(Lux2[i].r, 0.0f) << "arrivals left unfolded at " << i;
}

TEST_F(SmallBoxTest, KeepingAnUnfinishedDirectComponentFoldsIt) {
    // TresholdOK left over from another calculation must not keep the fold from happening.
    TresholdOK = 0;
    monitor.stopAtStage = platform::localizedString("CalcStageDirect");
    monitor.choice = kCalcKeepPass;
    EXPECT_EQ(Calculate(2).status, CalcRunStatus::kStopped);
    EXPECT_EQ(NReflex, 1);
    for (std::size_t i = 1; i < Lux2.size(); ++i)
        ASSERT_EQ(Lux2[i].r, 0.0f) << i;
    // The kept direct component is a result: the next calculation goes on from it with further
    // passes, asking nothing and computing no direct light again (it was stopped before any).
    ConfirmON = 1;
    const int alerts = AlertCount();
    const std::vector<float> kept = GridBits();
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    // No question; the one word it may say is that no light reached anything, the direct
    // component having been stopped before any light was computed.
    EXPECT_LE(AlertCount(), alerts + 1);
    if (AlertCount() > alerts) {
        EXPECT_STREQ(LastAlertKey(), "CalcNoLight");
    }
    EXPECT_EQ(NReflex, 2);
    EXPECT_TRUE(SameBits(GridBits(), kept));
    ConfirmON = 0;
    // Discarded instead: no results.
    ASSERT_EQ(EraseVectors(), 1);
    monitor.stopAtStage = platform::localizedString("CalcStageDirect");
    monitor.choice = kCalcDiscardPass;
    EXPECT_EQ(Calculate(2).status, CalcRunStatus::kStopped);
    EXPECT_EQ(NReflex, 0);
}

// The model is at the graphic scale during a calculation and exactly as it was afterwards,
// completed or stopped; its cells keep their places in the grids; lengths scale the light of a
// luminaire by 1 / scale^2.
TEST_F(SmallBoxTest, TheGraphicScaleLeavesTheModelAsItWas) {
    const std::vector<Point3D> points(PtWd.begin(), PtWd.end());
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    const FACE floor = Face[1];
    const int32_t centre = scene::CellNear(1, {300, 200, 0});
    const double unscaled = scene::Illuminance(centre);
    for (const float scale : {2.0f, 1.5f, 0.003f}) {
        SCOPED_TRACE(scale);
        GScale = scale;
        ASSERT_EQ(EraseVectors(), 1);
        ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
        EXPECT_EQ(std::memcmp(points.data(), PtWd.data(), points.size() * sizeof(Point3D)), 0);
        EXPECT_EQ(std::memcmp(&floor, &Face[1], sizeof(FACE)), 0);
        EXPECT_FALSE(ModelScaled());
        EXPECT_EQ(CalcGridScale, 1.0f);
        // (At the smallest scale the source comes within the 1 cm floor of distances.)
        if (scale > 0.1f) {
            EXPECT_NEAR(scene::Illuminance(centre), unscaled / (double(scale) * scale),
                        unscaled / (scale * scale) * 1e-3);
        }
        // Stopped in its first pass.
        monitor.stopAtStage = PassStage(1);
        EXPECT_EQ(Calculate(1).status, CalcRunStatus::kStopped);
        EXPECT_EQ(std::memcmp(points.data(), PtWd.data(), points.size() * sizeof(Point3D)), 0);
        EXPECT_FALSE(ModelScaled());
    }
    // A scale of 1 changes nothing.
    SetGScale(1.0);
    EXPECT_FALSE(ModelScaled());
    EXPECT_EQ(std::memcmp(points.data(), PtWd.data(), points.size() * sizeof(Point3D)), 0);
}

// While faces are selected only they receive: every other face's light (Lux0 + Lux1; the pass's
// fold moves it from unshot to shot) stays as it was.
TEST_F(SmallBoxTest, ASelectionLimitsTheReceivers) {
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    const auto totals = [] {
        std::vector<CGDC> t(Lux0.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = CGDC{Lux0[i].r + Lux1[i].r, Lux0[i].g + Lux1[i].g, Lux0[i].b + Lux1[i].b};
        return t;
    };
    const std::vector<CGDC> before = totals();
    Select(kKindFace, {3, 3}); // a face selected twice receives once
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    const std::vector<CGDC> after = totals();
    const FACE &wall = Face[3];
    const int32_t down = LuxDownOffset(), first = wall.offset + 1,
                  last = wall.offset + wall.columns * wall.rows;
    int32_t changed = 0;
    for (std::size_t i = 1; i < after.size(); ++i) {
        const auto c = static_cast<int32_t>(i);
        const bool onWall = (c >= first && c <= last) || (c - down >= first && c - down <= last);
        const bool same = std::memcmp(&before[i], &after[i], sizeof(CGDC)) == 0;
        if (!onWall) {
            ASSERT_TRUE(same) << "index " << i;
        }
        changed += !same;
    }
    EXPECT_GT(changed, 0);
    // Received once: the same as a run with the face selected once.
    const std::vector<CGDC> twice = after;
    ASSERT_EQ(EraseVectors(), 1);
    ResizeActiveH(kKindFace, 0);
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    Select(kKindFace, {3});
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    EXPECT_EQ(std::memcmp(twice.data(), totals().data(), twice.size() * sizeof(CGDC)), 0);
}

TEST_F(SmallBoxTest, GridsOutOfStepWithTheModelAreBuiltAnew) {
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    // An edit kept the results (Option + OK) but changed a face's grid.
    Face[1].grid0 = 20;
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    EXPECT_EQ(NReflex, 2); // started again: the direct component and one pass
    EXPECT_EQ(ResultGrids_Check(), 1);
}

// Source groups: the sky in 8, 25, 49 or 121 patches; a luminaire with both mirror masks shot
// four times; openings let daylight in only from visible faces of use 0 with transmittance.
TEST_F(CalcSceneTest, DirectEmittersFollowTheSourceGroups) {
    Sun.powSky = 100.0f;
    SorgON[kSorgONLuminaires] = kSourceOff;
    SorgON[kSorgONSky] = kSourceOn;
    for (const auto &[level, patches] : {std::pair{0, 8}, {1, 25}, {2, 49}, {3, 121}}) {
        precSkyStep = level;
        EXPECT_EQ(DirectEmitters().size(), std::size_t(patches)) << "level " << level;
    }
    SorgON[kSorgONSky] = kSourceOff;
    SorgON[kSorgONLuminaires] = kSourceOn;
    const int32_t s = scene::Luminaire({100, 100, 250}, 1000.0f);
    Sorg[s].sym = kSymMirrorX | kSymMirrorY;
    EXPECT_EQ(DirectEmitters().size(), 4u);
    Sorg[s].on = 0;
    EXPECT_TRUE(DirectEmitters().empty());
    // A luminaire that is on but hidden (its layer or zone is not shown) gives no light either.
    Sorg[s].on = 1;
    Sorg[s].vis = 0;
    EXPECT_TRUE(DirectEmitters().empty());
    Sorg[s].vis = 1;

    SorgON[kSorgONLuminaires] = kSourceOff;
    SorgON[kSorgONDaylight] = kSourceOn;
    const int32_t roof = scene::Rect({0, 0, 300}, {400, 0, 0}, {0, 400, 0}, 50, 50, 0);
    scene::Opening(roof, {{100, 100, 300}, {200, 100, 300}, {200, 200, 300}, {100, 200, 300}});
    ASSERT_EQ(DimVectors(0), 1);
    EXPECT_EQ(DirectEmitters().size(), 4u); // four cells of 50 x 50 cm in the opening
    struct Case {
        const char *what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"roof of another use", [&] { Face[roof].user = kUseGridUp; }},
        {"hidden roof", [&] { Face[roof].vis = 0; }},
        {"no transmittance", [&] { Hole[1].trsp = 0.0f; }},
        {"no sky", [&] { Sun.powSky = 0.0f; }},
    };
    for (const Case &c : cases) {
        const FACE keepFace = Face[roof];
        const HOLE keepHole = Hole[1];
        c.spoil();
        EXPECT_TRUE(DirectEmitters().empty()) << c.what;
        Face[roof] = keepFace;
        Hole[1] = keepHole;
        Sun.powSky = 100.0f;
    }
}

// The mirror copies the calculation lights, worked by hand: a luminaire at (100, 200, 300) aimed at
// (100, 200, 200), its orientation point (130, 240, 300) (dx 30, dy 40); copy 1 mirrors y and moves
// by (0, 1000, 0), copy 2 mirrors x and moves by (2000, 0, 0), copy 3 mirrors both and moves by
// (2000, 1000, 0). The aiming point is mirrored without the offset; the orientation point is the
// mirrored one moved (placing type 0), or the copy's position moved by (-dx, +dy), (+dx, -dy) or
// (-dx, -dy) (placing type 1).
TEST_F(CalcSceneTest, EachMirrorCopyIsPlacedAimedAndTurnedByHand) {
    const int32_t s = scene::Luminaire({100, 200, 300}, 1000.0f);
    PtWd[static_cast<std::size_t>(Sorg[s].Bn2)] = Point3D{130, 240, 300};
    Sorg[s].sym = kSymMirrorX | kSymMirrorY;
    symbeamP[0] = Point3D{0, 1000, 0};
    symbeamP[1] = Point3D{2000, 0, 0};
    symbeamP[2] = Point3D{2000, 1000, 0};
    const struct {
        int32_t type, copy;
        Point3D origin, aim, orientation;
    } cases[] = {
        {0, 1, {100, 800, 300}, {100, -200, 200}, {130, 760, 300}},
        {0, 2, {1900, 200, 300}, {-100, 200, 200}, {1870, 240, 300}},
        {0, 3, {1900, 800, 300}, {-100, -200, 200}, {1870, 760, 300}},
        {1, 1, {100, 800, 300}, {100, -200, 200}, {70, 840, 300}},
        {1, 2, {1900, 200, 300}, {-100, 200, 200}, {1930, 160, 300}},
        {1, 3, {1900, 800, 300}, {-100, -200, 200}, {1870, 760, 300}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + ", copy " + std::to_string(c.copy));
        SorgSymType = c.type;
        Point3D origin, aim, orientation;
        SorgCopyFrame(Sorg[s], c.copy, &origin, &aim, &orientation);
        for (const auto &[got, want] :
             {std::pair{origin, c.origin}, {aim, c.aim}, {orientation, c.orientation}}) {
            EXPECT_FLOAT_EQ(got.x, want.x);
            EXPECT_FLOAT_EQ(got.y, want.y);
            EXPECT_FLOAT_EQ(got.z, want.z);
        }
    }
    SorgSymType = 0;
}

// A road's luminance straight below a 1000 cd source 10 m up is r(0, 0) x 10^-4 x 1000 / 10^2 cd/m2
// times the road's q0 over its own table's standard q0: r(0, 0) is 770 in table C1 (standard q0
// 0.10) and 329 in table C2 (0.07), so each table at its own standard q0 gives its r(0, 0).
TEST_F(CalcSceneTest, EachRoadTableTakesItsOwnStandardQ0) {
    const struct {
        int32_t use;
        float q0;
        double luminance; // cd/m2
    } cases[] = {
        {kUseRoadC1, 0.10f, 0.770},
        {kUseRoadC2, 0.07f, 0.329},
        {kUseRoadC1, 0.05f, 0.385},
        {kUseRoadC2, 0.14f, 0.658},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << "use " << k.use << ", q0 " << k.q0);
        ResetAllModelState();
        SorgON[kSorgONLuminaires] = kSourceOn;
        const int32_t road = scene::Rect({0, 0, 0}, {2000, 0, 0}, {0, 2000, 0}, 100, 100, 0, k.use);
        ASSERT_GT(road, 0);
        Face[road].qo = k.q0;
        scene::Luminaire({1050, 1050, 1000}, 1000.0f, 1000.0f);
        ASSERT_EQ(Calculate(0, 1).status, CalcRunStatus::kDone);
        const int32_t cell = scene::CellNear(road, {1050, 1050, 0});
        ASSERT_GT(cell, 0);
        EXPECT_NEAR(RoadLuminanceAt(0, std::size_t(cell + LuxDownOffset())), k.luminance, k.luminance * 1e-3);
    }
}

// A grey panel 2 x 2 m lit on one side only by a 1000 cd source 75 cm from its centre, between a
// black floor 150 cm below it and a black ceiling 150 cm above it. After one pass the surface the
// lit side faces gets, under the panel's centre, what the lit side's exitance rho E / pi gives it
// (integrated over the panel by the midpoint rule), and the other gets nothing: the panel's shadow
// keeps the source's own light off it, and the panel's dark side sends nothing.
TEST_F(CalcSceneTest, EachSideOfASurfaceSendsItsOwnLight) {
    const double rho = scene::Reflectance(scene::kHalfGrey);
    // The illuminance 150 cm from the panel's centre, on its axis (lx).
    double expected = 0.0;
    const int n = 200;
    const double side = 2.0, h = 0.75, gap = 1.5, cell = side / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = -side / 2 + (i + 0.5) * cell, y = -side / 2 + (j + 0.5) * cell;
            const double d2 = x * x + y * y + h * h, r2 = x * x + y * y + gap * gap;
            const double e = 1000.0 * h / (d2 * std::sqrt(d2)); // the source's illuminance on the panel
            expected += rho * e / M_PI * (gap * gap / r2) / r2 * cell * cell;
        }
    const struct {
        const char *what;
        float sourceZ;
        bool upwards;
        bool plain; // the plain transfer for every pair, or the lane kernels where they apply
    } cases[] = {{"lit from below", 75, true, false},
                 {"lit from above", 225, false, false},
                 {"lit from below, plain path", 75, true, true},
                 {"lit from above, plain path", 225, false, true}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        ResetAllModelState();
        Shoot_SetPlain(k.plain);
        SorgON[kSorgONLuminaires] = kSourceOn;
        const int32_t floor = scene::Rect({-200, -200, 0}, {400, 0, 0}, {0, 400, 0}, 20, 20, scene::kBlack);
        const int32_t panel =
            scene::Rect({-100, -100, 150}, {200, 0, 0}, {0, 200, 0}, 10, 10, scene::kHalfGrey);
        const int32_t ceiling =
            scene::Rect({-200, -200, 300}, {0, 400, 0}, {400, 0, 0}, 20, 20, scene::kBlack);
        ASSERT_TRUE(floor > 0 && panel > 0 && ceiling > 0);
        const int32_t s = scene::Luminaire({0, 0, k.sourceZ}, 1000.0f, 1000.0f);
        // Light on one side of the horizontal plane through the source only (gamma from the nadir).
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                if ((g > 90) != k.upwards) Sorg_Row(&Sorg[s], c)[g] = 0.0f;
        ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
        const double lit = IlluminanceUp(scene::CellNear(k.upwards ? floor : ceiling, {10, 10, 0}));
        const double dark = IlluminanceUp(scene::CellNear(k.upwards ? ceiling : floor, {10, 10, 0}));
        EXPECT_NEAR(lit, expected, expected * 0.03);
        EXPECT_EQ(dark, 0.0);
    }
    Shoot_SetPlain(false);
}

// A closed box 4 x 2 x 2 m split by a two-sided grey partition into two closed rooms, the
// luminaire (10,000 lm) in the left one. The partition's left side takes part in the left room's
// inter-reflection, whose surfaces (24 m2 of reflectance rho) tend to flux / (area (1 - rho)), and
// its right side, lit by nothing, sends nothing: the right room stays dark, pass after pass.
TEST_F(CalcSceneTest, APartitionLitOnOneSideSendsNothingFromTheOther) {
    SorgON[kSorgONLuminaires] = kSourceOn;
    const int32_t grey = scene::kHalfGrey;
    scene::Box(200, 200, 200, 25, 25, 25, grey); // faces 1-6; face 6 the partition at x = 200
    const int32_t partition = NFace;
    scene::Rect({200, 0, 0}, {200, 0, 0}, {0, 200, 0}, 25, 25, grey);   // the right room's floor
    scene::Rect({200, 0, 200}, {0, 200, 0}, {200, 0, 0}, 25, 25, grey); // its ceiling
    scene::Rect({200, 0, 0}, {0, 0, 200}, {200, 0, 0}, 25, 25, grey);   // wall y = 0
    scene::Rect({200, 200, 0}, {200, 0, 0}, {0, 0, 200}, 25, 25, grey); // wall y = 200
    scene::Rect({400, 0, 0}, {0, 0, 200}, {0, 200, 0}, 25, 25, grey);   // wall x = 400
    ASSERT_EQ(NFace, 11);
    scene::Luminaire({100, 100, 150}, 10000.0f);
    ASSERT_EQ(Calculate(11).status, CalcRunStatus::kDone);
    // The area-weighted mean of both sides of the cells of faces first..last.
    const auto mean = [](int32_t first, int32_t last) {
        double sum = 0.0, area = 0.0;
        for (int32_t f = first; f <= last; ++f) {
            float sx, sy;
            if (!FaceCellSize(Face[f], &sx, &sy)) continue;
            for (int32_t c = Face[f].offset + 1; c <= Face[f].offset + Face[f].columns * Face[f].rows; ++c) {
                if (FaceMask[static_cast<std::size_t>(c)] != kCellFull) continue;
                sum += (IlluminanceUp(c) + IlluminanceDown(c)) * sx * sy;
                area += double(sx) * sy;
            }
        }
        return area > 0 ? sum / area : 0.0;
    };
    const double rho = scene::Reflectance(grey), invariant = 10000 / (24 * (1 - rho));
    EXPECT_NEAR(mean(1, partition), invariant, invariant * 0.01);
    double partitionBack = 0.0;
    for (int32_t c = Face[partition].offset + 1;
         c <= Face[partition].offset + Face[partition].columns * Face[partition].rows; ++c)
        partitionBack = std::max(partitionBack, IlluminanceDown(c));
    EXPECT_LT(partitionBack, invariant * 1e-4);
    EXPECT_LT(mean(partition + 1, NFace), invariant * 1e-4);
}

// The same panel lit from below with the threshold set so that only its brighter half re-emits:
// few emitters in a tile send their light one way on the lanes, which must give the floor what
// the plain transfer gives it.
TEST_F(CalcSceneTest, ALowerSideShotOneWayOnTheLanesSendsItsLight) {
    double floorLight[2] = {0, 0};
    for (const bool plain : {false, true}) {
        ResetAllModelState();
        Shoot_SetPlain(plain);
        SorgON[kSorgONLuminaires] = kSourceOn;
        const int32_t floor = scene::Rect({-200, -200, 0}, {400, 0, 0}, {0, 400, 0}, 20, 20, scene::kBlack);
        const int32_t panel =
            scene::Rect({-100, -100, 150}, {200, 0, 0}, {0, 200, 0}, 10, 10, scene::kHalfGrey);
        ASSERT_TRUE(floor > 0 && panel > 0);
        const int32_t s = scene::Luminaire({0, 0, 75}, 1000.0f, 1000.0f);
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g <= 90; ++g)
                Sorg_Row(&Sorg[s], c)[g] = 0.0f;
        ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
        // The unshot light of the panel's lower side, cell by cell, as the pass weighs it.
        std::vector<double> unshot;
        const FACE &f = Face[panel];
        for (int32_t c = f.offset + 1; c <= f.offset + f.columns * f.rows; ++c)
            unshot.push_back(IlluminanceDown(c));
        std::sort(unshot.begin(), unshot.end());
        float sx = 0, sy = 0;
        ASSERT_TRUE(FaceCellSize(f, &sx, &sy));
        const double perLux = iPi * sx * sy * multLum *
                              CGDCLuminance(PaletteCGDC(scene::kHalfGrey).r, PaletteCGDC(scene::kHalfGrey).g,
                                            PaletteCGDC(scene::kHalfGrey).b);
        Lmin = perLux * unshot[unshot.size() / 2];
        ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
        if (!plain) {
            const ShootCounts counts = Shoot_LastCounts();
            EXPECT_GT(counts.kernelPairs - counts.twoWayPairs, 0) << "no pair was shot one way on the lanes";
        }
        floorLight[plain] = IlluminanceUp(scene::CellNear(floor, {10, 10, 0}));
        ASSERT_GT(floorLight[plain], 0.0);
    }
    Shoot_SetPlain(false);
    EXPECT_NEAR(floorLight[0], floorLight[1], 1e-4 * floorLight[1]);
}

TEST_F(SmallBoxTest, ThePlayingFieldGivesTheSportsVeilingTerm) {
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    EXPECT_EQ(LumVeloPLAY, 0.0f); // no playing field
    Face[1].user = kUsePlayingField;
    ASSERT_EQ(EraseVectors(), 1);
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    double sum = 0.0;
    int n = 0;
    for (int32_t c = Face[1].offset + 1; c <= Face[1].offset + Face[1].columns * Face[1].rows; ++c)
        if (FaceMask[static_cast<std::size_t>(c)] == kCellFull) {
            sum += scene::Illuminance(c);
            ++n;
        }
    const double Lve = 0.035 * scene::Reflectance(scene::kHalfGrey) * (sum / n) / 3.14159265;
    EXPECT_NEAR(LumVeloPLAY, 1.0 / std::pow(Lve, 0.9), 1e-3 / std::pow(Lve, 0.9));
}

// A project calculated with n passes and then edited (its results discarded) asks for the same n
// passes wherever it goes: in memory, saved and read back in either form, and in the passes a
// calculation with the project's own request runs. The settings dialog, which starts such a
// project from the direct component, proposes none.
TEST_F(SmallBoxTest, AnEditKeepsThePassesTheProjectAsksFor) {
    TestDir dir("calc_passes");
    scene::Luminaire({100, 100, 250}, 2000.0f);
    struct Edit {
        const char *name;
        std::function<void()> apply;
    };
    const Edit edits[] = {
        {"results discarded", [] { ASSERT_EQ(EraseVectors(), 1); }},
        {"a luminaire deleted",
         [this] {
             Select(kKindSorg, {NSorg});
             const int32_t before = NSorg;
             AppCommandHandler(platform::fourCharCode("MKIL"), 0, 0);
             ASSERT_EQ(NSorg, before - 1);
         }},
    };
    for (const int32_t passes : {0, 1, 4}) {
        for (const Edit &edit : edits) {
            const std::string what = std::string(edit.name) + ", " + std::to_string(passes) + " passes";
            if (NSorg < 2) scene::Luminaire({100, 100, 250}, 2000.0f);
            ResizeActiveH(kKindSorg, 0);
            ASSERT_EQ(EraseVectors(), 1);
            ASSERT_EQ(Calculate(passes).status, CalcRunStatus::kDone) << what;
            ASSERT_EQ(NReflex, passes + 1) << what;
            edit.apply();
            ASSERT_EQ(NReflex, 0) << what;
            EXPECT_EQ(MaxNReflex, passes) << what << ": in memory";
            for (const char *name : {"edited.qrv", "edited.txt"}) {
                const std::string path = (dir.path() / name).string();
                OpnFileRef = path;
                if (std::string(name).ends_with(".qrv")) {
                    ASSERT_EQ(Save(), 0) << what;
                } else {
                    DrawablePorts();
                    ASSERT_EQ(TEXT_Export(path), 0) << what;
                }
                MaxNReflex = -1;
                std::string why;
                ASSERT_EQ(OpenProjectFile(path, &why), 1) << what << ": " << why;
                MaskLayerZone();
                EXPECT_EQ(NReflex, 0) << what << ", " << name;
                EXPECT_EQ(MaxNReflex, passes) << what << ", " << name;
            }
            platform::WindowRef w = platform::createWindow("calc");
            ASSERT_NE(w, nullptr);
            CalLightDlg_Fill(w);
            EXPECT_EQ(platform::controlText(w, platform::controlID("mure", 11)), "0") << what;
            EXPECT_EQ(MaxNReflex, passes) << what << ": the dialog opened";
            platform::disposeWindow(w);
            // The calculation of the project's own request runs them again.
            CalcRunOptions own;
            own.allowSave = false;
            ASSERT_EQ(CalLight(monitor, own).status, CalcRunStatus::kDone) << what;
            EXPECT_EQ(NReflex, passes + 1) << what;
            EXPECT_EQ(MaxNReflex, passes + 1) << what;
        }
    }
}

// A calculation with a face selected updates that face alone, says so while it runs and when it
// ends, and marks its results partial: the mark goes through the project file, and the other faces'
// zeros are never taken for a finished calculation: a run for the whole model (the command line's
// after it discards them, or one with the whole model asked for) starts again from the direct
// component.
TEST_F(SmallBoxTest, ASelectionGivesPartialResultsThatTheWholeModelCalculatesAgain) {
    TestDir dir("calc_partial");
    const int32_t floor = 1, wall = 3;
    const auto selectWall = [&] {
        ResizeActiveH(kKindFace, 0);
        Select(kKindFace, {wall});
    };
    const auto lit = [](int32_t face) {
        return IlluminanceUp(Face[face].offset + Face[face].columns * Face[face].rows / 2 + 1) +
               IlluminanceDown(Face[face].offset + Face[face].columns * Face[face].rows / 2 + 1);
    };
    struct Start {
        const char *name;
        std::function<CalcRunResult()> run;
    };
    const Start wholeRuns[] = {
        {"the command line's run of the project's request",
         [&] {
             ResizeActiveH(kKindFace, 0);
             ResultGrids_DiscardPartial();
             CalcRunOptions own;
             own.allowSave = false;
             own.passes = std::max(MaxNReflex - NReflex, 0);
             return CalLight(monitor, own);
         }},
        {"the whole model asked for with the face still selected",
         [&] {
             selectWall();
             CalcRunOptions whole;
             whole.allowSave = false;
             whole.wholeModel = true;
             whole.passes = 2;
             return CalLight(monitor, whole);
         }},
    };
    for (const Start &start : wholeRuns) {
        ASSERT_EQ(EraseVectors(), 1);
        selectWall();
        MaxNReflex = 2;
        CalcRunOptions options;
        options.allowSave = false;
        const CalcRunResult r = CalLight(monitor, options);
        ASSERT_EQ(r.status, CalcRunStatus::kDone);
        EXPECT_EQ(r.selectedReceivers, 1);
        EXPECT_TRUE(CalcResults_Partial());
        EXPECT_EQ(NReflex, 3);
        EXPECT_GT(lit(wall), 0.0);
        EXPECT_EQ(lit(floor), 0.0);
        // Said while it ran and at its end, of the one element in the singular.
        const std::string only = platform::localizedCount("CalcOnlySelected", 1);
        EXPECT_EQ(only, "only the selected element receives light");
        EXPECT_NE(monitor.lastStage.find(only), std::string::npos) << monitor.lastStage;
        const std::string done = platform::localizedCount("CalcPartialDone", 1);
        EXPECT_NE(r.message.find(done), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("Only the selected element was calculated"), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find("1 selected elements"), std::string::npos) << r.message;
        EXPECT_EQ(monitor.lastMessage, r.message);
        // Through the binary project file with its results.
        const std::string path = (dir.path() / "partial.qrv").string();
        OpnFileRef = path;
        ASSERT_EQ(Save(), 0);
        SorgON[kSorgONPartial] = 0;
        std::string why;
        ASSERT_EQ(OpenProjectFile(path, &why), 1) << why;
        MaskLayerZone();
        EXPECT_EQ(NReflex, 3);
        EXPECT_TRUE(CalcResults_Partial()) << "read back";
        EXPECT_EQ(lit(floor), 0.0);
        // The whole model: everything again from the direct component, with the passes asked for.
        const CalcRunResult again = start.run();
        ASSERT_EQ(again.status, CalcRunStatus::kDone) << start.name;
        EXPECT_EQ(again.selectedReceivers, 0) << start.name;
        EXPECT_FALSE(CalcResults_Partial()) << start.name;
        EXPECT_EQ(NReflex, 3) << start.name;
        EXPECT_GT(lit(floor), 0.0) << start.name;
        EXPECT_EQ(again.message.find(platform::localizedCount("CalcPartialDone", 1)), std::string::npos)
            << start.name;
    }
    // Passes that go on for a selection from whole results leave the others behind: partial.
    ASSERT_EQ(EraseVectors(), 1);
    ResizeActiveH(kKindFace, 0);
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    EXPECT_FALSE(CalcResults_Partial());
    selectWall();
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    EXPECT_TRUE(CalcResults_Partial());
    // The plain-text form carries no results, and so no mark: it asks for its passes again.
    const std::string text = (dir.path() / "partial.txt").string();
    DrawablePorts();
    ASSERT_EQ(TEXT_Export(text), 0);
    std::string why;
    ASSERT_EQ(OpenProjectFile(text, &why), 1) << why;
    EXPECT_EQ(NReflex, 0);
    EXPECT_FALSE(CalcResults_Partial());
    EXPECT_EQ(SorgON[kSorgONPartial], 0);
    // Discarded results take the mark with them.
    ASSERT_EQ(Calculate(1).status, CalcRunStatus::kDone);
    selectWall();
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    ASSERT_TRUE(CalcResults_Partial());
    ASSERT_EQ(EraseVectors(), 1);
    EXPECT_EQ(SorgON[kSorgONPartial], 0);
}

TEST_F(SmallBoxTest, TheProjectIsSavedWhenTheSettingsAskForIt) {
    TestDir dir("calc_save");
    for (const int16_t keep : {int16_t(0), int16_t(1)}) {
        const std::string path = (dir.path() / (keep ? "kept.qrv" : "not.qrv")).string();
        OpnFileRef = path;
        Calc_conservaRisultati = keep;
        ASSERT_EQ(EraseVectors(), 1);
        CalcRunOptions options;
        options.passes = 0;
        ASSERT_EQ(CalLight(monitor, options).status, CalcRunStatus::kDone);
        EXPECT_EQ(std::filesystem::exists(path), keep == 1);
    }
}

} // namespace

namespace {

// A room 4 x 3 x 2 m whose faces differ in size, cell shape and colour (cells of 10, 12 and 9 cm,
// about 5,000 in all, so that every face is cut into several tiles and each pair of faces meets
// in several pair tasks), two luminaires off its middle.
void UnequalRoom() {
    scene::Box(400, 300, 200, 10, 12, 9, 157);
    Face[1].colUP = Face[1].colDN = 172;
    Face[2].colUP = Face[2].colDN = 180;
    Face[5].colUP = Face[5].colDN = 12;
    PaletR[12] = RGBColor{60000, 30000, 20000};
    scene::Luminaire({90, 70, 190}, 6000.0f);
    scene::Luminaire({310, 220, 150}, 3000.0f);
}

// Three passes of the room: the same bits on every thread count, whatever the number of workers
// per core.
TEST_F(CalcLightTest, UnequalFacesGiveTheSameBitsOnEveryThreadCount) {
    UnequalRoom();
    std::vector<float> one;
    for (const int32_t threads : {1, 2, 3, 5, 7, 8}) {
        if (FaceMaskDim >= 0) {
            ASSERT_EQ(EraseVectors(), 1);
        }
        ASSERT_EQ(Calculate(3, threads).status, CalcRunStatus::kDone) << threads << " threads";
        EXPECT_EQ(NReflex, 4);
        const ShootCounts c = Shoot_LastCounts();
        EXPECT_GT(c.twoWayPairs, 0) << threads << " threads";
        const std::vector<float> bits = GridBits();
        if (one.empty()) {
            one = bits;
            continue;
        }
        EXPECT_TRUE(SameBits(bits, one))
            << threads << " threads against one: worst " << WorstRelative(bits, one);
    }
}

} // namespace

namespace {

// The workers are bounded (four per core, at least 16: asking for more runs that many), and a
// thread the system cannot start leaves its work to those that did start, with the same bits.
TEST_F(CalcLightTest, WorkersAreBoundedAndAThreadThatCannotStartLeavesItsWorkToTheOthers) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int32_t limit = std::max<int32_t>(kThreadsAtLeast, kThreadsPerCore * static_cast<int32_t>(cores));
    EXPECT_EQ(CalcThreadLimit(), limit);
    for (const int32_t asked : {limit, limit + 1, 100000, INT32_MAX}) {
        CalcThreads = asked;
        EXPECT_EQ(CalcThreadCount(), limit) << asked;
    }
    CalcThreads = 0;
    EXPECT_LE(CalcThreadCount(), limit);

    UnequalRoom();
    ASSERT_EQ(Calculate(1, 1).status, CalcRunStatus::kDone);
    const std::vector<float> one = GridBits();
    const int32_t pool = Shoot_PoolThreads();
    if (pool + 4 > limit) GTEST_SKIP() << "the pool already holds " << pool << " threads";
    Shoot_FailThreadStartsFrom(pool + 1);
    ASSERT_EQ(EraseVectors(), 1);
    Shoot_ResetWorkersUsed();
    ASSERT_EQ(Calculate(1, pool + 4).status, CalcRunStatus::kDone);
    EXPECT_EQ(Shoot_WorkersUsed(), pool + 1);
    EXPECT_EQ(Shoot_PoolThreads(), pool + 1);
    EXPECT_TRUE(SameBits(GridBits(), one));
    Shoot_FailThreadStartsFrom(-1);
}

// Memory that runs out anywhere in the calculation (the result grids, the receivers, a batch's
// plan, a worker, the list of emitters of a pass) ends it with the memory alert: no crash, the
// running pass discarded (the direct component leaves no results), the model back at its own
// scale; with memory enough the same run gives the bits of one that never ran short.
TEST_F(CalcLightTest, MemoryRunningOutAnywhereEndsWithTheMemoryAlert) {
    scene::Box(400, 300, 200, 20, 25, 20, 157);
    scene::Luminaire({120, 100, 180}, 5000.0f);
    GScale = 2.0f;
    const std::vector<Point3D> points(PtWd.begin(), PtWd.end());
    ASSERT_EQ(Calculate(2, 3).status, CalcRunStatus::kDone);
    const std::vector<float> full = GridBits();
    ASSERT_EQ(EraseVectors(), 1);
    int failures = 0, afterDirect = 0;
    bool completed = false;
    for (int k = 0; k < 80 && !completed; ++k) {
        SCOPED_TRACE(k);
        Alerts_Reset();
        Mem_FailResizesAfter(k);
        const CalcRunResult r = Calculate(2, 3);
        Mem_Reset();
        EXPECT_FALSE(ModelScaled());
        EXPECT_EQ(std::memcmp(PtWd.data(), points.data(), points.size() * sizeof(Point3D)), 0);
        if (r.status == CalcRunStatus::kDone) {
            completed = true;
            EXPECT_TRUE(SameBits(GridBits(), full));
            break;
        }
        ++failures;
        EXPECT_TRUE(r.status == CalcRunStatus::kNoMemory || r.status == CalcRunStatus::kNoGrids);
        EXPECT_STREQ(LastAlertKey(), "Error3");
        EXPECT_EQ(r.message, platform::localizedString("Error3"));
        EXPECT_EQ(NFace, 6);
        if (NReflex == 0) {
            EXPECT_EQ(FaceMaskDim, -1);
        } else {
            // The direct component was complete: it stays, the pass that ran short does not.
            EXPECT_EQ(ResultGrids_Check(), 1);
            EXPECT_LE(NReflex, 2);
            ++afterDirect;
            ASSERT_EQ(EraseVectors(), 1);
        }
    }
    EXPECT_TRUE(completed);
    EXPECT_GE(failures, 6);
    EXPECT_GE(afterDirect, 1);
}

// The faces, objects and luminaires of hidden layers take no part; a fresh calculation says how
// many it leaves out before it starts, and nothing when every layer is shown.
TEST_F(CalcLightTest, ACalculationSaysHowManyElementsOnHiddenLayersItLeavesOut) {
    const struct {
        bool hideCeiling, hideLuminaire;
        int32_t faces, luminaires;
    } cases[] = {{false, false, 0, 0}, {true, false, 1, 0}, {true, true, 1, 1}};
    for (const auto &k : cases) {
        SCOPED_TRACE(testing::Message() << k.hideCeiling << k.hideLuminaire);
        ResetAllModelState();
        scene::Box(600, 400, 300, 50, 50, 50, 157);
        scene::Luminaire({300, 200, 250}, 10000.0f);
        scene::Luminaire({100, 200, 250}, 10000.0f);
        NLyer = 3;
        Face[2].layer = 1; // the ceiling
        Sorg[2].layer = 2;
        SetLayerBit(1, !k.hideCeiling);
        SetLayerBit(2, !k.hideLuminaire);
        MaskLayerZone();
        Alerts_Reset();
        const CalcRunResult r = Calculate(0);
        ASSERT_EQ(r.status, CalcRunStatus::kDone);
        EXPECT_EQ(r.hiddenFaces, k.faces);
        EXPECT_EQ(r.hiddenObjects, 0);
        EXPECT_EQ(r.hiddenLuminaires, k.luminaires);
        if (k.faces + k.luminaires > 0) {
            EXPECT_STREQ(LastAlertKey(), "CalcHiddenLeftOut");
            EXPECT_NE(LastAlertText().find(std::to_string(k.faces) + " faces, 0 objects and " +
                                           std::to_string(k.luminaires) + " luminaires"),
                      std::string::npos)
                << LastAlertText();
        } else {
            EXPECT_EQ(AlertCount(), 0);
        }
    }
}

// A calculation runs in front of the user: it clears the pump's background flag as it starts, so
// that the progress poll shapes the cursor again, whatever suspend the pump saw last.
TEST_F(CalcLightTest, TheCalculationClearsTheBackgroundFlagAsItStarts) {
    scene::Box(600, 400, 300, 50, 50, 50, 157);
    scene::Luminaire({300, 200, 250}, 10000.0f);
    bkgRunning = 1;
    ASSERT_EQ(Calculate(0).status, CalcRunStatus::kDone);
    EXPECT_EQ(bkgRunning, 0);
}

// A calculation whose light reaches no cell says so (a note, on standard error where nobody can
// answer); one that lights something does not.
TEST_F(CalcLightTest, ACalculationThatLightsNothingSaysSo) {
    struct Case {
        bool luminaire;
        bool switchedOn;
        bool noLight;
    };
    for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.luminaire << c.switchedOn);
        ResetAllModelState();
        scene::Box(600, 400, 300, 50, 50, 50, 157);
        if (c.luminaire) {
            scene::Luminaire({300, 200, 250}, 10000.0f);
            Sorg[NSorg].on = c.switchedOn ? 1 : 0;
        }
        Alerts_Reset();
        const CalcRunResult r = Calculate(1);
        ASSERT_EQ(r.status, CalcRunStatus::kDone);
        EXPECT_EQ(r.noLight, c.noLight);
        EXPECT_EQ(std::string(LastAlertKey()) == "CalcNoLight", c.noLight);
    }
}

} // namespace
