// The luminaire catalogue manager through the test injector, offscreen: opening it from the menu,
// browsing a catalogue, storing and deleting luminaires (the catalogue rewritten whole, nothing
// left beside it), the template it leaves behind, merging with numbered names, the in-place
// maintenance commands, and the edits of several selected rows.
#include "catalogue/sorgmgr.h"

#include "catalogue/catexport.h"
#include "catalogue/mgrselection.h"

#include "../elementi/model_fixture.h"
#include "../support/test_tempdir.h"
#include "catalogue/photoviews.h"
#include "dialogs/dialogframe.h"
#include "dialogs/listdb.h"
#include "photometry/catalogue.h"
#include "photometry/catalogue_store.h"
#include "platform/canvas.h"
#include "platform/injector.h"
#include "platform/keyboard.h"
#include "platform/listselection.h"
#include "platform/localized.h"
#include "platform/savefile.h"
#include "shell/alerts.h"
#include "shell/appinfo.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/navdialogs_testhooks.h"
#include "support/colour.h"
#include "support/paths.h"
#include "support/prefs.h"
#include "support/units.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "photometry/catalogue_import.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::controlID;
using platform::ControlID;

constexpr const char *kWindow = "sorgmgr";
const ControlID kList = controlID("list", 5);
const ControlID kModel = controlID("modl", 26);
const ControlID kLumens = controlID("lumn", 15);

class SorgMgrTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::inject::reset();
        NavTest_Reset();
        platform::setLanguage(platform::Language::English);
        app = dir.path() / "app";
        fs::create_directories(app / "Lum" / "pict");
        std::ofstream(app / kPrefFileName) << "";
        ASSERT_EQ(SetPrefFolder(app.string()), noErr);
        std::strcpy(SorgDirC, "Lum/");
        std::strcpy(PICT_SorgLibC, "pict/");
        ASSERT_EQ(SetPrefString("F_sgnam", "cat.srg"), noErr);
        Make(Catalogue(), {"Alpha", "Beta", "Gamma"});
        std::strcpy(FileIllum, Catalogue().c_str());
        ASSERT_EQ(Sorg_Init(&Sorg[0]), 1);
        std::strcpy(Sorg[0].model, "Template");
        Sorg[0].on = 0;
    }
    void TearDown() override {
        platform::inject::reset();
        NavTest_Reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        Sorg_Flush(&smSorg);
        SorgDirC[0] = PICT_SorgLibC[0] = '\0';
        ModelTest::TearDown();
    }

    std::string Catalogue() const { return (app / "Lum" / "cat.srg").string(); }

    // A catalogue of luminaires with those names, in the order given; luminaire k has 1000 + k
    // lamp lumens.
    static void Make(const std::string &path, const std::vector<std::string> &names) {
        SORG s{};
        ASSERT_EQ(Sorg_Init(&s), 1);
        std::vector<CatalogueRecord> records;
        for (std::size_t k = 0; k < names.size(); ++k) {
            std::memset(s.model, 0, sizeof s.model);
            std::strcpy(s.model, names[k].c_str());
            s.lumen = 1000.0f + static_cast<float>(k);
            CatalogueRecord r(kCatalogueRecordSize);
            std::memcpy(r.data(), &s, kSorgStoredSize);
            for (int c = 0; c < kCandPlanes; ++c)
                for (int g = 0; g < kCandGammas; ++g) {
                    const float v = 300.0f - static_cast<float>(g);
                    std::memcpy(r.data() + kSorgStoredSize + c * kCandRowBytes + g * sizeof(float), &v,
                                sizeof v);
                }
            records.push_back(r);
        }
        ASSERT_EQ(SorgCat_WriteAll(path.c_str(), records), noErr);
        Sorg_Flush(&s);
    }
    // The stored fields of every record of the catalogue at path.
    static std::vector<SORG> Records(const std::string &path) {
        std::vector<CatalogueRecord> raw;
        EXPECT_EQ(SorgCat_ReadAll(path.c_str(), &raw), noErr);
        std::vector<SORG> out;
        for (const CatalogueRecord &r : raw) {
            SORG s{};
            std::memcpy(&s, r.data(), kSorgStoredSize);
            out.push_back(s);
        }
        return out;
    }
    static std::vector<std::string> Names(const std::string &path) {
        std::vector<std::string> names;
        for (const SORG &s : Records(path))
            names.emplace_back(s.model);
        return names;
    }
    // The files beside the catalogue: only the catalogue, no temporary file left.
    std::vector<std::string> FolderFiles() const {
        std::vector<std::string> files;
        for (const auto &e : fs::directory_iterator(app / "Lum"))
            if (e.is_regular_file()) files.push_back(e.path().filename().string());
        return files;
    }
    static void Run() {
        ASSERT_EQ(AppCommandHandler(FourCharCode("OSRC"), 0, 0), kCommandNotHandled);
        EXPECT_EQ(platform::inject::pending(), 0);
        EXPECT_EQ(platform::inject::starved(), 0);
    }
    // Selects rows of the catalogue list as Ctrl clicks would, the last one clicked last.
    static void SelectRows(const std::vector<int32_t> &rows) {
        platform::inject::look(kWindow, [rows](platform::WindowRef w) {
            platform::userSelectListItem(w, kList, rows.front(), false);
            for (std::size_t k = 1; k < rows.size(); ++k)
                platform::userToggleListItem(w, kList, rows[k]);
        });
    }

    TestDir dir{"sorgmgr"};
    fs::path app;
};

TEST_F(SorgMgrTest, TheMenuOpensTheCatalogueAndTheChosenLuminaireBecomesTheTemplate) {
    for (const uint32_t closing : {platform::kCommandOK, platform::kCommandCancel}) {
        SCOPED_TRACE(platform::fourCharText(closing));
        std::strcpy(Sorg[0].model, "Template");
        Sorg[0].on = 0;
        std::vector<std::string> shown;
        platform::inject::look(kWindow, [&shown](platform::WindowRef w) {
            for (int32_t item = 1; item <= platform::listItemCount(w, kList); ++item)
                shown.push_back(platform::listCellText(w, kList, item, 1));
        });
        platform::inject::selectItem(kWindow, kList, 2);
        std::string model;
        platform::inject::look(kWindow,
                               [&model](platform::WindowRef w) { model = platform::controlText(w, kModel); });
        platform::inject::command(kWindow, closing);
        Run();
        EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
        EXPECT_EQ(model, "Beta");
        EXPECT_STREQ(Sorg[0].model, "Beta");
        EXPECT_FLOAT_EQ(Sorg[0].lumen, 1001.0f);
        EXPECT_EQ(Sorg[0].on, 1);
        EXPECT_EQ(Sorg_Row(&smSorg, 0), nullptr); // the working record is released
    }
}

