// The calculation settings dialog, offscreen through the test injector: what a first calculation
// offers, the source groups that go together, the restart from the direct component, the
// threshold typed with a decimal comma, OK with the automatic threshold, Cancel keeping every
// setting, and the calculate command asking for its settings before it runs.
#include "calc/callightdlg.h"

#include "../results/result_fixture.h"
#include "scene_build.h"

#include "calc/callight.h"
#include "calc/luminthreshold.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/windows.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "support/units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "calc";
const ControlID kDaylight = controlID("aper", 5), kSky = controlID("skyc", 6), kSun = controlID("sunc", 7),
                kLum = controlID("sopb", 8), kPasses = controlID("mure", 11),
                kPatches = controlID("skyp", 12), kField = controlID("trsh", 13),
                kRestart = controlID("dire", 23), kAnalyse = controlID("anlz", 17),
                kProgress = controlID("proc", 4), kLimitLabel = controlID("effi", 22),
                kThresholdLabel = controlID("inte", 14);

class CalLightDlgTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        ConfirmON = 0;
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ResultGridTest::TearDown();
    }
    // A window filled as the dialog fills it, without its modal loop.
    platform::WindowRef Open() {
        platform::WindowRef w = platform::createWindow(kWindow);
        EXPECT_NE(w, nullptr);
        platform::setWindowHandler(w, CalLightDlg_EventHandle);
        CalLightDlg_Fill(w);
        return w;
    }
    // Results of one pass on a grid face, with a luminaire.
    void Results() {
        GridFace(0, 2, 2);
        BuildGrids();
        NReflex = 2;
        SorgON[kSorgONLuminaires] = kSourceOn;
    }
};

TEST_F(CalLightDlgTest, FirstCalculationOfLuminairesOnly) {
    scene::Rect({0, 0, 0}, {200, 0, 0}, {0, 200, 0}, 100, 100, 1);
    scene::Luminaire({100, 100, 250}, 1000.0f);
    platform::WindowRef w = Open();
    for (ControlID c : {kDaylight, kSky, kSun}) {
        EXPECT_FALSE(platform::controlEnabled(w, c));
        EXPECT_EQ(platform::controlValue(w, c), 0);
    }
    EXPECT_TRUE(platform::controlEnabled(w, kLum));
    EXPECT_EQ(platform::controlValue(w, kLum), 1);
    // A first calculation proposes the direct component alone.
    EXPECT_EQ(platform::controlText(w, kPasses), "0");
    EXPECT_EQ(platform::controlText(w, kField), "0");
    EXPECT_FALSE(platform::controlEnabled(w, kRestart));
    EXPECT_TRUE(platform::controlEnabled(w, kAnalyse));
    EXPECT_FALSE(platform::controlEnabled(w, kPatches));
    EXPECT_TRUE(platform::controlVisible(w, kLimitLabel));
    EXPECT_FALSE(platform::controlVisible(w, kThresholdLabel));
    EXPECT_EQ(platform::controlText(w, kProgress), "Results: none yet");
    platform::disposeWindow(w);
    // OK computes the direct component only, with no influence limit (a limit of 0): the grids
    // are built.
    Rmax = 5.0f;
    MaxNReflex = 7;
    platform::inject::type(kWindow, kField, "0");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(CalLightDlg(), 1);
    EXPECT_EQ(MaxNReflex, 0);
    EXPECT_EQ(Rmax, kRmaxUnlimited);
    EXPECT_EQ(SorgON[kSorgONLuminaires], kSourceOn);
    EXPECT_GE(FaceMaskDim, 0);
    EXPECT_EQ(platform::inject::starved(), 0);
}

