// The preferences dialog through the injector: lengths shown in the unit chosen and read back in
// it, the ranges every number is brought into, black-and-white drawing, the numbering pop-up, the
// view rotation; the six settings written together and read by the next start; a field without a
// number refused with the dialog open; Cancel changing nothing; a damaged or missing preferences
// file giving the defaults.
#include "dialogs/prefsdlg.h"

#include "input/inputsettings.h"
#include "settingsdlg_fixture.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/startdefaults.h"
#include "shell/viewprefs.h"
#include "support/paths.h"
#include "support/units.h"
#include "view/viewsettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "preferences";
const ControlID kRotX = controlID("rotx", 3), kRotY = controlID("roty", 4), kRotZ = controlID("rotz", 5),
                kRelative = controlID("rota", 20), kEye = controlID("camv", 6), kScale = controlID("zomv", 7),
                kRotStep = controlID("roti", 8), kEyeStep = controlID("cami", 9),
                kZoomStep = controlID("zomi", 10), kScrollStep = controlID("scro", 11),
                kTextSize = controlID("txth", 12), kFloat = controlID("flot", 13),
                kBlackWhite = controlID("drwc", 26), kBlackWhiteValue = controlID("drwp", 27),
                kWizard = controlID("wzrd", 29), kConfirm = controlID("conf", 30),
                kMirror = controlID("ssym", 31), kUnit = controlID("udim", 32),
                kNumbers = controlID("enum", 24);

// Each test queues its whole script in the injector before PrefDlg runs: type, choose and look
// take effect in the order they were queued, and the last command closes the dialog. A look
// callback therefore sees the controls as the steps before it left them, and the globals are
// checked after PrefDlg returns.
class PrefDlgTest : public SettingsDlgTest {
protected:
    // The dialog shows and writes globals that outlive a test, so each test starts from these
    // numbers; the texts expected below are worked out from them, such as 1000 for the eye
    // distance and 20 for a zoom step of 0.2.
    void SetUp() override {
        SettingsDlgTest::SetUp();
        LookAtPlaneZ0(1000);
        thePort3D.zoom = 411.1f; // scale 1:100
        Set3DSpace(&thePort3D);
        DeltaZoom = 0.2f;
        DeltaScrl = 20;
        Delta_Eye = 100;
        Delta_Rot = 5;
        mapTxSize = 9;
        BWdrawing = 0;
        EnumElements = 0;
    }
    static void OK() { platform::inject::command(kWindow, platform::kCommandOK); }
};

// With the unit pop-up changed, the lengths already in the fields are converted at once, before
// OK: 1000 / 2.54 = 393.7 is shown as 394, and the scroll step 20 / 2.54 = 7.87 as 8.
TEST_F(PrefDlgTest, SwitchingToImperialShowsTheLengthsInInches) {
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, kEye), "1000");
        EXPECT_EQ(platform::controlText(w, kScale), "100");
        EXPECT_EQ(platform::controlText(w, kZoomStep), "20");
        EXPECT_EQ(platform::controlText(w, kRotX), "0.0");
    });
    platform::inject::choose(kWindow, kUnit, 2);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, kEye), "394");
        EXPECT_EQ(platform::controlText(w, kScrollStep), "8");
    });
    OK();
    PrefDlg();
    EXPECT_EQ(unitActive, 1);
    // The rounded text is what gets read back: 394 * 2.54 = 1000.76, which truncation brings to
    // the 1000 it started from.
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.z, 1000.0f) << "394 inches, truncated to whole centimetres";
    EXPECT_EQ(Pref("G_unLen"), "1");
    // OK has left the imperial unit active in a global, while other tests here expect unit 0 after
    // a cancelled dialog.
    ResetUnits();
}

