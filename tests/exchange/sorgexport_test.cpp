// The project's luminaires as a catalogue: each model once in project order, names compared byte
// for byte, the file reads back through the catalogue reader, and a failed save is reported.
#include "exchange/sorgexport.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"

#include "exchange/exportdispatch.h"
#include "photometry/catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Fills the project with luminaires that differ in model name and in one intensity value, exports
// them, and examines the result both as raw bytes and through the catalogue reader. The value
// works as a tag: after reading back, it tells which of several luminaires with the same name
// supplied the record. File sizes stand in for record counts, since a catalogue is expected to be
// one header plus a fixed size per model. Output goes to the fixture's own temporary directory.
class SorgExportTest : public ModelTest {
protected:
    int32_t luminaire(const char *model, float peak) {
        const int32_t s = MakeSorg(1);
        std::snprintf(Sorg[s].model, sizeof Sorg[s].model, "%s", model);
        if (float *row = Sorg_Row(&Sorg[s], 0)) row[0] = peak;
        return s;
    }
    // A file that cannot be opened yields an empty string, so a missing export shows up as a size
    // mismatch in the callers.
    std::string bytes(const std::string &path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    TestDir dir{"sorgexport"};
};

TEST_F(SorgExportTest, EachModelOnceInProjectOrderAndReadBack) {
    // Four luminaires but two models: the later Downlights carry 300 and 400, so reading back 100
    // proves that the first one was kept.
    luminaire("Downlight", 100.0f);
    luminaire("Batten", 200.0f);
    luminaire("Downlight", 300.0f);
    luminaire("Downlight", 400.0f);
    const std::string path = (dir.path() / "project.srg").string();
    ASSERT_EQ(ExportTo(path, kFormatSORG), noErr);
    const std::string file = bytes(path);
    ASSERT_EQ(file.size(), kCatalogueHeaderSize + 2 * kCatalogueRecordSize);
    EXPECT_EQ(file[0], 1);
    // Bytes 1 and 2 are left unchecked; from byte 3 to the end of the header there are only
    // dashes.
    EXPECT_EQ(file.substr(3, kCatalogueHeaderSize - 3), std::string(kCatalogueHeaderSize - 3, '-'));

    // The catalogue reader takes it: the first luminaire of each model, in project order.
    int32_t recordSize = 0;
    EXPECT_GT(CheckSorgCatalogResFork(path.c_str(), &recordSize), 0);
    const struct {
        int32_t index;
        const char *model;
        float peak;
    } expected[] = {{0, "Downlight", 100.0f}, {1, "Batten", 200.0f}};
    for (const auto &e : expected) {
        SORG s;
        ASSERT_EQ(Sorg_Init(&s), 1);
        ASSERT_EQ(Sorg_LoadFile(path.c_str(), "project.srg", e.index, &s), noErr) << e.model;
        EXPECT_STREQ(s.model, e.model);
        ASSERT_NE(Sorg_Row(&s, 0), nullptr);
        EXPECT_EQ(Sorg_Row(&s, 0)[0], e.peak);
        Sorg_Flush(&s);
    }
}

TEST_F(SorgExportTest, NamesDifferingInCaseAreTwoModelsAndNoLuminairesGiveTheHeader) {
    // This export must come before the first luminaire is made, while the project has none.
    const std::string empty = (dir.path() / "empty.srg").string();
    ASSERT_EQ(ExportSorgCatalog(empty), noErr);
    EXPECT_EQ(bytes(empty).size(), kCatalogueHeaderSize);

    luminaire("Spot", 1.0f);
    luminaire("SPOT", 2.0f);
    const std::string path = (dir.path() / "case.srg").string();
    ASSERT_EQ(ExportSorgCatalog(path), noErr);
    EXPECT_EQ(bytes(path).size(), kCatalogueHeaderSize + 2 * kCatalogueRecordSize);
}

TEST_F(SorgExportTest, AFailedSaveIsReportedAndWritesNothing) {
    luminaire("Spot", 1.0f);
    // A folder is never replaced by a file.
    const std::filesystem::path folder = dir.path() / "taken.srg";
    // The subfolder makes the target non-empty, and its survival shows that the failed save left
    // the folder's contents alone.
    std::filesystem::create_directories(folder / "inside");
    EXPECT_NE(ExportSorgCatalog(folder.string()), noErr);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    // Here the parent folder does not exist, a second way for the save to fail.
    EXPECT_NE(ExportSorgCatalog((dir.path() / "missing" / "x.srg").string()), noErr);
}

} // namespace
