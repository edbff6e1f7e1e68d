// Fixture of the main-window tests: the model fixture with the desktop program started offscreen
// (main window, palettes, drawer) from a preferences file in a temporary folder, and everything
// it opened closed again afterwards.
#pragma once

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "persist/undo.h"
#include "shell/mainwindow.h"
#include "platform/injector.h"
#include "shell/eventpump.h"
#include "shell/startup.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

class DesktopStartedTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        EventPump_Reset();
        platform::inject::reset();
        dir = std::make_unique<TestDir>("desktop");
        std::ofstream(dir->path() / "QRVLpref.txt") << "G_unLen\t0\nG_windw\t\nG_winsw\t\n";
        ASSERT_EQ(SetPrefFolder(dir->path().string()), noErr);
        std::string why;
        ASSERT_EQ(Startup_Desktop((dir->path() / "undo").string(), "", &why), 0);
    }
    void TearDown() override {
        platform::inject::reset();
        CloseWindows();
        Undo_Reset();
        ModelTest::TearDown();
        dir.reset();
    }
    std::unique_ptr<TestDir> dir;
};