TEST_F(CalLightDlgTest, ProgressLineAfterPasses) {
    Results();
    platform::WindowRef w = Open();
    const std::string line = platform::controlText(w, kProgress);
    // Two passes: the direct component and one reflection pass, which the command line counts as
    // "passes: 1".
    EXPECT_EQ(line.rfind("Results: 1 reflection pass done; unshot light ", 0), 0u) << line;
    EXPECT_EQ(line.back(), '%');
    EXPECT_EQ(platform::controlText(w, kPasses), "1");
    EXPECT_FALSE(platform::controlEnabled(w, kLum));
    EXPECT_TRUE(platform::controlVisible(w, kThresholdLabel));
    // The label shown names the field beside it, not the Analyse button below it.
    platform::showWindow(w);
    const Rect label = platform::controlBounds(w, kThresholdLabel),
               field = platform::controlBounds(w, kField), analyse = platform::controlBounds(w, kAnalyse);
    const auto middle = [](const Rect &r) { return (r.top + r.bottom) / 2; };
    EXPECT_GE(middle(label), field.top);
    EXPECT_LE(middle(label), field.bottom);
    EXPECT_GE(analyse.top, field.bottom);
    platform::disposeWindow(w);
}

TEST_F(CalLightDlgTest, DaylightThroughOpeningsAndTheSkyGoTogether) {
    Sun.powSky = 100.0f;
    scene::Rect({0, 0, 0}, {200, 0, 0}, {0, 200, 0}, 100, 100, 1);
    HOLE h{};
    h.ownN = 1;
    Hole.Resize(2);
    Hole[1] = h;
    NHole = 1;
    platform::WindowRef w = Open();
    EXPECT_TRUE(platform::controlEnabled(w, kDaylight));
    EXPECT_TRUE(platform::controlEnabled(w, kSky));
    EXPECT_FALSE(platform::controlEnabled(w, kSun));
    platform::userChoose(w, kSky, 1);
    platform::userChoose(w, kDaylight, 1);
    EXPECT_TRUE(platform::controlEnabled(w, kPatches));
    platform::userChoose(w, kSky, 0);
    EXPECT_EQ(platform::controlValue(w, kDaylight), 0);
    EXPECT_FALSE(platform::controlEnabled(w, kPatches));
    platform::userChoose(w, kSky, 1);
    platform::userChoose(w, kDaylight, 1);
    platform::userChoose(w, kDaylight, 0);
    EXPECT_EQ(platform::controlValue(w, kSky), 0);
    platform::disposeWindow(w);
}

// A daylit room with a luminaire: every source group exists. Without results (none yet, or an edit
// discarded them) the groups are worked out again whatever the project held: daylight, sky and sun
// present and off, the luminaires on; OK calculates what the boxes then say.
TEST_F(CalLightDlgTest, WithoutResultsThePresentGroupsStartOffAndTheLuminairesOn) {
    const int32_t roof = scene::Rect({0, 0, 300}, {0, 400, 0}, {400, 0, 0}, 50, 50, 1);
    scene::Opening(roof, {{150, 150, 300}, {250, 150, 300}, {250, 250, 300}, {150, 250, 300}});
    scene::Luminaire({200, 200, 250}, 1000.0f);
    Sun.powSky = 100.0f;
    Sun.powSun = 500.0f;
    Sun.effSun = 100.0f;
    const int32_t on = kSourceOn, off = kSourceOff, absent = kSourceAbsent;
    const int32_t stored[][4] = {{on, on, on, on},
                                 {off, off, off, off},
                                 {on, on, off, off},
                                 {off, off, on, on},
                                 {absent, absent, absent, absent}};
    const ControlID boxes[4] = {kDaylight, kSky, kSun, kLum};
    for (const auto &groups : stored) {
        std::copy(groups, groups + 4, SorgON);
        NReflex = 0;
        platform::WindowRef w = Open();
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(platform::controlEnabled(w, boxes[i])) << i;
            EXPECT_EQ(platform::controlValue(w, boxes[i]), i == kSorgONLuminaires ? 1 : 0)
                << "group " << i << " stored " << groups[i];
        }
        EXPECT_FALSE(platform::controlEnabled(w, kPatches));
        platform::disposeWindow(w);
    }
    // Calculated with every group on, the results then discarded by an edit: OK takes the boxes.
    const int32_t all[4] = {on, on, on, on};
    std::copy(all, all + 4, SorgON);
    BuildGrids();
    NReflex = 2;
    ASSERT_NE(EraseVectors(), 2);
    ASSERT_EQ(NReflex, 0);
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(CalLightDlg(), 1);
    EXPECT_EQ(SorgON[kSorgONDaylight], kSourceOff);
    EXPECT_EQ(SorgON[kSorgONSky], kSourceOff);
    EXPECT_EQ(SorgON[kSorgONSun], kSourceOff);
    EXPECT_EQ(SorgON[kSorgONLuminaires], kSourceOn);
    // A group that does not exist (the sun set to nothing) is shown absent and inactive.
    NReflex = 0;
    Sun.powSun = 0.0f;
    platform::WindowRef w = Open();
    EXPECT_FALSE(platform::controlEnabled(w, kSun));
    EXPECT_EQ(platform::controlValue(w, kSun), 0);
    EXPECT_EQ(SorgON[kSorgONSun], kSourceAbsent);
    EXPECT_TRUE(platform::controlEnabled(w, kSky));
    platform::disposeWindow(w);
}

