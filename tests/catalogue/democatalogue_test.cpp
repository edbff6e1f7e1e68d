// The shipped demonstration catalogue (rebuilt by scripts/make_demo_catalogue.sh): an accepted
// catalogue whose every luminaire reads back whole with possible photometry.
#include "photometry/catalogue.h"

#include "dialogs/listdb.h"
#include "shell/reset.h"

#include <gtest/gtest.h>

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

} // namespace
