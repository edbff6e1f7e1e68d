// Damaged and hostile project files: each is refused with a clear message, and the open document,
// its file and its changed flag stay as they were. A fixed-seed fuzz run over mutated valid files
// checks that no mutation crashes the reader or leaves impossible values.
#include "project_testing.h"

#include "calc/site.h"
#include "input/rgnhandles.h"
#include "persist/undo.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

// Overwrites the one marker `from` of the file with `to` (both kMarkerSize bytes).
void ReplaceMarker(Bytes &b, const char *from, const char *to) {
    // The search takes the first match, so a marker that occurs twice in the file is replaced only
    // where it stands first.
    const auto at = std::search(b.begin(), b.end(), from, from + kMarkerSize);
    // A failed ASSERT leaves only this helper; the calling case goes on with undamaged bytes and
    // then fails because the file opens. The message drops the marker's first and last byte, the
    // carriage returns in a marker such as "\r--MASK--\r".
    ASSERT_NE(at, b.end()) << "no marker " << std::string(from + 1, kMarkerSize - 2);
    std::copy(to, to + kMarkerSize, at);
}

// Each test starts with `mine` as the open document, while `valid` exists only as bytes to be
// copied and damaged. A refused open can then be told from an accepted one by writing the open
// document again.
class HostileFileTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        BuildRichDocument();
        valid = Document();
        // `valid` was just written by this process, so its byte order is the current one. This is
        // set before counts and offsets are taken from the raw bytes.
        ByteOrderOpnfile = ByteOrderCurrent;
        ModelCounts n = ProjectFile_Counts(valid.data() + 256);
        std::string why;
        // Fills `span` with the byte offset of each element table, starting from byte 93916 where
        // the tables begin. The rows below add record and field offsets to these. If the layout
        // fails, the fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(
            LayoutElements(valid.data(), valid.size(), 93916, n, 29, TableOrder::Project, &span, &why));
        // The open document: another one, tied to its own file and changed.
        ResetAllModelState();
        // One square face is enough: it differs from the rich document in `valid`, so a reader
        // that let part of a refused file through would change the bytes compared later.
        MakeSquareFace(0, 0, 100);
        OpnFileRef = "/mine.qrv";
        FileToSave(1);
        Document(); // a first write settles the road sweep's choice count
        // Taken last, after the path and the changed flag are set, so that it is the state every
        // refusal is compared with.
        mine = Document();
    }

    // The document, its file and its flag are those of before.
    void expectUntouched(const char *what) {
        // The open document is written again and compared as a whole, so a change in any field
        // that reaches the file is noticed. This relies on two writes of an unchanged document
        // giving the same bytes.
        EXPECT_TRUE(SameBytes(Document(), mine)) << what;
        EXPECT_EQ(OpnFileRef, "/mine.qrv") << what;
        EXPECT_EQ(Changed, 1) << what;
    }

    // The trailer follows directly on the last element table. The rows below use its word at +20
    // as the pass count and its last word, at +76, as the size of the result grids.
    std::size_t trailer() const { return span.end; }
    std::size_t results() const { return span.end + 80; }

    Bytes valid;
    Bytes mine;
    // Offsets into `valid`. They hold for a copy only as long as nothing before them was cut or
    // inserted.
    ElementSpan span;
};

