// Tests of the dialog frame, offscreen: a small element dialog written the way every modeller
// dialog is (opening function, event handler, drawing view) is filled, changed by the test
// injector and closed by OK, Cancel, the close box and Esc; the remembered rectangle; the number,
// length and colour conventions; the OK path for the template and for a real element; and a list
// dialog on the list store.
#include "dialogs/dialogframe.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "dialogs/listdb.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/popupgrid.h"
#include "shell/appinfo.h"
#include "support/prefs.h"
#include "results/cellvalues.h"
#include "support/colour.h"
#include "support/strings.h"
#include "support/units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;
using platform::WindowEvent;
using platform::WindowRef;

// Scripted input is addressed by this window name, so the dialogs opened here and the injector
// calls must both use it.
constexpr const char *kWindow = "testdialog";
const ControlID kWidth = controlID("text", 1);
const ControlID kColour = controlID("popu", 1);
const ControlID kSwatch = controlID("swat", 1);
const ControlID kList = controlID("list", 1);

// The sample dialog: edits the lane width (a length) and the upper colour of a face.
int32_t TestFaceDlg_EventHandle(WindowRef w, const WindowEvent &e) {
    // A handler that returns noErr has dealt with the command. The dialog still closes only
    // through DlgQuit, so the refused width below returns noErr and leaves the window open.
    if (e.command == platform::kCommandOK) {
        const float width = DlgGetLength(w, kWidth);
        // Zero is accepted and only a negative width is refused. The return comes before tFace is
        // written, so a refused value gets no further than the field.
        if (width < 0) {
            DlgRefuseField(w, kWidth, true);
            return noErr;
        }
        // OK writes to the working copy tFace only; TestFaceDlg moves it into Face after DlgRun
        // has returned.
        tFace.laneW = width;
        tFace.colUP = DlgGetColourPopup(w, kColour);
        DlgQuit(w, 1);
        return noErr;
    }
    // The colour goes into tFace before the swatch is invalidated, because the swatch's drawing
    // function reads tFace.colUP and not the pop-up.
    if (e.command == platform::fourCharCode("popu")) {
        tFace.colUP = DlgGetColourPopup(w, kColour);
        platform::invalidateControl(w, kSwatch);
    }
    // A command that exists only for the tests: it puts the window at top 120, left 140 (a Rect
    // lists top, left, bottom, right), as if the user had dragged it.
    if (e.command == platform::fourCharCode("move")) platform::setWindowBounds(w, Rect{120, 140, 700, 700});
    // Commands not finished here, Cancel among them, are left to the frame, which ends a cancelled
    // dialog with 2.
    return platform::eventNotHandledErr;
}

// Edits the selected face, or the template Face[0] when DlgChooseElement gives 0. The face is
// copied to tFace, the dialog changes only that copy, and the copy is stored back after OK, so no
// other way out needs anything undone.
int32_t TestFaceDlg() {
    const int32_t f = DlgChooseElement(kKindFace);
    FaceToFace(&Face[f], &tFace, 1);
    DialogSpec dialog;
    dialog.windowName = kWindow;
    // The frame stores the window's rectangle here on closing and opens the window there the next
    // time.
    dialog.remembered = &FaceDlgR;
    dialog.handler = TestFaceDlg_EventHandle;
    dialog.fill = [](WindowRef w) {
        DlgSetLength(w, kWidth, tFace.laneW, 2);
        DlgFillColourPopup(w, kColour, tFace.colUP);
    };
    // The view reads tFace.colUP at each drawing, so invalidating the control is enough to show a
    // newly chosen colour.
    dialog.views = {
        {kSwatch, [](platform::Canvas &c, const Rect &b) { DlgDrawColourSwatch(c, b, tFace.colUP, true); }}};
    dialog.focus = kWidth;
    DlgRun(dialog);
    if (dlg_Exit != 1) return dlg_Exit;
    // The two paths differ in their effects: storing the template takes no undo snapshot and
    // leaves the document unmarked, while a real element goes through the question about existing
    // results, the snapshot and the change mark.
    if (f == 0)
        DlgApplyTemplate(tFace.layer, [] { FaceToFace(&tFace, &Face[0], 1); });
    else
        DlgApplyElement([f] { FaceToFace(&tFace, &Face[f], 0); }, false, false);
    // The result tells how the dialog was closed, not whether the face changed: it is still 1 when
    // the user presses OK and then declines to lose the results.
    return dlg_Exit;
}

