// Text catalogues: the round trip of selected luminaires (all 6516 candela values of each through
// the text buffer), the first line alone, the list of sources, importing into the catalogue a file
// came from, and files that are cut or are no text catalogue.
#include "photometry/catalogue_text.h"

#include "dialogs/listdb.h"
#include "persist/endian.h"
#include "persist/textbuffer.h"
#include "photometry/catalogue_store.h"
#include "shell/appinfo.h"
#include "shell/reset.h"

#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

// Binary mode keeps the carriage returns and raw record bytes as they are on disk. A file that
// cannot be opened reads as an empty string, without an error of its own.
std::string fileText(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The source catalogue gets four records in the order Delta, Alpha, Charlie, Bravo, while the
// target stays empty. Saving them unsorted matters, because the tests pick rows by position in the
// name-sorted list, where Alpha is row 1 and Delta row 4.
class CatalogueTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        EndianCheck_Init();
        AppInfo_InitVersion();
        ListDB_Reset();
        dir = std::make_unique<TestDir>("cattext");
        source = path("source.srg");
        target = path("target.srg");
        ASSERT_EQ(SorgCat_Create(source.c_str()), noErr);
        ASSERT_EQ(SorgCat_Create(target.c_str()), noErr);
        // The seed keeps the records apart. It gives lumen 2600 to 2603 and table values starting
        // at 0, 10000, 20000 and 30000. As one table holds 6516 values, the ranges never overlap,
        // and a value from the wrong luminaire shows up. For example, Alpha at plane 1, gamma 0
        // holds 10000 + 181 = 10181.
        int seed = 0;
        for (const char *name : {"Delta", "Alpha", "Charlie", "Bravo"}) {
            // A deque does not move its elements when it grows at the end, so each record stays
            // where Sorg_Init set it up until TearDown flushes it.
            SORG &r = made.emplace_back();
            ASSERT_EQ(Sorg_Init(&r), 1);
            std::strcpy(r.model, name);
            std::strcpy(r.Lmodel, "T5 28W");
            r.Lnum = 2;
            r.lumen = 2600.0f + static_cast<float>(seed);
            // Every value of the table different, so that none can go missing unnoticed.
            for (int c = 0; c < kCandPlanes; ++c)
                for (int g = 0; g < kCandGammas; ++g)
                    Sorg_Row(&r, c)[g] = static_cast<float>(seed * 10000 + c * kCandGammas + g);
            ASSERT_EQ(SorgMgr_SaveRecord(source.c_str(), &r, 0), noErr);
            ++seed;
        }
    }
    void TearDown() override {
        for (SORG &r : made)
            Sorg_Flush(&r);
        dir.reset();
        ResetProgramState();
    }
    std::string path(const char *name) const { return (dir->path() / name).string(); }
    // Rebuilds the program-wide list from the given catalogue and returns a copy, so a later build
    // cannot alter a result already taken. The check inside is an EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    Names names(const std::string &cat) {
        EXPECT_EQ(SorgCat_BuildList(cat.c_str(), nullptr), noErr);
        return ListDB_name;
    }
    // Finds the record as it was before export. A name that matches none gives the first one,
    // Delta, so there is still a valid reference to return.
    const SORG &named(const char *name) const {
        for (const SORG &r : made)
            if (std::strcmp(r.model, name) == 0) return r;
        return made.front();
    }

    std::unique_ptr<TestDir> dir;
    std::string source, target;
    std::deque<SORG> made;
};