// The datasheet names a luminaire's spectrum by its item of the manager's spectrum pop-up, the last
// item as well as the first; a number outside the pop-up names none.
TEST_F(SorgMgrTest, TheSpectrumTextIsTheItemOfThePopUp) {
    std::vector<std::string> items, texts;
    platform::inject::look(kWindow, [&](platform::WindowRef w) {
        items = platform::popupItems(w, controlID("spet", 23));
        for (int32_t k = 0; k <= static_cast<int32_t>(items.size()) + 1; ++k)
            texts.push_back(SorgMgr_SpectrumText(k));
    });
    platform::inject::command(kWindow, platform::kCommandCancel);
    Run();
    ASSERT_GE(items.size(), 2u);
    std::vector<std::string> expected{""};
    expected.insert(expected.end(), items.begin(), items.end());
    expected.emplace_back("");
    EXPECT_EQ(texts, expected);
}

// The folder import of the menu: the options dialog, then the files into the current catalogue;
// two beeps and the report of what was stored, then the files passed over with their reasons, in
// the one message of the import (a stray text file and a refused EULUMDAT file bring no message of
// their own).
TEST_F(SorgMgrTest, TheFolderImportReportsWhatItStoredAndListsTheFilesPassedOver) {
    const fs::path folder = dir.path() / "phot";
    fs::create_directories(folder);
    for (const char *name : {"lm63-2019.ies", "bad-truncated.ies", "bad-isym5.ldt"})
        fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/" + name, folder / name);
    std::ofstream(folder / "notes.txt") << "Shopping list\nmilk\n";
    EXPECT_EQ(SorgMgr_ImportDirReport(1), "1 luminaires stored in the catalogue");
    Alerts_Reset();
    ConfirmON = 0;
    platform::inject::command("SMimportDir", platform::kCommandOK);
    SorgMgr_ImportFolder(folder.string());
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_EQ(BeepCount(), 2);
    EXPECT_EQ(AlertCount(), 1) << LastAlertText();
    EXPECT_STREQ(LastAlertKey(), "SMMesg18");
    for (const char *name : {"bad-truncated.ies", "bad-isym5.ldt", "notes.txt"})
        EXPECT_NE(LastAlertText().find(name), std::string::npos) << name << " in " << LastAlertText();
    ASSERT_EQ(SorgCat_BuildList(FileIllum, nullptr), noErr);
    EXPECT_EQ(ListDB_name.size(), 4u); // Alpha, Beta, Gamma and the IES luminaire
    // Without a current catalogue nothing is asked.
    FileIllum[0] = '\0';
    platform::inject::command("SMimportDir", platform::kCommandOK);
    SorgMgr_ImportFolder(folder.string());
    EXPECT_EQ(platform::inject::pending(), 1);
}

// A file the import refuses is reported once, in one message that gives the reader's reason; the
// working luminaire stays as it was.
TEST_F(SorgMgrTest, ARefusedImportIsReportedOnceWithItsReason) {
    for (const char *name : {"bad-no-tilt.ies", "bad-isym5.ldt", "bad-truncated.ldt"}) {
        SCOPED_TRACE(name);
        const fs::path file = dir.path() / name;
        fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/" + name, file,
                      fs::copy_options::overwrite_existing);
        platform::inject::selectItem(kWindow, kList, 2);
        Alerts_Reset();
        NavTest_Queue("Nav_SMimport", file.string());
        platform::inject::command(kWindow, platform::fourCharCode("simp"));
        std::string model;
        platform::inject::look(kWindow,
                               [&model](platform::WindowRef w) { model = platform::controlText(w, kModel); });
        platform::inject::command(kWindow, platform::kCommandOK);
        Run();
        EXPECT_EQ(AlertCount(), 1) << LastAlertText();
        EXPECT_NE(LastAlertText().find(name), std::string::npos) << LastAlertText();
        EXPECT_EQ(model, "Beta");
    }
}

TEST_F(SorgMgrTest, StoringRewritesTheCatalogueInNameOrder) {
    platform::inject::type(kWindow, kModel, "Beta2");
    platform::inject::type(kWindow, kLumens, "2500");
    platform::inject::type(kWindow, controlID("ingx", 7), "-3");
    platform::inject::type(kWindow, controlID("util", 50), "150");
    platform::inject::press(kWindow, controlID("ssav", 1));
    std::vector<std::string> listed;
    platform::inject::look(kWindow, [&listed](platform::WindowRef w) {
        for (int32_t item = 1; item <= platform::listItemCount(w, kList); ++item)
            listed.push_back(platform::listCellText(w, kList, item, 1));
    });
    platform::inject::command(kWindow, platform::kCommandOK);
    Run();
    EXPECT_EQ(Names(Catalogue()), (std::vector<std::string>{"Alpha", "Beta", "Beta2", "Gamma"}));
    EXPECT_EQ(listed, Names(Catalogue()));
    const SORG stored = Records(Catalogue())[2];
    EXPECT_FLOAT_EQ(stored.lumen, 2500.0f);
    EXPECT_FLOAT_EQ(stored.BsizeX, 1.0f); // a width of 0 or less becomes 1 cm
    EXPECT_FLOAT_EQ(stored.manut, 1.0f);
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"cat.srg"}));
}

// Stored from the window, a luminaire keeps the shape of its luminous opening: a round one (the
// negative size an IES file gives) as well as a rectangle and a box; sizes that stand for no shape
// take the least sizes (1 cm across, no height). A body given the opening's round sizes, as the
// import gives it, keeps them too.
TEST_F(SorgMgrTest, StoringKeepsRoundRectangularAndBoxShapedOpenings) {
    const struct {
        const char *name;
        const char *body[3], *luminous[3];
        float storedBody[3], storedLuminous[3]; // in typed units
    } cases[] = {
        {"Round", {"-15", "15", "0"}, {"-15", "15", "0"}, {-15, 15, 0}, {-15, 15, 0}},
        {"Rectangle", {"62", "32", "8"}, {"60", "30", "0"}, {62, 32, 8}, {60, 30, 0}},
        {"Box", {"45", "25", "12"}, {"40", "20", "10"}, {45, 25, 12}, {40, 20, 10}},
        {"Upright cylinder", {"0", "-20", "30"}, {"0", "-20", "30"}, {0, -20, 30}, {0, -20, 30}},
        // A round opening inside a body of its own.
        {"Round in a box", {"20", "20", "5"}, {"-15", "15", "0"}, {20, 20, 5}, {-15, 15, 0}},
        {"No shape", {"-5", "-5", "-1"}, {"-5", "-5", "0"}, {1, 1, 0}, {1, 1, 0}},
        // A body typed as the same sizes of no shape is no round body either.
        {"No shape twice", {"-5", "-5", "0"}, {"-5", "-5", "0"}, {1, 1, 0}, {1, 1, 0}},
    };
    const ControlID body[3] = {controlID("ingx", 7), controlID("ingy", 8), controlID("ingz", 9)};
    const ControlID luminous[3] = {controlID("volx", 38), controlID("voly", 39), controlID("volz", 40)};
    for (const auto &c : cases) {
        platform::inject::type(kWindow, kModel, c.name);
        for (int k = 0; k < 3; ++k) {
            platform::inject::type(kWindow, body[k], c.body[k]);
            platform::inject::type(kWindow, luminous[k], c.luminous[k]);
        }
        platform::inject::press(kWindow, controlID("ssav", 1));
    }
    platform::inject::command(kWindow, platform::kCommandOK);
    Run();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SORG> records = Records(Catalogue());
        const auto found = std::find_if(records.begin(), records.end(),
                                        [&](const SORG &r) { return std::string(r.model) == c.name; });
        ASSERT_NE(found, records.end());
        const float bodyRead[3] = {found->BsizeX, found->BsizeY, found->BsizeZ};
        const float luminousRead[3] = {found->lsizeX, found->lsizeY, found->lsizeZ};
        for (int k = 0; k < 3; ++k) {
            // The least sizes are centimetres whatever the unit typed in.
            const bool least = std::string(c.name).rfind("No shape", 0) == 0;
            EXPECT_FLOAT_EQ(bodyRead[k], least ? c.storedBody[k] : c.storedBody[k] * unit2cm) << k;
            EXPECT_FLOAT_EQ(luminousRead[k], least ? c.storedLuminous[k] : c.storedLuminous[k] * unit2cm)
                << k;
        }
    }
}