// One row per kind of damage. Files turned away at the header give Message16, those that fail
// further in give ProjDamaged. Each element table starts with a record 0, so one record size past
// its start is element 1: 884 bytes for a face, 232 for a hole, 27256 for a luminaire. In a vertex
// or hole list the first 16-bit word is the count, and the entries follow from +2.
TEST_F(HostileFileTest, EveryDamageIsRefusedAndTheDocumentStays) {
    // A table holds count + 1 records because of record 0. With `big` that sum no longer fits in
    // 32 bits; with `big - 1` it just does (2147483647), but multiplied by the 88 bytes of a
    // mini-face it does not. The two rows that use it therefore reach different steps of the size
    // calculation.
    const int32_t big = std::numeric_limits<int32_t>::max();
    const struct {
        const char *what;
        const char *alert;
        std::function<void(Bytes &)> damage;
    } cases[] = {
        {"not a project", "Message16", [](Bytes &b) { b[0] = 'X'; }},
        {"newer format level", "Message16", [](Bytes &b) { b[6] = 30; }},
        {"older header of level 24", "Message16", [](Bytes &b) { b[1] = 24, b[3] = b[4] = b[5] = '-'; }},
        {"unknown byte order", "Message16", [](Bytes &b) { b[2] = 0; }},
        {"only a header", "ProjDamaged", [](Bytes &b) { b.resize(296); }},
        {"shorter than its header", "Message16", [](Bytes &b) { b.resize(100); }},
        {"ends in the settings", "ProjDamaged", [](Bytes &b) { b.resize(50000); }},
        {"ends in the faces", "ProjDamaged", [&](Bytes &b) { b.resize(span.faces + 900); }},
        {"ends in the groups", "ProjDamaged", [&](Bytes &b) { b.resize(span.groups + 6); }},
        {"ends in the trailer", "ProjDamaged", [&](Bytes &b) { b.resize(trailer() + 40); }},
        {"ends in the results", "ProjDamaged", [&](Bytes &b) { b.resize(results() + 100); }},
        {"ends in the tunnel", "ProjDamaged",
         [](Bytes &b) { b.erase(b.end() - std::ptrdiff_t(kOpticBlockSize + 20), b.end()); }},
        {"ends in the rays", "ProjDamaged", [](Bytes &b) { b.pop_back(); }},
        {"longer than its contents", "ProjDamaged", [](Bytes &b) { b.push_back(0); }},
        {"points beyond 65535", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 256, 70000); }},
        {"negative face count", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 260, -1); }},
        {"luminaire count whose size overflows", "ProjDamaged", [&](Bytes &b) { Put<int32_t>(b, 268, big); }},
        {"mini-face count whose size overflows", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, 276, big - 1); }},
        {"group count beyond the file", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 292, 1000000); }},
        {"seven cameras", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 93056, 7); }},
        {"257 saved views", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 296, 257); }},
        {"300 layers", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 58668, 300); }},
        {"active layer 256", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 58672, 256); }},
        {"camera eye beyond the points", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 90796 + 80, 5000); }},
        {"negative camera eye", "ProjDamaged", [](Bytes &b) { Put<int32_t>(b, 90796 + 80, -3); }},
        {"96 face vertices", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.faces + 884 + offsetof(FACE, vertices), 96); }},
        {"face vertex beyond the points", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.faces + 884 + offsetof(FACE, vertices) + 2, 60000); }},
        {"24 holes of a face", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.faces + 884 + offsetof(FACE, holes), 24); }},
        {"face hole beyond the holes", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.faces + 884 + offsetof(FACE, holes) + 2, 9); }},
        {"face on layer 300", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.faces + 884 + offsetof(FACE, layer), 300); }},
        {"face frame not finite", "ProjDamaged",
         [&](Bytes &b) { Put<float>(b, span.faces + 884 + offsetof(FACE, ucs), std::nanf("")); }},
        {"face cells beyond the results", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.faces + 884 + offsetof(FACE, columns), 1000); }},
        {"hole owned by no face", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.holes + 232 + offsetof(HOLE, ownN), 3); }},
        {"hole vertex beyond the points", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.holes + 232 + offsetof(HOLE, vertices) + 2, 500); }},
        {"point not finite", "ProjDamaged", [&](Bytes &b) { Put<float>(b, span.points + 12, INFINITY); }},
        {"point beyond 100 km", "ProjDamaged", [&](Bytes &b) { Put<float>(b, span.points + 16, 3e7f); }},
        {"luminaire aimed at no point", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.sorgs + 27256 + offsetof(SORG, Bn1), 51); }},
        {"luminaire body beyond the mini-faces", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.sorgs + 27256 + offsetof(SORG, Bmend), 99); }},
        {"negative candela value", "ProjDamaged",
         [&](Bytes &b) { Put<float>(b, span.sorgs + 27256 + 1192 + 400, -1.0f); }},
        {"flux without bounds", "ProjDamaged",
         [&](Bytes &b) {
             // 3e38 is still a finite float, whose largest value is about 3.4e38, so a check of
             // this field alone would let it pass. Only together with the factor in the next line,
             // giving 3e44, does it leave the range.
             Put<float>(b, span.sorgs + 27256 + offsetof(SORG, lumen), 3e38f);
             Put<int32_t>(b, span.sorgs + 27256 + offsetof(SORG, Lnum), 1000000);
         }},
        {"object run over a luminaire's mini-faces", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.objts + 984 + offsetof(OBJT, mini), 1); }},
        {"mini-face owned by no element", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.minis + 88 + offsetof(MINI, ownT), 9); }},
        // What the model's own run invariant refuses, the reader refuses too.
        {"mini-faces in no run", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.objts + 984 + offsetof(OBJT, mend), 0); }},
        {"mini-face of five vertices", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.minis + 88 + offsetof(MINI, n0), 5); }},
        {"mini-face vertex beyond the points", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.minis + 88 + offsetof(MINI, n2), 60000); }},
        {"object defined by point 0", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.objts + 984 + offsetof(OBJT, n1), 0); }},
        {"line end beyond the points", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.lines + 40 + offsetof(LINE, n1), 77); }},
        {"polyline of 200 vertices", "ProjDamaged",
         [&](Bytes &b) { Put<uint16_t>(b, span.plines + 228 + offsetof(PLIN, vertices), 200); }},
        {"group member of kind 2", "ProjDamaged", [&](Bytes &b) { Put<int32_t>(b, span.groups + 4, 2); }},
        {"group member beyond its table", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, span.groups + 8, 3); }},
        {"group of negative count", "ProjDamaged", [&](Bytes &b) { Put<int32_t>(b, span.groups, -2); }},
        {"result grids of size -5", "ProjDamaged", [&](Bytes &b) { Put<int32_t>(b, trailer() + 76, -5); }},
        {"result grids beyond the file", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, trailer() + 76, 2'000'000'000); }},
        {"result cell naming hole 7", "ProjDamaged",
         [&](Bytes &b) { Put<int32_t>(b, results() + 64 + 10 + 4, -7); }},
        {"result value not finite", "ProjDamaged",
         [&](Bytes &b) { Put<float>(b, results() + 64 + 10 + 24 + 10 + 8, std::nanf("")); }},
        // A block marker out of place: the grids behind it are not what the counts say.
        {"the first grid's marker where the second's belongs", "ProjDamaged",
         [](Bytes &b) { ReplaceMarker(b, kMarkLux2, kMarkLux1); }},
        {"a damaged mask marker", "ProjDamaged",
         [](Bytes &b) { ReplaceMarker(b, kMarkMask, "\r--MASK--\r"); }},
        {"a damaged per-point marker", "ProjDamaged",
         [](Bytes &b) { ReplaceMarker(b, kMarkLuxU, kMarkLux0); }},
        {"negative pass count", "ProjDamaged", [&](Bytes &b) { Put<int32_t>(b, trailer() + 20, -1); }},
        {"tunnel of 50 sections", "ProjDamaged",
         [](Bytes &b) {
             // The tunnel block is found from the end of the file, where only the optic block
             // follows it, so the size of the result grids does not matter. The TunnelDef itself
             // begins 10 bytes into the block.
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             Put<int16_t>(b, t + offsetof(TunnelDef, stepCount), 50);
         }},
        // Fields used as indices by the tunnel's calculation, dialog and builder.
        {"tunnel threshold sections not below the sections", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             // The value has to be less than the tunnel's own section count, so this row depends
             // on the tunnel that BuildRichDocument makes: with more than 3 sections there, 3
             // would be a valid value and the file would open.
             Put<int16_t>(b, t + offsetof(TunnelDef, thresholdSteps), 3);
         }},
        {"tunnel driving direction 3", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             Put<int16_t>(b, t + offsetof(TunnelDef, direction), 3);
         }},
        {"tunnel visibility class 4", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             Put<int16_t>(b, t + offsetof(TunnelDef, visibility), 4);
         }},
        {"tunnel lighting system -1", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             // The lower bound of a signed field: a check against the upper limit alone would
             // accept -1 and use it as an index.
             Put<int16_t>(b, t + offsetof(TunnelDef, lightingSystem), -1);
         }},
        {"tunnel road surface 8", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             Put<int16_t>(b, t + offsetof(TunnelDef, pavement), 8);
         }},
        {"tunnel sector code 7", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             // Entry 13 of an array of 16-bit codes, 26 bytes in. A reader that checked only the
             // first entries would miss it.
             Put<int16_t>(b, t + offsetof(TunnelDef, adrian) + 2 * 13, 7);
         }},
        {"tunnel section on catalogue row 0", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             // The third section's row, index 2 of the array. Here 0 is the value just below the
             // valid ones, so a test for negative rows would not be enough.
             Put<int16_t>(
                 b, t + offsetof(TunnelDef, steps) + 2 * sizeof(TunnelStep) + offsetof(TunnelStep, row), 0);
         }},
        {"tunnel luminance not finite", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             // Every ordered comparison with a NaN is false, so a range check written as "below
             // the minimum or above the maximum" accepts it. Finiteness has to be tested on its
             // own.
             Put<float>(b, t + offsetof(TunnelDef, lth), std::nanf(""));
         }},
        {"tunnel diagram colour not finite", "ProjDamaged",
         [](Bytes &b) {
             const std::size_t t = b.size() - kOpticBlockSize - kTunnelBlockSize + 10;
             // The second float of the colour, 4 bytes in, so that checking the first component
             // alone does not pass.
             Put<float>(b, t + offsetof(TunnelDef, adrianColour) + 4, INFINITY);
         }},
        {"traced ray of 25 hops", "ProjDamaged",
         [](Bytes &b) { Put<int32_t>(b, b.size() - kOpticBlockSize + 10, 25); }},
    };
    // The rows share one open document, which works because each refusal leaves it alone. If one
    // row opens by mistake, `mine` is gone and all later rows fail in expectUntouched too, so look
    // at the first failure.
    for (const auto &c : cases) {
        // A fresh copy for each row: damage must not add up, and the offsets in `span` fit only
        // undamaged lengths.
        Bytes b = valid;
        c.damage(b);
        // Without the reset, the key of the previous row would still be there and could hide a
        // refusal that raised no alert.
        Alerts_Reset();
        EXPECT_EQ(DoOpenBytes(b, "/damaged.qrv"), 0) << c.what;
        EXPECT_STREQ(LastAlertKey(), c.alert) << c.what << ": " << ProjectFile_LastError();
        EXPECT_FALSE(ProjectFile_LastError().empty()) << c.what;
        expectUntouched(c.what);
    }
    // The message names the file and what is wrong with it.
    Bytes b = valid;
    Put<int32_t>(b, 93056, 7);
    DoOpenBytes(b, "/x/plan.qrv");
    EXPECT_NE(ProjectFile_LastError().find("plan.qrv"), std::string::npos);
    // The message has to quote the value found in the file, not just the name of the field.
    EXPECT_NE(ProjectFile_LastError().find("7 cameras"), std::string::npos);
    // A refused record is named with the byte where it begins.
    b = valid;
    // Face 2 starts two records into the table, after record 0 and face 1. The extra 2 bytes skip
    // the vertex count and reach the first vertex.
    Put<uint16_t>(b, span.faces + sizeof(FACE) * 2 + offsetof(FACE, vertices) + 2, 60000);
    DoOpenBytes(b, "/x/plan.qrv");
    // The byte named is the start of the record, not of the bad word: with 884-byte records, face
    // 2 is at span.faces + 1768, although the wrong vertex lies further in.
    EXPECT_NE(ProjectFile_LastError().find("plan.qrv, byte " + std::to_string(span.faces + sizeof(FACE) * 2) +
                                           ": face 2 names point 60000"),
              std::string::npos)
        << ProjectFile_LastError();
}