// Gives each test an empty input script, English texts, no remembered window rectangles and an
// empty list store. All of these are global, so they are cleared both before and after a test.
class DialogFrameTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The window layouts come from the test data, so this must precede the first dialog a test
        // opens.
        platform::addInterfaceFolder(std::string(QRV_TEST_DATA_DIR) + "/ui");
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        DialogFrame_Reset();
        ListDB_Free();
    }
    void TearDown() override {
        platform::clearInterfaceFolders();
        platform::inject::reset();
        platform::resetLocalizedStrings();
        DialogFrame_Reset();
        ListDB_Free();
        // Lets events still queued run while the model exists, before the base class takes it
        // down.
        platform::processEvents();
        ModelTest::TearDown();
    }
};

TEST_F(DialogFrameTest, OkStoresTheTypedValuesIntoTheTemplate) {
    // Nothing is selected, so the dialog edits Face[0]. The starting values differ from the ones
    // entered, so that a dialog storing nothing would fail the test.
    Face[0].laneW = 300;
    Face[0].colUP = 7;
    // The whole script is queued first, because TestFaceDlg returns only once the dialog has
    // closed; the dialog then takes the actions in order.
    platform::inject::type(kWindow, kWidth, "2,5"); // a decimal comma
    platform::inject::choose(kWindow, kColour, 1);  // the item "0"
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(TestFaceDlg(), 1);
    EXPECT_FLOAT_EQ(Face[0].laneW, 2.5f);
    // Pop-up values are palette index + 1, so choosing item 1 stores index 0.
    EXPECT_EQ(Face[0].colUP, 0);
    // The template: no undo snapshot, the document is not changed.
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
    // The script itself closed the dialog; it did not end for want of input.
    EXPECT_EQ(platform::inject::starved(), 0);
}

TEST_F(DialogFrameTest, ImperialLengthsAreReadInInches) {
    // Lengths are stored in centimetres whatever the unit shown, so 2.5 typed as inches must
    // arrive as 2.5 x 2.54 = 6.35.
    SetActiveUnit(1);
    platform::inject::type(kWindow, kWidth, "2,5");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(TestFaceDlg(), 1);
    EXPECT_FLOAT_EQ(Face[0].laneW, 2.5f * 2.54f);
}

TEST_F(DialogFrameTest, CancelTheCloseBoxAndEscChangeNothing) {
    // The unary plus turns each lambda into a plain function pointer. Without it the three would
    // have different types and could not share one braced list.
    for (void (*finish)() :
         {+[] { platform::inject::command(kWindow, platform::kCommandCancel); },
          +[] { platform::inject::closeBox(kWindow); }, +[] { platform::inject::escape(kWindow); }}) {
        Face[0].laneW = 300;
        // A valid new width is typed first, so each way out has an edit to throw away.
        platform::inject::type(kWindow, kWidth, "12");
        finish();
        EXPECT_EQ(TestFaceDlg(), 2);
        EXPECT_EQ(dlg_Exit, 2);
        EXPECT_FLOAT_EQ(Face[0].laneW, 300.0f);
        // Both queued actions were used up, so nothing leaks into the next round's dialog.
        EXPECT_EQ(platform::inject::pending(), 0);
    }
    // A dialog nobody answers ends as cancelled too.
    EXPECT_EQ(TestFaceDlg(), 2);
    // Only the last dialog ran out of script; the three before it were answered.
    EXPECT_EQ(platform::inject::starved(), 1);
}

