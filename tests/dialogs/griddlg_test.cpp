// The drawing-grid and graphic-scale dialogs through the injector: OK stores the grid and writes
// its five preferences, which the next start reads back; a step of 0 and extents beyond the 16-bit
// range are corrected; a field without a number is refused with the dialog open; Cancel leaves
// every setting and the preferences file as they were, the colours chosen in the pop-ups too.
#include "dialogs/griddlg.h"

#include "calc/calcsettings.h"
#include "input/inputsettings.h"
#include "settingsdlg_fixture.h"
#include "shell/globals.h"
#include "shell/startdefaults.h"
#include "support/units.h"
#include "view/grid.h"

#include <gtest/gtest.h>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kGrid = "grid";
const ControlID kShow = controlID("onof", 14), kStep = controlID("step", 9), kXMin = controlID("xmin", 5),
                kYMin = controlID("ymin", 6), kXMax = controlID("xmax", 7), kYMax = controlID("ymax", 8),
                kGridColour = controlID("clup", 3), kBackColour = controlID("cldn", 4);

// Gives each test the same grid to start from, shown and with values unlike those the tests type,
// so a stored change and an untouched setting can be told apart.
class GridDlgTest : public SettingsDlgTest {
protected:
    void SetUp() override {
        // The base runs first, so the values set below are the ones a test starts with, whatever
        // the base leaves behind.
        SettingsDlgTest::SetUp();
        Grid = 1;
        snap[1] = 100;
        // GridR holds x min, y min, x max, y max in that order, in centimetres whatever unit is
        // active.
        GridR[0] = GridR[1] = -1000;
        GridR[2] = GridR[3] = 1000;
        GridColor = 247;
        BckgColor = 0;
    }
    // Queues text for the five fields; the dialog takes it when GridDlg runs, so call this first.
    // The arguments are strings so that a test can pass a decimal comma or a value out of range.
    static void TypeGrid(const char *step, const char *x0, const char *y0, const char *x1, const char *y1) {
        platform::inject::type(kGrid, kStep, step);
        platform::inject::type(kGrid, kXMin, x0);
        platform::inject::type(kGrid, kYMin, y0);
        platform::inject::type(kGrid, kXMax, x1);
        platform::inject::type(kGrid, kYMax, y1);
    }
};

TEST_F(GridDlgTest, OKStoresTheGridAndTheNextStartReadsIt) {
    // Queued ahead of the typing, so it sees the fields as the dialog fills them on opening.
    platform::inject::look(kGrid, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, kStep), "100.00");
        EXPECT_EQ(platform::controlText(w, kXMin), "-1000");
        EXPECT_EQ(platform::controlValue(w, kGridColour), 248); // index + 1
    });
    // One correction or format per field: step 0 becomes 10, -40000 and 40000 stop at -32768 and
    // 32767, and "-250,5" is read with its comma as -250.5.
    TypeGrid("0", "-40000", "-250,5", "40000", "300");
    platform::inject::choose(kGrid, kShow, 0);
    // Pop-up items count from 1 and palette indices from 0, so item 13 stores colour 12 and item 3
    // below stores 2.
    platform::inject::choose(kGrid, kGridColour, 13);
    platform::inject::choose(kGrid, kBackColour, 3);
    platform::inject::command(kGrid, platform::kCommandOK);
    GridDlg();
    EXPECT_FLOAT_EQ(snap[1], 10.0f) << "a step of 0 becomes 10 cm";
    EXPECT_FLOAT_EQ(GridR[0], -32768.0f);
    EXPECT_FLOAT_EQ(GridR[1], -250.5f);
    EXPECT_FLOAT_EQ(GridR[2], 32767.0f);
    EXPECT_FLOAT_EQ(GridR[3], 300.0f);
    EXPECT_EQ(Grid, 0);
    EXPECT_EQ(GridColor, 12);
    EXPECT_EQ(BckgColor, 2);
    EXPECT_EQ(Pref("G_snap_"), "10.000000");
    // The four bounds share one preference, separated by tabs in the order of GridR.
    EXPECT_EQ(Pref("G_bound"), "-32768.000000\t-250.500000\t32767.000000\t300.000000");
    EXPECT_EQ(Pref("G_color"), "12");
    EXPECT_EQ(Pref("G_backg"), "2");
    EXPECT_EQ(Pref("G_visib"), "0");

    // A restart: the defaults are the values stored.
    Grid = 1;
    // Every setting is moved off its stored value, so the checks below pass only if
    // Startup_ReadDefaults really brings the values back.
    snap[1] = 1;
    GridR[0] = GridR[1] = GridR[2] = GridR[3] = 0;
    GridColor = BckgColor = 0;
    ASSERT_EQ(Startup_ReadDefaults(), noErr);
    EXPECT_EQ(Grid, 0);
    EXPECT_FLOAT_EQ(snap[1], 10.0f);
    EXPECT_FLOAT_EQ(GridR[0], -32768.0f);
    EXPECT_FLOAT_EQ(GridR[3], 300.0f);
    EXPECT_EQ(GridColor, 12);
    EXPECT_EQ(BckgColor, 2);
}

