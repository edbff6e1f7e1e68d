// The tunnel wizard's dialog through the test injector: every field shows its value of the tunnel
// definition and stores what is typed when its tab is left, a value the method cannot work with is
// refused and keeps the dialog open, OK builds the tunnel model as one undo step (and refuses a
// tunnel that cannot be built without clearing the project), the sections and the sector diagram
// follow their controls, and the menu command opens the dialog.
#include "tunnel/tunneldlg.h"

#include "../elementi/model_fixture.h"
#include "../wizards/wizard_catalogue.h"
#include "persist/undo.h"
#include "platform/injector.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/navdialogs_testhooks.h"
#include "support/prefs.h"
#include "support/textfile.h"
#include "platform/canvas.h"
#include "tunnel/tbuild.h"
#include "tunnel/tcalc.h"
#include "tunnel/tdef.h"
#include "tunnel/tunnelplot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowRef;

constexpr const char *kWindow = "tunnelDlg";
const ControlID kTabs = controlID("tunl", 40);

class TunnelDlgTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        TunnelDef_StartupValues(&TDEF);
        TunnelDef &t = TDEF;
        t.tunnelType = 1;
        t.standard = 1;
        t.pavement = 1;
        t.visibility = 1;
        t.lightingSystem = 1;
        t.latitude = 45;
        t.qc = 0.2f;
        t.keepQc = 1;
        t.q0 = 0.07f;
        t.uoRequired = 0.4f;
        t.ulRequired = 0.6f;
        t.gradient = 0.024f;
        t.stoppingDistance = 145;
        t.keepSd = 1;
        t.speed = 100;
        t.length = 400;
        t.width = 12;
        t.height = 6;
        t.whiteWallHeight = 2;
        t.walkLeft = 1;
        t.walkRight = 1;
        t.lanes = 2;
        t.laneWidth = 3.5f;
        t.emergencyLeft = 0.5f;
        t.emergencyRight = 0.5f;
        t.minSpacing = 2;
        t.rows[3] = Point3D{0, 2, 5};
        t.rows[5] = Point3D{0, -2, 5};
        t.maintenance = 0.8f;
        t.permanentLayout = 1;
        t.reinfOffsetX = 0.5f;
        t.stepCount = 4;
        t.thresholdSteps = 2;
        t.transitionExponent = 1;
        t.pictureScale = 1.0f / 40;
        t.lth = 100;
        t.lin = 5;
        t.ltrEnd = 10;
        t.lseq = 200;
        t.keepLseq = 1;
        t.latm = 100;
        t.keepLatm = 1;
        for (TunnelStep &s : t.steps) {
            s.spacing = 10;
            s.rowOn[3] = 1;
            s.rowsUsed = 1;
        }
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ModelTest::TearDown();
    }
    static float shown(WindowRef w, ControlID c) { return ChgVirgola(platform::controlText(w, c).c_str()); }
    // Preferences in the catalogue's folder that make `name` the current catalogue.
    static void currentCatalogue(const WizardCatalogue &catalogue, const char *name) {
        const std::filesystem::path prefs = catalogue.folder() / kPrefFileName;
        std::FILE *f = std::fopen(prefs.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "F_sgnam\t%s\n", name);
        std::fclose(f);
        ASSERT_EQ(SetPrefFolder(catalogue.folder().string()), noErr);
    }
};

// One field: the tab it is on, what it shows (a number, or a popup's or check box's value), what
// the user types (or chooses) and what TDEF then holds.
struct FieldCase {
    int16_t tab;
    ControlID control;
    float shows;
    const char *typed; // nullptr: a popup or check box, set to `choose`
    int32_t choose;
    std::function<float()> stored;
    float expected;
};