TEST_F(DialogFrameTest, ARefusedFieldKeepsTheDialogOpen) {
    // All four actions are queued at once. If the first OK closed the dialog, the 4.5 and the
    // second OK would never reach it and the width would not become 4.5.
    platform::inject::type(kWindow, kWidth, "-3");
    platform::inject::command(kWindow, platform::kCommandOK); // refused: beep, stays open
    platform::inject::type(kWindow, kWidth, "4.5");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(TestFaceDlg(), 1);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_FLOAT_EQ(Face[0].laneW, 4.5f);
}

TEST_F(DialogFrameTest, TheWindowOpensWhereTheUserLeftIt) {
    // A left edge of -999 marks a rectangle that has not been remembered yet.
    EXPECT_EQ(FaceDlgR.left, -999);
    platform::inject::command(kWindow, platform::fourCharCode("move")); // the user moves it
    platform::inject::command(kWindow, platform::kCommandCancel);
    // The dialog is cancelled, yet its place is kept: the rectangle belongs to the window, not to
    // the edit.
    TestFaceDlg();
    EXPECT_EQ(FaceDlgR.left, 140);
    EXPECT_EQ(FaceDlgR.top, 120);
    // Kept for comparison, so that a window creeping a little with every opening and closing would
    // be noticed.
    const Rect first = FaceDlgR;

    // Reopened: at the remembered place; closed again, the same rectangle is kept.
    platform::inject::command(kWindow, platform::kCommandCancel);
    TestFaceDlg();
    EXPECT_EQ(FaceDlgR.left, first.left);
    EXPECT_EQ(FaceDlgR.top, first.top);

    // After a restart: the alert position again.
    DialogFrame_Reset();
    platform::inject::command(kWindow, platform::kCommandCancel);
    TestFaceDlg();
    // Only the old place is ruled out; the exact alert position is not fixed here.
    EXPECT_NE(FaceDlgR.left, 140);
}

TEST_F(DialogFrameTest, FillingShowsLocaleNumbersAndTheColourPopup) {
    Face[0].laneW = 350;
    Face[0].colUP = 5;
    // Affects how numbers are shown: the width 350 with two decimals must read "350,00".
    decimalPoint = ',';
    std::string shown;
    std::vector<std::string> items;
    int32_t value = 0;
    // The -1 values cannot pass for a real selection, so a query that never ran fails the checks
    // below.
    int32_t selStart = -1, selEnd = -1;
    DialogSpec dialog;
    dialog.windowName = kWindow;
    dialog.fill = [](WindowRef w) {
        FaceToFace(&Face[0], &tFace, 1);
        DlgSetLength(w, kWidth, tFace.laneW, 2);
        DlgFillColourPopup(w, kColour, tFace.colUP);
    };
    dialog.focus = kWidth;
    // The controls can be read only while the window exists, so the test looks at them from inside
    // the handler, on a command of its own, and checks the copies after DlgRun. The int32_t around
    // noErr gives both returns the same type, which a lambda without a declared return type needs.
    dialog.handler = [&](WindowRef w, const WindowEvent &e) {
        if (e.command != platform::fourCharCode("look")) return platform::eventNotHandledErr;
        shown = platform::controlText(w, kWidth);
        items = platform::popupItems(w, kColour);
        value = platform::controlValue(w, kColour);
        platform::textSelection(w, kWidth, &selStart, &selEnd);
        return int32_t{noErr};
    };
    platform::inject::command(kWindow, platform::fourCharCode("look"));
    platform::inject::command(kWindow, platform::kCommandCancel);
    DlgRun(dialog);
    EXPECT_EQ(shown, "350,00");
    ASSERT_EQ(items.size(), 255u);
    EXPECT_EQ(items.front(), "1"); // colours are numbered palette index + 1, as on their swatches
    EXPECT_EQ(items.back(), "255");
    EXPECT_EQ(value, 6);    // palette index 5, colour 6
    EXPECT_EQ(selStart, 0); // the focus field's whole text is selected
    // "350,00" has six characters, so the selection runs from 0 to 6.
    EXPECT_EQ(selEnd, 6);
}

