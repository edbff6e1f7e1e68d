// The plain-text project: round trips in a point and a comma locale, what an import rebuilds and
// what it loses, the form of the written file, and the room scene fixture.
#include "textproject_testing.h"

#include "../support/comma_locale.h"

#include "input/ucs.h"
#include "persist/projectopen.h"
#include "persist/undo.h"
#include "photometry/ies.h"
#include "photometry/photconv.h"
#include "platform/menubar.h"
#include "shell/menus.h"
#include "view/view.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace {

class TextRoundTrip : public TextProjectTest, public ::testing::WithParamInterface<char> {};

// Field k (0-based) of the record line that follows the header line beginning with label.
std::string FieldAfter(const std::vector<std::string> &lines, const std::string &label, std::size_t k) {
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind(label, 0) == 0) {
            std::string field;
            std::size_t at = 0;
            for (std::size_t n = 0; n <= k; ++n) {
                const std::size_t tab = lines[i + 1].find('\t', at);
                field = lines[i + 1].substr(at, tab - at);
                at = tab + 1;
            }
            return field;
        }
    return "(no such header)";
}

// Names that a comma locale would spoil if they were taken for numbers, or if commas were read as
// decimal points.
// (Each name field holds nothing after its terminator, as a name read from a text does.)
void GiveTheRichDocumentTrickyNames() {
    auto set = [](auto &field, const char *name) { std::strncpy(field, name, sizeof field); };
    set(ViewName[6], "Entrance 1.5");
    set(LyerName[2], "2.5");
    set(Place.Name, "Reggio di Calabria, 2.0");
    set(Agent, "Studio Luce s.r.l.");
    set(Customer, "1.000,50");
    set(Sorg[1].model, "7.5");
}

// Export, import into a document whose model was emptied, export again: the same text, and the
// document saved as a project file holds the same bytes as the original (so it calculates the
// same), in either locale (the comma one also as the C library's locale, where there is one).
TEST_P(TextRoundTrip, ExportImportExportGivesTheSameTextAndTheSameProject) {
    UseDecimal(GetParam());
    // The C library's locale a comma user's process runs under has no say in the numbers.
    CommaLocale comma;
    if (GetParam() == ',') comma.enter();
    BuildRichDocument();
    GiveTheRichDocumentTrickyNames();
    AsImported();
    const Bytes original = Document();
    const std::string first = Exported("first.txt");

    EmptyModel();
    ASSERT_EQ(TEXT_Import(path("first.txt")), 1) << TEXT_LastError();
    EXPECT_TRUE(SameBytes(Document(), original));
    EXPECT_TRUE(SameText(Exported("second.txt"), first));
}

// Numbers carry the locale's separator, names their own bytes; both read back either way.
TEST_P(TextRoundTrip, NumbersTakeTheLocaleSeparatorAndNamesKeepTheirs) {
    const char point = GetParam();
    UseDecimal(point);
    BuildRichDocument();
    GiveTheRichDocumentTrickyNames();
    AsImported();
    const std::string text = Exported();
    const std::string gscale = point == '.' ? "\t2.500000\t" : "\t2,500000\t";
    EXPECT_NE(text.find(gscale), std::string::npos);
    for (const char *name : {"\rEntrance$1.5\t", "\t2.5\t", "\rReggio di Calabria, 2.0\t",
                             "\rAgent\tStudio Luce s.r.l.\r", "\rCustomer\t1.000,50\r", "\t7.5\r"})
        EXPECT_NE(text.find(name), std::string::npos) << name;

    // A file written in the other locale reads the same.
    UseDecimal(point == '.' ? ',' : '.');
    const Bytes before = Document();
    EmptyModel();
    ASSERT_EQ(Import(text), 1) << TEXT_LastError();
    EXPECT_TRUE(SameBytes(Document(), before));
    EXPECT_STREQ(ViewName[6], "Entrance 1.5");
    EXPECT_STREQ(Place.Name, "Reggio di Calabria, 2.0");
    EXPECT_FLOAT_EQ(Place.latitude, 41.9f);
    EXPECT_EQ(Place.month, 6);
}

INSTANTIATE_TEST_SUITE_P(Locales, TextRoundTrip, ::testing::Values('.', ','),
                         [](const auto &info) { return info.param == '.' ? "Point" : "Comma"; });

