// The outdoor area wizard's dialog through the test injector: the defaults and the estimate shown
// at opening, OK adding the ground face and the lattice of the chosen luminaire in one undo step,
// refused values keeping the dialog open on their field, and Cancel adding nothing.
#include "wizards/areadlg.h"

#include "../elementi/model_fixture.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/navdialogs_testhooks.h"
#include "wizards/adef.h"
#include "wizards/area.h"
#include "wizards/projecttexts.h"
#include "wizards/roadgrid.h"
#include "results/cellvalues.h"
#include "shell/globals.h"
#include "calc/resultgrids.h"
#include "wizard_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "AREA";
const ControlID kLength = controlID("leng", 9);
const ControlID kWidth = controlID("widt", 10);
const ControlID kHeight = controlID("htot", 11);
const ControlID kGrid = controlID("grid", 37);
const ControlID kRows = controlID("nrow", 15);
const ControlID kCount = controlID("nsor", 6);
const ControlID kPower = controlID("wsor", 6);
const ControlID kList = controlID("list", 8);
const ControlID kPolar = controlID("area", 41);
const ControlID kPicture = controlID("area", 42);

class AreaDlgTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        catalogue =
            std::make_unique<WizardCatalogue>("area.srg", std::vector<std::string>{"FLOOD ONE", "FLOOD TWO"});
        ASSERT_TRUE(catalogue->ok());
        ADEF.dimX = 4000, ADEF.dimY = 2000, ADEF.sorgH = 800;
        ADEF.lux = 20, ADEF.sorgR = 2, ADEF.sorgN = 1, ADEF.color = 100;
        std::strcpy(ADEF.catName, "area.srg");
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        catalogue.reset();
        ModelTest::TearDown();
    }
    // The luminaires placed, as (x, y) of their positions.
    static std::vector<std::pair<float, float>> placed() {
        std::vector<std::pair<float, float>> v;
        for (int32_t s = 1; s <= NSorg; ++s) {
            const Point3D p = PtWd[static_cast<std::size_t>(Sorg[s].Bn0)];
            v.emplace_back(p.x, p.y);
        }
        return v;
    }
    std::unique_ptr<WizardCatalogue> catalogue;
};

TEST_F(AreaDlgTest, TheDefaultsAddTheEstimatedLattice) {
    // What the window estimates at opening, worked out from the same luminaire.
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    ASSERT_EQ(Sorg_Load("area.srg", 0, &s), noErr);
    PhotometricSummary p{};
    const AreaEstimate e = Area_Estimate(40, 20, 8, 20, PaletteReflectance(100), s, &p);
    Sorg_Flush(&s);
    ASSERT_TRUE(e.valid);
    ASSERT_GE(e.count, 1);

    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("other.srg"), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_STREQ(ADEF.catName, "area.srg"); // the area catalogue is the one listed
    EXPECT_FLOAT_EQ(ADEF.dimX, 4000);
    EXPECT_FLOAT_EQ(ADEF.dimY, 2000);
    EXPECT_EQ(ADEF.sorgR, e.rows);
    FACE proposal{};
    ChooseGrid(4000, 2000, 800, 0, 0, &proposal);
    EXPECT_FLOAT_EQ(ADEF.grid, static_cast<float>(proposal.grid0)); // the proposal, not the stored step
    EXPECT_EQ(NFace, 1);
    EXPECT_GE(NSorg, static_cast<int32_t>(e.count));
    EXPECT_EQ(NSorg, ADEF.sorgC * ADEF.sorgR);
    EXPECT_EQ(UndoSnapshotCount(), 1);
}

// The estimate at opening for the fixture's area and its first luminaire.
AreaEstimate FixtureEstimate(SORG *s) {
    EXPECT_EQ(Sorg_Init(s), 1);
    EXPECT_EQ(Sorg_Load("area.srg", 0, s), noErr);
    PhotometricSummary p{};
    return Area_Estimate(40, 20, 8, 20, PaletteReflectance(100), *s, &p);
}

