// Loading a photometric file of any kind and the report block of the headless command.
#include "photometry/photfile.h"

#include "phot_testing.h"
#include "photometry/eulumdat.h"
#include "photometry/ies.h"
#include "photometry/photalert.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

class PhotFileTest : public ::testing::Test {
protected:
    void SetUp() override { Photometry_Reset(); }
    void TearDown() override { Photometry_Reset(); }
};

// The keys of a report block in order, and the value of one key.
std::vector<std::string> keysOf(const std::string &block) {
    std::vector<std::string> keys;
    std::size_t at = 0;
    while (at < block.size()) {
        const std::size_t end = block.find('\n', at);
        const std::string line = block.substr(at, end - at);
        at = end + 1;
        if (line.empty()) break;
        keys.push_back(line.substr(0, line.find(':')));
    }
    return keys;
}

std::string valueOf(const std::string &block, const std::string &key) {
    const std::size_t at = block.find(key + ": ");
    if (at == std::string::npos) return "";
    const std::size_t b = at + key.size() + 2;
    return block.substr(b, block.find('\n', b) - b);
}

TEST_F(PhotFileTest, KindBySuffixInAnyCase) {
    const struct {
        const char *name;
        PhotFileKind kind;
    } cases[] = {{"a.ies", kPhotFileIES},     {"A.IES", kPhotFileIES},  {"b.TmL", kPhotFileTM14},
                 {"c.ldt", kPhotFileLDT},     {"d.ELD", kPhotFileLDT},  {"e.elx", kPhotFileLDT},
                 {"f.txt", kPhotFileUnknown}, {"ies", kPhotFileUnknown}};
    for (const auto &c : cases)
        EXPECT_EQ(PhotFile_KindOfName(c.name), c.kind) << c.name;
}

TEST_F(PhotFileTest, ReportBlockOfAReadableFile) {
    int ok = 0;
    const std::string path = std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies";
    const std::string block = PhotFile_Report(path.c_str(), &ok);
    EXPECT_EQ(ok, 1);
    const std::vector<std::string> expected = {
        "file",           "format",      "lamps",         "lamp_flux_lm", "luminaire_flux_lm",
        "max_cd_per_klm", "lor_percent", "cie_flux_class"};
    EXPECT_EQ(keysOf(block), expected);
    EXPECT_EQ(block.substr(block.size() - 2), "\n\n");
    EXPECT_EQ(valueOf(block, "file"), path);
    EXPECT_EQ(valueOf(block, "format"), "IES IESNA:LM-63-2002");
    EXPECT_EQ(valueOf(block, "lamps"), "1");
    EXPECT_EQ(valueOf(block, "lamp_flux_lm"), "2000.0");
    EXPECT_NEAR(std::stod(valueOf(block, "luminaire_flux_lm")), 2000.0, 20.0); // Lambertian, 2000 lm
    EXPECT_NEAR(std::stod(valueOf(block, "max_cd_per_klm")), 318.3, 0.1);      // 636.6 cd for 2000 lm
    EXPECT_NEAR(std::stod(valueOf(block, "lor_percent")), 100.0, 1.0);
    EXPECT_EQ(valueOf(block, "cie_flux_class"), "direct");
}

TEST_F(PhotFileTest, FormatsFoundByContentAndSuffix) {
    const struct {
        const char *file;
        const char *format;
    } cases[] = {{"lm63-1986.ies", "IES LM-63-1986"},
                 {"iesna91-include.ies", "IES IESNA91"},
                 {"batten.tml", "CIBSE TM14"},
                 {"isym2.ldt", "EULUMDAT"},
                 {"upper-only.ldt", "EULUMDAT"}};
    for (const auto &c : cases) {
        int ok = 0;
        const std::string block = PhotFile_Report(photFixture(c.file).c_str(), &ok);
        EXPECT_EQ(ok, 1) << block;
        EXPECT_EQ(valueOf(block, "format"), c.format) << c.file;
    }
    // Content decides when the suffix says nothing: an IES file and a EULUMDAT file named .dat.
    PhotText t;
    ASSERT_EQ(PhotText_Load(&t, photFixture("lm63-1986.ies").c_str()), noErr);
    int ok = 0;
    EXPECT_EQ(valueOf(PhotFile_Report(photTempFile("old.dat", t.data).c_str(), &ok), "format"),
              "IES LM-63-1986");
    ASSERT_EQ(PhotText_Load(&t, photFixture("isym4.ldt").c_str()), noErr);
    EXPECT_EQ(valueOf(PhotFile_Report(photTempFile("eul.dat", t.data).c_str(), &ok), "format"), "EULUMDAT");
    EXPECT_EQ(ok, 1);
}