// The downlight of an IES file with a round opening 15 cm across, imported and stored: the
// catalogue keeps the opening round, and the IES file written from the catalogue gives it back so.
TEST_F(SorgMgrTest, AnImportedRoundOpeningIsStoredAndWrittenRound) {
    const fs::path file = dir.path() / "downlight-lambertian.ies";
    fs::copy_file(std::string(QRV_SOURCE_DIR) + "/resources/samples/downlight-lambertian.ies", file);
    NavTest_Queue("Nav_SMimport", file.string());
    platform::inject::command(kWindow, platform::fourCharCode("simp"));
    platform::inject::press(kWindow, controlID("ssav", 1));
    platform::inject::command(kWindow, platform::kCommandOK);
    Run();
    const std::vector<SORG> records = Records(Catalogue());
    ASSERT_EQ(records.size(), 4u);
    const auto found = std::find_if(records.begin(), records.end(), [](const SORG &r) {
        return std::string(r.model).rfind("Quorvel", 0) == 0;
    });
    ASSERT_NE(found, records.end());
    EXPECT_FLOAT_EQ(found->lsizeX, -15.0f);
    EXPECT_FLOAT_EQ(found->lsizeY, 15.0f);
    EXPECT_FLOAT_EQ(found->lsizeZ, 0.0f);
    SORG stored{};
    ASSERT_EQ(Sorg_Init(&stored), 1);
    ASSERT_EQ(
        Sorg_LoadFile(Catalogue().c_str(), "cat.srg", static_cast<int32_t>(found - records.begin()), &stored),
        noErr);
    std::string text, error;
    ASSERT_TRUE(CatExport_IESText(&stored, &text, &error)) << error;
    EXPECT_NE(text.find("-0.150 -0.150  0.000\r\n"), std::string::npos) << text.substr(0, 800);
    Sorg_Flush(&stored);
}

// Return in any text field ends that field's editing and leaves the manager open with what was
// typed (OK would close it, and values never stored are not kept): a name and a lamp count typed,
// each ended with Return, are what the store then takes. The manager is shown, as a person sees
// it: its button box makes OK the window's default button then.
TEST_F(SorgMgrTest, ReturnInATextFieldKeepsTheManagerOpenWithWhatWasTyped) {
    const ControlID fields[] = {kModel,
                                controlID("ingx", 7),
                                controlID("ingy", 8),
                                controlID("ingz", 9),
                                controlID("volx", 38),
                                controlID("voly", 39),
                                controlID("volz", 40),
                                controlID("sgrd", 42),
                                controlID("hshd", 43),
                                controlID("kelv", 16),
                                controlID("lnum", 14),
                                kLumens,
                                controlID("watt", 17),
                                controlID("wtot", 18),
                                controlID("util", 50),
                                controlID("lnam", 47),
                                controlID("lptl", 21),
                                controlID("scal", 36)};
    // The fields after whose Return the window was told to close (the exit code of OK set).
    std::vector<std::string> closedBy;
    platform::inject::look(kWindow, [](platform::WindowRef w) { platform::showWindow(w); });
    for (const ControlID &field : fields) {
        platform::inject::keyInField(kWindow, field, 13);
        platform::inject::look(kWindow, [&closedBy, field](platform::WindowRef) {
            if (dlg_Exit != 2 && closedBy.empty())
                closedBy.push_back(platform::fourCharText(field.signature));
        });
    }
    platform::inject::type(kWindow, kModel, "Beta2");
    platform::inject::keyInField(kWindow, kModel, 13);
    platform::inject::type(kWindow, controlID("lnum", 14), "3");
    platform::inject::keyInField(kWindow, controlID("lnum", 14), 13);
    std::string shown;
    platform::inject::look(kWindow,
                           [&shown](platform::WindowRef w) { shown = platform::controlText(w, kModel); });
    platform::inject::press(kWindow, controlID("ssav", 1));
    platform::inject::command(kWindow, platform::kCommandOK);
    Run();
    EXPECT_EQ(closedBy, std::vector<std::string>{});
    EXPECT_EQ(shown, "Beta2");
    EXPECT_EQ(Names(Catalogue()), (std::vector<std::string>{"Alpha", "Beta", "Beta2", "Gamma"}));
    EXPECT_EQ(Records(Catalogue())[2].Lnum, 3);
}

// A total power far above the lamps' power (a low-power lamp with heavy gear) is asked about, and
// stored as typed when the user says yes; "No" keeps the manager open and stores nothing.
TEST_F(SorgMgrTest, ATotalPowerAboveTwiceTheLampsIsAskedAboutNotRefused) {
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        const std::string name = answer == 1 ? "Heavy gear" : "Refused gear";
        Alerts_Reset();
        Alerts_SetCautionAnswer(answer);
        platform::inject::type(kWindow, kModel, name);
        platform::inject::type(kWindow, controlID("lnum", 14), "1");
        platform::inject::type(kWindow, controlID("watt", 17), "1");
        platform::inject::type(kWindow, controlID("wtot", 18), "20");
        platform::inject::press(kWindow, controlID("ssav", 1));
        platform::inject::command(kWindow, platform::kCommandCancel);
        Run();
        EXPECT_STREQ(LastAlertKey(), "SMGearPower");
        bool found = false;
        for (const SORG &r : Records(Catalogue())) {
            if (name != r.model) continue;
            found = true;
            EXPECT_FLOAT_EQ(r.Ewtot, 20.0f);
            EXPECT_FLOAT_EQ(r.Ewatt, 1.0f);
        }
        EXPECT_EQ(found, answer == 1);
    }
}

