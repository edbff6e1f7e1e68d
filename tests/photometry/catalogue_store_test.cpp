// Catalogue writing: name order, replacing, numbered names in append mode (one store after the
// other and in batches), older big-endian catalogues brought to the current form, removal, and the
// safety of the rewrite (a crash before the rename, a failed temporary file, unterminated texts,
// names leading outside their folders).
#include "photometry/catalogue_store.h"

#include "dialogs/listdb.h"
#include "persist/endian.h"
#include "shell/appinfo.h"
#include "shell/reset.h"
#include "support/savefile.h"

#include "../support/test_tempdir.h"
#include "catalogue_testing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CatalogueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        EndianCheck_Init();
        AppInfo_InitVersion();
        ListDB_Reset();
        postoN = uniqueN = 0;
        dir = std::make_unique<TestDir>("catstore");
        cat = (dir->path() / "cat.srg").string();
        ASSERT_EQ(SorgCat_Create(cat.c_str()), noErr);
    }
    void TearDown() override {
        for (SORG &r : made)
            Sorg_Flush(&r);
        SorgCat_BeforeReplace = nullptr;
        dir.reset();
        ResetProgramState();
    }
    // A luminaire of that name whose numbers all come from seed.
    SORG *record(const std::string &name, int seed) {
        made.emplace_back();
        SORG &r = made.back();
        EXPECT_EQ(Sorg_Init(&r), 1);
        std::strncpy(r.model, name.c_str(), sizeof r.model - 1);
        std::strcpy(r.PICname, "pics/a.jpg");
        std::strcpy(r.f3Dname, "models/a.dxf");
        std::strcpy(r.Lplug, "G13");
        r.Lnum = 1;
        r.lumen = 1000.0f + seed;
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&r, c)[g] = static_cast<float>(seed * 10 + c) + g * 0.5f;
        return &r;
    }
    void store(const std::string &name, int seed, int append) {
        ASSERT_EQ(SorgMgr_SaveRecord(cat.c_str(), record(name, seed), append), noErr) << name;
    }
    std::vector<std::string> names() {
        EXPECT_EQ(SorgCat_BuildList(cat.c_str(), nullptr), noErr);
        return ListDB_name;
    }
    // The lamp flux of record index, which tells which store wrote it.
    float lumenOf(int index) {
        SORG r{};
        EXPECT_EQ(Sorg_Init(&r), 1);
        EXPECT_EQ(Sorg_LoadFile(cat.c_str(), "cat.srg", index, &r), noErr);
        const float v = r.lumen;
        Sorg_Flush(&r);
        return v;
    }

    std::unique_ptr<TestDir> dir;
    std::string cat;
    std::deque<SORG> made;
};

using Names = std::vector<std::string>;

