// The fuzz entry points of the readers (fuzz/) in CI: every seed of each reader is replayed, then a
// small, fixed-seed budget of mutations of the seeds (bit flips, byte and range edits, numbers
// replaced by awkward ones, truncations, splices of two seeds) goes through the same entry point
// under the sanitizers. A failed invariant or a sanitizer report stops the test binary. Longer,
// coverage-guided runs are made by hand with libFuzzer (fuzz/README.md).
#include "fuzz.h"

#include "../persist/project_testing.h"
#include "../support/test_tempdir.h"

#include "persist/undo.h"
#include "photometry/photfile.h"
#include "photometry/photalert.h"
#include "photometry/sorg.h"
#include "shell/clipboard.h"
#include "support/prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Entry = int (*)(const uint8_t *, std::size_t);

constexpr uint32_t kSeed = 20240521;          // fixed: a failure reproduces
constexpr std::size_t kMutatedSeedMax = 8192; // larger seeds are replayed, not mutated (unless all are)

std::string readAll(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The seeds: files of the given folders (relative to the source tree) whose names end with one of
// the suffixes.
std::vector<std::string> seeds(std::initializer_list<const char *> folders,
                               std::initializer_list<const char *> suffixes) {
    std::vector<fs::path> paths;
    for (const char *folder : folders)
        for (const auto &entry : fs::directory_iterator(fs::path(QRV_SOURCE_DIR) / folder))
            for (const char *suffix : suffixes)
                if (entry.is_regular_file() && entry.path().string().ends_with(suffix))
                    paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end()); // the same order everywhere, so the mutations repeat
    std::vector<std::string> out;
    for (const fs::path &p : paths)
        out.push_back(readAll(p));
    return out;
}

// Edits that reach the readers' corners: awkward numbers and separators in text, any byte in
// binary data.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    std::string mutate(const std::vector<std::string> &pool, const std::string &seed) {
        std::string s = seed;
        const int edits = 1 + static_cast<int>(below(4));
        for (int k = 0; k < edits; ++k)
            edit(s, pool);
        return s;
    }

private:
    std::size_t below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }

    void edit(std::string &s, const std::vector<std::string> &pool) {
        static const char *const kTokens[] = {"-1",           "0",   "1e39", "nan",   "inf",  "-inf",
                                              "2147483647",   "-90", "360",  "1e-40", "1e12", "4294967296",
                                              "\r\n",         "\r",  "\n",   "\t",    " ",    ",",
                                              "TILT=INCLUDE", "=",   "\\"};
        const std::size_t at = below(s.size() + 1);
        switch (below(7)) {
        case 0: // flip a bit
            if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1u << below(8));
            break;
        case 1: // any byte
            if (!s.empty()) s[below(s.size())] = static_cast<char>(below(256));
            break;
        case 2: // cut a range out
            s.erase(at, 1 + below(32));
            break;
        case 3: // repeat a range
            if (!s.empty()) s.insert(at, s.substr(below(s.size()), 1 + below(64)));
            break;
        case 4: { // an awkward token in place of the number (or word) at that position
            std::size_t b = std::min(at, s.size()), e = b;
            while (b > 0 && !std::isspace(static_cast<unsigned char>(s[b - 1])))
                --b;
            while (e < s.size() && !std::isspace(static_cast<unsigned char>(s[e])))
                ++e;
            s.replace(b, e - b, kTokens[below(std::size(kTokens))]);
            break;
        }
        case 5: // cut the end off
            s.resize(at);
            break;
        default: { // the start of this input with the end of another
            const std::string &other = pool[below(pool.size())];
            s = s.substr(0, at) + other.substr(below(other.size() + 1));
            break;
        }
        }
    }

    std::mt19937 rng_;
};

void run(Entry entry, const std::vector<std::string> &pool, int mutations) {
    ASSERT_FALSE(pool.empty());
    // The empty input first, in the state a fresh process has, as libFuzzer starts every run.
    entry(nullptr, 0);
    for (const std::string &seed : pool)
        entry(reinterpret_cast<const uint8_t *>(seed.data()), seed.size());
    std::vector<std::string> small;
    for (const std::string &seed : pool)
        if (seed.size() <= kMutatedSeedMax) small.push_back(seed);
    if (small.empty()) small = pool;
    Mutator m(kSeed);
    for (int k = 0; k < mutations; ++k) {
        const std::string input = m.mutate(small, small[static_cast<std::size_t>(k) % small.size()]);
        entry(reinterpret_cast<const uint8_t *>(input.data()), input.size());
    }
    entry(nullptr, 0); // the empty file, after the others
}