// A luminaire's power below 0 W is refused with the file, the luminaire's byte and the field, and
// the open document stays; 0 W (no power given) opens.
TEST_F(HostileFileTest, APowerBelowZeroIsRefusedAndZeroWattsOpen) {
    // Luminaire 1, after record 0. The step is the record's size on file, kSorgFileSize, because
    // the candela values are stored in the record as well.
    const std::size_t record = span.sorgs + kSorgFileSize;
    // Each refused row has one negative value, so the message shows which field was caught. -0.001
    // checks that small values are neither rounded to zero nor tolerated. -0.0f opens because
    // negative zero compares equal to 0 and is not below it.
    const struct {
        float total, lamp;
        const char *says; // nullptr: the file opens (these come last: they replace the document)
    } cases[] = {
        {-56.0f, 28.0f, "luminaire 1 has the total power -56 W, below 0 W"},
        {56.0f, -28.0f, "luminaire 1 has the lamp power -28 W, below 0 W"},
        {-0.001f, 0.0f, "luminaire 1 has the total power -0.001 W, below 0 W"},
        {0.0f, 0.0f, nullptr},
        {-0.0f, 28.0f, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " W, lamp " + std::to_string(c.lamp) + " W");
        Bytes b = valid;
        Put<float>(b, record + offsetof(SORG, Ewtot), c.total);
        Put<float>(b, record + offsetof(SORG, Ewatt), c.lamp);
        Alerts_Reset();
        if (!c.says) {
            // Fatal, since the next lines read Sorg[1] and mean nothing if the file did not open.
            ASSERT_EQ(DoOpenBytes(b, "/x/plan.qrv"), 1) << ProjectFile_LastError();
            // -0.0f and 0.0f compare equal, so the sign of a zero is not tested here.
            EXPECT_EQ(Sorg[1].Ewtot, c.total);
            EXPECT_EQ(Sorg[1].Ewatt, c.lamp);
            // The opened file has replaced `mine`, so the checks for a refusal no longer apply.
            continue;
        }
        EXPECT_EQ(DoOpenBytes(b, "/x/plan.qrv"), 0);
        EXPECT_STREQ(LastAlertKey(), "ProjDamaged");
        EXPECT_NE(ProjectFile_LastError().find("plan.qrv, byte " + std::to_string(record) + ": " + c.says),
                  std::string::npos)
            << ProjectFile_LastError();
        expectUntouched(c.says);
    }
}