// The colour pop-up opens as the palette grid with the current colour framed in red; releasing the
// button over another swatch makes that the pop-up's value and tells the dialog.
TEST_F(DialogFrameTest, TheColourPopupOpensThePaletteGridWithTheCurrentColourFramed) {
    Face[0].colUP = 40; // item 41: row 1, column 4 of the grid
    // Everything starts as not seen, so the checks fail if the handler never gets to the look
    // command.
    struct Seen {
        bool opened = false, drawn = false, chosen = false, closed = false;
        int redCurrent = 0, redElsewhere = 0;
        int32_t told = 0, value = 0;
    } seen;
    DialogSpec dialog;
    dialog.windowName = kWindow;
    dialog.fill = [](WindowRef w) {
        FaceToFace(&Face[0], &tFace, 1);
        DlgFillColourPopup(w, kColour, tFace.colUP);
    };
    dialog.handler = [&](WindowRef w, const WindowEvent &e) {
        // The value is read at the moment the command arrives, which shows that the pop-up already
        // holds the new colour when the dialog hears of it.
        if (e.command == platform::fourCharCode("popu")) {
            seen.told = platform::controlValue(w, kColour);
            return int32_t{noErr};
        }
        if (e.command != platform::fourCharCode("look")) return platform::eventNotHandledErr;
        seen.opened = platform::openPopupGrid(w, kColour);
        // The grid has 36 cells of 10 pixels in a row, hence the width of 360.
        platform::RasterCanvas canvas(360, 79);
        seen.drawn = platform::drawShownPopupGrid(w, kColour, canvas);
        const auto isRed = [&](int h, int v) {
            const RGBColor c = canvas.pixel(h, v);
            return c.red == 0xFFFF && c.green == 0 && c.blue == 0;
        };
        // The outer ring of every cell of the first two rows: red only round the current colour.
        for (int item = 1; item <= 72; ++item) {
            // Items count from 1. Item 41 gives top 10 x (40 / 36) = 10 and left 10 x (40 % 36) =
            // 40.
            const int top = 10 * ((item - 1) / 36), left = 10 * ((item - 1) % 36);
            int red = 0;
            // Walks the four sides together, so each corner counts twice and a complete red ring
            // adds up to 40. The limit of 30 below leaves room for a slightly broken frame.
            for (int k = 0; k < 10; ++k)
                red += int(isRed(left + k, top)) + int(isRed(left + k, top + 9)) + int(isRed(left, top + k)) +
                       int(isRed(left + 9, top + k));
            (item == 41 ? seen.redCurrent : seen.redElsewhere) += red;
        }
        // A Point lists v before h, so this is 5 down and 75 across: row 0, column 7, which is
        // item 8.
        EXPECT_EQ(platform::userMoveInPopupGrid(w, kColour, Point{5, 75}), 8);
        seen.chosen = platform::userReleaseInPopupGrid(w, kColour, Point{5, 75});
        seen.value = platform::controlValue(w, kColour);
        platform::RasterCanvas after(360, 79);
        // Drawing reports false when no grid is shown, which is how the test learns that the
        // release closed it.
        seen.closed = !platform::drawShownPopupGrid(w, kColour, after);
        return int32_t{noErr};
    };
    platform::inject::command(kWindow, platform::fourCharCode("look"));
    platform::inject::command(kWindow, platform::kCommandCancel);
    DlgRun(dialog);
    EXPECT_TRUE(seen.opened);
    EXPECT_TRUE(seen.drawn);
    EXPECT_GE(seen.redCurrent, 30) << "the current colour's cell is framed in red";
    EXPECT_EQ(seen.redElsewhere, 0);
    EXPECT_TRUE(seen.chosen);
    EXPECT_EQ(seen.value, 8);
    EXPECT_EQ(seen.told, 8) << "the dialog is told of the choice";
    EXPECT_TRUE(seen.closed) << "the grid closes on the choice";
}

