// Test fixture for the service files and the site: a fresh application folder with its own
// preferences file, the places index, the site records, the alerts and the file dialogs reset
// before and after each test, and a builder for places files.
#pragma once

#include "shell/reset.h"
#include "../support/test_tempdir.h"

#include "calc/site.h"
#include "persist/servfiles.h"
#include "shell/alerts.h"
#include "shell/navdialogs_testhooks.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

class ServFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        temp_ = std::make_unique<TestDir>("serv");
        dir_ = temp_->path();
        ASSERT_EQ(SetPrefFolder(dir_.string()), noErr);
        writeFile(kPrefFileName, "G_unLen\t0\n");
    }
    void TearDown() override {
        ResetProgramState();
        temp_.reset();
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
    void setPref(const char *key, const char *value) { ASSERT_EQ(SetPrefString(key, value), noErr); }
    std::string pref(const char *key) const {
        char value[kPrefValueSize] = "<none>";
        GetPrefString(key, value);
        return value;
    }

    // One city record: name line, latitude line, and per month a line not read, the direct and
    // the diffuse values. direct[k] and diffuse[k] are value k + 1 of every month, plus month - 1
    // on the direct line so that months tell apart.
    static std::string cityRecord(const std::string &name, const std::string &latitude,
                                  const std::array<double, 12> &direct, const std::array<double, 12> &diffuse,
                                  const char *eol = "\r") {
        std::string s = name + "\t\tnot read" + eol + latitude + "\tnot read either" + eol;
        for (int m = 1; m <= 12; ++m) {
            s += "month " + std::to_string(m) + eol;
            for (int k = 0; k < 12; ++k)
                s += (k ? "\t" : "") + number(direct[k] + (m - 1));
            s += eol;
            for (int k = 0; k < 12; ++k)
                s += (k ? "\t" : "") + number(diffuse[k]);
            s += eol;
        }
        return s;
    }
    // A record whose direct value k + 1 is base + 10 k and diffuse value k + 1 is base / 2 + k.
    static std::string simpleRecord(const std::string &name, double latitude, double base,
                                    const char *eol = "\r") {
        std::array<double, 12> direct{};
        std::array<double, 12> diffuse{};
        for (int k = 0; k < 12; ++k) {
            direct[k] = base + 10.0 * k;
            diffuse[k] = base / 2.0 + k;
        }
        return cityRecord(name, number(latitude), direct, diffuse, eol);
    }
    // Two decimals with '.', whatever the C library's locale.
    static std::string number(double v) {
        char text[32];
        const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
        return std::string(text, r.ptr);
    }

    std::unique_ptr<TestDir> temp_;
    std::filesystem::path dir_;
};
