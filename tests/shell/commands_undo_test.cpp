// Undo and redo around a calculation, through the commands as the menus deliver them: the office
// sample edited, calculated, undone and redone in the orders a user takes, the questions about the
// results answered both ways. At the end the model holds the edit it should, and a calculation
// gives on every face what a fresh calculation of the same model gives.
#include "shell/commands.h"

#include "../elementi/model_fixture.h"
#include "calc/callight.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/menubar.h"
#include "results/statistics.h"
#include "shell/menus.h"
#include "support/paths.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

uint32_t C(const char *code) {
    return FourCharCodeOf(code);
}

constexpr int32_t kFloor = 1;
constexpr int32_t kFirstColour = 5, kSecondColour = 9;

class UndoAroundCalculationTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        InstallAppCommandHandler();
        folder = std::filesystem::temp_directory_path() / ("qrv-undo-calc-" + std::to_string(::getpid()));
        ASSERT_EQ(Undo_Startup(folder.string()), noErr);
        ConfirmON = 1; // the questions about the results are asked
        ASSERT_EQ(Document_Open(std::string(QRV_SOURCE_DIR) + "/resources/samples/office.txt"), 1);
        originalColour = Face[kFloor].colUP;
        SetMenus();
    }
    void TearDown() override {
        Undo_Quit();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        platform::setMenuCommandHandler({});
        platform::inject::reset();
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }
    // The floor picked and given a colour from the palette, then the selection let go, so that
    // the calculation reaches every face.
    void editFloor(int32_t colour) {
        Select(kKindFace, {kFloor});
        Alerts_SetCautionAnswer(1);
        AppCommandHandler(400 + colour, 0, 0);
        ResizeActiveH(kKindFace, 0);
    }
    // The calculate command, its settings dialog answered with three reflection passes.
    static void calculate() {
        platform::inject::type("calc", platform::controlID("mure", 11), "3");
        platform::inject::command("calc", platform::kCommandOK);
        AppCommandHandler(C("ICAL"), 0, 0);
    }
    // Undo or redo from the Edit menu, the question about the results answered in advance.
    static void menu(const char *code, int answer) {
        Alerts_SetCautionAnswer(answer);
        platform::injectMenuCommand(C(code));
    }
    // The mean illuminance of every face on the side that faces the room (the lit one).
    static std::vector<float> means() {
        std::vector<float> out;
        for (int32_t f = 1; f <= NFace; ++f) {
            float lit = -1.0f;
            for (const int32_t side : {0, 1}) {
                ResultFigures figures;
                EvaluateSurfaceResults(kKindFace, f, side, kHoleCellsWhenClosed, &figures);
                lit = std::max(lit, figures.Em.value_or(-1.0f));
            }
            out.push_back(lit);
        }
        return out;
    }
    // Calculates, then compares every face's mean and the passes with a fresh calculation of the
    // model as it stands.
    static void expectAFreshCalculation() {
        calculate();
        const std::vector<float> replayed = means();
        const int32_t passes = NReflex;
        ConfirmON = 0;
        EraseVectors();
        ASSERT_EQ(NReflex, 0);
        calculate();
        EXPECT_EQ(passes, NReflex);
        const std::vector<float> fresh = means();
        ASSERT_EQ(replayed.size(), fresh.size());
        for (std::size_t f = 0; f < fresh.size(); ++f) {
            EXPECT_GT(fresh[f], 0.0f) << "face " << f + 1;
            EXPECT_NEAR(replayed[f], fresh[f], 1e-3f * fresh[f]) << "face " << f + 1;
        }
    }
    std::filesystem::path folder;
    int32_t originalColour = 0;
};

// Edit, calculate, undo (the results discarded), undo again answering No, edit again, undo, redo,
// calculate: the second edit is the model, and the results are those of a fresh calculation.
TEST_F(UndoAroundCalculationTest, AnEditAfterUndoingACalculationIsKeptAndCalculatedAfresh) {
    for (const int firstAnswer : {1, 2}) {
        SCOPED_TRACE(firstAnswer);
        SetUp();
        editFloor(kFirstColour);
        calculate();
        ASSERT_GT(NReflex, 0);
        menu("undo", firstAnswer);
        menu("undo", 2);
        // OK first: the results went and the model is the original; No first: nothing changed.
        EXPECT_EQ(NReflex > 0, firstAnswer == 2);
        const int32_t before = Face[kFloor].colUP;
        EXPECT_EQ(before, firstAnswer == 1 ? originalColour : kFirstColour);
        editFloor(kSecondColour);
        EXPECT_EQ(NReflex, 0) << "the edit discarded the results";
        menu("undo", 1);
        EXPECT_EQ(Face[kFloor].colUP, before);
        menu("redo", 1);
        EXPECT_EQ(Face[kFloor].colUP, kSecondColour) << "redo brings the second edit back";
        expectAFreshCalculation();
        EXPECT_EQ(Face[kFloor].colUP, kSecondColour);
        TearDown();
    }
}

// Results computed after an undo belong to the model undone to: redo asks to discard them first,
// as undo does; No keeps model and results, OK discards them and brings the edit back.
TEST_F(UndoAroundCalculationTest, RedoDiscardsTheResultsOfTheModelItLeaves) {
    editFloor(kFirstColour);
    menu("undo", 1);
    ASSERT_EQ(Face[kFloor].colUP, originalColour);
    calculate();
    ASSERT_GT(NReflex, 0);
    const int alerts = AlertCount();
    menu("redo", 2);
    EXPECT_EQ(AlertCount(), alerts + 1);
    EXPECT_STREQ(LastAlertKey(), "Error2");
    EXPECT_EQ(Face[kFloor].colUP, originalColour) << "No abandons the redo";
    EXPECT_GT(NReflex, 0);
    EXPECT_TRUE(CommandEnabled(C("redo")));
    menu("redo", 1);
    EXPECT_EQ(Face[kFloor].colUP, kFirstColour);
    EXPECT_EQ(NReflex, 0);
    EXPECT_EQ(FaceMaskDim, -1);
    expectAFreshCalculation();
}

} // namespace
