// Fixture of the settings-dialog tests: the element-dialog fixture with a preferences folder of
// its own holding a copy of the shipped preferences file, so that what a dialog writes can be
// read back as the next start reads it.
#pragma once

#include "../support/test_tempdir.h"
#include "elemdlg_fixture.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

class SettingsDlgTest : public ElemDlgTest {
protected:
    void SetUp() override {
        ElemDlgTest::SetUp();
        dir_ = std::make_unique<TestDir>("settingsdlg");
        std::filesystem::copy_file(std::filesystem::path(QRV_SOURCE_DIR) / "resources" / kPrefFileName,
                                   dir_->path() / kPrefFileName);
        ASSERT_EQ(SetPrefFolder(dir_->path().string()), noErr);
    }
    void TearDown() override {
        ResetPrefs();
        dir_.reset();
        ElemDlgTest::TearDown();
    }
    std::string PrefFile() const {
        std::ifstream in(dir_->path() / kPrefFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WritePrefFile(const std::string &bytes) const {
        std::ofstream(dir_->path() / kPrefFileName, std::ios::binary | std::ios::trunc) << bytes;
    }
    static std::string Pref(const char *key) {
        char value[kPrefValueSize] = "";
        return GetPrefString(key, value) == noErr ? std::string(value) : std::string("(missing)");
    }
    std::unique_ptr<TestDir> dir_;
};
