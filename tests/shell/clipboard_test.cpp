// The element clipboard: every element kind copied and read back as the same record, its text for
// other programs, the classification for the menus; a damaged, cut, overlong or hostile flavour
// refused with a message and nothing changed; the paste of properties with its colour shifts,
// use, hole and object rules, undone byte for byte; the view port copied and pasted.
#include "shell/clipboard.h"

#include "../elementi/model_fixture.h"
#include "../report/report_fixture.h"
#include "../support/test_tempdir.h"
#include "input/selection.h"
#include "input/visibility.h"
#include "persist/projectfile.h"
#include "platform/clipboard.h"
#include "platform/localized.h"
#include "report/colournames.h"
#include "report/reportsettings.h"
#include "results/cellvalues.h"
#include "shell/commands.h"
#include "shell/globals.h"
#include "shell/menus.h"
#include "support/paths.h"
#include "shell/pasteprops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Fixture for the clipboard tests. The system clipboard lives outside the model and outlasts a
// model reset, so it is cleared both before and after a test; otherwise a flavour left by one test
// could be pasted by the next. The helpers read the clipboard and the model as raw bytes, which
// lets a test prove that nothing at all changed.
class ClipboardTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setLanguage(platform::Language::English);
        platform::clearClipboard();
        // Four layers in use means indices 0 to 3 are valid. The elements of MakeAll are put on
        // layers in this range, and the refusal tests take NLyer itself as the first layer out of
        // range.
        NLyer = 4;
        for (int32_t k = 0; k < NLyer; ++k)
            SetLayerBit(k, true);
    }
    void TearDown() override {
        platform::clearClipboard();
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }

    // Writes the whole model with the undo code's own writer. Two equal results mean that nothing
    // an undo would bring back has changed, and the bytes can be handed to UndoRedo_Load to
    // restore the model between the cases of a table.
    static std::vector<uint8_t> Model() {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(Undo_WriteSnapshot(&bytes), noErr);
        return bytes;
    }
    static bool Has(const std::string &flavour) {
        for (const std::string &f : platform::clipboardFlavours())
            if (f == flavour) return true;
        return false;
    }
    // Gets the raw bytes of one element flavour, with the same size limit the size test goes past.
    // A missing flavour is recorded as a failure but does not stop the test, so the caller goes on
    // with whatever the string holds.
    static std::string Flavour(int32_t kind) {
        std::string bytes;
        EXPECT_TRUE(platform::clipboardFlavourData(ElementFlavourOf(kind), kClipMaxFlavourBytes, &bytes));
        return bytes;
    }
    // PasteForm is a global, so it is zeroed first: ticks left from an earlier paste would
    // otherwise bring in more properties than the test names.
    static void TickOnly(std::initializer_list<int> flags) {
        std::memset(PasteForm, 0, sizeof PasteForm);
        for (int f : flags)
            PasteForm[f] = 1;
    }
    // One element of every kind with values of its own, each selected; returns them by kind.
    struct Made {
        // Indices into the element arrays, not copies or pointers. They stay valid after
        // UndoRedo_Load of a snapshot taken after MakeAll, because the records return to the same
        // places.
        int32_t face, hole, sorg, objt, line, plin;
    };
    static Made MakeAll() {
        Made m{};
        m.face = MakeSquareFace(0, 0, 100, 1);
        Face[m.face].colUP = 17;
        Face[m.face].colDN = 23;
        Face[m.face].grid0 = 50;
        Face[m.face].grid1 = 25;
        // The negative colour stands for an opaque hole. The paste cases below rely on it: -8 must
        // arrive on a glazed hole together with a transmittance of 0.
        m.hole = MakeHole(m.face, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)}, -8);
        Hole[m.hole].thic = 12.5f;
        m.sorg = MakeSorg(1, 2);
        Sorg[m.sorg].Lnum = 1;
        Sorg[m.sorg].lumen = 1000;
        Sorg[m.sorg].Bc1 = 9;
        Sorg[m.sorg].manut = 0.8f;
        // Gives the cells values by plane and gamma, so that a row or column put in the wrong
        // place shows up: plane 3, gamma 7 holds 3007. The numbers are small enough for a float to
        // hold them exactly.
        for (int c = 0; c < kCandPlanes; ++c)
            for (int g = 0; g < kCandGammas; ++g)
                Sorg_Row(&Sorg[m.sorg], c)[g] = static_cast<float>(c * 1000 + g);
        m.objt = MakeObjt(1, 3);
        Objt[m.objt].cUP = 31;
        Objt[m.objt].sizeX = 80;
        m.line = MakeLine(Pt(0, 0, 5), Pt(50, 0, 5), 1);
        Lin_[m.line].col = 5;
        m.plin = MakePlin({Pt(0, 0, 9), Pt(10, 0, 9), Pt(10, 10, 9)}, 2);
        Plin[m.plin].col = 7;
        Plin[m.plin].thick = 3;
        return m;
    }
};