// Whole numbers are read by other rules than fractions: reading stops at the separator or the
// exponent, so "2,5" gives 2 and "1e3" gives 1 but 1000 as a float, and values out of range stop
// at the int32_t limits. Text without a number gives 0.
TEST_F(DialogFrameTest, NumbersAreReadWithEitherSeparator) {
    const struct {
        const char *typed;
        float f;
        int32_t i;
    } cases[] = {
        {"2,5", 2.5f, 2},
        {"2.5", 2.5f, 2},
        {"  -7", -7, -7},
        {"abc", 0, 0},
        {"", 0, 0},
        {"1e3", 1000, 1},
        {"99999999999", 1e11f, INT32_MAX},
        {"-99999999999", -1e11f, INT32_MIN},
    };
    // Made directly instead of through DlgRun, so the test must dispose of the window itself.
    WindowRef w = platform::createWindow(kWindow);
    ASSERT_NE(w, nullptr);
    for (const auto &c : cases) {
        platform::setControlText(w, kWidth, c.typed);
        EXPECT_FLOAT_EQ(DlgGetFloat(w, kWidth), c.f) << c.typed;
        EXPECT_EQ(DlgGetInt(w, kWidth), c.i) << c.typed;
    }
    // A small negative value that rounds to zero must lose its sign and not show as "-0.00".
    DlgSetFloat(w, kWidth, -0.001, 2);
    EXPECT_EQ(platform::controlText(w, kWidth), "0.00");
    // An infinite value is shown as zero.
    DlgSetFloat(w, kWidth, 1.0 / 0.0, 1);
    EXPECT_EQ(platform::controlText(w, kWidth), "0.0");
    DlgSetArea(w, kWidth, 25000, 1, false); // 2.5 m2
    EXPECT_EQ(platform::controlText(w, kWidth), "2.5");
    // With the last argument true the area follows the drawing scale, and an area grows with its
    // square: 2.5 x 2 x 2 = 10.0.
    GScale = 2;
    DlgSetArea(w, kWidth, 25000, 1, true);
    EXPECT_EQ(platform::controlText(w, kWidth), "10.0");
    // The program's strings are Mac OS Roman, where 8F is e grave, and controls hold UTF-8. The
    // text is converted on the way in and must come back as the same single byte.
    DlgSetText(w, kWidth, "Caff\x8f");
    EXPECT_EQ(platform::controlText(w, kWidth), "Caff\u00e8");
    char back[8];
    DlgGetText(w, kWidth, back, sizeof back);
    EXPECT_STREQ(back, "Caff\x8f");
    platform::disposeWindow(w);
}

TEST_F(DialogFrameTest, ARealElementChangesOnlyWhenTheResultsMayGo) {
    // A selected face makes the dialog work on the element itself and not on the template.
    const int32_t f = MakeSquareFace(0, 0, 100);
    Face[f].laneW = 300;
    Select(kKindFace, {f});
    NReflex = 2; // results exist
    ConfirmON = 1;

    Alerts_SetCautionAnswer(2); // "No": keep the results, abandon the edit
    platform::inject::type(kWindow, kWidth, "5");
    platform::inject::command(kWindow, platform::kCommandOK);
    // The question comes after the dialog has closed with OK, so the result is 1 although the edit
    // is then abandoned.
    EXPECT_EQ(TestFaceDlg(), 1);
    EXPECT_FLOAT_EQ(Face[f].laneW, 300.0f);
    // Declining must leave no trace: the question has to come before the snapshot, the copy and
    // the change mark.
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
    EXPECT_EQ(NReflex, 2);
    EXPECT_STREQ(LastAlertKey(), "Error2");

    Alerts_SetCautionAnswer(1);
    platform::inject::type(kWindow, kWidth, "5");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(TestFaceDlg(), 1);
    EXPECT_FLOAT_EQ(Face[f].laneW, 5.0f);
    EXPECT_FLOAT_EQ(Face[0].laneW, 0.0f); // the template is not touched
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    // Agreeing discards the results, since they no longer match the edited face.
    EXPECT_EQ(NReflex, 0);
}

