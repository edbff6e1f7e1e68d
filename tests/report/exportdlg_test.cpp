// The report options dialog, driven by the test injector offscreen: the options it stores on OK
// and keeps on cancel, the boxes that follow their sections, the pre-counted and edited product
// quantities, and the report command of the menu that opens it and writes the report.
#include "report/exportdlg.h"

#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "exchange/exportdispatch.h"
#include "elementi/lines.h"
#include "elementi/sources.h"
#include "platform/injector.h"
#include "platform/windows.h"
#include "report/projtexts.h"
#include "report_fixture.h"
#include "shell/commands.h"
#include "shell/document.h"
#include "persist/servfiles.h"
#include "shell/navdialogs_testhooks.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using platform::controlID;

constexpr const char *kWindow = "export";

class ExportDlgTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        platform::inject::reset();
        DialogFrame_Reset();
        writeFile("data/products.txt", "Product\tPicture\tExport\n"
                                       "Vargo attachment\t\t4\n"
                                       "Ceiling rose 101\t\t12\n"
                                       "Junction box\t\t10\n");
    }
    void TearDown() override {
        platform::inject::reset();
        DialogFrame_Reset();
        ListDB_Free();
        platform::processEvents();
        ReportTest::TearDown();
    }
    static platform::ControlID box(int i) { return controlID("expd", 4 + i); }
};

TEST_F(ExportDlgTest, OkStoresTheOptionsAndCancelKeepsThem) {
    FilterExpo[kExpoSite] = 0;
    platform::inject::choose(kWindow, box(kExpoSite), 1);
    platform::inject::choose(kWindow, controlID("lang", 3), 2); // Italian
    platform::inject::type(kWindow, controlID("agnt", 28), "Studio Bianchi");
    platform::inject::type(kWindow, controlID("cust", 29), "Comune di Roma");
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(ExportDlg(), 1);
    EXPECT_EQ(FilterExpo[kExpoSite], 1);
    EXPECT_EQ(expLanguage, 1);
    EXPECT_STREQ(Agent, "Studio Bianchi");
    EXPECT_STREQ(Customer, "Comune di Roma");

    platform::inject::type(kWindow, controlID("agnt", 28), "Other");
    platform::inject::choose(kWindow, box(kExpoSite), 0);
    platform::inject::command(kWindow, platform::kCommandCancel);
    EXPECT_EQ(ExportDlg(), 0);
    EXPECT_STREQ(Agent, "Studio Bianchi");
    EXPECT_EQ(FilterExpo[kExpoSite], 1);
    EXPECT_EQ(platform::inject::starved(), 0);
}

// The report languages offered are those whose texts ship, each with its shipped template: English
// and Italian; the languages of the interface file without them are not offered.
// A road or tunnel project proposes its own sections ticked the first time its report options
// open; what the user chooses after that is kept, and a project of another kind changes nothing.
TEST_F(ExportDlgTest, ARoadOrTunnelProjectProposesItsOwnSectionsOnce) {
    const std::string opened = OpnFileRef;
    auto run = [](std::vector<int> untick) {
        for (const int i : untick)
            platform::inject::choose(kWindow, box(i), 0);
        platform::inject::command(kWindow, platform::kCommandOK);
        EXPECT_EQ(ExportDlg(), 1);
    };
    FilterExpo[kExpoRoadData] = FilterExpo[kExpoRoadTables] = FilterExpo[kExpoTunnel] = 0;

    // An office: nothing is proposed.
    OpnFileRef = (dir_ / "office.qrv").string();
    MakeSquareFace(0, 0, 500);
    run({});
    EXPECT_EQ(ExportDlg_ProjectKind(), ReportProjectKind::Other);
    EXPECT_EQ(FilterExpo[kExpoRoadData] + FilterExpo[kExpoRoadTables] + FilterExpo[kExpoTunnel], 0);

    // A road: its two sections, once.
    OpnFileRef = (dir_ / "road.qrv").string();
    const int32_t road = MakeSquareFace(0, 1000, 3000);
    Face[road].user = 8;
    EXPECT_EQ(ExportDlg_ProjectKind(), ReportProjectKind::Road);
    run({kExpoRoadData});
    EXPECT_EQ(FilterExpo[kExpoRoadData], 0) << "the user's choice in the dialog";
    EXPECT_EQ(FilterExpo[kExpoRoadTables], 1);
    EXPECT_EQ(FilterExpo[kExpoTunnel], 0);
    run({});
    EXPECT_EQ(FilterExpo[kExpoRoadData], 0) << "kept the next time";
    EXPECT_EQ(FilterExpo[kExpoRoadTables], 1);

    // The same road covered by a roof 6 m up: a tunnel, whose report is proposed.
    OpnFileRef = (dir_ / "tunnel.qrv").string();
    MakeFace({Pt(0, 1000, 600), Pt(3000, 1000, 600), Pt(3000, 4000, 600), Pt(0, 4000, 600)});
    EXPECT_EQ(ExportDlg_ProjectKind(), ReportProjectKind::Tunnel);
    run({});
    EXPECT_EQ(FilterExpo[kExpoTunnel], 1);
    EXPECT_EQ(FilterExpo[kExpoRoadData], 0);
    OpnFileRef = opened;
}

