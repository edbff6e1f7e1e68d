// The hole dialog, offscreen through the test injector: the fields typed and the record written
// with the clamps, the owning face's use overriding the choice, the template stored as chosen,
// and Cancel leaving the project as it was.
#include "dialogs/holedlg.h"

#include "elemdlg_fixture.h"

#include "support/units.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "hole";
const ControlID kColour = controlID("clup", 3), kExco = controlID("exco", 4),
                kThickness = controlID("thic", 5), kVoid = controlID("empy", 6),
                kOpaque = controlID("opaq", 12);

class HoleDlgTest : public ElemDlgTest {
protected:
    // A hole of a face of use `use`, selected; returns its number.
    int32_t SelectedHole(int32_t use, int32_t col) {
        const int32_t f = MakeSquareFace(0, 0, 100);
        Face[f].user = use;
        Face[f].colUP = 30;
        const int32_t h = MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)}, col);
        Hole[h].thic = 20;
        Hole[h].exco = 10;
        Select(kKindHole, {h});
        return h;
    }
    static void Ok() { platform::inject::command(kWindow, platform::kCommandOK); }
};

TEST_F(HoleDlgTest, TheFieldsTypedAreTheRecordWritten) {
    const struct Case {
        const char *name;
        int32_t use, col;
        std::function<void()> type;
        int32_t wantCol;
        float wantThic, wantExco, wantTrsp; // wantTrsp < 0: the glass colour's
    } cases[] = {
        {"extinction below the range", 0, 5, [] { platform::inject::type(kWindow, kExco, "2"); }, 5, 20, 4,
         -1},
        {"extinction above the range", 0, 5, [] { platform::inject::type(kWindow, kExco, "50"); }, 5, 20, 32,
         -1},
        {"thickness of 0", 0, 5, [] { platform::inject::type(kWindow, kThickness, "0"); }, 5, 0.1f, 10, -1},
        {"thickness with a comma", 0, 5, [] { platform::inject::type(kWindow, kThickness, "12,5"); }, 5,
         12.5f, 10, -1},
        {"a new glass colour", 0, 5, [] { platform::inject::choose(kWindow, kColour, 100); }, 100, 20, 10,
         -1},
        {"void", 0, 5, [] { platform::inject::choose(kWindow, kVoid, 1); }, 0, 20, 10, 1},
        {"opaque proposes colour 250", 0, 5, [] { platform::inject::choose(kWindow, kOpaque, 1); }, -250, 20,
         10, 0},
        {"void switched off: glazed with the proposed glass", 0, 0,
         [] { platform::inject::choose(kWindow, kVoid, 0); }, 151, 20, 10, -1},
        {"void switched off and a glass chosen", 0, 0,
         [] {
             platform::inject::choose(kWindow, kVoid, 0);
             platform::inject::choose(kWindow, kColour, 100);
         },
         100, 20, 10, -1},
        {"void switched off, then opaque", 0, 0,
         [] {
             platform::inject::choose(kWindow, kVoid, 0);
             platform::inject::choose(kWindow, kOpaque, 1);
         },
         -250, 20, 10, 0},
        {"virtual face: always void", 1, 5, [] {}, 0, 20, 10, 1},
        {"road face: glazing becomes the face's colour", 8, 5, [] {}, -30, 20, 10, 0},
        {"road face: a void hole stays void", 8, 0, [] {}, 0, 20, 10, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp(); // a fresh model for each case
        const int32_t h = SelectedHole(c.use, c.col);
        c.type();
        Ok();
        EXPECT_EQ(HoleDlg(), 0);
        EXPECT_EQ(dlg_Exit, 1);
        EXPECT_EQ(Hole[h].col, c.wantCol);
        EXPECT_FLOAT_EQ(Hole[h].thic, c.wantThic);
        EXPECT_FLOAT_EQ(Hole[h].exco, c.wantExco);
        const float trsp = c.wantTrsp >= 0 ? c.wantTrsp : PaletteReflectance(c.wantCol - 1);
        EXPECT_FLOAT_EQ(Hole[h].trsp, trsp);
        EXPECT_EQ(Hole[h].ownN, 1);
        EXPECT_EQ(UndoSnapshotCount(), 1);
        EXPECT_EQ(Changed, 1);
    }
}

// The glass a hole has (here a file's: colour 151 passing 80 %, no extinction, not what the
// dialog would derive) is written back as it was when the user leaves it alone, also after Void
// is ticked and unticked; what the user edits is derived and limited as always.
TEST_F(HoleDlgTest, GlassLeftAloneIsKept) {
    const float colour151 = PaletteReflectance(150);
    ASSERT_NE(colour151, 0.8f);
    const struct Case {
        const char *name;
        int32_t col;
        std::function<void()> act;
        int32_t wantCol;
        float wantExco, wantTrsp;
    } cases[] = {
        {"OK alone", 151, [] {}, 151, 0, 0.8f},
        {"Void ticked and unticked", 151,
         [] {
             platform::inject::choose(kWindow, kVoid, 1);
             platform::inject::choose(kWindow, kVoid, 0);
         },
         151, 0, 0.8f},
        {"extinction typed", 151, [] { platform::inject::type(kWindow, kExco, "2"); }, 151, 4, 0.8f},
        {"another glass", 151, [] { platform::inject::choose(kWindow, kColour, 100); }, 100, 0,
         PaletteReflectance(99)},
        {"the same glass chosen again", 151,
         [] {
             platform::inject::choose(kWindow, kColour, 100);
             platform::inject::choose(kWindow, kColour, 151);
         },
         151, 0, 0.8f},
        {"opaque: Void ticked and unticked", -250,
         [] {
             platform::inject::choose(kWindow, kVoid, 1);
             platform::inject::choose(kWindow, kVoid, 0);
         },
         -250, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int32_t h = SelectedHole(0, c.col);
        Hole[h].trsp = c.col > 0 ? 0.8f : 0.0f;
        Hole[h].exco = 0;
        c.act();
        Ok();
        HoleDlg();
        EXPECT_EQ(dlg_Exit, 1);
        EXPECT_EQ(Hole[h].col, c.wantCol);
        EXPECT_FLOAT_EQ(Hole[h].exco, c.wantExco);
        EXPECT_FLOAT_EQ(Hole[h].trsp, c.wantTrsp);
        EXPECT_FLOAT_EQ(Hole[h].thic, 20);
    }
}

// Reopened after Void was switched off, the dialog shows the glazed hole; a hole that its face
// keeps void shows Void ticked and the box inactive.
TEST_F(HoleDlgTest, VoidSwitchedOffStaysOffWhenReopened) {
    const int32_t h = SelectedHole(0, 0);
    platform::inject::choose(kWindow, kVoid, 0);
    Ok();
    HoleDlg();
    ASSERT_GT(Hole[h].col, 0);
    ASSERT_GT(Hole[h].trsp, 0.0f);
    ASSERT_LT(Hole[h].trsp, 1.0f);
    int voidShown = -1, colourShown = -1;
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        voidShown = platform::controlValue(w, kVoid);
        colourShown = platform::controlValue(w, kColour);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    HoleDlg();
    EXPECT_EQ(voidShown, 0);
    EXPECT_EQ(colourShown, Hole[h].col);

    SetUp();
    SelectedHole(1, 5);
    bool enabled = true;
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        voidShown = platform::controlValue(w, kVoid);
        enabled = platform::controlEnabled(w, kVoid);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    HoleDlg();
    EXPECT_EQ(voidShown, 1);
    EXPECT_FALSE(enabled);
}

// In imperial units the field is per foot: 10 per metre shows as 3.048 per foot (one decimal), and
// 3 per foot typed is 9.843 per metre.
TEST_F(HoleDlgTest, ImperialExtinctionIsPerFoot) {
    SetActiveUnit(1);
    const int32_t h = SelectedHole(0, 5);
    std::string shown;
    platform::inject::look(kWindow, [&](platform::WindowRef w) { shown = platform::controlText(w, kExco); });
    platform::inject::type(kWindow, kExco, "3");
    Ok();
    HoleDlg();
    EXPECT_EQ(shown, "3.0");
    EXPECT_NEAR(Hole[h].exco, 3.0f / 0.3048f, 1e-3f);
}

TEST_F(HoleDlgTest, TheTemplateIsStoredAsChosen) {
    platform::inject::choose(kWindow, kVoid, 0);
    platform::inject::choose(kWindow, kColour, 7);
    platform::inject::type(kWindow, kThickness, "15");
    Ok();
    HoleDlg();
    EXPECT_EQ(Hole[0].col, 7);
    EXPECT_FLOAT_EQ(Hole[0].thic, 15.0f);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
}

TEST_F(HoleDlgTest, CancelLeavesTheProjectAsItWas) {
    SelectedHole(0, 5);
    const std::vector<uint8_t> before = DocumentBytes();
    platform::inject::choose(kWindow, kOpaque, 1);
    platform::inject::type(kWindow, kThickness, "3");
    platform::inject::closeBox(kWindow);
    HoleDlg();
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(Changed, 0);
}

} // namespace
