// Helpers shared by the photometric reader and converter tests: fixture paths and small files
// written on the fly.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

inline std::string photFixture(const char *name) {
    return std::string(QRV_TEST_DATA_DIR) + "/photometry/" + name;
}

// Writes text to a fresh file in the test's temporary folder and returns its path.
inline std::string photTempFile(const std::string &name, const std::string &text) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "qrv-photometry";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}
