// The binary project file: layout, saving, opening, byte orders, older format levels, corrections.
#include "project_testing.h"

#include "calc/site.h"
#include "persist/undo.h"
#include "support/numeric.h"
#include "shell/document.h"
#include "shell/progdlg.h"
#include "platform/localized.h"
#include "support/recentitems.h"
#include "support/recentitems_testhooks.h"
#include "support/savefile.h"
#include "tunnel/tcalc.h"

#include <cmath>
#include <csignal>
#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Where the tables of a file of this host lie.
ElementSpan LayoutOf(const Bytes &b) {
    ByteOrderOpnfile = ByteOrderCurrent;
    ModelCounts n = ProjectFile_Counts(b.data() + 256);
    ElementSpan span;
    std::string why;
    EXPECT_TRUE(LayoutElements(b.data(), b.size(), 93916, n, 29, TableOrder::Project, &span, &why)) << why;
    return span;
}

class ProjectFileTest : public ProjectTest {};

TEST_F(ProjectFileTest, HeaderOfVersion3_2_1_29) {
    VERSION[0] = 3;
    VERSION[1] = 2;
    VERSION[2] = 1;
    VERSION[3] = 29;
    lVERSION = Vers2UInt32(3, 2, 1, 29);
    const Bytes b = Document();
    const uint8_t expected[7] = {0x2A, 0x01, 0x01, 0x03, 0x02, 0x01, 0x1D};
    if (EndianCheck_HostOrder() == kByteOrderLittle) {
        EXPECT_EQ(std::memcmp(b.data(), expected, 7), 0);
    }
    for (std::size_t k = 7; k < 256; ++k)
        ASSERT_EQ(b[k], 0x2D) << k;
}

TEST_F(ProjectFileTest, HeaderCheckOfBothForms) {
    Bytes b = Document();
    uint8_t version[5];
    int32_t face = 0, objt = 0, sorg = 0;
    WriteBytes(path("h.qrv"), b);
    ASSERT_EQ(GetMyVersion(path("h.qrv"), version, &face, &objt, &sorg), 1);
    EXPECT_EQ(version[3], kFormatLevel);
    EXPECT_EQ(face, 884);
    EXPECT_EQ(objt, 984);
    EXPECT_EQ(sorg, 1200);
    EXPECT_EQ(ByteOrderOpnfile, ByteOrderCurrent);

    // The older form: level in byte 1; level 25 is big-endian whatever byte 2 says.
    b[1] = 25;
    b[2] = kByteOrderLittle;
    b[3] = b[4] = b[5] = '-';
    WriteBytes(path("h.qrv"), b);
    ASSERT_EQ(GetMyVersion(path("h.qrv"), version, &face, &objt, &sorg), 1);
    EXPECT_EQ(ByteOrderOpnfile, kByteOrderBig);
    EXPECT_EQ(version[0] + version[1] + version[2], 0);
    EXPECT_EQ(version[3], 25);

    b[1] = 24;
    WriteBytes(path("h.qrv"), b);
    EXPECT_EQ(GetMyVersion(path("h.qrv"), version, &face, &objt, &sorg), 0);
    EXPECT_STREQ(LastAlertKey(), "Message16");
    EXPECT_NE(ProjectFile_LastError().find("(vers. 24, ord. 1)"), std::string::npos);

    Alerts_Reset();
    EXPECT_EQ(GetMyVersion(path("none.qrv"), version, &face, &objt, &sorg), 0);
    EXPECT_EQ(AlertCount(), 0);
}

TEST_F(ProjectFileTest, EmptyDocumentHoldsEveryTemplateAndTheTunnelAfterTheTrailer) {
    const Bytes b = Document();
    const std::size_t elements = 12 + 884 + 232 + 27256 + 984 + 88 + 236 + 40 + 228;
    ASSERT_EQ(b.size(), 93916 + elements + 80 + 7658);
    const std::size_t trailer = 93916 + elements;
    EXPECT_EQ(Get<int32_t>(b, trailer + 76), -1);
    EXPECT_EQ(std::memcmp(b.data() + trailer + 80, kMarkTunnel, 10), 0);
}