const std::vector<FieldCase> &fieldCases() {
    static const std::vector<FieldCase> cases = {
        // Geometry; the length typed with a decimal comma.
        {1, controlID("tGeo", 1), 2, nullptr, 1, [] { return float(TDEF.tunnelType); }, 0},
        {1, controlID("tGeo", 3), 400, "512,5", 0, [] { return TDEF.length; }, 512.5f},
        {1, controlID("tGeo", 4), 1, "1.25", 0, [] { return TDEF.walkLeft; }, 1.25f},
        {1, controlID("tGeo", 5), 3.5f, "3.75", 0, [] { return TDEF.laneWidth; }, 3.75f},
        {1, controlID("tGeo", 6), 2, "3", 0, [] { return float(TDEF.lanes); }, 3},
        {1, controlID("tGeo", 7), 1, "0.75", 0, [] { return TDEF.walkRight; }, 0.75f},
        {1, controlID("tGeo", 8), 6, "6.5", 0, [] { return TDEF.height; }, 6.5f},
        {1, controlID("tGeo", 9), 12, "13", 0, [] { return TDEF.width; }, 13},
        {1, controlID("tGeo", 10), 2, "2.5", 0, [] { return TDEF.whiteWallHeight; }, 2.5f},
        {1, controlID("tGeo", 11), 0.5f, "0.25", 0, [] { return TDEF.emergencyLeft; }, 0.25f},
        {1, controlID("tGeo", 12), 0.5f, "0.75", 0, [] { return TDEF.emergencyRight; }, 0.75f},
        // Veiling luminance: the zoom is the reciprocal of pictureScale.
        {2, controlID("tLeq", 7), 40, "50", 0, [] { return TDEF.pictureScale; }, 0.02f},
        {2, controlID("tLeq", 8), 200, "250", 0, [] { return TDEF.lseq; }, 250},
        {2, controlID("tLeq", 10), 1, nullptr, 1, [] { return float(TDEF.keepLseq); }, 1},
        // Parameters; the gradient shown as 2 (%) and read back unchanged becomes 0.02.
        {3, controlID("tPar", 3), 1, nullptr, 2, [] { return float(TDEF.roadCondition); }, 1},
        {3, controlID("tPar", 5), 0.07f, "0.08", 0, [] { return TDEF.q0; }, 0.08f},
        {3, controlID("tPar", 6), 2, "2", 0, [] { return TDEF.gradient; }, 0.02f},
        {3, controlID("tPar", 7), 100, "90", 0, [] { return TDEF.speed; }, 90},
        {3, controlID("tPar", 8), 145, "150", 0, [] { return TDEF.stoppingDistance; }, 150},
        {3, controlID("tPar", 9), 100, "120", 0, [] { return TDEF.latm; }, 120},
        {3, controlID("tPar", 10), 5, "6", 0, [] { return TDEF.lin; }, 6},
        {3, controlID("tPar", 11), 10, "12", 0, [] { return TDEF.ltrEnd; }, 12},
        {3, controlID("tPar", 12), 40, "45", 0, [] { return TDEF.uoRequired; }, 0.45f},
        {3, controlID("tPar", 13), 60, "70", 0, [] { return TDEF.ulRequired; }, 0.7f},
        // The grid standard, item standard + 1 (the first item is standard 0).
        {3, controlID("tPar", 14), 2, nullptr, 3, [] { return float(TDEF.standard); }, 2},
        {3, controlID("tPar", 15), 2, "3", 0, [] { return TDEF.minSpacing; }, 3},
        {3, controlID("tPar", 17), 3, nullptr, 2, [] { return float(TDEF.thresholdSteps); }, 1},
        {3, controlID("tPar", 18), 1, nullptr, 2, [] { return TDEF.transitionExponent; }, 2},
        {3, controlID("tPar", 20), 2, nullptr, 3, [] { return float(TDEF.visibility); }, 2},
        {3, controlID("tPar", 22), 45, "46", 0, [] { return TDEF.latitude; }, 46},
        {3, controlID("tPar", 24), 0.2f, "0.25", 0, [] { return TDEF.qc; }, 0.25f},
        {3, controlID("tPar", 25), 0, "0.5", 0, [] { return TDEF.firstStepExponent; }, 0.5f},
        {3, controlID("tPar", 27), 0, nullptr, 0, [] { return float(TDEF.permanentOnly); }, 0},
        {3, controlID("tPar", 55), 0, nullptr, 1, [] { return float(TDEF.keepQ0); }, 1},
        {3, controlID("tPar", 57), 1, nullptr, 1, [] { return float(TDEF.keepQc); }, 1},
        {3, controlID("tPar", 59), 1, nullptr, 1, [] { return float(TDEF.keepLatm); }, 1},
        // Luminances: Lth typed and kept.
        {4, controlID("tLum", 4), 0, nullptr, 1, [] { return float(TDEF.keepLth); }, 1},
        {4, controlID("tLum", 3), -1, "150", 0, [] { return TDEF.lth; }, 150},
        // Rows and section 0.
        {5, controlID("tPRf", 1), 0, "1.5", 0, [] { return TDEF.rows[0].y; }, 1.5f},
        {5, controlID("tPRf", 8), 5, "5.5", 0, [] { return TDEF.rows[3].z; }, 5.5f},
        {5, controlID("tPRf", 18), 0, "7", 0, [] { return TDEF.rows[8].z; }, 7},
        {5, controlID("tPRf", 21), 0, nullptr, 1, [] { return float(TDEF.steps[0].rowOn[0]); }, 1},
        {5, controlID("tPRf", 30), 1, nullptr, 2, [] { return float(TDEF.permanentLayout); }, 2},
        {5, controlID("tPRf", 39), 6, "4.5", 0, [] { return TDEF.steps[0].lReq; }, 4.5f},
        {5, controlID("tPRf", 42), 10, "12.5", 0, [] { return TDEF.steps[0].spacing; }, 12.5f},
        {5, controlID("tPRf", 43), 0, "15", 0, [] { return TDEF.steps[0].azimuth; }, 15},
        {5, controlID("tPRf", 45), 0, "5", 0, [] { return TDEF.steps[0].tilt; }, 5},
        {5, controlID("tPRf", 47), 80, "75", 0, [] { return TDEF.maintenance; }, 0.75f},
    };
    return cases;
}

TEST_F(TunnelDlgTest, EveryFieldRoundTripsThroughItsTab) {
    for (int16_t tab = 1; tab <= 5; ++tab) {
        if (tab > 1) platform::inject::choose(kWindow, kTabs, tab);
        platform::inject::look(kWindow, [tab](WindowRef w) {
            EXPECT_EQ(platform::controlValue(w, kTabs), tab);
            for (const FieldCase &c : fieldCases()) {
                if (c.tab != tab || c.shows < 0) continue;
                const float v =
                    c.typed != nullptr ? shown(w, c.control) : float(platform::controlValue(w, c.control));
                EXPECT_NEAR(v, c.shows, 1e-4f) << "tab " << tab << " control " << c.control.id;
            }
        });
        for (const FieldCase &c : fieldCases()) {
            if (c.tab != tab) continue;
            if (c.typed != nullptr)
                platform::inject::type(kWindow, c.control, c.typed);
            else
                platform::inject::choose(kWindow, c.control, c.choose);
        }
    }
    platform::inject::choose(kWindow, kTabs, 1); // the sections' tab is stored when left
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(dlg_Exit, 2);
    // Cancel keeps what the tabs left stored.
    for (const FieldCase &c : fieldCases())
        EXPECT_NEAR(c.stored(), c.expected, 1e-5f) << "tab " << c.tab << " control " << c.control.id;
    EXPECT_EQ(TDEF.steps[0].rowsUsed, 2);
    EXPECT_EQ(NFace, 0); // Cancel builds nothing
    // The dialog reopens where it was left.
    EXPECT_EQ(actTab, 1);
}

