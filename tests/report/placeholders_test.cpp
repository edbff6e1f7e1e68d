// Template placeholders: each value, case that matters, values that are escaped, the picture
// with its scale, and placeholders that stay.
#include "report/placeholders.h"

#include "elementi/sources.h"
#include "platform/print.h"
#include "report/projtexts.h"
#include "report_fixture.h"
#include "shell/document.h"

#include <cstring>

namespace {

class PlaceholdersTest : public ReportTest {
protected:
    std::string translate(const std::string &text, const ReportPicture &pic = {}) {
        ReportFile f;
        RTFTranslateCtrlChars(text, f, pic);
        return f;
    }
};

TEST_F(PlaceholdersTest, ProjectTextsDateAndFileName) {
    std::strcpy(Agent, "X");
    EXPECT_EQ(translate("#A"), " X");
    std::strcpy(Agent, "Studio Rossi");
    std::strcpy(Customer, "ACME");
    std::strcpy(Reference, "R-7");
    EXPECT_EQ(translate("Designer: #A."), "Designer: Studio Rossi.");
    EXPECT_EQ(translate("#A#C"), "Studio RossiACME");
    EXPECT_EQ(translate("#r #c"), "R-7 ACME");
    OpnFileRef = "/tmp/x/Office.qrv";
    EXPECT_EQ(translate("#N"), "Office.qrv");
    // The date and the time of the fixture's clock in the short styles of the user's locale.
    EXPECT_EQ(translate("#D"), platform::shortDateText(std::time_t{1767225600}));
    EXPECT_EQ(translate("#h"), platform::shortTimeText(std::time_t{1767225600}));
    // Not placeholders: they stay.
    EXPECT_EQ(translate("#X #b #l #m #o #w end#"), "#X #b #l #m #o #w end#");
    EXPECT_EQ(translate("no marks at all"), "no marks at all");
}

TEST_F(PlaceholdersTest, ValuesAreEscapedForRtf) {
    std::strcpy(Agent, "{evil}\\par \x8E");
    EXPECT_EQ(translate("#A"), "\\{evil\\}\\\\par \\u233?");
}

TEST_F(PlaceholdersTest, FirstLuminaireValues) {
    EXPECT_EQ(translate("#W"), " -");
    const int32_t s = MakeSorg(0);
    Sorg[s].lumen = 1200.0f;
    Sorg[s].Ewatt = 35.4f;
    Sorg[s].Bucs.OZ = 850;
    std::strcpy(Sorg[s].Lmodel, "HIT");
    std::strcpy(Sorg[s].Lplug, "G12");
    std::strcpy(Sorg[s].model, "Maker - Spot - 35 W - Extra");
    EXPECT_EQ(translate("#L #W #H #B"), "1200 lm 35 W 8.50 m HIT-G12");
    Sorg[s].lumen = 1200.5f;
    EXPECT_EQ(translate("#L"), "1200.50 lm");
    EXPECT_EQ(translate("#O|#M"), "Maker|Spot - 35 W");
}

TEST_F(PlaceholdersTest, LampTextLeavesOutWhatIsNotKnown) {
    const int32_t s = MakeSorg(0);
    // model, socket -> the lamp text; "-" is the mark of a lamp text not recognised (and a
    // placeholder with nothing to say reads " -").
    const struct {
        const char *model, *socket, *expected;
    } cases[] = {{"HIT", "G12", "HIT-G12"},
                 {"3000 K", "-", "3000 K"},
                 {"3000 K", "", "3000 K"},
                 {"-", "E27", "E27"},
                 {"", "E27", "E27"},
                 {"-", "-", " -"},
                 {"", "", " -"}};
    for (const auto &c : cases) {
        std::strcpy(Sorg[s].Lmodel, c.model);
        std::strcpy(Sorg[s].Lplug, c.socket);
        EXPECT_EQ(translate("#B"), c.expected) << c.model << "|" << c.socket;
    }
}

// A datum the project leaves empty prints nothing: a luminaire name with fewer fields than the
// placeholder asks for, no designer, a project never saved. The placeholder never shows.
TEST_F(PlaceholdersTest, AnEmptyDatumPrintsNothing) {
    const int32_t s = MakeSorg(0);
    const struct {
        const char *name;
        const char *filled;
    } cases[] = {
        {"ACME Inc. - Spot - 35 W - Extra", "First luminaire: ACME Inc. Spot - 35 W."},
        {"ACME Inc. - Spot - 35 W", "First luminaire: ACME Inc. ."},
        {"ACME Inc. - Spot", "First luminaire: ACME Inc. ."},
        {"ACME Inc.", "First luminaire:  ."},
    };
    for (const auto &c : cases) {
        std::strcpy(Sorg[s].model, c.name);
        EXPECT_EQ(translate("First luminaire: #O #M."), c.filled) << c.name;
    }
    Agent[0] = '\0';
    OpnFileRef.clear();
    EXPECT_EQ(translate("Designer: #A, file #N."), "Designer: , file .");
    // What is no placeholder still stays.
    EXPECT_EQ(translate("#X #m"), "#X #m");
}

TEST_F(PlaceholdersTest, ThePictureReplacesItsPlaceholderWithItsScale) {
    ReportPicture pic;
    pic.png = "ab";
    pic.width = 600;
    pic.height = 400;
    // 16000 / (400 x 0.35461) = 112.8 is smaller than 26000 / (600 x 0.35461) = 122.2.
    const std::string out = translate("... picture: #1\\par", pic);
    EXPECT_EQ(out, "... picture:{\\pict\\pngblip\\picw600\\pich400\\picwgoal12000\\pichgoal8000\\picscalex113"
                   "\\picscaley113\r6162}\\par");
    // A maker's template fits 140 mm: 14000 / (400 x 0.35461) = 98.7.
    const std::string maker = translate("MERU&TALS #1", pic);
    EXPECT_NE(maker.find("\\picscalex99"), std::string::npos);
    // Without a picture the placeholder stays.
    EXPECT_EQ(translate("x #1"), "x #1");
}

} // namespace