// The installed power shown is that of what OK builds: the count typed, or the lattice that the
// count and rows typed fill (5 luminaires in 2 rows build 3 x 2); none when the rows outnumber
// the luminaires.
TEST_F(AreaDlgTest, TheInstalledPowerIsThatOfWhatWillBeBuilt) {
    SORG s{};
    const AreaEstimate e = FixtureEstimate(&s);
    const float watts = s.Ewtot; // 20 W for the first luminaire
    Sorg_Flush(&s);
    ASSERT_TRUE(e.valid);
    ASSERT_NE(e.count, 6) << "the estimate must differ from the count typed";
    const struct {
        const char *count, *rows;
        uint32_t command;
        double luminaires; // built
    } cases[] = {
        {"6", "3", platform::fourCharCode("nsor"), 6},
        {"5", "2", platform::fourCharCode("nrow"), 6},
        {"0", "1", platform::fourCharCode("nsor"), 0},
        {"2", "3", platform::fourCharCode("nrow"), -1},
    };
    std::vector<std::string> shown;
    for (const auto &c : cases) {
        platform::inject::type(kWindow, kRows, c.rows);
        platform::inject::type(kWindow, kCount, c.count);
        platform::inject::command(kWindow, c.command);
        platform::inject::look(kWindow, [&shown](platform::WindowRef w) {
            shown.push_back(platform::controlText(w, kPower));
        });
    }
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const double built = cases[k].luminaires;
        EXPECT_EQ(shown[k], built < 0 ? std::string("N.D.") : std::to_string(std::lround(built * watts)))
            << cases[k].count << " luminaires in " << cases[k].rows << " rows";
    }
}

// Opened again after an OK, the dialog shows the count, rows and grid step typed then, not the
// estimate for the same area; a field edited afterwards brings the estimate back.
TEST_F(AreaDlgTest, ReopenedItShowsWhatWasTyped) {
    SORG s{};
    const AreaEstimate e = FixtureEstimate(&s);
    Sorg_Flush(&s);
    ASSERT_TRUE(e.valid);
    FACE proposal{};
    ChooseGrid(4000, 2000, 800, 0, 0, &proposal);
    const long count = std::lround(e.count) + 3, rows = e.rows + 1, grid = proposal.grid0 + 50;
    platform::inject::type(kWindow, kCount, std::to_string(count));
    platform::inject::type(kWindow, kRows, std::to_string(rows));
    platform::inject::type(kWindow, kGrid, std::to_string(grid));
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    ASSERT_GT(NSorg, 0);
    const int32_t built = ADEF.sorgR; // the rows typed, or one more to hold the count
    EXPECT_GE(built, rows);
    std::string shownCount, shownRows, shownGrid, estimatedCount;
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        shownCount = platform::controlText(w, kCount);
        shownRows = platform::controlText(w, kRows);
        shownGrid = platform::controlText(w, kGrid);
    });
    platform::inject::command(kWindow, platform::fourCharCode("lux_"));
    platform::inject::look(kWindow, [&](platform::WindowRef w) { estimatedCount = platform::controlText(w, kCount); });
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_EQ(shownCount, std::to_string(count));
    EXPECT_EQ(shownRows, std::to_string(built));
    EXPECT_EQ(shownGrid, std::to_string(grid));
    EXPECT_EQ(estimatedCount, std::to_string(std::lround(e.count)));
}

// Added to a calculated project, the area leaves its results behind: they are discarded with the
// question of every edit; "No" adds nothing and keeps them. The project is added to, not replaced.
TEST_F(AreaDlgTest, AddingToACalculatedProjectAsksToDiscardItsResults) {
    ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
    ConfirmON = 1;
    for (const int answer : {2, 1}) {
        Alerts_Reset();
        NReflex = 2; // results exist
        Alerts_SetCautionAnswer(answer);
        platform::inject::type(kWindow, kCount, "4");
        platform::inject::type(kWindow, kRows, "2");
        platform::inject::command(kWindow, platform::kCommandOK);
        ASSERT_EQ(AREAdlg("area.srg"), 1);
        EXPECT_STREQ(LastAlertKey(), "Error2") << answer;
        EXPECT_EQ(NReflex, answer == 1 ? 0 : 2) << answer;
        EXPECT_EQ(NFace, answer == 1 ? 2 : 1) << answer;
        EXPECT_EQ(NSorg, answer == 1 ? 4 : 0) << answer;
        EXPECT_EQ(UndoSnapshotCount(), answer == 1 ? 1 : 0) << answer;
    }
}

