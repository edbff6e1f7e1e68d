// DXF line and entity readers over in-memory text: line ends, the ENTITIES marker, the LINE,
// 3DFACE and POLYLINE readers through an aiming frame, the polyline's plane frame and vertex limit,
// and damaged text that must stop the reading cleanly.
#include "exchange/dxfread.h"

#include "fGraf3D/3dSystems.h"
#include "photometry/sorg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The view is built from the string's pointer and size, so each test keeps its string in a named
// variable for as long as the text is read; a temporary would be gone before the first reader
// call.
DxfText Text(const std::string &s) {
    return DxfText{s.data(), s.size()};
}

// A luminaire record whose aiming frame is the identity, or the frame of a luminaire at the origin
// aimed down -z with X = (1, 0, 0), Y = (0, -1, 0).
SORG Frame(bool aimedDown) {
    // Value-initialised, so that fields other than the frame start at zero and not at whatever the
    // stack held.
    SORG s{};
    if (aimedDown)
        s.Bucs = Sys3D{1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, 0};
    else
        UcsToIdentity(&s.Bucs);
    return s;
}

TEST(DxfReadTest, LinesEndWithCrLfOrBoth) {
    // One of each line end: a lone CR, a lone LF, a CRLF, then a second CRLF that makes an empty
    // line. Taking CRLF as two ends would add further empty strings to the list. The final "d" has
    // no line end and must still come back as a line before the end is reported.
    const std::string text = "a\rbb\ncc\r\n\r\nd";
    DxfText t = Text(text);
    char line[kDxfLineSize];
    std::vector<std::string> got;
    while (sLineIn(&t, line) != kDxfTextEnd)
        got.push_back(line);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "bb", "cc", "", "d"}));
    EXPECT_EQ(t.length, 0u);

    // 300 characters exceed the line limit: the call reports the cut and keeps the first
    // kDxfLineMax characters, and the following call must start at "next", not at the leftover
    // x's.
    const std::string longLine = std::string(300, 'x') + "\nnext";
    t = Text(longLine);
    EXPECT_EQ(sLineIn(&t, line), kDxfLineCut);
    EXPECT_EQ(std::string(line), std::string(kDxfLineMax, 'x'));
    EXPECT_EQ(sLineIn(&t, line), kDxfLineTaken);
    EXPECT_STREQ(line, "next") << "the rest of a long line is dropped";
}

TEST(DxfReadTest, EntitiesMarker) {
    const std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\nLINE\r\n";
    DxfText t = Text(text);
    ASSERT_EQ(STRLook4Entities(&t), kDxfEntitiesFound);
    char name[kDxfLineSize];
    ASSERT_EQ(DxfNextEntity(&t, name), kDxfLineTaken);
    EXPECT_STREQ(name, "LINE");

    // Without the marker the search reports the end but leaves the text at its full length, so a
    // caller can still read it from the start.
    const std::string none = "0\nSECTION\n2\nHEADER\n";
    t = Text(none);
    EXPECT_EQ(STRLook4Entities(&t), kDxfTextEnd);
    EXPECT_EQ(t.length, none.size());
}

TEST(DxfReadTest, LineThroughTheAimingFrameLeavesTheNextEntity) {
    // The text starts after the entity's name, as the readers expect it. Group 8 has to be
    // skipped, and blanks before a group code are allowed.
    const std::string text =
        " 8\nLAYER\n 10\n1\n 20\n2.5\n 30\n-3\n 11\n4\n 21\n5\n 31\n6\n 62\n3\n  0\nEOF\n";
    DxfText t = Text(text);
    const SORG s = Frame(true);
    float v[6];
    int32_t colour = 0;
    ASSERT_EQ(STRLoadLine4Sorg(&t, &s, v, &colour), kDxfEntityEnd);
    // The frame's Y and Z axes are -y and -z, so (1, 2.5, -3) becomes (1, -2.5, 3) and (4, 5, 6)
    // becomes (4, -5, -6).
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{1, -2.5f, 3, 4, -5, -6}));
    EXPECT_EQ(colour, 3);
    // The reader stopped at the 0 group without consuming it, so the next entity's name is still
    // there to read.
    char name[kDxfLineSize];
    ASSERT_EQ(DxfNextEntity(&t, name), kDxfLineTaken);
    EXPECT_STREQ(name, "EOF");
}