class FuzzReplay : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ResetProgramState(); }
};

TEST_F(FuzzReplay, IesAndTm14) {
    run(Fuzz_IesTm14, seeds({"tests/data/photometry", "resources/samples"}, {".ies", ".tml"}), 1000);
}

TEST_F(FuzzReplay, Eulumdat) {
    run(Fuzz_Eulumdat, seeds({"tests/data/photometry", "resources/samples"}, {".ldt"}), 1000);
}

TEST_F(FuzzReplay, Catalogue) {
    // The seed is one catalogue; its mutations touch the header and the first record's bytes.
    run(Fuzz_Catalogue, seeds({"tests/data/fuzz"}, {".srg"}), 300);
}

TEST_F(FuzzReplay, TextBlock) {
    run(Fuzz_TextBlock, seeds({"tests/data/fuzz"}, {".txc"}), 120);
}

TEST_F(FuzzReplay, Preferences) {
    run(Fuzz_Preferences, seeds({"resources", "tests/data/platform/seed"}, {"QRVLpref.txt"}), 400);
}

TEST_F(FuzzReplay, StringsTable) {
    run(Fuzz_StringsTable, seeds({"resources/strings"}, {".strings"}), 1000);
}

TEST_F(FuzzReplay, DxfImport) {
    run(Fuzz_DxfImport, seeds({"tests/data/exchange"}, {".dxf"}), 400);
}

TEST_F(FuzzReplay, Pict) {
    run(Fuzz_Pict, seeds({"tests/data/exchange"}, {".pict"}), 400);
}

TEST_F(FuzzReplay, PdfImport) {
    run(Fuzz_PdfImport, seeds({"tests/data/exchange"}, {".pdf"}), 200);
}

TEST_F(FuzzReplay, WizardParams) {
    run(Fuzz_WizardParams, seeds({"tests/data/fuzz"}, {".par"}), 300);
}

TEST_F(FuzzReplay, TunnelDef) {
    run(Fuzz_TunnelDef, seeds({"tests/data/fuzz"}, {".tun"}), 200);
}

TEST_F(FuzzReplay, ReportTemplate) {
    run(Fuzz_ReportTemplate, seeds({"resources/data/reports"}, {".rtf"}), 400);
}

TEST_F(FuzzReplay, PriceFile) {
    // Files of line ends alone, which are empty files.
    for (const std::string lineEnds : {"\n", "\r\n\r", "\n\n\n"})
        Fuzz_PriceFile(reinterpret_cast<const uint8_t *>(lineEnds.data()), lineEnds.size());
    run(Fuzz_PriceFile, seeds({"resources/data"}, {"products.txt", "cables.txt"}), 400);
}

TEST_F(FuzzReplay, ServiceData) {
    std::vector<std::string> pool = seeds({"tests/data/info"}, {"two-cities.txt"});
    const std::vector<std::string> lamps = seeds({"resources/data"}, {"lamps.txt"});
    pool.insert(pool.end(), lamps.begin(), lamps.end());
    run(Fuzz_ServiceData, pool, 300);
}

TEST_F(FuzzReplay, RecentItems) {
    run(Fuzz_RecentItems, seeds({"tests/data/fuzz"}, {".store"}), 300);
}

TEST_F(FuzzReplay, IesTiltFile) {
    run(Fuzz_IesTiltFile, seeds({"tests/data/fuzz"}, {".tlt"}), 400);
}

TEST_F(FuzzReplay, BodyModel) {
    run(Fuzz_BodyModel, seeds({"tests/data/fuzz"}, {".body"}), 400);
}

// Writes seeds as the files seed0<ext>, seed1<ext> ... into the folder that QRV_FUZZ_WRITE_SEEDS
// names, for a libFuzzer run of their entry point; nothing when it is not set.
void writeSeedsWhenAsked(const std::vector<std::string> &pool, const char *ext) {
    const char *folder = std::getenv("QRV_FUZZ_WRITE_SEEDS");
    if (!folder) return;
    for (std::size_t k = 0; k < pool.size(); ++k)
        std::ofstream(fs::path(folder) / ("seed" + std::to_string(k) + ext), std::ios::binary) << pool[k];
}

