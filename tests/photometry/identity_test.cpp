// A luminaire's identity through a catalogue: the maker, catalogue number and name (in their own
// case), the lamp as the file describes it and its colour temperature go from an IES or EULUMDAT
// file into a catalogue record, out again in an IES export, and come back the same when that file
// is read.
#include "catalogue/catexport.h"
#include "persist/endian.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_import.h"
#include "photometry/catalogue_store.h"
#include "photometry/photfile.h"
#include "shell/appinfo.h"
#include "shell/reset.h"

#include "phot_testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const char *const kIes = "IESNA:LM-63-2002\r\n"
                         "[TEST] T-1\r\n"
                         "[MANUFAC] Acme Lighting\r\n"
                         "[LUMCAT] TRF-600\r\n"
                         "[LUMINAIRE] Recessed downlight\r\n"
                         "[LAMPCAT] T26-58\r\n"
                         "[LAMP] T26 58W 840\r\n"
                         "TILT=NONE\r\n"
                         "1 5200 1 3 1 1 2 0.6 0.6 0\r\n"
                         "1 1 64\r\n"
                         "0 45 90\r\n"
                         "0\r\n"
                         "300 200 0\r\n";

class IdentityTest : public ::testing::Test {
protected:
    void SetUp() override {
        EndianCheck_Init();
        AppInfo_InitVersion();
        folder = photTempDir() / "identity";
        fs::remove_all(folder);
        fs::create_directories(folder);
        cat = (photTempDir() / "identity.srg").string();
        fs::remove(cat);
        ASSERT_EQ(SorgCat_Create(cat.c_str()), noErr);
        ASSERT_EQ(Sorg_Init(&stored), 1);
        ASSERT_EQ(Sorg_Init(&back), 1);
    }
    void TearDown() override {
        Sorg_Flush(&stored);
        Sorg_Flush(&back);
        Photometry_Reset();
        ResetProgramState();
    }
    // The one file, imported into the catalogue, loaded back as its record, exported as an IES
    // file and that file read again.
    void roundTrip(const std::string &name, const std::string &text) {
        photTempFile("identity/" + name, text);
        ImportDirResult result;
        ASSERT_EQ(SorgMgr_ImportDir(folder.c_str(), cat.c_str(), "identity.srg", ImportDir_flag, 0.0f, &result),
                  noErr);
        ASSERT_EQ(result.imported, 1);
        ASSERT_EQ(Sorg_LoadFile(cat.c_str(), "identity.srg", 0, &stored), noErr);
        std::string ies, error;
        ASSERT_TRUE(CatExport_IESText(&stored, &ies, &error)) << error;
        exported = ies;
        const std::string again = photTempFile("again.ies", ies);
        ASSERT_NE(SorgMgr_ImportFile(again.c_str(), 0, &back), 0u);
    }
    fs::path folder;
    std::string cat, exported;
    SORG stored{}, back{};
};

TEST_F(IdentityTest, IesMakerNumberLampAndColourTemperatureGoThroughTheCatalogue) {
    roundTrip("downlight.ies", kIes);
    EXPECT_EQ(std::string(stored.model).find("Acme Lighting - TRF-600 - Recessed downlight"), 0u) << stored.model;
    EXPECT_STREQ(stored.Lmodel, "T26-58, T26 58W 840");
    EXPECT_EQ(stored.Ltcol, 4000);
    EXPECT_NE(exported.find("[LUMINAIRE] Acme Lighting - TRF-600 - Recessed downlight"), std::string::npos)
        << exported;
    EXPECT_NE(exported.find("T26 58W 840"), std::string::npos) << exported;
    EXPECT_NE(std::string(back.model).find("Acme Lighting - TRF-600 - Recessed downlight"), std::string::npos)
        << back.model;
    EXPECT_NE(std::string(back.Lmodel).find("T26-58, T26 58W 840"), std::string::npos) << back.Lmodel;
    EXPECT_EQ(back.Ltcol, 4000);
}

TEST_F(IdentityTest, EulumdatLampAndColourTemperatureGoThroughTheCatalogue) {
    std::string ldt = ldtRotational({0, 45, 90}, {"300", "200", "0"}, "1", "2500");
    ldt.replace(ldt.find("\nLED\n"), 5, "\nLED 22W 830\n");
    ldt.replace(ldt.find("\n840\n"), 5, "\n830\n");
    ldt.replace(0, ldt.find('\n'), "Acme Leuchten");
    roundTrip("downlight.ldt", ldt);
    EXPECT_NE(std::string(stored.model).find("Acme Leuchten"), std::string::npos) << stored.model;
    EXPECT_STREQ(stored.Lmodel, "LED 22W 830");
    EXPECT_EQ(stored.Ltcol, 3000);
    EXPECT_NE(exported.find("LED 22W 830"), std::string::npos) << exported;
    EXPECT_NE(std::string(back.model).find("Acme Leuchten"), std::string::npos) << back.model;
    EXPECT_NE(std::string(back.Lmodel).find("LED 22W 830"), std::string::npos) << back.Lmodel;
    EXPECT_EQ(back.Ltcol, 3000);
}

} // namespace
