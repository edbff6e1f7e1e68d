// The program's reset table: the whole reset brings back the start-up state of the model, the
// results, the preferences, the display units and the number separators; the document's part
// discards only what belongs to the document.
#include "shell/reset.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"

#include "support/prefs.h"
#include "support/strings.h"
#include "support/units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ResetTest : public ModelTest {
protected:
    // A square face, results of one cell, imperial units, a decimal comma and a preferences
    // folder: something of every scope the table covers.
    void Dirty() {
        MakeSquareFace(0, 0, 100);
        FaceMaskDim = 1;
        NReflex = 2;
        SetActiveUnit(1);
        decimalPoint = ',';
        thousandSeparator = '.';
        ASSERT_EQ(SetPrefFolder(dir.path().string()), noErr);
    }
    TestDir dir{"reset"};
};

TEST_F(ResetTest, ProgramResetBringsBackTheStartUpState) {
    Dirty();
    ResetProgramState();
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(NPunt, 0);
    EXPECT_EQ(FaceMaskDim, -1);
    EXPECT_EQ(NReflex, 0);
    EXPECT_EQ(unitActive, 0);
    EXPECT_EQ(unit2cm, 1.0f);
    EXPECT_EQ(decimalPoint, '.');
    EXPECT_EQ(thousandSeparator, ',');
    EXPECT_STREQ(MainDirC, "");
    EXPECT_STREQ(Prf_FNameC, "");
}

TEST_F(ResetTest, DocumentResetDiscardsTheResultsAndKeepsTheSettings) {
    Dirty();
    const std::string folder = MainDirC;
    ResetDocumentState();
    EXPECT_EQ(FaceMaskDim, -1);
    EXPECT_EQ(NReflex, 0);
    // What the document's reader replaces itself, and what belongs to the program, stays.
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(unitActive, 1);
    EXPECT_EQ(decimalPoint, ',');
    EXPECT_EQ(MainDirC, folder);
}

} // namespace
