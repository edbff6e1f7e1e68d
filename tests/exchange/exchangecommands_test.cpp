// The exchange's dialogs and commands through the test injector: the DXF options dialog in both
// directions, the import and export commands with their file dialogs answered, and the picture
// sequence.
#include "exchange/dxfiodlg.h"

#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"
#include "../support/test_tempdir.h"

#include "calc/resultgrids.h"
#include "exchange/dxfexport.h"
#include "exchange/exportdispatch.h"
#include "exchange/importdispatch.h"
#include "exchange/picsequence.h"
#include "input/selection.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/savefile.h"
#include "shell/alerts.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "view/view.h"

#include <cmath>
#include <fstream>
#include <vector>

namespace {

using platform::controlID;

const platform::ControlID kConv = controlID("conv", 7);
constexpr const char *kDxfIo = "dxf_io";
constexpr const char *kPolygon = "polygon";

// A drawing with arcs or circles makes the import ask for the arc tool's settings (the edge count
// of the drawing's arcs): OK, with the radii and angle the program starts with. A drawing without
// them opens no such dialog, so no answer is queued for it (an answer left over would stand before
// every later one).
void AcceptTheArcTool() {
    Plin[0].rx = 300;
    Plin[0].ry = 100;
    Plin[0].ang = 45;
    platform::inject::command(kPolygon, platform::kCommandOK);
}

class ExchangeCommandsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        NavTest_Reset();
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        NavTest_Reset();
        platform::processEvents();
        ModelTest::TearDown();
    }
    TestDir dir{"exchangecmd"};
};

// Both directions ask for centimetres per drawing unit (100 for a drawing in metres) and keep
// DXFsca as drawing units per centimetre, the factor the writers multiply by and the readers divide
// by; the next opening shows the factor typed, whichever direction it was typed in.
TEST_F(ExchangeCommandsTest, BothDirectionsTakeCentimetresPerDrawingUnit) {
    struct Case {
        int32_t import;
        const char *typed;
        uint32_t button;
        int32_t exit;
        float dxfsca;
        const char *shownNext;
    } cases[] = {
        {0, "100", platform::kCommandOK, kDxfIoAccepted, 0.01f, "100.0000"},            // metres
        {1, "100", platform::fourCharCode("objt"), kDxfIoOneObject, 0.01f, "100.0000"}, // metres
        {0, "0,1", platform::fourCharCode("expl"), kDxfIoExplode, 10.0f, "0.1000"},     // millimetres
        {1, "2.54", platform::kCommandOK, kDxfIoAccepted, 1.0f / 2.54f, "2.5400"},      // inches
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.import ? " import" : " export"));
        DXFsca = 1;
        platform::inject::type(kDxfIo, kConv, c.typed);
        platform::inject::command(kDxfIo, c.button);
        EXPECT_EQ(DXFioDlg(c.import), c.exit);
        EXPECT_FLOAT_EQ(DXFsca, c.dxfsca);
        for (int32_t next : {0, 1}) {
            std::string shown;
            platform::inject::look(
                kDxfIo, [&shown](platform::WindowRef w) { shown = platform::controlText(w, kConv); });
            platform::inject::command(kDxfIo, platform::kCommandOK);
            EXPECT_EQ(DXFioDlg(next), kDxfIoAccepted);
            EXPECT_EQ(shown, c.shownNext) << next;
            EXPECT_FLOAT_EQ(DXFsca, c.dxfsca) << next; // the factor shown, left as it was
        }
    }
}

TEST_F(ExchangeCommandsTest, UnusableFactorsBecomeOneAndCancelChangesNothing) {
    for (const char *typed : {"0", "-3", "text"}) {
        for (int32_t import : {0, 1}) {
            DXFsca = 5;
            platform::inject::type(kDxfIo, kConv, typed);
            platform::inject::command(kDxfIo, platform::kCommandOK);
            EXPECT_EQ(DXFioDlg(import), kDxfIoAccepted);
            EXPECT_FLOAT_EQ(DXFsca, 1.0f) << typed << " " << import;
        }
    }
    for (int32_t import : {0, 1}) {
        DXFsca = 5;
        platform::inject::type(kDxfIo, kConv, "7");
        platform::inject::command(kDxfIo, platform::kCommandCancel);
        EXPECT_EQ(DXFioDlg(import), kDxfIoCancelled);
        EXPECT_FLOAT_EQ(DXFsca, 5.0f);
    }
}