// The project's designer, customer and reference show in their fields, and what is typed over
// them becomes the project's on OK.
TEST_F(AreaDlgTest, TheProjectTextsAreShownAndTakenOnOK) {
    const ControlID fields[3] = {controlID("agnt", 27), controlID("cust", 31), controlID("refr", 45)};
    std::strcpy(Agent, "Studio");
    std::strcpy(Customer, "ACME");
    std::strcpy(Reference, "R-1");
    std::vector<std::string> shown;
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        for (const ControlID &c : fields)
            shown.push_back(platform::controlText(w, c));
    });
    const char *typed[3] = {"Studio Rossi", "Comune di Lecco", "Piazza 2"};
    for (int k = 0; k < 3; ++k)
        platform::inject::type(kWindow, fields[k], typed[k]);
    platform::inject::type(kWindow, kCount, "1");
    platform::inject::type(kWindow, kRows, "1");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"Studio", "ACME", "R-1"}));
    EXPECT_STREQ(Agent, typed[0]);
    EXPECT_STREQ(Customer, typed[1]);
    EXPECT_STREQ(Reference, typed[2]);
}

// A stored luminaire row the catalogue no longer has (the catalogue changed since) falls back to
// its first luminaire, which OK then places.
TEST_F(AreaDlgTest, ARowTheCatalogueLacksFallsBackToItsFirst) {
    ADEF.sorgN = 7; // the catalogue holds two
    createSurface = 0;
    platform::inject::type(kWindow, kCount, "1");
    platform::inject::type(kWindow, kRows, "1");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_EQ(ADEF.sorgN, 1);
    ASSERT_EQ(NSorg, 1);
    EXPECT_STREQ(Sorg[1].model, "FLOOD ONE");
}

TEST_F(AreaDlgTest, TwoByTwoSitAtTheCellCentresInOneUndoStep) {
    platform::inject::type(kWindow, kCount, "4");
    platform::inject::type(kWindow, kRows, "2");
    platform::inject::type(kWindow, kGrid, "250");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_EQ(platform::inject::starved(), 0);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(Face[1].colUP, 100);
    EXPECT_EQ(Face[1].grid0, 250);
    EXPECT_EQ(Face[1].grid1, 125);
    EXPECT_EQ(ADEF.sorgC, 2);
    ASSERT_EQ(NSorg, 4);
    EXPECT_STREQ(Sorg[1].model, "FLOOD ONE");
    const std::vector<std::pair<float, float>> want = {
        {-1000, -500}, {1000, -500}, {-1000, 500}, {1000, 500}};
    EXPECT_EQ(placed(), want);
    EXPECT_FLOAT_EQ(PtWd[static_cast<std::size_t>(Sorg[1].Bn0)].z, 800);
}

TEST_F(AreaDlgTest, TheLuminaireChosenInTheListIsPlaced) {
    createSurface = 0;
    platform::inject::selectItem(kWindow, kList, 2);
    platform::inject::type(kWindow, kCount, "1");
    platform::inject::type(kWindow, kRows, "1");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_EQ(ADEF.sorgN, 2);
    EXPECT_EQ(NFace, 0);
    ASSERT_EQ(NSorg, 1);
    EXPECT_STREQ(Sorg[1].model, "FLOOD TWO");
    for (int32_t i = 1; i <= NPunt; ++i) // the unreferenced corners are gone again
        EXPECT_FALSE(PtWd[static_cast<std::size_t>(i)].z == 0 &&
                     std::fabs(PtWd[static_cast<std::size_t>(i)].x) == 2000)
            << i;
}

TEST_F(AreaDlgTest, AnotherCatalogueListsItsLuminairesFromTheFirst) {
    namespace fs = std::filesystem;
    fs::create_directories(catalogue->folder() / "lib" / "sub");
    fs::copy_file(catalogue->folder() / "lib" / "area.srg",
                  catalogue->folder() / "lib" / "sub" / "other.srg");
    fs::copy_file(catalogue->folder() / "lib" / "area.srg", catalogue->folder() / "outside.srg");
    NavTest_Reset();
    Alerts_Reset();
    // A catalogue outside the luminaire folder, the folder question cancelled: nothing changes,
    // silently. Then one inside it.
    NavTest_Queue("Nav_SMopen", (catalogue->folder() / "outside.srg").string());
    NavTest_QueueFolder("");
    NavTest_Queue("Nav_SMopen", (catalogue->folder() / "lib" / "sub" / "other.srg").string());
    createSurface = 0;
    platform::inject::selectItem(kWindow, kList, 2);
    platform::inject::press(kWindow, controlID("ccat", 1));
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("catn", 7)), "area.srg");
        EXPECT_EQ(ADEF.sorgN, 2);
    });
    platform::inject::press(kWindow, controlID("ccat", 1));
    platform::inject::look(kWindow, [](platform::WindowRef w) {
        EXPECT_EQ(platform::controlText(w, controlID("catn", 7)), "sub/other.srg");
        EXPECT_EQ(platform::listItemCount(w, kList), 2);
        EXPECT_EQ(platform::listSelectedItem(w, kList), 1);
    });
    platform::inject::type(kWindow, kCount, "1");
    platform::inject::type(kWindow, kRows, "1");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_STREQ(ADEF.catName, "sub/other.srg");
    EXPECT_EQ(ADEF.sorgN, 1);
    ASSERT_EQ(NSorg, 1);
    EXPECT_STREQ(Sorg[1].model, "FLOOD ONE");
    EXPECT_EQ(BeepCount(), 0);
    NavTest_Reset();
}