// OK takes what the fields show into the template, read and checked as a store reads them, and
// writes no catalogue; Cancel leaves typed values out. A field refused on OK keeps the window open
// with the working luminaire as it was, so that the Cancel after it leaves the template untouched.
TEST_F(SorgMgrTest, OKTakesTheTypedFieldsIntoTheTemplateWithoutAStore) {
    const uint32_t ok = platform::kCommandOK, cancel = platform::kCommandCancel;
    struct Case {
        const char *what;
        const char *named;      // the template's name when the window opens
        const char *typed;      // typed in the name field
        const char *totalWatts; // typed in the total power field, beside 1 W for the one lamp
        uint32_t closing;       // after a refused OK, Cancel closes the window
        float manut, lumen;
        bool refused;
    } cases[] = {
        {"OK", "Template", "Template", "2", ok, 0.8f, 2500.0f, false},
        {"Cancel", "Template", "Template", "2", cancel, 1.0f, 1000.0f, false},
        {"OK with the name emptied", "Template", "", "2", ok, 1.0f, 1000.0f, true},
        // The heavy gear question answered No after the lamp flux was read.
        {"OK with the gear refused", "Template", "Template", "20", ok, 1.0f, 1000.0f, true},
        // The start's template has no name: OK takes the fields and leaves it without one.
        {"OK on a template without a name", "", "", "2", ok, 0.8f, 2500.0f, false},
    };
    const auto before = Records(Catalogue());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(Sorg[0].model, c.named);
        Sorg[0].manut = 1.0f;
        Sorg[0].lumen = 1000.0f;
        Alerts_Reset();
        Alerts_SetCautionAnswer(2);
        platform::inject::type(kWindow, kModel, c.typed);
        platform::inject::type(kWindow, controlID("lnum", 14), "1");
        platform::inject::type(kWindow, controlID("watt", 17), "1");
        platform::inject::type(kWindow, controlID("wtot", 18), c.totalWatts);
        platform::inject::type(kWindow, controlID("util", 50), "80");
        platform::inject::type(kWindow, kLumens, "2500");
        platform::inject::command(kWindow, c.closing);
        // The window still open after a refused OK takes the Cancel after it; an OK taken closes
        // it, and an answer left unused would be counted as pending.
        bool openAfterOK = false;
        if (c.refused) {
            platform::inject::look(kWindow, [&openAfterOK](platform::WindowRef) { openAfterOK = true; });
            platform::inject::command(kWindow, cancel);
        }
        Run();
        EXPECT_EQ(openAfterOK, c.refused);
        EXPECT_EQ(BeepCount() + AlertCount() > 0, c.refused); // the beep or the question of the field refused
        EXPECT_STREQ(Sorg[0].model, c.named);
        EXPECT_FLOAT_EQ(Sorg[0].manut, c.manut);
        EXPECT_FLOAT_EQ(Sorg[0].lumen, c.lumen);
        EXPECT_EQ(Sorg[0].on, 1);
        const auto after = Records(Catalogue());
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t k = 0; k < after.size(); ++k)
            EXPECT_EQ(std::memcmp(&after[k], &before[k], kSorgStoredSize), 0) << k; // no store
    }
}

// OK takes a value typed in any one field alone: each field counts in telling a typed window from
// an untouched one.
TEST_F(SorgMgrTest, OKTakesAValueTypedInAnyOneField) {
    const struct {
        const char *what;
        ControlID field;
        const char *typed;
        float SORG::*member;
        float expected;
    } cases[] = {
        {"body width", controlID("ingx", 7), "33.3", &SORG::BsizeX, 33.3f},
        {"body depth", controlID("ingy", 8), "33.3", &SORG::BsizeY, 33.3f},
        {"body height", controlID("ingz", 9), "33.3", &SORG::BsizeZ, 33.3f},
        {"luminous width", controlID("volx", 38), "22.2", &SORG::lsizeX, 22.2f},
        {"luminous depth", controlID("voly", 39), "22.2", &SORG::lsizeY, 22.2f},
        {"luminous height", controlID("volz", 40), "2.2", &SORG::lsizeZ, 2.2f},
        {"lamp flux", kLumens, "2500", &SORG::lumen, 2500.0f},
        {"maintenance", controlID("util", 50), "80", &SORG::manut, 0.8f},
        {"total power", controlID("wtot", 18), "200", &SORG::Ewtot, 200.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(Sorg[0].model, "Template");
        Sorg[0].BsizeX = Sorg[0].BsizeY = Sorg[0].BsizeZ = 10.0f;
        Sorg[0].lsizeX = Sorg[0].lsizeY = 10.0f;
        Sorg[0].lsizeZ = 0.0f;
        Sorg[0].lumen = 1000.0f;
        Sorg[0].manut = 1.0f;
        Sorg[0].Ewatt = 0.0f;
        Sorg[0].Ewtot = 100.0f;
        platform::inject::type(kWindow, c.field, c.typed);
        platform::inject::command(kWindow, platform::kCommandOK);
        Run();
        EXPECT_FLOAT_EQ(Sorg[0].*c.member, c.expected);
    }
}

// The fields show rounded values: an OK with nothing typed leaves the template exactly as it was.
TEST_F(SorgMgrTest, APlainOKLeavesTheTemplateExactlyAsItWas) {
    std::strcpy(Sorg[0].model, "Template");
    Sorg[0].manut = 0.855f;
    Sorg[0].BsizeX = 25.908f;
    Sorg[0].lumen = 1234.56f;
    const SORG before = Sorg[0];
    platform::inject::command(kWindow, platform::kCommandOK);
    Run();
    EXPECT_EQ(Sorg[0].manut, before.manut);
    EXPECT_EQ(Sorg[0].BsizeX, before.BsizeX);
    EXPECT_EQ(Sorg[0].lumen, before.lumen);
    EXPECT_STREQ(Sorg[0].model, "Template");
}

// A power below 0 W is refused on its field and stores nothing; 0 W stores.
// Values that the catalogue reader refuses are refused on their field and store nothing: one such
// record would make the whole catalogue unreadable.
TEST_F(SorgMgrTest, APowerBelowZeroOrAFluxOfNoLampStoresNothing) {
    const struct {
        const char *name, *lamp, *total, *lumens;
        bool stored;
    } cases[] = {{"Negative lamp", "-28", "0", "1000", false},
                 {"Negative total", "0", "-56", "1000", false},
                 {"No flux", "0", "0", "0", false},
                 {"No power", "0", "0", "1000", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int beeps = BeepCount();
        platform::inject::type(kWindow, kModel, c.name);
        platform::inject::type(kWindow, kLumens, c.lumens);
        platform::inject::type(kWindow, controlID("lnum", 14), "1");
        platform::inject::type(kWindow, controlID("watt", 17), c.lamp);
        platform::inject::type(kWindow, controlID("wtot", 18), c.total);
        platform::inject::press(kWindow, controlID("ssav", 1));
        platform::inject::command(kWindow, platform::kCommandCancel);
        Run();
        EXPECT_EQ(BeepCount(), beeps + (c.stored ? 0 : 1));
        bool found = false;
        for (const SORG &r : Records(Catalogue()))
            if (c.name == std::string(r.model)) {
                found = true;
                EXPECT_EQ(r.Ewatt, 0.0f);
                EXPECT_EQ(r.Ewtot, 0.0f);
            }
        EXPECT_EQ(found, c.stored);
    }
}

TEST_F(SorgMgrTest, AnEmptyNameStoresNothing) {
    const auto before = Names(Catalogue());
    Alerts_Reset();
    platform::inject::type(kWindow, kModel, "");
    platform::inject::press(kWindow, controlID("ssav", 1));
    platform::inject::command(kWindow, platform::kCommandCancel);
    Run();
    EXPECT_EQ(Names(Catalogue()), before);
    EXPECT_GE(BeepCount(), 1);
}

TEST_F(SorgMgrTest, DeletingRemovesTheSelectedRowsAfterTheQuestion) {
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        Alerts_SetCautionAnswer(answer);
        SelectRows({1, 3});
        platform::inject::press(kWindow, controlID("skil", 1));
        platform::inject::command(kWindow, platform::kCommandOK);
        Run();
    }
    EXPECT_EQ(Names(Catalogue()), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"cat.srg"}));
    Alerts_SetCautionAnswer(0);
}