// The grid standard popup lists the four standards, the square grid of no standard first, for
// every standard the tunnel holds, and shows the one it holds; the item chosen is stored.
TEST_F(TunnelDlgTest, TheGridStandardPopupListsEveryStandard) {
    const ControlID standardPopup = controlID("tPar", 14);
    const std::vector<std::string> items = {
        platform::localizedString("RoadStandard0"), platform::localizedString("RoadStandard1"),
        platform::localizedString("RoadStandard2"), platform::localizedString("RoadStandard3")};
    for (int16_t standard = 0; standard <= 3; ++standard) {
        SCOPED_TRACE("standard " + std::to_string(standard));
        TDEF.standard = standard;
        const int16_t chosen = static_cast<int16_t>((standard + 1) % 4);
        platform::inject::choose(kWindow, kTabs, 3);
        platform::inject::look(kWindow, [&](WindowRef w) {
            EXPECT_EQ(platform::popupItems(w, standardPopup), items);
            EXPECT_EQ(platform::controlValue(w, standardPopup), standard + 1);
        });
        platform::inject::choose(kWindow, standardPopup, chosen + 1);
        platform::inject::choose(kWindow, kTabs, 1); // the tab is read when left
        platform::inject::command(kWindow, platform::kCommandCancel);
        EXPECT_EQ(TunnelDlg(), 1);
        EXPECT_EQ(platform::inject::starved(), 0);
        EXPECT_EQ(TDEF.standard, chosen);
    }
}

// A road surface or lighting system chosen gives its coefficient at once, unless the coefficient
// is kept as typed: road class 0 (on a wet road) q0 0.10, lighting system 0 (with system 2 held
// before) qc 0.1.
TEST_F(TunnelDlgTest, ASurfaceOrSystemChosenGivesItsCoefficient) {
    const struct {
        ControlID popup, field;
        int16_t TunnelDef::*code;
        int16_t TunnelDef::*keep;
        float TunnelDef::*coefficient;
        float given;
    } cases[] = {
        {controlID("tPar", 4), controlID("tPar", 5), &TunnelDef::pavement, &TunnelDef::keepQ0, &TunnelDef::q0,
         0.10f},
        {controlID("tPar", 23), controlID("tPar", 24), &TunnelDef::lightingSystem, &TunnelDef::keepQc,
         &TunnelDef::qc, 0.1f},
    };
    for (const auto &c : cases) {
        for (const int16_t keep : {0, 1}) {
            SCOPED_TRACE("control " + std::to_string(c.popup.id) + " kept " + std::to_string(keep));
            TDEF.*c.keep = keep;
            TDEF.*c.coefficient = 0.07f;
            TDEF.*c.code = 2;
            TDEF.roadCondition = 1;
            platform::inject::choose(kWindow, kTabs, 3);
            platform::inject::choose(kWindow, c.popup, 1);
            platform::inject::look(kWindow, [&c, keep](WindowRef w) {
                EXPECT_EQ(TDEF.*c.code, 0);
                EXPECT_NEAR(shown(w, c.field), keep != 0 ? 0.07f : c.given, 1e-4f);
            });
            platform::inject::command(kWindow, platform::kCommandCancel);
            EXPECT_EQ(TunnelDlg(), 1);
            EXPECT_EQ(platform::inject::starved(), 0);
        }
    }
}

// A value the method cannot work with is refused where it is read: a message saying why, the
// field's text selected, the dialog open on its tab, and TDEF unchanged.
TEST_F(TunnelDlgTest, RefusedValuesKeepTheDialogOpen) {
    struct Refusal {
        ControlID field;
        const char *typed;
        uint32_t leaveBy;     // the command that reads the tab
        const char *said;     // part of the message
        ControlID selected{}; // the field selected, when not the one typed in
    };
    const Refusal cases[] = {
        {controlID("tPar", 7), "0", platform::kCommandOK, "speed must be above 0"},
        {controlID("tPar", 11), "50", platform::kCommandOK, "below the start of the transition curve"},
        {controlID("tPar", 11), "50", platform::fourCharCode("tupd"),
         "below the start of the transition curve"},
        {controlID("tPar", 7), "-5", platform::fourCharCode("ottm"), "speed must be above 0"},
        {controlID("tPar", 11), "0", platform::fourCharCode("tabv"), "transition must be above 0"},
        // Below the interior's 5 cd/m2: the curve would dip under the interior and jump back.
        {controlID("tPar", 11), "2", platform::kCommandOK,
         "must not be below the interior luminance (5 cd/m2)"},
        // An interior above the transition end: the transition end is the value to correct.
        {controlID("tPar", 10), "20", platform::fourCharCode("tabv"), "must not be below the interior",
         controlID("tPar", 11)},
    };
    for (const Refusal &r : cases) {
        SCOPED_TRACE(std::to_string(r.field.id) + " " + r.typed);
        SetUp();
        actTab = 3;
        const TunnelDef before = TDEF;
        platform::inject::type(kWindow, r.field, r.typed);
        if (r.leaveBy == platform::fourCharCode("tabv"))
            platform::inject::choose(kWindow, kTabs, 4);
        else
            platform::inject::command(kWindow, r.leaveBy);
        platform::inject::look(kWindow, [&r](WindowRef w) {
            EXPECT_EQ(platform::controlValue(w, kTabs), 3);
            const ControlID selected = r.selected.signature != 0 ? r.selected : r.field;
            int32_t start = -1, end = -1;
            platform::textSelection(w, selected, &start, &end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, static_cast<int32_t>(platform::controlText(w, selected).size()));
        });
        platform::inject::command(kWindow, platform::kCommandCancel);
        Alerts_Reset();
        EXPECT_EQ(TunnelDlg(), 1);
        EXPECT_EQ(platform::inject::starved(), 0);
        EXPECT_EQ(AlertCount(), 1);
        EXPECT_STREQ(LastAlertKey(), "TunValueRefused");
        EXPECT_NE(LastAlertText().find(r.said), std::string::npos) << LastAlertText();
        EXPECT_EQ(dlg_Exit, 2);
        EXPECT_EQ(actTab, 3);
        EXPECT_EQ(TDEF.speed, before.speed);
        EXPECT_EQ(TDEF.lin, before.lin);
        EXPECT_EQ(TDEF.ltrEnd, before.ltrEnd);
        EXPECT_TRUE(std::isfinite(TDEF.transitionLength));
        EXPECT_EQ(NFace, 0);
        TearDown();
    }
}