TEST_F(ProjectFileTest, SettingsStandAtTheirOffsets) {
    BuildRichDocument();
    myGLdecayLight = 55.5f;
    NCamr = 1;
    const Bytes b = Document();
    EXPECT_EQ(Get<int32_t>(b, 296), 7);
    EXPECT_STREQ(reinterpret_cast<const char *>(b.data() + 300 + 64 * 6), "Entrance");
    EXPECT_EQ(Get<float>(b, 16684 + 164 * 6 + 104), 850.0f);
    EXPECT_STREQ(reinterpret_cast<const char *>(b.data() + 58708 + 64 * 2), "Ceiling");
    EXPECT_EQ(Get<float>(b, 75096), 2.5f);
    EXPECT_EQ(b[75112], 0);
    EXPECT_EQ(Get<float>(b, 75113), 55.5f); // at an odd offset
    EXPECT_EQ(Get<float>(b, 76147 + 392), 800.0f);
    EXPECT_STREQ(reinterpret_cast<const char *>(b.data() + 76147 + 76), "road.srg");
    for (std::size_t k = 76543; k < 90796; ++k)
        ASSERT_EQ(b[k], 0) << k;
    EXPECT_EQ(Get<float>(b, 90796 + 80 + 64), 250.0f); // camera 1's origin
    EXPECT_EQ(Get<uint32_t>(b, 90796 + 80 + 76), 0u);  // its region word
    EXPECT_EQ(Get<int32_t>(b, 91440), 3);              // ADEF rows
    EXPECT_EQ(Get<float>(b, 91488), 4000.0f);          // ADEF length
    EXPECT_GT(Sun.zenit, 0.0f);
    EXPECT_EQ(Get<float>(b, 92004 + 52), Sun.zenit); // Sun zenit
    EXPECT_STREQ(reinterpret_cast<const char *>(b.data() + 92752 + 20), "Roma");
    EXPECT_EQ(Get<int32_t>(b, 93056), 1); // NCamr
    EXPECT_STREQ(reinterpret_cast<const char *>(b.data() + 93076), "Studio Luce");
    EXPECT_STREQ(reinterpret_cast<const char *>(b.data() + 93588), "Ref 42");
    EXPECT_EQ(Get<float>(b, 93856), 250.0f); // copy of camera 1's origin
    EXPECT_EQ(Get<float>(b, 93876), -1234.5f);
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_EQ(b[91936 + k], '<');
    for (std::size_t k = 0; k < 24; ++k)
        EXPECT_EQ(b[93892 + k], '<');
    EXPECT_TRUE(DocSettings_LayoutIsContiguous());
}

// What belongs to the process and not to the model never reaches the file: the region word of every
// record is written 0, and so are the bytes of a text after its terminator (whatever the buffer it
// was copied from held, such as addresses); the model in memory keeps both.
TEST_F(ProjectFileTest, NoHandleAndNoByteAfterATextReachesTheFile) {
    BuildRichDocument();
    Spkr.rgn = NewRgnHandle();
    const char stale[] = "\xdc\xea\xce\x9c\xfe\x55";
    char *texts[] = {LyerName[2], ViewName[6], Agent, Customer, Reference};
    for (char *t : texts)
        std::memcpy(t + std::strlen(t) + 1, stale, sizeof stale - 1);
    const Bytes b = Document();
    const ElementSpan s = LayoutOf(b);

    struct Word {
        std::string what;
        std::size_t at;  // in the file
        uint32_t handle; // the record's in memory
    };
    std::vector<Word> words = {{"reserved record", s.spkr + offsetof(SPKR, rgn), Spkr.rgn}};
    // Records 1..count of a table at `at`, `size` bytes each, their region word at `word`.
    const auto table = [&](const char *what, std::size_t at, std::size_t size, std::size_t word,
                           int32_t count, const auto &handle) {
        for (int32_t i = 1; i <= count; ++i)
            words.push_back({what + (" " + std::to_string(i)), at + size * std::size_t(i) + word, handle(i)});
    };
    table("face", s.faces, sizeof(FACE), offsetof(FACE, rgn), NFace, [](int32_t i) { return Face[i].rgn; });
    table("hole", s.holes, sizeof(HOLE), offsetof(HOLE, rgn), NHole, [](int32_t i) { return Hole[i].rgn; });
    table("object", s.objts, sizeof(OBJT), offsetof(OBJT, rgn), NObjt, [](int32_t i) { return Objt[i].rgn; });
    table("line", s.lines, sizeof(LINE), offsetof(LINE, rgn), NLin_, [](int32_t i) { return Lin_[i].rgn; });
    table("polyline", s.plines, s.plinSize, offsetof(PLIN, rgn), NPlin,
          [](int32_t i) { return Plin[i].rgn; });
    table("camera", 90796, sizeof(CAMR), offsetof(CAMR, rgn), NCamr,
          [](int32_t i) { return Camr[std::size_t(i)].rgn; });
    ASSERT_EQ(words.size(), 1u + 2 + 2 + 1 + 2 + 1 + 1);
    for (const Word &w : words) {
        EXPECT_NE(w.handle, 0u) << w.what << " has a region in memory";
        EXPECT_EQ(Get<uint32_t>(b, w.at), 0u) << w.what;
    }
    // A luminaire's candela table and region handles are not written: its candela rows follow
    // its stored bytes.
    for (int32_t i = 1; i <= NSorg; ++i) {
        EXPECT_NE(Sorg[i].CAND, 0u);
        EXPECT_EQ(Get<float>(b, s.sorgs + kSorgFileSize * i + kSorgStoredSize), Sorg_Row(&Sorg[i], 0)[0]);
    }

    const std::size_t textAt[] = {58708 + 64 * 2, 300 + 64 * 6, 93076, 93332, 93588};
    const std::size_t textSize[] = {64, 64, 256, 256, 256};
    for (std::size_t k = 0; k < std::size(texts); ++k) {
        const std::size_t n = std::strlen(texts[k]);
        EXPECT_EQ(std::memcmp(b.data() + textAt[k], texts[k], n + 1), 0) << texts[k];
        for (std::size_t j = n + 1; j < textSize[k]; ++j)
            ASSERT_EQ(b[textAt[k] + j], 0) << texts[k] << " byte " << j;
        EXPECT_EQ(std::memcmp(texts[k] + n + 1, stale, sizeof stale - 1), 0) << texts[k] << " in memory";
    }
}