TEST_F(DialogFrameTest, DialogsThatCannotBeMadeEndAsCancelled) {
    DialogSpec dialog;
    dialog.windowName = "no-such-dialog";
    EXPECT_EQ(DlgRun(dialog), 2);
    dialog.windowName = kWindow;
    // The window exists but has no such control, so this failure comes later than the unknown
    // window name above.
    dialog.views = {{controlID("none", 1), [](platform::Canvas &, const Rect &) {}}};
    bool filled = false;
    dialog.fill = [&filled](WindowRef) { filled = true; };
    EXPECT_EQ(DlgRun(dialog), 2);
    // The views are set up before the fields are filled, so a dialog that fails here never runs
    // its fill function.
    EXPECT_FALSE(filled);
    // The window made before the failure must not be left behind.
    EXPECT_EQ(platform::findWindow(kWindow), nullptr);
}

TEST_F(DialogFrameTest, TheSwatchShowsIndexAndReflectance) {
    multLum = 1.0f;
    const struct {
        int32_t index;
        bool reflectance;
        const char *label;
        const char *textColour; // the fill colour of the label
    } cases[] = {
        {0, true, "1-100%", "fillColor 0 0 0 1"},   // white (99.998 %, rounded): black text
        {255, true, "256-0%", "fillColor 1 1 1 1"}, // black: white text
        {255, false, "256", "fillColor 1 1 1 1"},
    };
    // The swatch is drawn into a display list, whose text dump lets the test check drawing
    // commands instead of pixels.
    for (const auto &c : cases) {
        platform::DisplayList list;
        DlgDrawColourSwatch(list, Rect{0, 0, 20, 60}, c.index, c.reflectance);
        const std::string dump = list.dump();
        const std::size_t text = dump.find(std::string("\"") + c.label + "\"");
        ASSERT_NE(text, std::string::npos) << dump;
        // Searching backwards from the label finds the fill colour in force when the text is
        // drawn; an earlier one belongs to the swatch itself.
        const std::size_t colour = dump.rfind("fillColor", text);
        ASSERT_NE(colour, std::string::npos) << dump;
        EXPECT_EQ(dump.compare(colour, std::string(c.textColour).size(), c.textColour), 0) << dump;
        // The swatch is framed in black, whatever its colour.
        const std::size_t frame = dump.find("strokePath");
        ASSERT_NE(frame, std::string::npos) << dump;
        const std::string black = "strokeColor 0 0 0 1\n";
        // The same backward search, from the first stroked path to the stroke colour in force for
        // it.
        EXPECT_EQ(dump.compare(dump.rfind("strokeColor", frame), black.size(), black), 0) << dump;
    }
}