TEST_F(HostileFileTest, AFileThatCannotBeReadChangesNothing) {
    EXPECT_EQ(DoOpen(path("missing.qrv")), 0);
    expectUntouched("missing");
    // A file that cannot be read at all returns 0 without an alert, unlike a damaged one, which
    // must raise one.
    EXPECT_EQ(AlertCount(), 0);
}

// Region words mean nothing on file: a word the file holds in a camera record that is not one of
// its cameras is never taken as a region of this session.
TEST_F(HostileFileTest, RegionWordsOfTheFileAreNeverTaken) {
    // A region the test owns itself. Its word is planted in the file, so a reader that kept the
    // word would hold a handle that is really in use.
    const RgnHandle live = NewRgnHandle();
    ASSERT_TRUE(RgnHandleLive(live));
    Bytes b = valid;
    // All camera records are filled, including record 0 and those past the file's camera count,
    // since the reader meets all of them.
    for (int i = 0; i <= kCamrMax; ++i)
        Put<uint32_t>(b, 90796 + sizeof(CAMR) * std::size_t(i) + offsetof(CAMR, rgn), live);
    ASSERT_EQ(DoOpenBytes(b, "/other.qrv"), 1) << ProjectFile_LastError();
    for (int i = 0; i <= kCamrMax; ++i) {
        // Cameras 1 to NCamr are in use and may have regions of their own; only the other records
        // must hold 0.
        if (i >= 1 && i <= NCamr) continue;
        EXPECT_EQ(Camr[std::size_t(i)].rgn, 0u) << "camera record " << i;
    }
    // Replacing the document releases its regions, and only its own.
    ASSERT_EQ(DoOpenBytes(valid, "/again.qrv"), 1) << ProjectFile_LastError();
    // Had the model kept the planted word, replacing the document would have released this region
    // along with its own.
    EXPECT_TRUE(RgnHandleLive(live));
    DisposeRgnHandle(live);
}