// ---- the flavours ----

TEST_F(ClipboardTest, EveryKindIsCopiedAndReadBackAsTheSameRecord) {
    const Made m = MakeAll();
    // The text column tells whether a plain text goes along with the element flavour. The first
    // four kinds have one, while lines and polylines are copied for this program alone.
    const struct {
        int32_t kind, index;
        bool text;
    } cases[] = {{1, m.face, true}, {2, m.hole, true},  {3, m.sorg, true},
                 {4, m.objt, true}, {6, m.line, false}, {7, m.plin, false}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.kind);
        // Needed because a selected face is preferred to a hole: with the face of the first round
        // still selected, the second round would copy the face again.
        ClearSelection();
        Select(k.kind, {k.index});
        ASSERT_EQ(Copy(nullptr, kCopyText), 0);
        EXPECT_EQ(ClipboardKind(), k.kind);
        EXPECT_EQ(Has(platform::kMimeText), k.text);
        ClipElement e;
        std::string why;
        ASSERT_TRUE(ReadElementFlavour(k.kind, Flavour(k.kind), &e, &why)) << why;
        switch (k.kind) {
        case 1: {
            // The flavour does not carry the region, which reads back as 0. It is zeroed in a
            // local copy of the expected record, so that the live face keeps its own and memcmp
            // can cover the full struct.
            FACE want = Face[k.index];
            want.rgn = 0;
            EXPECT_EQ(std::memcmp(&e.face, &want, sizeof want), 0);
            break;
        }
        case 2: {
            HOLE want = Hole[k.index];
            want.rgn = 0;
            EXPECT_EQ(std::memcmp(&e.hole, &want, sizeof want), 0);
            break;
        }
        case 3:
            // A luminaire is compared in two steps: the stored part of the record first, then the
            // candela rows, which sit in a separately allocated table reached through Sorg_Row.
            // Comparing the whole struct would also compare what lies past the stored size.
            EXPECT_EQ(std::memcmp(&e.sorg, &Sorg[k.index], kSorgStoredSize), 0);
            for (int c = 0; c < kCandPlanes; ++c)
                EXPECT_EQ(std::memcmp(Sorg_Row(&e.sorg, c), Sorg_Row(&Sorg[k.index], c), kCandRowBytes), 0)
                    << c;
            break;
        case 4: {
            OBJT want = Objt[k.index];
            want.rgn = 0;
            EXPECT_EQ(std::memcmp(&e.objt, &want, sizeof want), 0);
            break;
        }
        case 6: {
            LINE want = Lin_[k.index];
            want.rgn = 0;
            EXPECT_EQ(std::memcmp(&e.line, &want, sizeof want), 0);
            break;
        }
        default: {
            PLIN want = Plin[k.index];
            want.rgn = 0;
            EXPECT_EQ(std::memcmp(&e.plin, &want, sizeof want), 0);
        }
        }
        // Reading a luminaire allocates a table that belongs to the ClipElement until it is
        // released. The count must therefore drop by one for kind 3 and stay the same for the
        // other kinds, which own no table.
        const int live = Sorg_LiveTables();
        ClipElement_Release(&e);
        EXPECT_EQ(Sorg_LiveTables(), live - (k.kind == 3 ? 1 : 0)) << "the read luminaire's table is freed";
    }
}

TEST_F(ClipboardTest, TheFaceTextCarriesTheHeaderAndTheRow) {
    const Made m = MakeAll();
    Select(1, {m.face});
    Select(2, {m.hole}); // the first face only
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    const std::string text = platform::clipboardText();
    // Finding the header at position 0 means the text starts with it, so nothing of the hole comes
    // before the surfaces.
    EXPECT_EQ(text.rfind("Surfaces\nNo.\tLayer\t", 0), 0u) << text;
    EXPECT_EQ(ClipboardKind(), 1);
}