TEST_F(ExchangeCommandsTest, ImportCommandReadsTheChosenDrawing) {
    const std::filesystem::path file = dir.path() / "plan.dxf";
    std::ofstream(file)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nplan\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
    NavTest_QueueImport(file.string());
    platform::inject::type(kDxfIo, kConv, "100"); // the drawing in metres: 1 unit is 100 cm
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(platform::inject::pending(), 0); // no arc: the arc tool's dialog did not open
    ASSERT_EQ(NLin_, 1);
    EXPECT_TRUE(Near(P(Lin_[1].n1), Point3D{100, 0, 0}));
    EXPECT_STREQ(LastAlertKey(), "DXFinDlg");
    EXPECT_EQ(LastAlertText().rfind("Imported: 0 faces, 0 objects and 1 line.", 0), 0u) << LastAlertText();
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    // A cancelled file dialog reads nothing.
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(NLin_, 1);
}

// A drawing in feet, imported at the scale the dialog proposes for it: a 10 ft line is 304.8 cm
// long, whatever scale was stored before.
TEST_F(ExchangeCommandsTest, ADrawingInFeetImportsAtItsProposedScale) {
    const std::filesystem::path file = dir.path() / "feet.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n2\n0\nENDSEC\n"
                           "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nplan\n10\n0\n20\n0\n11\n10\n21\n0\n"
                           "0\nENDSEC\n0\nEOF\n";
    for (const float stored : {0.01f, 10.0f}) { // metres, millimetres
        ResetAllModelState();
        NavTest_Reset();
        DXFsca = stored;
        std::string shown;
        NavTest_QueueImport(file.string());
        platform::inject::look(kDxfIo,
                               [&shown](platform::WindowRef w) { shown = platform::controlText(w, kConv); });
        platform::inject::command(kDxfIo, platform::kCommandOK);
        EXPECT_EQ(Import(), 0);
        EXPECT_EQ(platform::inject::pending(), 0);
        EXPECT_EQ(shown, "30.4800") << stored;
        ASSERT_EQ(NLin_, 1) << stored;
        const Point3D a = P(Lin_[1].n0), b = P(Lin_[1].n1);
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 304.8, 0.01) << stored;
    }
}