// A veiling luminance typed and kept that leaves no threshold luminance (the atmosphere's kept at 0
// as well) is refused on the veiling tab when it is left: the message, the tab kept, the field
// selected.
TEST_F(TunnelDlgTest, AVeilingLuminanceThatLeavesNoThresholdIsRefusedOnItsTab) {
    const ControlID lseqField = controlID("tLeq", 8);
    TDEF.keepLseq = 1;
    TDEF.keepLatm = 1;
    TDEF.latm = 0;
    actTab = 2;
    const float before = TDEF.lseq;
    platform::inject::type(kWindow, lseqField, "0");
    platform::inject::choose(kWindow, kTabs, 3);
    platform::inject::look(kWindow, [lseqField](WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, kTabs), 2);
        int32_t start = -1, end = -1;
        platform::textSelection(w, lseqField, &start, &end);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 1);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    Alerts_Reset();
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(AlertCount(), 1);
    EXPECT_NE(LastAlertText().find("the threshold luminance is not above 0"), std::string::npos)
        << LastAlertText();
    EXPECT_EQ(TDEF.lseq, before);
}

// The interior and transition-end luminances are checked as soon as their editing ends (Return, or
// the keyboard leaving the field): a refused value is explained at once and selected, once; an
// accepted one says nothing. TDEF takes them when the tab is read.
TEST_F(TunnelDlgTest, ATransitionEndIsExplainedAsSoonAsItIsTyped) {
    const ControlID lin = controlID("tPar", 10), ltrEnd = controlID("tPar", 11);
    struct Case {
        ControlID field;
        const char *typed;
        const char *said; // nullptr: accepted
    } cases[] = {
        {ltrEnd, "2", "must not be below the interior luminance (5 cd/m2)"},
        {ltrEnd, "50", "below the start of the transition curve"}, // Lth 93.9: the curve starts at 38.2
        {lin, "12", "must not be below the interior luminance (12 cd/m2)"},
        {ltrEnd, "5", nullptr}, // the transition ends on the interior level
        {ltrEnd, "30", nullptr},
        {lin, "4", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        actTab = 3;
        const TunnelDef before = TDEF;
        platform::inject::type(kWindow, c.field, c.typed);
        platform::inject::keyInField(kWindow, c.field, 13);
        int alerts = 0;
        platform::inject::look(kWindow, [&](WindowRef w) {
            alerts = AlertCount();
            if (c.said == nullptr) return;
            int32_t start = -1, end = -1;
            platform::textSelection(w, c.field, &start, &end);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, static_cast<int32_t>(std::string(c.typed).size()));
        });
        // The same value again is not explained twice.
        platform::inject::keyInField(kWindow, c.field, 13);
        platform::inject::command(kWindow, platform::kCommandCancel);
        Alerts_Reset();
        EXPECT_EQ(TunnelDlg(), 1);
        EXPECT_EQ(platform::inject::starved(), 0);
        EXPECT_EQ(alerts, c.said != nullptr ? 1 : 0);
        EXPECT_EQ(AlertCount(), alerts);
        if (c.said != nullptr) {
            EXPECT_STREQ(LastAlertKey(), "TunValueRefused");
            EXPECT_NE(LastAlertText().find(c.said), std::string::npos) << LastAlertText();
        }
        EXPECT_EQ(TDEF.lin, before.lin);
        EXPECT_EQ(TDEF.ltrEnd, before.ltrEnd);
        TearDown();
    }
}

