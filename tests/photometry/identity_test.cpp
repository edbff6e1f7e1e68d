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
#include <fstream>
#include <iterator>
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
    // The maker and catalogue number under their own keywords, so that the name read back is the same.
    EXPECT_NE(exported.find("[MANUFAC]   Acme Lighting\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("[LUMCAT]    TRF-600\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("[LUMINAIRE] Recessed downlight\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("T26 58W 840"), std::string::npos) << exported;
    EXPECT_EQ(std::string(back.model).find("Acme Lighting - TRF-600 - Recessed downlight - "), 0u) << back.model;
    EXPECT_NE(std::string(back.Lmodel).find("T26-58, T26 58W 840"), std::string::npos) << back.Lmodel;
    EXPECT_EQ(back.Ltcol, 4000);
}

TEST_F(IdentityTest, EulumdatLampAndColourTemperatureGoThroughTheCatalogue) {
    std::string ldt = ldtRotational({0, 45, 90}, {"300", "200", "0"}, "1", "2500");
    ldt.replace(ldt.find("\nLED\n"), 5, "\nLED 22W 830\n");
    ldt.replace(ldt.find("\n840\n"), 5, "\n830\n");
    ldt.replace(0, ldt.find('\n'), "Acme Leuchten");
    ldt.replace(ldt.find("\nName\nNo\n"), 9, "\nCeiling LED\nCL-22/4\n");
    roundTrip("downlight.ldt", ldt);
    EXPECT_STREQ(stored.model, "Acme Leuchten - CL-22/4 - Ceiling LED - LED 22W 830");
    EXPECT_NE(exported.find("[MANUFAC]   Acme Leuchten\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("[LUMCAT]    CL-22/4\r\n"), std::string::npos) << exported;
    EXPECT_NE(exported.find("[LUMINAIRE] Ceiling LED\r\n"), std::string::npos) << exported;
    EXPECT_EQ(std::string(back.model).find("Acme Leuchten - CL-22/4 - Ceiling LED"), 0u) << back.model;
    EXPECT_STREQ(stored.Lmodel, "LED 22W 830");
    EXPECT_EQ(stored.Ltcol, 3000);
    EXPECT_NE(exported.find("LED 22W 830"), std::string::npos) << exported;
    EXPECT_NE(std::string(back.model).find("Acme Leuchten"), std::string::npos) << back.model;
    EXPECT_NE(std::string(back.Lmodel).find("LED 22W 830"), std::string::npos) << back.Lmodel;
    EXPECT_EQ(back.Ltcol, 3000);
}

// A EULUMDAT road luminaire: a body of 61.7 x 61.7 x 82.5 cm around a luminous area of 47.2 x 47.2
// cm with luminous sides 14 cm high, a 276 W high-pressure sodium lamp of 1950 K (a temperature
// its lamp text does not give).
std::string roadLdt() {
    std::string ldt = ldtRotational({0, 30, 60, 90}, {"300", "250", "100", "0"}, "1", "33200");
    ldt.replace(0, ldt.find('\n'), "Acme Road");
    ldt.replace(ldt.find("\nName\nNo\n"), 9, "\nRoad Runner\nRR-250\n");
    const auto replace = [&ldt](const std::string &from, const std::string &to) {
        const std::size_t at = ldt.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ldt.replace(at, from.size(), to);
    };
    replace("\nd\n100\n0\n50\n90\n0\n0\n0\n0\n0\n", "\nd\n617\n617\n825\n472\n472\n140\n140\n140\n140\n");
    replace("\nLED\n33200\n840\n1B\n20\n", "\nSON-TPP250W\n33200\n1950\n1B\n276\n");
    return ldt;
}

// What the catalogue keeps of a luminaire is what the IES file written of it gives back: name,
// lamp text and colour temperature, lamps, flux, lamp and total power, luminous size (signed for a
// round opening; the file holds millimetres) and candela table (the file holds tenths).
void expectSameLuminaire(const SORG &a, const SORG &b) {
    EXPECT_STREQ(b.model, a.model);
    EXPECT_STREQ(b.Lmodel, a.Lmodel);
    EXPECT_EQ(b.Ltcol, a.Ltcol);
    EXPECT_EQ(b.Lspet, a.Lspet);
    EXPECT_EQ(b.Lnum, a.Lnum);
    EXPECT_FLOAT_EQ(b.lumen, a.lumen);
    EXPECT_NEAR(b.Ewatt, a.Ewatt, 0.01);
    EXPECT_NEAR(b.Ewtot, a.Ewtot, 0.05);
    EXPECT_NEAR(b.lsizeX, a.lsizeX, 0.05);
    EXPECT_NEAR(b.lsizeY, a.lsizeY, 0.05);
    EXPECT_NEAR(b.lsizeZ, a.lsizeZ, 0.05);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            ASSERT_NEAR(Sorg_Row(&b, c)[g], Sorg_Row(&a, c)[g], 0.05 + 1e-5 * Sorg_Row(&a, c)[g])
                << "C" << 10 * c << " gamma " << g;
}

TEST_F(IdentityTest, AnIesFileWrittenFromTheCatalogueIsTheSameLuminaire) {
    std::ifstream sample(std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies",
                         std::ios::binary);
    const std::string round((std::istreambuf_iterator<char>(sample)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(round.empty());
    const struct {
        const char *file;
        std::string text;
        float size[3];       // the luminous size the catalogue keeps, cm
        const char *numbers; // the number line's width, length and height
    } cases[] = {
        {"downlight.ies", kIes, {60, 60, 0}, " 0.600  0.600  0.000\r\n"},
        // Its luminous area, not its body, is the file's luminous opening.
        {"road.ldt", roadLdt(), {47.2f, 47.2f, 14}, " 0.472  0.472  0.140\r\n"},
        // A round opening 15 cm across, given by negative sizes and written back so.
        {"round.ies", round, {-15, 15, 0}, "-0.150 -0.150  0.000\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(folder);
        fs::create_directories(folder);
        fs::remove(cat);
        ASSERT_EQ(SorgCat_Create(cat.c_str()), noErr);
        roundTrip(c.file, c.text);
        if (HasFatalFailure()) return;
        EXPECT_FLOAT_EQ(stored.lsizeX, c.size[0]);
        EXPECT_FLOAT_EQ(stored.lsizeY, c.size[1]);
        EXPECT_FLOAT_EQ(stored.lsizeZ, c.size[2]);
        const std::size_t tilt = exported.find("TILT=NONE\r\n");
        ASSERT_NE(tilt, std::string::npos);
        const std::size_t numbers = exported.find("\r\n", tilt + 11);
        EXPECT_EQ(exported.substr(numbers - 20, 22), c.numbers);
        expectSameLuminaire(stored, back);
    }
    // The road luminaire's lamp with heavy gear: 276 W of 1000 W in all, which the input watts
    // alone would give back as a 1000 W lamp.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::remove(cat);
    ASSERT_EQ(SorgCat_Create(cat.c_str()), noErr);
    roundTrip("road.ldt", roadLdt());
    if (HasFatalFailure()) return;
    EXPECT_FLOAT_EQ(stored.Ewatt, 276.0f);
    stored.Ewtot = 1000.0f;
    std::string ies, error;
    ASSERT_TRUE(CatExport_IESText(&stored, &ies, &error)) << error;
    SORG heavy{};
    ASSERT_EQ(Sorg_Init(&heavy), 1);
    ASSERT_NE(SorgMgr_ImportFile(photTempFile("heavy.ies", ies).c_str(), 0, &heavy), 0u);
    EXPECT_FLOAT_EQ(heavy.Ewatt, 276.0f);
    EXPECT_FLOAT_EQ(heavy.Ewtot, 1000.0f);
    expectSameLuminaire(stored, heavy);
    Sorg_Flush(&heavy);
}

// A name longer than the record keeps is stored cut, and the import's summary says which file it
// came from and what was kept; a name built without a text of its file that would have made it too
// long is listed apart, with the text left out (it was listed as cut, a name of 16 characters); a
// name that fits is not listed. A name cut inside the " - " before its next part keeps none of it.
TEST_F(IdentityTest, ImportSummaryNamesTheNamesThatWereCut) {
    std::string ldtLong = ldtRotational({0, 45, 90}, {"300", "200", "0"});
    const std::string longName = "Recessed square downlight with opal diffuser and emergency pack";
    ldtLong.replace(ldtLong.find("\nName\n"), 6, "\n" + longName + "\n");
    std::string ldtFits = ldtRotational({0, 45, 90}, {"300", "200", "0"});
    ldtFits.replace(ldtFits.find("\nName\n"), 6, "\nRecessed square downlight, opal\n");
    const std::string tilt = std::string(kIes).substr(std::string(kIes).find("TILT"));
    // Name lines of tabs and blanks alone (the company, the luminaire's name and number, the lamp
    // type) hold no name: the luminaire takes its file's name, as with empty lines.
    std::string ldtTabs = ldtRotational({0, 45, 90}, {"300", "200", "0"});
    for (const char *line : {"Maker\n", "\nName\n", "\nNo\n", "\nLED\n"}) {
        const std::string text(line);
        const std::size_t at = ldtTabs.find(text);
        ldtTabs.replace(at, text.size(), (text[0] == '\n' ? "\n\t \t\n" : "\t\t\n"));
    }
    struct Case {
        const char *file;
        std::string text;
        const char *kept;    // nullptr: not cut
        const char *leftOut; // nullptr: nothing left out
        const char *name;    // the name stored
    };
    const Case cases[] = {
        // maker - number - name - lamp: 66 characters, cut inside the lamp text.
        {"long.ies", kIes, "Acme Lighting - TRF-600 - Recessed downlight - T26-58, T26 58W ", nullptr,
         "Acme Lighting - TRF-600 - Recessed downlight - T26-58, T26 58W "},
        {"short.ies", "IESNA:LM-63-2002\r\n[MANUFAC] Acme\r\n[LUMCAT] D-1\r\n" + tilt, nullptr, nullptr,
         "Acme - D-1"},
        // A name of 62 characters and the lamp after it: cut after the blank before the lamp.
        {"sixty-two.ies",
         "IESNA:LM-63-2002\r\n[LUMINAIRE] Recessed square downlight with opal diffuser, IP44, matt white\r\n"
         "[LAMP] LED 24W\r\n" +
             tilt,
         "Recessed square downlight with opal diffuser, IP44, matt white", nullptr,
         "Recessed square downlight with opal diffuser, IP44, matt white"},
        // The name part would take the name beyond what it may reach and is left out.
        {"long.ldt", ldtLong, nullptr, longName.c_str(), "Maker - No - LED"},
        {"fits.ldt", ldtFits, nullptr, nullptr, "Maker - No - Recessed square downlight, opal - LED"},
        {"short.ldt", ldtRotational({0, 45, 90}, {"300", "200", "0"}), nullptr, nullptr,
         "Maker - No - Name - LED"},
        {"nameless.ldt", ldtTabs, nullptr, nullptr, "nameless.ldt"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path one = folder / std::to_string(++n);
        fs::create_directories(one);
        photTempFile("identity/" + std::to_string(n) + "/" + c.file, c.text);
        const std::string catalogue = (photTempDir() / ("cut" + std::to_string(n) + ".srg")).string();
        fs::remove(catalogue);
        ASSERT_EQ(SorgCat_Create(catalogue.c_str()), noErr);
        ImportDirResult result;
        ASSERT_EQ(SorgMgr_ImportDir(one.c_str(), catalogue.c_str(), "cut.srg", ImportDir_flag, 0.0f, &result), noErr);
        ASSERT_EQ(result.imported, 1);
        ASSERT_TRUE(result.failed.empty());
        ASSERT_EQ(Sorg_LoadFile(catalogue.c_str(), "cut.srg", 0, &stored), noErr);
        EXPECT_STREQ(stored.model, c.name);
        if (c.kept == nullptr) {
            EXPECT_TRUE(result.cutNames.empty()) << result.cutNames.front().second;
        } else {
            ASSERT_EQ(result.cutNames.size(), 1u);
            EXPECT_EQ(fs::path(result.cutNames[0].first).filename(), c.file);
            EXPECT_EQ(result.cutNames[0].second, c.kept);
        }
        if (c.leftOut == nullptr) {
            EXPECT_TRUE(result.shortNames.empty()) << result.shortNames.front().name;
        } else {
            ASSERT_EQ(result.shortNames.size(), 1u);
            EXPECT_EQ(fs::path(result.shortNames[0].file).filename(), c.file);
            EXPECT_EQ(result.shortNames[0].name, c.name);
            EXPECT_EQ(result.shortNames[0].leftOut, std::vector<std::string>{c.leftOut});
        }
    }
}

} // namespace