// Edit > Copy gives every element's text in the program's language whatever report language was
// chosen last, with its unit placeholders written out as the report writes them.
TEST_F(ClipboardTest, TheCopiedTextsAreInTheProgramsLanguageWithTheirUnitsWritten) {
    const Made m = MakeAll();
    expLanguage = 1; // an Italian report was written last
    const struct {
        int32_t kind, index;
        const char *holds;
    } cases[] = {
        {1, m.face, "No.\tLayer\tUse\tArea, m2\tColour\tGrid, cm\n"},
        {2, m.hole, "Thickness, cm\tColour\tExtinction,1/ m \t\n"},
        {4, m.objt, "Grid, cm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        ClearSelection();
        Select(c.kind, {c.index});
        ASSERT_EQ(Copy(nullptr, kCopyText), 0);
        const std::string text = platform::clipboardText();
        EXPECT_NE(text.find(c.holds), std::string::npos) << text;
        // An ampersand marks a unit placeholder, so one left in the text means that a unit was not
        // written out.
        EXPECT_EQ(text.find('&'), std::string::npos) << text;
        EXPECT_EQ(FirstStringKey(text), "");
    }
    // The face's colour named in English.
    std::string english, italian;
    RGB2String(&PaletR[Face[m.face].colUP], english, 0);
    RGB2String(&PaletR[Face[m.face].colUP], italian, 1);
    // Guards the two checks below: if both languages gave this colour the same name, finding the
    // one and missing the other could not both hold, and the test would say nothing about the
    // language.
    ASSERT_NE(english, italian);
    ClearSelection();
    Select(1, {m.face});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    const std::string text = platform::clipboardText();
    EXPECT_NE(text.find("\t" + english + " "), std::string::npos) << text;
    EXPECT_EQ(text.find(italian + " "), std::string::npos) << text;
}

TEST_F(ClipboardTest, CamerasAndGroupsAloneCopyNothingButClearTheClipboard) {
    // Text is put there first so that the empty clipboard afterwards proves a clearing. Without
    // it, a Copy that did nothing would pass as well.
    platform::setClipboardText("before");
    const int32_t c = MakeCamr(Pt(0, 0, 100));
    Select(9, {c});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    EXPECT_TRUE(platform::clipboardFlavours().empty());
    EXPECT_EQ(ClipboardKind(), kClipboardNothing);
}

TEST_F(ClipboardTest, TextOfAnotherProgramIsNothingToPaste) {
    platform::setClipboardText("hello");
    EXPECT_EQ(ClipboardKind(), kClipboardNothing);
    const int32_t f = MakeSquareFace(0, 0, 100);
    Select(1, {f});
    const std::vector<uint8_t> before = Model();
    // Paste returns 1 here just as it does after a successful or a refused paste, so the result
    // says nothing about success. What counts is the unchanged model and the missing alert:
    // foreign text is passed over in silence, unlike a damaged flavour of our own.
    EXPECT_EQ(Paste(), 1);
    EXPECT_EQ(Model(), before);
    EXPECT_EQ(AlertCount(), 0);
}

// ---- hostile flavours ----

// A face flavour whose record is changed before it is wrapped: the wrapping is sound, the values
// are not.
std::string FaceFlavourWith(void (*change)(FACE &)) {
    // Borrows the last face's place, so at least one face must exist. The record is changed,
    // wrapped and put back before returning; the bad value exists in the bytes alone, and since
    // the checksum is made after the change, only the check of the values can refuse it.
    const int32_t f = NFace;
    const FACE kept = Face[f];
    change(Face[f]);
    std::string bytes = ElementFlavourBytes(1, f);
    Face[f] = kept;
    return bytes;
}

TEST_F(ClipboardTest, ADamagedFlavourIsRefusedAndChangesNothing) {
    const int32_t source = MakeSquareFace(0, 0, 100);
    const int32_t target = MakeSquareFace(200, 0, 100);
    Select(1, {target});
    const std::string good = ElementFlavourBytes(1, source);
    std::string flipped = good;
    flipped[kClipHeaderSize + 30] ^= 0x5A;
    // A change that leaves every value in its range (the last bit of the reflection factor): only the
    // checksum tells it.
    std::string quietlyChanged = good;
    // On a little-endian machine the first byte of a float holds its lowest bits, so flipping bit
    // 0 moves the value by the smallest step. A factor of 0.5 would change by about 0.00000006 and
    // remain a plausible reflection.
    quietlyChanged[kClipHeaderSize + offsetof(FACE, refl)] ^= 0x01;
    std::string otherVersion = good;
    otherVersion[4] = 9;
    std::string otherOrder = good;
    // Exchanging the outer two of the bytes 12 to 15 disturbs the byte order mark and leaves the
    // rest of the header and the record as written.
    std::swap(otherOrder[12], otherOrder[15]);
    // The table is built in full before the loop starts. Its MakeLine call adds a line to the
    // model that stays there, which does not matter because the loop takes its snapshot for
    // comparison anew in each round.
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"one byte too many", good + "x"},
        {"only the header", good.substr(0, kClipHeaderSize)},
        {"empty", ""},
        {"not ours", std::string(good.size(), 'A')},
        {"a changed byte", flipped},
        {"a changed byte of a value in range", quietlyChanged},
        {"another version", otherVersion},
        {"another byte order", otherOrder},
        {"a line's flavour under the face's type",
         ElementFlavourBytes(6, MakeLine(Pt(0, 0, 1), Pt(9, 0, 1)))},
        {"a layer not in use", FaceFlavourWith([](FACE &f) { f.layer = 99; })},
        {"the layer past the last one", FaceFlavourWith([](FACE &f) { f.layer = NLyer; })},
        {"a negative layer", FaceFlavourWith([](FACE &f) { f.layer = -1; })},
        {"a palette index past the palette", FaceFlavourWith([](FACE &f) { f.colUP = 255; })},
        {"an unknown use", FaceFlavourWith([](FACE &f) { f.user = 3; })},
        {"a grid step out of range", FaceFlavourWith([](FACE &f) { f.grid0 = -70000; })},
        {"a vertex count past the list", FaceFlavourWith([](FACE &f) { f.vertices[0] = 200; })},
        {"a number that is not finite",
         FaceFlavourWith([](FACE &f) { f.refl = std::numeric_limits<float>::quiet_NaN(); })},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // Without this reset, the ClipRefused left by the previous case would satisfy the check at
        // the end of the round even if the present case raised no alert.
        Alerts_Reset();
        platform::clearClipboard();
        platform::putClipboardFlavour(ElementFlavourOf(1), k.bytes);
        const std::vector<uint8_t> before = Model();
        const int snapshots = UndoSnapshotCount();
        // Marks the document as unchanged, so that Changed still being 0 after the paste shows
        // that a refusal leaves no mark. The equal snapshot count shows that it leaves no empty
        // undo step either.
        FileToSave(0);
        EXPECT_EQ(Paste(), 1);
        EXPECT_EQ(Model(), before);
        EXPECT_EQ(UndoSnapshotCount(), snapshots);
        EXPECT_EQ(Changed, 0);
        EXPECT_STREQ(LastAlertKey(), "ClipRefused");
    }
}