constexpr int32_t kClipboardKinds[] = {1, 2, 3, 4, 6, 7}; // in the order of the entry point's first byte

// The seeds built by the project tests' own builder, each written when asked (above):
//  - the project file: a document with every kind of element and block, in this host's byte order
//    and in the other one;
//  - the undo file: the same document as the undo file holds it;
//  - the element clipboard: the records of the document's first element of each kind, the first
//    byte naming the kind as the entry point reads it.
// Each leaves the model empty again.
class FuzzProjectReplay : public ProjectTest {
protected:
    static std::vector<std::string> projectFileSeeds() {
        BuildRichDocument();
        BPath_Free(); // no traced rays: a smaller file, quicker runs
        const Bytes own = Document();
        const Bytes other = otherorder::Convert(own);
        const std::vector<std::string> pool = {std::string(own.begin(), own.end()),
                                               std::string(other.begin(), other.end())};
        writeSeedsWhenAsked(pool, ".qrv");
        ResetAllModelState();
        return pool;
    }

    static std::vector<std::string> undoFileSeeds() {
        BuildRichDocument();
        BPath_Free();
        std::vector<uint8_t> snapshot;
        EXPECT_EQ(Undo_WriteSnapshot(&snapshot), noErr);
        const std::vector<std::string> pool = {std::string(snapshot.begin(), snapshot.end())};
        writeSeedsWhenAsked(pool, ".undo");
        ResetAllModelState();
        return pool;
    }

    static std::vector<std::string> clipboardSeeds() {
        BuildRichDocument();
        std::vector<std::string> pool;
        for (std::size_t k = 0; k < std::size(kClipboardKinds); ++k) {
            const std::string flavour = ElementFlavourBytes(kClipboardKinds[k], 1);
            if (flavour.size() > kClipHeaderSize)
                pool.push_back(std::string(1, static_cast<char>(k)) + flavour.substr(kClipHeaderSize));
        }
        writeSeedsWhenAsked(pool, ".clip");
        ResetAllModelState();
        return pool;
    }
};

TEST_F(FuzzProjectReplay, ProjectFile) {
    run(Fuzz_ProjectFile, projectFileSeeds(), 200);
}

// A snapshot the entry point refuses leaves the model as it was.
TEST_F(FuzzProjectReplay, UndoFile) {
    run(Fuzz_UndoFile, undoFileSeeds(), 200);
}

// The records are read into the document they came from (its layers).
TEST_F(FuzzProjectReplay, Clipboard) {
    const std::vector<std::string> pool = clipboardSeeds();
    BuildRichDocument();
    run(Fuzz_Clipboard, pool, 300);
}

// Asked to, each builder above writes its seeds as files for libFuzzer: the clipboard's, one per
// element kind, as well as the project file's and the undo file's.
TEST_F(FuzzProjectReplay, TheBuiltSeedsAreWrittenWhenAsked) {
    TestDir folder("fuzz_seeds");
    ASSERT_EQ(setenv("QRV_FUZZ_WRITE_SEEDS", folder.path().c_str(), 1), 0);
    const struct {
        std::vector<std::string> (*build)();
        const char *ext;
        std::size_t count;
    } builders[] = {{projectFileSeeds, ".qrv", 2},
                    {undoFileSeeds, ".undo", 1},
                    {clipboardSeeds, ".clip", std::size(kClipboardKinds)}};
    for (const auto &b : builders) {
        SCOPED_TRACE(b.ext);
        const std::vector<std::string> pool = b.build();
        ASSERT_EQ(pool.size(), b.count);
        for (std::size_t k = 0; k < pool.size(); ++k)
            EXPECT_EQ(readAll(folder.path() / ("seed" + std::to_string(k) + b.ext)), pool[k]) << k;
    }
    unsetenv("QRV_FUZZ_WRITE_SEEDS");
}

// The seed is the room scene; the entry point checks that a refused file leaves the document as
// it was.
TEST_F(FuzzProjectReplay, TextProject) {
    run(Fuzz_TextProject, seeds({"tests/data/scenes"}, {".txt"}), 80);
}

} // namespace
