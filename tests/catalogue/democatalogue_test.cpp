// The shipped demonstration catalogue (rebuilt by scripts/make_demo_catalogue.sh): an accepted
// catalogue whose every luminaire reads back whole with possible photometry, and its price file,
// which prices every one of them.
#include "photometry/catalogue.h"

#include "../photometry/table_flux.h"
#include "dialogs/listdb.h"
#include "photometry/eulumdat.h"
#include "photometry/photfile.h"
#include "photometry/summary.h"
#include "report/pricefiles.h"
#include "shell/reset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

TEST(DemoCatalogue, EveryLuminaireReadsBack) {
    ResetProgramState();
    const std::string path = std::string(QRV_SOURCE_DIR) + "/resources/data/catalogues/Demonstration.srg";
    int32_t recordSize = 0;
    EXPECT_GT(CheckSorgCatalogResFork(path.c_str(), &recordSize), 0);
    ASSERT_EQ(SorgCat_BuildList(path.c_str(), ""), noErr);
    const int32_t count = ListDB_items;
    EXPECT_GE(count, 10);
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    for (int32_t i = 0; i < count; ++i) {
        ReadError error;
        ASSERT_EQ(Sorg_LoadFile(path.c_str(), "Demonstration.srg", i, &s, &error), noErr) << error.message();
        std::string why;
        EXPECT_TRUE(Sorg_CheckPhotometry(&s, &why)) << i << ": " << why;
        EXPECT_NE(s.model[0], '\0') << i;
        EXPECT_EQ(std::string(s.model).find("/tmp"), std::string::npos);
    }
    EXPECT_EQ(Sorg_LoadFile(path.c_str(), "Demonstration.srg", count, &s), eofErr);
    Sorg_Flush(&s);
    ResetProgramState();
}

// What a luminaire we ship must be: it gives out at most the light of its lamps and a plausible
// share of it (a light output ratio above 20 %), its photometric summary's efficiency is what its
// candela table gives, and its input power covers its lamps' with a plausible loss in the gear.
void ExpectPossible(SORG &s, const std::string &what) {
    SCOPED_TRACE(what);
    const double lor = Sorg_CandFlux(&s) / 1000.0;
    EXPECT_GT(lor, 0.2);
    EXPECT_LE(lor, 1.0005);
    PhotometricSummary sum{};
    Sorg_CalcData(&s, &sum);
    EXPECT_NEAR(sum.efficiency, 100.0 * lor, 1.0);
    const double lamps = double(s.Ewatt) * s.Lnum;
    EXPECT_GT(lamps, 0.0);
    EXPECT_GE(s.Ewtot, lamps * 0.999);
    EXPECT_LE(s.Ewtot, lamps * 1.5);
}

TEST(DemoCatalogue, EveryShippedLuminaireIsPhysicallyPossible) {
    ResetProgramState();
    const std::string path = std::string(QRV_SOURCE_DIR) + "/resources/data/catalogues/Demonstration.srg";
    ASSERT_EQ(SorgCat_BuildList(path.c_str(), ""), noErr);
    const int32_t count = ListDB_items;
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(Sorg_LoadFile(path.c_str(), "Demonstration.srg", i, &s), noErr);
        ExpectPossible(s, "catalogue row " + std::to_string(i + 1) + ": " + s.model);
    }
    // The photometric files shipped as samples, and what a EULUMDAT file states of its own light
    // output ratio against what its intensities give.
    int files = 0;
    for (const auto &entry :
         std::filesystem::directory_iterator(std::string(QRV_SOURCE_DIR) + "/resources/samples")) {
        const std::string file = entry.path().string();
        if (PhotFile_KindOfName(file.c_str()) == kPhotFileUnknown) continue;
        ++files;
        std::string format, error;
        ASSERT_NE(PhotFile_Load(file.c_str(), &s, &format, &error), kPhotFileUnknown)
            << file << ": " << error;
        ExpectPossible(s, file);
        EulumdatRecord ldt;
        if (format == "EULUMDAT" && ED_ReadFile(file.c_str(), &ldt, 0) == 1) {
            EXPECT_NEAR(ldt.lor, 100.0 * Sorg_CandFlux(&s) / 1000.0, 2.0) << file;
        }
        ED_Flush(&ldt);
    }
    EXPECT_GE(files, 3);
    Sorg_Flush(&s);
    ResetProgramState();
}

// The bill of materials prices a catalogue's luminaires from "<catalogue>.prz" beside it and alerts
// when that file is missing: the shipped catalogue comes with one that names a currency for every
// column and gives every luminaire, under its exact name, a price in each of them.
TEST(DemoCatalogue, EveryShippedLuminaireHasAPrice) {
    ResetProgramState();
    const std::string path = std::string(QRV_SOURCE_DIR) + "/resources/data/catalogues/Demonstration.srg";
    const PriceFile prices = ReadPriceFile(path + ".prz");
    ASSERT_TRUE(prices.open) << "no price file beside " << path;
    ASSERT_FALSE(prices.lines.empty());
    const PriceLine &header = prices.lines[0];
    ASSERT_GE(header.size(), 2u);
    for (std::size_t k = 1; k < header.size(); ++k)
        EXPECT_FALSE(header[k].empty()) << "currency column " << k - 1;
    ASSERT_EQ(SorgCat_BuildList(path.c_str(), ""), noErr);
    const int32_t count = ListDB_items;
    EXPECT_EQ(prices.lines.size(), static_cast<std::size_t>(count) + 1);
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    for (int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(Sorg_LoadFile(path.c_str(), "Demonstration.srg", i, &s), noErr);
        const std::string name(s.model, strnlen(s.model, sizeof s.model));
        SCOPED_TRACE("catalogue row " + std::to_string(i + 1) + ": " + name);
        const PriceLine *line = FindPriceLine(prices, name);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->size(), header.size());
        for (std::size_t k = 1; k < header.size(); ++k) {
            const std::optional<double> price = PriceField(*line, k);
            ASSERT_TRUE(price.has_value()) << "currency column " << k - 1;
            EXPECT_GT(*price, 0.0f) << "currency column " << k - 1;
        }
    }
    Sorg_Flush(&s);
    ResetProgramState();
}

} // namespace