TEST_F(ClipboardTest, AnOverlongFlavourIsRefusedUnread) {
    const int32_t f = MakeSquareFace(0, 0, 100);
    Select(1, {f});
    // One byte more than the limit. The refusal must be reported with the same message as a
    // damaged flavour and not pass for an empty clipboard.
    platform::putClipboardFlavour(ElementFlavourOf(1), std::string(kClipMaxFlavourBytes + 1, '\0'));
    const std::vector<uint8_t> before = Model();
    EXPECT_EQ(Paste(), 1);
    EXPECT_EQ(Model(), before);
    EXPECT_STREQ(LastAlertKey(), "ClipRefused");
}

TEST_F(ClipboardTest, HostileValuesOfEveryKindAreRefused) {
    const Made m = MakeAll();
    const struct {
        const char *what;
        int32_t kind, index;
        void (*change)(const Made &);
    } cases[] = {
        {"hole colour", 2, m.hole, [](const Made &x) { Hole[x.hole].col = 400; }},
        {"hole thickness", 2, m.hole, [](const Made &x) { Hole[x.hole].thic = -1; }},
        {"luminaire candela", 3, m.sorg, [](const Made &x) { Sorg_Row(&Sorg[x.sorg], 3)[7] = -5; }},
        {"luminaire flux", 3, m.sorg, [](const Made &x) { Sorg[x.sorg].lumen = INFINITY; }},
        {"luminaire text", 3, m.sorg, [](const Made &x) { std::memset(Sorg[x.sorg].f3Dname, 'a', 256); }},
        {"luminaire model path", 3, m.sorg,
         [](const Made &x) { std::strcpy(Sorg[x.sorg].f3Dname, "../../etc/passwd"); }},
        {"luminaire state", 3, m.sorg, [](const Made &x) { Sorg[x.sorg].on = 7; }},
        {"object type", 4, m.objt, [](const Made &x) { Objt[x.objt].type = 99; }},
        {"object size", 4, m.objt, [](const Made &x) { Objt[x.objt].sizeX = 1e30f; }},
        {"object text", 4, m.objt, [](const Made &x) { std::memset(Objt[x.objt].model, 'a', 256); }},
        {"line colour 0", 6, m.line, [](const Made &x) { Lin_[x.line].col = 0; }},
        {"polyline thickness", 7, m.plin, [](const Made &x) { Plin[x.plin].thick = -2; }},
    };
    // The order matters: the live record is spoiled, wrapped with a correct checksum, and the
    // model is then restored before the flavour is read. The refusal is thus due to the value
    // itself, and the next case starts from a sound model.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<uint8_t> clean = Model();
        k.change(m);
        const std::string bytes = ElementFlavourBytes(k.kind, k.index);
        ASSERT_EQ(UndoRedo_Load(clean), noErr); // the model as it was
        ClipElement e;
        std::string why;
        // Counted after the model has been reloaded, so that tables freed or made by the load do
        // not enter the comparison. No release follows the refused read, so the reader itself has
        // to free what it allocated.
        const int live = Sorg_LiveTables();
        EXPECT_FALSE(ReadElementFlavour(k.kind, bytes, &e, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(Sorg_LiveTables(), live) << "a refused luminaire keeps no table";
    }
}

// ---- paste of properties ----

TEST_F(ClipboardTest, APasteIntoAnotherDocumentGivesTheCopiedValues) {
    const int32_t source = MakeSquareFace(0, 0, 100, 2);
    Face[source].colUP = 40;
    Face[source].colDN = 41;
    Select(1, {source});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    // Another document: the clipboard stays.
    ResetAllModelState();
    // The copied face lies on layer 2, which must be in use in this document too: a flavour naming
    // a layer out of range is refused as a whole.
    NLyer = 4;
    const int32_t target = MakeSquareFace(500, 0, 50, 0);
    Select(1, {target});
    TickOnly({kPasteLyer, kPasteCol0, kPasteCol1});
    EXPECT_EQ(Paste(), 1);
    EXPECT_EQ(Face[target].layer, 2);
    EXPECT_EQ(Face[target].colUP, 40);
    EXPECT_EQ(Face[target].colDN, 41);
    EXPECT_EQ(Changed, 1);
}

TEST_F(ClipboardTest, APasteIsUndoneByteForByte) {
    TestDir dir("clipboard");
    // This test really steps back, so the undo gets a folder of its own. The folder object is
    // declared first and so outlives the Undo_Quit at the end.
    ASSERT_EQ(Undo_Startup((dir.path() / "undo").string()), noErr);
    const Made m = MakeAll();
    Select(6, {m.line});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    ClearSelection();
    Select(1, {m.face});
    Select(7, {m.plin});
    MaskLayerZone(); // visibility as every edit leaves it
    DrawView(View, 1);
    const std::vector<uint8_t> before = Model();
    TickOnly({kPasteCol0, kPasteLyer, kPasteThik});
    EXPECT_EQ(Paste(), 1);
    // Makes sure the paste did something; otherwise the equality after the undo would prove
    // nothing.
    EXPECT_NE(Model(), before);
    ASSERT_NE(UndoRedo(), 0);
    EXPECT_EQ(Model(), before);
    Undo_Quit();
}

// The mapping of the colours between lines and the other kinds, and the rules of the use, the
// holes and the thickness.
TEST_F(ClipboardTest, ThePropertiesMapOntoEveryKindOfTarget) {
    const Made m = MakeAll();
    // Each row names the source, the ticked flags, the targets and the expected outcome. Line and
    // polyline colours count from 1 and face colours from 0, hence 5 becoming 4 in one direction
    // and 17 becoming 18 in the other, while line to polyline keeps 5.
    const struct {
        const char *what;
        int32_t sourceKind, source;
        std::vector<int> flags;
        void (*select)(const Made &);
        bool (*holds)(const Made &);
        // Before the copy: the source and the settings of the case (none by default).
        void (*prepare)(const Made &) = nullptr;
    } cases[] = {
        {"a line's colour 5 makes a face's upper colour 4",
         6,
         m.line,
         {kPasteCol0},
         [](const Made &x) { Select(1, {x.face}); },
         [](const Made &x) { return Face[x.face].colUP == 4; }},
        {"a face's upper colour 17 makes a line's colour 18",
         1,
         m.face,
         {kPasteCol0},
         [](const Made &x) { Select(6, {x.line}); },
         [](const Made &x) { return Lin_[x.line].col == 18; }},
        {"a line's colour through col1 onto a polyline",
         6,
         m.line,
         {kPasteCol1},
         [](const Made &x) { Select(7, {x.plin}); },
         [](const Made &x) { return Plin[x.plin].col == 5; }},
        {"a luminaire's group colour onto a face's lower side",
         3,
         m.sorg,
         {kPasteCol1},
         [](const Made &x) { Select(1, {x.face}); },
         [](const Made &x) { return Face[x.face].colDN == 9; }},
        {"a polyline's thickness onto lines and nothing on faces",
         7,
         m.plin,
         {kPasteThik},
         [](const Made &x) {
             Select(6, {x.line});
             Select(1, {x.face});
         },
         [](const Made &x) { return Lin_[x.line].thick == 3 && Face[x.face].colUP == 17; }},
        {"a face of use 0 with only the use: faces stay, objects take 0",
         1,
         m.face,
         {kPasteUser},
         [](const Made &x) {
             // The select functions run after the copy, so these lines set the targets and not the
             // clipboard. The object starts with use 8, so the 0 found afterwards must come from
             // the paste.
             Face[x.face].user = 0;
             Objt[x.objt].user = 8;
             Select(1, {x.face});
             Select(4, {x.objt});
         },
         [](const Made &x) { return Face[x.face].colUP == 17 && Objt[x.objt].user == 0; }},
        {"an opaque hole's colour onto a glazed hole of an ordinary face",
         2,
         m.hole,
         {kPasteCol0},
         [](const Made &x) {
             // A new hole takes the last place, which is how the check finds it as Hole[NHole]. It
             // starts glazed, with colour 5 and transmittance 0.5, so both values have to change.
             const int32_t h = MakeHole(x.face, {Pt(30, 30, 0), Pt(40, 30, 0), Pt(40, 40, 0)}, 5);
             Hole[h].trsp = 0.5f;
             Select(2, {h});
         },
         [](const Made &) { return Hole[NHole].col == -8 && Hole[NHole].trsp == 0.0f; }},
        {"a hole's colour is not pasted onto a hole of a road face",
         2,
         m.hole,
         {kPasteCol0},
         [](const Made &x) {
             const int32_t road = MakeSquareFace(300, 0, 100);
             Face[road].user = 8;
             const int32_t h = MakeHole(road, {Pt(310, 10, 0), Pt(320, 10, 0), Pt(320, 20, 0)}, 5);
             Hole[h].trsp = 0.5f;
             Select(2, {h});
             (void)x;
         },
         [](const Made &) { return Hole[NHole].col == 5 && Hole[NHole].trsp == 0.5f; }},
        {"a hole glazed in colour 1 gives its palette transmittance, under a luminance multiplier of 0.8",
         2,
         m.hole,
         {kPasteCol0},
         [](const Made &x) {
             const int32_t h = MakeHole(x.face, {Pt(30, 30, 0), Pt(40, 30, 0), Pt(40, 40, 0)}, 5);
             Hole[h].trsp = 0.5f;
             Select(2, {h});
         },
         [](const Made &) {
             // Glazed hole colours count from 1, so colour 1 takes its transmittance from palette
             // entry 0. The second condition keeps a plain full transmittance of 1 from passing.
             return Hole[NHole].col == 1 && std::fabs(Hole[NHole].trsp - PaletteReflectance(0)) < 1e-6f &&
                    std::fabs(Hole[NHole].trsp - 1.0f) > 0.1f;
         },
         [](const Made &x) {
             // Has to happen before the copy, because MakeAll leaves the source hole opaque with
             // colour -8.
             Hole[x.hole].col = 1;
             multLum = 0.8f;
         }},
    };
    // One case sets this global to 0.8. It is kept here and put back after each round, so that the
    // following cases do not run under the changed multiplier.
    const float lum = multLum;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<uint8_t> clean = Model();
        if (k.prepare) k.prepare(m);
        ClearSelection();
        Select(k.sourceKind, {k.source});
        ASSERT_EQ(Copy(nullptr, kCopyText), 0);
        ClearSelection();
        k.select(m);
        std::memset(PasteForm, 0, sizeof PasteForm);
        for (int f : k.flags)
            PasteForm[f] = 1;
        EXPECT_EQ(Paste(), 1);
        EXPECT_TRUE(k.holds(m));
        // The selection may name a hole that the case added and the reload removes, so it is
        // emptied first.
        ClearSelection();
        ASSERT_EQ(UndoRedo_Load(clean), noErr);
        multLum = lum;
    }
}

