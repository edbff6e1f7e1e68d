// Helpers shared by the photometric reader and converter tests: fixture paths, small files written
// on the fly into a folder of the test process's own, and a writer of minimal EULUMDAT files.
#pragma once

#include "../support/test_tempdir.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

inline std::string photFixture(const char *name) {
    return std::string(QRV_TEST_DATA_DIR) + "/photometry/" + name;
}

// A temporary folder of this test process (named at random, so concurrent runs of the suite never
// share it), removed when the process ends.
inline const std::filesystem::path &photTempDir() {
    static TestDir dir("photometry");
    return dir.path();
}

// Writes text to a file of that name in photTempDir() and returns its path.
inline std::string photTempFile(const std::string &name, const std::string &text) {
    const std::string path = (photTempDir() / name).string();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    return path;
}

// A EULUMDAT file symmetric about the vertical axis (Ityp 1, Isym 1): one C-plane, the gamma
// angles and intensities given, one lamp set of `lamps` lamps and `flux` lumens (a negative lamp
// count marks absolute photometry), and the conversion factor.
inline std::string ldtRotational(const std::vector<double> &gammas,
                                 const std::vector<std::string> &intensities, const std::string &lamps = "1",
                                 const std::string &flux = "1000", const std::string &factor = "1") {
    std::string t = "Maker\n1\n1\n1\n0\n" + std::to_string(gammas.size()) + "\n5\nRN\nName\nNo\nf.ldt\nd\n";
    for (const char *v : {"100", "0", "50", "90", "0", "0", "0", "0", "0", "100", "80"})
        t += std::string(v) + "\n";
    t += factor + "\n0\n1\n" + lamps + "\nLED\n" + flux + "\n840\n1B\n20\n";
    for (int i = 0; i < 10; ++i)
        t += "0.5\n";
    t += "0\n";
    for (double g : gammas)
        t += std::to_string(g) + "\n";
    for (const std::string &v : intensities)
        t += v + "\n";
    return t;
}