// The line at the top names the direction and the scale field's label says what it holds,
// centimetres per drawing unit (100 for a drawing in metres) in both directions; on import the unit
// the drawing declares is shown under it, and the summary names it, with what was passed over.
TEST_F(ExchangeCommandsTest, TheScaleFieldSaysWhatItHoldsAndTheDeclaredUnitIsShown) {
    const std::filesystem::path file = std::string(QRV_TEST_DATA_DIR) + "/exchange/room-mm.dxf";
    const platform::ControlID label = controlID("labl", 1), unit = controlID("unit", 8),
                              direction = controlID("inou", 5);
    std::string shownLabel, shownUnit, shownField, shownDirection;
    bool unitVisible = false;
    DXFsca = 0.01f;
    NavTest_QueueImport(file.string());
    platform::inject::look(kDxfIo, [&](platform::WindowRef w) {
        shownLabel = platform::controlText(w, label);
        shownUnit = platform::controlText(w, unit);
        shownField = platform::controlText(w, kConv);
        shownDirection = platform::controlText(w, direction);
        unitVisible = platform::controlVisible(w, unit);
    });
    platform::inject::type(kDxfIo, kConv, "0.1"); // the declared millimetres, kept
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(shownDirection, "Import of a DXF drawing into the project");
    EXPECT_EQ(shownLabel, "Centimetres per drawing unit:");
    EXPECT_EQ(shownField, "0.1000"); // the declared unit's scale proposed, not the 100 stored
    EXPECT_EQ(shownUnit, "Unit the drawing declares: millimetres (0.1 cm per drawing unit)");
    EXPECT_TRUE(unitVisible);
    ASSERT_EQ(NLin_, 1);
    EXPECT_NEAR(P(Lin_[1].n1).x, 1400.0f, 0.1f); // the 14 m wall, 1400 cm
    EXPECT_STREQ(LastAlertKey(), "DXFinDlg");
    EXPECT_NE(LastAlertText().find("Declared unit: millimetres (0.1 cm per drawing unit)"), std::string::npos)
        << LastAlertText();
    EXPECT_EQ(LastAlertText().find("Warning"), std::string::npos) << LastAlertText();

    const auto lookAtTheExport = [&](platform::WindowRef w) {
        shownLabel = platform::controlText(w, label);
        shownField = platform::controlText(w, kConv);
        shownDirection = platform::controlText(w, direction);
        unitVisible = platform::controlVisible(w, unit);
    };
    platform::inject::look(kDxfIo, lookAtTheExport);
    platform::inject::command(kDxfIo, platform::kCommandCancel);
    EXPECT_EQ(DXFioDlg(0), kDxfIoCancelled);
    EXPECT_EQ(shownDirection, "Export of the project as a DXF drawing");
    EXPECT_EQ(shownLabel, "Centimetres per drawing unit:");
    EXPECT_EQ(shownField, "0.1000"); // the millimetres typed for the import
    EXPECT_FALSE(unitVisible);

    // The same in Italian.
    platform::setLanguage(platform::Language::Italian);
    platform::inject::look(kDxfIo, lookAtTheExport);
    platform::inject::command(kDxfIo, platform::kCommandCancel);
    EXPECT_EQ(DXFioDlg(0), kDxfIoCancelled);
    EXPECT_EQ(shownDirection, "Esportazione del progetto come disegno DXF");
    EXPECT_EQ(shownLabel, "Centimetri per unità del disegno:");
}

// The summary after an import names what was passed over, so an empty model never comes without
// a word.
TEST_F(ExchangeCommandsTest, TheImportSummaryNamesWhatWasPassedOver) {
    NavTest_QueueImport(std::string(QRV_TEST_DATA_DIR) + "/exchange/passed-over.dxf");
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_STREQ(LastAlertKey(), "DXFinDlg");
    EXPECT_NE(LastAlertText().find("Passed over: 2 LWPOLYLINE, 1 INSERT"), std::string::npos)
        << LastAlertText();
    NavTest_QueueImport(std::string(QRV_TEST_DATA_DIR) + "/exchange/binary.dxf");
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_STREQ(LastAlertKey(), "DxfBinary");
}

// A drawing with a circle asks for the arc tool's edge count; cancelling that dialog abandons the
// whole import, the drawing's line included.
TEST_F(ExchangeCommandsTest, CancellingTheEdgeCountAbandonsTheImport) {
    const std::filesystem::path file = dir.path() / "plan.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nplan\n10\n0\n20\n0\n11\n1\n21\n0\n"
                           "0\nCIRCLE\n8\nplan\n10\n0\n20\n0\n40\n1\n0\nENDSEC\n0\nEOF\n";
    NavTest_QueueImport(file.string());
    platform::inject::command(kDxfIo, platform::kCommandOK);
    platform::inject::type(kPolygon, platform::controlID("edge", 16), "12");
    platform::inject::command(kPolygon, platform::kCommandCancel);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(platform::inject::pending(), 0); // both dialogs opened and were answered
    EXPECT_EQ(NLin_, 0);
    EXPECT_EQ(PolygonEdgeNum, 36);
    EXPECT_EQ(Changed, 0);
    // Accepted, the same drawing comes in.
    NavTest_QueueImport(file.string());
    platform::inject::command(kDxfIo, platform::kCommandOK);
    AcceptTheArcTool();
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(NLin_, 1);
    EXPECT_STREQ(LastAlertKey(), "DXFinDlg");
    EXPECT_EQ(Changed, 1);
}