TEST(DxfReadTest, ATriangleFaceRepeatsItsThirdCorner) {
    // Groups 13, 23 and 33 are absent, so the fourth corner, v[9] to v[11], must be filled from
    // the third, (10, 10, 0).
    const std::string text = "10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n12\n10\n22\n10\n32\n0\n0\nSEQEND\n";
    DxfText t = Text(text);
    const SORG s = Frame(false);
    float v[12];
    int32_t colour = 0;
    ASSERT_EQ(STRLoad3DFace4Sorg(&t, &s, v, &colour), kDxfEntityEnd);
    EXPECT_EQ(std::vector<float>(v + 6, v + 12), (std::vector<float>{10, 10, 0, 10, 10, 0}));
}

std::string Vertex(float x, float y, float z) {
    return "0\nVERTEX\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n" +
           std::to_string(z) + "\n";
}

TEST(DxfReadTest, PolylineFlagsMeshesAndThePlaneFrame) {
    const SORG s = Frame(false);
    Point3D out[kDxfPolyPoints];
    // Shared by all the cases, so each call has to set its results afresh: the open polyline
    // expects closed to be 0 right after a case that left it at 1.
    int32_t last = 0, closed = 0, mesh = 0, colour = 0;
    const struct {
        const char *what;
        std::string header;
        // Group 70 is a set of bits: 1 closed, 8 a 3D polyline, 16 a mesh, so 9 is a closed 3D
        // polyline. For the mesh, the expected 3 is the group 71 count, and last is -1 because no
        // vertex is loaded.
        int32_t closed, mesh, last;
    } cases[] = {
        {"closed", "70\n1\n", 1, 0, 2},
        {"open 3D polyline", "70\n8\n", 0, 0, 2},
        {"closed 3D polyline", "70\n9\n", 1, 0, 2},
        {"mesh", "70\n16\n71\n3\n72\n2\n", 0, 3, -1},
    };
    for (const auto &c : cases) {
        const std::string text =
            c.header + Vertex(1, 2, 3) + Vertex(4, 5, 6) + Vertex(7, 8, 9) + "0\nSEQEND\n0\nEOF\n";
        DxfText t = Text(text);
        ASSERT_EQ(STRLoadPLine4Sorg(&t, &s, out, &last, &closed, &mesh, &colour), kDxfEntityEnd) << c.what;
        EXPECT_EQ(closed, c.closed) << c.what;
        EXPECT_EQ(mesh, c.mesh) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
        char name[kDxfLineSize];
        ASSERT_EQ(DxfNextEntity(&t, name), kDxfLineTaken);
        EXPECT_STREQ(name, c.mesh ? "VERTEX" : "EOF")
            << c.what << ": a mesh leaves its vertices to the caller";
    }

    // Extrusion direction -z: the plane frame's X axis is -x (the DXF arbitrary-axis rule).
    const std::string flipped = "210\n0\n220\n0\n230\n-1\n" + Vertex(1, 2, 3) + "0\nSEQEND\n0\nEOF\n";
    // With the normal (0, 0, -1) the rule gives X = (0, 1, 0) x normal = (-1, 0, 0) and Y = normal
    // x X = (0, 1, 0), so (1, 2, 3) lands at (-1, 2, -3).
    DxfText t = Text(flipped);
    ASSERT_EQ(STRLoadPLine4Sorg(&t, &s, out, &last, &closed, &mesh, &colour), kDxfEntityEnd);
    ASSERT_EQ(last, 0);
    EXPECT_FLOAT_EQ(out[0].x, -1);
    EXPECT_FLOAT_EQ(out[0].y, 2);
    EXPECT_FLOAT_EQ(out[0].z, -3);
}

