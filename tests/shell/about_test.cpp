// The about box's figures (luminaires with their mirror copies, power, patches) and its window,
// the start wizard's choices and its check box, and the help book found and opened in the browser.
#include "shell/about.h"
#include "shell/startwiz.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogframe.h"
#include "platform/appfolder.h"
#include "platform/browser.h"
#include "platform/injector.h"
#include "platform/windows.h"
#include "shell/navdialogs_testhooks.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

class AboutTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        NavTest_Reset();
        dir = std::make_unique<TestDir>("about");
        std::ofstream(dir->path() / "QRVLpref.txt") << "G_unLen\t0\n";
        ASSERT_EQ(SetPrefFolder(dir->path().string()), noErr);
        const char *old = std::getenv(platform::kAppFolderVariable);
        saved = old != nullptr ? old : "";
        hadFolder = old != nullptr;
        setenv(platform::kAppFolderVariable, dir->path().c_str(), 1);
        platform::inject::recordBrowser(true);
    }
    void TearDown() override {
        if (hadFolder)
            setenv(platform::kAppFolderVariable, saved.c_str(), 1);
        else
            unsetenv(platform::kAppFolderVariable);
        platform::inject::recordBrowser(false);
        platform::inject::reset();
        NavTest_Reset();
        ModelTest::TearDown();
        dir.reset();
    }
    std::string Pref(const char *key) {
        char value[kPrefValueSize] = "";
        GetPrefString(key, value);
        return value;
    }

    std::unique_ptr<TestDir> dir;
    std::string saved;
    bool hadFolder = false;
};

TEST_F(AboutTest, TheFiguresCountTheMirrorCopies) {
    FaceMaskDim = -1;
    EXPECT_EQ(AboutLuminaireText(), "0 / 0.00kW");
    EXPECT_EQ(AboutPatchText(), std::to_string(NMini));
    // One 100 W luminaire mirrored in x and in y: four luminaires, and three copies of six patches.
    const int32_t s = MakeSorg(0);
    Sorg[s].Ewtot = 100;
    Sorg[s].sym = 3;
    EXPECT_EQ(AboutLuminaireText(), "4 / 0.40kW");
    EXPECT_EQ(AboutPatchText(), std::to_string(NMini + 18));
    Sorg[s].sym = 1;
    EXPECT_EQ(AboutLuminaireText(), "2 / 0.20kW");
}

TEST_F(AboutTest, TheAboutBoxShowsTheFiguresAndClosesWithItsCloseBox) {
    std::string luminaires, version;
    platform::inject::look("about", [&](platform::WindowRef w) {
        luminaires = platform::controlText(w, platform::controlID("info", 4));
        version = platform::controlText(w, platform::controlID("info", 3));
    });
    // A command does not close it.
    platform::inject::command("about", platform::kCommandOK);
    platform::inject::look("about", [](platform::WindowRef w) { EXPECT_TRUE(platform::windowVisible(w)); });
    platform::inject::closeBox("about");
    AboutDlg();
    EXPECT_EQ(luminaires, AboutLuminaireText());
    EXPECT_EQ(version.rfind("vers. ", 0), 0u);
    EXPECT_EQ(platform::inject::pending(), 0);
}

TEST_F(AboutTest, TheWizardKeepsItsCheckBoxAndCarriesOutTheChoice) {
    // Quit with the check box on: not shown at the next start.
    platform::inject::choose("wizard", platform::controlID("show", 1), 1);
    platform::inject::command("wizard", platform::fourCharCode("not!"));
    EXPECT_EQ(WizardDlg(), 2);
    EXPECT_EQ(Pref("G_wizar"), "0");
    EXPECT_EQ(StartWizardIfWanted(), 0);
    // A new project with the check box off: shown again.
    platform::inject::command("wizard", platform::fourCharCode("new_"));
    EXPECT_EQ(WizardDlg(), 3);
    EXPECT_EQ(Pref("G_wizar"), "1");
    // Open, with the file dialog cancelled: nothing is opened, the model stays.
    MakeSquareFace(0, 0, 100);
    NavTest_QueueOpen("");
    platform::inject::command("wizard", platform::fourCharCode("open"));
    EXPECT_EQ(WizardDlg(), 0);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NavTest_Asked(), std::vector<std::string>{"open"});
    EXPECT_EQ(platform::inject::pending(), 0);
}

TEST_F(AboutTest, TheHelpBookOpensInTheBrowserWhenItShips) {
    EXPECT_EQ(RegisterMyHelpBook(), -43);
    EXPECT_FALSE(ShowHelpBook());
    std::filesystem::create_directories(dir->path() / "data/help");
    std::ofstream(dir->path() / "data/help/index.html") << "<html></html>";
    EXPECT_EQ(RegisterMyHelpBook(), 0);
    EXPECT_TRUE(ShowHelpBook());
    const std::vector<std::string> urls = platform::inject::browsedUrls();
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].rfind("file://", 0), 0u);
    EXPECT_NE(urls[0].find("data/help/index.html"), std::string::npos);
}

} // namespace