TEST_F(ClipboardTest, WithNothingTickedThePasteStillTakesASnapshot) {
    const Made m = MakeAll();
    Select(1, {m.face});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    std::memset(PasteForm, 0, sizeof PasteForm);
    const int snapshots = UndoSnapshotCount();
    FileToSave(0);
    EXPECT_EQ(Paste(), 1);
    // The undo step and the change mark come with the paste itself and do not depend on any value
    // having changed.
    EXPECT_EQ(UndoSnapshotCount(), snapshots + 1);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(AlertCount(), 0) << "nothing ticked: no question about results";
}

TEST_F(ClipboardTest, RefusingToDiscardTheResultsPastesNothing) {
    const Made m = MakeAll();
    Select(1, {m.face});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    ClearSelection();
    Select(6, {m.line});
    TickOnly({kPasteCol0});
    ConfirmON = 1;
    NReflex = 1; // results to lose
    // The second button declines. The question comes before the snapshot and before any edit, so
    // the line keeps its colour 5 instead of taking 18 from the face, and no undo step is left.
    Alerts_SetCautionAnswer(2);
    const std::vector<uint8_t> before = Model();
    const int snapshots = UndoSnapshotCount();
    EXPECT_EQ(Paste(), 1);
    EXPECT_STREQ(LastAlertKey(), "Error2");
    EXPECT_EQ(Model(), before);
    EXPECT_EQ(UndoSnapshotCount(), snapshots);
    EXPECT_EQ(NReflex, 1) << "the results stay";
}

