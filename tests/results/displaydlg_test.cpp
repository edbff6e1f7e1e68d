// The result display settings dialog, offscreen through the test injector: OK rebuilding the three
// display words, the multiplier typed as 0, -2 or with a decimal comma, the colours surviving
// Cancel, the isoline settings refused out of their bounds, and the quantity items a calculation
// grid does not offer.
#include "results/displaydlg.h"

#include "result_fixture.h"

#include "calc/calcsettings.h"
#include "dialogs/dialogframe.h"
#include "input/selection.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "results/modemap.h"
#include "shell/commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "results";
const ControlID kMult = controlID("mult", 18), kSatu = controlID("satu", 5), kLevels = controlID("curn", 7),
                kLevelMin = controlID("curm", 42), kLevelMax = controlID("curx", 43),
                kSpectrum = controlID("spet", 47), kOrder = controlID("spln", 53),
                kIsoOn = controlID("curc", 14), kIsoQty = controlID("curp", 15),
                kLabelsOn = controlID("valc", 40), kLabelQty = controlID("valp", 16),
                kTrshColour = controlID("rslt", 19), kColourOn = controlID("colc", 13);

// Tests drive the dialog in two ways. Input queued in the injector before IResultDlg() is played
// back while the dialog runs and must end with a command that closes it. Open() fills a window
// without running the dialog, for checks on single controls.
class DisplayDlgTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        // Colours and isolines start on and labels off. The tests compare against these settings,
        // so a changed value here also changes what they expect after Cancel or a refused OK.
        ModeMap[0] = kModeMapOn | kMapFalseColour;
        ModeMap[1] = kModeMapOn | kIsoLogarithmic | kIsoAutoRange | kQtyHorizontal;
        ModeMap[2] = 0;
        resultMULT = 2.0f;
        Saturation = 500.0f;
        curveNume = 10;
        CurvSpOrd = 4;
        TrshColor = 3;
        // With both sources off the daylight factor, item 24, is on offer. The grid test relies on
        // this and later switches the luminaires on to see the item go.
        SorgON[kSorgONSun] = SorgON[kSorgONLuminaires] = kSourceOff;
    }
    void TearDown() override {
        // Injected input and the language are set through free functions, not fixture members, so
        // they are put back here to keep one test from affecting the next.
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        ResultGridTest::TearDown();
    }
    // A window filled as the dialog fills it, without its modal loop.
    platform::WindowRef Open(int32_t use) {
        platform::WindowRef w = platform::createWindow(kWindow);
        EXPECT_NE(w, nullptr);
        // The handler is what lets a choice made with userChoose be answered although no modal
        // loop runs. The caller disposes of the window.
        platform::setWindowHandler(w, IResultDlg_EventHandle);
        IResultDlg_Fill(w, use);
        return w;
    }
};

TEST_F(DisplayDlgTest, OkRebuildsTheDisplayWords) {
    // Isolines off, labels of luminance on, spectrum 3: word 1 loses its options with its overlay.
    platform::inject::choose(kWindow, kIsoOn, 0);
    platform::inject::choose(kWindow, kLabelsOn, 1);
    platform::inject::choose(kWindow, kLabelQty, 9);
    platform::inject::choose(kWindow, kSpectrum, 3);
    platform::inject::command(kWindow, platform::kCommandOK);
    // This goes through the application's command instead of calling IResultDlg(), so the menu
    // route is covered too.
    EXPECT_EQ(AppCommandHandler(platform::fourCharCode("ISET"), 0, 0), 0); // handled, whatever was chosen
    EXPECT_EQ(dlg_Exit, 1);
    EXPECT_EQ(ModeMap[0], kModeMapOn | kMapFalseColour);
    EXPECT_EQ(ModeMap[1], 0u);
    // Item 9 of the quantity popup is luminance, and the labels word is built from zero out of the
    // on bit and that quantity.
    EXPECT_EQ(ModeMap[2], kModeMapOn | kQtyLuminance);
    // The popup's item number is not what is stored: item 3 becomes 44.
    EXPECT_EQ(spectreMap, 44);
    EXPECT_EQ(platform::inject::starved(), 0);
}

TEST_F(DisplayDlgTest, TheMultiplierIsPositiveAndAcceptsADecimalComma) {
    const struct {
        const char *typed;
        // Zero and negative entries are stored as 1 and do not keep the dialog open. The first
        // case starts from the fixture's 2, so the 1 there is really written.
        float stored;
    } cases[] = {{"0", 1.0f}, {"-2", 1.0f}, {"1,5", 1.5f}, {"2.25", 2.25f}};
    for (const auto &c : cases) {
        platform::inject::type(kWindow, kMult, c.typed);
        platform::inject::command(kWindow, platform::kCommandOK);
        IResultDlg();
        EXPECT_FLOAT_EQ(resultMULT, c.stored) << c.typed;
    }
}

