// A fresh folder for one test under the system's temporary folder, named after the test and a
// random number so that concurrent runs of the suite (several checkouts on one machine) never share
// it. Removed when the object goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class TestDir {
public:
    explicit TestDir(const char *tag) {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::random_device random;
        path_ =
            std::filesystem::temp_directory_path() /
            (std::string("qrv_") + tag + "_" + (info ? info->name() : "x") + "_" + std::to_string(random()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestDir(const TestDir &) = delete;
    TestDir &operator=(const TestDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};