TEST_F(PrefDlgTest, NumbersAreBroughtIntoTheirRanges) {
    // The zoom is 41110 divided by the scale typed, so a scale of 1 gives 41110, while 10000 would
    // give 4.11 and is raised to 12. The zoom step is typed in percent, cut to whole percents and
    // held between 0.01 and 0.9, so 35,7 gives 0.35. The scroll step loses its fraction too, but
    // the eye and rotation steps keep theirs. A decimal comma is accepted.
    const struct {
        ControlID field;
        const char *typed;
        float *value; // nullptr: the zoom of the view
        float want;
    } cases[] = {
        {kScale, "1", nullptr, 41110},         {kScale, "10000", nullptr, 12},
        {kScale, "0", nullptr, 100000},        {kZoomStep, "250", &DeltaZoom, 0.9f},
        {kZoomStep, "0", &DeltaZoom, 0.01f},   {kZoomStep, "35,7", &DeltaZoom, 0.35f},
        {kScrollStep, "0", &DeltaScrl, 1},     {kScrollStep, "12,9", &DeltaScrl, 12},
        {kEye, "10", &thePort3D.eyeIN.z, 50},  {kEye, "99999", &thePort3D.eyeIN.z, 32767},
        {kEyeStep, "12,5", &Delta_Eye, 12.5f}, {kRotStep, "7,5", &Delta_Rot, 7.5f},
    };
    // The cases run on one another's results, as nothing is reset between them; that does no harm
    // because each one types the field it checks.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        platform::inject::type(kWindow, k.field, k.typed);
        OK();
        PrefDlg();
        EXPECT_FLOAT_EQ(k.value != nullptr ? *k.value : thePort3D.zoom, k.want);
    }
    platform::inject::type(kWindow, kTextSize, "500");
    OK();
    PrefDlg();
    EXPECT_EQ(mapTxSize, 72);
}

// The value pop-up can be used only while the black-and-white box is on, so the box has to be
// chosen before the value.
TEST_F(PrefDlgTest, BlackAndWhiteIsRememberedOffForTheNextStart) {
    platform::inject::look(
        kWindow, [](platform::WindowRef w) { EXPECT_FALSE(platform::controlEnabled(w, kBlackWhiteValue)); });
    platform::inject::choose(kWindow, kBlackWhite, 1);
    platform::inject::look(
        kWindow, [](platform::WindowRef w) { EXPECT_TRUE(platform::controlEnabled(w, kBlackWhiteValue)); });
    platform::inject::choose(kWindow, kBlackWhiteValue, 2);
    OK();
    PrefDlg();
    EXPECT_EQ(BWdrawing, 2);
    // The minus sign keeps the chosen value 2 in the file while marking it as switched off.
    EXPECT_EQ(Pref("3_bwdrw"), "-2");
}

// First the two functions behind the pop-up are tested on plain numbers, then the pop-up itself in
// the dialog.
TEST_F(PrefDlgTest, NumberingPopUp) {
    // The kinds are bits that their items toggle: item 3 is bit 2, so choosing it twice goes 0, 2,
    // 0; item 5 adds 8 to 2 and gives 10; item 9 adds 64 and gives 74. Item 1 replaces the whole
    // set by 1, and item 11 sets every bit of a positive number but the lowest. Item 2 leaves the
    // value as it is.
    const struct {
        int32_t before, item, after;
    } choices[] = {
        {0, 3, 2},
        {2, 3, 0},
        {2, 5, 10},
        {10, 9, 74},
        {74, 1, 1},
        {1, 11, 0x7FFFFFFE},
        {0x7FFFFFFE, 2, 0x7FFFFFFE},
    };
    for (const auto &k : choices) {
        SCOPED_TRACE(k.item);
        EXPECT_EQ(PrefEnumChoose(k.before, k.item), k.after);
    }
    EXPECT_TRUE(PrefEnumMarked(1, 1));
    // Item 1 is marked for the value 1 alone, not whenever the lowest bit is set.
    EXPECT_FALSE(PrefEnumMarked(3, 1));
    EXPECT_TRUE(PrefEnumMarked(0x7FFFFFFE, 11));
    EXPECT_TRUE(PrefEnumMarked(0x7FFFFFFE, 3));
    EXPECT_FALSE(PrefEnumMarked(2, 4));

    platform::inject::choose(kWindow, kNumbers, 3);
    // The second choice adds to the first, so both kinds must be in EnumElements after OK.
    platform::inject::choose(kWindow, kNumbers, 6);
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, kNumbers), 6) << "the last item marked";
        const std::vector<std::string> items = platform::popupItems(w, kNumbers);
        ASSERT_EQ(items.size(), 11u);
        // The list counts from 0 and the pop-up items from 1: items[2] is item 3, chosen above and
        // so marked with a bullet, and items[3] is item 4, which was not chosen.
        EXPECT_EQ(items[2].rfind("\u2022 ", 0), 0u);
        EXPECT_NE(items[3].rfind("\u2022 ", 0), 0u);
        EXPECT_FALSE(platform::popupItemEnabled(w, kNumbers, 2));
    });
    OK();
    PrefDlg();
    EXPECT_EQ(EnumElements, kEnumFaces | kEnumObjects);
}