TEST_F(ClipboardTest, TheStartTicksAreTheLowerColourTypeStateAndMaintenance) {
    PasteForm_Reset();
    for (int f = 0; f < kPasteFlags; ++f)
        EXPECT_EQ(PasteForm[f],
                  (f == kPasteCol1 || f == kPasteType || f == kPasteStat || f == kPasteManu) ? 1 : 0)
            << f;
    EXPECT_EQ(PasteEssentials(PasteForm), 1);
    // The array is longer than the list of flags, so a mark at index 30 shows that PasteEssentials
    // does not look past the flags.
    uint8_t none[256] = {};
    none[30] = 1; // beyond the 24 flags
    EXPECT_EQ(PasteEssentials(none), 0);
}

TEST_F(ClipboardTest, ALuminairePastedOntoAnotherCarriesItsPhotometry) {
    const Made m = MakeAll();
    const int32_t other = MakeSorg(1, 0);
    Sorg[other].Lnum = 2;
    Sorg[other].lumen = 500;
    Sorg[other].manut = 0.5f;
    Select(3, {m.sorg});
    ASSERT_EQ(Copy(nullptr, kCopyText), 0);
    ClearSelection();
    Select(3, {other});
    // The start ticks are enough here: the type brings the number, flux and photometry, the
    // maintenance its factor, and the lower colour the group colour 9.
    PasteForm_Reset();
    // Source and target own a table before and after. The one read from the clipboard comes on top
    // for the time of the paste, so an unchanged count means it was freed.
    const int live = Sorg_LiveTables();
    EXPECT_EQ(Paste(), 1);
    EXPECT_EQ(Sorg_LiveTables(), live) << "the pasted luminaire's rows are freed";
    // The placement kept its number and its selection entry.
    EXPECT_EQ(Selected(3), std::vector<int32_t>{other});
    EXPECT_EQ(Sorg[other].Lnum, 1);
    EXPECT_FLOAT_EQ(Sorg[other].lumen, 1000);
    EXPECT_FLOAT_EQ(Sorg[other].manut, 0.8f);
    EXPECT_EQ(Sorg[other].Bc1, 9);
    // Plane 35 at gamma 180 was filled with 35 * 1000 + 180, so this one cell shows that the rows
    // arrived in their right places.
    EXPECT_FLOAT_EQ(Sorg_Row(&Sorg[other], 35)[180], 35180.0f);
}

