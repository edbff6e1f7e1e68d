// The lamp database: line ends, cells and columns of the file, the refusal of damaged files, the
// choice of a lamp into a luminaire, and the shipped database.
#include "catalogue/lampdb.h"

#include "../persist/servfile_fixture.h"

#include "photometry/sorg.h"
#include "platform/windows.h"
#include "support/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const std::string kHeader = "LBS\tWatt\tLumen\tK\tPlug\tL(mm)\taura\tphil\tgene\tsylv\tosrm\tType";

std::string lampLine(const std::string &name, const std::string &type, const std::string &length = "1149") {
    return name + "\t28\t2600\t4000\tG5\t" + length + "\ta\tb\tc\td\te\t" + type;
}

uint32_t readText(const std::string &text, ReadError *error = nullptr) {
    std::FILE *f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    const uint32_t status = Lamp_ReadDB(f, "lamps.txt", error);
    std::fclose(f);
    return status;
}

class LampDBTest : public ServFileTest {};

TEST_F(LampDBTest, LineEndsAndCells) {
    struct Case {
        const char *what;
        std::string text;
        int32_t items;
        const char *lastLamp;
    };
    const std::string a = lampLine("T5 28W", "FLIN");
    const std::string b = lampLine("HPS 70W", "nahp");
    const Case cases[] = {
        {"LF", kHeader + "\n" + a + "\n" + b + "\n", 3, "HPS 70W"},
        {"CR", kHeader + "\r" + a + "\r" + b + "\r", 3, "HPS 70W"},
        {"CR LF: no empty first cell", kHeader + "\r\n" + a + "\r\n" + b + "\r\n", 3, "HPS 70W"},
        {"no line end after the last lamp", kHeader + "\n" + a + "\n" + b, 3, "HPS 70W"},
        {"empty lines passed over", kHeader + "\n\n" + a + "\n\n\n" + b + "\n\n", 3, "HPS 70W"},
        {"cells beyond the columns ignored", kHeader + "\n" + a + "\textra\tmore\n", 2, "T5 28W"},
        {"names only", kHeader + "\n", 1, "LBS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(readText(c.text), 0u);
        EXPECT_EQ(LampDB_items, c.items);
        EXPECT_EQ(LampDB_columns, 12);
        EXPECT_EQ(LampDB_active, 1);
        EXPECT_EQ(LampDB_name.back()[0], c.lastLamp);
        EXPECT_EQ(LampDB_name[0][11], "Type");
        for (const auto &row : LampDB_name)
            EXPECT_EQ(row.size(), 12u);
    }
    EXPECT_EQ(kcol_LBS, 0);
    EXPECT_EQ(kcolWatt, 1);
    EXPECT_EQ(kcolLumn, 2);
    EXPECT_EQ(kcolKelv, 3);
    EXPECT_EQ(kcolPlug, 4);
    EXPECT_EQ(kcolLeng, 5);
    EXPECT_EQ(kcolType, 11);
}

TEST_F(LampDBTest, DamagedFilesAreRefusedWholeAndNothingIsKept) {
    const std::string good = lampLine("T5 28W", "FLIN");
    struct Case {
        const char *what;
        std::string text;
        std::size_t line;
    };
    const Case cases[] = {
        {"short line", kHeader + "\n" + good + "\nT8 36W\t36\t3350\n" + good + "\n", 3},
        {"cell of 256 characters", kHeader + "\n" + lampLine(std::string(256, 'x'), "FLIN") + "\n", 2},
        {"control character in a cell", kHeader + "\n" + lampLine("T5\x01 28W", "FLIN") + "\n", 2},
        {"power not a number", kHeader + "\nT5\t28 W\t2600\t4000\tG5\t1149\ta\tb\tc\td\te\tFLIN\n", 2},
        {"negative flux", kHeader + "\nT5\t28\t-2600\t4000\tG5\t1149\ta\tb\tc\td\te\tFLIN\n", 2},
        {"flux beyond float", kHeader + "\nT5\t28\t1e400\t4000\tG5\t1149\ta\tb\tc\td\te\tFLIN\n", 2},
        {"infinite temperature", kHeader + "\nT5\t28\t2600\tinf\tG5\t1149\ta\tb\tc\td\te\tFLIN\n", 2},
        {"length not a number", kHeader + "\nT5\t28\t2600\t4000\tG5\tnan\ta\tb\tc\td\te\tFLIN\n", 2},
        {"empty flux", kHeader + "\nT5\t28\t\t4000\tG5\t1149\ta\tb\tc\td\te\tFLIN\n", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(readText(kHeader + "\n" + good + "\n"), 0u);
        ReadError error;
        EXPECT_EQ(readText(c.text, &error), kLampDBDamaged);
        EXPECT_EQ(LampDB_items, 0);
        EXPECT_TRUE(LampDB_name.empty());
        EXPECT_EQ(error.line, c.line) << error.message();
        EXPECT_NE(error.message().find("lamps.txt"), std::string::npos);
    }
    ReadError error;
    EXPECT_EQ(readText("", &error), kLampDBDamaged);
    EXPECT_TRUE(error.failed());
    // 255 characters is the longest cell.
    EXPECT_EQ(readText(kHeader + "\n" + lampLine(std::string(255, 'x'), "FLIN") + "\n"), 0u);
    EXPECT_EQ(LampDB_name[1][0].size(), 255u);
}

TEST_F(LampDBTest, AColumnTheDatabaseLacksLeavesItsFieldAlone) {
    ASSERT_EQ(readText(kHeader + "\n" + lampLine("T5 28W", "FLIN") + "\n"), 0u);
    // A second database without power, socket and type: the first one's columns are not used.
    ASSERT_EQ(readText("Code\tName\tLumen\tk\n"
                       "A1\tLED bulb\t806\t2700\n"),
              0u);
    EXPECT_EQ(kcol_LBS, 0) << "the designation is the first column";
    EXPECT_EQ(kcolWatt, -1);
    EXPECT_EQ(kcolPlug, -1);
    EXPECT_EQ(kcolType, -1);
    EXPECT_EQ(kcolKelv, 3) << "names match without regard to case";
    SORG s{};
    s.Lnum = 1;
    s.Ewatt = 17.0f;
    s.Lspet = 4;
    std::strcpy(s.Lplug, "E27");
    ASSERT_EQ(Lamp_ChooseLamp(1, &s), noErr);
    EXPECT_STREQ(s.Lmodel, "A1");
    EXPECT_FLOAT_EQ(s.lumen, 806.0f);
    EXPECT_EQ(s.Ltcol, 2700);
    EXPECT_FLOAT_EQ(s.Ewatt, 17.0f);
    EXPECT_STREQ(s.Lplug, "E27");
    EXPECT_EQ(s.Lspet, 4);
    EXPECT_EQ(Lamp_FindType("LED_"), 0);
}

TEST_F(LampDBTest, TypeCodes) {
    const std::pair<const char *, int32_t> cases[] = {
        {"HALO", 1}, {"fcom", 2}, {"Flin", 3},  {"INCA", 4}, {"HGVA", 5},   {"nahp", 6}, {"NALP", 7},
        {"JMET", 8}, {"led_", 9}, {"XENO", 10}, {"LED", 11}, {"NAHP ", 11}, {"", 11},    {nullptr, 11},
    };
    for (const auto &[text, code] : cases)
        EXPECT_EQ(Lamp_SpetCode(text), code) << (text ? text : "(null)");
}

// The search by type finds the first, a middle and the last lamp of the table (the first row
// after the names, the last row), the first of two of a type, and nothing for a type it lacks.
TEST_F(LampDBTest, FindingATypeReachesTheFirstAMiddleAndTheLastLamp) {
    const std::string text = kHeader + "\n" + lampLine("Halogen", "HALO") + "\n" + lampLine("TC-D", "FCOM") + "\n" +
                             lampLine("HPS 70W", "NAHP") + "\n" + lampLine("HPS 150W", "NAHP") + "\n" +
                             lampLine("T5 28W", "FLIN") + "\n" + lampLine("HIT 70W", "JMET") + "\n";
    ASSERT_EQ(readText(text), 0u);
    ASSERT_EQ(LampDB_items, 7);
    const std::pair<const char *, int32_t> cases[] = {
        {"halo", 1}, {"NAHP", 3}, {"Flin", 5}, {"JMET", 6}, {"FCOM", 2},
    };
    for (const auto &[type, row] : cases) {
        SCOPED_TRACE(type);
        LampDB_active = 4;
        EXPECT_EQ(Lamp_FindType(type), row);
        EXPECT_EQ(LampDB_active, row);
    }
    LampDB_active = 4;
    EXPECT_EQ(Lamp_FindType("XENO"), 0);
    EXPECT_EQ(LampDB_active, 4);
}

TEST_F(LampDBTest, ChoosingALampFillsTheLuminaire) {
    ASSERT_EQ(readText(kHeader + "\n" + lampLine("T5 28W/840", "FLIN") + "\n" +
                       lampLine("HPS 70W " + std::string(70, 'x'), "nahp", "156,5") + "\n"),
              0u);
    EXPECT_EQ(LampDB_name[1][5], "1149.0") << "the length as shown, metric";
    SORG s{};
    s.Lnum = 2;
    ASSERT_EQ(Lamp_ChooseLamp(2, &s), noErr);
    EXPECT_EQ(LampDB_active, 2);
    EXPECT_EQ(std::strlen(s.Lmodel), 63u);
    EXPECT_EQ(s.Lspet, 6);
    EXPECT_EQ(s.Llen, 157);
    ASSERT_EQ(Lamp_ChooseLamp(1, &s), noErr);
    EXPECT_STREQ(s.Lmodel, "T5 28W/840");
    EXPECT_FLOAT_EQ(s.Ewatt, 28.0f);
    EXPECT_FLOAT_EQ(s.lumen, 2600.0f);
    EXPECT_EQ(s.Ltcol, 4000);
    EXPECT_STREQ(s.Lplug, "G5");
    EXPECT_EQ(s.Llen, 1149);
    EXPECT_EQ(s.Lspet, 3);
    EXPECT_GT(s.Lblue, s.Lred / 2) << "the lamp colour follows the colour temperature";
    // Rows outside the table change nothing.
    const SORG before = s;
    EXPECT_EQ(Lamp_ChooseLamp(0, &s), paramErr);
    EXPECT_EQ(Lamp_ChooseLamp(3, &s), paramErr);
    EXPECT_EQ(std::memcmp(&before, &s, sizeof s), 0);
    EXPECT_EQ(LampDB_active, 1);
    // Scrolling to a family.
    EXPECT_EQ(Lamp_FindType("NAHP"), 2);
    EXPECT_EQ(LampDB_active, 2);
    EXPECT_EQ(Lamp_FindType("XENO"), 0);
    EXPECT_EQ(LampDB_active, 2);
}

// The list shows the first twelve columns in their fixed places, headed with the database's own
// column names; a thirteenth column is not shown.
TEST_F(LampDBTest, TheListShowsTheFirstTwelveColumnsUnderTheirNames) {
    ASSERT_EQ(readText(kHeader + "\tExtra\n" + lampLine("T5 28W/840", "FLIN") + "\tx\n"), 0u);
    ASSERT_EQ(LampDB_columns, 13);
    platform::WindowRef w = platform::createWindow("sorgmgr");
    ASSERT_NE(w, nullptr);
    const platform::ControlID list = platform::controlID("lamp", 20);
    ASSERT_EQ(Lamp_InitDBControl(w), noErr);
    EXPECT_EQ(platform::listItemCount(w, list), 1);
    const char *const names[] = {"LBS",  "Watt", "Lumen", "K",    "Plug", "L(mm)",
                                 "aura", "phil", "gene",  "sylv", "osrm", "Type"};
    for (int32_t k = 0; k < 12; ++k)
        EXPECT_EQ(platform::listColumnTitle(w, list, k), names[k]) << k;
    EXPECT_EQ(platform::listCellText(w, list, 1, 0), "T5 28W/840");
    EXPECT_EQ(platform::listCellText(w, list, 1, 1), "28");
    EXPECT_EQ(platform::listCellText(w, list, 1, 5), "1149.0");
    EXPECT_EQ(platform::listCellText(w, list, 1, 11), "FLIN");
    EXPECT_EQ(platform::listCellText(w, list, 1, 12), "");
    EXPECT_EQ(platform::listSelectedItem(w, list), 0) << "the active lamp is shown, not selected";
    platform::disposeWindow(w);
}

TEST_F(LampDBTest, ImperialLengthsComeBackWhole) {
    SetActiveUnit(1);
    ASSERT_EQ(
        readText(kHeader + "\n" + lampLine("T8", "FLIN", "1000") + "\n" + lampLine("T5", "FLIN") + "\n"), 0u);
    EXPECT_EQ(LampDB_name[1][5], "393.7");
    SORG s{};
    s.Lnum = 1;
    ASSERT_EQ(Lamp_ChooseLamp(1, &s), noErr);
    EXPECT_EQ(s.Llen, 1000) << "393.7 x 2.54 = 999.998";
    ASSERT_EQ(Lamp_ChooseLamp(2, &s), noErr);
    EXPECT_EQ(s.Llen, 1149);
}

TEST_F(LampDBTest, AFluxThatMakesTheLuminaireImpossibleIsRefused) {
    ASSERT_EQ(readText(kHeader + "\nBig\t1\t1e9\t4000\tG5\t10\ta\tb\tc\td\te\tLED_\n"), 0u);
    SORG s{};
    s.Lnum = 2;
    s.lumen = 100.0f;
    EXPECT_EQ(Lamp_ChooseLamp(1, &s), paramErr);
    EXPECT_FLOAT_EQ(s.lumen, 100.0f);
    EXPECT_EQ(s.Lspet, 0);
    s.Lnum = 1;
    EXPECT_EQ(Lamp_ChooseLamp(1, &s), noErr);
}

TEST_F(LampDBTest, TheDatabaseIsTheServiceFile) {
    writeFile("data/lamps.txt", kHeader + "\r" + lampLine("Mine", "HALO") + "\r");
    ASSERT_EQ(Lamp_CFstrBuild(), 0u);
    EXPECT_EQ(LampDB_items, 2);
    EXPECT_EQ(LampDB_name[1][0], "Mine");
    writeFile("data/lamps.txt", kHeader + "\rMine\t1\r");
    ReadError error;
    EXPECT_EQ(Lamp_CFstrBuild(&error), kLampDBDamaged);
    EXPECT_EQ(LampDB_items, 0);
    EXPECT_NE(error.message().find("lamps.txt, line 2"), std::string::npos) << error.message();
}

TEST_F(LampDBTest, TheShippedDatabaseReadsAndHoldsPossibleLamps) {
    ReadError error;
    ASSERT_EQ(Lamp_CFstrBuild(&error), 0u) << error.message();
    EXPECT_EQ(ServFile_OpenedName(), "shipped:data/lamps.txt");
    EXPECT_GT(LampDB_items, 30);
    ASSERT_GE(kcolWatt, 0);
    ASSERT_GE(kcolLumn, 0);
    ASSERT_GE(kcolKelv, 0);
    ASSERT_GE(kcolLeng, 0);
    ASSERT_GE(kcolType, 0);
    bool family[12] = {};
    for (int32_t r = 1; r < LampDB_items; ++r) {
        SCOPED_TRACE(LampDB_name[static_cast<std::size_t>(r)][0]);
        SORG s{};
        s.Lnum = 1;
        ASSERT_EQ(Lamp_ChooseLamp(r, &s), noErr);
        for (float v : {s.Ewatt, s.lumen})
            EXPECT_TRUE(std::isfinite(v) && v > 0.0f) << v;
        EXPECT_GT(s.Ltcol, 1000);
        EXPECT_LT(s.Ltcol, 10000);
        EXPECT_GT(s.Llen, 0);
        EXPECT_LT(s.lumen / s.Ewatt, 250.0f) << "efficacy beyond any lamp";
        EXPECT_LT(s.Lspet, 11) << "every lamp has a known family";
        family[s.Lspet] = true;
    }
    for (int code = 1; code <= 10; ++code)
        EXPECT_TRUE(family[code]) << "no lamp of family " << code;
}

} // namespace
