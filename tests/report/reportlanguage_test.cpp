// The report speaks its own language, whatever language the program's windows speak: a calculated
// road (the road wizard's project, direct light, one luminaire switched off) reported in Italian
// by an English program is the report of an Italian program byte for byte, its pictures (the
// captions drawn into them) included, and the other way round; neither holds a row, a state word
// or a road text of the other language.
#include "../app/cli_run.h"
#include "input/visibility.h"
#include "persist/projectopen.h"
#include "report/reportpictures.h"
#include "report/reportrun.h"
#include "report_fixture.h"
#include "elementi/sources.h"

#include <fstream>
#include <string>

namespace {

class ReportLanguageTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        const std::filesystem::path params = dir_ / "road.par";
        std::ofstream(params) << "layout = 0\nlanes = 2\nlane_width = 350\nspacing = 2500\nheight = 1000\n"
                                 "luminaire = "
                              << QRV_TEST_DATA_DIR << "/photometry/lm63-1995-quadrant.ies\n";
        const std::string road = (dir_ / "road.qrv").string(), lit = (dir_ / "lit.qrv").string();
        const std::string cli = "QUORVEL_APP_DIR=" + quoted(dir_.string()) + " " + quoted(QRV_CLI_PATH) + " ";
        ASSERT_EQ(
            RunCommandLine(cli + "wizard road " + quoted(params.string()) + " --save " + quoted(road)).status,
            0);
        ASSERT_EQ(RunCommandLine(cli + "calc " + quoted(road) + " --passes 0 --save " + quoted(lit)).status,
                  0);
        std::string why;
        ASSERT_EQ(OpenProjectFile(lit, &why), 1) << why;
        MaskLayerZone();
        ASSERT_GT(NReflex, 0);
        ASSERT_GT(NSorg, 1);
        Sorg[1].on = 0; // listed with its state
        FilterExpo[kExpoRoadData] = 1;
        FilterExpo[kExpoRoadTables] = 1;
    }
    // The RTF report in report language `language` made by a program whose windows speak `windows`.
    std::string report(int32_t language, platform::Language windows) {
        platform::setLanguage(windows);
        expLanguage = language;
        ReportOptions options;
        DrawMissingReportPictures(&options, dir_.string());
        std::string text = BuildProjectReport(options, dir_.string()).text;
        EXPECT_EQ(platform::currentLanguage(), windows) << "the windows keep their language";
        return text;
    }
};

// Where two reports part, with some text around it; "" when they are equal.
std::string firstDifference(const std::string &a, const std::string &b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size()) return {};
    const std::size_t from = at > 80 ? at - 80 : 0;
    return "at byte " + std::to_string(at) + ":\n" + a.substr(from, 160) + "\n---\n" + b.substr(from, 160);
}

TEST_F(ReportLanguageTest, EveryTextOfTheReportIsInTheReportsLanguage) {
    using platform::Language;
    const std::string italian = report(1, Language::English);
    EXPECT_EQ(firstDifference(italian, report(1, Language::Italian)), "");
    const std::string english = report(0, Language::Italian);
    EXPECT_EQ(firstDifference(english, report(0, Language::English)), "");
    EXPECT_NE(english, italian);
    // The road figures, a luminaire switched off, the object and road texts of each language only.
    for (const char *word : {"Illuminance", "Luminance\\tab", "Observer", "(off)", "Lane", "layout"})
        EXPECT_EQ(italian.find(word), std::string::npos) << word;
    for (const char *word : {"Illuminamenti", "Luminanze", "Osservatore 1", "(spento)"})
        EXPECT_NE(italian.find(word), std::string::npos) << word;
    for (const char *word : {"Illuminamenti", "Luminanze", "Osservatore", "(spento)"})
        EXPECT_EQ(english.find(word), std::string::npos) << word;
    for (const char *word : {"Illuminance", "Luminance", "Observer 1", "(off)"})
        EXPECT_NE(english.find(word), std::string::npos) << word;
}

} // namespace
