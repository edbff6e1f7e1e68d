// The line, polyline and polygon dialogs, offscreen through the test injector: the fields typed
// and the record written, the number and length shown, a move to a hidden layer emptying the
// selection, the templates making their layer the active one, the polygon's edge clamp and its
// refused radii and angle, and Cancel leaving the project as it was.
#include "dialogs/linedlg.h"
#include "dialogs/polydlg.h"

#include "elemdlg_fixture.h"

#include "elementi/arcs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kLineWindow = "line";
const ControlID kLineColour = controlID("clup", 3), kLineLayer = controlID("lyer", 4),
                kLineType = controlID("type", 6), kLineThick = controlID("thic", 8);

constexpr const char *kPgonWindow = "polygon";
const ControlID kRx = controlID("rxet", 3), kRxFixed = controlID("rxch", 4), kRy = controlID("ryet", 5),
                kRyFixed = controlID("rych", 6), kAngle = controlID("anet", 7),
                kAngleFixed = controlID("anch", 8), kPgonLayer = controlID("lyer", 10),
                kPgonColour = controlID("clup", 11), kPgonThick = controlID("thic", 12),
                kMode = controlID("mode", 14), kEdges = controlID("edge", 16);

class LineDlgTest : public ElemDlgTest {
protected:
    // A closed square polyline of side 100 (its length 400).
    int32_t Square() {
        const int32_t first = Pt(0, 0, 0);
        return MakePlin({first, Pt(100, 0, 0), Pt(100, 100, 0), Pt(0, 100, 0), first});
    }
    static void Ok(const char *window) { platform::inject::command(window, platform::kCommandOK); }
};

TEST_F(LineDlgTest, LineFieldsTypedAreTheRecordWritten) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(300, 400, 0));
    Lin_[l].thick = 1;
    Lin_[l].col = 5;
    Select(kKindLine, {l});
    platform::inject::choose(kLineWindow, kLineType, 3); // dimension line
    platform::inject::choose(kLineWindow, kLineThick, 4);
    platform::inject::choose(kLineWindow, kLineColour, 1); // the item "0"
    Ok(kLineWindow);
    EXPECT_EQ(LineDlg(), 1);
    EXPECT_EQ(Lin_[l].type, kLineTypeDimension);
    EXPECT_EQ(Lin_[l].thick, 4);
    EXPECT_EQ(Lin_[l].col, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    // OK without a change still writes an undo snapshot and marks the document changed.
    FileToSave(0);
    Ok(kLineWindow);
    EXPECT_EQ(LineDlg(), 1);
    EXPECT_EQ(UndoSnapshotCount(), 2);
    EXPECT_EQ(Changed, 1);
}

// The dialog shows the line as it is: OK with nothing touched writes back the same type,
// thickness and colour, and the first type of the pop-up (a plain line) can be chosen back.
TEST_F(LineDlgTest, OkLeavesAnUntouchedLineAsItIsAndThePlainTypeCanBeChosen) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(300, 400, 0), 0, kLineTypeCable);
    Lin_[l].thick = 3;
    Lin_[l].col = 7;
    Select(kKindLine, {l});
    Ok(kLineWindow);
    EXPECT_EQ(LineDlg(), 1);
    EXPECT_EQ(Lin_[l].type, kLineTypeCable);
    EXPECT_EQ(Lin_[l].thick, 3);
    EXPECT_EQ(Lin_[l].col, 7);
    platform::inject::choose(kLineWindow, kLineType, 1);
    Ok(kLineWindow);
    EXPECT_EQ(LineDlg(), 1);
    EXPECT_EQ(Lin_[l].type, 0);
}

TEST_F(LineDlgTest, AMoveToAHiddenLayerEmptiesTheSelection) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(300, 400, 0));
    const int32_t p = Square();
    SetLayerBit(2, false);
    Select(kKindLine, {l});
    Select(kKindPlin, {p});
    platform::inject::choose(kLineWindow, kLineLayer, 3);
    Ok(kLineWindow);
    LineDlg();
    EXPECT_EQ(Lin_[l].layer, 2);
    EXPECT_EQ(ActiveCount(kKindLine), 0);
    EXPECT_EQ(ActiveCount(kKindPlin), 1);
    platform::inject::choose(kLineWindow, kLineLayer, 3);
    Ok(kLineWindow);
    PlinDlg();
    EXPECT_EQ(Plin[p].layer, 2);
    EXPECT_EQ(ActiveCount(kKindPlin), 0);
}