TEST_F(PhotFileTest, ErrorBlockNamesTheFileAndTheReason) {
    const struct {
        const char *file;
        const char *words;
    } cases[] = {{"bad-gamma-above.ies", "gamma angle 190"},
                 {"bad-isym5.ldt", "symmetry indicator 5"},
                 {"bad-text-value.ies", "\"abc\" is not a number"},
                 {"make_fixtures.py", "not an IES, TM14 or EULUMDAT file"},
                 {"missing.ies", "missing.ies does not exist"},
                 {".", "/. is not a regular file"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        int ok = 1;
        const std::string block = PhotFile_Report(photFixture(c.file).c_str(), &ok);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(keysOf(block), (std::vector<std::string>{"file", "error"}));
        EXPECT_NE(valueOf(block, "error").find(c.words), std::string::npos) << block;
        EXPECT_EQ(block.substr(block.size() - 2), "\n\n");
    }
    EXPECT_EQ(Sorg_LiveTables(), 0);
}

TEST_F(PhotFileTest, NamedPipeIsRefusedWithoutWaiting) {
    // A pipe among the files (a folder import, a command-line argument) is no photometric file;
    // opening it would wait for a writer. A helper opens it for writing if the report has not
    // come back within a minute (far longer than a refusal takes on any machine), so a reader that
    // does wait is released and the test fails instead of hanging.
    const std::string pipe = (photTempDir() / "pipe.ies").string();
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::atomic<bool> done{false}, released{false};
    std::thread release([&] {
        for (int i = 0; i < 6000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        released = true;
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    int ok = 1;
    const std::string block = PhotFile_Report(pipe.c_str(), &ok);
    const bool waitedForAWriter = released;
    done = true;
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(valueOf(block, "error"), pipe + " is not a regular file");
    EXPECT_FALSE(waitedForAWriter) << "the report waited until the pipe had a writer";
    release.join();
    std::filesystem::remove(pipe);
}

TEST_F(PhotFileTest, FailedLoadLeavesTheRecord) {
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    std::strcpy(s.model, "KEEP");
    Sorg_Row(&s, 3)[7] = 42.0f;
    std::string format, error;
    EXPECT_EQ(PhotFile_Load(photFixture("bad-truncated.ldt").c_str(), &s, &format, &error), kPhotFileUnknown);
    EXPECT_STREQ(s.model, "KEEP");
    EXPECT_EQ(Sorg_Row(&s, 3)[7], 42.0f);
    EXPECT_FALSE(error.empty());
    Sorg_Flush(&s);
}

TEST_F(PhotFileTest, FilesWhoseNumbersNoLuminaireCanHaveAreRefused) {
    // What the luminaire would be is not possible: an absolute file so dim that its scale
    // overflows, a tiny lamp flux under big intensities, a factor times intensities beyond any
    // beam, lamps times lumens beyond any luminaire. Each read "successfully" once and printed inf
    // or nan figures. The readers now refuse the lamp counts and fluxes themselves, naming the
    // field; the rest is refused once the luminaire is made.
    const std::string iesHead = "IESNA:LM-63-2002\nTILT=NONE\n";
    const std::vector<double> g = {0, 45, 90, 135, 180};
    const char *const kNotPossible = "no luminaire can have";
    const struct {
        const char *name;
        std::string text;
        const char *says;
    } cases[] = {
        {"absolute-dim.ies", iesHead + "1 -1 1 3 1 1 2 0 0 0\n1 1 10\n0 45 90\n0\n1e-40 1e-40 1e-40\n",
         kNotPossible},
        {"absolute-dim.tml",
         "CIBSE/1\n1\n2\n4 maker\n5 lamp\n6\n7\n8\n1 1 0 0 0\n1 1 10\n-1\n3 1\n0 45 90\n0\n"
         "1e-40 1e-40 1e-40\n1000 0 0 0\n",
         "line 11: lumens per lamp -1 out of range (above 0)"},
        {"absolute-dim.ldt", ldtRotational(g, {"1e-40", "1e-40", "1e-40", "0", "0"}, "-1", "1000"),
         kNotPossible},
        {"tiny-lamp.ies", iesHead + "1 1e-30 1 3 1 1 2 0 0 0\n1 1 10\n0 45 90\n0\n1e5 1e5 0\n",
         "line 3: lamp flux 1e-30 lm (1 x 1e-30) out of range"},
        {"factor.ldt", ldtRotational(g, {"1e12", "1e12", "0", "0", "0"}, "1", "1000", "1e12"), kNotPossible},
        {"many-lamps.ies", iesHead + "2147483647 1e12 1 3 1 1 2 0 0 0\n1 1 10\n0 45 90\n0\n100 50 0\n",
         "line 3: lamp count 2147483647 out of range"},
        {"many-lamps.ldt", ldtRotational(g, {"100", "50", "0", "0", "0"}, "2147483647", "2000000000"),
         "lamp count 2147483647 out of range"},
        // One huge intensity: each value within what a record holds (4.1e8 cd per 1000 lamp
        // lumens over two lamps of 5200 lm), but the luminaire would give thousands of times its
        // lamps' light. Refused in TM14 as in IES and EULUMDAT.
        {"huge-first.tml",
         "CIBSE/1\n1\n2\n4 maker\n5 lamp\n6\n7\n8\n2 1 0 0 0\n1 1 10\n5200\n3 1\n0 45 90\n0\n"
         "4294967297 200 0\n1000 0 0 0\n",
         "% of its lamps' light, at most 1000 %"},
        {"huge-first.ies", iesHead + "2 5200 1 3 1 1 2 0 0 0\n1 1 10\n0 45 90\n0\n4294967297 200 0\n",
         "% of its lamps' light, at most 1000 %"},
        {"huge-first.ldt", ldtRotational(g, {"413e6", "19", "0", "0", "0"}, "2", "10400"),
         "% of its lamps' light, at most 1000 %"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SORG s{};
        ASSERT_EQ(Sorg_Init(&s), 1);
        std::strcpy(s.model, "KEEP");
        std::string format, error;
        EXPECT_EQ(PhotFile_Load(photTempFile(c.name, c.text).c_str(), &s, &format, &error), kPhotFileUnknown);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_STREQ(s.model, "KEEP");
        Sorg_Flush(&s);
        int ok = 1;
        const std::string block = PhotFile_Report((photTempDir() / c.name).c_str(), &ok);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(block.find("nan"), std::string::npos) << block;
        EXPECT_EQ(block.find("inf"), std::string::npos) << block;
    }
    // The same files with sound numbers read, so the cases fail on their numbers alone.
    const struct {
        const char *name;
        std::string text;
    } sound[] = {
        {"absolute.ies", iesHead + "1 -1 1 3 1 1 2 0 0 0\n1 1 10\n0 45 90\n0\n100 50 0\n"},
        {"factor.ldt", ldtRotational(g, {"100", "50", "0", "0", "0"}, "1", "1000", "2")},
        {"lamps.ies", iesHead + "4 1000 1 3 1 1 2 0 0 0\n1 1 10\n0 45 90\n0\n100 50 0\n"},
    };
    for (const auto &c : sound) {
        SCOPED_TRACE(c.name);
        int ok = 0;
        const std::string block = PhotFile_Report(photTempFile(c.name, c.text).c_str(), &ok);
        EXPECT_EQ(ok, 1) << block;
    }
}

} // namespace