// What the format does not carry or the import resets, on a document that has it all.
TEST_F(TextProjectTest, ImportLosesWhatTheFormatDoesNotCarry) {
    BuildRichDocument();
    SetLayerBit(40, false);
    World.OX = 50.0f;
    ucsN = 2;
    ViewSet[6].rot.x = 0.123456789f;
    const Bytes bpathBefore(reinterpret_cast<uint8_t *>(bpath[0]),
                            reinterpret_cast<uint8_t *>(bpath[0]) + sizeof(TracedRay) * kRayGammas);
    const std::string text = Exported();
    SetLayerBit(40, true);
    const float tunnel = TDEF.length;

    ASSERT_EQ(Import(text), 1) << TEXT_LastError();
    EXPECT_EQ(NGrup, 0);                              // no groups
    EXPECT_EQ(FaceMaskDim, -1);                       // no results ...
    EXPECT_EQ(NReflex, 0);                            // ... although the file counts them
    EXPECT_EQ(View & (0x02 | 0x08 | 0x20 | 0x40), 0); // no view shows results
    EXPECT_EQ(ucsN, 0);                               // back to the world frame
    EXPECT_EQ(World.OX, 0.0f);
    EXPECT_TRUE(LayerBitSet(40));                    // layers 32..255 keep their visibility
    EXPECT_NEAR(ViewSet[6].rot.x, 0.123457f, 1e-7f); // six decimals
    EXPECT_EQ(TDEF.length, tunnel);                  // the tunnel is the document's
    EXPECT_EQ(std::memcmp(bpath[0], bpathBefore.data(), bpathBefore.size()), 0); // and its rays
    // Face grids laid out anew: face 1 of 500 x 500 cm at the low-resolution step of 100 cm spans
    // -100 .. 600 in its plane, 8 columns and rows; face 2 follows it.
    EXPECT_EQ(Face[1].limL, -100);
    EXPECT_EQ(Face[1].limR, 600);
    EXPECT_EQ(Face[1].columns, 8);
    EXPECT_EQ(Face[1].rows, 8);
    EXPECT_EQ(Face[1].offset, 0);
    EXPECT_EQ(Face[2].offset, 64);
}

// The pass counts travel as memory holds them: after a calculation MaxNReflex is the pass at which it
// stopped (the direct component pass 1). Read back without results, the document asks for the
// reflection passes of that calculation again, no more; a file never calculated asks for what it
// holds.
TEST_F(TextProjectTest, AProjectReadWithoutResultsAsksForThePassesItWasCalculatedWith) {
    const struct {
        int32_t nReflex, maxNReflex; // in the file
        int32_t asked;               // MaxNReflex after the reading
    } cases[] = {
        {11, 11, 10},       // ten reflection passes were run
        {5, 11, 10},        // the run was stopped after four of its ten
        {1, 0, 0},          // the direct component alone
        {0, 7, 7},          // never calculated: the request as it stands
        {0, 0, 0},          //
        {1001, 1001, 1000}, // the most a project holds
    };
    BuildRoomScene();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.nReflex) + " " + std::to_string(c.maxNReflex));
        NReflex = c.nReflex;
        MaxNReflex = c.maxNReflex;
        const std::string text = Exported();
        NReflex = 0;
        MaxNReflex = -1;
        ASSERT_EQ(Import(text), 1) << TEXT_LastError();
        EXPECT_EQ(NReflex, 0);
        EXPECT_EQ(MaxNReflex, c.asked);
    }
}