TEST_F(LineDlgTest, PolylineNumberLengthAndTypes) {
    for (int k = 0; k < 12; ++k)
        MakeLine(Pt(0, 0, static_cast<float>(k)), Pt(10, 0, static_cast<float>(k)));
    Square();
    Square();
    const int32_t p = Square();
    Select(kKindPlin, {p});
    EXPECT_EQ(DlgElementLengthText(NLin_ + p, PlinLength(Plin[p])), "15 - L = 400.0 cm");
    platform::inject::choose(kLineWindow, kLineType, 2); // cable
    Ok(kLineWindow);
    PlinDlg();
    EXPECT_EQ(Plin[p].type, kLineTypeCable);
}

TEST_F(LineDlgTest, TemplatesMakeTheirLayerActive) {
    SetLayerBit(0, false); // the active layer is hidden
    ALyer = 0;
    platform::inject::choose(kLineWindow, kLineLayer, 2);
    Ok(kLineWindow);
    PlinDlg();
    EXPECT_EQ(Plin[0].layer, 1);
    EXPECT_EQ(ALyer, 1);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
}

TEST_F(LineDlgTest, PolygonFieldsTypedAreTheRecordWritten) {
    const struct {
        const char *edges, *rx;
        int32_t rxFixed;
        int32_t wantEdges;
        float wantRx;
    } cases[] = {
        {"200", "50", 0, 92, -50},
        {"2", "50", 1, 3, 50},
        {"abc", "12,5", 1, 3, 12.5f},
        {"48", "7", 1, 48, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.edges);
        platform::inject::type(kPgonWindow, kEdges, c.edges);
        platform::inject::type(kPgonWindow, kRx, c.rx);
        platform::inject::choose(kPgonWindow, kRxFixed, c.rxFixed);
        platform::inject::type(kPgonWindow, kRy, "30");
        platform::inject::choose(kPgonWindow, kRyFixed, 1);
        platform::inject::type(kPgonWindow, kAngle, "90");
        platform::inject::choose(kPgonWindow, kAngleFixed, 0);
        platform::inject::choose(kPgonWindow, kMode, 2);
        platform::inject::choose(kPgonWindow, kPgonThick, 3);
        platform::inject::choose(kPgonWindow, kPgonColour, 9);
        Ok(kPgonWindow);
        EXPECT_EQ(PgonDlg(), 1);
        EXPECT_EQ(PolygonEdgeNum, c.wantEdges);
        EXPECT_FLOAT_EQ(Plin[0].rx, c.wantRx);
        EXPECT_FLOAT_EQ(Plin[0].ry, 30);
        EXPECT_FLOAT_EQ(Plin[0].ang, -90);
        EXPECT_EQ(PolygonMode, 2);
        EXPECT_EQ(Plin[0].thick, 3);
        EXPECT_EQ(Plin[0].col, 9);
    }
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(LineDlgTest, PolygonRefusesAZeroAngleEvenWithItsBoxOff) {
    const int32_t p = Square();
    Select(kKindPlin, {p});
    Plin[p].rx = 40;
    Plin[p].ry = 40;
    Plin[p].ang = 360;
    const std::vector<uint8_t> withArc = DocumentBytes();
    platform::inject::type(kPgonWindow, kAngle, "0");
    platform::inject::choose(kPgonWindow, kAngleFixed, 0);
    platform::inject::type(kPgonWindow, kEdges, "12");
    Ok(kPgonWindow); // refused: beep, open
    platform::inject::command(kPgonWindow, platform::kCommandCancel);
    EXPECT_EQ(PgonDlg(), 0);
    EXPECT_EQ(BeepCount(), 1);
    EXPECT_FLOAT_EQ(Plin[p].ang, 360); // the polyline is unchanged
    // The edge count read before the refusal stays, as the arc tool's setting.
    EXPECT_EQ(PolygonEdgeNum, 12);
    PolygonEdgeNum = 36;
    EXPECT_EQ(DocumentBytes(), withArc);
    // Changing only the radii: an undo step and the document changed.
    platform::inject::type(kPgonWindow, kRx, "60");
    Ok(kPgonWindow);
    EXPECT_EQ(PgonDlg(), 1);
    EXPECT_FLOAT_EQ(Plin[p].rx, 60);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
}

TEST_F(LineDlgTest, CancelLeavesTheProjectAsItWas) {
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(300, 400, 0));
    const int32_t p = Square();
    Select(kKindLine, {l});
    Select(kKindPlin, {p});
    const std::vector<uint8_t> before = DocumentBytes();
    platform::inject::choose(kLineWindow, kLineType, 2);
    platform::inject::choose(kLineWindow, kLineColour, 40);
    platform::inject::command(kLineWindow, platform::kCommandCancel);
    EXPECT_EQ(LineDlg(), 2);
    platform::inject::choose(kPgonWindow, kPgonLayer, 2);
    platform::inject::escape(kPgonWindow);
    EXPECT_EQ(PgonDlg(), 0);
    EXPECT_EQ(DocumentBytes(), before);
    EXPECT_EQ(Changed, 0);
}

} // namespace