TEST_F(SorgMgrTest, MergingGivesCollidingNamesNumberedSuffixes) {
    const std::string other = (app / "Lum" / "other.srg").string();
    Make(other, {"Lamp", "Lamp", "Zeta"});
    Make(Catalogue(), {"Lamp"});
    ASSERT_EQ(Sorg_Init(&smSorg), 1);
    EXPECT_EQ(SorgMgr_CatMerge(other.c_str()), 1);
    EXPECT_EQ(Names(Catalogue()), (std::vector<std::string>{"Lamp", "Lamp_01", "Lamp_02", "Zeta"}));
    // The merged luminaires name the catalogue they now belong to.
    const auto records = Records(Catalogue());
    for (std::size_t k = 1; k < records.size(); ++k)
        EXPECT_STREQ(records[k].CATname, "cat.srg") << k;
}

// A new catalogue saved outside the catalogue folder: the folder question says why it is asked,
// and cancelled, a note says the file was saved but is not used and where it would have to go;
// the current catalogue stays. Saved inside the folder, it becomes the current one without a word.
TEST_F(SorgMgrTest, ANewCatalogueOutsideTheFolderIsSavedAndTheUserToldItIsNotUsed) {
    const std::string outside = (dir.path() / "mine.srg").string();
    Alerts_Reset();
    NavTest_Queue("Nav_SMnew", outside);
    NavTest_QueueFolder("");
    SorgMgr_CatNew();
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(NavTest_Asked().back(), "folder:Message36");
    EXPECT_NE(platform::localizedString("Message36").find("outside"), std::string::npos);
    ASSERT_EQ(AlertCount(), 1);
    EXPECT_STREQ(LastAlertKey(), "SMMesg21");
    EXPECT_NE(LastAlertText().find(outside), std::string::npos) << LastAlertText();
    EXPECT_NE(LastAlertText().find((app / "Lum").string()), std::string::npos) << LastAlertText();
    char name[kPrefValueSize] = "";
    ASSERT_EQ(GetPrefString("F_sgnam", name, sizeof name), 0);
    EXPECT_STREQ(name, "cat.srg");
    EXPECT_EQ(std::string(FileIllum), Catalogue());

    Alerts_Reset();
    NavTest_Queue("Nav_SMnew", (app / "Lum" / "new.srg").string());
    SorgMgr_CatNew();
    EXPECT_EQ(AlertCount(), 0) << LastAlertText();
    ASSERT_EQ(GetPrefString("F_sgnam", name, sizeof name), 0);
    EXPECT_STREQ(name, "new.srg");
}

