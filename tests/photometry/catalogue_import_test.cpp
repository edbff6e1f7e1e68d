// Photometric files into catalogues: the kind of a file by its name, the single import, the
// rotation of imported luminaires, and the folder import (one record per lamp set, folders and
// hidden files passed over, a damaged file listed while the rest is imported, cancelling), also
// through the headless command.
#include "photometry/catalogue_import.h"

#include "dialogs/listdb.h"
#include "elementi/sources.h"
#include "persist/endian.h"
#include "photometry/candedit.h"
#include "photometry/catalogue_store.h"
#include "photometry/photfile.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "shell/reset.h"
#include "support/savefile.h"

#include "../app/cli_run.h"
#include "phot_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

class CatalogueImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        EndianCheck_Init();
        AppInfo_InitVersion();
        ListDB_Reset();
        dir = std::make_unique<TestDir>("catimport");
        folder = dir->path() / "photometry";
        fs::create_directories(folder / "sub");
        for (const char *name : {"lm63-2019.ies", "batten.tml", "three-sets.ldt", "bad-truncated.ies"})
            fs::copy_file(photFixture(name), folder / name);
        std::ofstream(folder / ".hidden.ies") << "IESNA:LM-63-2002\n";
        cat = (dir->path() / "cat.srg").string();
        ASSERT_EQ(SorgCat_Create(cat.c_str()), noErr);
    }
    void TearDown() override {
        dir.reset();
        Photometry_Reset();
        ResetProgramState();
    }
    std::vector<std::string> names() {
        EXPECT_EQ(SorgCat_BuildList(cat.c_str(), nullptr), noErr);
        return ListDB_name;
    }

    std::unique_ptr<TestDir> dir;
    fs::path folder;
    std::string cat;
};

TEST_F(CatalogueImportTest, KindOfFileByNameThenByType) {
    const struct {
        const char *name;
        uint32_t type;
        uint32_t kind;
    } cases[] = {
        {"a.IES", 0, kLoadIES},          {"a.tml", 0, kLoadTM14},         {"a.Ldt", 0, kLoadLDT},
        {"a.eld", 0, kLoadLDT},          {"a.elx", 0, kLoadLDT},          {"a.pict", 0, kLoadPICT},
        {"a.pic", 0, kLoadPICT},         {"a.PCT", 0, kLoadPICT},         {"a.dxf", 0, kLoadDXF},
        {"a.txt", 0, kLoadUnknown},      {"a.ies", kLoadSORG, kLoadSORG}, {"a.dxf", kLoadPICT, kLoadPICT},
        {"a.srg", kLoadSORG, kLoadSORG},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SorgMgr_ImportKind(c.name, c.type), c.kind) << c.name;
}

TEST_F(CatalogueImportTest, SingleImportReadsByNameOrByTryingEachReader) {
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    std::strcpy(s.PICname, "pics/old.jpg");
    const fs::path upper = dir->path() / "LUM.IES";
    fs::copy_file(photFixture("lm63-2019.ies"), upper);
    EXPECT_EQ(SorgMgr_ImportFile(upper.c_str(), 0, &s), kLoadIES);
    EXPECT_STREQ(s.PICname, "");

    // EULUMDAT data under a name that tells nothing: found after the IES and TM14 readers failed.
    const fs::path anon = dir->path() / "lamp.data";
    fs::copy_file(photFixture("isym1.ldt"), anon);
    EXPECT_EQ(SorgMgr_ImportFile(anon.c_str(), 0, &s), kLoadLDT);

    // A catalogue and a damaged file import nothing and leave the record as it was.
    SORG before{};
    ASSERT_EQ(Sorg_Init(&before), 1);
    Sorg_CopyContents(&s, &before);
    std::string why;
    EXPECT_EQ(SorgMgr_ImportFile(cat.c_str(), kLoadSORG, &s, &why), 0u);
    EXPECT_EQ(SorgMgr_ImportFile((folder / "bad-truncated.ies").c_str(), 0, &s, &why), 0u);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(std::memcmp(&s, &before, kSorgStoredSize), 0);
    EXPECT_EQ(std::memcmp(Sorg_Row(&s, 3), Sorg_Row(&before, 3), kCandRowBytes), 0);
    Sorg_Flush(&before);
    Sorg_Flush(&s);
}

std::string ReadBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// The IES fixture with a photometric type the IES reader does not know, which it refuses.
std::string UnknownTypeIes() {
    std::string text = ReadBytes(photFixture("lm63-2019.ies"));
    const std::string line = "1 2000 1 19 5 1 2 0.1 0.1 0";
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, line.size(), "1 2000 1 19 5 7 2 0.1 0.1 0");
    return text;
}