TEST_F(CatalogueTextTest, SelectedLuminairesComeBackWhole) {
    const std::string txc = path("out.txc");
    // Rows 1, 3, 4 of Alpha, Bravo, Charlie, Delta.
    ASSERT_EQ(SorgMgr_CatExportFile(source.c_str(), {4, 1, 3}, txc.c_str(), kTextCatalogueType), noErr);
    EXPECT_GT(fs::file_size(txc), kTextBufferSize); // the blocks went through the buffer more than once
    EXPECT_NE(fileText(txc).find("\tsource.srg\r"), std::string::npos); // blocks name their catalogue
    EXPECT_EQ(fileText(txc).rfind("QRVLvers\t" + std::to_string(static_cast<int8_t>(VERSION[3])) + "\r", 0),
              0u);

    TextImportResult result;
    // The optional last argument hands back a luminaire from the import. It is initialised before
    // the call and flushed afterwards like any other record here.
    SORG last{};
    ASSERT_EQ(Sorg_Init(&last), 1);
    ASSERT_EQ(SorgMgr_CatImport(txc.c_str(), target.c_str(), "target.srg", &result, &last), noErr);
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.refused, 0);
    // The rows were asked for as 4, 1, 3, yet the last luminaire is Delta, row 4, and not Charlie,
    // row 3. The blocks therefore follow the list order and not the order of the selection.
    EXPECT_STREQ(last.model, "Delta");
    Sorg_Flush(&last);
    ASSERT_EQ(names(target), (Names{"Alpha", "Charlie", "Delta"}));
    SORG r{};
    ASSERT_EQ(Sorg_Init(&r), 1);
    // Records are loaded by their position from 0, and the original is looked up by the loaded
    // model name, so the comparison does not depend on the order of storage.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Sorg_LoadFile(target.c_str(), "target.srg", i, &r), noErr);
        const SORG &want = named(r.model);
        EXPECT_STREQ(r.Lmodel, want.Lmodel);
        EXPECT_EQ(r.lumen, want.lumen);
        // Counting the differences gives one failure per luminaire instead of thousands. The
        // comparison is exact, as the values are whole numbers up to 36515, which a float holds
        // without rounding.
        int differ = 0;
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                differ += Sorg_Row(&r, c)[g] != Sorg_Row(&want, c)[g];
        EXPECT_EQ(differ, 0) << r.model;
        // The stored copy names the catalogue it went into.
        const std::string bytes = fileText(target);
        // Records have a fixed size after the header, so record 2 starts two record sizes behind
        // it. The raw bytes are compared because Sorg_LoadFile is itself handed the catalogue
        // name, and r alone could not show what was stored.
        EXPECT_STREQ(bytes.data() + kCatalogueHeaderSize + i * kCatalogueRecordSize + offsetof(SORG, CATname),
                     "target.srg");
    }
    Sorg_Flush(&r);
}

TEST_F(CatalogueTextTest, NoSelectedRowWritesTheFirstLineAlone) {
    const std::string txc = path("empty.txc");
    ASSERT_EQ(SorgMgr_CatExportFile(source.c_str(), {}, txc.c_str(), kTextCatalogueType), noErr);
    // There is no carriage return at the end, although one follows this line when blocks are
    // exported. A reader must accept a first line that ends with the file.
    EXPECT_EQ(fileText(txc), "QRVLvers\t" + std::to_string(static_cast<int8_t>(VERSION[3])));
}

TEST_F(CatalogueTextTest, ListOfSourcesHoldsEveryName) {
    ASSERT_EQ(SorgCat_BuildList(source.c_str(), nullptr), noErr);
    const std::string txt = path("list.txt");
    ASSERT_EQ(SorgMgr_CatExportFile(source.c_str(), {2}, txt.c_str(), kSourceListType), noErr);
    // The selection {2} has no effect on this type: all four names are written in list order, each
    // closed by a carriage return.
    EXPECT_EQ(fileText(txt), "Alpha\rBravo\rCharlie\rDelta\r");
}

TEST_F(CatalogueTextTest, ImportIntoItsOwnCatalogueAddsNumberedCopies) {
    const std::string txc = path("all.txc");
    ASSERT_EQ(SorgMgr_CatExportFile(source.c_str(), {1, 2}, txc.c_str(), kTextCatalogueType), noErr);
    TextImportResult result;
    ASSERT_EQ(SorgMgr_CatImport(txc.c_str(), source.c_str(), "source.srg", &result), noErr);
    EXPECT_EQ(result.imported, 2);
    // Alpha and Bravo already exist here, so their copies take the suffix _01 and the originals
    // stay, making 4 + 2 = 6 entries.
    EXPECT_EQ(names(source), (Names{"Alpha", "Alpha_01", "Bravo", "Bravo_01", "Charlie", "Delta"}));
}

