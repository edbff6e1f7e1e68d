// Test fixture of the report writer: a fresh model (the model fixture's builders), a fresh
// application folder with its own preferences, English interface texts, the fragment table
// built, a fixed clock, and helpers to read what a report wrote.
#pragma once

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "dialogs/dialogframe.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "platform/windows.h"
#include "report/placeholders.h"
#include "report/reportsettings.h"
#include "report/rtf.h"
#include "shell/navdialogs_testhooks.h"
#include "support/prefs.h"
#include "view/view.h"

#include <gtest/gtest.h>

#include <cctype>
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

// The first numbered string key of the report's texts ("ExpoL2N10", "ColorL1N5" ...) in text; ""
// when there is none.
inline std::string FirstStringKey(const std::string &text) {
    const auto digits = [&text](std::size_t p) {
        while (p < text.size() && text[p] >= '0' && text[p] <= '9')
            ++p;
        return p;
    };
    for (const std::string stem : {"Expo", "Color", "Layer", "Spettro"}) {
        for (std::size_t at = text.find(stem); at != std::string::npos; at = text.find(stem, at + 1)) {
            const std::size_t l = at + stem.size();
            if (l >= text.size() || text[l] != 'L') continue;
            const std::size_t n = digits(l + 1);
            if (n == l + 1 || n >= text.size() || text[n] != 'N') continue;
            const std::size_t end = digits(n + 1);
            if (end > n + 1) return text.substr(at, end - at);
        }
    }
    return {};
}

// The first unit placeholder of the strings tables ("&m2", "&cm", "&m" before a blank or a
// separator) left in text; "" when there is none.
inline std::string FirstUnitPlaceholder(const std::string &text) {
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        const std::string rest = text.substr(at + 1, 2);
        if (rest == "m2" || rest == "cm") return "&" + rest;
        if (!rest.empty() && rest[0] == 'm' &&
            (rest.size() == 1 || !std::isalpha(static_cast<unsigned char>(rest[1]))))
            return "&m";
    }
    return {};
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

// A report made as the desktop makes it (menus, dialogs, the views' ports): the injector, the
// dialog frame, the navigation dialogs and the report settings start and end afresh.
class ReportDesktopTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        platform::inject::reset();
        DialogFrame_Reset();
        NavTest_Reset();
        ReportSettings_Reset();
    }
    void TearDown() override {
        platform::inject::reset();
        DialogFrame_Reset();
        NavTest_Reset();
        platform::processEvents();
        ReportTest::TearDown();
    }
    // The main view drawn in mode `view` as the designer last saw it: its picture is the cached one.
    static void ShowMainView(int32_t view) {
        View = view;
        platform::RasterCanvas canvas(thePort3D.vRect.right - thePort3D.vRect.left,
                                      thePort3D.vRect.bottom - thePort3D.vRect.top);
        platform::CurrentCanvasScope scope(canvas);
        DrawView(View, 1);
    }
};
