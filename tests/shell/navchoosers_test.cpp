// The choosers of catalogues, luminaires, pictures and tables: where they start, which files they
// take, the names they propose, and what a cancel gives.
#include "shell/navdialogs_testhooks.h"

#include "../persist/servfile_fixture.h"
#include "shell/appinfo.h"

#include <cstring>

namespace {

class NavChoosersTest : public ServFileTest {
protected:
    void SetUp() override {
        ServFileTest::SetUp();
        std::snprintf(SorgDirC, sizeof SorgDirC, "%s", "Lum/");
        std::snprintf(PICT_SorgLibC, sizeof PICT_SorgLibC, "%s", "Pictures/");
        std::filesystem::create_directories(dir_ / "Lum" / "sub");
        std::filesystem::create_directories(dir_ / "Lum" / "Pictures" / "cat");
    }
    std::string folder(const char *relative) const { return (dir_ / relative).string(); }
};

TEST_F(NavChoosersTest, TheCatalogueChoosersStartInTheCataloguesFolder) {
    std::string file;
    setPref("F_sgnam", "sub/cat.srg");
    NavTest_Queue("Nav_SMopen", "");
    EXPECT_EQ(Nav_SMopen(&file), 0);
    setPref("F_sgnam", "cat.srg");
    NavTest_Queue("Nav_SMpict", "");
    EXPECT_EQ(Nav_SMpict(&file), 0);
    setPref("F_sgnam", "none/cat.srg"); // a folder that is not there: the catalogue folder
    NavTest_Queue("Nav_SMopen", "");
    EXPECT_EQ(Nav_SMopen(&file), 0);
    const std::vector<std::string> asked = {"Nav_SMopen:" + folder("Lum/sub"),
                                            "Nav_SMpict:" + folder("Lum/Pictures/cat"),
                                            "Nav_SMopen:" + folder("Lum/")};
    EXPECT_EQ(NavTest_Asked(), asked);
}

TEST_F(NavChoosersTest, OnlyACatalogueOpensAsOne) {
    struct Case {
        const char *name;
        int32_t result;
        uint32_t kind;
    };
    for (const Case &c : {Case{"a.srg", 1, FourCharCode("SORG")}, Case{"b.TXC", 1, FourCharCode("TEXC")},
                          Case{"c.txt", 0, 0}}) {
        std::string file;
        NavTest_Queue("Nav_SMopen", folder(c.name));
        EXPECT_EQ(Nav_SMopen(&file), c.result) << c.name;
        EXPECT_EQ(fType2load, c.kind) << c.name;
        EXPECT_EQ(file, c.result ? folder(c.name) : std::string()) << c.name;
    }
}

TEST_F(NavChoosersTest, TheLuminaireExportNameIsCutAfterThirtyCharacters) {
    const std::string thirty(30, 'x');
    EXPECT_EQ(Nav_SMexportName(thirty), thirty);
    EXPECT_EQ(Nav_SMexportName(thirty + "y"), thirty);
    EXPECT_EQ(Nav_SMexportName(std::string(29, 'a') + "\xC3\xA8" + "b"), std::string(29, 'a') + "\xC3\xA8");
    // No literal dots for the cut, no folder separators, no blank or dot at the end.
    EXPECT_EQ(Nav_SMexportName("ACME LIGHTING LTD - TRF-600-2X28W T5"), "ACME LIGHTING LTD - TRF-600-2X");
    EXPECT_EQ(Nav_SMexportName("A/B: 2x28W. "), "A-B- 2x28W");
    std::string file;
    NavTest_Queue("Nav_SMexport", "");
    EXPECT_EQ(Nav_SMexport(thirty + "y", &file), 1);
    EXPECT_EQ(NavTest_LastProposedName(), thirty);
    EXPECT_EQ(fType2save, FourCharCode("PDF ")) << "the format the pop-up shows first";
    NavTest_Queue("Nav_SMexport", folder("l.pdf"));
    EXPECT_EQ(Nav_SMexport("l", &file), 0);
    EXPECT_FALSE(std::filesystem::exists(folder("l.pdf"))) << "the writer creates the file";
}

// A save chooser of a fixed kind adds its extension to a name typed without one; one with a format
// pop-up adds the extension of the format picked. A name with an extension keeps it.
TEST_F(NavChoosersTest, ANameTypedWithoutAnExtensionGetsTheOneOfItsKind) {
    std::string file;
    NavTest_Queue("Nav_SMnew", folder("Lum/new"));
    ASSERT_EQ(Nav_SMnew(&file), 1);
    EXPECT_EQ(file, folder("Lum/new.srg"));
    NavTest_Queue("Nav_CIEtableSave", folder("table"));
    ASSERT_EQ(Nav_CIEtableSave(&file), 1);
    EXPECT_EQ(file, folder("table.txt"));
    NavTest_Queue("Nav_RoadOptimExpo", folder("sweep"));
    ASSERT_EQ(Nav_RoadOptimExpo(&file), noErr);
    EXPECT_EQ(file, folder("sweep.txt"));
    NavTest_Queue("Nav_RoadOptimExpo", folder("sweep.csv"));
    ASSERT_EQ(Nav_RoadOptimExpo(&file), noErr);
    EXPECT_EQ(file, folder("sweep.csv"));
    NavTest_Queue("Nav_SMexport", folder("lum"), FourCharCode("IES "));
    ASSERT_EQ(Nav_SMexport("l", &file), 0);
    EXPECT_EQ(file, folder("lum.ies"));
    // A luminaire's name with dots of its own still gets the extension of the format written.
    NavTest_Queue("Nav_SMexport", folder("TRF-600 T5.2"), FourCharCode("PDF "));
    ASSERT_EQ(Nav_SMexport("l", &file), 0);
    EXPECT_EQ(file, folder("TRF-600 T5.2.pdf"));
    NavTest_Queue("Nav_SMexport", folder("lum.PDF"), FourCharCode("PDF "));
    ASSERT_EQ(Nav_SMexport("l", &file), 0);
    EXPECT_EQ(file, folder("lum.PDF"));
    NavTest_Queue("Nav_SMexportCat", folder("cat"));
    ASSERT_EQ(Nav_SMexportCat(&file), 1);
    EXPECT_EQ(file, folder("cat.txc"));
}

TEST_F(NavChoosersTest, CancelledChoosersGiveNothing) {
    std::string file;
    NavTest_Queue("Nav_RoadOptimExpo", "");
    EXPECT_EQ(Nav_RoadOptimExpo(&file), userCanceledErr);
    NavTest_Queue("Nav_CIEtableSave", folder("t.txt"));
    EXPECT_EQ(Nav_CIEtableSave(&file), 1);
    EXPECT_EQ(NavTest_LastProposedName(), "table.txt");
    EXPECT_FALSE(std::filesystem::exists(folder("t.txt")));
    // A folder chosen, then the dialog cancelled: the second run gives nothing.
    std::string chosen;
    NavTest_QueueFolder(folder("Lum"));
    EXPECT_EQ(NavStdGetFolder(&chosen, "Message36"), 1);
    chosen.clear();
    NavTest_QueueFolder("");
    EXPECT_EQ(NavStdGetFolder(&chosen, "Message36"), 0);
    EXPECT_TRUE(chosen.empty());
    // Nobody to answer: the platform's chooser cancels.
    EXPECT_EQ(Nav_OpenImage(&file), 0);
}

} // namespace