// A luminaire converted from an IES file keeps the signs with which the file gives its shape (a
// round opening has a negative size): such sizes come back as they went out, also with the width
// and depth switched as the catalogue switches them.
TEST_F(TextProjectTest, NegativeLuminaireSizesOfAnIesShapeReadBack) {
    const struct {
        const char *dims; // width, length, height in metres
        float x, y, z;
    } cases[] = {
        {"-0.1 -0.1 0", -10, 10, 0},   // round
        {"-0.1 0 0.2", 10, 10, 20},    // round with a height
        {"0 -0.3 0.2", -30, -20, -20}, // no width, a negative length
        {"0.2 0 0.1", -10, 20, -10},   // no length
        {"-0.1 0.3 0.2", 0, -10, 20},  // a negative width with a length and a height
        {"0.2 0.3 -0.1", 30, 20, -10}, // a negative height
    };
    IesRecord rec{};
    SORG converted{};
    ASSERT_EQ(Sorg_Init(&converted), 1);
    for (const auto &c : cases)
        for (const bool switched : {false, true}) {
            SCOPED_TRACE(std::string(c.dims) + (switched ? " switched" : ""));
            const std::string ies = path("shape.ies");
            WriteText(ies, std::string("IESNA:LM-63-1995\nTILT=NONE\n1 1000 1 2 1 1 2 ") + c.dims +
                               "\n1 1 10\n0 90\n0\n5 0\n");
            ASSERT_EQ(IE_ReadFile(ies.c_str(), &rec, 0, 15), 1);
            IESNA2Sorg(&rec, &converted, 15);
            IE_Flush(&rec);
            if (switched) std::swap(converted.lsizeX, converted.lsizeY);
            const float x = switched ? c.y : c.x, y = switched ? c.x : c.y;
            ASSERT_NEAR(converted.lsizeX, x, 1e-3);
            ASSERT_NEAR(converted.lsizeY, y, 1e-3);
            ASSERT_NEAR(converted.lsizeZ, c.z, 1e-3);
            BuildRoomScene();
            Sorg[1].lsizeX = converted.lsizeX;
            Sorg[1].lsizeY = converted.lsizeY;
            Sorg[1].lsizeZ = Sorg[1].BsizeZ = converted.lsizeZ;
            const std::string text = Exported();
            ASSERT_EQ(Import(text), 1) << TEXT_LastError();
            EXPECT_NEAR(Sorg[1].lsizeX, x, 1e-3);
            EXPECT_NEAR(Sorg[1].lsizeY, y, 1e-3);
            EXPECT_NEAR(Sorg[1].lsizeZ, c.z, 1e-3);
            EXPECT_NEAR(Sorg[1].BsizeZ, c.z, 1e-3);
        }
    Sorg_Flush(&converted);
}

// A face's plane system is rebuilt from its outline as AddFace2List builds it: origin the first
// vertex, X towards the second, the normal from the first later pair not in line with them.
TEST_F(TextProjectTest, FacePlanesComeFromTheirOutlines) {
    // A tilted face whose second and third vertices lie in line with the first.
    const int32_t f =
        MakeFace({Pt(0, 0, 0), Pt(100, 0, 50), Pt(200, 0, 100), Pt(200, 300, 100), Pt(0, 300, 0)});
    ASSERT_EQ(f, 1);
    const Sys3D made = Face[f].ucs;
    Face[f].ucs = Sys3D{}; // the format does not carry it
    const std::string text = Exported();
    EmptyModel();
    ASSERT_EQ(Import(text), 1) << TEXT_LastError();
    EXPECT_EQ(std::memcmp(&Face[1].ucs, &made, sizeof made), 0);
    EXPECT_NE(Face[1].rgn, 0u);
}

// Cameras: the file gives their count and camera 1's position; each keeps the document's record
// or starts as a new camera, its eye the point at its position.
TEST_F(TextProjectTest, CamerasFollowTheFileCountAndCameraOnesPosition) {
    const int32_t eye = Pt(100, 200, 150);
    MakeCamr(eye);
    Camr[1].ucs.OX = 100, Camr[1].ucs.OY = 200, Camr[1].ucs.OZ = 150;
    std::vector<std::string> lines = SplitCR(Exported());
    // Two cameras in the file; the document has none.
    ASSERT_EQ(lines[2], "1\t0\t0\t0\t0\t0\t0\t0\t1\t0");
    lines[2] = "1\t0\t0\t0\t0\t0\t0\t0\t2\t0";
    const std::string text = JoinCR(lines);
    Camr_Reset();
    ASSERT_EQ(Import(text), 1) << TEXT_LastError();
    ASSERT_EQ(NCamr, 2);
    EXPECT_EQ(Camr[1].ucs.OZ, 150.0f);
    EXPECT_EQ(Camr[1].eye, eye);
    EXPECT_EQ(Camr[2].eye, 0); // no point at the origin of its frame
    EXPECT_EQ(Camr[2].vis, 1);
    EXPECT_NE(Camr[2].rgn, 0u);
}

