// Catalogue reading: every accepted version in either byte order, refused headers, record
// indexes at and beyond the end, cut and hostile files, catalogue names that try to leave the
// library folder, the name list and its callback, the name helpers, and summing catalogue
// luminaires. The catalogues are written by a small writer of the test's own.
#include "photometry/catalogue.h"

#include "dialogs/listdb.h"
#include "persist/endian.h"
#include "photometry/sorg_endian.h"
#include "photometry/candedit.h"
#include "shell/appinfo.h"
#include "shell/reset.h"
#include "support/numeric.h"
#include "support/prefs.h"

#include "../support/test_tempdir.h"
#include "catalogue_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using catalogue_testing::writeCatalogue;
using catalogue_testing::WriteOptions;

// ---- fixture ----------------------------------------------------------------------------------

class CatalogueTest : public ::testing::Test {
protected:
    // Prepares program state, a scratch library folder and three source records that differ in
    // their values. The two global path strings are copied before they are overwritten, because
    // TearDown still runs when a fatal assertion ends SetUp early and must then have the old text
    // to put back.
    void SetUp() override {
        EndianCheck_Init();
        AppInfo_InitVersion();
        ListDB_Reset();
        std::memcpy(savedMain, MainDirC, sizeof savedMain);
        std::memcpy(savedSorg, SorgDirC, sizeof savedSorg);
        temp = std::make_unique<TestDir>("catalogue");
        root = temp->path();
        fs::create_directories(root / "lib" / "sub");
        std::snprintf(MainDirC, sizeof MainDirC, "Disk%s/", root.c_str()); // volume name, then the path
        // The library folder is given relative to MainDirC, so a catalogue called cat.srg is
        // expected at root/lib/cat.srg once the leading volume name has been dropped.
        std::snprintf(SorgDirC, sizeof SorgDirC, "lib/");
        const char *names[] = {"ALPHA - 1x58W", "BETA.2 - 2x36W", "GAMMA"};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(Sorg_Init(&recs[k]), 1);
            SORG &r = recs[k];
            std::strcpy(r.model, names[k]);
            std::snprintf(r.PICname, sizeof r.PICname, "pics/p%d.jpg", k);
            std::snprintf(r.f3Dname, sizeof r.f3Dname, "models/m%d.dxf", k);
            std::strcpy(r.Lplug, "G13");
            std::strcpy(r.Lmodel, "T8");
            // A name that no test asks for is stored in the record. A loaded CATname equal to the
            // requested catalogue therefore cannot have come from the file.
            std::strcpy(r.CATname, "written-by-someone-else.srg");
            r.Lnum = k + 1;
            // The halves here and the quarter steps in the table below are exact in binary
            // floating point, so loaded values can be compared with EXPECT_EQ. Record 1 gets
            // 2000.5 lm, for example.
            r.lumen = 1000.0f * (k + 1) + 0.5f;
            r.Ewtot = 40.0f * (k + 1);
            // The two bytes differ, so a forgotten swap shows: 1000 is 0x03E8 and would come back
            // as 0xE803, which is 59395.
            r.Lred = static_cast<uint16_t>(1000 + k);
            r.Bucs.OZ = 250.0f + k;
            r.Sgrid[2] = 3.0f + k;
            // Plane, gamma and record number all enter the value, so a shifted row or a
            // neighbouring record is noticed. Record 1, plane 5, gamma 40 holds 200 + 5 + 10 =
            // 215.
            for (int c = 0; c < kCandPlanes; ++c)
                for (int g = 0; g < kCandGammas; ++g)
                    Sorg_Row(&r, c)[g] = 100.0f * (k + 1) + c + g * 0.25f;
        }
        ASSERT_EQ(Sorg_Init(&out), 1);
    }
    // Undoes SetUp: the records are flushed, the path strings restored and the folder object
    // destroyed before the program state is reset. Path strings left unrestored would send later
    // tests to a folder of this one.
    void TearDown() override {
        for (SORG &r : recs)
            Sorg_Flush(&r);
        Sorg_Flush(&out);
        std::memcpy(MainDirC, savedMain, sizeof savedMain);
        std::memcpy(SorgDirC, savedSorg, sizeof savedSorg);
        temp.reset();
        ResetProgramState();
    }
    fs::path lib(const char *name) const { return root / "lib" / name; }
    // Returns pointers into recs, not copies, so a change a test makes to a record before calling
    // writeCatalogue ends up in the file.
    std::vector<const SORG *> all() const { return {&recs[0], &recs[1], &recs[2]}; }
    // Compares out with a source record, apart from CATname, which must be the name given to
    // Sorg_Load. Text, 16-bit, 32-bit and table values are all sampled, since byte order affects
    // them differently. A test that depends on another field, such as Ewatt, has to check it
    // itself.
    void expectLoaded(const SORG &want, const char *catname) const {
        EXPECT_STREQ(out.model, want.model);
        EXPECT_STREQ(out.PICname, want.PICname);
        EXPECT_STREQ(out.f3Dname, want.f3Dname);
        EXPECT_STREQ(out.Lplug, want.Lplug);
        EXPECT_STREQ(out.CATname, catname);
        EXPECT_EQ(out.Lnum, want.Lnum);
        EXPECT_EQ(out.lumen, want.lumen);
        EXPECT_EQ(out.Ewtot, want.Ewtot);
        EXPECT_EQ(out.Lred, want.Lred);
        EXPECT_EQ(out.Bucs.OZ, want.Bucs.OZ);
        EXPECT_EQ(std::memcmp(out.reserved, want.reserved, sizeof out.reserved), 0);
        // First, middle and last plane and gamma: a table that is cut short or displaced fails at
        // one of the ends.
        for (int c : {0, 17, 35})
            for (int g : {0, 90, 180})
                EXPECT_EQ(Sorg_Row(&out, c)[g], Sorg_Row(&want, c)[g]);
    }

    std::unique_ptr<TestDir> temp;
    fs::path root;
    char savedMain[256]{}, savedSorg[256]{};
    // Sources for the writer. Some tests alter them on purpose; that is harmless because the
    // fixture, and with it SetUp, is new for each test.
    SORG recs[3]{};
    // Receives the loads and sums. Tests put marker values in it beforehand to see which parts a
    // failed call leaves alone.
    SORG out{};
};