// Nor is a region word of any element record: each element gets a region of its own, and the
// region the file named stays where it was.
TEST_F(HostileFileTest, RegionWordsOfTheElementRecordsAreNeverTaken) {
    const RgnHandle live = NewRgnHandle();
    ASSERT_TRUE(RgnHandleLive(live));
    Bytes b = valid;
    // For each table its start, record size, the offset of the region word and the last index.
    // Polylines use the record size found by the layout, and the reserved record is a table with
    // record 0 only.
    const struct {
        std::size_t table, size, word;
        int32_t count;
    } tables[] = {
        {span.faces, sizeof(FACE), offsetof(FACE, rgn), span.n.NFace},
        {span.holes, sizeof(HOLE), offsetof(HOLE, rgn), span.n.NHole},
        {span.objts, sizeof(OBJT), offsetof(OBJT, rgn), span.n.NObjt},
        {span.lines, sizeof(LINE), offsetof(LINE, rgn), span.n.NLin_},
        {span.plines, span.plinSize, offsetof(PLIN, rgn), span.n.NPlin},
        {span.spkr, sizeof(SPKR), offsetof(SPKR, rgn), 0},
    };
    for (const auto &t : tables)
        for (int32_t i = 0; i <= t.count; ++i)
            Put<uint32_t>(b, t.table + t.size * std::size_t(i) + t.word, live);
    ASSERT_EQ(DoOpenBytes(b, "/other.qrv"), 1) << ProjectFile_LastError();
    // Every region word of the model is collected with a name first, so that a failure tells which
    // element took the planted one.
    std::vector<std::pair<std::string, uint32_t>> held = {{"reserved record", Spkr.rgn}};
    for (int32_t i = 0; i <= NFace; ++i)
        held.emplace_back("face " + std::to_string(i), Face[i].rgn);
    for (int32_t i = 0; i <= NHole; ++i)
        held.emplace_back("hole " + std::to_string(i), Hole[i].rgn);
    for (int32_t i = 0; i <= NObjt; ++i)
        held.emplace_back("object " + std::to_string(i), Objt[i].rgn);
    for (int32_t i = 0; i <= NLin_; ++i)
        held.emplace_back("line " + std::to_string(i), Lin_[i].rgn);
    for (int32_t i = 0; i <= NPlin; ++i)
        held.emplace_back("polyline " + std::to_string(i), Plin[i].rgn);
    // 14 words: the reserved record, then each table's count plus its record 0, for 2 faces, 2
    // holes, 1 object, 2 lines and 1 polyline. It keeps the loop below from passing over empty
    // tables, and must be changed together with BuildRichDocument.
    ASSERT_EQ(held.size(), 1u + 3 + 3 + 2 + 3 + 2);
    for (const auto &[what, rgn] : held)
        EXPECT_NE(rgn, live) << what;
    ASSERT_EQ(DoOpenBytes(valid, "/again.qrv"), 1) << ProjectFile_LastError();
    EXPECT_TRUE(RgnHandleLive(live));
    DisposeRgnHandle(live);
}