TEST_F(AreaDlgTest, ThePreviewsShowTheLuminaireChosen) {
    PreviewLook polar, picture;
    platform::inject::selectItem(kWindow, kList, 2);
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        polar.take(w, kPolar);
        picture.take(w, kPicture);
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    ASSERT_TRUE(polar.isView);
    EXPECT_EQ(polar.drawn, polar.polarOfRow("area.srg", 2));
    EXPECT_NE(polar.drawn, polar.polarOfRow("area.srg", 0));
    EXPECT_TRUE(picture.isView); // the luminaire has no picture: nothing drawn
}

TEST_F(AreaDlgTest, RefusedValuesKeepTheDialogOpenOnTheirField) {
    struct Case {
        ControlID field;
        const char *typed;
        ControlID other;
        const char *otherTyped;
        int alerts;
    };
    const Case cases[] = {
        {kLength, "1e30", kCount, "4", 0},  // no area can be that long
        {kRows, "5", kCount, "2", 1},       // more rows than luminaires would place none
        {kRows, "200", kCount, "40000", 1}, // more luminaires than the model's points can hold
        {kGrid, "1", kCount, "4", 1},       // a ground face whose fine step would be 0
    };
    for (const Case &c : cases) {
        Alerts_Reset();
        std::strcpy(ADEF.catName, "area.srg");
        ADEF.dimX = 4000, ADEF.dimY = 2000, ADEF.sorgH = 800, ADEF.sorgN = 1;
        platform::inject::reset();
        platform::inject::type(kWindow, c.other, c.otherTyped);
        platform::inject::type(kWindow, c.field, c.typed);
        platform::inject::command(kWindow, platform::kCommandOK); // refused
        platform::inject::command(kWindow, platform::kCommandCancel);
        ASSERT_EQ(AREAdlg("area.srg"), 1);
        EXPECT_EQ(AlertCount(), c.alerts) << c.typed;
        EXPECT_EQ(NSorg, 0) << c.typed;
        EXPECT_EQ(NFace, 0) << c.typed;
        EXPECT_EQ(UndoSnapshotCount(), 0) << c.typed;
        EXPECT_FLOAT_EQ(ADEF.dimX, 4000) << c.typed;
    }
}

TEST_F(AreaDlgTest, ALengthOfZeroBecomesTenCentimetres) {
    platform::inject::type(kWindow, kLength, "0");
    platform::inject::type(kWindow, kCount, "1");
    platform::inject::type(kWindow, kRows, "1");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_FLOAT_EQ(ADEF.dimX, 10);
    EXPECT_EQ(NSorg, 1);
}

TEST_F(AreaDlgTest, KeepingUnsavedChangesAtTheQuestionAddsNothing) {
    ASSERT_EQ(MakeSquareFace(0, 0, 100), 1);
    FileToSave(1);
    Alerts_SetCautionAnswer(2); // Cancel at the question about unsaved changes
    platform::inject::type(kWindow, kCount, "4");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_STREQ(LastAlertKey(), "SaveChangesWizard");
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NSorg, 0);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(AreaDlgTest, CancelAddsNothingToTheProject) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    ASSERT_EQ(f, 1);
    platform::inject::type(kWindow, kLength, "9000");
    platform::inject::type(kWindow, kCount, "6");
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(AREAdlg("area.srg"), 1);
    EXPECT_EQ(NFace, 1);
    EXPECT_EQ(NSorg, 0);
    EXPECT_FLOAT_EQ(ADEF.dimX, 4000);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

} // namespace