TEST(DxfReadTest, APolylineKeepsItsFirstHundredVerticesAndTheLast) {
    std::string text = "70\n0\n";
    // Each x equals the vertex's index, so the slots show which vertices survived: 0 to 99 stay in
    // place, slot 100 holds vertex 149, and 100 to 148 are dropped.
    for (int k = 0; k < 150; ++k)
        text += Vertex(float(k), 0, 0);
    text += "0\nSEQEND\n";
    DxfText t = Text(text);
    const SORG s = Frame(false);
    Point3D out[kDxfPolyPoints];
    int32_t last = 0, closed = 0, mesh = 0, colour = 0;
    ASSERT_EQ(STRLoadPLine4Sorg(&t, &s, out, &last, &closed, &mesh, &colour), kDxfTextEnd)
        << "SEQEND's pairs end with the text";
    EXPECT_EQ(last, kDxfPolyMaxIndex);
    EXPECT_EQ(out[99].x, 99);
    EXPECT_EQ(out[100].x, 149);
}

TEST(DxfReadTest, DamagedValuesStopTheReading) {
    const SORG s = Frame(false);
    // The damaged rows go on to a following entity, so a reader that ignored the bad value would
    // return kDxfEntityEnd and fail the check. 2e6 is a valid float but still refused for its
    // size. A text that merely stops early counts as its end, not as damage.
    const struct {
        const char *what;
        std::string text;
        int32_t want;
    } cases[] = {
        {"a coordinate that is no number", "10\nabc\n0\nEOF\n", kDxfDamaged},
        {"a number with trailing text", "10\n1.5x\n0\nEOF\n", kDxfDamaged},
        {"beyond the float range", "10\n1e999\n0\nEOF\n", kDxfDamaged},
        {"not a number", "20\nnan\n0\nEOF\n", kDxfDamaged},
        {"infinite", "20\n-inf\n0\nEOF\n", kDxfDamaged},
        {"beyond any body", "30\n2e6\n0\nEOF\n", kDxfDamaged},
        {"a group code that is no integer", "ten\n1\n0\nEOF\n", kDxfDamaged},
        {"a colour with decimals", "62\n1.5\n0\nEOF\n", kDxfDamaged},
        {"a coordinate on a line too long", "10\n" + std::string(300, '1') + "\n0\nEOF\n", kDxfDamaged},
        {"cut after a group code", "10\n1\n20\n", kDxfTextEnd},
        {"cut before the next entity", "10\n1\n20\n2\n", kDxfTextEnd},
        {"an empty text", "", kDxfTextEnd},
        {"blanks and a plus sign are fine", "  10\n  +1.5  \n0\nEOF\n", kDxfEntityEnd},
    };
    for (const auto &c : cases) {
        DxfText t = Text(c.text);
        float v[6];
        int32_t colour = 0;
        EXPECT_EQ(STRLoadLine4Sorg(&t, &s, v, &colour), c.want) << c.what;
    }
    const std::string badHeader = "70\nclosed\n0\nEOF\n";
    DxfText t = Text(badHeader);
    Point3D out[kDxfPolyPoints];
    int32_t last = 0, closed = 0, mesh = 0, colour = 0;
    EXPECT_EQ(STRLoadPLine4Sorg(&t, &s, out, &last, &closed, &mesh, &colour), kDxfDamaged);
    // The reader leaves the place and kind of the damage in the text object, so the message must
    // be built from the same object that failed.
    EXPECT_EQ(DxfDamage(t, "body.dxf").message(), "body.dxf, line 2: a value that is no whole number");

    // The damage is named with its line, whatever the line ends.
    const struct {
        std::string text;
        const char *says;
    } placed[] = {
        {"10\n1\n20\nabc\n0\nEOF\n", "body.dxf, line 4: a coordinate that is no finite number"},
        {"62\r\n1\r\nten\r\n1\r\n", "body.dxf, line 3: a group code that is no whole number"},
        {"8\rL\n62\r\n1.5\n", "body.dxf, line 4: a value that is no whole number"},
    };
    for (const auto &c : placed) {
        DxfText d = Text(c.text);
        float v[6];
        int32_t colour = 0;
        ASSERT_EQ(STRLoadLine4Sorg(&d, &s, v, &colour), kDxfDamaged) << c.says;
        // A match at position 0 checks only how the message begins, so further text after it is
        // accepted.
        EXPECT_EQ(DxfDamage(d, "body.dxf").message().rfind(c.says, 0), 0u)
            << DxfDamage(d, "body.dxf").message();
    }
}

} // namespace