TEST_F(ExportDlgTest, OnlyTheLanguagesThatShipAreOffered) {
    const std::vector<int32_t> shipped = ReportLanguagesShipped();
    EXPECT_EQ(shipped, (std::vector<int32_t>{0, 1}));
    // Each one's template is in the application's resources under its preference's name.
    const std::string prefs = [] {
        std::ifstream in(std::string(QRV_SOURCE_DIR) + "/resources/QRVLpref.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    for (const int32_t l : shipped) {
        const std::string key = ServFilePrefKey(kServReportTemplate + l);
        const std::size_t at = prefs.find("\n" + key + "\t");
        ASSERT_NE(at, std::string::npos) << key;
        const std::size_t from = at + key.size() + 2;
        const std::string name = prefs.substr(from, prefs.find_first_of("\r\n", from) - from);
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::string(QRV_SOURCE_DIR) + "/resources/data/reports/" + name))
            << name;
    }
    expLanguage = 1;
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::popupItems(w, controlID("lang", 3)),
                  (std::vector<std::string>{"English (US)", "Italiano"}));
        EXPECT_EQ(platform::controlValue(w, controlID("lang", 3)), 2);
    });
    platform::inject::choose(kWindow, controlID("lang", 3), 1);
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(ExportDlg(), 1);
    EXPECT_EQ(expLanguage, 0);
    // A language not offered (set elsewhere) opens on English.
    expLanguage = 2;
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, controlID("lang", 3)), 1);
    });
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(ExportDlg(), 1);
    EXPECT_EQ(expLanguage, 0);
    EXPECT_EQ(platform::inject::starved(), 0);
}

TEST_F(ExportDlgTest, QuantitiesArePreCountedAndEdited) {
    // One visible luminaire of the maker, both mirror copies: four fixtures of "101"; two cable
    // lines of one colour with the main system: one attachment.
    const int32_t s = MakeSorg(0);
    std::strcpy(Sorg[s].model, "Vargo spot 101");
    std::strcpy(Sorg[s].CATname, "meru&tals 2026");
    Sorg[s].vis = 1;
    Sorg[s].sym = 3;
    for (int k = 0; k < 2; ++k) {
        const int32_t l = MakeLine(Pt(0, float(k), 0), Pt(100, float(k), 0), 0, kLineTypeCable);
        Lin_[l].col = 4;
    }
    FilterExpo[kExpoBill] = 1;
    platform::inject::selectItem(kWindow, controlID("list", 26), 3);
    platform::inject::type(kWindow, controlID("qnty", 40), "7");
    platform::inject::command(kWindow, platform::fourCharCode("qnty"));
    platform::inject::command(kWindow, platform::kCommandOK);
    EXPECT_EQ(ExportDlg(), 1);
    EXPECT_EQ(vargoOK, 1);
    EXPECT_EQ(ComputoAltri[0], 1); // the attachment row
    EXPECT_EQ(ComputoAltri[1], 4); // "101"
    EXPECT_EQ(ComputoAltri[2], 7); // typed
    EXPECT_EQ(ComputoAltri[kComputoSize - 1], 3);
    ASSERT_EQ(ExportDlg_ProductRows().size(), 3u);
    EXPECT_EQ(ExportDlg_ProductRows()[1], "Ceiling rose 101");
}

TEST_F(ExportDlgTest, TheMenuCommandOpensTheDialogAndWritesTheReport) {
    MakeSquareFace(0, 0, 400);
    OpnFileRef = (dir_ / "Office.qrv").string();
    // Export in the report format to Office.rtf: the options dialog, then the report.
    NavTest_QueueExport((dir_ / "Office.rtf").string(), kFormatRTF);
    platform::inject::command(kWindow, platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("EXPO"), 0, 0);
    const std::string report = readFile("Office.rtf");
    EXPECT_EQ(report.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(report.find("(X, Y, Z): 4.00 x 4.00 x 0.00 m"), std::string::npos);
    // Cancelled: nothing is written.
    std::filesystem::remove(dir_ / "Office.rtf");
    NavTest_QueueExport((dir_ / "Office.rtf").string(), kFormatRTF);
    platform::inject::command(kWindow, platform::kCommandCancel);
    AppCommandHandler(platform::fourCharCode("EXPO"), 0, 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Office.rtf"));
}

} // namespace