TEST_F(DisplayDlgTest, ColoursSurviveCancelAndTheOtherSettingsDoNot) {
    platform::inject::choose(kWindow, kTrshColour, 8);
    platform::inject::type(kWindow, kMult, "7");
    // Isolines are on in this fixture, so the colours are not the last overlay and may be switched
    // off. Only Cancel brings them back.
    platform::inject::choose(kWindow, kColourOn, 0);
    platform::inject::command(kWindow, platform::kCommandCancel);
    IResultDlg();
    EXPECT_EQ(dlg_Exit, 2);
    // Popup items count from 1 and the colours from 0, so item 8 is stored as 7.
    EXPECT_EQ(TrshColor, 7);
    EXPECT_FLOAT_EQ(resultMULT, 2.0f);
    EXPECT_EQ(ModeMap[0], kModeMapOn | kMapFalseColour);
}

TEST_F(DisplayDlgTest, IsolineSettingsOutOfTheirBoundsAreRefused) {
    const struct {
        ControlID field;
        const char *typed;
        int32_t value;
    } cases[] = {{kLevels, "100000", 0}, {kLevels, "0", 0},    {kSatu, "0", 0},
                 {kSatu, "-3", 0},       {kOrder, nullptr, 1}, {kOrder, nullptr, 40000}};
    for (const auto &c : cases) {
        if (c.typed != nullptr)
            platform::inject::type(kWindow, c.field, c.typed);
        else
            platform::inject::choose(kWindow, c.field, c.value);
        // A valid multiplier goes along with each bad setting, to show that a refused OK stores
        // none of the fields, not just the bad one.
        platform::inject::type(kWindow, kMult, "3");
        platform::inject::command(kWindow, platform::kCommandOK);
        // A refused OK leaves the dialog open, so this Cancel has to close it. Exit code 2 instead
        // of 1 then proves the refusal.
        platform::inject::command(kWindow, platform::kCommandCancel);
        IResultDlg();
        EXPECT_EQ(dlg_Exit, 2) << (c.typed ? c.typed : "spline order");
        EXPECT_EQ(curveNume, 10);
        EXPECT_EQ(CurvSpOrd, 4);
        EXPECT_FLOAT_EQ(Saturation, 500.0f);
        EXPECT_FLOAT_EQ(resultMULT, 2.0f); // nothing stored from a refused OK
    }
}

TEST_F(DisplayDlgTest, LevelsAreShownWithTwoDecimalsBelow999) {
    curveMin = 12.5f;
    curveMax = 1000.0f;
    platform::WindowRef w = Open(0);
    EXPECT_EQ(platform::controlText(w, kLevelMin), "12.50");
    EXPECT_EQ(platform::controlText(w, kLevelMax), "1000");
    platform::disposeWindow(w);
}

TEST_F(DisplayDlgTest, ACalculationGridDoesNotOfferRoadAndLuminanceItems) {
    platform::WindowRef w = Open(1);
    for (int32_t item = 1; item <= 26; ++item) {
        // Of the 26 items, nine are ruled out here and item 21 below, which leaves 16 for labels.
        // Isolines also lose item 7, which leaves 15.
        const bool road = item == 9 || (item >= 10 && item <= 16) || item == 22;
        EXPECT_EQ(platform::popupItemEnabled(w, kLabelQty, item), !road && item != 21) << item;
        EXPECT_EQ(platform::popupItemEnabled(w, kIsoQty, item), !road && item != 21 && item != 7) << item;
    }
    platform::disposeWindow(w);
    // No selection: everything but the daylight factor while the luminaires are on.
    SorgON[kSorgONLuminaires] = kSourceOn;
    w = Open(0);
    for (int32_t item = 1; item <= 26; ++item)
        EXPECT_EQ(platform::popupItemEnabled(w, kIsoQty, item), item != 24) << item;
    platform::disposeWindow(w);
}

TEST_F(DisplayDlgTest, TheLastOverlayOnStaysOn) {
    // Labels are already off in the fixture, so this leaves the colours as the only overlay. It
    // must come before Open(), which fills the controls from the current settings.
    ModeMap[1] = 0;
    platform::WindowRef w = Open(0);
    platform::userChoose(w, kColourOn, 0);
    // The handler sets the control back to on, so the window and the display word still agree.
    EXPECT_EQ(platform::controlValue(w, kColourOn), 1);
    EXPECT_EQ(ModeMap[0], kModeMapOn | kMapFalseColour);
    platform::disposeWindow(w);
}

} // namespace