TEST_F(ProjectFileTest, TheLoadingWindowNamesTheFileInItsOwnCharacters) {
    // The title is UTF-8 from the start: converted once more it read "Loading 'office.qrv'
    // (0.1.0.29)‚Ä¶" and mangled a name such as Küche.
    BuildRichDocument();
    const char *name = "K\xC3\xBC"
                       "che.qrv";
    OpnFileRef = path(name);
    FileToSave(1);
    ASSERT_EQ(Save(), noErr);
    ResetAllModelState();
    ASSERT_EQ(DoOpen(path(name)), 1) << ProjectFile_LastError();
    const std::string &title = ProgDlg_LastTitle();
    EXPECT_EQ(title.rfind(platform::localizedString("Message24") + " '" + std::string(name) + "' (", 0), 0u)
        << title;
    EXPECT_EQ(title.substr(title.size() - 4), ")\xE2\x80\xA6") << title;
}

TEST_F(ProjectFileTest, SaveOpenSaveGivesTheSameBytes) {
    BuildRichDocument();
    OpnFileRef = path("a.qrv");
    FileToSave(1);
    ASSERT_EQ(Save(), noErr);
    EXPECT_EQ(Changed, 0);
    const Bytes first = ReadBytes(path("a.qrv"));
    EXPECT_TRUE(SameBytes(first, Document()));

    ResetAllModelState();
    ASSERT_EQ(DoOpen(path("a.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(OpnFileRef, path("a.qrv"));
    EXPECT_EQ(RecentItems_List("Recent Docs").front(), path("a.qrv"));
    EXPECT_EQ(std::string(WindTitle()), std::string("a.qrv-") + LyerName[ALyer])
        << "the name, - and the active layer";
    EXPECT_EQ(NFace, 2);
    EXPECT_EQ(NSorg, 2);
    EXPECT_EQ(Sorg_Row(&Sorg[2], 35)[180], 2000.0f + 350.0f + 90.0f);
    EXPECT_EQ(Grup[1].count, 3);
    EXPECT_EQ(GrupMembers(1)[1], (GrupMember{kKindSorg, 2}));
    EXPECT_EQ(Lmin, 0.125);
    EXPECT_EQ(NReflex, 3);
    EXPECT_EQ(LuxU[7].v[0], 7.125f);
    EXPECT_EQ(TDEF.length, 512.5f);
    ASSERT_NE(bpath, nullptr);
    EXPECT_EQ(bpath[7][30].exitGamma, 30.0f);
    EXPECT_TRUE(RgnHandleLive(Face[1].rgn));
    EXPECT_EQ(LumMax, -1.0f);

    OpnFileRef = path("b.qrv");
    ASSERT_EQ(Save(), noErr);
    EXPECT_TRUE(SameBytes(ReadBytes(path("b.qrv")), first));
}

// A tunnel stored with its transition ending below the interior (as earlier versions accepted) is
// read as stored, the model with it; the calculation then refuses it with the reason, which the
// tunnel dialog shows when it opens.
TEST_F(ProjectFileTest, ATunnelStoredEndingBelowTheInteriorIsReadAsStored) {
    BuildRichDocument();
    TDEF.speed = 80;
    TDEF.latitude = 45;
    TDEF.ltrEnd = 2;
    TDEF.lin = 4;
    TDEF.permanentOnly = 0;
    OpnFileRef = path("t.qrv");
    FileToSave(1);
    ASSERT_EQ(Save(), noErr);
    ResetAllModelState();
    ASSERT_EQ(DoOpen(path("t.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(NFace, 2);
    EXPECT_EQ(TDEF.ltrEnd, 2.0f);
    EXPECT_EQ(TDEF.lin, 4.0f);
    TunnelDef t = TDEF;
    std::string why;
    EXPECT_EQ(Tunnel_CalcParametersOf(&t, &why), kTunnelCalcRefused);
    EXPECT_NE(why.find("must not be below the interior luminance (4 cd/m2)"), std::string::npos) << why;
}

TEST_F(ProjectFileTest, AFileOfTheOtherByteOrderOpensToTheSameDocument) {
    BuildRichDocument();
    for (std::size_t k = 0; k < sizeof Spkr.data; ++k)
        Spkr.data[k] = uint8_t(k * 13);
    const SPKR reserved = Spkr;
    const Bytes mine = Document();
    const Bytes other = otherorder::Convert(mine);
    ASSERT_NE(other, mine);

    ResetAllModelState();
    ASSERT_EQ(DoOpenBytes(other, path("other.qrv")), 1) << ProjectFile_LastError();
    EXPECT_TRUE(SameBytes(Document(), mine));
    // The reserved record is taken as stored, unconverted.
    EXPECT_EQ(std::memcmp(Spkr.data, reserved.data, sizeof Spkr.data), 0);
}

// The older format levels, both header forms: what each level stores differently is upgraded.
TEST_F(ProjectFileTest, OlderFormatLevelsOpenWithTheirUpgrades) {
    const struct {
        int level;
        bool olderHeader;
    } cases[] = {{25, true}, {25, false}, {26, true}, {26, false},
                 {27, true}, {27, false}, {28, true}, {28, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << (c.olderHeader ? " older header" : ""));
        ResetAllModelState();
        BuildRichDocument();
        std::strcpy(Sorg[1].PICname, "pics/down.jpg");
        Plin[1].type = 1; // a cable
        Plin[1].col = 4;
        const Bytes current = Document();
        const Bytes old = OlderLevel(current, c.level, c.olderHeader);

        // What the upgrades make of the document.
        if (c.level <= 26)
            for (int32_t i = 0; i <= NFace; ++i)
                Face[i].qo = Face[i].user == 8 ? Qo[0] : Qo[1];
        if (c.level <= 25)
            for (LUXU &u : LuxU)
                u = LUXU{};
        if (c.level <= 28)
            for (float &g : GridR)
                g = std::trunc(g);
        const Bytes expected = Document();

        ResetAllModelState();
        ASSERT_EQ(DoOpenBytes(old, path("old.qrv")), 1) << ProjectFile_LastError();
        EXPECT_TRUE(SameBytes(Document(), expected));
        EXPECT_STREQ(Sorg[1].PICname, "pics/down.jpg");
        EXPECT_STREQ(ViewName[6], "Entrance");
        EXPECT_EQ(Plin[1].type, 1);
    }
}

TEST_F(ProjectFileTest, LengthPrefixedPathsGetSlashes) {
    BuildRichDocument();
    std::strcpy(Sorg[1].CATname, "Lib:Outdoor:cat.srg");
    const Bytes old = OlderLevel(Document(), 26, true);
    ResetAllModelState();
    ASSERT_EQ(DoOpenBytes(old, path("old.qrv")), 1) << ProjectFile_LastError();
    EXPECT_STREQ(Sorg[1].CATname, "Lib/Outdoor/cat.srg");
    EXPECT_STREQ(Agent, "Studio Luce");
}

// ---- Corrections of the settings and the trailer ----

class SettingsCorrection : public ProjectTest {
protected:
    // Opens the current document's file with the value at `at` replaced.
    template <class T> void openWith(std::size_t at, T value, bool trailer = false) {
        Bytes b = Document();
        if (trailer) at += LayoutOf(b).end;
        Put(b, at, value);
        ASSERT_EQ(DoOpenBytes(b, path("c.qrv")), 1) << ProjectFile_LastError();
    }
};

TEST_F(SettingsCorrection, EachFieldAsRead) {
    openWith<int32_t>(75092, 5);
    EXPECT_EQ(SkyModel, 0);
    openWith<int32_t>(75092, -1);
    EXPECT_EQ(SkyModel, -1);
    openWith<float>(75096, 0.0f);
    EXPECT_EQ(GScale, 1.0f);
    openWith<float>(75113, -3.0f);
    EXPECT_EQ(myGLdecayLight, 100.0f);
    openWith<int16_t>(76143, 0);
    EXPECT_EQ(CurvSpOrd, 4);
    openWith<int16_t>(76145, -2);
    EXPECT_EQ(CurvSpPts, 5);
    // Beyond what the isolines can use: an order above 10, more than 50 points a segment.
    openWith<int16_t>(76143, 11);
    EXPECT_EQ(CurvSpOrd, 4);
    openWith<int16_t>(76143, 10);
    EXPECT_EQ(CurvSpOrd, 10);
    openWith<int16_t>(76145, 30000);
    EXPECT_EQ(CurvSpPts, 5);
    openWith<int16_t>(76145, 50);
    EXPECT_EQ(CurvSpPts, 50);
    openWith<int16_t>(91408, 0);
    EXPECT_EQ(beamViewStep[0], 1);
    DeltaScrl = 33.0f;
    openWith<float>(91420, -1.0f);
    EXPECT_EQ(DeltaScrl, 33.0f);
    openWith<int32_t>(91428, 9);
    EXPECT_EQ(RoomShape, 0);
    openWith<int32_t>(91516, 0);
    EXPECT_EQ(RoomLux, 300);
    openWith<int32_t>(91592, 0x48 | 0x02);
    EXPECT_EQ(View, 0x02);
    openWith<int32_t>(93868, 0);
    EXPECT_EQ(PolygonMode, 1);
    openWith<int32_t>(93872, 2);
    EXPECT_EQ(PolygonEdgeNum, 3);
    openWith<int32_t>(93052, 7);
    EXPECT_EQ(Prec4Sorg[0], 0);
    // A float that is not finite leaves the value held before.
    GScale = 3.0f;
    openWith<float>(75096, std::nanf(""));
    EXPECT_EQ(GScale, 3.0f);
}

TEST_F(SettingsCorrection, ModeMapWindowAndTrailer) {
    Bytes b = Document();
    Put<uint32_t>(b, 93844, 1);
    Put<uint32_t>(b, 93848, 0);
    Put<uint32_t>(b, 93852, 0);
    Put<int32_t>(b, 91948, 100);                // height
    Put<int32_t>(b, 91952, 5000);               // width
    Put<Point>(b, 91956, Point{int16_t(3), 2}); // v, h
    ASSERT_EQ(DoOpenBytes(b, path("c.qrv")), 1);
    EXPECT_EQ(ModeMap[0], 1u);
    EXPECT_EQ(ModeMap[1], 16u);
    EXPECT_EQ(ModeMap[2], 16u);
    const MainWindowContent w = MainWindow_Content();
    EXPECT_EQ(w.height, wind_Vmin);
    EXPECT_EQ(w.width, 5000);
    EXPECT_EQ(w.topLeft.h, 5);
    EXPECT_EQ(w.topLeft.v, GetMBarHeight() + 22);

    const struct {
        std::size_t at;
        float saturation;
        float expected;
    } saturation[] = {{0, 0.5f, 2.0f}, {0, 1.0f, 1.0f}, {0, 0.0f, 1.0f}, {0, -4.0f, 1.0f}};
    for (const auto &c : saturation) {
        openWith<float>(c.at, c.saturation, true);
        EXPECT_EQ(Saturation, c.expected) << c.saturation;
    }
    for (auto [stored, read] : {std::pair{13, 2}, {12, 12}, {-1, 2}}) {
        openWith<int32_t>(8, stored, true);
        EXPECT_EQ(expCurrency, read);
    }
    openWith<int32_t>(16, 0, true);
    EXPECT_EQ(RoomGrid, 50);
    // Isoline levels: 1 to 100; a huge count or none gives the default 10.
    for (auto [stored, read] : {std::pair{2000000000, 10}, {0, 10}, {-5, 10}, {100, 100}, {1, 1}}) {
        openWith<int32_t>(12, stored, true);
        EXPECT_EQ(curveNume, read) << stored;
    }
    // A sky patch level outside 0..3 is refused (calcsettings_read_test.cpp).
    // Passes counted without result grids mean no results.
    openWith<int32_t>(20, 4, true);
    EXPECT_EQ(NReflex, 0);
}

TEST_F(SettingsCorrection, OtherByteOrderKeepsAValueThatNeedsNoCorrection) {
    CurvSpOrd = 3;
    const Bytes other = otherorder::Convert(Document());
    CurvSpOrd = 9;
    ASSERT_EQ(DoOpenBytes(other, path("c.qrv")), 1);
    EXPECT_EQ(CurvSpOrd, 3);
}

TEST_F(SettingsCorrection, OldGridRectangleOnlyFromLevel28AndBelow) {
    GridR[0] = 1.0f;
    Bytes b = Document();
    const int16_t rect[4] = {10, 20, 30, 40};
    std::memcpy(b.data() + 91936, rect, 8);
    b[6] = 28;
    ASSERT_EQ(DoOpenBytes(b, path("c.qrv")), 1);
    EXPECT_EQ(GridR[0], 20.0f);
    EXPECT_EQ(GridR[1], 10.0f);
    EXPECT_EQ(GridR[2], 40.0f);
    EXPECT_EQ(GridR[3], 30.0f);
}

TEST_F(SettingsCorrection, RoadSweepChoiceAndThreshold) {
    dlg_listSelN = 0;
    dlg_listSel[0] = 0;
    Lmin = 0.125;
    const Bytes b = Document();
    EXPECT_EQ(Get<int16_t>(b, 75117), 0);
    // Writing leaves the document as it was: a second save writes the same bytes.
    EXPECT_EQ(dlg_listSelN, 0);
    EXPECT_EQ(dlg_listSel[0], 0);
    EXPECT_TRUE(SameBytes(Document(), b));
    Lmin = 7;
    ASSERT_EQ(DoOpenBytes(b, path("c.qrv")), 1);
    EXPECT_EQ(Lmin, 0.125);
    EXPECT_EQ(dlg_listSelN, 0);
}

// ---- Record corrections ----

TEST_F(ProjectFileTest, RecordsAreCorrectedAsRead) {
    BuildRichDocument();
    Objt[0].type = 5;
    Bytes b = Document();
    const ElementSpan s = LayoutOf(b);
    // Hole 1 void with trsp 0.3, hole 2 filled, line 2 with a negative colour, the object template
    // of type 13, object 1 a measuring object. (A mini-face vertex beyond the points is no longer
    // turned into point 0: the file breaks the mini-face invariant and is refused, see the hostile
    // file tests.)
    Put<int32_t>(b, s.holes + 232 + offsetof(HOLE, col), 0);
    Put<float>(b, s.holes + 232 + offsetof(HOLE, trsp), 0.3f);
    Put<int32_t>(b, s.holes + 2 * 232 + offsetof(HOLE, col), -3);
    Put<float>(b, s.holes + 2 * 232 + offsetof(HOLE, trsp), 0.4f);
    Put<int32_t>(b, s.lines + 2 * 40 + offsetof(LINE, col), -5);
    Put<int32_t>(b, s.objts + offsetof(OBJT, type), 13);
    Put<int32_t>(b, s.objts + 984 + offsetof(OBJT, type), kObjtMeasuring);
    ASSERT_EQ(DoOpenBytes(b, path("r.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(Hole[1].trsp, 1.0f);
    EXPECT_EQ(Hole[2].trsp, -0.4f);
    EXPECT_EQ(Lin_[2].col, 5);
    EXPECT_EQ(Lin_[2].type, 1);
    EXPECT_EQ(Objt[0].type, 5);
    EXPECT_EQ(Objt[1].Rd, 1.0f);
}

TEST_F(ProjectFileTest, RoadFacesGetForcedColoursAndLanesFromTheOpenedLines) {
    const int32_t f = MakeSquareFace(0, 0, 1000);
    Face[f].user = 8;
    Face[f].laneW = 0;
    MakeHole(f, {Pt(100, 100, 0), Pt(200, 100, 0), Pt(200, 200, 0)}, 3);
    MakeLine(Pt(0, 300, 0), Pt(1000, 300, 0), 0, 3);
    MakeLine(Pt(0, 650, 0), Pt(1000, 650, 0), 0, 3);
    const Bytes b = Document();
    ResetAllModelState();
    MakeLine(Pt(0, 0, 0), Pt(1, 0, 0), 0, 3); // the previous document's only lane line
    ASSERT_EQ(DoOpenBytes(b, path("road.qrv")), 1);
    EXPECT_EQ(Face[1].colUP, 254);
    EXPECT_EQ(Hole[1].col, 3) << "a hole keeps the colour its file gives it";
    EXPECT_EQ(Face[1].laneN, 2);
    EXPECT_NEAR(Face[1].laneW, 350.0f, 0.01f);
}

// ---- Blocks ----

TEST_F(ProjectFileTest, AFileWithoutTunnelBlockGetsTheDefaultTunnelAndStillItsRays) {
    BuildRichDocument();
    Bytes b = Document();
    const std::size_t tunnel =
        std::size_t(std::search(b.begin(), b.end(), kMarkTunnel, kMarkTunnel + 10) - b.begin());
    b.erase(b.begin() + std::ptrdiff_t(tunnel), b.begin() + std::ptrdiff_t(tunnel + kTunnelBlockSize));
    // The default tunnel is the one the preferences gave at start-up, not the built-in one; the
    // document open before has a tunnel of its own.
    struct KeptDefault {
        KeptDefault() {
            TunnelDef_StartupValues(&TDEF);
            TDEF.length = 750.0f;
            TDEF.lanes = 3;
            TDEF_KeepAsDefault();
        }
        ~KeptDefault() {
            TunnelDef_StartupValues(&TDEF);
            TDEF_KeepAsDefault();
        }
    } kept;
    TunnelDef def = TDEF;
    TDEF.length = 99.0f;
    ASSERT_EQ(DoOpenBytes(b, path("t.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(std::memcmp(&TDEF, &def, sizeof def), 0);
    EXPECT_EQ(TDEF.length, 750.0f);
    ASSERT_NE(bpath, nullptr);
    EXPECT_EQ(bpath[0][0].intensity, 100.0f);
}

TEST_F(ProjectFileTest, AFileWithoutRaysLeavesNoneOfThePreviousDocument) {
    BuildRichDocument();
    BPath_Free();
    const Bytes b = Document();
    ASSERT_EQ(BPath_Allocate(), 1);
    ASSERT_EQ(DoOpenBytes(b, path("n.qrv")), 1);
    EXPECT_EQ(bpath, nullptr);
}

TEST_F(ProjectFileTest, ResultsThatDoNotFitAreLeftOutButTheTunnelIsRead) {
    BuildRichDocument();
    // Grids of 10001 face cells: about 2 MB, far more than the model.
    Face[1].columns = Face[1].rows = 100;
    Face[2].offset = 10000;
    FaceMaskDim = 10001;
    luxDim[0] = 2 * (FaceMaskDim + NMini);
    FaceMask.resize(std::size_t(FaceMaskDim) + 1, 15);
    for (std::vector<CGDC> *l : {&Lux0, &Lux1, &Lux2, &Lux3})
        l->resize(std::size_t(luxDim[0]) + 1, CGDC{1, 1, 1});
    LuxU.resize(std::size_t(luxDim[0]) + 1);
    const Bytes b = Document();
    ResetAllModelState();
    Mem_SetLargestBlock(200'000);
    ASSERT_EQ(DoOpenBytes(b, path("r.qrv")), 1) << ProjectFile_LastError();
    EXPECT_EQ(FaceMaskDim, -1);
    EXPECT_EQ(NReflex, 0);
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_EQ(TDEF.length, 512.5f);
    EXPECT_NE(bpath, nullptr);
    EXPECT_EQ(NFace, 2);
}

TEST_F(ProjectFileTest, ResultGridsThatCannotBeAllocatedLeaveTheDocumentWithoutResults) {
    BuildRichDocument();
    const Bytes b = Document();
    for (int k = 0; k < 40; ++k) {
        ResetAllModelState();
        Mem_FailResizesAfter(k);
        const int32_t loaded = DoOpenBytes(b, path("m.qrv"));
        Mem_Reset();
        if (loaded) {
            // Only the grids failed: elements all there, no results.
            EXPECT_EQ(NFace, 2);
            if (FaceMaskDim < 0) {
                EXPECT_EQ(NReflex, 0);
            }
        } else {
            // The model could not be read: an empty document tied to no file.
            EXPECT_EQ(NFace + NSorg + NPunt + NGrup, 0);
            EXPECT_TRUE(OpnFileRef.empty());
            EXPECT_EQ(Save(), fnfErr);
            EXPECT_STREQ(LastAlertKey(), "Message44");
        }
    }
}

// ---- Memory ----

TEST_F(ProjectFileTest, TooLittleMemoryRefusesTheFileBeforeTheDocumentIsTouched) {
    BuildRichDocument();
    const Bytes b = Document();
    OpnFileRef = path("mine.qrv");
    FileToSave(1);
    Mem_SetLargestBlock(1000);
    EXPECT_EQ(DoOpenBytes(b, path("big.qrv")), 0);
    Mem_Reset();
    EXPECT_STREQ(LastAlertKey(), "Error3");
    EXPECT_TRUE(SameBytes(Document(), b));
    EXPECT_EQ(OpnFileRef, path("mine.qrv"));
    EXPECT_EQ(Changed, 1);
}

// ---- Saving ----

TEST_F(ProjectFileTest, AFailedSaveLeavesTheProjectWholeAndTheDocumentChanged) {
    BuildRichDocument();
    OpnFileRef = path("keep.qrv");
    ASSERT_EQ(Save(), noErr);
    const Bytes before = ReadBytes(path("keep.qrv"));
    NFace = 1; // a change to save
    FileToSave(1);

    // The file system refuses to let the file grow past 200 kB: the write fails part-way.
    OSErr status;
    {
        const FileSizeLimit limit(200'000);
        status = Save();
    }

    EXPECT_EQ(status, dskFulErr);
    EXPECT_STREQ(LastAlertKey(), "Message15");
    EXPECT_NE(ProjectFile_LastError().find("There is no space left on the disk (error -34)"),
              std::string::npos)
        << ProjectFile_LastError();
    EXPECT_EQ(Changed, 1);
    EXPECT_TRUE(SameBytes(ReadBytes(path("keep.qrv")), before));
    int files = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1); // no temporary file left behind
}

// A model out of step with itself (its faces naming cells its results do not hold, as a tunnel
// search once left it, a point or a hole that is not there) gives a file the reader would refuse:
// the save reads its file back, refuses it with the reason, and keeps the file on disk whole.
TEST_F(ProjectFileTest, ASaveThatWouldNotOpenAgainKeepsTheFileOnDisk) {
    struct Case {
        const char *what;
        void (*spoil)();
        const char *says;
    } cases[] = {
        {"cells beyond the results", [] { Face[1].columns += 1000; },
         "face 1 has calculation cells beyond the stored results"},
        {"a point that is not there", [] { Face[2].vertices[2] = static_cast<uint16_t>(NPunt + 3); },
         "face 2 names point"},
        {"a hole of no element", [] { Hole[1].ownN = NFace + 4; }, "hole 1 belongs to no element"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllModelState();
        BuildRichDocument();
        OpnFileRef = path("keep.qrv");
        ASSERT_EQ(Save(), noErr);
        const Bytes before = ReadBytes(path("keep.qrv"));
        c.spoil();
        FileToSave(1);
        Alerts_Reset();
        EXPECT_EQ(Save(), kSaveUnreadable);
        EXPECT_STREQ(LastAlertKey(), "Message15");
        EXPECT_NE(ProjectFile_LastError().find("would not open again"), std::string::npos)
            << ProjectFile_LastError();
        EXPECT_NE(ProjectFile_LastError().find(c.says), std::string::npos) << ProjectFile_LastError();
        EXPECT_NE(ProjectFile_LastError().find("the file on disk is unchanged"), std::string::npos);
        EXPECT_EQ(Changed, 1);
        EXPECT_TRUE(SameBytes(ReadBytes(path("keep.qrv")), before));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << "no temporary file left behind";
    }
}

TEST_F(ProjectFileTest, SavingKeepsPermissionsFollowsLinksAndShortensTheFile) {
    BuildRichDocument();
    OpnFileRef = path("real.qrv");
    ASSERT_EQ(Save(), noErr);
    chmod(path("real.qrv").c_str(), 0640);
    std::filesystem::create_symlink(path("real.qrv"), path("link.qrv"));
    BPath_Free(); // a much shorter document
    OpnFileRef = path("link.qrv");
    ASSERT_EQ(Save(), noErr);
    EXPECT_TRUE(std::filesystem::is_symlink(path("link.qrv")));
    EXPECT_TRUE(SameBytes(ReadBytes(path("real.qrv")), Document()));
    struct stat st {};
    stat(path("real.qrv").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A project is saved over a regular file or a new name only: a pipe, a folder, a missing folder or
// a read-only file (for the superuser too) is refused with the cause in words, on standard error
// whole, and stays what it was.
TEST_F(ProjectFileTest, ASaveOverWhatIsNotAFileIsRefusedWithItsCause) {
    BuildRichDocument();
    ASSERT_EQ(mkfifo(path("pipe.qrv").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder.qrv"));
    WriteBytes(path("locked.qrv"), Bytes(10, 7));
    ASSERT_EQ(chmod(path("locked.qrv").c_str(), 0444), 0);
    struct Case {
        std::string file;
        OSErr status;
        const char *says;
    } cases[] = {
        {path("pipe.qrv"), notAFileErr, "not of a file; only a file is replaced (error -1302)"},
        {path("folder.qrv"), notAFileErr, "not of a file"},
        {path("no/such/a.qrv"), dirNFErr, "The folder of the file does not exist (error -120)"},
        {path("locked.qrv"), wrPermErr,
         "There is no permission to write in the folder or to replace the file (error -61)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        OpnFileRef = c.file;
        FileToSave(1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Save(), c.status);
        const std::string alert = ::testing::internal::GetCapturedStderr();
        EXPECT_STREQ(LastAlertKey(), "Message15");
        EXPECT_NE(ProjectFile_LastError().find(c.says), std::string::npos) << ProjectFile_LastError();
        EXPECT_NE(alert.find(c.says), std::string::npos) << alert;
        EXPECT_EQ(Changed, 1);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.qrv")));
    EXPECT_TRUE(std::filesystem::is_empty(path("folder.qrv")));
    EXPECT_TRUE(SameBytes(ReadBytes(path("locked.qrv")), Bytes(10, 7)));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);
}

// A full disk or a folder that may not be written (made to fail here, as tests run as the
// superuser) is said in words.
TEST_F(ProjectFileTest, ASaveThatTheDiskRefusesSaysWhy) {
    OpnFileRef = path("a.qrv");
    for (const auto &[err, says] : {std::pair{ENOSPC, "no space left on the disk (error -34)"},
                                    std::pair{EACCES, "no permission to write in the folder"}}) {
        SaveFile_FailNextBegin(err);
        EXPECT_NE(Save(), noErr);
        EXPECT_NE(ProjectFile_LastError().find(says), std::string::npos) << ProjectFile_LastError();
        EXPECT_FALSE(std::filesystem::exists(path("a.qrv")));
    }
}

// A disk without room for the project is found before long work: the room check compares the free
// bytes of the target's disk with the project's size, the file as it stands written, exactly.
TEST_F(ProjectFileTest, TheRoomCheckFindsADiskTooFullForTheProject) {
    BuildRichDocument();
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ProjectFile_WriteBytes(&bytes), noErr);
    const auto size = static_cast<int64_t>(bytes.size());
    std::string asked;
    struct Case {
        int64_t free;
        OSErr status;
    };
    const Case cases[] = {{0, dskFulErr}, {size - 1, dskFulErr}, {size, noErr}, {-1, noErr} /* not known */};
    for (const Case &c : cases) {
        SaveFile_SetFreeSpaceQuery([&](const std::string &folder) {
            asked = folder;
            return c.free;
        });
        std::string why;
        EXPECT_EQ(ProjectFile_CheckRoom(path("big.qrv"), &why), c.status) << c.free;
        EXPECT_EQ(std::filesystem::path(asked), std::filesystem::weakly_canonical(dir.path())) << asked;
        if (c.status != noErr) {
            EXPECT_EQ(why, "the project needs at least " + std::to_string(size) + " bytes and " +
                               std::to_string(c.free) + " are free");
        }
    }
    SaveFile_SetFreeSpaceQuery(nullptr);
    // A target that cannot be written is told by its own status, before any size is counted.
    std::string why;
    EXPECT_EQ(ProjectFile_CheckRoom(path("missing/big.qrv"), &why), dirNFErr);
    EXPECT_FALSE(std::filesystem::exists(path("big.qrv")));
}

// Opening a project removes what an interrupted save of it left beside it, and nothing that a
// running save still writes.
TEST_F(ProjectFileTest, OpeningRemovesTheTemporaryFilesOfAnInterruptedSave) {
    BuildRichDocument();
    OpnFileRef = path("p.qrv");
    ASSERT_EQ(Save(), noErr);
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string left = path(".p.qrv.saving-") + std::to_string(child) + "-Xy12ab";
    const std::string running = path(".p.qrv.saving-") + std::to_string(getpid()) + "-Xy12ab";
    WriteBytes(left, Bytes(1000, 7));
    WriteBytes(running, Bytes(1000, 7));
    ASSERT_EQ(DoOpen(path("p.qrv")), 1);
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(running));
}

TEST_F(ProjectFileTest, ADocumentWithoutFileIsNotSaved) {
    FileToSave(1);
    EXPECT_EQ(Save(), fnfErr);
    EXPECT_STREQ(LastAlertKey(), "Message44");
    EXPECT_EQ(Changed, 1);
}

} // namespace
