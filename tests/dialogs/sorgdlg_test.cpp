// The luminaire dialog through the test injector, offscreen: typed fields and the record they
// write, which changes ask to discard the results, the catalogue entry that rebuilds the luminaires
// of its model, the exchange of two luminaires' numbers, the template, Cancel, and the lamp-set
// choice of EULUMDAT files.
#include "dialogs/sorgdlg.h"

#include "../elementi/sorg_testing.h"
#include "../support/test_tempdir.h"
#include "elementi/miniruns.h"
#include "persist/projectfile.h"
#include "platform/canvas.h"
#include "platform/colorpicker.h"
#include "platform/injector.h"
#include "platform/localized.h"
#include "shell/commands.h"
#include "shell/appinfo.h"
#include "shell/navdialogs_testhooks.h"
#include "support/colour.h"
#include "support/prefs.h"
#include "support/units.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::controlID;
using platform::ControlID;

// Queues what a user would type, click and confirm, then calls the dialog, which works through the
// queue and returns; the inject calls therefore have to stand before the call that opens it. The
// outcome is read from globals: the Sorg records, NReflex for results, Changed and the undo
// snapshot count for the document. Sorg[0] is the template that PlaceDown takes its data from, and
// placed luminaires count from 1. One fixture builds a preference folder with a catalogue; a
// second one derived from it adds answers for the file, folder and colour choosers.
constexpr const char *kWindow = "sorg";
const ControlID kList = controlID("list", 8);
const ControlID kNumber = controlID("num_", 54);
const ControlID kLumens = controlID("llum", 11);
const ControlID kWatts = controlID("lwat", 9);
const ControlID kKelvin = controlID("lkel", 27);

constexpr const char *kDownlight = "DOWNLIGHT - 1x26W";
// This text has to equal the model name in row 2 of luminaires.srg: tests compare it with what
// that row loads, and one places a luminaire under this name beforehand to see it matched.
constexpr const char *kBatten = "BATTEN - 2x36W";

// Gives each test its own folder tree, app/Lum with one catalogue, and a template of known values:
// 1800 lm, 26 W, one lamp, maintenance 0.8, switched on. The expectations for untouched
// luminaires, such as 1800 and 26, rest on these numbers.
class SorgDlgTest : public SorgTest {
protected:
    void SetUp() override {
        SorgTest::SetUp();
        platform::inject::reset();
        platform::setLanguage(platform::Language::English);
        const fs::path app = dir.path() / "app";
        fs::create_directories(app / "Lum");
        // The overwrite option is needed because the typed-fields test calls SetUp again for each
        // case on the same folder; without it copy_file would throw on the catalogue left by the
        // case before.
        fs::copy_file(fs::path(QRV_TEST_DATA_DIR) / "dialogs" / "luminaires.srg",
                      app / "Lum" / "luminaires.srg", fs::copy_options::overwrite_existing);
        std::ofstream(app / kPrefFileName) << "";
        ASSERT_EQ(SetPrefFolder(app.string()), noErr);
        // The path is relative to the preference folder set just above, so it leads to app/Lum.
        // TearDown empties it again because it is a global that would outlive the test.
        std::strcpy(SorgDirC, "Lum/");
        std::strcpy(Sorg[0].model, kDownlight);
        std::strcpy(Sorg[0].CATname, "luminaires.srg");
        Sorg[0].lumen = 1800;
        Sorg[0].Lnum = 1;
        Sorg[0].Ewatt = 26;
        Sorg[0].manut = 0.8f;
        Sorg[0].on = 1;
        ConfirmON = 1;
    }
    void TearDown() override {
        platform::inject::reset();
        platform::resetLocalizedStrings();
        platform::processEvents();
        SorgDirC[0] = '\0';
        SorgTest::TearDown();
    }

    // Results present, so that a change which alters the light asks to discard them.
    static void WithResults() { NReflex = 1; }
    // The selection list counts from 1, so a single selected luminaire sits in actS[1]. ASSERT_EQ
    // returns from the function it stands in, which is why this helper has to be void.
    static void Select(int32_t i) {
        ASSERT_EQ(ResizeActiveH(kKindSorg, 1), 0);
        actS[1] = i;
    }
    // Gives the whole alert count when the last alert was the discard question, else 0. A result
    // of 1 thus says two things: the question was asked, and no other alert came with it.
    static int Prompts() { return std::strcmp(LastAlertKey(), "Error2") == 0 ? AlertCount() : 0; }
    // The project as it would be saved, for comparing before and after byte by byte. It checks
    // with EXPECT_EQ since the ASSERT macros do not compile in a function that returns a value.
    static std::vector<uint8_t> Document() {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ProjectFile_WriteBytes(&bytes), noErr);
        return bytes;
    }

    TestDir dir{"sorgdlg"};
};