// One numbering for the palette: the room wizard's swatch, the area and CIE wizards' "r=", the
// face and hole dialogs' swatch, the colour pop-up's item and the report's colour cell all give
// the colour the number palette index + 1 and its reflectance rounded to the nearest percent.
TEST_F(DialogFrameTest, EveryListAndSwatchNumbersAColourAlike) {
    multLum = 1.0f;
    // Counts the colours whose percentage rounds up, such as 99.998, which gives 100 where cutting
    // off the decimals would give 99.
    int halves = 0;
    for (int32_t index = 0; index < 255; ++index) {
        CGDC c{};
        RGB2CGDC(&PaletR[index], &c);
        // The expected percentage is worked out here from the palette colour, so the label
        // functions are not checked against each other alone.
        const double p = 100.0 * CGDCLuminance(c.r, c.g, c.b);
        const long rounded = static_cast<long>(std::floor(p + 0.5));
        if (rounded != static_cast<long>(std::floor(p))) ++halves;
        const std::string label = std::to_string(index + 1) + "-" + std::to_string(rounded) + "%";
        EXPECT_EQ(DlgWizardSwatchLabel(index, WizardSwatch::kRoomSwatch), label) << index;
        EXPECT_EQ(DlgWizardSwatchLabel(index, WizardSwatch::kReflectanceSwatch),
                  "r=" + std::to_string(rounded) + "%")
            << index;
        platform::DisplayList swatch;
        DlgDrawColourSwatch(swatch, Rect{0, 0, 20, 60}, index, true);
        // The quotes make the match whole: without them "1-100%" would also be found inside
        // "11-100%".
        EXPECT_NE(swatch.dump().find('"' + label + '"'), std::string::npos) << index;
        EXPECT_EQ(PaletteReflectancePercent(index), rounded) << index;
    }
    // Makes sure the palette can tell rounding from truncating at all; otherwise the comparisons
    // above would prove nothing.
    EXPECT_GT(halves, 10) << "truncating would differ for these";
    // The pop-up's item of a colour bears the swatch's number.
    WindowRef w = platform::createWindow("hole");
    ASSERT_NE(w, nullptr);
    const ControlID popup = controlID("clup", 3);
    DlgFillColourPopup(w, popup, 83);
    EXPECT_EQ(platform::controlValue(w, popup), 84);
    const std::vector<std::string> items = platform::popupItems(w, popup);
    ASSERT_EQ(items.size(), 255u);
    // The vector counts from 0 and the pop-up's values from 1, so value 84 is found at position
    // 83.
    EXPECT_EQ(items[83], "84"); // item 84 (value 84)
    EXPECT_EQ(items[0], "1");
    platform::disposeWindow(w);
    platform::DisplayList list;
    // Index 255 lies outside the loop above and has no item in the pop-up, so its label is checked
    // separately.
    DlgDrawWizardSwatch(list, Rect{0, 0, 20, 60}, 255, WizardSwatch::kReflectanceSwatch);
    EXPECT_NE(list.dump().find("\"r=0%\""), std::string::npos) << list.dump();
}

TEST_F(DialogFrameTest, AListDialogShowsTheListStoreAndFreesIt) {
    // The store is filled before the dialog runs; the fill function only connects it to the list
    // control.
    ListDB_name = {"ALPHA", "BETA", "Caff\x8f"};
    ListDB_items = 3;
    ListDB_active = 2;
    WindowRef during = nullptr;
    int32_t selected = 0;
    std::string cell;
    std::vector<std::pair<int32_t, platform::ListMessage>> notes;
    DialogSpec dialog;
    dialog.windowName = kWindow;
    dialog.list = true;
    dialog.fill = [&](WindowRef w) {
        // dialogWindow is set only while the dialog runs, so it is noted here and compared with
        // the null it holds afterwards.
        during = dialogWindow;
        ListDB_InitControl(w, kList, {}, nullptr,
                           [&notes](WindowRef, ControlID, int32_t item, platform::ListMessage m) {
                               notes.emplace_back(item, m);
                           });
        selected = platform::listSelectedItem(w, kList);
        // Items count from 1 but columns from 0, so this is the third name.
        cell = platform::listCellText(w, kList, 3, 0);
    };
    // The last argument makes it a double click, which must reach the notification callback as
    // well.
    platform::inject::selectItem(kWindow, kList, 1, true);
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(DlgRun(dialog), 1);
    EXPECT_NE(during, nullptr);
    EXPECT_EQ(dialogWindow, nullptr);
    EXPECT_EQ(selected, 2);        // the active item is selected
    EXPECT_EQ(cell, "Caff\u00e8"); // Mac OS Roman shown as UTF-8
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], std::make_pair(1, platform::ListMessage::DoubleClick));
    // Freed with the dialog.
    EXPECT_EQ(ListDB_items, 0);
    EXPECT_TRUE(ListDB_name.empty());
    EXPECT_EQ(ListDB_active, 0);
}

