// The report options a new session starts with (the sections a report includes until the user
// changes them, the report language and currency), the note logged for a report text that a
// language lacks, and the program's own language as a report language.
#include "report/reportsettings.h"

#include "report_fixture.h"

#include "platform/localized.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

class ReportSettingsTest : public ReportTest {};

TEST_F(ReportSettingsTest, TheStartUpOptionsIncludeTheUsualSectionsOnly) {
    // Whatever the last report chose, the reset brings back the start-up options.
    std::fill(std::begin(FilterExpo), std::end(FilterExpo), uint8_t{7});
    expLanguage = 5;
    expCurrency = 9;
    ComputoAltri[0] = ComputoAltri[kComputoSize - 1] = 3;
    FariAttaComp[40] = 2;
    vargoOK = 1;
    ReportSettings_Reset();

    struct Section {
        FilterExpoEntry entry;
        const char *name;
        uint8_t on;
    };
    const Section sections[] = {
        {kExpoSite, "site", 0},
        {kExpoFaces, "surfaces", 1},
        {kExpoHoles, "openings", 1},
        {kExpoSorg, "luminaires", 1},
        {kExpoScreens, "screens", 0},
        {kExpoObjects, "objects", 1},
        {kExpoLines, "lines", 0},
        {kExpoQuality, "quality", 1},
        {kExpoRoadData, "installation", 0},
        {kExpoBill, "bill of materials", 1},
        {kExpoBillTable, "bill as a table", 1},
        {kExpoLowerHeadings, "headings one level down", 0},
        {kExpoTunnel, "tunnel", 0},
        {kExpoRoadTables, "road tables", 0},
    };
    for (const Section &s : sections)
        EXPECT_EQ(FilterExpo[s.entry], s.on) << s.name;
    for (int k = kExpoRoadTables + 1; k < kFilterExpoSize; ++k)
        EXPECT_EQ(FilterExpo[k], 0) << "entry " << k << ", never set";
    EXPECT_EQ(expLanguage, 1) << "Italian";
    EXPECT_EQ(expCurrency, 2);
    EXPECT_EQ(ComputoAltri[0] + ComputoAltri[kComputoSize - 1] + FariAttaComp[40], 0);
    EXPECT_EQ(vargoOK, 0);
}

// A text the report language lacks: the English one when English has it, else nothing (never the
// key). Each gap is noted once on standard error, saying which of the two the report got, and
// listed; the reset forgets the list.
TEST_F(ReportSettingsTest, AMissingTextIsNotedOnceWithWhatTheReportGotInstead) {
    ReportSettings_Reset();
    struct Case {
        const char *stem;
        int32_t language;
        int32_t n;
        const char *text;
        const char *note;
    };
    const Case cases[] = {
        {"Color", 7, 40, "white",
         "Quorvel: the report text ColorL7N40 is missing; the English text ColorL0N40 is used\n"},
        {"Expo", 7, 11, "", "Quorvel: the report text ExpoL7N11 is missing; left empty\n"},
        {"Expo", 1, 11, "", "Quorvel: the report text ExpoL1N11 is missing; left empty\n"},
        {"Expo", 0, 11, "", "Quorvel: the report text ExpoL0N11 is missing; left empty\n"},
        {"Expo", 7, 10, "Project data",
         "Quorvel: the report text ExpoL7N10 is missing; the English text ExpoL0N10 is used\n"},
    };
    std::vector<std::string> keys;
    for (const Case &c : cases) {
        const std::string key =
            std::string(c.stem) + "L" + std::to_string(c.language) + "N" + std::to_string(c.n);
        for (const char *expected : {c.note, ""}) { // the second time, nothing more is noted
            testing::internal::CaptureStderr();
            EXPECT_EQ(ReportLanguageString(c.stem, c.language, c.n), c.text) << key;
            EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << key;
        }
        keys.push_back(key);
    }
    EXPECT_EQ(ReportMissingStrings(), keys);
    ReportSettings_Reset();
    EXPECT_TRUE(ReportMissingStrings().empty());
}

// What is copied for other programs (an element's rows, a tunnel's text) speaks the program's own
// language: the report language of the texts the program shows.
TEST_F(ReportSettingsTest, TheProgramsLanguageAsAReportLanguage) {
    struct Case {
        platform::Language program;
        int32_t report;
        const char *title;
    };
    for (const Case c : {Case{platform::Language::English, 0, "Project data"},
                         Case{platform::Language::Italian, 1, "Dati del progetto"}}) {
        platform::setLanguage(c.program);
        EXPECT_EQ(ProgramReportLanguage(), c.report);
        EXPECT_EQ(ReportLanguageString("Expo", ProgramReportLanguage(), 10), c.title);
    }
    platform::setLanguage(platform::Language::English);
}

} // namespace