// Every camera stands where it stood after a round trip, in the order cameras are made: the
// wizard's (their points last, in camera order), and the desktop's, whose points lie among the
// others (camera 2 first, a line drawn after both). A second round trip adds no points.
TEST_F(TextProjectTest, EveryCameraKeepsItsPosition) {
    const struct {
        const char *what;
        bool wizard;
    } cases[] = {{"points last", true}, {"points among the others", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EmptyModel();
        Camr_Reset();
        MakeLine(Pt(0, 0, 0), Pt(1000, 0, 0), 0, 0);
        const Point3D eyes[] = {{-7250, -175, 150}, {-7250, 175, 150}};
        const int32_t second = c.wizard ? 0 : Pt(eyes[1].x, eyes[1].y, eyes[1].z);
        const int32_t first = Pt(eyes[0].x, eyes[0].y, eyes[0].z);
        MakeCamr(first);
        MakeCamr(c.wizard ? Pt(eyes[1].x, eyes[1].y, eyes[1].z) : second);
        if (!c.wizard) MakeLine(Pt(0, 500, 0), Pt(1000, 500, 0), 0, 0);
        for (int32_t i = 1; i <= 2; ++i) {
            CAMR &cam = Camr[std::size_t(i)];
            cam.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, eyes[i - 1].x, eyes[i - 1].y, eyes[i - 1].z};
            UcsAllign(&cam.ucs);
        }
        const int32_t points = NPunt;
        const std::string text = Exported();
        EmptyModel();
        Camr_Reset();
        ASSERT_EQ(Import(text), 1) << TEXT_LastError();
        ASSERT_EQ(NCamr, 2);
        EXPECT_EQ(NPunt, c.wizard ? points : points + 2); // the desktop's cameras get points of their own
        for (int32_t i = 1; i <= 2; ++i) {
            SCOPED_TRACE(i);
            const CAMR &cam = Camr[std::size_t(i)];
            EXPECT_EQ(cam.ucs.OX, eyes[i - 1].x);
            EXPECT_EQ(cam.ucs.OY, eyes[i - 1].y);
            EXPECT_EQ(cam.ucs.OZ, eyes[i - 1].z);
            ASSERT_GE(cam.eye, 1);
            EXPECT_EQ(PtWd[std::size_t(cam.eye)].y, eyes[i - 1].y);
        }
        EXPECT_EQ(SplitCR(Exported("again.txt"))[2], SplitCR(text)[2]); // no further points
    }
}

// The file the writer gives, section by section with its tags, labels and fields, on an empty
// document and on chosen values.
TEST_F(TextProjectTest, TheFileHasEverySectionInItsForm) {
    NView = 2;
    ViewName[0][0] = 0;
    std::strcpy(ViewName[1], "a  b");
    MLyer[0] = 0xFF;
    ModeMap[1] = (2u << 16) | 17u;
    GridRes = 1;
    Lmin = 0.125;
    SkyModel = 5;
    PolygonEdgeNum = 2;
    Face[0].vertices[0] = 5;
    Face[0].vertices[5] = 40000; // the template's numbers are never used: written as they stand
    Mini[0].n1 = 7;
    const std::string text = Exported();
    const std::vector<std::string> lines = SplitCR(text);

    EXPECT_EQ(lines[0], "QRVLvers\t29");
    EXPECT_EQ(lines[2], "0\t0\t0\t0\t0\t0\t0\t0\t0\t0");
    EXPECT_EQ(lines[3], "NView\t2");
    EXPECT_EQ(lines[5][0], '\t'); // an empty name
    EXPECT_EQ(lines[6].substr(0, 5), "a$$b\t");
    EXPECT_EQ(lines[8], "6\t0\t-1\t0\t0\t0");
    EXPECT_EQ(FieldAfter(lines, "Prec4Sorg", 7), "1.000000");     // GridRes as a real
    EXPECT_EQ(FieldAfter(lines, "expCurrency", 7), "1040187392"); // Lmin's bit pattern
    EXPECT_EQ(FieldAfter(lines, "ModeM00", 2), "2");
    EXPECT_EQ(FieldAfter(lines, "ModeM00", 3), "17");
    // Every element section holds its tag, its labels and the template record.
    for (const char *tag :
         {"\rPTWD\r", "\rFACE\r", "\rHOLE\r", "\rOBJT\r", "\rMINI\r", "\rLINE\r", "\rPLIN\r", "\rSORG\r"})
        EXPECT_NE(text.find(tag), std::string::npos) << tag;
    const auto face = std::find(lines.begin(), lines.end(), "FACE");
    ASSERT_NE(face, lines.end());
    EXPECT_EQ(std::count(face[1].begin(), face[1].end(), '\t'), 19 + 24);
    EXPECT_NE(face[1].find("\tqo\tholes[23]:" + std::string(24, '\t') + "vertices[95]:"), std::string::npos);
    EXPECT_EQ(std::count(face[2].begin(), face[2].end(), '\t'), 138);
    EXPECT_NE(face[2].find("\t5\t0\t0\t0\t0\t40000\t0"), std::string::npos);
    // The file ends with the closing line of the last luminaire block and no line end.
    EXPECT_EQ(text.substr(text.size() - 30), "\r" + std::string(29, '='));

    // Settings are taken as they stand in the file.
    SkyModel = 0;
    PolygonEdgeNum = 10;
    ASSERT_EQ(Import(text), 1) << TEXT_LastError();
    EXPECT_EQ(SkyModel, 5);
    EXPECT_EQ(PolygonEdgeNum, 2);
    EXPECT_EQ(ModeMap[1], (2u << 16) | 17u);
    EXPECT_EQ(Lmin, 0.125);
    EXPECT_STREQ(ViewName[1], "a  b");
    EXPECT_EQ(MLyer[0], 0xFF);
    EXPECT_EQ(Face[0].vertices[5], 40000);
    EXPECT_EQ(Mini[0].n1, 0); // a mini-face's point beyond the points reads as 0
}