// The luminaire dialogs' picture view shows the picture in the view's own rectangle: a picture
// twice as wide as high, in a view of 100 x 100 at (10, 5), fills its width at its lower edge.
TEST_F(DialogFrameTest, TheLuminairePictureFillsItsView) {
    TestDir dir("dialogpicture");
    const std::filesystem::path app = dir.path() / "app";
    std::filesystem::create_directories(app / "Lum" / "pics");
    // The two folder names below are relative to this one, so the picture is looked up as
    // app/Lum/pics/wide.png.
    ASSERT_EQ(SetPrefFolder(app.string()), noErr);
    std::strcpy(SorgDirC, "Lum/");
    std::strcpy(PICT_SorgLibC, "pics/");
    // A blank canvas will do as the picture, because only its proportions, 40 by 20, matter here.
    platform::RasterCanvas wide(40, 20);
    ASSERT_TRUE(wide.savePng((app / "Lum" / "pics" / "wide.png").string()));
    SORG s{};
    std::strcpy(s.PICname, "wide.png");
    const auto views = DlgLuminairePreviews(&s, controlID("pola", 1), controlID("pict", 1));
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1].first.signature, platform::fourCharCode("pict"));
    platform::DisplayList list(Rect{0, 0, 200, 200});
    views[1].second(list, Rect{5, 10, 105, 110});
    const std::string dump = list.dump();
    // If nothing was drawn, find gives npos, and substr would throw on it. Limiting it to the size
    // yields an empty text, so the check below fails and prints the dump.
    std::istringstream words(dump.substr(std::min(dump.find("drawImage"), dump.size())));
    std::string op, size, hash, place;
    words >> op >> size >> hash;
    // The hash of the image is read and ignored. The rest of the line keeps its leading space,
    // which is why size and place are joined without one.
    std::getline(words, place);
    // The view spans 10 to 110 across and 5 to 105 down. Filling the width of 100 makes the
    // picture 50 high, and resting on the lower edge puts its top at 105 - 50 = 55.
    EXPECT_EQ(size + place, "40x20 10 55 100 50") << dump;
    // These folders are globals, so they are emptied again for the tests that follow.
    SorgDirC[0] = PICT_SorgLibC[0] = '\0';
}

TEST(ListStore, ColumnsAndTheDataCallback) {
    // The names lie column after column: with two items, item i of column c is at c x 2 + i - 1,
    // so item 1 of column 1 is the third name, "b1".
    ListDB_name = {"a1", "a2", "b1", "b2"};
    ListDB_items = 2;
    EXPECT_EQ(ListDB_Text(2, 0), "a2");
    EXPECT_EQ(ListDB_Text(1, 1), "b1");
    // Item 3 of column 0 would work out to the position of "b1", so the item number has to be
    // checked against ListDB_items and not just the position against the vector's size.
    EXPECT_EQ(ListDB_Text(3, 0), "");
    EXPECT_EQ(ListDB_Text(1, 2), "");
    EXPECT_EQ(ListDB_Text(0, 0), "");
    std::string out;
    EXPECT_EQ(ListDB_DataCallback(2, platform::fourCharCode("name"), &out, false), 0);
    EXPECT_EQ(out, "a2");
    EXPECT_EQ(ListDB_DataCallback(2, platform::fourCharCode("xxxx"), &out, false), kListPropertyNotFound);
    EXPECT_EQ(ListDB_DataCallback(2, platform::fourCharCode("name"), &out, true), 0);
    // This test has no fixture to clear the global store, so it does so itself; reading the
    // emptied store must give an empty text.
    ListDB_Free();
    EXPECT_EQ(ListDB_Text(1, 0), "");
}

} // namespace