// The calculation results are discarded only once the import goes on: an import given up in the
// file dialog, the DXF options or the edge count keeps them and asks nothing. The question comes
// after the dialogs; refusing it changes nothing, the scale the options proposed included.
TEST_F(ExchangeCommandsTest, AnImportGivenUpKeepsTheCalculationResults) {
    const std::filesystem::path file = dir.path() / "plan.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nplan\n10\n0\n20\n0\n11\n1\n21\n0\n"
                           "0\nCIRCLE\n8\nplan\n10\n0\n20\n0\n40\n1\n0\nENDSEC\n0\nEOF\n";
    const uint32_t ok = platform::kCommandOK, cancel = platform::kCommandCancel;
    struct Case {
        const char *what;
        bool chosen;             // the file chosen, else the file dialog cancelled
        uint32_t options, edges; // the answers of the DXF options and of the edge count (0: not reached)
        int discard;             // the answer to the question of discarding the results
        int32_t result, alerts, lines, passes;
    } cases[] = {
        {"the file dialog cancelled", false, 0, 0, 1, 0, 0, 0, 2},
        {"the DXF options cancelled", true, cancel, 0, 1, 1, 0, 0, 2},
        {"the edge count cancelled", true, ok, cancel, 1, 1, 0, 0, 2},
        {"discarding refused", true, ok, ok, 2, 1, 1, 0, 2},
        {"discarding accepted", true, ok, ok, 1, 0, 2, 1, 0}, // the question, then the summary
    };
    ConfirmON = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllModelState();
        NReflex = 2;
        FaceMaskDim = 0;
        DXFsca = 5;
        Alerts_Reset();
        Alerts_SetCautionAnswer(c.discard);
        NavTest_QueueImport(c.chosen ? file.string() : std::string());
        if (c.options != 0) {
            platform::inject::type(kDxfIo, kConv, "100");
            platform::inject::command(kDxfIo, c.options);
        }
        if (c.edges == ok) AcceptTheArcTool();
        if (c.edges == cancel) platform::inject::command(kPolygon, cancel);
        EXPECT_EQ(Import(), c.result);
        EXPECT_EQ(platform::inject::pending(), 0);
        EXPECT_EQ(AlertCount(), c.alerts);
        if (c.alerts > 0 && c.lines == 0) {
            EXPECT_STREQ(LastAlertKey(), "Error2");
        }
        EXPECT_EQ(NReflex, c.passes);
        EXPECT_EQ(NLin_, c.lines);
        EXPECT_EQ(Changed, c.lines > 0 ? 1 : 0);
        if (c.lines == 0) {
            EXPECT_FLOAT_EQ(DXFsca, 5.0f); // the scale as it was
        }
    }
}

TEST_F(ExchangeCommandsTest, ImportOfADrawingWithoutEntitiesSaysSo) {
    const std::filesystem::path file = dir.path() / "empty.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n";
    NavTest_QueueImport(file.string());
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_STREQ(LastAlertKey(), "Message26");
    EXPECT_EQ(Changed, 0);
}

TEST_F(ExchangeCommandsTest, ExportCommandWritesTheModelOrNothingOnCancel) {
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    const std::filesystem::path file = dir.path() / "out.dxf";
    NavTest_QueueExport(file.string(), kFormatDXF);
    platform::inject::command(kDxfIo, platform::kCommandCancel);
    EXPECT_EQ(Export(), 1);
    EXPECT_FALSE(std::filesystem::exists(file)); // a cancelled dialog leaves no empty file
    NavTest_QueueExport(file.string(), kFormatDXF);
    platform::inject::type(kDxfIo, kConv, "1");
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(Export(), 1);
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("LINE\r\n"), std::string::npos);
    EXPECT_EQ(text.rfind("   0\r\nSECTION\r\n", 0), 0u);
}