// A file refused for its unknown photometric type is reported for that, not as a damaged EULUMDAT file (the
// last reader tried); under a name that calls for no reader, every reader's reason is given.
TEST_F(CatalogueImportTest, ARefusedFileGivesTheReasonOfTheReaderItsNameCallsFor) {
    const fs::path only = dir->path() / "unknown-type";
    fs::create_directories(only);
    WriteBytes(only / "headlamp.ies", UnknownTypeIes());
    ImportDirResult result;
    ASSERT_EQ(SorgMgr_ImportDir(only.c_str(), cat.c_str(), "cat.srg", ImportDir_flag, 0.0f, &result), noErr);
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_NE(result.failed[0].second.find("photometric type 7"), std::string::npos) << result.failed[0].second;
    EXPECT_EQ(result.failed[0].second.find("EULUMDAT"), std::string::npos) << result.failed[0].second;

    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    const fs::path anon = dir->path() / "headlamp.data";
    WriteBytes(anon, UnknownTypeIes());
    std::string why;
    EXPECT_EQ(SorgMgr_ImportFile(anon.c_str(), 0, &s, &why), 0u);
    EXPECT_NE(why.find("IES: "), std::string::npos) << why;
    EXPECT_NE(why.find("photometric type 7"), std::string::npos) << why;
    EXPECT_NE(why.find("EULUMDAT: "), std::string::npos) << why;
    Sorg_Flush(&s);
}

// An import only reads its file: whatever its line ends (LF, CR, CR LF, mixed), its name or its
// permissions, the file keeps its bytes and its modification time.
TEST_F(CatalogueImportTest, AnImportNeverChangesTheFileItReads) {
    const std::string lf = ReadBytes(photFixture("lm63-2019.ies"));
    ASSERT_EQ(lf.find('\r'), std::string::npos);
    auto withEnds = [&](const char *eol) {
        std::string out;
        for (const char c : lf)
            out += c == '\n' ? std::string(eol) : std::string(1, c);
        return out;
    };
    std::string mixed = withEnds("\r\n");
    mixed.replace(mixed.find("\r\n"), 2, "\n");
    const struct {
        const char *name;
        std::string bytes;
        uint32_t kind;
    } cases[] = {
        {"lf.ies", lf, kLoadIES},
        {"cr.ies", withEnds("\r"), kLoadIES},
        {"crlf.IES", withEnds("\r\n"), kLoadIES},
        {"mixed.ies", mixed, kLoadIES},
        {"lf.data", lf, kLoadIES},
        {"batten.tml", ReadBytes(photFixture("batten.tml")), kLoadTM14},
        {"isym2.ldt", ReadBytes(photFixture("isym2.ldt")), kLoadLDT},
        {"damaged.ies", ReadBytes(photFixture("bad-truncated.ies")), 0},
    };
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir->path() / c.name;
        WriteBytes(file, c.bytes);
        fs::last_write_time(file, past);
        EXPECT_EQ(SorgMgr_ImportFile(file.c_str(), 0, &s), c.kind);
        EXPECT_EQ(ReadBytes(file), c.bytes);
        EXPECT_EQ(fs::last_write_time(file), past);
    }
    // A file the user may not write is read all the same.
    const fs::path readOnly = dir->path() / "read-only.ies";
    WriteBytes(readOnly, lf);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(SorgMgr_ImportFile(readOnly.c_str(), 0, &s), kLoadIES);
    EXPECT_EQ(ReadBytes(readOnly), lf);
    Sorg_Flush(&s);
}