// ---- the view port ----

TEST_F(ClipboardTest, TheViewPortIsCopiedAndADamagedOneRefused) {
    LookAtPlaneZ0(700);
    const Port3D copied = thePort3D;
    ClipboardCopyPort();
    EXPECT_EQ(ClipboardKind(), kClipboardPort);
    // Moves the view away from the copied one; with the same view still set, the comparison below
    // would hold without any paste.
    LookAtPlaneZ0(300);
    ASSERT_TRUE(ClipboardPastePort());
    EXPECT_EQ(std::memcmp(&thePort3D, &copied, sizeof copied), 0);

    std::string bytes;
    ASSERT_TRUE(platform::clipboardFlavourData(ClipboardFlavour(".port"), kClipMaxFlavourBytes, &bytes));
    LookAtPlaneZ0(300);
    const Port3D kept = thePort3D;
    // The flavour just copied, shortened by its last four bytes. The view in use must then stay
    // exactly as it was, with no part of the cut one taken over.
    platform::putClipboardFlavour(ClipboardFlavour(".port"), bytes.substr(0, bytes.size() - 4));
    EXPECT_FALSE(ClipboardPastePort());
    EXPECT_EQ(std::memcmp(&thePort3D, &kept, sizeof kept), 0);
    EXPECT_STREQ(LastAlertKey(), "ClipRefused");
}