TEST_F(CalLightDlgTest, RestartFromTheDirectComponentDiscardsTheResults) {
    Results();
    Rmax = 40000.0f;
    platform::WindowRef w = Open();
    platform::userChoose(w, kRestart, 1);
    EXPECT_EQ(platform::controlText(w, kPasses), "0");
    EXPECT_EQ(platform::controlText(w, kField), "40000");
    EXPECT_TRUE(platform::controlVisible(w, kLimitLabel));
    platform::userChoose(w, kRestart, 0);
    EXPECT_EQ(platform::controlText(w, kPasses), "1");
    platform::disposeWindow(w);
    platform::inject::choose(kWindow, kRestart, 1);
    platform::inject::type(kWindow, kPasses, "3");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(CalLightDlg(), kCalLightRestart);
    EXPECT_EQ(NReflex, 0);
    EXPECT_EQ(MaxNReflex, 3);
    EXPECT_FLOAT_EQ(Rmax, 40000.0f);
    EXPECT_EQ(Lmin, 0.0);
}

TEST_F(CalLightDlgTest, ThresholdWithADecimalCommaAndTheAutomaticThreshold) {
    Results();
    platform::inject::type(kWindow, kField, "0,25");
    platform::inject::command(kWindow, platform::fourCharCode("opti"));
    EXPECT_EQ(CalLightDlg(), 1);
    EXPECT_DOUBLE_EQ(Lmin, 2500.0);
    EXPECT_EQ(Calc_ottimizzaLuminanza, 1);
    EXPECT_EQ(NReflex, 2); // results kept
    EXPECT_EQ(MaxNReflex, 1);
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(CalLightDlg(), 1);
    EXPECT_EQ(Calc_ottimizzaLuminanza, 0);
}

// The sky model shown is the one the calculation uses: 0 the first, any other value (a text
// project may hold 5) the second, which OK keeps.
TEST_F(CalLightDlgTest, TheSkyModelShownIsTheOneCalculated) {
    const ControlID kSkyModel = controlID("skyt", 24);
    for (const int32_t model : {0, 1, 5, -1}) {
        SCOPED_TRACE(model);
        SkyModel = model;
        platform::WindowRef w = Open();
        EXPECT_EQ(platform::controlValue(w, kSkyModel), model == 0 ? 1 : 2);
        platform::disposeWindow(w);
    }
    SkyModel = 5;
    scene::Rect({0, 0, 0}, {200, 0, 0}, {0, 200, 0}, 100, 100, 1);
    scene::Luminaire({100, 100, 250}, 1000.0f);
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(CalLightDlg(), 1);
    EXPECT_EQ(SkyModel, 1);
    EXPECT_EQ(platform::inject::starved(), 0);
}

TEST_F(CalLightDlgTest, CancelKeepsEverySetting) {
    Results();
    Rmax = 123.0f;
    Lmin = 77.0;
    MaxNReflex = 9;
    NoShadows = 0;
    platform::inject::type(kWindow, kField, "5");
    platform::inject::type(kWindow, kPasses, "4");
    platform::inject::choose(kWindow, controlID("shad", 21), 1);
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(CalLightDlg(), 2);
    EXPECT_EQ(Rmax, 123.0f);
    EXPECT_EQ(Lmin, 77.0);
    EXPECT_EQ(MaxNReflex, 9);
    EXPECT_EQ(NoShadows, 0);
    EXPECT_EQ(NReflex, 2);
}