TEST_F(CatalogueStoreTest, StoresInByteOrderOfNamesAndReplacesTheSameName) {
    store("Gamma", 1, 0);
    EXPECT_EQ(names(), Names{"Gamma"}); // into a catalogue of only its header: record 0
    store("Alpha", 2, 0);
    store("Beta", 3, 0);
    EXPECT_EQ(names(), (Names{"Alpha", "Beta", "Gamma"}));
    store("Gamma", 4, 0); // replace mode: the new data in the old place
    EXPECT_EQ(names(), (Names{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(lumenOf(2), 1004.0f);
    store("alpha", 5, 0); // case-sensitive: lower case after upper case
    EXPECT_EQ(names(), (Names{"Alpha", "Beta", "Gamma", "alpha"}));
    EXPECT_EQ(fs::file_size(cat), kCatalogueHeaderSize + 4 * kCatalogueRecordSize);
}

TEST_F(CatalogueStoreTest, AppendGivesNumberedNames) {
    const std::string long63(63, 'L');
    const struct {
        Names before;
        Names batch;
        Names after;
    } cases[] = {
        {{"Lamp"}, {"Lamp", "Lamp"}, {"Lamp", "Lamp_01", "Lamp_02"}},
        {{"A", "A_01"}, {"A"}, {"A", "A_01", "A_01_01"}},
        {{long63}, {long63}, {long63, long63.substr(0, 60) + "_01"}},
        // A name cut to make room for its suffix that meets a record's own name again takes the
        // next number: no record may be dropped.
        {{long63.substr(0, 60) + "_01", long63},
         {long63.substr(0, 60) + "_01"},
         {long63, long63.substr(0, 60) + "_01", long63.substr(0, 60) + "_02"}},
        {{"B", "C"}, {"A", "B"}, {"A", "B", "B_01", "C"}},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(SorgCat_Create(cat.c_str()), noErr);
        for (const std::string &n : c.before)
            store(n, 1, 0);
        postoN = uniqueN = 0; // a new batch
        for (const std::string &n : c.batch)
            store(n, 2, 1);
        EXPECT_EQ(names(), c.after) << c.batch[0];
    }
}

TEST_F(CatalogueStoreTest, BatchWritesWhatOneStoreAfterTheOtherWrites) {
    const Names before = {"Lamp", "Mast"};
    const Names batch = {"Lamp", "Zeta", "Lamp", "Mast", "Alpha"};
    for (const std::string &n : before)
        store(n, 1, 0);
    const std::string start = fileBytes(cat);
    for (const std::string &n : batch)
        store(n, 2, 1);
    const std::string oneByOne = fileBytes(cat);

    std::ofstream(cat, std::ios::binary | std::ios::trunc) << start;
    postoN = uniqueN = 0;
    SorgCatBatch b;
    ASSERT_EQ(b.Open(cat.c_str()), noErr);
    for (const std::string &n : batch)
        ASSERT_EQ(b.Add(record(n, 2), 1), noErr);
    ASSERT_EQ(b.Commit(), noErr);
    EXPECT_EQ(fileBytes(cat), oneByOne);
    EXPECT_EQ(names(), (Names{"Alpha", "Lamp", "Lamp_01", "Lamp_02", "Mast", "Mast_01", "Zeta"}));
}

TEST_F(CatalogueStoreTest, InvalidNameOrMissingCatalogueChangesNothing) {
    store("Alpha", 1, 0);
    const std::string before = fileBytes(cat);
    EXPECT_EQ(SorgMgr_SaveRecord(cat.c_str(), record("", 2), 0), paramErr);
    SORG *tooLong = record("x", 3);
    std::memset(tooLong->model, 'N', sizeof tooLong->model); // 64 characters, no terminator
    EXPECT_EQ(SorgMgr_SaveRecord(cat.c_str(), tooLong, 0), paramErr);
    // A record the catalogue reader refuses (a flux no lamp gives) would make it refuse the file.
    SORG *dark = record("Dark", 4);
    dark->lumen = 0.0f;
    EXPECT_EQ(SorgMgr_SaveRecord(cat.c_str(), dark, 0), paramErr);
    EXPECT_EQ(fileBytes(cat), before);
    const std::string none = (dir->path() / "none.srg").string();
    EXPECT_EQ(SorgMgr_SaveRecord(none.c_str(), record("Beta", 4), 0), 1);
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(CatalogueStoreTest, BigEndianVersion26IsWrittenBackCurrentAndLittleEndian) {
    SORG *a = record("Alpha", 1), *c = record("Gamma", 3);
    std::strcpy(a->PICname, "pics/alpha.jpg");
    std::strcpy(a->CATname, "old/cat.srg");
    catalogue_testing::WriteOptions o;
    o.version = 26;
    o.orderByte = static_cast<uint8_t>(kByteOrderBig);
    catalogue_testing::writeCatalogue(cat, {a, c}, o);
    ASSERT_NE(CheckSorgCatalogResFork(cat.c_str(), &SorgLen), 0);
    EXPECT_EQ(SorgLen, 1200);

    store("Beta", 2, 0);
    const std::string bytes = fileBytes(cat);
    ASSERT_EQ(bytes.size(), kCatalogueHeaderSize + 3 * kCatalogueRecordSize);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 1);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), VERSION[3]);
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), kByteOrderLittle);
    EXPECT_EQ(bytes.find_first_not_of('-', 3), kCatalogueHeaderSize);
    // Record 0 as stored: zero-terminated texts with '/' separators, little-endian numbers.
    const char *rec0 = bytes.data() + kCatalogueHeaderSize;
    EXPECT_STREQ(rec0 + offsetof(SORG, model), "Alpha");
    EXPECT_STREQ(rec0 + offsetof(SORG, PICname), "pics/alpha.jpg");
    EXPECT_STREQ(rec0 + offsetof(SORG, CATname), "old/cat.srg");
    float lumen = 0.0f;
    std::memcpy(&lumen, rec0 + offsetof(SORG, lumen), sizeof lumen);
    EXPECT_EQ(lumen, 1001.0f);
    float cand = 0.0f;
    std::memcpy(&cand, rec0 + kSorgStoredSize + 5 * kCandRowBytes + 7 * sizeof(float), sizeof cand);
    EXPECT_EQ(cand, Sorg_Row(a, 5)[7]);
    EXPECT_EQ(names(), (Names{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(lumenOf(2), 1003.0f);
}

TEST_F(CatalogueStoreTest, OnlyWholeRecordsAreKept) {
    catalogue_testing::WriteOptions o;
    o.cutLastBy = 100;
    catalogue_testing::writeCatalogue(cat, {record("Alpha", 1), record("Beta", 2)}, o);
    store("Gamma", 3, 0);
    EXPECT_EQ(names(), (Names{"Alpha", "Gamma"}));
    EXPECT_EQ(fs::file_size(cat), kCatalogueHeaderSize + 2 * kCatalogueRecordSize);
}

TEST_F(CatalogueStoreTest, TextFieldsAreBoundedAndNamesStayInTheirFolders) {
    SORG *hostile = record("Alpha", 1);
    std::memset(hostile->Lplug, 'P', sizeof hostile->Lplug);     // no terminator
    std::memset(hostile->CATname, 'C', sizeof hostile->CATname); // no terminator, 255 characters kept
    catalogue_testing::writeCatalogue(cat, {hostile}, {});
    SORG *mine = record("Beta", 2);
    std::memset(mine->Lmodel, 'M', sizeof mine->Lmodel);
    std::strcpy(mine->PICname, "../../outside.jpg");
    std::strcpy(mine->f3Dname, "/etc/passwd");
    std::strcpy(mine->CATname, "lib/../../x.srg");
    ASSERT_EQ(SorgMgr_SaveRecord(cat.c_str(), mine, 0), noErr);

    const std::string bytes = fileBytes(cat);
    const char *alpha = bytes.data() + kCatalogueHeaderSize;
    const char *beta = alpha + kCatalogueRecordSize;
    EXPECT_EQ(std::string(alpha + offsetof(SORG, Lplug)), std::string(63, 'P'));
    EXPECT_EQ(std::string(alpha + offsetof(SORG, CATname)), std::string(255, 'C'));
    EXPECT_EQ(std::string(beta + offsetof(SORG, Lmodel)), std::string(63, 'M'));
    EXPECT_STREQ(beta + offsetof(SORG, PICname), "");
    EXPECT_STREQ(beta + offsetof(SORG, f3Dname), "");
    EXPECT_STREQ(beta + offsetof(SORG, CATname), "");
}

TEST_F(CatalogueStoreTest, CrashBetweenWriteAndRenameLeavesTheOldCatalogueWhole) {
    store("Alpha", 1, 0);
    store("Beta", 2, 0);
    const std::string before = fileBytes(cat);
    // A file of the name an older writer used for its temporary file is someone else's.
    const fs::path foreign = dir->path() / "&&TempSourceFile&&";
    std::ofstream(foreign) << "keep me";

    // The process ends once the new catalogue is written and before it replaces the old one.
    SORG *gamma = record("Gamma", 3);
    const pid_t child = fork();
    if (child == 0) {
        SorgCat_BeforeReplace = [] { _exit(3); };
        (void)SorgMgr_SaveRecord(cat.c_str(), gamma, 0);
        _exit(0);
    }
    int wstatus = 0;
    ASSERT_EQ(waitpid(child, &wstatus, 0), child);
    ASSERT_TRUE(WIFEXITED(wstatus));
    EXPECT_EQ(WEXITSTATUS(wstatus), 3);
    EXPECT_EQ(fileBytes(cat), before);
    int leftovers = 0;
    for (const auto &e : fs::directory_iterator(dir->path()))
        if (e.path().filename().string().find(".saving-") != std::string::npos) ++leftovers;
    EXPECT_EQ(leftovers, 1);

    // A failed temporary file changes nothing either.
    SaveFile_FailNextBegin(ENOSPC);
    EXPECT_EQ(SorgMgr_SaveRecord(cat.c_str(), record("Gamma", 3), 0), dskFulErr);
    EXPECT_EQ(fileBytes(cat), before);

    // The next store works and clears what the crashed one left.
    store("Gamma", 3, 0);
    EXPECT_EQ(names(), (Names{"Alpha", "Beta", "Gamma"}));
    leftovers = 0;
    for (const auto &e : fs::directory_iterator(dir->path()))
        if (e.path().filename().string().find(".saving-") != std::string::npos) ++leftovers;
    EXPECT_EQ(leftovers, 0);
    EXPECT_EQ(fileBytes(foreign), "keep me");
}

TEST_F(CatalogueStoreTest, DeleteKeepsTheListOnTheLastSelectedRowOrTheNewLast) {
    for (const char *n : {"A", "B", "C", "D"})
        store(n, 1, 0);
    std::strcpy(FileIllum, cat.c_str());
    ASSERT_EQ(SorgCat_BuildList(cat.c_str(), nullptr), noErr);
    ASSERT_EQ(SorgMgr_Delete({2}), noErr);
    EXPECT_EQ(ListDB_name, (Names{"A", "C", "D"}));
    EXPECT_EQ(ListDB_active, 2);
    ASSERT_EQ(SorgMgr_Delete({2, 3}), noErr);
    EXPECT_EQ(ListDB_name, (Names{"A"}));
    EXPECT_EQ(ListDB_active, 1);
    ASSERT_EQ(SorgMgr_Delete({1}), noErr);
    EXPECT_EQ(ListDB_items, 0);
    EXPECT_EQ(fs::file_size(cat), kCatalogueHeaderSize);
    FileIllum[0] = '\0';
}

} // namespace