// The readers of an import show no alert: a single import gives its one reason to the caller
// (which shows it once), and a folder import passes over stray and refused files silently and
// lists each with its reason, whatever reader refused it (a text file the EULUMDAT reader takes
// for a luminaire's header with a type indicator of 0, a EULUMDAT file of symmetry 5).
TEST_F(CatalogueImportTest, ImportsShowNoAlertAndGiveEachRefusedFileItsReasonOnce) {
    std::ofstream(folder / "notes.txt") << "Shopping list\nmilk\nbread\n";
    fs::copy_file(photFixture("bad-isym5.ldt"), folder / "bad-isym5.ldt");
    Alerts_Reset();
    ImportDirResult result;
    ASSERT_EQ(SorgMgr_ImportDir(folder.c_str(), cat.c_str(), "cat.srg", ImportDir_flag, 0.0f, &result),
              noErr);
    EXPECT_EQ(AlertCount(), 0) << LastAlertText();
    EXPECT_EQ(result.imported, 5);
    std::vector<std::string> failed;
    for (const auto &[file, why] : result.failed) {
        failed.push_back(fs::path(file).filename().string());
        EXPECT_FALSE(why.empty()) << file;
    }
    EXPECT_EQ(failed, (std::vector<std::string>{"bad-isym5.ldt", "bad-truncated.ies", "notes.txt"}));
    EXPECT_NE(result.failed[0].second.find("symmetry indicator 5"), std::string::npos)
        << result.failed[0].second;

    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    for (const char *name : {"bad-isym5.ldt", "bad-truncated.ies", "notes.txt"}) {
        SCOPED_TRACE(name);
        Alerts_Reset();
        std::string why;
        EXPECT_EQ(SorgMgr_ImportFile((folder / name).c_str(), 0, &s, &why), 0u);
        EXPECT_EQ(AlertCount(), 0) << LastAlertText();
        EXPECT_FALSE(why.empty());
    }
    Sorg_Flush(&s);
}

TEST_F(CatalogueImportTest, RotationTurnsByWholeTenDegreeSteps) {
    const struct {
        float angle;
        int steps; // > 0 steps back (operation 0), < 0 steps forward (operation 1)
    } cases[] = {{0.0f, 0}, {30.0f, 3}, {25.0f, 3}, {-180.0f, -18}, {180.0f, 18}, {-5.0f, -1}, {400.0f, 18}};
    for (const auto &c : cases) {
        SORG turned{}, want{};
        ASSERT_EQ(Sorg_Init(&turned), 1);
        ASSERT_EQ(Sorg_Init(&want), 1);
        for (int p = 0; p < kCandPlanes; ++p)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&turned, p)[g] = Sorg_Row(&want, p)[g] = static_cast<float>(p * 1000 + g);
        CycleSorgRotation(&turned, c.angle);
        for (int k = 0; k < std::abs(c.steps); ++k)
            ASSERT_EQ(SorgMgr_MenuMod(&want, c.steps > 0 ? kEditTurnStepBack : kEditTurnStepForward), noErr);
        for (int p = 0; p < kCandPlanes; ++p)
            EXPECT_EQ(std::memcmp(Sorg_Row(&turned, p), Sorg_Row(&want, p), kCandRowBytes), 0)
                << c.angle << " plane " << p;
        Sorg_Flush(&turned);
        Sorg_Flush(&want);
    }
}

TEST_F(CatalogueImportTest, FolderImportStoresTheRestAndListsTheDamagedFile) {
    ImportDirResult result;
    std::vector<int32_t> progress;
    ASSERT_EQ(SorgMgr_ImportDir(folder.c_str(), cat.c_str(), "cat.srg", ImportDir_flag, 0.0f, &result,
                                [&](int32_t done, int32_t total) {
                                    progress.push_back(done);
                                    EXPECT_EQ(total, 6);
                                    return true;
                                }),
              noErr);
    EXPECT_EQ(result.items, 6); // four files, the hidden file and the subfolder
    EXPECT_EQ(progress, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(result.imported, 5); // one IES, one TM14 and a EULUMDAT file of three lamp sets
    ASSERT_EQ(result.failed.size(), 1u);
    EXPECT_EQ(fs::path(result.failed[0].first).filename(), "bad-truncated.ies");
    EXPECT_FALSE(result.failed[0].second.empty());
    EXPECT_EQ(names().size(), 5u);
    SORG r{};
    ASSERT_EQ(Sorg_Init(&r), 1);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Sorg_LoadFile(cat.c_str(), "x", i, &r), noErr);
        EXPECT_NE(r.model[0], '\0');
        EXPECT_STREQ(r.CATname, "x");
    }
    Sorg_Flush(&r);
}