TEST_F(CalLightDlgTest, TheCalculateCommandAsksForItsSettingsFirst) {
    scene::Rect({0, 0, 0}, {200, 0, 0}, {0, 200, 0}, 100, 100, 1);
    scene::Luminaire({100, 100, 250}, 1000.0f);
    // Cancel: nothing is calculated.
    platform::inject::command(kWindow, platform::kCommandCancel);
    AppCommandHandler(platform::fourCharCode("ICAL"), 0, 0);
    EXPECT_EQ(NReflex, 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    // OK with one pass: the direct component and one pass, and the passes asked are not added to
    // on the next run.
    platform::inject::type(kWindow, kPasses, "1");
    platform::inject::command(kWindow, platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("ICAL"), 0, 0);
    EXPECT_EQ(NReflex, 2);
    platform::inject::type(kWindow, kPasses, "1");
    platform::inject::command(kWindow, platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("ICAL"), 0, 0);
    EXPECT_EQ(NReflex, 3);
    EXPECT_EQ(MaxNReflex, 3);
}

// The stray-point check comes before the settings dialog: declining it leaves the dialog unasked
// and the model as it was, without grids; accepting it goes on to the dialog.
TEST_F(CalLightDlgTest, TheStrayPointCheckComesBeforeTheSettings) {
    const int32_t floor = scene::Rect({0, 0, 0}, {200, 0, 0}, {0, 200, 0}, 100, 100, 1);
    scene::Luminaire({100, 100, 250}, 1000.0f);
    SetWorldPoint(Face[floor].vertices[3], Point3D{200, 200, 5});
    Alerts_SetCautionAnswer(2);
    platform::inject::command(kWindow, platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("ICAL"), 0, 0);
    EXPECT_STREQ(LastAlertKey(), "Error19");
    EXPECT_EQ(platform::inject::pending(), 1); // the dialog was not opened
    EXPECT_EQ(NReflex, 0);
    EXPECT_NE(FaceMask.size() > 0 ? FaceMask[0] : kGridsNone, kGridsBuilt);
    EXPECT_FLOAT_EQ(PtWd[Face[floor].vertices[3]].z, 5.0f);
    Alerts_SetCautionAnswer(1);
    AppCommandHandler(platform::fourCharCode("ICAL"), 0, 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(NReflex, 1) << "the direct component alone, as proposed";
    EXPECT_NEAR(PtWd[Face[floor].vertices[3]].z, 0.0f, 0.01f);
    Alerts_SetCautionAnswer(0);
}

// The dialog says which elements the calculation updates: the whole model, or only the selected
// faces and objects. Partial results open the dialog with the restart ticked when the whole model
// is to be calculated (nothing selected).
TEST_F(CalLightDlgTest, TheDialogSaysWhichElementsItCalculates) {
    const ControlID kReceivers = controlID("rcvr", 25);
    const int32_t floor = scene::Rect({0, 0, 0}, {200, 0, 0}, {0, 200, 0}, 100, 100, 1);
    const int32_t wall = scene::Rect({0, 0, 0}, {0, 200, 0}, {0, 0, 200}, 100, 100, 1);
    scene::Luminaire({100, 100, 150}, 1000.0f);
    const std::string all = "Elements to calculate: the whole model";
    platform::WindowRef w = Open();
    EXPECT_EQ(platform::controlText(w, kReceivers), all);
    platform::disposeWindow(w);

    struct Case {
        std::vector<int32_t> faces;
        std::string text;
    };
    for (const Case &c :
         {Case{{wall}, "Elements to calculate: only the selected element (the others get no results)"},
          Case{{wall, floor, wall},
               "Elements to calculate: only the 2 selected elements (the others get no results)"}}) {
        ResizeActiveH(kKindFace, 0);
        for (const int32_t f : c.faces)
            Select(kKindFace, {f});
        w = Open();
        EXPECT_EQ(platform::controlText(w, kReceivers), c.text);
        EXPECT_EQ(platform::controlValue(w, kRestart), 0);
        platform::disposeWindow(w);
    }

    // The command with the wall selected: only the wall, partial results; then with nothing
    // selected: the whole model, everything again from the direct component.
    const auto floorLit = [&] {
        const int32_t c = Face[floor].offset + Face[floor].columns * Face[floor].rows / 2 + 1;
        return Lux0[static_cast<std::size_t>(c)].g + Lux1[static_cast<std::size_t>(c)].g;
    };
    for (const int whole : {0, 1}) {
        ResizeActiveH(kKindFace, 0);
        if (whole == 0) Select(kKindFace, {wall});
        platform::inject::type(kWindow, kPasses, "1");
        platform::inject::command(kWindow, platform::kCommandOK);
        AppCommandHandler(platform::fourCharCode("ICAL"), 0, 0);
        EXPECT_EQ(platform::inject::starved(), 0);
        EXPECT_EQ(CalcResults_Partial(), whole == 0) << whole;
        EXPECT_EQ(floorLit() > 0.0f, whole == 1) << whole;
        EXPECT_EQ(NReflex, 2) << whole;
    }

    // Partial results and nothing selected: the restart from the direct component is ticked, with
    // no reflection pass proposed, as a restart proposes.
    Select(kKindFace, {wall});
    platform::inject::command(kWindow, platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("ICAL"), 0, 0);
    ASSERT_TRUE(CalcResults_Partial());
    ASSERT_EQ(NReflex, 3);
    ResizeActiveH(kKindFace, 0);
    w = Open();
    EXPECT_EQ(platform::controlValue(w, kRestart), 1);
    EXPECT_EQ(platform::controlText(w, kReceivers), all);
    EXPECT_EQ(platform::controlText(w, kPasses), "0");
    platform::disposeWindow(w);
}

class LuminThresholdTest : public ResultGridTest {};

TEST_F(LuminThresholdTest, KneeOfTheHistogram) {
    float h[65] = {};
    EXPECT_EQ(LuminDlg_CalKnee(10, h), 9);
    EXPECT_EQ(LuminDlg_CalKnee(5, h), 4);
    // Nothing above a tenth of entry 0: n - 1.
    EXPECT_EQ(LuminDlg_CalKnee(64, h), 63);
    // Flat: every difference 0, the last qualifying bin wins.
    for (float &v : h)
        v = 100.0f;
    EXPECT_EQ(LuminDlg_CalKnee(64, h), 53);
    // A sharp fall after bin 5: the knee; bins at or below 10 % of entry 0 never qualify.
    for (int b = 0; b <= 64; ++b)
        h[b] = b <= 5 ? 100.0f : 5.0f;
    EXPECT_EQ(LuminDlg_CalKnee(64, h), 5);
    h[5] = 10.0f;
    EXPECT_EQ(LuminDlg_CalKnee(64, h), 4);
    LuminX = 6.4f;
    EXPECT_FLOAT_EQ(LuminStartThreshold(63), 0.1f);
}

TEST_F(LuminThresholdTest, HistogramCountsEachElementOnce) {
    EXPECT_EQ(LuminDlg_Calc(64, LuminF, &LuminX), 0); // no results
    const int32_t f = GridFace(0, 2, 1);
    BuildGrids();
    Face[f].colUP = Face[f].colDN = 1;
    const double rho = scene::Reflectance(1);
    ASSERT_GT(rho, 0.0);
    At(Lux1, Cell(f, 1, 1)) = Grey(10.0f);
    At(Lux1, Down(Cell(f, 1, 1))) = Grey(10.0f); // both sides: counted once
    float max = 0.0f;
    float hist[5] = {};
    ASSERT_EQ(LuminDlg_Calc(4, hist, &max), 1);
    EXPECT_NEAR(max, rho * 10.0 * 1.0 / 3.14159265, 1e-4 * max); // 1 m2 cells
    EXPECT_EQ(hist[0], 1.0f);
    EXPECT_EQ(hist[4], 1.0f);
    // The maximum is only ever raised.
    float big = 1e6f;
    LuminDlg_Calc(4, hist, &big);
    EXPECT_EQ(big, 1e6f);
    EXPECT_EQ(hist[0], 1.0f);
    EXPECT_EQ(hist[1], 0.0f);
}

TEST_F(LuminThresholdTest, AxisLabelsFollowTheirFormats) {
    struct Case {
        double value;
        const char *text;
    };
    for (const Case c :
         {Case{0.0125, "0.013"}, Case{9.9994, "9.999"}, Case{10.0, "10.00"}, Case{99.5, "99.50"},
          Case{100.0, "100.0"}, Case{999.94, "999.9"}, Case{1000.4, "1000"}, Case{25000.0, "25000"}})
        EXPECT_EQ(LuminDlg_AxisLabel(c.value), c.text) << c.value;
    EXPECT_EQ(LuminDlg_CountLabel(57.0), "57");
    EXPECT_EQ(LuminDlg_CountLabel(0.0), "0");
}

// Results on a row of 1 m cells with unshot light falling along the row: a histogram to drag over.
class LuminDragTest : public LuminThresholdTest {
protected:
    void SetUp() override {
        LuminThresholdTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        const int32_t f = GridFace(0, 8, 1);
        BuildGrids();
        Face[f].colUP = Face[f].colDN = 1;
        for (int32_t k = 1; k <= 8; ++k)
            At(Lux1, Cell(f, 1, k)) = Grey(10.0f * k);
        Lmin = 0.0;
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        LuminThresholdTest::TearDown();
    }
    // Drags the threshold line dy view units down (up when negative) to the point at lineDy from
    // the line, and reads the field afterwards.
    static void DragLine(int dy, std::string *field) {
        platform::inject::look("lumin", [dy, field](platform::WindowRef w) {
            LuminDlg_PlaceLine(w);
            const Point at{static_cast<int16_t>(LuminR.top + 2),
                           static_cast<int16_t>((LuminR.left + LuminR.right) / 2)};
            platform::userDragInControl(w, kView, at,
                                        {Point{static_cast<int16_t>(at.v + dy / 2), at.h},
                                         Point{static_cast<int16_t>(at.v + dy), at.h}});
            *field = platform::controlText(w, controlID("lumi", 8));
        });
    }
    static constexpr ControlID kView{platform::fourCharCode("lumi"), 5};
};

TEST_F(LuminDragTest, DraggingTheLineMovesTheThresholdByTheViewUnitsMoved) {
    for (const float zoom : {1.0f, 0.25f}) {
        // A threshold a tenth of the largest value, kept by the dialog (Lmin set): its line lies
        // inside the histogram at every zoom tried.
        LuminM = zoom;
        ASSERT_EQ(LuminDlg_Calc(kLuminBins, LuminF, &LuminX), 1);
        Lmin = 1.0;
        LuminV = 0.1f * LuminX;
        const float start = LuminV;
        std::string field;
        Rect h{};
        DragLine(-20, &field);
        platform::inject::look("lumin", [&h](platform::WindowRef w) {
            LuminDlg_PlaceLine(w);
            h = LuminH;
        });
        platform::inject::command("lumin", platform::kCommandOK);
        ASSERT_EQ(LuminDlg(), 1);
        ASSERT_GT(h.bottom - h.top, 40);
        const double expected = start + zoom * 20.0 * LuminX / (h.bottom - h.top);
        EXPECT_NEAR(LuminV, expected, 1e-3) << "zoom " << zoom;
        EXPECT_EQ(field, LuminDlg_AxisLabel(LuminV)) << "the field follows the drag";
        EXPECT_EQ(platform::inject::pending(), 0);
    }
}

TEST_F(LuminDragTest, AReleaseOutsideACancelKeyOrCancelLeaveTheThreshold) {
    LuminM = 1.0f;
    LuminV = 0.0f;
    ASSERT_EQ(LuminDlg_Calc(kLuminBins, LuminF, &LuminX), 1);
    const float start = LuminStartThreshold(LuminDlg_CalKnee(kLuminBins, LuminF));
    std::string field;
    // Released below the histogram, among the count labels.
    platform::inject::look("lumin", [](platform::WindowRef w) {
        LuminDlg_PlaceLine(w);
        const Point at{static_cast<int16_t>(LuminR.top + 2), static_cast<int16_t>(LuminR.left + 10)};
        platform::userDragInControl(w, kView, at, {Point{static_cast<int16_t>(LuminH.bottom + 6), at.h}});
    });
    // The cancel key in the middle of a drag ends the drag alone.
    platform::inject::look("lumin", [](platform::WindowRef w) {
        LuminDlg_DoContentClick(
            w, Point{static_cast<int16_t>(LuminR.top + 2), static_cast<int16_t>(LuminR.left + 10)});
        EXPECT_EQ(
            platform::sendWindowEvent(w, platform::WindowEvent{platform::WindowEventKind::Close, 0, {}}),
            noErr);
        LuminDlg_DoMouseTracking(
            w, Point{static_cast<int16_t>(LuminR.top - 30), static_cast<int16_t>(LuminR.left + 10)},
            platform::ViewMouse::Up);
        EXPECT_TRUE(platform::windowVisible(w)) << "the dialog stays open";
    });
    platform::inject::command("lumin", platform::kCommandOK);
    ASSERT_EQ(LuminDlg(), 1);
    EXPECT_FLOAT_EQ(LuminV, start);
    // Cancel after a drag restores the threshold exactly.
    Lmin = 1.0;
    LuminV = 0.123f;
    DragLine(-30, &field);
    platform::inject::command("lumin", platform::kCommandCancel);
    ASSERT_EQ(LuminDlg(), 2);
    EXPECT_EQ(LuminV, 0.123f);
}

TEST_F(LuminDragTest, ThePointerTurnsToTheResizeShapeOverTheLine) {
    platform::inject::look("lumin", [](platform::WindowRef w) {
        LuminDlg_PlaceLine(w);
        const int16_t x = static_cast<int16_t>(LuminR.left + 30);
        platform::userHoverInControl(w, kView, Point{static_cast<int16_t>(LuminR.top + 2), x});
        EXPECT_EQ(platform::viewCursor(w, kView), platform::ViewCursor::ResizeUpDown);
        platform::userHoverInControl(w, kView, Point{static_cast<int16_t>(LuminR.top - 15), x});
        EXPECT_EQ(platform::viewCursor(w, kView), platform::ViewCursor::Arrow);
    });
    platform::inject::command("lumin", platform::kCommandCancel);
    EXPECT_EQ(LuminDlg(), 2);
}

// The drawing: the caption turned a quarter, dashed grid lines in grey, value labels at the bins
// there is room for and count labels, the curve in red.
TEST_F(LuminDragTest, TheHistogramHasItsAxesGridAndCaption) {
    std::string dump;
    platform::inject::look("lumin", [&dump](platform::WindowRef w) {
        platform::DisplayList list(Rect{0, 0, 300, 400});
        ASSERT_TRUE(platform::drawControlInto(w, kView, list));
        dump = list.dump();
    });
    platform::inject::command("lumin", platform::kCommandCancel);
    LuminDlg();
    EXPECT_NE(dump.find("rotate -1.5708"), std::string::npos) << dump;
    EXPECT_NE(dump.find("lineDash 0 4 4"), std::string::npos) << dump;
    EXPECT_NE(dump.find(platform::localizedString("LuminAxis")), std::string::npos);
    EXPECT_NE(dump.find('"' + LuminDlg_AxisLabel(LuminX / kLuminBins) + '"'), std::string::npos)
        << "the first bin's label";
    EXPECT_NE(dump.find("\"8\""), std::string::npos) << "the count of every element";
    EXPECT_NE(dump.find("strokeColor 1 0 0"), std::string::npos) << dump;
}

TEST_F(LuminThresholdTest, CancelRestoresTheThresholdAndOkTakesTheTypedOne) {
    platform::inject::reset();
    GridFace(0, 2, 1);
    BuildGrids();
    At(Lux1, 1) = Grey(10.0f);
    EXPECT_EQ(LuminDlg(), 2); // nobody answers: closed, cancelled
    LuminV = 0.5f;
    Lmin = 5000.0;
    platform::inject::type("lumin", controlID("lumi", 8), "2,5");
    platform::inject::command("lumin", platform::kCommandCancel);
    EXPECT_EQ(LuminDlg(), 2);
    EXPECT_EQ(LuminV, 0.5f);
    platform::inject::type("lumin", controlID("lumi", 8), "2,5");
    platform::inject::command("lumin", platform::kCommandOK);
    EXPECT_EQ(LuminDlg(), 1);
    EXPECT_FLOAT_EQ(LuminV, 2.5f);
    platform::inject::reset();
}

} // namespace