// An export replaces an older, longer file whole, keeps nothing of it and changes nothing of the
// document: not its changed flag, nor its undo.
TEST_F(TextProjectTest, ExportReplacesTheFileAndLeavesTheDocumentAsItWas) {
    WriteText(path("out.txt"), std::string(2'000'000, '#'));
    MakeSquareFace(0, 0, 100);
    FileToSave(1);
    const std::string text = Exported();
    EXPECT_EQ(text.find('#'), std::string::npos);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(UndoSnapshotCount(), 0);
    int files = 0;
    for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// A write that fails is reported and leaves the file that was there whole.
TEST_F(TextProjectTest, AFailedExportIsReportedAndLeavesTheOldFile) {
    WriteText(path("keep.txt"), "old");
    BuildRichDocument();
    OSErr status;
    {
        const FileSizeLimit limit(20'000);
        status = TEXT_Export(path("keep.txt"));
    }
    EXPECT_NE(status, noErr);
    EXPECT_STREQ(LastAlertKey(), "TextWrite");
    EXPECT_EQ(ReadText(path("keep.txt")), "old");

    EXPECT_NE(TEXT_Export(path("no/such/folder/a.txt")), noErr);
    EXPECT_NE(TEXT_LastError().find("a.txt"), std::string::npos);
    EXPECT_NE(TEXT_LastError().find("folder of the file does not exist"), std::string::npos)
        << TEXT_LastError();

    // Neither a pipe nor an empty name is written.
    ASSERT_EQ(mkfifo(path("pipe.txt").c_str(), 0600), 0);
    EXPECT_EQ(TEXT_Export(path("pipe.txt")), notAFileErr);
    EXPECT_TRUE(std::filesystem::is_fifo(path("pipe.txt")));
    EXPECT_EQ(TEXT_Export(""), bdNamErr);
    EXPECT_NE(TEXT_LastError().find("No file name was given"), std::string::npos) << TEXT_LastError();
}

// An import is one edit: the snapshot before it restores the document, which is marked changed;
// the selection is empty.
TEST_F(TextProjectTest, ImportIsPrecededByTheUndoSnapshot) {
    BuildRichDocument();
    const std::string text = Exported();
    Select(kKindFace, {1});
    FileToSave(0);
    ASSERT_EQ(Import(text), 1);
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(ActiveCount(kKindFace), 0);
    // The layer submenu lists the imported layers once.
    const int32_t layerMenu = platform::submenuOfCommand(FourCharCode("LACT"));
    EXPECT_EQ(platform::countMenuItems(layerMenu), NLyer);
}

// ---- The room scene ----

std::string RoomFixture() {
    return std::string(QRV_TEST_DATA_DIR) + "/scenes/room.txt";
}

// The fixture is what the writer writes for the room, with line feeds for line ends (and the
// final line end an editor adds). QRV_WRITE_FIXTURES=1 writes it anew.
TEST_F(TextProjectTest, RoomFixtureIsTheWritersTextOfTheRoom) {
    BuildRoomScene();
    const std::string text = Exported();
    const std::string asFixture = Replaced(text, "\r", "\n") + "\n";
    if (std::getenv("QRV_WRITE_FIXTURES")) WriteText(RoomFixture(), asFixture);
    EXPECT_TRUE(SameText(ReadText(RoomFixture()), asFixture));
}

TEST_F(TextProjectTest, RoomFixtureReadsWithEveryLineEnd) {
    const std::string fixture = ReadText(RoomFixture());
    const std::string withCRLF = Replaced(fixture, "\n", "\r\n");
    // An editor's blanks after numbers, and the byte-order mark some put first.
    const std::string withBlanks = Replaced(fixture, "0.000000\t", "0.000000 \t");
    const std::string withMark = "\xEF\xBB\xBF" + fixture;
    Bytes first;
    for (const std::string &text : {fixture, withCRLF, withBlanks, withMark}) {
        ResetAllModelState();
        ASSERT_EQ(Import(text), 1) << TEXT_LastError();
        ASSERT_EQ(NFace, 6);
        ASSERT_EQ(NHole, 1);
        ASSERT_EQ(NObjt, 1);
        ASSERT_EQ(NSorg, 2);
        EXPECT_EQ(Hole[1].ownN, 3);
        EXPECT_EQ(Objt[1].type, kObjtTable);
        EXPECT_EQ(Objt[1].mend - Objt[1].mini + 1, 5);
        EXPECT_EQ(Sorg[2].lumen, 3000.0f);
        EXPECT_FLOAT_EQ(Sorg_Row(&Sorg[2], 9)[0], 318.3f);
        EXPECT_EQ(PtWd[std::size_t(Sorg[1].Bn0)].z, 290.0f);
        EXPECT_EQ(Face[1].ucs.ZZ, 1.0f); // the floor faces up, into the room
        EXPECT_EQ(Face[2].ucs.ZZ, -1.0f);
        const Bytes b = Document();
        if (first.empty())
            first = b;
        else
            EXPECT_TRUE(SameBytes(b, first));
    }
}

// Opening a file whatever its form (the headless commands do): a text project is known by its
// first word, after an editor's byte-order mark too; a file of neither form, or a text project cut
// short, is refused with the reader's reason and leaves the document as it was.
TEST_F(TextProjectTest, OpeningKnowsATextProjectByItsFirstWord) {
    const std::string fixture = ReadText(RoomFixture());
    const struct {
        const char *what;
        std::string text;
        uint32_t kind;
        int opens;
    } cases[] = {
        {"a text project", fixture, FourCharCode("TEXT"), 1},
        {"with a byte-order mark", "\xEF\xBB\xBF" + fixture, FourCharCode("TEXT"), 1},
        {"neither form", "QRVL is not enough\n", 0, 0},
        {"a text project cut short", fixture.substr(0, fixture.size() / 2), FourCharCode("TEXT"), 0},
    };
    for (const auto &c : cases) {
        ResetAllModelState();
        const std::string file = path("open.txt");
        WriteText(file, c.text);
        EXPECT_EQ(ProjectFileKind(file), c.kind) << c.what;
        std::string error;
        EXPECT_EQ(OpenProjectFile(file, &error), c.opens) << c.what;
        EXPECT_EQ(error.empty(), c.opens == 1) << c.what << ": " << error;
        EXPECT_EQ(NFace, c.opens == 1 ? 6 : 0) << c.what;
    }
}

} // namespace

namespace {

// The differing byte ranges of two files of equal size, as "from-to" offsets.
std::string DifferingRanges(const Bytes &a, const Bytes &b) {
    std::string out;
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
        if (a[k] == b[k]) continue;
        std::size_t e = k;
        while (e + 1 < a.size() && e + 1 < b.size() && a[e + 1] != b[e + 1])
            ++e;
        out += std::to_string(k) + "-" + std::to_string(e) + " ";
        k = e;
    }
    return out;
}

// An imported text project saved as a project file is saved the same after it is opened again,
// drawn in between: the import leaves the 3D view's section depth as an open does, and does not
// take a port through which nothing can be drawn (the test scenes hold one of zeros), whose
// numbers drawing would turn into NaN that an open then refuses.
TEST_F(TextProjectTest, AnImportedProjectSavesTheSameAfterItIsOpenedAgain) {
    for (const char *scene : {"room.txt", "calc_closed_box.txt"}) {
        SCOPED_TRACE(scene);
        ResetAllModelState();
        ASSERT_EQ(Import(ReadText(std::string(QRV_TEST_DATA_DIR) + "/scenes/" + scene)), 1)
            << TEXT_LastError();
        PrepareView();
        OpnFileRef = path("first.qrv");
        ASSERT_EQ(Save(), noErr);
        const Bytes first = ReadBytes(path("first.qrv"));
        ASSERT_EQ(DoOpen(path("first.qrv")), 1) << ProjectFile_LastError();
        PrepareView();
        OpnFileRef = path("second.qrv");
        ASSERT_EQ(Save(), noErr);
        const Bytes second = ReadBytes(path("second.qrv"));
        EXPECT_TRUE(SameBytes(first, second)) << DifferingRanges(first, second);
    }
}

} // namespace