TEST_F(GridDlgTest, LengthsAreTypedInTheUsersUnit) {
    SetActiveUnit(1);
    platform::inject::look(kGrid, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, kStep), "39.37"); // 100 cm in inches
        // 1000 cm is 393.7 inches; the bounds are shown without decimals, hence 394, while the
        // step keeps two.
        EXPECT_EQ(platform::controlText(w, kXMax), "394");
    });
    // Typed as inches and stored as centimetres: 10 gives 25.4 and 100 gives 254.
    TypeGrid("10", "-100", "-100", "100", "100");
    platform::inject::command(kGrid, platform::kCommandOK);
    GridDlg();
    // The unit is global state, so it is put back once the dialog has converted its fields.
    ResetUnits();
    EXPECT_FLOAT_EQ(snap[1], 25.4f);
    EXPECT_FLOAT_EQ(GridR[2], 254.0f);
}

TEST_F(GridDlgTest, AFieldWithoutANumberIsRefusedWithTheDialogOpen) {
    const std::string before = PrefFile();
    for (const ControlID field : {kStep, kYMin, kXMax}) {
        TypeGrid("50", "-10", "-10", "10", "10");
        // Typed after the valid texts, so this field alone holds no number and is the only reason
        // for OK to be refused.
        platform::inject::type(kGrid, field, "abc");
        platform::inject::command(kGrid, platform::kCommandOK);
        // Still open: the refused field has the keyboard, and the dialog is then cancelled.
        platform::inject::look(kGrid, [](platform::WindowRef w) { EXPECT_TRUE(platform::windowVisible(w)); });
        platform::inject::command(kGrid, platform::kCommandCancel);
        GridDlg();
        // Exit code 2 shows that Cancel closed the dialog; an accepted OK would have left 1.
        EXPECT_EQ(dlg_Exit, 2);
        EXPECT_FLOAT_EQ(snap[1], 100.0f);
        EXPECT_FLOAT_EQ(GridR[0], -1000.0f);
        EXPECT_FLOAT_EQ(GridR[2], 1000.0f);
        EXPECT_EQ(PrefFile(), before);
    }
}

TEST_F(GridDlgTest, CancelLeavesEverythingAsItWas) {
    const std::string before = PrefFile();
    TypeGrid("5", "1", "2", "3", "4");
    platform::inject::choose(kGrid, kShow, 0);
    platform::inject::choose(kGrid, kGridColour, 20);
    platform::inject::choose(kGrid, kBackColour, 30);
    // Runs after the choices and before Cancel: item 20 has already set GridColor to 19, so Cancel
    // has to restore the global and cannot merely skip storing.
    platform::inject::look(kGrid, [](platform::WindowRef) {
        EXPECT_EQ(GridColor, 19) << "the swatches follow the pop-ups at once";
    });
    platform::inject::command(kGrid, platform::kCommandCancel);
    GridDlg();
    EXPECT_EQ(Grid, 1);
    EXPECT_FLOAT_EQ(snap[1], 100.0f);
    EXPECT_FLOAT_EQ(GridR[1], -1000.0f);
    EXPECT_EQ(GridColor, 247) << "Cancel puts the colours back";
    EXPECT_EQ(BckgColor, 0);
    EXPECT_EQ(PrefFile(), before);
}

TEST_F(GridDlgTest, GraphicScaleIsAPowerOfTen) {
    const struct {
        float scale;
        int32_t slider;
    } shown[] = {{1, 3}, {0.1f, 2}, {10, 4}, {0.001f, 0}, {1000, 6}};
    // The slider position is the exponent of ten plus 3: 0.001 is 0, 1 is 3 and 1000 is 6.
    for (const auto &k : shown) {
        SCOPED_TRACE(k.scale);
        EXPECT_EQ(GScaleSliderValue(k.scale), k.slider);
    }
    GScale = 1;
    platform::inject::look("gscale", [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, controlID("gsca", 3)), 3);
    });
    // Position 5 stands for 10 to the power 5 - 3, which is the 100 expected below.
    platform::inject::choose("gscale", controlID("gsca", 3), 5);
    platform::inject::command("gscale", platform::kCommandOK);
    GScaleDlg();
    EXPECT_FLOAT_EQ(GScale, 100.0f);
    // Position 1 would give 0.01, so a scale still at 100 shows that Cancel dropped the choice.
    platform::inject::choose("gscale", controlID("gsca", 3), 1);
    platform::inject::command("gscale", platform::kCommandCancel);
    EXPECT_EQ(GScaleDlg(), -5) << "Cancel updates the view from its picture";
    EXPECT_FLOAT_EQ(GScale, 100.0f);
}

} // namespace
