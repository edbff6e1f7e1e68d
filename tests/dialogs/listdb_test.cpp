// Every list and table of the interface, opened in its own dialog, heads each of its columns with a
// name: no heading is the bare column number the list falls back to for a column without one. A
// heading that is a value (the C angle of a candela table column) reads as that value ("C 10°").
#include "dialogs/listdb.h"

#include "../shell/desktop_started.h"
#include "calc/sitedlg.h"
#include "catalogue/sorgmgr.h"
#include "dialogs/layerdlg.h"
#include "dialogs/sorgdlg.h"
#include "dialogs/viewsdlg.h"
#include "elementi/sources.h"
#include "photometry/catalogue.h"
#include "platform/injector.h"
#include "platform/windows.h"
#include "report/exportdlg.h"
#include "results/glaredlg.h"
#include "shell/appinfo.h"
#include "shell/globals.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "tunnel/tunneldlg.h"
#include "wizards/areadlg.h"
#include "wizards/ciedlg.h"
#include "wizards/sweeplist.h"
#include "wizards/roaddlg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::controlID;
using platform::ControlID;

// A heading that only numbers its column, or none.
bool bareNumber(const std::string &title) {
    return title.find_first_not_of(" 0123456789") == std::string::npos;
}

class ListHeadingsTest : public DesktopPrefsTest {
protected:
    void SetUp() override {
        DesktopPrefsTest::SetUp();
        // The demonstration catalogue and the lamp database of the shipped data, so that the
        // catalogue lists have rows.
        const fs::path data = fs::path(QRV_SOURCE_DIR) / "resources" / "data";
        fs::create_directories(dir->path() / "Lum");
        fs::copy_file(data / "catalogues" / "Demonstration.srg", dir->path() / "Lum" / "cat.srg");
        fs::copy_file(data / "lamps.txt", dir->path() / "lamps.txt");
        std::strcpy(SorgDirC, "Lum/");
        ASSERT_EQ(SetPrefString("F_sgnam", "cat.srg"), noErr);
        ASSERT_EQ(SetPrefString("F_bulbs", "lamps.txt"), noErr);
        ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
        std::strcpy(Sorg[0].CATname, "cat.srg");
    }
    void TearDown() override {
        SorgDirC[0] = '\0';
        DesktopPrefsTest::TearDown();
    }
};

struct ListCase {
    const char *window;
    std::vector<ControlID> lists;
    std::function<void()> open;
};

TEST_F(ListHeadingsTest, EveryColumnOfEveryListIsNamed) {
    const ListCase cases[] = {
        {"layers", {controlID("list", 8)}, [] { LayerDlg(); }},
        {"views", {controlID("list", 8)}, [] { ViewDlg(); }},
        {"citta", {controlID("list", 4)}, [] { (void)CityDlg(); }},
        {"export", {controlID("list", 26)}, [] { (void)ExportDlg(); }},
        {"sorg", {controlID("list", 8)}, [] { (void)SorgDlg(); }},
        {"ROAD", {controlID("list", 13)}, [] { (void)RoadDlg(); }},
        {"AREA", {controlID("list", 8)}, [] { (void)AREAdlg("cat.srg"); }},
        {"CIE", {controlID("list", 8)}, [] { (void)CIE_dlg("cat.srg"); }},
        {"tunnelDlg", {controlID("tPRf", 35)}, [] { (void)TunnelDlg(); }},
        {"sorgmgr",
         {controlID("list", 5), controlID("lamp", 20), controlID("cand", 28)},
         [] { (void)SorgMgr(); }},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.window);
        bool opened = false;
        std::vector<std::vector<std::string>> headings;
        platform::inject::look(c.window, [&](platform::WindowRef w) {
            opened = true;
            for (const ControlID &list : c.lists) {
                std::vector<std::string> titles;
                for (int32_t k = 0; k < platform::listColumnCount(w, list); ++k)
                    titles.push_back(platform::listColumnTitle(w, list, k));
                headings.push_back(titles);
            }
        });
        platform::inject::command(c.window, platform::kCommandCancel);
        c.open();
        platform::inject::reset();
        EXPECT_TRUE(opened) << "the dialog did not open";
        for (std::size_t k = 0; k < headings.size(); ++k) {
            SCOPED_TRACE(platform::fourCharText(c.lists[k].signature));
            EXPECT_FALSE(headings[k].empty()) << "a list without columns";
            for (const std::string &title : headings[k])
                EXPECT_FALSE(bareNumber(title)) << "a column headed \"" << title << "\"";
        }
    }
}

// Lists of dialogs that open only on results (a calculated face, a road sweep), set up as their
// dialogs set them up.
TEST_F(ListHeadingsTest, TheGlareListIsNamed) {
    const struct {
        const char *window;
        ControlID list;
        void (*init)(platform::WindowRef);
    } cases[] = {
        {"glare", controlID("list", 3), GlareDlg_InitDBControl},
        // Set up before it is ever shown: the column width limits hold a width the hidden
        // header cannot take.
        {"road_optim", controlID("list", 13), RoadOptim_InitDBControl},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        platform::WindowRef w = platform::createWindow(c.window);
        ASSERT_NE(w, nullptr);
        c.init(w);
        EXPECT_GT(platform::listColumnCount(w, c.list), 0);
        for (int32_t k = 0; k < platform::listColumnCount(w, c.list); ++k)
            EXPECT_FALSE(bareNumber(platform::listColumnTitle(w, c.list, k))) << k;
        platform::disposeWindow(w);
    }
}

// The candela table's columns read as angles: gamma, then the planes' C angles.
TEST_F(ListHeadingsTest, TheCandelaTableIsHeadedByItsAngles) {
    std::vector<std::string> titles;
    platform::inject::look("sorgmgr", [&](platform::WindowRef w) {
        const ControlID cand = controlID("cand", 28);
        for (int32_t k = 0; k < platform::listColumnCount(w, cand); ++k)
            titles.push_back(platform::listColumnTitle(w, cand, k));
    });
    platform::inject::command("sorgmgr", platform::kCommandCancel);
    (void)SorgMgr();
    ASSERT_EQ(titles.size(), 37u);
    EXPECT_EQ(titles[0], "\u03b3");
    EXPECT_EQ(titles[1], "C 0\u00b0");
    EXPECT_EQ(titles[2], "C 10\u00b0");
    EXPECT_EQ(titles[36], "C 350\u00b0");
}

} // namespace