TEST_F(ExchangeCommandsTest, MenuCommandsReachImportAndExport) {
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    const std::filesystem::path file = dir.path() / "menu.dxf";
    NavTest_QueueExport(file.string(), kFormatDXF);
    platform::inject::command(kDxfIo, platform::fourCharCode("expl"));
    AppCommandHandler(FourCharCode("EXPO"), 0, 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    ResetAllModelState();
    NavTest_QueueImport(file.string());
    platform::inject::command(kDxfIo, platform::kCommandOK);
    AppCommandHandler(FourCharCode("IMPR"), 0, 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(NLin_, 1);
    EXPECT_EQ(NavTest_Asked(), std::vector<std::string>{"import"}); // the reset forgot the export
}

TEST_F(ExchangeCommandsTest, ExportFailureIsReported) {
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0));
    NavTest_QueueExport((dir.path() / "no" / "such" / "out.dxf").string(), kFormatDXF);
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(Export(), 1);
    EXPECT_STREQ(LastAlertKey(), "ExportFailed");
}

// The result view's exports (its table as text, its drawing as DXF) take the selected face, else
// the selected object, seen from the side the view shows; with neither there is nothing to export.
TEST_F(ExchangeCommandsTest, ResultExportsTakeTheSurfaceTheResultViewShows) {
    MakeSquareFace(-100, -100, 200);
    const int32_t f = MakeSquareFace(300, -100, 200);
    const int32_t o = MakeObjt(1);
    struct Case {
        const char *what;
        std::vector<int32_t> faces, objects;
        int32_t view;
        bool shown;
        int32_t kind, number, side;
    } cases[] = {
        {"nothing selected", {}, {}, kViewResult, false, 0, 0, 0},
        {"an object", {}, {o}, kViewResult, true, kKindObjt, o, 0},
        {"an object from the other side", {}, {o}, kViewResult | kViewOtherSide, true, kKindObjt, o, 1},
        {"a face before an object", {f}, {o}, kViewResult, true, kKindFace, f, 0},
    };
    const int32_t view = View;
    for (const Case &c : cases) {
        ASSERT_EQ(ResizeActiveH(kKindFace, 0), 0);
        ASSERT_EQ(ResizeActiveH(kKindObjt, 0), 0);
        for (const int32_t n : c.faces)
            Select(kKindFace, {n});
        for (const int32_t n : c.objects)
            Select(kKindObjt, {n});
        View = c.view;
        int32_t kind = -1, number = -1, side = -1;
        EXPECT_EQ(ResultViewSurface(&kind, &number, &side), c.shown) << c.what;
        if (!c.shown) continue;
        EXPECT_EQ(kind, c.kind) << c.what;
        EXPECT_EQ(number, c.number) << c.what;
        EXPECT_EQ(side, c.side) << c.what;
    }
    View = view;
}

TEST_F(ExchangeCommandsTest, PictureSequenceWritesNumberedFrames) {
    MakeSquareFace(-100, -100, 200);
    LookAtPlaneZ0(1000);
    const std::string chosen = (dir.path() / "Model.pcs").string();
    EXPECT_EQ(PicsFrameName(chosen, 0), chosen + "000.jpg");
    EXPECT_EQ(PicsFrameName(chosen, 35), chosen + "035.jpg");
    EXPECT_EQ(PicsFrameName(chosen, 100), chosen + "100.jpg");
    platform::inject::command("PICS", platform::kCommandOK); // the defaults: 36 steps of 10 degrees
    const Sys3D before = thePort3D.sys;
    ExportPics(chosen);
    int frames = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        frames += entry.path().extension() == ".jpg";
    EXPECT_EQ(frames, 36);
    EXPECT_TRUE(std::filesystem::exists(chosen + "000.jpg"));
    EXPECT_TRUE(std::filesystem::exists(chosen + "035.jpg"));
    EXPECT_FALSE(std::filesystem::exists(chosen)); // the chosen file itself is not written
    // A full turn brings the view back.
    EXPECT_NEAR(thePort3D.sys.XX, before.XX, 1e-3f);
    EXPECT_NEAR(thePort3D.sys.XY, before.XY, 1e-3f);
    EXPECT_NEAR(thePort3D.sys.YX, before.YX, 1e-3f);
}

