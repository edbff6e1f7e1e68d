// The exchange's dialogs and commands through the test injector: the DXF options dialog in both
// directions, the import and export commands with their file dialogs answered, and the picture
// sequence.
#include "exchange/dxfiodlg.h"

#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"
#include "../support/test_tempdir.h"

#include "exchange/dxfexport.h"
#include "exchange/exportdispatch.h"
#include "exchange/importdispatch.h"
#include "exchange/picsequence.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/commands.h"

#include <cmath>
#include <fstream>

namespace {

using platform::controlID;

const platform::ControlID kConv = controlID("conv", 7);
constexpr const char *kDxfIo = "dxf_io";
constexpr const char *kPolygon = "polygon";

// The import asks for the arc tool's settings (the edge count of the drawing's arcs): OK, with
// the radii and angle the program starts with.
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

TEST_F(ExchangeCommandsTest, ExportScaleIsTheTypedFactor) {
    DXFsca = 1;
    platform::inject::type(kDxfIo, kConv, "0,01"); // metres in the drawing, a decimal comma
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(DXFioDlg(0), kDxfIoAccepted);
    EXPECT_FLOAT_EQ(DXFsca, 0.01f);
    platform::inject::command(kDxfIo, platform::fourCharCode("expl"));
    EXPECT_EQ(DXFioDlg(0), kDxfIoExplode);
    EXPECT_FLOAT_EQ(DXFsca, 0.01f); // the field showed the factor and was left as it was
}

TEST_F(ExchangeCommandsTest, ImportScaleIsTheReciprocalOfTheTypedFactor) {
    DXFsca = 1;
    platform::inject::type(kDxfIo, kConv, "100"); // the drawing in metres
    platform::inject::command(kDxfIo, platform::fourCharCode("objt"));
    EXPECT_EQ(DXFioDlg(1), kDxfIoOneObject);
    EXPECT_FLOAT_EQ(DXFsca, 0.01f);
    platform::inject::command(kDxfIo, platform::kCommandOK);
    EXPECT_EQ(DXFioDlg(1), kDxfIoAccepted);
    EXPECT_FLOAT_EQ(DXFsca, 0.01f); // the field showed 100 again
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
    AcceptTheArcTool();
    EXPECT_EQ(Import(), 0);
    ASSERT_EQ(NLin_, 1);
    EXPECT_TRUE(Near(P(Lin_[1].n1), Point3D{100, 0, 0}));
    EXPECT_STREQ(LastAlertKey(), "DXFinDlg");
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    // A cancelled file dialog reads nothing.
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(NLin_, 1);
}

// The scale field's label says what it holds: centimetres per drawing unit on import (100 for a
// drawing in metres), drawing units per centimetre on export; on import the unit the drawing
// declares is shown under it, and the summary names it, with what was passed over.
TEST_F(ExchangeCommandsTest, TheScaleFieldSaysWhatItHoldsAndTheDeclaredUnitIsShown) {
    const std::filesystem::path file = std::string(QRV_TEST_DATA_DIR) + "/exchange/room-mm.dxf";
    const platform::ControlID label = controlID("labl", 1), unit = controlID("unit", 8);
    std::string shownLabel, shownUnit, shownField;
    bool unitVisible = false;
    DXFsca = 0.01f;
    NavTest_QueueImport(file.string());
    platform::inject::look(kDxfIo, [&](platform::WindowRef w) {
        shownLabel = platform::controlText(w, label);
        shownUnit = platform::controlText(w, unit);
        shownField = platform::controlText(w, kConv);
        unitVisible = platform::controlVisible(w, unit);
    });
    platform::inject::type(kDxfIo, kConv, "0.1"); // the declared millimetres
    platform::inject::command(kDxfIo, platform::kCommandOK);
    AcceptTheArcTool();
    EXPECT_EQ(Import(), 0);
    EXPECT_EQ(shownLabel, "Centimetres per drawing unit:");
    EXPECT_EQ(shownField, "100.0000");
    EXPECT_EQ(shownUnit, "Unit the drawing declares: millimetres (0.1 cm per drawing unit)");
    EXPECT_TRUE(unitVisible);
    ASSERT_EQ(NLin_, 1);
    EXPECT_NEAR(P(Lin_[1].n1).x, 1400.0f, 0.1f); // the 14 m wall, 1400 cm
    EXPECT_STREQ(LastAlertKey(), "DXFinDlg");
    EXPECT_NE(LastAlertText().find("Declared unit: millimetres (0.1 cm per drawing unit)"), std::string::npos)
        << LastAlertText();
    EXPECT_EQ(LastAlertText().find("Warning"), std::string::npos) << LastAlertText();

    platform::inject::look(kDxfIo, [&](platform::WindowRef w) {
        shownLabel = platform::controlText(w, label);
        unitVisible = platform::controlVisible(w, unit);
    });
    platform::inject::command(kDxfIo, platform::kCommandCancel);
    EXPECT_EQ(DXFioDlg(0), kDxfIoCancelled);
    EXPECT_EQ(shownLabel, "Drawing units per centimetre:");
    EXPECT_FALSE(unitVisible);
}

// The summary after an import names what was passed over, so an empty model never comes without
// a word.
TEST_F(ExchangeCommandsTest, TheImportSummaryNamesWhatWasPassedOver) {
    NavTest_QueueImport(std::string(QRV_TEST_DATA_DIR) + "/exchange/passed-over.dxf");
    platform::inject::command(kDxfIo, platform::kCommandOK);
    AcceptTheArcTool();
    EXPECT_EQ(Import(), 0);
    EXPECT_STREQ(LastAlertKey(), "DXFinDlg");
    EXPECT_NE(LastAlertText().find("Passed over: 2 LWPOLYLINE, 1 INSERT"), std::string::npos)
        << LastAlertText();
    NavTest_QueueImport(std::string(QRV_TEST_DATA_DIR) + "/exchange/binary.dxf");
    platform::inject::command(kDxfIo, platform::kCommandOK);
    AcceptTheArcTool();
    EXPECT_EQ(Import(), 0);
    EXPECT_STREQ(LastAlertKey(), "DxfBinary");
}

TEST_F(ExchangeCommandsTest, CancellingTheEdgeCountAbandonsTheImport) {
    const std::filesystem::path file = dir.path() / "plan.dxf";
    std::ofstream(file)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nplan\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDSEC\n0\nEOF\n";
    NavTest_QueueImport(file.string());
    platform::inject::command(kDxfIo, platform::kCommandOK);
    platform::inject::type(kPolygon, platform::controlID("edge", 16), "12");
    platform::inject::command(kPolygon, platform::kCommandCancel);
    EXPECT_EQ(Import(), 1);
    EXPECT_EQ(NLin_, 0);
    EXPECT_EQ(PolygonEdgeNum, 36);
    EXPECT_EQ(Changed, 0);
}

TEST_F(ExchangeCommandsTest, ImportOfADrawingWithoutEntitiesSaysSo) {
    const std::filesystem::path file = dir.path() / "empty.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n";
    NavTest_QueueImport(file.string());
    platform::inject::command(kDxfIo, platform::kCommandOK);
    AcceptTheArcTool();
    EXPECT_EQ(Import(), 0);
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
    AcceptTheArcTool();
    AppCommandHandler(FourCharCode("IMPR"), 0, 0);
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

} // namespace