// A block whose power is below 0 W is not stored (the other blocks are); 0 W stores.
TEST_F(CatalogueTextTest, ABlockWithAPowerBelowZeroIsNotStored) {
    const std::string txc = path("power.txc");
    ASSERT_EQ(SorgMgr_CatExportFile(source.c_str(), {1, 2}, txc.c_str(), kTextCatalogueType), noErr);
    const std::string whole = fileText(txc);
    const std::size_t label = whole.find("WTOT/WLAMP");
    ASSERT_NE(label, std::string::npos);
    // The first match of the label lies in block 1, which is Alpha. The two powers stand between
    // the tab after the label and the carriage return that ends the line, and only that stretch is
    // replaced.
    const std::size_t from = whole.find('\t', label), to = whole.find('\r', label);
    // The refusal names the file, the line and the value.
    const std::string line =
        "power.txc, line " +
        std::to_string(std::count(whole.begin(), whole.begin() + long(label), '\r') + 1) +
        ": luminaire block 1: ";
    // The total is checked before the lamp power, so with both negative the message names -56. The
    // last row also shows that a decimal comma is read as a number.
    const struct {
        const char *values;
        int imported;
        std::string says; // the first refusal; empty when every block is stored
    } cases[] = {{"-56.0\t-28.0", 1, line + "the total power -56 W is out of range (0 W or more)"},
                 {"-56.0\t28.0", 1, line + "the total power -56 W is out of range (0 W or more)"},
                 {"56.0\t-28.0", 1, line + "the lamp power -28 W is out of range (0 W or more)"},
                 {"nan\t28.0", 1, line + "\"nan\" is not a finite number"},
                 {"56.0\t28.0\t7", 1, line + "2 values expected, 3 found"},
                 {"0.0\t0.0", 2, ""},
                 {"0\t0,5", 2, ""}};
    int k = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.values);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the import opens it.
        std::ofstream(txc, std::ios::binary | std::ios::trunc)
            << whole.substr(0, from + 1) + c.values + whole.substr(to);
        // Each case gets a new catalogue. In a shared one, the luminaires of earlier cases would
        // remain and change the names compared below.
        const std::string into = path(("into" + std::to_string(k++) + ".srg").c_str());
        ASSERT_EQ(SorgCat_Create(into.c_str()), noErr);
        TextImportResult result;
        ASSERT_EQ(SorgMgr_CatImport(txc.c_str(), into.c_str(), "into.srg", &result), noErr);
        EXPECT_EQ(result.imported, c.imported);
        EXPECT_EQ(result.refused, 2 - c.imported);
        EXPECT_EQ(result.firstRefusal.message(), c.says);
        EXPECT_EQ(names(into), c.imported == 2 ? (Names{"Alpha", "Bravo"}) : Names{"Bravo"});
    }
}

TEST_F(CatalogueTextTest, CutOrForeignFilesStoreOnlyWholeBlocks) {
    const std::string txc = path("cut.txc");
    ASSERT_EQ(SorgMgr_CatExportFile(source.c_str(), {1, 2}, txc.c_str(), kTextCatalogueType), noErr);
    const std::string whole = fileText(txc);
    // The two blocks are of nearly equal length, so a cut at three quarters falls about halfway
    // through the second. Alpha is whole and Bravo is not.
    std::ofstream(txc, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() * 3 / 4);
    TextImportResult result;
    ASSERT_EQ(SorgMgr_CatImport(txc.c_str(), target.c_str(), "target.srg", &result), noErr);
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(result.refused, 1);
    EXPECT_EQ(names(target), Names{"Alpha"});

    // A final line end after the last block adds nothing.
    std::ofstream(txc, std::ios::binary | std::ios::trunc) << whole << "\r\n";
    ASSERT_EQ(SorgMgr_CatImport(txc.c_str(), target.c_str(), "target.srg", &result), noErr);
    EXPECT_EQ(result.imported, 2);
    // The same result object served the cut file, which left refused at 1. Finding 0 now shows
    // that an import starts its counts afresh.
    EXPECT_EQ(result.refused, 0);

    const std::string before = fileText(target);
    const std::string other = path("other.txt");
    std::ofstream(other) << "LABEL\tAlpha\r";
    EXPECT_EQ(SorgMgr_CatImport(other.c_str(), target.c_str(), "target.srg", &result), paramErr);
    // The file does not begin with the QRVLvers line, so it is turned down as a whole, and the
    // target must stay the same byte for byte.
    EXPECT_EQ(fileText(target), before);
}

} // namespace