// Runs check, load and list on the same file for each pairing. Below the terminated-name version
// the writer stores names with a length byte and turns the slashes of file names into colons, so
// getting pics/p0.jpg back also proves that the reader converts both.
TEST_F(CatalogueTest, EveryAcceptedVersionInEitherByteOrder) {
    const struct {
        int version;
        uint8_t orderByte;
        int32_t expectOrder;
    } cases[] = {{25, 1, kByteOrderBig}, // version 25 is big-endian whatever byte 2 says
                 {25, 2, kByteOrderBig},          {26, 1, kByteOrderLittle},
                 {26, 2, kByteOrderBig},          {27, 1, kByteOrderLittle},
                 {27, 2, kByteOrderBig},          {kFormatLevel, 1, kByteOrderLittle},
                 {kFormatLevel, 2, kByteOrderBig}};
    for (const auto &c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version) + " order " + std::to_string(c.orderByte));
        // A fatal assertion inside writeCatalogue returns from that helper only; the test goes on
        // and then fails again at the checks that follow.
        writeCatalogue(lib("cat.srg"), all(), {c.version, c.orderByte});
        int32_t size = 0;
        EXPECT_EQ(CheckSorgCatalogResFork(lib("cat.srg").c_str(), &size), c.version);
        EXPECT_EQ(size, 1200);
        // The byte order is a side result of the check, left in a global. For version 25 it must
        // be big-endian even when the header byte is 1.
        EXPECT_EQ(ByteOrderOpnfile, c.expectOrder);
        for (int k : {0, 2}) {
            ASSERT_EQ(Sorg_Load("cat.srg", k, &out), noErr);
            expectLoaded(recs[k], "cat.srg");
        }
        ASSERT_EQ(SorgCat_BuildList(lib("cat.srg").c_str(), "BETA.2 - 2x36W"), noErr);
        ASSERT_EQ(ListDB_items, 3);
        EXPECT_EQ(ListDB_name[0], "ALPHA - 1x58W");
        // The active item counts from 1 while Sorg_Load counts from 0: BETA is record 1 but list
        // item 2.
        EXPECT_EQ(ListDB_active, 2);
    }
}

