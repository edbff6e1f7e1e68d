// Fixtures of the main-window tests: the model fixture with a preferences file in a temporary
// folder, and with the desktop program started offscreen from it (main window, palettes, drawer);
// everything a test opened is closed again afterwards.
#pragma once

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "persist/undo.h"
#include "shell/mainwindow.h"
#include "platform/injector.h"
#include "platform/mainwindow.h"
#include "shell/eventpump.h"
#include "shell/startup.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

// The model fixture with a preferences file of its own in a temporary folder and the undo folder
// named in it, the desktop program not started yet; everything the test opened is closed again.
class DesktopPrefsTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        EventPump_Reset();
        platform::inject::reset();
        dir = std::make_unique<TestDir>("desktop");
        std::ofstream(dir->path() / "QRVLpref.txt") << "G_unLen\t0\nG_windw\t\nG_winsw\t\n";
        ASSERT_EQ(SetPrefFolder(dir->path().string()), noErr);
        undoDir = (dir->path() / "undo").string();
    }
    void TearDown() override {
        platform::inject::reset();
        CloseWindows();
        Undo_Reset();
        ModelTest::TearDown();
        dir.reset();
    }
    // Applies the queued steps and drops what the window reported, without waiting.
    static void drain() {
        platform::MainEvent e;
        while (platform::takeMainEvent(&e, false)) {
        }
    }
    std::unique_ptr<TestDir> dir;
    std::string undoDir;
};

class DesktopStartedTest : public DesktopPrefsTest {
protected:
    void SetUp() override {
        DesktopPrefsTest::SetUp();
        std::string why;
        ASSERT_EQ(Startup_Desktop(undoDir, "", &why), 0);
    }
};
