// Test fixture of the report writer: a fresh model (the model fixture's builders), a fresh
// application folder with its own preferences, English interface texts, the fragment table
// built, a fixed clock, and helpers to read what a report wrote.
#pragma once

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "platform/localized.h"
#include "report/placeholders.h"
#include "report/reportsettings.h"
#include "report/rtf.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

// Opening minus closing braces of an RTF text that are not escaped; 0 for a balanced document.
inline int RtfBraceDepth(const std::string &rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
    }
    return depth;
}

class ReportTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setLanguage(platform::Language::English);
        temp_ = std::make_unique<TestDir>("report");
        dir_ = temp_->path();
        ASSERT_EQ(SetPrefFolder(dir_.string()), noErr);
        writeFile(kPrefFileName, "G_unLen\t0\nF_sumry\tsummary.txt\nF_sgdir\tcat/\nF_sgnam\tHouse\n"
                                 "L2val01\t0\nL2val02\t1\n");
        RTFfragmentsInit();
        expLanguage = 0;
        ReportClock_Set(1767225600); // 2026-01-01 00:00 UTC
    }
    void TearDown() override {
        ReportClock_Set(0);
        platform::resetLocalizedStrings();
        temp_.reset();
        ModelTest::TearDown();
    }
    void writeFile(const std::filesystem::path &relative, const std::string &bytes) {
        const std::filesystem::path p = dir_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string readFile(const std::filesystem::path &relative) const {
        std::ifstream in(dir_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int count(const std::string &text, const std::string &piece) {
        int n = 0;
        for (std::size_t at = text.find(piece); at != std::string::npos;
             at = text.find(piece, at + piece.size()))
            ++n;
        return n;
    }
    static int braceDepth(const std::string &rtf) { return RtfBraceDepth(rtf); }
    std::unique_ptr<TestDir> temp_;
    std::filesystem::path dir_;
};