// Values a reader may never leave in the model, whatever the file held.
void expectSane() {
    // A NaN in z fails as well, because its comparison with the limit is false. A failed ASSERT
    // leaves this function only; the fuzz loop continues with the next file.
    for (int32_t i = 0; i <= NPunt; ++i)
        ASSERT_TRUE(std::isfinite(PtWd[std::size_t(i)].x) &&
                    std::fabs(PtWd[std::size_t(i)].z) <= kMaxCoordinate);
    for (int32_t f = 1; f <= NFace; ++f) {
        // The count is checked before the loop below uses it to index the vertex list.
        ASSERT_LE(Face[f].vertices[0], kFaceMaxVertices);
        for (int k = 1; k <= Face[f].vertices[0]; ++k)
            ASSERT_LE(Face[f].vertices[k], NPunt);
        for (int k = 1; k <= Face[f].holes[0]; ++k)
            ASSERT_TRUE(Face[f].holes[k] >= 1 && Face[f].holes[k] <= NHole);
    }
    for (int32_t m = 1; m <= NMini; ++m)
        ASSERT_TRUE(Mini[m].n1 <= NPunt && Mini[m].n4 <= NPunt);
    for (int32_t g = 1; g <= NGrup; ++g)
        for (int32_t k = 0; k < Grup[g].count; ++k)
            ASSERT_GE(GrupMembers(g)[k].num, 1);
    ASSERT_TRUE(NCamr >= 0 && NCamr <= kCamrMax);
    // A negative FaceMaskDim means there are no grids to compare. Otherwise Lux0 has two values
    // per face cell and per mini-face, plus one: with 24 cells and 10 mini-faces, 2 * 34 + 1 = 69.
    // The sum is made in 64 bits so that a huge dimension cannot wrap round to a matching size.
    ASSERT_TRUE(FaceMaskDim < 0 || int64_t(Lux0.size()) == 2 * (int64_t(FaceMaskDim) + NMini) + 1);
    ASSERT_TRUE(std::isfinite(Saturation) && Saturation >= 1);
}