TEST_F(SorgMgrTest, AMergeOfTheOtherByteOrderIsRefused) {
    const std::string other = (app / "Lum" / "other.srg").string();
    Make(other, {"Zeta"});
    {
        std::fstream f(other, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(2);
        f.put(static_cast<char>(ByteOrderCurrent == kByteOrderLittle ? kByteOrderBig : kByteOrderLittle));
    }
    ASSERT_EQ(Sorg_Init(&smSorg), 1);
    Alerts_Reset();
    EXPECT_EQ(SorgMgr_CatMerge(other.c_str()), 1);
    EXPECT_STREQ(LastAlertKey(), "Error16");
    EXPECT_EQ(Names(Catalogue()), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

TEST_F(SorgMgrTest, PictureExtensionsAndPlainNames) {
    const std::string longName(60, 'p');
    struct Case {
        std::string before, after;
    };
    const Case cases[] = {{"", ""}, {"lamp", "lamp.jpg"}, {"lamp.pct", "lamp.pct"}, {longName, longName}};
    std::vector<CatalogueRecord> raw;
    ASSERT_EQ(SorgCat_ReadAll(FileIllum, &raw), noErr);
    raw.push_back(raw.back());
    for (std::size_t k = 0; k < raw.size(); ++k) {
        SORG s{};
        std::memcpy(&s, raw[k].data(), kSorgStoredSize);
        std::memset(s.PICname, 0, sizeof s.PICname);
        std::strcpy(s.PICname, cases[k].before.c_str());
        if (k == 0) std::strcpy(s.model, "Alpha 30\xA1");
        std::memcpy(raw[k].data(), &s, kSorgStoredSize);
    }
    ASSERT_EQ(SorgCat_WriteAll(FileIllum, raw), noErr);
    SorgMgr_CatAddExtensionJPG();
    const auto records = Records(FileIllum);
    for (std::size_t k = 0; k < records.size(); ++k)
        EXPECT_EQ(std::string(records[k].PICname), cases[k].after) << k;
    SorgMgr_CatTraslate2ASCII();
    EXPECT_STREQ(Records(FileIllum)[0].model, "Alpha 30deg");
    EXPECT_EQ(FolderFiles(), (std::vector<std::string>{"cat.srg"}));
}

// The commands that rewrite the current catalogue in place say nothing when the write succeeds,
// and beep when it fails (the disk full as the temporary file is made), the catalogue unchanged.
TEST_F(SorgMgrTest, AFailedRewriteBeepsAndOneThatWorksIsSilent) {
    const std::string other = (app / "Lum" / "other.srg").string();
    Make(other, {"Zeta"});
    struct Case {
        const char *what;
        std::function<void()> command;
        std::vector<std::string> names; // the catalogue's names after a write that works
    };
    const Case cases[] = {
        {"plain names", [] { SorgMgr_CatTraslate2ASCII(); }, {"Alpha 30deg", "Beta"}},
        {"picture extensions", [] { SorgMgr_CatAddExtensionJPG(); }, {"Alpha 30\xA1", "Beta"}},
        {"merge", [&] { SorgMgr_CatMerge(other.c_str()); }, {"Alpha 30\xA1", "Beta", "Zeta"}},
    };
    const auto bytes = [this] {
        std::ifstream in(Catalogue(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const Case &c : cases)
        for (const bool fail : {false, true}) {
            const std::string what = std::string(c.what) + (fail ? ", the write failing" : "");
            Make(Catalogue(), {"Alpha 30\xA1", "Beta"});
            ASSERT_EQ(Sorg_Init(&smSorg), 1);
            const std::string before = bytes();
            Alerts_Reset();
            if (fail) SaveFile_FailNextBegin(ENOSPC);
            c.command();
            EXPECT_EQ(BeepCount(), fail ? 1 : 0) << what;
            if (fail) {
                EXPECT_EQ(bytes(), before) << what;
            } else {
                EXPECT_EQ(Names(Catalogue()), c.names) << what;
            }
            std::vector<std::string> files = FolderFiles();
            std::sort(files.begin(), files.end());
            EXPECT_EQ(files, (std::vector<std::string>{"cat.srg", "other.srg"}))
                << what << ": no file left beside";
        }
}

// The picture of a luminaire is its file in the pictures folder less the file's 512-byte header;
// a file no longer than its header, a missing file and a name that leaves the folder give none.
TEST_F(SorgMgrTest, ALuminairesPictureIsItsFileAfterTheHeader) {
    const std::string header(512, 'h'), body = "\xFF\xD8picture bytes\xFF\xD9";
    std::ofstream(app / "Lum" / "pict" / "lamp.jpg", std::ios::binary) << header << body;
    std::ofstream(app / "Lum" / "pict" / "empty.jpg", std::ios::binary) << header;
    std::ofstream(app / "Lum" / "outside.jpg", std::ios::binary) << header << body;
    GetSorgPICT("lamp.jpg");
    EXPECT_EQ(std::string(SorgPic.begin(), SorgPic.end()), body);
    for (const char *none : {"empty.jpg", "missing.jpg", "../outside.jpg", ""}) {
        NavTest_QueueFolder("");
        GetSorgPICT(none);
        EXPECT_TRUE(SorgPic.empty()) << none;
    }
}

TEST_F(SorgMgrTest, FieldWritesOfSeveralRows) {
    struct Case {
        const char *what;
        int32_t op;
        const char *text;
        int32_t integer;
        float real, x;
        std::function<void(const SORG &)> check;
    };
    RGBColor warm{};
    CT2RGB(3000, &warm);
    const Case cases[] = {
        {"colour temperature", 2, "", 3000, 0, 0,
         [&](const SORG &s) {
             EXPECT_EQ(s.Ltcol, 3000);
             EXPECT_EQ(s.Lred, warm.red);
             EXPECT_EQ(s.Lblue, warm.blue);
         }},
        {"lamp flux", 3, "", 0, 1234, 0, [](const SORG &s) { EXPECT_FLOAT_EQ(s.lumen, 1234); }},
        {"lamp model", 5, "T5 28W", 0, 0, 0, [](const SORG &s) { EXPECT_STREQ(s.Lmodel, "T5 28W"); }},
        {"shade height", 12, "", 0, 0, 7,
         [](const SORG &s) {
             for (float v : {s.Sleft[1], s.Stop[1], s.Srigh[1], s.Sbot[1]})
                 EXPECT_FLOAT_EQ(v, 7);
         }},
        {"grid", 13, "", 0, 0, 4,
         [](const SORG &s) {
             EXPECT_FLOAT_EQ(s.Sgrid[0], 4);
             EXPECT_FLOAT_EQ(s.Sgrid[1], 4);
         }},
        {"picture", 1, "sub/pic.jpg", 0, 0, 0, [](const SORG &s) { EXPECT_STREQ(s.PICname, "sub/pic.jpg"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Make(Catalogue(), {"Alpha", "Beta", "Gamma"});
        const SORG untouched = Records(Catalogue())[1];
        ASSERT_EQ(MultipleSelection_SaveRows(FileIllum, {1, 3}, c.op, c.text, c.integer, c.real, c.x, 0, 0),
                  noErr);
        const auto records = Records(Catalogue());
        c.check(records[0]);
        c.check(records[2]);
        EXPECT_EQ(std::memcmp(&records[1], &untouched, kSorgStoredSize), 0);
    }
    // Names that would leave their folder and impossible numbers change nothing.
    const auto before = Records(Catalogue());
    EXPECT_EQ(MultipleSelection_SaveRows(FileIllum, {1}, 1, "../../etc/x.jpg", 0, 0, 0, 0, 0), paramErr);
    EXPECT_EQ(MultipleSelection_SaveRows(FileIllum, {1}, 11, "/abs/model.dxf", 0, 0, 0, 0, 0), paramErr);
    EXPECT_EQ(MultipleSelection_SaveRows(FileIllum, {1}, 3, "", 0, std::nanf(""), 0, 0, 0), paramErr);
    EXPECT_EQ(std::memcmp(Records(Catalogue()).data(), before.data(), before.size() * sizeof(SORG)), 0);
}

TEST_F(SorgMgrTest, AFieldCommittedWithOptionGoesIntoEverySelectedRow) {
    SelectRows({1, 2});
    platform::inject::look(kWindow,
                           [](platform::WindowRef) { platform::inject::holdKeys(platform::kHeldOption); });
    platform::inject::type(kWindow, kLumens, "1750");
    platform::inject::command(kWindow, platform::fourCharCode("lumn"));
    platform::inject::look(kWindow, [](platform::WindowRef) { platform::inject::holdKeys(0); });
    platform::inject::command(kWindow, platform::kCommandCancel);
    Run();
    const auto records = Records(Catalogue());
    EXPECT_FLOAT_EQ(records[0].lumen, 1750);
    EXPECT_FLOAT_EQ(records[1].lumen, 1750);
    EXPECT_FLOAT_EQ(records[2].lumen, 1002);
}

TEST_F(SorgMgrTest, SwappingTwiceGivesTheSizesBack) {
    ASSERT_EQ(MultipleSelection_SaveRows(FileIllum, {2}, 8, "", 0, 0, 10, 20, 30), noErr);
    for (int k = 0; k < 2; ++k) {
        platform::inject::selectItem(kWindow, kList, 2);
        platform::inject::look(
            kWindow, [](platform::WindowRef) { platform::inject::holdKeys(platform::kHeldOption); });
        platform::inject::command(kWindow, platform::fourCharCode("dmsw"));
        platform::inject::look(kWindow, [](platform::WindowRef) { platform::inject::holdKeys(0); });
        platform::inject::command(kWindow, platform::kCommandCancel);
        Run();
        const SORG s = Records(Catalogue())[1];
        EXPECT_FLOAT_EQ(s.BsizeX, k == 0 ? 20 : 10);
        EXPECT_FLOAT_EQ(s.BsizeY, k == 0 ? 10 : 20);
    }
}

TEST_F(SorgMgrTest, CancellingThePictureAndModelChoosersChangesNothing) {
    ASSERT_EQ(MultipleSelection_SaveRows(FileIllum, {1, 2, 3}, 1, "old.jpg", 0, 0, 0, 0, 0), noErr);
    ASSERT_EQ(MultipleSelection_SaveRows(FileIllum, {1, 2, 3}, 11, "old.dxf", 0, 0, 0, 0, 0), noErr);
    std::strcpy(Sorg[0].PICname, "old.jpg");
    std::strcpy(Sorg[0].f3Dname, "old.dxf");
    NavTest_Queue("Nav_SMpict", "");
    NavTest_Queue("Nav_getSORGmodel", "");
    SelectRows({1, 2, 3});
    platform::inject::press(kWindow, controlID("picb", 1));
    platform::inject::press(kWindow, controlID("modb", 1));
    platform::inject::command(kWindow, platform::kCommandCancel);
    Run();
    for (const SORG &s : Records(Catalogue())) {
        EXPECT_STREQ(s.PICname, "old.jpg");
        EXPECT_STREQ(s.f3Dname, "old.dxf");
    }
    EXPECT_STREQ(Sorg[0].f3Dname, "old.dxf");
}

TEST_F(SorgMgrTest, AChosenPictureInsideItsFolderGoesIntoTheSelectedRows) {
    const fs::path picture = app / "Lum" / "pict" / "lamp.jpg";
    std::ofstream(picture) << std::string(600, 'x');
    NavTest_Queue("Nav_SMpict", picture.string());
    SelectRows({2, 3});
    platform::inject::press(kWindow, controlID("picb", 1));
    platform::inject::command(kWindow, platform::kCommandOK);
    Run();
    const auto records = Records(Catalogue());
    EXPECT_STREQ(records[0].PICname, "");
    EXPECT_STREQ(records[1].PICname, "lamp.jpg");
    EXPECT_STREQ(records[2].PICname, "lamp.jpg");
    EXPECT_STREQ(Sorg[0].PICname, "lamp.jpg");
}

TEST(PhotoViews, FiguresOfTheFields) {
    SORG s{};
    ASSERT_EQ(Sorg_Init(&s), 1);
    struct Beam {
        float atZero, dropAt;
        const char *text;
    };
    for (const Beam &b :
         {Beam{100, 31, "60,60"}, Beam{0, 10, "N.D."}, Beam{100, 1, "N.D."}, Beam{100, 200, "N.D."}}) {
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&s, c)[g] = g == 0 ? b.atZero : (g >= b.dropAt ? 10.0f : b.atZero);
        EXPECT_EQ(SorgMgr_BeamText(s), b.text) << b.atZero << " " << b.dropAt;
    }
    PhotometricSummary p{};
    p.efficiency = 72.5;
    p.pctLumFlux[kCum0to60] = 55;
    EXPECT_DOUBLE_EQ(SorgMgr_FluxFigure(p, 1), 72.5);
    EXPECT_DOUBLE_EQ(SorgMgr_FluxFigure(p, 5), 55);
    EXPECT_DOUBLE_EQ(SorgMgr_FluxFigure(p, 2), 0);
    // The scale: typed (decimal comma), or the table's largest value, at least 0.1.
    EXPECT_FLOAT_EQ(SorgMgr_ScaleOf("250,5", s), 250.5f);
    EXPECT_FLOAT_EQ(SorgMgr_ScaleOf("", s), 100.0f);
    EXPECT_FLOAT_EQ(SorgMgr_ScaleOf("-3", s), 100.0f);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&s, c)[g] = 0;
    EXPECT_FLOAT_EQ(SorgMgr_ScaleOf("0", s), 0.1f);
    Sorg_Flush(&s);
}

TEST(PhotoViews, CurveChoices) {
    struct Case {
        int32_t choice;
        int16_t first, last, step;
    };
    for (const Case &c : {Case{7, 6, 24, 18}, Case{1, 0, 18, 18}, Case{18, 17, 35, 18}, Case{20, 0, 35, 1},
                          Case{21, 0, 27, 9}, Case{19, 0, 27, 1}, Case{-4, -1, 17, 18}}) {
        int16_t first = 0, last = 0, step = 0;
        SorgMgr_CurveRange(c.choice, &first, &last, &step);
        EXPECT_EQ(first, c.first) << c.choice;
        EXPECT_EQ(last, c.last) << c.choice;
        EXPECT_EQ(step, c.step) << c.choice;
    }
}

// The strokes of a diagram: per stroked path its colour and its points.
struct Stroke {
    platform::FColor colour;
    std::vector<std::pair<float, float>> points;
};
std::vector<Stroke> Strokes(const platform::DisplayList &list) {
    std::vector<Stroke> strokes;
    Stroke current;
    for (const platform::DrawOp &op : list.ops()) {
        if (op.kind == platform::OpKind::StrokeColor) current.colour = {op.f[0], op.f[1], op.f[2], op.f[3]};
        if (op.kind == platform::OpKind::BeginPath) current.points.clear();
        if (op.kind == platform::OpKind::PathMoveTo || op.kind == platform::OpKind::PathLineTo)
            current.points.emplace_back(op.f[0], op.f[1]);
        if (op.kind == platform::OpKind::StrokePath) strokes.push_back(current);
    }
    return strokes;
}

TEST(PhotoViews, TheCurvesOfAPlanePairShareTheirColourAndSide) {
    ResetProgramState();
    ASSERT_EQ(Sorg_Init(&smSorg), 1);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&smSorg, c)[g] = 100.0f;
    const CGRect r{0, 0, 200, 240};
    // Curve choice 7: C60 on the left, C240 on the right, both in colour row 6.
    int16_t first = 0, last = 0, step = 0;
    SorgMgr_CurveRange(7, &first, &last, &step);
    for (const int32_t mode : {kPhotoViewPolar, kPhotoViewCartesian}) {
        SCOPED_TRACE(mode);
        PhotoViewMode = mode;
        platform::DisplayList list;
        SorgMgr_DrawPhotometry(list, r, 100, first, last, step);
        const std::vector<Stroke> strokes = Strokes(list);
        ASSERT_EQ(strokes.size(), 2u);
        for (const Stroke &s : strokes) {
            EXPECT_FLOAT_EQ(s.colour.r, PrintCol[6].r);
            EXPECT_FLOAT_EQ(s.colour.b, PrintCol[6].b);
            ASSERT_EQ(s.points.size(), static_cast<std::size_t>(kCandGammas));
        }
        // The first stroke is C240 (drawn from the last plane down).
        if (mode == kPhotoViewPolar) {
            // C240 on the right of the centre, C60 on the left; full scale reaches the outer
            // radius R = 240 / 2 - 20 below the centre at gamma 0.
            EXPECT_GT(strokes[0].points[90].first, 100.0f);
            EXPECT_LT(strokes[1].points[90].first, 100.0f);
            EXPECT_NEAR(strokes[0].points[0].second, 120.0f + 100.0f, 1e-3);
        } else {
            // C60 runs to the right, C240 to the left, gamma 180 meeting the outer grid lines;
            // full scale reaches the top edge.
            EXPECT_NEAR(strokes[0].points[180].first, 0.0f, 1e-3);
            EXPECT_NEAR(strokes[1].points[180].first, 200.0f, 1e-3);
            EXPECT_NEAR(strokes[0].points[0].second, -1.0f, 1e-3);
        }
    }
    // The table mode draws nothing.
    PhotoViewMode = kPhotoViewTable;
    platform::DisplayList none;
    SorgMgr_DrawPhotometryGrid(none, r, 100);
    SorgMgr_DrawPhotometry(none, r, 100, first, last, step);
    EXPECT_EQ(Strokes(none).size(), 0u);
    Sorg_Flush(&smSorg);
    ResetProgramState();
}

// The folder import's options: the naming boxes give the bits of ImportDir_flag on OK, the arrows
// turn the rotation in steps of 10 degrees up to 180; Cancel keeps the bits (the rotation moves at
// once, as the arrows are pressed); without a current catalogue nothing opens.
TEST_F(SorgMgrTest, TheFolderImportOptionsSetTheNamingBitsAndTheRotation) {
    constexpr const char *kOptions = "SMimportDir";
    const ControlID kLamp = controlID("lamp", 11), kMaker = controlID("comp", 8),
                    kAngle = controlID("angl", 6);
    ImportDir_flag = 15;
    ImportDir_rot = 170.0f;
    platform::inject::look(kOptions, [&](platform::WindowRef w) {
        EXPECT_EQ(platform::controlValue(w, kLamp), 1);
        EXPECT_EQ(platform::controlText(w, kAngle), "170");
    });
    platform::inject::choose(kOptions, kLamp, 0);
    platform::inject::choose(kOptions, kMaker, 0);
    platform::inject::command(kOptions, platform::fourCharCode("righ"));
    platform::inject::command(kOptions, platform::fourCharCode("righ")); // already at 180
    platform::inject::look(
        kOptions, [&](platform::WindowRef w) { EXPECT_EQ(platform::controlText(w, kAngle), "180"); });
    platform::inject::command(kOptions, platform::kCommandOK);
    EXPECT_EQ(SorgMgr_DlgImportDir(), 1);
    EXPECT_EQ(ImportDir_flag, 2 | 4);
    EXPECT_FLOAT_EQ(ImportDir_rot, 180.0f);

    platform::inject::choose(kOptions, kLamp, 1);
    platform::inject::command(kOptions, platform::fourCharCode("left"));
    platform::inject::command(kOptions, platform::kCommandCancel);
    EXPECT_EQ(SorgMgr_DlgImportDir(), 2);
    EXPECT_EQ(ImportDir_flag, 2 | 4);
    EXPECT_FLOAT_EQ(ImportDir_rot, 170.0f);

    FileIllum[0] = 0;
    EXPECT_EQ(SorgMgr_DlgImportDir(), 2);
    EXPECT_EQ(platform::inject::pending(), 0);
    ImportDir_flag = 15;
    ImportDir_rot = 0.0f;
}

} // namespace

namespace {

// The single import of a photometric file: the working luminaire takes the file's lamp (a compact
// TC-L of 3000 K, read from its designation and colour code), the spectrum pop-up names that
// family, and the list highlights no row (the row loaded before is not the working luminaire)
// until the luminaire is stored, when its new row is highlighted.
TEST_F(SorgMgrTest, AnImportedFileGivesItsLampAndNoOldRowStaysHighlighted) {
    const fs::path file = dir.path() / "compact-accented.ies";
    fs::copy_file(std::string(QRV_TEST_DATA_DIR) + "/photometry/compact-accented.ies", file);
    const ControlID kSpectrum = controlID("spet", 23), kKelvin = controlID("kelv", 16),
                    kLamp = controlID("lnam", 47);
    struct Seen {
        std::vector<int32_t> rows;
        std::string model, spectrum, kelvin, lamp;
    };
    Seen loaded, imported, stored;
    const auto see = [=](Seen *seen) {
        platform::inject::look(kWindow, [=](platform::WindowRef w) {
            seen->rows = platform::listSelectedItems(w, kList);
            seen->model = platform::controlText(w, kModel);
            const std::vector<std::string> spectra = platform::popupItems(w, kSpectrum);
            const auto at = static_cast<std::size_t>(platform::controlValue(w, kSpectrum) - 1);
            seen->spectrum = at < spectra.size() ? spectra[at] : std::string();
            seen->kelvin = platform::controlText(w, kKelvin);
            seen->lamp = platform::controlText(w, kLamp);
        });
    };
    platform::inject::selectItem(kWindow, kList, 2);
    see(&loaded);
    NavTest_Queue("Nav_SMimport", file.string());
    platform::inject::command(kWindow, platform::fourCharCode("simp"));
    see(&imported);
    platform::inject::press(kWindow, controlID("ssav", 1));
    see(&stored);
    platform::inject::command(kWindow, platform::kCommandOK);
    Run();

    EXPECT_EQ(loaded.rows, (std::vector<int32_t>{2}));
    EXPECT_EQ(loaded.model, "Beta");
    EXPECT_EQ(imported.rows, std::vector<int32_t>{});
    EXPECT_EQ(imported.model, "Lumière S.A. - LS-36 - Façade röhre - TC-L 36W/830");
    EXPECT_EQ(imported.lamp, "TC-L 36W/830");
    EXPECT_EQ(imported.spectrum, "compact fluorescent");
    EXPECT_EQ(imported.kelvin, "3000");
    // Stored: the catalogue in name order, the new luminaire in row 4 and highlighted there.
    ASSERT_EQ(Names(Catalogue()).size(), 4u);
    EXPECT_EQ(stored.rows, (std::vector<int32_t>{4}));
    EXPECT_EQ(stored.model, imported.model);
    const SORG record = Records(Catalogue())[3];
    EXPECT_EQ(record.Lspet, 3);
    EXPECT_EQ(record.Ltcol, 3000);
    EXPECT_STREQ(record.Lmodel, "TC-L 36W/830");
    EXPECT_STREQ(Sorg[0].model, "Lumi\x8Fre S.A. - LS-36 - Fa\x8D"
                                "ade r\x9Ahre - TC-L 36W/830");
}

} // namespace