// An imported luminaire takes the colours new luminaires are given (the luminaire template's), not
// palette 0, which is white and draws white on white on the plan.
TEST_F(CatalogueImportTest, ImportedLuminairesTakeTheDefaultLuminaireColours) {
    ASSERT_EQ(Sorg.Resize(std::max<int32_t>(Sorg.Records(), 1)), noErr);
    Sorg[0].Bc0 = 43;
    Sorg[0].Bc1 = 215;
    ImportDirResult result;
    ASSERT_EQ(SorgMgr_ImportDir(folder.c_str(), cat.c_str(), "cat.srg", ImportDir_flag, 0.0f, &result), noErr);
    ASSERT_EQ(result.imported, 5);
    SORG r{};
    ASSERT_EQ(Sorg_Init(&r), 1);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(Sorg_LoadFile(cat.c_str(), "x", i, &r), noErr);
        EXPECT_EQ(r.Bc0, 43);
        EXPECT_EQ(r.Bc1, 215);
    }
    // The single import (the catalogue manager's) of each kind of file does the same.
    for (const char *file : {"lm63-2019.ies", "batten.tml", "isym1.ldt"}) {
        SCOPED_TRACE(file);
        r.Bc0 = r.Bc1 = 0;
        EXPECT_NE(SorgMgr_ImportFile(photFixture(file).c_str(), 0, &r), 0u);
        EXPECT_EQ(r.Bc0, 43);
        EXPECT_EQ(r.Bc1, 215);
    }
    Sorg_Flush(&r);
}

TEST_F(CatalogueImportTest, CancelKeepsWhatWasConverted) {
    ImportDirResult result;
    ASSERT_EQ(SorgMgr_ImportDir(folder.c_str(), cat.c_str(), "cat.srg", ImportDir_flag, 0.0f, &result,
                                [](int32_t done, int32_t) { return done < 3; }),
              noErr);
    EXPECT_TRUE(result.cancelled);
    // In name order: .hidden.ies (passed over), bad-truncated.ies (listed), batten.tml (stored),
    // then the cancel.
    EXPECT_EQ(result.imported, 1);
    EXPECT_EQ(names().size(), 1u);
}

TEST_F(CatalogueImportTest, NoCatalogueOrNoFolderChangesNothing) {
    ImportDirResult result;
    const std::string none = (dir->path() / "none.srg").string();
    EXPECT_EQ(SorgMgr_ImportDir(folder.c_str(), none.c_str(), "none.srg", 15, 0.0f, &result), 1);
    EXPECT_FALSE(fs::exists(none));
    EXPECT_EQ(SorgMgr_ImportDir((dir->path() / "missing").c_str(), cat.c_str(), "cat.srg", 15, 0.0f, &result),
              fnfErr);
    EXPECT_TRUE(names().empty());
}

// An import onto a full disk says so in the words every writer uses, and keeps the old catalogue.
TEST_F(CatalogueImportTest, AFullDiskIsReportedAsNoSpaceLeft) {
    const std::string before = ReadBytes(cat);
    ImportDirResult result;
    OSErr status;
    {
        // The file system refuses to let a file of this process grow past 50 kB, as a full disk
        // would (the signal that would end the process is ignored meanwhile).
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit old {};
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit small = old;
        small.rlim_cur = 50'000;
        setrlimit(RLIMIT_FSIZE, &small);
        status = SorgMgr_ImportDir(folder.c_str(), cat.c_str(), "cat.srg", ImportDir_flag, 0.0f, &result);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(status, dskFulErr);
    EXPECT_NE(SaveFile_CauseEnglish(status).find("There is no space left on the disk (error -34)"),
              std::string::npos)
        << SaveFile_CauseEnglish(status);
    EXPECT_EQ(ReadBytes(cat), before);
}

TEST_F(CatalogueImportTest, HeadlessCommandImportsAFolder) {
    const std::string out = (dir->path() / "new.srg").string();
    const CliRun run = RunCommandLine(quoted(QRV_CLI_PATH) + " catalogue import " + quoted(folder.string()) +
                                      " --out " + quoted(out) + " 2>/dev/null");
    EXPECT_EQ(run.status, 1); // one file could not be read
    EXPECT_EQ(CliValue(run, "imported"), "5");
    EXPECT_EQ(CliValue(run, "failed"), "1");
    EXPECT_NE(CliValue(run, "skipped").find("bad-truncated.ies"), std::string::npos);
    EXPECT_EQ(fs::file_size(out), kCatalogueHeaderSize + 5 * kCatalogueRecordSize);

    fs::remove(folder / "bad-truncated.ies");
    const CliRun again = RunCommandLine(quoted(QRV_CLI_PATH) + " catalogue import " +
                                        quoted(folder.string()) + " --out " + quoted(out) + " 2>/dev/null");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(fs::file_size(out), kCatalogueHeaderSize + 10 * kCatalogueRecordSize);
    const CliRun usage = RunCommandLine(quoted(QRV_CLI_PATH) + " catalogue import 2>/dev/null");
    EXPECT_EQ(usage.status, 2);
}

} // namespace