// ---- the commands ----

TEST_F(ClipboardTest, TheEditCommandsCopyPasteAndEnableTheirMenuItems) {
    const Made m = MakeAll();
    Select(1, {m.face});
    // The test calls this once. The enabled states checked after the later commands must be right
    // without another call from here.
    SetMenus();
    // The handler returns kCommandNotHandled even though the command is carried out, so the effect
    // has to be read from the clipboard, the model or the view.
    EXPECT_EQ(AppCommandHandler(FourCharCodeOf("COPT"), 0, 0), kCommandNotHandled);
    EXPECT_EQ(ClipboardKind(), 1);
    EXPECT_TRUE(CommandEnabled(FourCharCodeOf("PSTE"))) << "something to paste";
    EXPECT_FALSE(CommandEnabled(FourCharCodeOf("VPST"))) << "no view on the clipboard";
    ClearSelection();
    Select(6, {m.line});
    TickOnly({kPasteLyer});
    EXPECT_EQ(AppCommandHandler(FourCharCodeOf("PSTE"), 0, 0), kCommandNotHandled);
    EXPECT_EQ(Lin_[m.line].layer, 1);

    LookAtPlaneZ0(700);
    const Port3D copied = thePort3D;
    EXPECT_EQ(AppCommandHandler(FourCharCodeOf("VCPY"), 0, 0), kCommandNotHandled);
    EXPECT_TRUE(CommandEnabled(FourCharCodeOf("VPST")));
    LookAtPlaneZ0(300);
    EXPECT_EQ(AppCommandHandler(FourCharCodeOf("VPST"), 0, 0), kCommandNotHandled);
    EXPECT_FLOAT_EQ(thePort3D.eyeIN.z, copied.eyeIN.z);
    EXPECT_FLOAT_EQ(thePort3D.zoom, copied.zoom);

    ClearSelection();
    // With nothing selected there is still a picture to copy, because this command takes the view
    // and not the selected elements.
    EXPECT_EQ(AppCommandHandler(FourCharCodeOf("COPF"), 0, 0), kCommandNotHandled);
    std::string pdf;
    EXPECT_TRUE(platform::clipboardFlavourData(platform::kMimePdf, 1 << 24, &pdf)) << "the 3D view as a PDF";
}

} // namespace
