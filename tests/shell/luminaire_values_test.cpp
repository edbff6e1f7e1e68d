// One set of checks on a luminaire's values, applied by every reader of luminaires: the text
// project, the binary project (opened or merged), the binary and the text catalogue, the clipboard
// and the undo snapshot each refuse the same impossible values, naming the file and the line or byte (the
// clipboard the copied luminaire); the values beside them read in every reader, and whatever each
// writer makes of them reads back the same.
#include "../persist/textproject_testing.h"
#include "../photometry/catalogue_testing.h"

#include "persist/undo.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "photometry/catalogue_text.h"
#include "photometry/sorgtext.h"
#include "shell/alerts.h"
#include "shell/clipboard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int32_t kKindSorgClip = 3; // the clipboard's kind of a luminaire
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ValueCase {
    const char *what;
    std::function<void(SORG &)> set;
    const char *says; // a part of every reader's refusal; nullptr: every reader takes the values
};

const ValueCase kCases[] = {
    {"maintenance -1", [](SORG &s) { s.manut = -1.0f; }, "maintenance factor -1"},
    {"maintenance 5", [](SORG &s) { s.manut = 5.0f; }, "maintenance factor 5"},
    {"maintenance 0", [](SORG &s) { s.manut = 0.0f; }, "maintenance factor 0"},
    {"maintenance -0.5", [](SORG &s) { s.manut = -0.5f; }, "maintenance factor -0.5"},
    {"maintenance 1.5", [](SORG &s) { s.manut = 1.5f; }, "maintenance factor 1.5"},
    {"2,000,000 lamps", [](SORG &s) { s.Lnum = 2000000; }, "lamp count 2000000"},
    {"no lamps", [](SORG &s) { s.Lnum = 0; }, "lamp count 0"},
    {"two lamps of 1e9 lm", [](SORG &s) { s.Lnum = 2, s.lumen = 1e9f; }, "lamp flux 1e+09 lm"},
    {"a lamp of 0.0001 lm", [](SORG &s) { s.lumen = 0.0001f; }, "lamp flux 0.0001 lm"},
    {"luminous size 1e30", [](SORG &s) { s.lsizeX = 1e30f; }, "luminous size 1e+30"},
    {"luminous size -3e7", [](SORG &s) { s.lsizeX = -3e7f; }, "larger than any model"},
    {"no opening shape", [](SORG &s) { s.lsizeX = s.lsizeY = -5.0f; }, "no opening shape"},
    {"-20 W", [](SORG &s) { s.Ewtot = -20.0f; }, "total power -20 W"},
    {"NaN W", [](SORG &s) { s.Ewatt = kNaN; }, "not a finite number"},
    {"a body size of infinity", [](SORG &s) { s.BsizeY = INFINITY; }, "not a finite number"},
    {"an intensity of 2e9", [](SORG &s) { Sorg_Row(&s, 3)[7] = 2e9f; }, "C-plane 30, gamma 7"},
    {"an intensity below 0", [](SORG &s) { Sorg_Row(&s, 35)[180] = -1.0f; }, "C-plane 350, gamma 180"},
    // The values beside them.
    {"maintenance 1", [](SORG &s) { s.manut = 1.0f; }, nullptr},
    {"maintenance 0.01", [](SORG &s) { s.manut = 0.01f; }, nullptr},
    {"one lamp of 1e9 lm", [](SORG &s) { s.Lnum = 1, s.lumen = 1e9f; }, nullptr},
    {"1,000,000 lamps of 1000 lm", [](SORG &s) { s.Lnum = 1000000, s.lumen = 1000.0f; }, nullptr},
    {"a lamp of 0.001 lm", [](SORG &s) { s.lumen = 0.001f; }, nullptr},
    {"luminous size 0", [](SORG &s) { s.lsizeX = s.lsizeY = s.lsizeZ = 0.0f; }, nullptr},
    {"luminous size 2e7", [](SORG &s) { s.lsizeX = s.lsizeY = s.lsizeZ = 2e7f; }, nullptr},
    {"a round opening", [](SORG &s) { s.lsizeX = -30.0f, s.lsizeY = 0.0f; }, nullptr},
    {"0 W", [](SORG &s) { s.Ewtot = s.Ewatt = 0.0f; }, nullptr},
    {"an intensity of 1e9", [](SORG &s) { Sorg_Row(&s, 3)[7] = 1e9f; }, nullptr},
};