TEST_F(ExchangeCommandsTest, PictureSequenceStepsAndTurns) {
    MakeSquareFace(-100, -100, 200);
    LookAtPlaneZ0(1000);
    const std::string chosen = (dir.path() / "seq").string();
    platform::inject::type("PICS", controlID("ango", 3), "7,5");
    platform::inject::type("PICS", controlID("step", 4), "4");
    platform::inject::command("PICS", platform::kCommandOK);
    const Sys3D before = thePort3D.sys;
    ExportPics(chosen);
    EXPECT_TRUE(std::filesystem::exists(chosen + "003.jpg"));
    EXPECT_FALSE(std::filesystem::exists(chosen + "004.jpg"));
    // Turned by 4 x 7.5 = 30 degrees about the view's own Z axis.
    const double c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
    EXPECT_NEAR(thePort3D.sys.XX, c * before.XX - s * before.YX, 1e-4);
    EXPECT_NEAR(thePort3D.sys.YX, s * before.XX + c * before.YX, 1e-4);
    // A step count of 0 writes nothing; cancel writes nothing.
    platform::inject::type("PICS", controlID("step", 4), "0");
    platform::inject::command("PICS", platform::kCommandOK);
    ExportPics((dir.path() / "none").string());
    platform::inject::command("PICS", platform::kCommandCancel);
    ExportPics((dir.path() / "none").string());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none000.jpg"));
}

// Frames that cannot be written are not passed over in silence: the others are written, and a
// stop alert says how many of how many are missing and why.
TEST_F(ExchangeCommandsTest, PictureSequenceTellsTheFramesNotWritten) {
    MakeSquareFace(-100, -100, 200);
    LookAtPlaneZ0(1000);
    struct Case {
        const char *what;
        const char *folder;
        bool folderExists, lastReadOnly; // frame 3's name a file nobody may write
        const char *count;
        OSErr cause; // of the first frame not written
    };
    const Case cases[] = {
        {"one frame's name taken by a folder", "here", true, false, "Pictures not written: 1 of 4.",
         notAFileErr},
        {"a folder that does not exist", "missing", false, false, "Pictures not written: 4 of 4.", dirNFErr},
        {"two frames refused, each for its own reason", "two", true, true, "Pictures not written: 2 of 4.",
         notAFileErr},
    };
    for (const Case &c : cases) {
        const std::filesystem::path folder = dir.path() / c.folder;
        if (c.folderExists) {
            std::filesystem::create_directories(folder);
            std::filesystem::create_directories(folder / "seq001.jpg");
        }
        if (c.lastReadOnly) {
            std::ofstream(folder / "seq003.jpg") << "kept";
            std::filesystem::permissions(folder / "seq003.jpg", std::filesystem::perms::owner_read |
                                                                    std::filesystem::perms::group_read |
                                                                    std::filesystem::perms::others_read);
        }
        const std::string chosen = (folder / "seq").string();
        Alerts_Reset();
        platform::inject::type("PICS", controlID("step", 4), "4");
        platform::inject::command("PICS", platform::kCommandOK);
        ExportPics(chosen);
        EXPECT_STREQ(LastAlertKey(), "PicsNotWritten") << c.what;
        EXPECT_NE(LastAlertText().find(c.count), std::string::npos) << c.what << ": " << LastAlertText();
        EXPECT_NE(LastAlertText().find(SaveFile_Cause(c.cause)), std::string::npos)
            << c.what << ": " << LastAlertText();
        EXPECT_EQ(std::filesystem::exists(chosen + "000.jpg"), c.folderExists) << c.what;
        EXPECT_EQ(LastAlertText().find(SaveFile_Cause(wrPermErr)), std::string::npos) << c.what;
        EXPECT_EQ(std::filesystem::exists(chosen + "003.jpg"), c.folderExists) << c.what;
    }
    // A sequence written whole raises no alert.
    Alerts_Reset();
    platform::inject::type("PICS", controlID("step", 4), "2");
    platform::inject::command("PICS", platform::kCommandOK);
    ExportPics((dir.path() / "whole").string());
    EXPECT_EQ(AlertCount(), 0);
}

} // namespace