TEST_F(SorgDlgTest, TypedFieldsAreWrittenToTheLuminaire) {
    struct Case {
        const char *what;
        // Only queues steps; nothing reaches the record until SorgDlg runs. The check then reads
        // the finished record, and prompts tells whether the change alters the light and so has to
        // ask about the results.
        std::function<void()> act;
        std::function<void(const SORG &)> check;
        bool prompts;
    };
    // Typed text and stored value often differ. A comma serves as decimal point, so "30,5" is
    // 30.5; maintenance is typed in percent and kept as a fraction, 70 as 0.7, with 120 held to
    // 1.0; item 8 of the body colours is stored as 7.
    const Case cases[] = {
        {"lumens", [] { platform::inject::type(kWindow, kLumens, "2500"); },
         [](const SORG &s) { EXPECT_FLOAT_EQ(s.lumen, 2500); }, true},
        {"lamp watts", [] { platform::inject::type(kWindow, kWatts, "30,5"); },
         [](const SORG &s) { EXPECT_FLOAT_EQ(s.Ewatt, 30.5f); }, false},
        {"total watts", [] { platform::inject::type(kWindow, controlID("wtot", 23), "61"); },
         [](const SORG &s) { EXPECT_FLOAT_EQ(s.Ewtot, 61); }, false},
        {"maintenance", [] { platform::inject::type(kWindow, controlID("manu", 32), "70"); },
         [](const SORG &s) { EXPECT_FLOAT_EQ(s.manut, 0.7f); }, true},
        {"maintenance above 100 %", [] { platform::inject::type(kWindow, controlID("manu", 32), "120"); },
         [](const SORG &s) { EXPECT_FLOAT_EQ(s.manut, 1.0f); }, true},
        {"switched off", [] { platform::inject::choose(kWindow, controlID("on  ", 53), 0); },
         [](const SORG &s) { EXPECT_EQ(s.on, 0); }, true},
        {"both mirror copies",
         [] {
             // The two boxes share one field: with both ticked, sym is 3.
             platform::inject::choose(kWindow, controlID("symx", 38), 1);
             platform::inject::choose(kWindow, controlID("symy", 39), 1);
         },
         [](const SORG &s) { EXPECT_EQ(s.sym, 3); }, true},
        {"grid", [] { platform::inject::type(kWindow, controlID("grdy", 45), "4"); },
         [](const SORG &s) { EXPECT_FLOAT_EQ(s.Sgrid[1], 4 * unit2cm); }, true},
        {"shade height and angles",
         [] {
             // One height field serves the four sides, so 3 has to arrive as 3 * unit2cm at index
             // 1 of each shade. The angle is stored as typed, here 25 at index 2 of the right
             // shade, without the unit factor.
             platform::inject::type(kWindow, controlID("gsht", 47), "3");
             platform::inject::type(kWindow, controlID("gsrg", 49), "25");
         },
         [](const SORG &s) {
             for (const float *shade : {s.Sleft, s.Stop, s.Srigh, s.Sbot})
                 EXPECT_FLOAT_EQ(shade[1], 3 * unit2cm);
             EXPECT_FLOAT_EQ(s.Srigh[2], 25);
         },
         true},
        {"body colour", [] { platform::inject::choose(kWindow, controlID("clup", 3), 8); },
         [](const SORG &s) { EXPECT_EQ(s.Bc0, 7); }, false},
        {"colour temperature",
         [] {
             platform::inject::type(kWindow, kKelvin, "3000");
             platform::inject::command(kWindow, platform::fourCharCode("lkel"));
         },
         [](const SORG &s) {
             RGBColor warm{};
             // The expected colour comes from the same conversion the program offers, so this case
             // checks that the dialog stores temperature and matching colour together, not the
             // colour values themselves.
             CT2RGB(3000, &warm);
             EXPECT_EQ(s.Ltcol, 3000);
             EXPECT_EQ(s.Lred, warm.red);
             EXPECT_EQ(s.Lblue, warm.blue);
         },
         true},
        {"colour temperature out of range",
         [] {
             // 999 is not taken as a temperature: Ltcol stays 0, no question is asked, and the OK
             // that follows counts as no change, hence the expected 0 undo snapshots below.
             platform::inject::type(kWindow, kKelvin, "999");
             platform::inject::command(kWindow, platform::fourCharCode("lkel"));
         },
         [](const SORG &s) { EXPECT_EQ(s.Ltcol, 0); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllModelState();
        // Running SetUp again after the model reset refills the template and empties the injector
        // queue, so a step left over from one case cannot be played into the next.
        SetUp();
        const int32_t a = PlaceDown(0, 0);
        const int32_t b = PlaceDown(300, 0); // the same model, left alone
        // Index 2 for the second luminaire shows that the numbering began again at 1 and nothing
        // remains from the previous case.
        ASSERT_EQ(b, 2);
        const Point3D where = Pos(a);
        // Has to come before the dialog runs: with no results present there is nothing to discard,
        // and the cases that expect a question would see none.
        WithResults();
        Select(a);
        c.act();
        platform::inject::command(kWindow, platform::kCommandOK);
        EXPECT_EQ(SorgDlg(), 1);
        EXPECT_EQ(platform::inject::starved(), 0);
        c.check(Sorg[a]);
        EXPECT_EQ(Prompts(), c.prompts ? 1 : 0);
        // The name is compared as std::string because == on two char pointers compares addresses,
        // not text. The out-of-range case is the single one that leaves the record as it was and
        // so takes no snapshot.
        EXPECT_EQ(UndoSnapshotCount(), c.what == std::string("colour temperature out of range") ? 0 : 1);
        // Typed fields belong to the selected luminaire alone, even when another has the same
        // model; a catalogue entry, tested further down, also reaches others by model name.
        EXPECT_FLOAT_EQ(Sorg[b].lumen, 1800);
        EXPECT_FLOAT_EQ(Sorg[b].Ewatt, 26);
        ExpectNear(Pos(a), where, "stays in place");
        EXPECT_EQ(MiniRunsFault(), "");
    }
}

TEST_F(SorgDlgTest, ALumensChangeTouchesOneLuminaireAndAsksWattsDoNot) {
    const int32_t a = PlaceDown(0, 0);
    const int32_t b = PlaceDown(300, 0);
    WithResults();
    Select(b);
    platform::inject::type(kWindow, kLumens, "2000");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_FLOAT_EQ(Sorg[b].lumen, 2000);
    EXPECT_FLOAT_EQ(Sorg[a].lumen, 1800);
    EXPECT_EQ(Prompts(), 1);
    EXPECT_EQ(NReflex, 0); // the results went
    EXPECT_EQ(Changed, 1);

    // The answer No keeps everything.
    WithResults();
    // Answer 2 is the No. The typed 900 is then dropped, so the luminaire still has the 2000 from
    // the first run and the results stay. The answer is put back to 0 afterwards so that later
    // questions are not refused as well.
    Alerts_SetCautionAnswer(2);
    platform::inject::type(kWindow, kLumens, "900");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_FLOAT_EQ(Sorg[b].lumen, 2000);
    EXPECT_EQ(NReflex, 1);
    Alerts_SetCautionAnswer(0);

    // Clears the alert count from the two questions above; otherwise the check for 0 alerts after
    // the watts change could not hold. NReflex is still 1 from the refused change, so the test can
    // see that it is kept.
    Alerts_Reset();
    platform::inject::type(kWindow, kWatts, "28");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_FLOAT_EQ(Sorg[b].Ewatt, 28);
    EXPECT_FLOAT_EQ(Sorg[a].Ewatt, 26);
    EXPECT_EQ(AlertCount(), 0);
    EXPECT_EQ(NReflex, 1); // kept
}

// A power below 0 W, a lamp flux no lamp gives and a maintenance factor of 0 are refused on their
// field (a beep, the dialog stays open), as the readers of luminaires refuse them; the neighbours
// that are possible are taken.
TEST_F(SorgDlgTest, ImpossibleLampValuesAreRefusedOnTheirFieldAndTheirNeighboursTaken) {
    const int32_t a = PlaceDown(0, 0);
    Select(a);
    // Zero falls on different sides here: it is the accepted value for the two power fields and
    // the refused one for lamp flux and maintenance. The member pointer lets one loop read
    // whichever field the row is about.
    const struct Case {
        const char *what;
        ControlID field;
        const char *refused, *taken;
        float SORG::*member;
        float expected;
    } cases[] = {
        {"lamp watts", kWatts, "-20", "0", &SORG::Ewatt, 0.0f},
        {"total watts", controlID("wtot", 23), "-20", "0", &SORG::Ewtot, 0.0f},
        {"lamp flux", kLumens, "0", "1200", &SORG::lumen, 1200.0f},
        // One lamp near the most all lamps together may give: its own flux counts once.
        {"lamp flux of one large lamp", kLumens, "2000000000", "600000000", &SORG::lumen, 6e8f},
        {"maintenance", controlID("manu", 32), "0", "80", &SORG::manut, 0.8f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The count runs on through the loop, so each row compares with its own starting value and
        // expects exactly one beep more.
        const int beeps = BeepCount();
        platform::inject::type(kWindow, c.field, c.refused);
        platform::inject::command(kWindow, platform::kCommandOK); // refused: beep, stays open
        // These steps go to the same dialog, still open after the refused OK. Had the first OK
        // been accepted, the dialog would have closed without the beep and with the wrong value
        // stored.
        platform::inject::type(kWindow, c.field, c.taken);
        platform::inject::command(kWindow, platform::kCommandOK);
        ASSERT_EQ(SorgDlg(), 1);
        EXPECT_EQ(platform::inject::starved(), 0);
        EXPECT_EQ(BeepCount(), beeps + 1);
        // The .* operator binds more loosely than the dot, so this reads as Sorg[a].*(c.member).
        EXPECT_FLOAT_EQ(Sorg[a].*c.member, c.expected);
    }
    // Refused and then cancelled: the luminaire keeps its power.
    Sorg[a].Ewatt = 26;
    platform::inject::type(kWindow, kWatts, "-0.5");
    platform::inject::command(kWindow, platform::kCommandOK);
    platform::inject::command(kWindow, platform::kCommandCancel);
    SorgDlg();
    // SorgDlg returns 1 after Cancel as well as after OK, so the return value cannot tell them
    // apart; dlg_Exit is 2 after this Cancel.
    EXPECT_EQ(dlg_Exit, 2);
    EXPECT_FLOAT_EQ(Sorg[a].Ewatt, 26);
}

TEST_F(SorgDlgTest, ACatalogueEntryRebuildsTheLuminairesOfItsModel) {
    const int32_t a = PlaceDown(0, 0);
    const int32_t other = PlaceDown(300, 0); // stays a downlight
    // The template gets the new name but keeps its downlight data, so the third luminaire starts
    // as a batten in name with 1800 lm. That shows the rebuild finds its luminaires by the name of
    // the entry chosen, not by the model the edited one had before.
    std::strcpy(Sorg[0].model, kBatten);
    const int32_t batten = PlaceDown(600, 0); // already bears the new model's name
    // A colour set by hand, different from the template's, so that a rebuild which copied the
    // whole catalogue record would show.
    Sorg[batten].Bc0 = 12;
    const Point3D aimBefore{Sorg[a].Bucs.ZX, Sorg[a].Bucs.ZY, Sorg[a].Bucs.ZZ};
    Select(a);
    platform::inject::selectItem(kWindow, kList, 2, true);
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
    ASSERT_EQ(NSorg, 3);
    EXPECT_STREQ(Sorg[a].model, kBatten);
    EXPECT_FLOAT_EQ(Sorg[a].lumen, 3350);
    EXPECT_EQ(Sorg[a].Lnum, 2);
    EXPECT_FLOAT_EQ(Sorg[a].BsizeX, 125);
    EXPECT_FLOAT_EQ(Sorg_Row(&Sorg[a], 0)[0], 250);
    ExpectNear(Pos(a), Point3D{0, 0, 0}, "same position");
    ExpectNear(Point3D{Sorg[a].Bucs.ZX, Sorg[a].Bucs.ZY, Sorg[a].Bucs.ZZ}, aimBefore, "same aiming");
    // The luminaire that already bore the name takes the catalogue's data and keeps its colour.
    EXPECT_FLOAT_EQ(Sorg[batten].lumen, 3350);
    EXPECT_FLOAT_EQ(Sorg_Row(&Sorg[batten], 0)[0], 250);
    EXPECT_EQ(Sorg[batten].Bc0, 12);
    ExpectNear(Pos(batten), Point3D{600, 0, 0}, "keeps its place");
    EXPECT_STREQ(Sorg[other].model, kDownlight);
    EXPECT_FLOAT_EQ(Sorg[other].lumen, 1800);
    // Two luminaires were rebuilt, yet one snapshot is expected, so a single undo takes back the
    // whole change.
    EXPECT_EQ(UndoSnapshotCount(), 1);
    // The selection is empty after a catalogue entry. After typed fields it remains: the lumens
    // test opens the dialog three times on one selection.
    EXPECT_EQ(ActiveCount(kKindSorg), 0);
    EXPECT_EQ(MiniRunsFault(), "");
}

// A single click on a row takes the entry as a double click does: the highlighted row is the
// luminaire the dialog shows and OK applies.
TEST_F(SorgDlgTest, ASingleClickOnARowTakesItsEntry) {
    const int32_t a = PlaceDown(0, 0);
    Select(a);
    platform::inject::selectItem(kWindow, kList, 2, false);
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_STREQ(Sorg[a].model, kBatten);
    EXPECT_FLOAT_EQ(Sorg[a].lumen, 3350);
}

TEST_F(SorgDlgTest, TypingAnotherNumberExchangesTheTwoLuminaires) {
    const int32_t a = PlaceDown(0, 0);
    const int32_t b = PlaceDown(300, 0);
    PlaceDown(600, 0);
    // The groups hold luminaires by number, group 1 number 1 and group 2 number 2. When the
    // records change places these numbers have to be exchanged too, or each group would silently
    // name the other luminaire.
    ASSERT_EQ(AddGrup2List(), 0);
    ASSERT_EQ(AddElement2Grup(1, kKindSorg, a), 0);
    ASSERT_EQ(AddGrup2List(), 0);
    ASSERT_EQ(AddElement2Grup(2, kKindSorg, b), 0);
    Select(a);
    platform::inject::type(kWindow, kNumber, "2");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    ASSERT_EQ(NSorg, 3);
    // The edited luminaire (at x = 0) is number 2 now, the other one number 1.
    ExpectNear(Pos(2), Point3D{0, 0, 0}, "edited");
    ExpectNear(Pos(1), Point3D{300, 0, 0}, "exchanged");
    EXPECT_EQ(MiniRunsFault(), "");
    // Every group goes on naming the luminaire it held.
    ASSERT_EQ(Grup[1].count, 1);
    // The extra parentheses are needed because the preprocessor does not treat braces as grouping:
    // the comma inside would split the macro's argument.
    EXPECT_EQ(GrupMembers(1)[0], (GrupMember{kKindSorg, 2}));
    EXPECT_EQ(GrupMembers(2)[0], (GrupMember{kKindSorg, 1}));
    EXPECT_EQ(UndoSnapshotCount(), 1);

    // A number out of range keeps the number and rebuilds in place.
    Select(2);
    // With three luminaires, 9 names none, so there is nothing to exchange with.
    platform::inject::type(kWindow, kNumber, "9");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    ExpectNear(Pos(2), Point3D{0, 0, 0}, "kept");
    EXPECT_EQ(MiniRunsFault(), "");
}

TEST_F(SorgDlgTest, ExchangeSorgKeepsRunsGroupsSelectionAndUcs) {
    const int32_t a = PlaceDown(0, 0);
    const int32_t b = PlaceDown(300, 0);
    ASSERT_EQ(AddGrup2List(), 0);
    ASSERT_EQ(AddElement2Grup(1, kKindSorg, a), 0);
    ASSERT_EQ(ResizeActiveH(kKindSorg, 1), 0);
    // Selection and coordinate system point at different luminaires on purpose. With a = 1 and b =
    // 2, both references have to follow their record: the selection goes from 2 to 1 and ucsN from
    // 1 to 2.
    actS[1] = b;
    ucsT = kKindSorg;
    ucsN = a;
    ASSERT_EQ(ExchangeSorg(a, b), 1);
    ExpectNear(Pos(b), Point3D{0, 0, 0}, "a's record");
    EXPECT_EQ(MiniRunsFault(), "");
    EXPECT_EQ(GrupMembers(1)[0], (GrupMember{kKindSorg, b}));
    EXPECT_EQ(actS[1], a);
    EXPECT_EQ(ucsN, b);
    // A refused exchange returns 0: a luminaire with itself, and number 3 where two exist.
    EXPECT_EQ(ExchangeSorg(a, a), 0);
    EXPECT_EQ(ExchangeSorg(a, 3), 0);
}

TEST_F(SorgDlgTest, OKWithoutAChangeAppliesNothing) {
    const int32_t a = PlaceDown(0, 0);
    Select(a);
    const std::vector<uint8_t> before = Document();
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
    EXPECT_EQ(Document(), before);
}

TEST_F(SorgDlgTest, CancelLeavesTheDocumentByteIdentical) {
    PlaceDown(0, 0);
    const int32_t b = PlaceDown(300, 0);
    Select(b);
    // Taken after Select, so that the selection itself cannot account for a difference. The steps
    // below then cover three kinds of edit, a record field, a mirror offset and a catalogue entry,
    // and Cancel has to drop them together.
    const std::vector<uint8_t> before = Document();
    platform::inject::type(kWindow, kLumens, "5000");
    platform::inject::type(kWindow, controlID("smxx", 61), "250");
    platform::inject::selectItem(kWindow, kList, 3, true);
    platform::inject::command(kWindow, platform::kCommandCancel);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
}

TEST_F(SorgDlgTest, WithNothingSelectedTheTemplateIsEdited) {
    const int32_t a = PlaceDown(0, 0);
    // No Select before this, so the dialog works on Sorg[0]. The template is not treated as part
    // of the document: neither an undo snapshot nor Changed is expected, and luminaires already
    // placed keep their 1800 lm.
    platform::inject::type(kWindow, kLumens, "1500");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_FLOAT_EQ(Sorg[0].lumen, 1500);
    EXPECT_FLOAT_EQ(Sorg[a].lumen, 1800);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    EXPECT_EQ(Changed, 0);
}

TEST_F(SorgDlgTest, TheMirrorOffsetsAreADocumentChange) {
    const int32_t a = PlaceDown(0, 0);
    Select(a);
    // These offsets live in the shared symbeamP array, not in the luminaire record. The third
    // letter of the control names the mirror and the fourth the component: smyx goes to
    // symbeamP[1].x and smzz to symbeamP[2].z.
    platform::inject::type(kWindow, controlID("smyx", 64), "1200");
    platform::inject::type(kWindow, controlID("smzz", 69), "-5");
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_FLOAT_EQ(symbeamP[1].x, 1200);
    EXPECT_FLOAT_EQ(symbeamP[2].z, -5);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
}

TEST_F(SorgDlgTest, ThePropertiesCommandOpensTheDialog) {
    const int32_t a = PlaceDown(0, 0);
    Select(a);
    EXPECT_TRUE(CommandAvailable(platform::fourCharCode("MSOR")));
    platform::inject::type(kWindow, kWatts, "31");
    platform::inject::command(kWindow, platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("MSOR"), 0, 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_FLOAT_EQ(Sorg[a].Ewatt, 31);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    // The elements palette's luminaire button (and a double click on a luminaire) opens it too.
    platform::inject::type(kWindow, kWatts, "32");
    platform::inject::command(kWindow, platform::kCommandOK);
    AppCommandHandler(platform::fourCharCode("isrg"), 0, 0);
    EXPECT_EQ(platform::inject::pending(), 0);
    EXPECT_FLOAT_EQ(Sorg[a].Ewatt, 32);
}

// The catalogue, body-model and lamp-colour choosers, answered as a user would.
class SorgDlgChoosersTest : public SorgDlgTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first: it creates app/Lum and the catalogue that is copied
        // below. The luminaire is placed last, once folders and template are ready.
        SorgDlgTest::SetUp();
        NavTest_Reset();
        platform::ColourPickerTest_Reset();
        Alerts_Reset();
        app = dir.path() / "app";
        fs::create_directories(app / "Lum" / "more");
        fs::create_directories(app / "Lum" / "3D");
        fs::copy_file(app / "Lum" / "luminaires.srg", app / "Lum" / "more" / "second.srg");
        std::ofstream(app / "Lum" / "3D" / "body.dxf") << "0\nEOF\n";
        std::ofstream(app / "Lum" / "notes.srg") << "not a catalogue";
        std::strcpy(QD3D_SorgLibC, "3D/");
        a = PlaceDown(0, 0);
        Select(a);
    }
    void TearDown() override {
        NavTest_Reset();
        platform::ColourPickerTest_Reset();
        QD3D_SorgLibC[0] = '\0';
        SorgDlgTest::TearDown();
    }
    static std::string Pref(const char *key) {
        // Starts as an empty string because the result of the lookup is ignored.
        char value[kPrefValueSize] = "";
        (void)GetPrefString(key, value);
        return value;
    }
    // Runs the dialog with the steps given, then looks at it before OK.
    void Run(const std::function<void()> &steps, const std::function<void(platform::WindowRef)> &look) {
        // The steps are only queued here. The look goes in after them and before OK, the moment
        // when the controls show the outcome of the steps and the window still exists.
        steps();
        platform::inject::look(kWindow, look);
        platform::inject::command(kWindow, platform::kCommandOK);
        ASSERT_EQ(SorgDlg(), 1);
        EXPECT_EQ(platform::inject::pending(), 0);
    }
    fs::path app;
    int32_t a = 0;
};

TEST_F(SorgDlgChoosersTest, AnotherCatalogueFillsTheListAndIsRemembered) {
    const SORG before = Sorg[a];
    NavTest_Queue("Nav_SMopen", (app / "Lum" / "more" / "second.srg").string());
    Run([] { platform::inject::command(kWindow, platform::fourCharCode("ccat")); },
        [](platform::WindowRef w) {
            // The name is kept relative to the luminaire folder, so a catalogue one level down
            // appears as more/second.srg while the folder preference stays Lum/.
            EXPECT_EQ(platform::controlText(w, controlID("catn", 17)), "more/second.srg");
            EXPECT_EQ(platform::listItemCount(w, kList), ListDB_items);
            // Guards the comparison above, which two empty lists would also pass.
            EXPECT_GT(ListDB_items, 1);
        });
    EXPECT_EQ(Pref("F_sgnam"), "more/second.srg");
    EXPECT_EQ(Pref("F_sgdir"), "Lum/");
    EXPECT_EQ(BeepCount(), 0);
    // The photometry of the luminaire is not touched by the list's catalogue.
    EXPECT_FLOAT_EQ(Sorg[a].lumen, before.lumen);
    EXPECT_STREQ(Sorg[a].model, before.model);
    // A double click in the new list still loads one entry, once.
    platform::inject::selectItem(kWindow, kList, 2, true);
    platform::inject::command(kWindow, platform::kCommandOK);
    ASSERT_EQ(SorgDlg(), 1);
    EXPECT_STREQ(Sorg[a].model, kBatten);
}

TEST_F(SorgDlgChoosersTest, ACatalogueChoiceThatCannotBeTakenChangesNothing) {
    struct Case {
        const char *what;
        std::string file;
        const char *folderAnswer; // the luminaire folder the user gives when asked, "" cancels
        int beeps;
    };
    const fs::path outside = dir.path() / "elsewhere.srg";
    fs::copy_file(app / "Lum" / "luminaires.srg", outside);
    const Case cases[] = {
        {"cancelled", "", nullptr, 0},
        {"not a catalogue", (app / "Lum" / "notes.srg").string(), nullptr, 0},
        {"outside, folder question cancelled", outside.string(), "", 1},
        {"outside, still outside the folder chosen", outside.string(), "Lum/more", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Alerts_Reset();
        (void)SetPrefString("F_sgnam", "luminaires.srg");
        NavTest_Queue("Nav_SMopen", c.file);
        // Three situations: nullptr queues no folder answer since the question is not expected, an
        // empty string cancels the question, and other text picks a folder below Lum. The last
        // case picks Lum/more, which does not contain the file either.
        if (c.folderAnswer != nullptr)
            NavTest_QueueFolder(*c.folderAnswer != '\0' ? (app / "Lum" / c.folderAnswer).string() : "");
        Run([] { platform::inject::command(kWindow, platform::fourCharCode("ccat")); },
            [](platform::WindowRef w) {
                EXPECT_EQ(platform::controlText(w, controlID("catn", 17)), "luminaires.srg");
            });
        EXPECT_EQ(Pref("F_sgnam"), "luminaires.srg");
        EXPECT_EQ(BeepCount(), c.beeps);
        // Puts the luminaire folder back whatever the case did to it, so that the next one starts
        // from the same place.
        std::strcpy(SorgDirC, "Lum/");
    }
}

TEST_F(SorgDlgChoosersTest, ACatalogueOutsideIsTakenOnceItsFolderIsGiven) {
    // Beside the luminaire folder, which the user then moves there.
    fs::create_directories(app / "Lib");
    fs::copy_file(app / "Lum" / "luminaires.srg", app / "Lib" / "third.srg");
    NavTest_Queue("Nav_SMopen", (app / "Lib" / "third.srg").string());
    NavTest_QueueFolder((app / "Lib").string());
    Run([] { platform::inject::command(kWindow, platform::fourCharCode("ccat")); },
        [](platform::WindowRef w) {
            EXPECT_EQ(platform::controlText(w, controlID("catn", 17)), "third.srg");
        });
    // The folder given contains the catalogue, so it becomes the new luminaire folder, and the
    // name is then relative to it: third.srg without a path.
    EXPECT_STREQ(SorgDirC, "Lib/");
    EXPECT_EQ(Pref("F_sgdir"), "Lib/");
    EXPECT_EQ(Pref("F_sgnam"), "third.srg");
    EXPECT_EQ(BeepCount(), 0);
}

TEST_F(SorgDlgChoosersTest, TheBodyModelIsNamedInsideItsFolder) {
    NavTest_Queue("Nav_getSORGmodel", (app / "Lum" / "3D" / "body.dxf").string());
    Run([] { platform::inject::command(kWindow, platform::fourCharCode("md3d")); },
        [](platform::WindowRef w) {
            EXPECT_EQ(platform::controlText(w, controlID("md3d", 72)), "body.dxf");
        });
    EXPECT_STREQ(Sorg[a].f3Dname, "body.dxf");
    EXPECT_EQ(UndoSnapshotCount(), 1);

    // A model outside the folder, the folder question cancelled: no model.
    std::ofstream(dir.path() / "loose.dxf") << "0\nEOF\n";
    NavTest_Queue("Nav_getSORGmodel", (dir.path() / "loose.dxf").string());
    // Cancelling the folder question differs from cancelling the file chooser: here a file was
    // chosen but cannot be named inside the model folder, so the name is emptied, whereas the last
    // step below keeps it.
    NavTest_QueueFolder("");
    Run([] { platform::inject::command(kWindow, platform::fourCharCode("md3d")); },
        [](platform::WindowRef w) { EXPECT_EQ(platform::controlText(w, controlID("md3d", 72)), ""); });
    EXPECT_STREQ(Sorg[a].f3Dname, "");

    // Cancelled: the model stays.
    std::strcpy(Sorg[a].f3Dname, "body.dxf");
    NavTest_Queue("Nav_getSORGmodel", "");
    Run([] { platform::inject::command(kWindow, platform::fourCharCode("md3d")); },
        [](platform::WindowRef) {});
    EXPECT_STREQ(Sorg[a].f3Dname, "body.dxf");
}

TEST_F(SorgDlgChoosersTest, APickedLampColourReplacesTheColourTemperature) {
    // Distinct values for the components, so that the check of the colour the picker opened with
    // would notice red and blue exchanged.
    Sorg[a].Ltcol = 4000;
    Sorg[a].Lred = 100;
    Sorg[a].Lgreen = 200;
    Sorg[a].Lblue = 300;
    WithResults();
    platform::ColourPickerTest_Queue(true, RGBColor{0xFFFF, 0x8000, 0});
    Run([] { platform::inject::command(kWindow, platform::fourCharCode("lbcl")); },
        [](platform::WindowRef w) { EXPECT_EQ(platform::controlText(w, kKelvin), "-"); });
    const RGBColor shown = platform::ColourPickerTest_LastShown();
    EXPECT_EQ(shown.red, 100);
    EXPECT_EQ(shown.blue, 300);
    EXPECT_EQ(Sorg[a].Ltcol, 0);
    EXPECT_EQ(Sorg[a].Lred, 0xFFFF);
    EXPECT_EQ(Sorg[a].Lgreen, 0x8000);
    EXPECT_EQ(Sorg[a].Lblue, 0);
    EXPECT_EQ(Prompts(), 1); // the lamp colour is part of the light

    // Cancelled: nothing changes.
    platform::ColourPickerTest_Queue(false, RGBColor{});
    // The queued colour is black, so had it been taken in spite of the cancel, Lred would be 0 and
    // not 0xFFFF. The temperature still reads "-" because the earlier pick left Ltcol at 0.
    Run([] { platform::inject::command(kWindow, platform::fourCharCode("lbcl")); },
        [](platform::WindowRef w) { EXPECT_EQ(platform::controlText(w, kKelvin), "-"); });
    EXPECT_EQ(Sorg[a].Lred, 0xFFFF);
}

TEST_F(SorgDlgTest, TheLampSetChoiceGivesTheChosenSet) {
    const std::vector<std::string> types = {"T26 58W", "T16 49W", "LED"};
    platform::inject::choose("LDTbulbs", controlID("bulb", 3), 2);
    platform::inject::command("LDTbulbs", platform::kCommandOK);
    // The result is the number of the set counted from 1, which leaves 0 free for Cancel. OK
    // without a choice gives 1, the first set, even though set 2 was picked in an earlier run.
    EXPECT_EQ(SorgDlg_LampSetChoice(3, types), 2);
    platform::inject::command("LDTbulbs", platform::kCommandCancel);
    EXPECT_EQ(SorgDlg_LampSetChoice(3, types), 0);
    platform::inject::command("LDTbulbs", platform::kCommandOK);
    EXPECT_EQ(SorgDlg_LampSetChoice(3, types), 1);
    // With no sets to choose from the answer is 0 at once. No step is queued for this call, so a
    // dialog opened here would find nothing to answer it.
    EXPECT_EQ(SorgDlg_LampSetChoice(0, types), 0);
    EXPECT_EQ(platform::inject::starved(), 0);
}

} // namespace