TEST_F(PrefDlgTest, ViewRotation) {
    // From where the view stands, by 0: nothing changes.
    const Sys3D before = thePort3D.sys;
    OK();
    PrefDlg();
    EXPECT_FLOAT_EQ(thePort3D.sys.XX, before.XX);
    EXPECT_FLOAT_EQ(thePort3D.sys.ZZ, before.ZZ);
    // The absolute rotation: the identity turned by the angles.
    platform::inject::choose(kWindow, kRelative, 0);
    // The angle about Y is left at the 0 it opened with, which is why the expected system is
    // turned by -90, 0 and 30.
    platform::inject::type(kWindow, kRotX, "-90");
    platform::inject::type(kWindow, kRotZ, "30");
    OK();
    PrefDlg();
    Sys3D want{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    Rotate(&want, -90, 0, 30);
    EXPECT_FLOAT_EQ(thePort3D.rot.x, -90.0f);
    EXPECT_NEAR(thePort3D.sys.XX, want.XX, 1e-6);
    EXPECT_NEAR(thePort3D.sys.YZ, want.YZ, 1e-6);
    EXPECT_NEAR(thePort3D.sys.ZY, want.ZY, 1e-6);
    // Relative, a quarter turn about Z: the new X axis is the old -Y.
    const Sys3D turned = thePort3D.sys;
    // The rotation is relative again without being chosen, and the -90 typed for X in the previous
    // run no longer counts: each opening starts from relative angles of 0.
    platform::inject::type(kWindow, kRotZ, "90");
    OK();
    PrefDlg();
    EXPECT_NEAR(thePort3D.sys.XX, -turned.YX, 1e-4);
    EXPECT_NEAR(thePort3D.sys.XY, -turned.YY, 1e-4);
    EXPECT_NEAR(thePort3D.sys.ZZ, turned.ZZ, 1e-4);
}

// A round trip: the dialog writes the file, the start-up code reads it into the globals, and a
// second dialog shows the result.
TEST_F(PrefDlgTest, TheNextStartReadsTheSettingsWritten) {
    platform::inject::choose(kWindow, kUnit, 2);
    platform::inject::choose(kWindow, kFloat, 0);
    platform::inject::choose(kWindow, kWizard, 0);
    platform::inject::choose(kWindow, kConfirm, 0);
    platform::inject::choose(kWindow, kMirror, 1);
    OK();
    PrefDlg();
    EXPECT_EQ(Pref("G_unLen"), "1");
    EXPECT_EQ(Pref("3_flsnp"), "0");
    EXPECT_EQ(Pref("G_wizar"), "0");
    EXPECT_EQ(Pref("G_cnfrm"), "0");
    EXPECT_EQ(Pref("S_symTp"), "1");
    EXPECT_EQ(Pref("3_bwdrw"), "0");
    // A restart.
    ResetUnits();
    // The globals are set to the opposite of what was written, so the checks below can pass only
    // if the values really come from the file.
    FloatSnap = 1;
    ConfirmON = 1;
    SorgSymType = 0;
    ASSERT_EQ(Startup_ReadDefaults(), noErr);
    GetSpc3DString();
    EXPECT_EQ(unitActive, 1);
    EXPECT_EQ(FloatSnap, 0);
    EXPECT_EQ(ConfirmON, 0);
    EXPECT_EQ(SorgSymType, 1);
    // And the dialog shows them again.
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        // The wizard setting is checked through its control, as no global for it is compared
        // above.
        EXPECT_EQ(platform::controlValue(w, kWizard), 0);
        EXPECT_EQ(platform::controlValue(w, kConfirm), 0);
        EXPECT_EQ(platform::controlValue(w, kMirror), 1);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    PrefDlg();
    ResetUnits();
}

// OK must be all or nothing: the unit and the scroll step are valid changes made before the bad
// field, and neither may reach the globals or the file when one field holds no number.
TEST_F(PrefDlgTest, AFieldWithoutANumberIsRefusedWithTheDialogOpen) {
    const std::string file = PrefFile();
    for (const ControlID field : {kEye, kZoomStep, kTextSize, kRotY}) {
        platform::inject::choose(kWindow, kUnit, 2);
        platform::inject::type(kWindow, kScrollStep, "99");
        platform::inject::type(kWindow, field, "-");
        OK();
        // This look is queued after OK, so it shows that the refusal left the window open; the
        // Cancel after it is what ends the dialog.
        platform::inject::look(kWindow,
                               [](platform::WindowRef w) { EXPECT_TRUE(platform::windowVisible(w)); });
        platform::inject::command(kWindow, platform::kCommandCancel);
        PrefDlg();
        EXPECT_EQ(unitActive, 0);
        EXPECT_FLOAT_EQ(DeltaScrl, 20.0f);
        EXPECT_FLOAT_EQ(thePort3D.eyeIN.z, 1000.0f);
        EXPECT_EQ(PrefFile(), file);
    }
}

TEST_F(PrefDlgTest, CancelChangesNothing) {
    const std::string file = PrefFile();
    const std::vector<uint8_t> document = DocumentBytes();
    platform::inject::choose(kWindow, kUnit, 2);
    platform::inject::type(kWindow, kZoomStep, "50");
    platform::inject::choose(kWindow, kNumbers, 11);
    platform::inject::choose(kWindow, kConfirm, 0);
    // The close box is used here in place of the Cancel button and must discard just as much, the
    // document bytes included.
    platform::inject::closeBox(kWindow);
    PrefDlg();
    EXPECT_EQ(unitActive, 0);
    EXPECT_FLOAT_EQ(DeltaZoom, 0.2f);
    EXPECT_EQ(EnumElements, 0);
    EXPECT_EQ(ConfirmON, 1);
    EXPECT_EQ(PrefFile(), file);
    EXPECT_EQ(DocumentBytes(), document);
}

TEST_F(PrefDlgTest, ADamagedOrMissingPreferencesFileGivesTheDefaults) {
    static const char damaged[] = "G_cnfrm\t\xff\xfe\r\0\0S_symTp\tlots\rG_wizar\r\x01\x02\x03";
    // The length is passed explicitly because the text contains zero bytes, at the first of which
    // a plain C string would end; the 1 taken off is the terminator.
    WritePrefFile(std::string(damaged, sizeof damaged - 1));
    ConfirmON = 1;
    SorgSymType = 0;
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, kConfirm), 1);
        EXPECT_EQ(platform::controlValue(w, kMirror), 0);
        EXPECT_EQ(platform::controlValue(w, kWizard), 1);
    });
    // OK is given without touching a control, so what is written is what the dialog showed in
    // place of the unreadable values.
    OK();
    PrefDlg();
    EXPECT_EQ(Pref("G_cnfrm"), "1") << "the damaged lines are rewritten";
    EXPECT_EQ(Pref("S_symTp"), "0");
    ASSERT_EQ(Startup_ReadDefaults(), noErr);
    EXPECT_EQ(ConfirmON, 1);

    // No preferences file at all: the dialog works, and none is made.
    std::filesystem::remove(dir_->path() / kPrefFileName);
    // The setting must still take effect for the running program, 30 percent becoming 0.3, even
    // though there is no file to store it in.
    platform::inject::type(kWindow, kZoomStep, "30");
    OK();
    PrefDlg();
    EXPECT_FLOAT_EQ(DeltaZoom, 0.3f);
    EXPECT_FALSE(std::filesystem::exists(dir_->path() / kPrefFileName));
}

TEST_F(PrefDlgTest, OpensFromItsMenuCommand) {
    platform::inject::look(
        kWindow, [](platform::WindowRef w) { EXPECT_EQ(platform::controlText(w, kTextSize), "9"); });
    platform::inject::command(kWindow, platform::kCommandCancel);
    // The command runs the dialog to its end before returning, so the look and the Cancel have to
    // be queued first; an exit code of 2 shows that the Cancel was reached.
    AppCommandHandler(FourCharCode("OPRF"), 0, 0);
    EXPECT_EQ(dlg_Exit, 2);
}

} // namespace