// The luminance diagram is drawn from the values the user has just left on the other tabs and
// from a typed Lth, not from those of the last update.
TEST_F(TunnelDlgTest, TheLuminanceTabShowsTheCurrentValues) {
    const auto current = [] {
        TunnelDef t = TDEF;
        EXPECT_EQ(Tunnel_CalcParametersOf(&t, nullptr), 0);
        EXPECT_EQ(Tunnel_CalcStepsOf(&t, nullptr), 0);
        EXPECT_FLOAT_EQ(TDEF.transitionLength, t.transitionLength);
        EXPECT_FLOAT_EQ(TDEF.lth, t.lth);
        for (int k = 0; k <= t.stepCount; ++k) {
            EXPECT_FLOAT_EQ(TDEF.steps[k].xEnd, t.steps[k].xEnd) << k;
            EXPECT_FLOAT_EQ(TDEF.steps[k].lReq, t.steps[k].lReq) << k;
        }
    };
    actTab = 3;
    platform::inject::type(kWindow, controlID("tPar", 11), "20");
    platform::inject::type(kWindow, controlID("tPar", 7), "80");
    platform::inject::choose(kWindow, kTabs, 4);
    float transition = 0;
    platform::inject::look(kWindow, [&](WindowRef w) {
        EXPECT_FLOAT_EQ(TDEF.ltrEnd, 20);
        current();
        transition = TDEF.transitionLength;
        EXPECT_NEAR(shown(w, controlID("tLum", 3)), TDEF.lth, 0.05f);
    });
    // A typed Lth, kept: the sections follow it.
    platform::inject::choose(kWindow, controlID("tLum", 4), 1);
    platform::inject::type(kWindow, controlID("tLum", 3), "150");
    platform::inject::keyInField(kWindow, controlID("tLum", 3), 13);
    platform::inject::look(kWindow, [&](WindowRef) {
        EXPECT_FLOAT_EQ(TDEF.lth, 150);
        current();
        EXPECT_FLOAT_EQ(TDEF.steps[TDEF.stepCount].lReq, 150);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_GT(transition, 0);
}

// A definition stored with values the method refuses opens with the reason, as it was stored.
TEST_F(TunnelDlgTest, AStoredTransitionBelowTheInteriorOpensWithTheReason) {
    TDEF.ltrEnd = 2; // interior 5
    bool opened = false;
    platform::inject::look(kWindow, [&opened](WindowRef w) {
        opened = true;
        EXPECT_NEAR(shown(w, controlID("tGeo", 3)), 400, 1e-4f);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    Alerts_Reset();
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_TRUE(opened);
    EXPECT_STREQ(LastAlertKey(), "TunStoredRefused");
    EXPECT_NE(LastAlertText().find("must not be below the interior luminance (5 cd/m2)"), std::string::npos)
        << LastAlertText();
    EXPECT_EQ(TDEF.ltrEnd, 2);
}

// The cross-section is drawn whole inside its pane, whatever the pane's size, and fills it one way.
TEST_F(TunnelDlgTest, TheCrossSectionFitsItsPane) {
    const Rect panes[] = {{10, 20, 340, 320}, {0, 0, 370, 473}, {5, 5, 205, 605}};
    for (int16_t type : {0, 1}) {
        TDEF.tunnelType = type;
        for (const Rect &pane : panes) {
            platform::DisplayList list(pane);
            TunnelDlg_DrawGeometry(list, pane);
            const Rect b = list.bounds();
            SCOPED_TRACE(std::to_string(type) + " " + std::to_string(pane.right - pane.left));
            EXPECT_GE(b.left, pane.left);
            EXPECT_GE(b.top, pane.top);
            EXPECT_LE(b.right, pane.right);
            EXPECT_LE(b.bottom, pane.bottom);
            const int w = pane.right - pane.left, h = pane.bottom - pane.top;
            EXPECT_TRUE(b.right - b.left > 0.8 * w || b.bottom - b.top > 0.8 * h)
                << b.left << " " << b.top << " " << b.right << " " << b.bottom;
        }
    }
}

TEST_F(TunnelDlgTest, OkBuildsTheTunnelModelAsOneUndoStep) {
    WizardCatalogue catalogue("tunnel.srg", {"T26 58W", "T26 36W"});
    ASSERT_TRUE(catalogue.ok());
    for (TunnelStep &s : TDEF.steps) {
        std::snprintf(s.catalogue, sizeof s.catalogue, "tunnel.srg");
        s.row = 1;
    }
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(dlg_Exit, 1);
    // The rectangular tunnel: walls, ceiling, road and measurement plane, and the luminaires of
    // every section the dialog shows.
    EXPECT_EQ(NFace, 5);
    EXPECT_GE(NCamr, 1);
    ASSERT_GT(NSorg, 0);
    EXPECT_STREQ(Sorg[1].model, "T26 58W");
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

// Lit by the permanent lighting alone: showing the parameters makes Lth the interior level, and
// OK then builds the tunnel with its permanent lighting only, without a word, whether the choice
// was just ticked or stored with the project.
TEST_F(TunnelDlgTest, PermanentLightingOnlyIsBuilt) {
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "ticked");
        SetUp();
        WizardCatalogue catalogue("tunnel.srg", {"T26 58W"});
        ASSERT_TRUE(catalogue.ok());
        for (TunnelStep &s : TDEF.steps) {
            std::snprintf(s.catalogue, sizeof s.catalogue, "tunnel.srg");
            s.row = 1;
        }
        actTab = 3;
        if (stored) {
            TDEF.permanentOnly = 1;
            TDEF.keepLth = 1;
            TDEF.lth = TDEF.lin;
        } else {
            platform::inject::choose(kWindow, controlID("tPar", 27), 1);
            platform::inject::choose(kWindow, kTabs, 4);
            platform::inject::choose(kWindow, kTabs, 3);
        }
        platform::inject::look(kWindow, [](WindowRef w) {
            EXPECT_EQ(platform::controlValue(w, controlID("tPar", 27)), 1);
            EXPECT_EQ(TDEF.keepLth, 1);
            EXPECT_EQ(TDEF.lth, TDEF.lin);
        });
        platform::inject::command(kWindow, platform::kCommandOK);
        Alerts_Reset();
        EXPECT_EQ(TunnelDlg(), 1);
        EXPECT_EQ(platform::inject::starved(), 0); // OK ended the dialog
        EXPECT_EQ(AlertCount(), 0) << LastAlertText();
        EXPECT_EQ(dlg_Exit, 1);
        EXPECT_EQ(TDEF.permanentOnly, 1);
        EXPECT_EQ(TDEF.lth, 5);
        if (stored) {
            EXPECT_EQ(TDEF.transitionLength, 0); // as calculated when the dialog opened
        }
        EXPECT_EQ(TDEF.steps[0].lReq, 5);
        // The tunnel and its permanent rows, without section markers.
        EXPECT_EQ(NFace, 5);
        EXPECT_EQ(NPlin, 0);
        EXPECT_GT(NSorg, 0);
        TearDown();
    }
}

// A section whose luminaire cannot be loaded is not built without its luminaires: OK says which
// section and leaves the project as it was, with the dialog open.
TEST_F(TunnelDlgTest, ASectionWithoutAUsableLuminaireIsRefused) {
    WizardCatalogue catalogue("tunnel.srg", {"T26 58W"});
    ASSERT_TRUE(catalogue.ok());
    for (TunnelStep &s : TDEF.steps) {
        std::snprintf(s.catalogue, sizeof s.catalogue, "tunnel.srg");
        s.row = 1;
    }
    TDEF.steps[2].row = 5; // beyond the catalogue
    const int32_t f = MakeSquareFace(0, 0, 100);
    ASSERT_EQ(f, 1);
    Alerts_Reset();
    platform::inject::command(kWindow, platform::kCommandOK);
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_STREQ(LastAlertKey(), "TunCannotBuild");
    std::string why;
    EXPECT_FALSE(Tunnel_CheckLuminaires(&why));
    EXPECT_NE(why.find("section 2"), std::string::npos) << why;
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NSorg, 0);
}

// A new tunnel names no catalogue in its sections: each takes the current one (the list's, as the
// preferences remember it) when the dialog opens, while a section naming its own keeps it. Each
// section shows its own catalogue and row, and OK builds what the sections show.
TEST_F(TunnelDlgTest, ANewTunnelTakesTheCurrentCatalogueInEverySection) {
    WizardCatalogue catalogue("tunnel.srg", {"T26 58W", "T26 36W"});
    ASSERT_TRUE(catalogue.ok());
    const std::filesystem::path lib = catalogue.folder() / "lib";
    std::filesystem::copy_file(lib / "tunnel.srg", lib / "own.srg");
    currentCatalogue(catalogue, "tunnel.srg");
    std::snprintf(TDEF.steps[2].catalogue, sizeof TDEF.steps[2].catalogue, "own.srg");
    TDEF.steps[2].row = 2;
    actTab = 5;
    actRnf = 0;
    const struct {
        int32_t item; // of the section popup: section item - 1
        const char *catalogue;
        int32_t row;
        const char *model;
    } shown[] = {
        {1, "tunnel.srg", 1, "T26 58W"},
        {3, "own.srg", 2, "T26 36W"},
        {2, "tunnel.srg", 1, "T26 58W"},
        {5, "tunnel.srg", 1, "T26 58W"},
    };
    for (const auto &s : shown) {
        platform::inject::choose(kWindow, controlID("tPRf", 32), s.item);
        platform::inject::look(kWindow, [&s](WindowRef w) {
            EXPECT_EQ(platform::controlText(w, controlID("tPRf", 33)), s.catalogue) << s.item;
            EXPECT_EQ(platform::listSelectedItems(w, controlID("tPRf", 35)), std::vector<int32_t>{s.row})
                << s.item;
            EXPECT_STREQ(tunnel::tSorg.model, s.model) << s.item;
        });
    }
    Alerts_Reset();
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(AlertCount(), 0) << LastAlertText();
    EXPECT_EQ(dlg_Exit, 1);
    for (int s = 0; s <= TDEF.stepCount; ++s)
        EXPECT_STREQ(TDEF.steps[s].catalogue, s == 2 ? "own.srg" : "tunnel.srg") << s;
    int models[2] = {};
    for (int32_t i = 1; i <= NSorg; ++i)
        ++models[std::strcmp(Sorg[i].model, "T26 58W") == 0 ? 0 : 1];
    EXPECT_GT(models[0], 0);
    EXPECT_GT(models[1], 0); // section 2's own row
}

// Without a current catalogue the sections name none, and the name shown is the section's own
// ("-"), never the one the previous section left on the screen. A catalogue chosen for one section
// serves every section that has none; a section naming a catalogue that cannot be read shows that
// name, with no luminaire of the list selected, and a beep.
TEST_F(TunnelDlgTest, AChosenCatalogueServesTheSectionsThatHaveNone) {
    WizardCatalogue catalogue("tunnel.srg", {"T26 58W", "T26 36W"});
    ASSERT_TRUE(catalogue.ok());
    const std::filesystem::path lib = catalogue.folder() / "lib";
    std::filesystem::copy_file(lib / "tunnel.srg", lib / "own.srg");
    std::filesystem::copy_file(lib / "tunnel.srg", lib / "other.srg");
    currentCatalogue(catalogue, "");
    std::snprintf(TDEF.steps[2].catalogue, sizeof TDEF.steps[2].catalogue, "own.srg");
    TDEF.steps[2].row = 2;
    std::snprintf(TDEF.steps[3].catalogue, sizeof TDEF.steps[3].catalogue, "missing.srg");
    actTab = 5;
    actRnf = 0;
    NavTest_Reset();
    NavTest_Queue("Nav_SMopen", (lib / "other.srg").string());
    const ControlID name = controlID("tPRf", 33), list = controlID("tPRf", 35);
    int beeps = 0;
    platform::inject::look(kWindow, [name, &beeps](WindowRef w) {
        EXPECT_EQ(platform::controlText(w, name), "-");
        beeps = BeepCount();
    });
    platform::inject::press(kWindow, controlID("tPRf", 34)); // Other catalogue…
    platform::inject::look(kWindow,
                           [name](WindowRef w) { EXPECT_EQ(platform::controlText(w, name), "other.srg"); });
    const struct {
        int32_t item;
        const char *catalogue;
        std::vector<int32_t> selected;
        int beeps; // more than before
    } shown[] = {
        {2, "other.srg", {1}, 0},
        {3, "own.srg", {2}, 0},
        {4, "missing.srg", {}, 1},
        {5, "other.srg", {1}, 1},
    };
    for (const auto &s : shown) {
        platform::inject::choose(kWindow, controlID("tPRf", 32), s.item);
        platform::inject::look(kWindow, [&s, name, list, &beeps](WindowRef w) {
            EXPECT_EQ(platform::controlText(w, name), s.catalogue) << s.item;
            EXPECT_EQ(platform::listSelectedItems(w, list), s.selected) << s.item;
            EXPECT_EQ(BeepCount() - beeps, s.beeps) << s.item;
        });
    }
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    const char *expected[] = {"other.srg", "other.srg", "own.srg", "missing.srg", "other.srg"};
    for (int s = 0; s <= TDEF.stepCount; ++s)
        EXPECT_STREQ(TDEF.steps[s].catalogue, expected[s]) << s;
    NavTest_Reset();
}

// Optimise searches with the section's own luminaire, as OK builds it: a section whose luminaire
// cannot be read is not searched with whatever the working record holds, and the message names
// the section, its catalogue and row as OK would.
TEST_F(TunnelDlgTest, OptimiseSaysWhenTheSectionHasNoUsableLuminaire) {
    WizardCatalogue catalogue("tunnel.srg", {"T26 58W"});
    ASSERT_TRUE(catalogue.ok());
    currentCatalogue(catalogue, "tunnel.srg");
    std::snprintf(TDEF.steps[1].catalogue, sizeof TDEF.steps[1].catalogue, "missing.srg");
    TDEF.steps[1].row = 3;
    actTab = 5;
    actRnf = 0;
    platform::inject::choose(kWindow, controlID("tPRf", 32), 2); // section 1
    platform::inject::command(kWindow, platform::fourCharCode("ottm"));
    platform::inject::command(kWindow, platform::kCommandCancel);
    Alerts_Reset();
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_STREQ(LastAlertKey(), "TunOptimFailed");
    EXPECT_NE(LastAlertText().find("section 1 has no usable luminaire (catalogue \"missing.srg\", row 3)"),
              std::string::npos)
        << LastAlertText();
    EXPECT_FLOAT_EQ(TDEF.steps[1].spacing, 10);
    EXPECT_EQ(TDEF.steps[1].lCalc, 0);
}

TEST_F(TunnelDlgTest, ATunnelThatCannotBeBuiltKeepsTheProject) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    ASSERT_EQ(f, 1);
    TDEF.steps[2].spacing = 0; // a section without a spacing
    platform::inject::command(kWindow, platform::kCommandOK);
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_STREQ(LastAlertKey(), "TunCannotBuild");
    EXPECT_EQ(NFace, 1);
}

TEST_F(TunnelDlgTest, FewerSectionsBringTheThresholdAndTheSectionBack) {
    actTab = 5;
    actRnf = 4;
    platform::inject::choose(kWindow, kTabs, 3);
    platform::inject::choose(kWindow, controlID("tPar", 16), 2); // N = 2 <= thresholdSteps 2
    platform::inject::look(kWindow, [](WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, controlID("tPar", 17)), 2);
        EXPECT_TRUE(platform::popupItemEnabled(w, controlID("tPar", 17), 2));
        EXPECT_FALSE(platform::popupItemEnabled(w, controlID("tPar", 17), 3));
        EXPECT_TRUE(platform::popupItemEnabled(w, controlID("tPRf", 32), 3));
        EXPECT_FALSE(platform::popupItemEnabled(w, controlID("tPRf", 32), 4));
        EXPECT_EQ(platform::controlValue(w, controlID("tPRf", 32)), 1);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(TDEF.stepCount, 2);
    EXPECT_EQ(TDEF.thresholdSteps, 1);
    EXPECT_EQ(actRnf, 0);
}

// A section's figures are shown to a tenth: its end, uniformities (in %), spacing, azimuth, tilt
// and calculated luminance.
TEST_F(TunnelDlgTest, SectionFiguresAreShownToATenth) {
    TunnelStep &st = TDEF.steps[0];
    st.uo = 0.4f, st.ul = 0.7f, st.spacing = 12.5f, st.azimuth = 12.5f, st.tilt = 7.5f;
    st.lCalc = 4.5f;
    actTab = 5;
    actRnf = 0;
    platform::inject::look(kWindow, [](WindowRef w) {
        const std::pair<int, const char *> shows[] = {{38, "0.0"},  {40, "40.0"}, {41, "70.0"}, {42, "12.5"},
                                                      {43, "12.5"}, {45, "7.5"},  {46, "4.5"}};
        for (const auto &[id, text] : shows)
            EXPECT_EQ(platform::controlText(w, controlID("tPRf", id)), text) << id;
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
}

TEST_F(TunnelDlgTest, SectionsKeepTheirOwnValues) {
    actTab = 5;
    actRnf = 0;
    platform::inject::look(kWindow, [](WindowRef w) {
        EXPECT_FALSE(platform::controlEnabled(w, controlID("tPRf", 60))); // no section before 0
        EXPECT_FALSE(platform::controlEnabled(w, controlID("tPRf", 44)));
        EXPECT_TRUE(platform::controlEnabled(w, controlID("tPRf", 30)));
    });
    platform::inject::type(kWindow, controlID("tPRf", 42), "7");
    platform::inject::type(kWindow, controlID("tPRf", 45), "3");
    platform::inject::choose(kWindow, controlID("tPRf", 32), 2); // section 1
    platform::inject::look(kWindow, [](WindowRef w) {
        EXPECT_TRUE(platform::controlEnabled(w, controlID("tPRf", 60)));
        EXPECT_TRUE(platform::controlEnabled(w, controlID("tPRf", 44)));
        EXPECT_FALSE(platform::controlEnabled(w, controlID("tPRf", 30)));
        EXPECT_NEAR(shown(w, controlID("tPRf", 42)), 10, 1e-6f);
    });
    platform::inject::press(kWindow, controlID("tPRf", 60)); // copy section 0, its tilt excepted
    platform::inject::look(kWindow, [](WindowRef w) {
        EXPECT_NEAR(shown(w, controlID("tPRf", 42)), 7, 1e-6f);
        EXPECT_NEAR(shown(w, controlID("tPRf", 45)), 0, 1e-6f);
    });
    platform::inject::type(kWindow, controlID("tPRf", 44), "1.5");
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_FLOAT_EQ(TDEF.steps[0].spacing, 7);
    EXPECT_FLOAT_EQ(TDEF.steps[0].tilt, 3);
    EXPECT_FLOAT_EQ(TDEF.steps[1].spacing, 7);
    EXPECT_FLOAT_EQ(TDEF.steps[1].tilt, 0);
    EXPECT_EQ(actRnf, 1);
    EXPECT_FLOAT_EQ(TDEF.reinfOffsetX, 0.5f); // the section being shown was not left
}

TEST_F(TunnelDlgTest, ADiagramCellIsFoundByItsRingAndSector) {
    const float radii[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const float s = 475.66291415f; // points a metre at zoom 1
    struct Click {
        float x, y; // metres from the centre, y down
        bool hit;
        int sector, ring;
    };
    const Click clicks[] = {
        {1.5f, -0.01f, true, 0, 0}, // just above the right-hand direction
        {0, -2.5f, true, 3, 1},     // straight up: 90 degrees
        {-2.5f, 0.01f, true, 6, 1}, // left, just below: 180 degrees and a little more
        {0, 3.5f, true, 9, 2},      // straight down: 270 degrees
        {2, 0, true, 0, 0},         // exactly on circle 2 counts for the ring inside it
        {-0.01f, 1.5f, true, 8, 0}, // just left of straight down: under 270 degrees
        {0.5f, 0, false, 0, 0},     // inside the innermost circle
        {10.5f, 0, false, 0, 0},    // outside the outermost
    };
    // A pane of no size puts the diagram's centre at its corner, so that the offsets are exact.
    for (const Click &c : clicks) {
        int sector = -1, ring = -1;
        const bool hit = TunnelDlg_AdrianCell(c.x * s, c.y * s, 0, 0, 1, radii, &sector, &ring);
        EXPECT_EQ(hit, c.hit) << c.x << " " << c.y;
        if (!c.hit) continue;
        EXPECT_EQ(sector, c.sector) << c.x << " " << c.y;
        EXPECT_EQ(ring, c.ring) << c.x << " " << c.y;
    }
    EXPECT_EQ(TunnelDlg_SectorCode(1), kAdrianUnassigned);
    EXPECT_EQ(TunnelDlg_SectorCode(2), kAdrianUnassigned);
    EXPECT_EQ(TunnelDlg_SectorCode(3), 0);
    EXPECT_EQ(TunnelDlg_SectorCode(9), 6);
}

TEST_F(TunnelDlgTest, AClickInTheDiagramAssignsTheSectorAndRecomputesLseq) {
    actTab = 2;
    TDEF.keepLseq = 0;
    const ControlID diagram = controlID("tLeq", 1);
    platform::inject::choose(kWindow, controlID("tLeq", 11), 3); // the first kind: code 0
    platform::inject::look(kWindow, [&](WindowRef w) {
        const Rect b = platform::controlBounds(w, diagram);
        const float s = TDEF.pictureScale * 475.66291415f;
        for (int k = 0; k < 10; ++k)
            TinRad[k] = static_cast<float>(k + 1) * 4 / s; // circles 4 points apart
        const int16_t cx = static_cast<int16_t>((b.right - b.left) / 2),
                      cy = static_cast<int16_t>((b.bottom - b.top) / 2);
        platform::userClickInControl(w, diagram, Point{static_cast<int16_t>(cy - 6), cx}); // up, ring 0
        EXPECT_NEAR(shown(w, controlID("tLeq", 8)), 0.51 * 8, 0.5); // 0.51 x the sky of direction 0
    });
    platform::inject::choose(kWindow, controlID("tLeq", 10), 1); // Lseq kept: clicks do nothing
    platform::inject::look(kWindow, [&](WindowRef w) {
        EXPECT_FALSE(platform::controlEnabled(w, controlID("tLeq", 11)));
        const Rect b = platform::controlBounds(w, diagram);
        const int16_t cx = static_cast<int16_t>((b.right - b.left) / 2),
                      cy = static_cast<int16_t>((b.bottom - b.top) / 2);
        platform::userClickInControl(w, diagram, Point{cy, static_cast<int16_t>(cx + 6)});
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(TunnelDlg(), 1);
    EXPECT_EQ(TDEF.adrian[3][0], 0);
    EXPECT_EQ(TDEF.adrian[0][0], kAdrianUnassigned);
    EXPECT_NEAR(TDEF.lseq, 0.51f * 8, 1e-4f);
}

TEST_F(TunnelDlgTest, TheMenuCommandOpensTheDialog) {
    bool opened = false;
    platform::inject::look(
        kWindow, [&opened](WindowRef w) { opened = platform::windowVisible(w) && w == tunnelWindow; });
    platform::inject::command(kWindow, platform::kCommandCancel);
    AppCommandHandler(platform::fourCharCode("NTUN"), 0, 0);
    EXPECT_TRUE(opened);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(tunnelWindow, nullptr);
    EXPECT_TRUE(CommandAvailable(platform::fourCharCode("NTUN")));
}

} // namespace