// A refused header has a split effect on the receiving record: model and light table stay, while
// CATname is emptied and Sleft zeroed. The list keeps its old contents too. Callers must not take
// a failed load to mean an untouched record.
TEST_F(CatalogueTest, RefusedHeadersLeaveTheRecordAlone) {
    // The versions lie just outside the accepted range on either side, and -27 is stored as a
    // signed byte. The last two cases cut the header itself, to 100 bytes and to none.
    const struct {
        const char *what;
        WriteOptions o;
    } cases[] = {
        {"version 24", {24, 1}},
        {"version above the format level", {kFormatLevel + 1, 1}},
        {"negative version", {-27, 1}},
        {"unknown byte order", {27, 0}},
        {"byte order 3", {27, 3}},
        {"not a catalogue", {27, 1, 0x2A}},
        {"short header", {27, 1, 1, 0, 100}},
        {"empty file", {27, 1, 1, 0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeCatalogue(lib("bad.srg"), all(), c.o);
        int32_t size = 0;
        EXPECT_EQ(CheckSorgCatalogResFork(lib("bad.srg").c_str(), &size), 0);
        EXPECT_EQ(size, 256);
        // The markers are set again in each pass, because the previous load has already cleared
        // CATname and Sleft.
        std::strcpy(out.model, "KEEP");
        std::strcpy(out.CATname, "old.srg");
        out.Sleft[0] = 9.0f;
        Sorg_Row(&out, 3)[3] = 77.0f;
        EXPECT_EQ(Sorg_Load("bad.srg", 0, &out), 1);
        EXPECT_STREQ(out.model, "KEEP");
        EXPECT_STREQ(out.CATname, "");
        EXPECT_EQ(out.Sleft[0], 0.0f);
        EXPECT_EQ(Sorg_Row(&out, 3)[3], 77.0f);
        ListDB_name = {"previous"};
        ListDB_items = 1;
        EXPECT_EQ(SorgCat_BuildList(lib("bad.srg").c_str(), "GAMMA"), 1);
        EXPECT_EQ(ListDB_items, 1);
        EXPECT_EQ(ListDB_name.size(), 1u);
    }
    EXPECT_EQ(Sorg_Load("missing.srg", 0, &out), 1);
}

// A record that cannot be reached leaves model and table alone, yet CATname is set and Sbot
// cleared, since the catalogue itself was accepted. Compare the refused headers, where CATname
// ends up empty.
TEST_F(CatalogueTest, IndexesAtAndBeyondTheEnd) {
    writeCatalogue(lib("cat.srg"), all(), {27, 2});
    ASSERT_EQ(Sorg_Load("cat.srg", 2, &out), noErr);
    expectLoaded(recs[2], "cat.srg");
    // With three records, index 3 is the first one past the end. A record takes at least 27000
    // bytes, so index 1000000 already lies some 27 000 000 000 bytes into the file, beyond what a
    // 32-bit offset can hold. A negative index is a bad argument, not an end of file.
    const struct {
        int32_t index;
        OSErr status;
    } cases[] = {{3, eofErr}, {1000000, eofErr}, {INT32_MAX, eofErr}, {-1, paramErr}};
    for (const auto &c : cases) {
        std::strcpy(out.model, "KEEP");
        Sorg_Row(&out, 35)[180] = -5.0f;
        out.Sbot[1] = 4.0f;
        ReadError error;
        EXPECT_EQ(Sorg_Load("cat.srg", c.index, &out, &error), c.status) << c.index;
        // The message has to name both the catalogue and the index asked for, so that a user can
        // tell which record is absent.
        EXPECT_NE(error.message().find("cat.srg"), std::string::npos) << error.message();
        EXPECT_NE(error.message().find("no record " + std::to_string(c.index)), std::string::npos)
            << error.message();
        EXPECT_STREQ(out.model, "KEEP");
        EXPECT_EQ(Sorg_Row(&out, 35)[180], -5.0f);
        EXPECT_STREQ(out.CATname, "cat.srg");
        EXPECT_EQ(out.Sbot[1], 0.0f);
    }
}

// The number of records comes from whole records present. A lost single byte counts the same as
// the loss of nearly the whole record: the list shows 2 items and index 2 gives eofErr, while
// record 1 still loads in full.
TEST_F(CatalogueTest, CutLastRecordIsNeitherListedNorRead) {
    for (long cut : {1L, 724L, 27000L}) {
        SCOPED_TRACE(cut);
        writeCatalogue(lib("cut.srg"), all(), {kFormatLevel, 1, 1, cut});
        ASSERT_EQ(SorgCat_BuildList(lib("cut.srg").c_str(), "GAMMA"), noErr);
        EXPECT_EQ(ListDB_items, 2);
        std::strcpy(out.model, "KEEP");
        Sorg_Row(&out, 0)[0] = -1.0f;
        EXPECT_EQ(Sorg_Load("cut.srg", 2, &out), eofErr);
        EXPECT_STREQ(out.model, "KEEP");
        EXPECT_EQ(Sorg_Row(&out, 0)[0], -1.0f);
        ASSERT_EQ(Sorg_Load("cut.srg", 1, &out), noErr);
        expectLoaded(recs[1], "cut.srg");
    }
}

TEST_F(CatalogueTest, UnterminatedAndOverlongNamesAreCut) {
    // Filling the whole array leaves no terminating zero in the file. The reader has to keep the
    // last byte for one, which gives 63 characters in a 64-byte field and 255 in a 256-byte field.
    std::memset(recs[0].model, 'M', sizeof recs[0].model);
    std::memset(recs[0].Lplug, 'P', sizeof recs[0].Lplug);
    std::memset(recs[0].f3Dname, 'F', sizeof recs[0].f3Dname);
    writeCatalogue(lib("long27.srg"), {&recs[0]}, {27, 1});
    ASSERT_EQ(Sorg_Load("long27.srg", 0, &out), noErr);
    EXPECT_EQ(std::strlen(out.model), 63u);
    EXPECT_EQ(std::strlen(out.Lplug), 63u);
    EXPECT_EQ(std::strlen(out.f3Dname), 255u);
    ASSERT_EQ(SorgCat_BuildList(lib("long27.srg").c_str(), nullptr), noErr);
    EXPECT_EQ(ListDB_name[0], std::string(63, 'M'));

    // Older versions: a length byte larger than its field.
    writeCatalogue(lib("long26.srg"), {&recs[1]}, {26, 2});
    // Opened for update so that only the patched bytes change; mode "wb" would empty the file
    // first.
    std::FILE *f = std::fopen(lib("long26.srg").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // The model name is the first field of a record, so the end of the header is also where the
    // length byte of record 0 stands.
    std::fseek(f, kCatalogueHeaderSize, SEEK_SET);
    std::fputc(200, f); // the length byte, then 63 characters and no room for more
    for (int i = 0; i < 63; ++i)
        std::fputc('B', f);
    std::fclose(f);
    ASSERT_EQ(Sorg_Load("long26.srg", 0, &out), noErr);
    EXPECT_EQ(std::string(out.model), std::string(63, 'B'));
    // The oversized length, 200, must be held to 63 without disturbing other fields; the picture
    // name still reads correctly.
    EXPECT_STREQ(out.PICname, "pics/p1.jpg");
    ASSERT_EQ(SorgCat_BuildList(lib("long26.srg").c_str(), nullptr), noErr);
    EXPECT_EQ(ListDB_name[0].size(), 63u);
}

// The catalogue outside the library really exists and is valid, so the failed loads below come
// from the name check and not from a missing file.
TEST_F(CatalogueTest, NamesNeverLeaveTheLibraryFolder) {
    writeCatalogue(root / "secret.srg", all(), {});
    writeCatalogue(lib("sub/inner.srg"), all(), {});
    // Dots matter only as a whole path part: a..b.srg is an ordinary name, while sub/.. is refused
    // although it would end inside the root. In colon paths a doubled colon means the parent
    // folder, which makes ::secret.srg the same attempt as ../secret.srg.
    const struct {
        const char *name;
        bool ok;
    } cases[] = {{"sub/inner.srg", true},
                 {":sub:inner.srg", true},
                 {"a..b.srg", true},
                 {"../secret.srg", false},
                 {"sub/../../secret.srg", false},
                 {"::secret.srg", false},
                 {"/etc/passwd", false},
                 {"", false},
                 {"..", false},
                 {"sub/..", false},
                 {"a\nb", false}};
    for (const auto &c : cases) {
        EXPECT_EQ(Sorg_LibraryNameOK(c.name), c.ok) << c.name;
        // SorgCat_Path signals a refused name with an empty string, so it must agree with
        // Sorg_LibraryNameOK in each case.
        EXPECT_EQ(SorgCat_Path(c.name).empty(), !c.ok) << c.name;
    }
    EXPECT_EQ(Sorg_Load("sub/inner.srg", 1, &out), noErr);
    EXPECT_EQ(Sorg_Load(":sub:inner.srg", 1, &out), noErr);
    EXPECT_EQ(Sorg_Load("../secret.srg", 1, &out), 1);
    EXPECT_EQ(Sorg_Load(("../../" + root.string() + "/secret.srg").c_str(), 1, &out), 1);
    // The two good loads had set CATname; a refused name clears it again.
    EXPECT_STREQ(out.CATname, "");
    EXPECT_EQ(SorgCat_Path("sub/inner.srg"), (root / "lib" / "sub" / "inner.srg").string());
    EXPECT_EQ(Sorg_LibraryNameOK(nullptr), false);
}

TEST_F(CatalogueTest, AccentedFolderAndCatalogueNamesOpen) {
    // Record text and path strings are Mac OS Roman ("caf\x8e" is "café", "lumi\x8fre" is
    // "lumière"); the files on disk are named in UTF-8.
    const fs::path app = root / "caf\xC3\xA9";
    fs::create_directories(app / "lib");
    writeCatalogue(app / "lib" / "lumi\xC3\xA8re.srg", all());
    std::snprintf(MainDirC, sizeof MainDirC, "Disk%s/caf\x8e/", root.c_str());
    // A hex escape swallows every hex digit that follows it. It ends here because r is not one; a
    // name going on with a letter from a to f would need the literal split in two.
    const char *catname = "lumi\x8fre.srg";
    EXPECT_EQ(SorgCat_Path(catname), (app / "lib" / "lumi\xC3\xA8re.srg").string());
    ASSERT_EQ(Sorg_Load(catname, 1, &out), noErr);
    expectLoaded(recs[1], catname);
    // Only the catalogue and model names are filled in, which is enough for SorgCat_CFstrBuild:
    // the first chooses the file, the second the active item.
    SORG named{};
    ASSERT_EQ(Sorg_Init(&named), 1);
    std::strcpy(named.CATname, catname);
    std::strcpy(named.model, recs[2].model);
    EXPECT_EQ(SorgCat_CFstrBuild(&named), noErr);
    Sorg_Flush(&named);
    EXPECT_EQ(ListDB_items, 3);
    EXPECT_EQ(ListDB_active, 3);
}

TEST_F(CatalogueTest, RecordsWithImpossibleNumbersAreRefused) {
    // Each damage alone, in a record of an otherwise sound catalogue: the record is refused with
    // its own status and the caller's record keeps its values; the sound records still load.
    const std::function<void(SORG &)> damages[] = {
        [](SORG &r) { r.lumen = std::numeric_limits<float>::quiet_NaN(); },
        [](SORG &r) { r.Lnum = -2; },
        [](SORG &r) { Sorg_Row(&r, 5)[30] = std::numeric_limits<float>::infinity(); },
        [](SORG &r) { Sorg_Row(&r, 35)[180] = -1.0f; },
        [](SORG &r) { r.Bucs.OX = std::numeric_limits<float>::quiet_NaN(); },
        [](SORG &r) { r.lumen = 3.0e38f; }, // lamps times lumens beyond any luminaire
    };
    for (std::size_t k = 0; k < std::size(damages); ++k) {
        SCOPED_TRACE(k);
        SORG bad{};
        ASSERT_EQ(Sorg_Init(&bad), 1);
        // Damage is done to a copy, so recs[1] stays sound for the next pass.
        Sorg_CopyContents(&recs[1], &bad);
        // The last damage is finite by itself; only the product fails. Record 1 has 2 lamps, and 2
        // x 3.0e38 = 6.0e38 exceeds the largest float, about 3.4e38.
        damages[k](bad);
        writeCatalogue(lib("damaged.srg"), {&recs[0], &bad, &recs[2]});
        Sorg_Flush(&bad);
        std::strcpy(out.model, "KEEP");
        out.Lnum = 9;
        ReadError error;
        EXPECT_EQ(Sorg_Load("damaged.srg", 1, &out, &error), kCatalogueDamagedRecord);
        // Byte 27512 is where record 1 begins, that is the header plus one whole record. The
        // number changes if either size changes.
        EXPECT_NE(error.message().find("damaged.srg, byte 27512: record 1: "), std::string::npos)
            << error.message();
        EXPECT_STREQ(out.model, "KEEP");
        EXPECT_EQ(out.Lnum, 9);
        // One bad record does not condemn the catalogue: its neighbour still loads.
        EXPECT_EQ(Sorg_Load("damaged.srg", 2, &out), noErr);
        expectLoaded(recs[2], "damaged.srg");
    }
}

// A power below 0 W is refused with the record's place and the field; 0 W (no power given) reads.
TEST_F(CatalogueTest, RecordsWithAPowerBelowZeroAreRefusedAndZeroWattsRead) {
    // When both powers are negative the total is the one reported. Minus zero compares equal to
    // zero and so is not below it, which is why the last case reads.
    const struct {
        float total, lamp;
        const char *says; // nullptr: the record reads
    } cases[] = {
        {-56.0f, 40.0f, "record 1: the total power -56 W, below 0 W"},
        {80.0f, -28.0f, "record 1: the lamp power -28 W, below 0 W"},
        {-56.0f, -28.0f, "record 1: the total power -56 W, below 0 W"},
        {0.0f, 0.0f, nullptr},
        {0.0f, 28.0f, nullptr},
        {-0.0f, 0.5f, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " W, lamp " + std::to_string(c.lamp) + " W");
        SORG rec{};
        ASSERT_EQ(Sorg_Init(&rec), 1);
        Sorg_CopyContents(&recs[1], &rec);
        rec.Ewtot = c.total;
        rec.Ewatt = c.lamp;
        writeCatalogue(lib("power.srg"), {&recs[0], &rec, &recs[2]});
        std::strcpy(out.model, "KEEP");
        ReadError error;
        if (!c.says) {
            EXPECT_EQ(Sorg_Load("power.srg", 1, &out, &error), noErr) << error.message();
            expectLoaded(rec, "power.srg");
            // expectLoaded does not look at Ewatt, so the lamp power is compared here.
            EXPECT_EQ(out.Ewatt, c.lamp);
        } else {
            EXPECT_EQ(Sorg_Load("power.srg", 1, &out, &error), kCatalogueDamagedRecord);
            EXPECT_NE(error.message().find("power.srg, byte 27512: " + std::string(c.says)),
                      std::string::npos)
                << error.message();
            EXPECT_STREQ(out.model, "KEEP");
        }
        // Flushed only at the end of the pass, because expectLoaded still compares against its
        // table.
        Sorg_Flush(&rec);
    }
}

TEST_F(CatalogueTest, ListKeepsActiveItemWhenNoNameMatches) {
    writeCatalogue(lib("cat.srg"), all());
    // The old value is beyond the three items on purpose: without a matching name the list builder
    // neither resets it nor brings it into range.
    ListDB_active = 7;
    ASSERT_EQ(SorgCat_BuildList(lib("cat.srg").c_str(), "NOT THERE"), noErr);
    EXPECT_EQ(ListDB_active, 7);
    ASSERT_EQ(SorgCat_BuildList(lib("cat.srg").c_str(), "GAMMA"), noErr);
    EXPECT_EQ(ListDB_active, 3);

    // A header with no records is a valid, empty catalogue. It replaces the list with an empty
    // one, unlike a refused file, which leaves the old list standing.
    writeCatalogue(lib("empty.srg"), {});
    ASSERT_EQ(SorgCat_BuildList(lib("empty.srg").c_str(), "GAMMA"), noErr);
    EXPECT_EQ(ListDB_items, 0);
    EXPECT_TRUE(ListDB_name.empty());
}

// A record with a CATname uses that catalogue and one without falls back on the F_sgnam
// preference. The two failures differ: a name refused for its path leaves the preference as it
// was, whereas an acceptable name whose file is missing has already been stored in it.
TEST_F(CatalogueTest, NameListOfTheRecordsCatalogueOrOfThePreference) {
    ASSERT_EQ(SetPrefFolder(root.string()), noErr); // MainDirC without a volume name
    std::FILE *prefs = std::fopen((root / "QRVLpref.txt").c_str(), "wb");
    ASSERT_NE(prefs, nullptr);
    // Each preference is a key, a tab and a value, ended by a carriage return.
    std::fputs("F_sgnam\tsub/inner.srg\r\r", prefs);
    std::fclose(prefs);
    writeCatalogue(lib("cat.srg"), all());
    writeCatalogue(lib("sub/inner.srg"), {&recs[0], &recs[1]});
    writeCatalogue(root / "secret.srg", all());

    const struct {
        const char *catname; // of the record
        const char *model;
        OSErr status;
        int32_t items;  // -1: the list is left as it was
        int32_t active; // 0: none matched (the previous value 0 stays)
        const char *pref;
    } cases[] = {
        {"", "BETA.2 - 2x36W", noErr, 2, 2, "sub/inner.srg"},
        {"cat.srg", "GAMMA", noErr, 3, 3, "cat.srg"},
        {":sub:inner.srg", "NOT THERE", noErr, 2, 0, "sub/inner.srg"},
        {"../secret.srg", "GAMMA", 1, -1, 0, "sub/inner.srg"},
        {"missing.srg", "GAMMA", 1, -1, 0, "missing.srg"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.catname);
        // Put back for each case, since the call under test may overwrite it.
        ASSERT_EQ(SetPrefString("F_sgnam", "sub/inner.srg"), noErr);
        ListDB_name = {"previous"};
        ListDB_items = 1;
        ListDB_active = 0;
        std::strcpy(out.CATname, c.catname);
        std::strcpy(out.model, c.model);
        EXPECT_EQ(SorgCat_CFstrBuild(&out), c.status);
        EXPECT_EQ(ListDB_items, c.items < 0 ? 1 : c.items);
        EXPECT_EQ(ListDB_active, c.active);
        char pref[256] = "";
        ASSERT_EQ(GetPrefString("F_sgnam", pref), noErr);
        EXPECT_STREQ(pref, c.pref);
    }
    // A preference that leads outside the library folder is refused as well.
    ASSERT_EQ(SetPrefString("F_sgnam", "../secret.srg"), noErr);
    // With CATname empty the preference decides, so its path goes through the same check as a
    // record's own name.
    out.CATname[0] = '\0';
    EXPECT_EQ(SorgCat_CFstrBuild(&out), 1);
    ResetPrefs();
}

// Items count from 1, so item 2 reads the second list entry and items 0 and 3 are bad arguments.
// The dash shows that text is left alone on errors and also on a set request, which succeeds
// without doing anything.
TEST_F(CatalogueTest, ListCallback) {
    ListDB_name = {"ALPHA", "BETA"};
    ListDB_items = 2;
    constexpr uint32_t item = 0x6974656D, name = 0x6E616D65, other = 0x6F746872; // 'item' 'name' 'othr'
    const struct {
        int32_t item;
        uint32_t property;
        bool set;
        int32_t status;
        const char *text;
    } cases[] = {{1, item, false, 0, "1"},        {2, name, false, 0, "BETA"},
                 {1, other, false, -4979, "-"},   {3, name, false, paramErr, "-"},
                 {0, item, false, paramErr, "-"}, {1, name, true, 0, "-"}};
    for (const auto &c : cases) {
        std::string text = "-";
        EXPECT_EQ(SorgCat_DataCallback(c.item, c.property, &text, c.set), c.status) << c.item;
        EXPECT_EQ(text, c.text) << c.item;
    }
}

TEST(CatalogueNames, DashSeparatedFields) {
    // Fields are counted from 0 and n2 is the dash that ends the range: 1 to 3 takes the text
    // between the first and third dash. Equal numbers mean from that field to the end. A missing
    // closing dash gives -1, hence PLAIN fails for 0 to 1, while "- LEADING" succeeds with an
    // empty first field.
    const struct {
        const char *name;
        int32_t n1, n2;
        int32_t result;
        const char *dest;
    } cases[] = {
        {"LUM - 2X36W - T8 - IP20", 1, 3, 0, "2X36W - T8"},
        {"LUM - 2X36W - T8 - IP20", 0, 1, 0, "LUM"},
        {"LUM - 2X36W - T8 - IP20", 0, 0, 0, "LUM - 2X36W - T8 - IP20"},
        {"LUM - 2X36W - T8 - IP20", 3, 3, 0, "IP20"},
        {"LUM - 2X36W - T8 - IP20", 2, 5, -1, ""},
        {"LUM-A-B", 1, 2, 0, "A"},
        {"PLAIN", 0, 1, -1, ""},
        {"PLAIN", 2, 2, 0, ""},
        {"- LEADING", 0, 1, 0, ""},
        {"- LEADING", 1, 1, 0, "LEADING"},
        {"A - B", 1, 0, -1, ""},
    };
    for (const auto &c : cases) {
        // Filled beforehand to show that a failed call empties the buffer instead of leaving old
        // text.
        char dest[64] = "garbage";
        EXPECT_EQ(Sorg_NameGetFields(c.name, c.n1, c.n2, dest, sizeof dest), c.result)
            << c.name << c.n1 << c.n2;
        EXPECT_STREQ(dest, c.dest) << c.name << " " << c.n1 << " " << c.n2;
    }
    char small[4];
    EXPECT_EQ(Sorg_NameGetFields("LONGNAME - X", 0, 1, small, sizeof small), 0);
    // Four bytes hold three characters and the terminator. Cutting the text is not an error; the
    // result is still 0.
    EXPECT_STREQ(small, "LON");
}

TEST(CatalogueNames, ParenthesisedItemCount) {
    // Only a bracket holding a number counts, so in "(a (2/7) b)" the inner one is taken. It is
    // removed but the spaces around it stay. A first number of 0 becomes 1, and a missing second
    // number is 1.
    const struct {
        const char *name;
        int32_t result, a, b;
        const char *dest;
    } cases[] = {
        {"Lamp (2/3) IP65", 0, 2, 3, "Lamp  IP65"},
        {"Lamp (0:4)", 0, 1, 4, "Lamp "},
        {"Lamp IP65", -1, 1, 1, "Lamp IP65"},
        {"Lamp () x", -1, 1, 1, "Lamp () x"},
        {"Lamp (5)", 0, 5, 1, "Lamp "},
        {"(a (2/7) b)", 0, 2, 7, "(a  b)"},
        {"Lamp )(2/3)", -1, 1, 1, "Lamp )(2/3)"},
        {"Lamp (99999999999/-99999999999)", 0, INT32_MAX, INT32_MIN, "Lamp "}, // held to 32 bits
    };
    for (const auto &c : cases) {
        // Values no case expects, which proves that the function writes 1 and 1 even when it finds
        // no count.
        int32_t a = -9, b = -9;
        char dest[64];
        EXPECT_EQ(Sorg_NameItemCount(c.name, &a, &b, dest, sizeof dest), c.result) << c.name;
        EXPECT_EQ(a, c.a) << c.name;
        EXPECT_EQ(b, c.b) << c.name;
        EXPECT_STREQ(dest, c.dest) << c.name;
    }
}

TEST(CatalogueVersion, TheFormatLevelIsTheFourthPartOfTheVersion) {
    // Catalogues are accepted up to byte 3 of VERSION, which start-up reads from the version text.
    AppInfo_InitVersion();
    int a = -1, b = -1, c = -1, d = -1;
    ASSERT_EQ(std::sscanf(QuorvelVersionString(), "%d.%d.%d.%d", &a, &b, &c, &d), 4);
    EXPECT_EQ(d, kFormatLevel);
    EXPECT_EQ(VERSION[3], kFormatLevel);
    // The packed form must be built from the same four parts as the text, or version comparisons
    // would disagree with what is displayed.
    EXPECT_EQ(lVERSION, Vers2UInt32(a, b, c, d));
}

// ---- summing catalogue luminaires --------------------------------------------------------------

TEST_F(CatalogueTest, SumKeepsTheRealIntensitiesOfTheSelectedLuminaires) {
    // Lamp fluxes 1 x 1000.5, 2 x 2000.5 and 3 x 3000.5 lm; tables of about 100, 200 and 300 cd/klm.
    writeCatalogue(lib("cat.srg"), all());
    // Rows count from 1. For rows 1 and 3 the flux is 1 x 1000.5 + 3 x 3000.5 = 10002 lm over 4
    // lamps, so 2500.5 lm per lamp, and the power is 40 + 120 = 160 W. The model name comes from
    // the last row selected, which is why order matters.
    const struct {
        std::vector<int32_t> rows;
        const char *lastModel;
    } cases[] = {{{1, 3}, "GAMMA"}, {{3, 1}, "ALPHA - 1x58W"}, {{1, 2, 3}, "GAMMA"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastModel);
        const SorgMgr_Selection sel{"cat.srg", c.rows.data(), static_cast<int>(c.rows.size())};
        // out still holds the sum of the previous case, so a sum that added to the record instead
        // of replacing it would be caught.
        ASSERT_EQ(SorgMgr_MenuMod(&out, kEditSum, &sel), noErr);
        double lampFlux = 0.0, power = 0.0;
        int32_t lamps = 0;
        for (int32_t r : c.rows) {
            const SORG &in = recs[r - 1];
            lampFlux += in.Lnum * static_cast<double>(in.lumen);
            lamps += in.Lnum;
            power += in.Ewtot;
        }
        EXPECT_STREQ(out.model, c.lastModel);
        EXPECT_STREQ(out.CATname, "cat.srg");
        EXPECT_EQ(out.Lnum, lamps);
        EXPECT_NEAR(out.lumen * out.Lnum, lampFlux, 1e-3);
        EXPECT_NEAR(out.Ewtot, power, 1e-3);
        for (int cpl : {0, 20, 35}) {
            for (int g : {0, 77, 180}) {
                double want = 0.0; // candela of the real lamps
                for (int32_t r : c.rows) {
                    const SORG &in = recs[r - 1];
                    // Tables are per 1000 lm, so each is scaled by its own lamp flux before
                    // adding. Rows 1 and 3 at plane 0, gamma 0 give 100 x 1.0005 + 300 x 9.0015 =
                    // 2800.5 cd; adding the tables directly would ignore the fluxes.
                    want += Sorg_Row(&in, cpl)[g] * in.Lnum * static_cast<double>(in.lumen) / 1000.0;
                }
                const double got =
                    Sorg_Row(&out, cpl)[g] * out.Lnum * static_cast<double>(out.lumen) / 1000.0;
                // The tolerance is relative, since the result has passed through single-precision
                // values.
                EXPECT_NEAR(got, want, want * 1e-5) << cpl << " " << g;
            }
        }
    }
}

TEST_F(CatalogueTest, SumOfEqualLampsIsTheMeanTableOverAllLamps) {
    // Equal fluxes give both tables the same weight, while the tables themselves still differ. At
    // plane 5, gamma 40 the values 115 and 215 must average 165.
    recs[1].Lnum = recs[0].Lnum;
    recs[1].lumen = recs[0].lumen;
    writeCatalogue(lib("cat.srg"), all());
    const int32_t rows[] = {1, 2};
    const SorgMgr_Selection sel{"cat.srg", rows, 2};
    ASSERT_EQ(SorgMgr_MenuMod(&out, kEditSum, &sel), noErr);
    EXPECT_EQ(out.Lnum, 2 * recs[0].Lnum);
    EXPECT_EQ(out.lumen, recs[0].lumen);
    EXPECT_FLOAT_EQ(Sorg_Row(&out, 5)[40], (Sorg_Row(&recs[0], 5)[40] + Sorg_Row(&recs[1], 5)[40]) / 2);
}

TEST_F(CatalogueTest, SumReadsTheCurrentCatalogueWhenNoneIsNamed) {
    ASSERT_EQ(SetPrefFolder(root.string()), noErr);
    std::FILE *prefs = std::fopen((root / "QRVLpref.txt").c_str(), "wb");
    ASSERT_NE(prefs, nullptr);
    std::fputs("F_sgnam\tcat.srg\r\r", prefs);
    std::fclose(prefs);
    writeCatalogue(lib("cat.srg"), all());
    const int32_t rows[] = {3, 2};
    // A null catalogue name makes the sum use the F_sgnam preference written above.
    const SorgMgr_Selection sel{nullptr, rows, 2};
    ASSERT_EQ(SorgMgr_MenuMod(&out, kEditSum, &sel), noErr);
    EXPECT_STREQ(out.model, "BETA.2 - 2x36W");
    // Row 3 has 3 lamps and row 2 has 2.
    EXPECT_EQ(out.Lnum, 5);
}

// In the first case row 1 reads well before row 9 fails, so nothing may reach the caller's record
// until the whole selection has been read. Row 0 becomes index -1, hence paramErr.
TEST_F(CatalogueTest, SumWithAnUnreadableRowChangesNothing) {
    writeCatalogue(lib("cat.srg"), all());
    const struct {
        const char *catalogue;
        std::vector<int32_t> rows;
        OSErr status;
    } cases[] = {{"cat.srg", {1, 9}, eofErr},
                 {"cat.srg", {0, 1}, paramErr},
                 {"none.srg", {1, 2}, 1},
                 {"../cat.srg", {1, 2}, 1}};
    for (const auto &c : cases) {
        std::strcpy(out.model, "KEEP");
        out.Lnum = 9;
        Sorg_Row(&out, 1)[1] = 1.25f;
        const SorgMgr_Selection sel{c.catalogue, c.rows.data(), static_cast<int>(c.rows.size())};
        EXPECT_EQ(SorgMgr_MenuMod(&out, kEditSum, &sel), c.status) << c.catalogue;
        EXPECT_STREQ(out.model, "KEEP");
        EXPECT_EQ(out.Lnum, 9);
        EXPECT_EQ(Sorg_Row(&out, 1)[1], 1.25f);
    }
}

} // namespace