// Mutated valid files, a fixed seed: flipped bytes, overwritten words, cuts and insertions, in
// the header, counts, settings, records and blocks, of files in both byte orders. Run longer by
// hand with QRV_FUZZ_ITERATIONS (and another QRV_FUZZ_SEED).
TEST_F(HostileFileTest, FuzzedFilesNeverCrashTheReader) {
    // A smaller valid file than the fixture's: without rays, so each run is quick.
    ResetAllModelState();
    BuildRichDocument();
    // The rays lie at the end of the file, so dropping them leaves the element tables where the
    // fixture's `span` says they are.
    BPath_Free();
    // Seeds in both byte orders, so the conversions are fuzzed too.
    const Bytes seeds[2] = {Document(), otherorder::Convert(Document())};
    ResetAllModelState();

    int iterations = 400;
    if (const char *n = std::getenv("QRV_FUZZ_ITERATIONS")) iterations = std::atoi(n);
    unsigned seedValue = 20240917u;
    if (const char *n = std::getenv("QRV_FUZZ_SEED")) seedValue = unsigned(std::strtoul(n, nullptr, 10));
    // One generator serves the whole run, so an iteration depends on all those before it. To
    // repeat a failure, use the same seed and at least as many iterations.
    std::mt19937 random(seedValue);
    // Places worth hitting: the counts, the settings' counts and the tables.
    const std::size_t hot[] = {256,        296,         58668,      93056,      90796,
                               span.faces, span.holes,  span.sorgs, span.objts, span.minis,
                               span.lines, span.plines, span.groups};
    int loaded = 0;
    for (int it = 0; it < iterations; ++it) {
        // Even iterations take the current byte order, odd ones the other, so the default 400 give
        // 200 of each.
        Bytes b = seeds[it % 2];
        const int edits = 1 + int(random() % 4);
        // A cut at offset 0 leaves an empty file, and the remainder by b.size() in the next edit
        // would then divide by zero.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            // About half the edits land within 1200 bytes after one of the hot places, the rest
            // anywhere. Evenly spread edits would seldom hit a count.
            const std::size_t at =
                random() % 2 ? hot[random() % std::size(hot)] + random() % 1200 : random() % b.size();
            // Put writes 4 bytes, so a place too near the end is skipped, as is a hot place that
            // an earlier cut removed. A file may thus get fewer edits than drawn.
            if (at + 4 > b.size()) continue;
            switch (random() % 5) {
            case 0:
                b[at] ^= uint8_t(1u << (random() % 8));
                break;
            case 1:
                Put<uint32_t>(b, at, uint32_t(random()));
                break;
            // Adds -1, 0 or 1 to 65535 or 2147483647. The largest sum, 2147483648, does not fit in
            // 32 signed bits, so it is made in 64 bits; read back as int32_t it is the lowest
            // negative number.
            case 2:
                // Near the limits of 32 and 16 bits, and -1.
                Put<uint32_t>(b, at,
                              uint32_t(int64_t(random() % 3) - 1 + (random() % 2 ? 0x7FFFFFFF : 65535)));
                break;
            case 3:
                b.resize(at);
                break;
            default:
                // Everything behind the new byte moves by one, so all later fields are read out of
                // step, which overwriting alone never does.
                b.insert(b.begin() + std::ptrdiff_t(at), uint8_t(random()));
                break;
            }
        }
        Alerts_Reset();
        // Both outcomes are allowed: many edits hit bytes that may hold any value. Only a file
        // that opened has put values in the model, so only then are they checked.
        if (DoOpenBytes(b, "/fuzz.qrv") == 1) {
            ++loaded;
            expectSane();
        }
    }
    // Only reported, not tested, since the number depends on the seed and the iterations. A count
    // near zero would show that the edits seldom get past the first checks.
    RecordProperty("loaded", loaded);
}

} // namespace