bool Has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

class LuminaireValuesTest : public TextProjectTest {
protected:
    void SetUp() override {
        TextProjectTest::SetUp();
        UseDecimal('.');
    }

    // The values of the case over those a luminaire is made with.
    static void Values(SORG &s, const ValueCase &c) {
        std::strcpy(s.model, "Downlight");
        s.manut = 0.8f;
        s.Ewtot = 40.0f;
        s.Ewatt = 36.0f;
        for (int p = 0; p < kCandPlanes; ++p)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s, p)[g] = float(100 + p + g);
        c.set(s);
    }
    // A model of one luminaire with the case's values.
    static void Build(const ValueCase &c) {
        ResetAllModelState();
        Values(Sorg[MakeSorg(1, 0)], c);
    }
    // Whether the record holds the case's values (a model reset releases every candela table, so
    // the record compared with is made afresh).
    static ::testing::AssertionResult Holds(const SORG &read, const ValueCase &c) {
        SORG want{};
        if (Sorg_Init(&want) != 1) return ::testing::AssertionFailure() << "no memory";
        Values(want, c);
        const ::testing::AssertionResult same = Same(read, want);
        Sorg_Flush(&want);
        return same;
    }

    // The stored values and the candela table of two records are the same.
    static ::testing::AssertionResult Same(const SORG &a, const SORG &b) {
        if (std::memcmp(&a.Lnum, &b.Lnum, offsetof(SORG, Lspet) - offsetof(SORG, Lnum)) != 0 ||
            std::memcmp(&a.Ewtot, &b.Ewtot, 8) != 0 || std::memcmp(&a.lsizeX, &b.lsizeX, 16) != 0)
            return ::testing::AssertionFailure() << "the lamps, powers, sizes or maintenance differ";
        for (int p = 0; p < kCandPlanes; ++p)
            if (std::memcmp(Sorg_Row(&a, p), Sorg_Row(&b, p), kCandRowBytes) != 0)
                return ::testing::AssertionFailure() << "C-plane " << p * 10 << " differs";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(LuminaireValuesTest, EveryReaderRefusesTheSameValuesAndTakesTheirNeighbours) {
    for (const ValueCase &c : kCases) {
        SCOPED_TRACE(c.what);
        const bool reads = c.says == nullptr;
        const std::string says = c.says ? c.says : "";
        Build(c);
        const int32_t s = 1;

        // The clipboard.
        {
            ClipElement e{};
            std::string why;
            EXPECT_EQ(ReadElementFlavour(kKindSorgClip, ElementFlavourBytes(kKindSorgClip, s), &e, &why),
                      reads)
                << why;
            if (reads)
                EXPECT_TRUE(Holds(e.sorg, c));
            else
                EXPECT_TRUE(Has(why, "the copied luminaire has ") && Has(why, says)) << why;
            ClipElement_Release(&e);
        }

        // The undo snapshot: a refused one leaves the model it would replace.
        {
            std::vector<uint8_t> snapshot;
            ASSERT_EQ(Undo_WriteSnapshot(&snapshot), noErr);
            ResetAllModelState();
            MakeSquareFace(0, 0, 100);
            EXPECT_EQ(UndoRedo_Load(snapshot) == noErr, reads);
            if (reads) {
                ASSERT_EQ(NSorg, 1);
                EXPECT_TRUE(Holds(Sorg[s], c));
            } else {
                EXPECT_EQ(NSorg, 0);
                EXPECT_EQ(NFace, 1);
            }
        }

        // The binary project, opened and merged into another model.
        {
            Build(c);
            Bytes b = Document();
            WriteBytes(path("merge.qrv"), b);
            ResetAllModelState();
            MakeSquareFace(0, 0, 100);
            Alerts_Reset();
            DoOpenMerge(path("merge.qrv"));
            if (reads) {
                ASSERT_EQ(NSorg, 1) << ProjectFile_LastError();
                EXPECT_TRUE(Holds(Sorg[s], c));
            } else {
                const std::string error = ProjectFile_LastError();
                EXPECT_TRUE(Has(error, "merge.qrv, byte ") && Has(error, "luminaire 1 has ") &&
                            Has(error, says))
                    << error;
                EXPECT_EQ(NSorg, 0);
            }
            ResetAllModelState();
            MakeSquareFace(0, 0, 100);
            Alerts_Reset();
            EXPECT_EQ(DoOpenBytes(b, path("plan.qrv")), reads ? 1 : 0) << ProjectFile_LastError();
            if (reads) {
                ASSERT_EQ(NSorg, 1);
                EXPECT_TRUE(Holds(Sorg[s], c));
            } else {
                const std::string error = ProjectFile_LastError();
                EXPECT_TRUE(Has(error, "plan.qrv, byte ") && Has(error, "luminaire 1 has ") &&
                            Has(error, says))
                    << error;
                EXPECT_EQ(NFace, 1);
            }
        }

        // The text project.
        {
            Build(c);
            const std::string text = Exported();
            ResetAllModelState();
            MakeSquareFace(0, 0, 100);
            EXPECT_EQ(Import(text), reads ? 1 : 0) << TEXT_LastError();
            if (reads) {
                ASSERT_EQ(NSorg, 1);
                EXPECT_TRUE(Holds(Sorg[s], c));
            } else {
                const std::string error = TEXT_LastError();
                EXPECT_TRUE(Has(error, "in.txt, line ") && Has(error, "luminaire 1") && Has(error, says))
                    << error;
                EXPECT_EQ(NFace, 1);
            }
        }

        // The binary catalogue: the program's writer stores only what its reader takes; a record
        // written by another hand is refused with its byte.
        {
            const std::string cat = path("values.srg");
            std::remove(cat.c_str());
            SorgCatBatch batch;
            batch.Begin(cat.c_str());
            SORG record{}, want{};
            ASSERT_EQ(Sorg_Init(&record), 1);
            ASSERT_EQ(Sorg_Init(&want), 1);
            Values(want, c);
            Sorg_CopyContents(&want, &record);
            EXPECT_EQ(batch.Add(&record, 1) == noErr, reads);
            if (!reads)
                catalogue_testing::writeCatalogue(cat, {&want});
            else
                ASSERT_EQ(batch.Commit(), noErr);
            SORG out{};
            ASSERT_EQ(Sorg_Init(&out), 1);
            ReadError error;
            EXPECT_EQ(Sorg_LoadFile(cat.c_str(), "", 0, &out, &error),
                      reads ? noErr : kCatalogueDamagedRecord)
                << error.message();
            if (reads)
                EXPECT_TRUE(Holds(out, c));
            else
                EXPECT_TRUE(Has(error.message(), "values.srg, byte 256: record 0: ") &&
                            Has(error.message(), says))
                    << error.message();

            // The text catalogue: exported from the binary one when it holds the record, else the
            // block as the text form writes it.
            const std::string txc = path("values.txc");
            if (reads) {
                ASSERT_EQ(SorgMgr_CatExportFile(cat.c_str(), {1}, txc.c_str(), kTextCatalogueType), noErr);
            } else {
                WriteText(txc, "QRVLvers\t29" + Sorg_TXTstring(&want));
            }
            // The blocks follow the version line, from its line end on.
            const std::size_t blocks = ReadText(txc).find_first_of("\r\n");
            ASSERT_NE(blocks, std::string::npos);
            std::FILE *f = std::fopen(txc.c_str(), "rb");
            ASSERT_NE(f, nullptr);
            std::fseek(f, long(blocks), SEEK_SET);
            Sorg_Flush(&out);
            ASSERT_EQ(Sorg_Init(&out), 1);
            const TextCatalogueBlock block = SorgCat_ReadTextBlock(f, "values.txc", 1, &out);
            std::fclose(f);
            EXPECT_TRUE(block.found);
            EXPECT_EQ(block.taken, reads) << block.refusal.message();
            if (reads)
                EXPECT_TRUE(Holds(out, c));
            else
                EXPECT_TRUE(Has(block.refusal.message(), "values.txc, line ") &&
                            Has(block.refusal.message(), "luminaire block 1") &&
                            Has(block.refusal.message(), says))
                    << block.refusal.message();
            Sorg_Flush(&out);
            Sorg_Flush(&record);
            Sorg_Flush(&want);
        }
    }
}

} // namespace
