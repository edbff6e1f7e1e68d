// The DXF entity writers: the exact text of each entity, the optional groups and the in-place
// blanks of layer and linetype names.
#include "exchange/dxfwrite.h"

#include "../support/comma_locale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The text of a DXF excerpt written with "\r" for each line end, as it is written: every line
// ends with a carriage return and a line feed.
std::string crlf(const std::string &lines) {
    std::string out;
    for (const char c : lines) {
        out += c;
        // The line feed goes in only after a carriage return, so "8\r0\r" becomes "8\r\n0\r\n".
        if (c == '\r') out += '\n';
    }
    return out;
}

// Only the part goes through crlf; the text is searched as written. Write the part with bare "\r":
// one already holding "\r\n" would gain a second line feed and never match.
bool has(const std::string &text, const std::string &part) {
    return text.find(crlf(part)) != std::string::npos;
}

TEST(DxfWriteTest, ColourGroupOnlyForZeroOrMore) {
    const Point3D a{0, 0, 0}, b{1, 2, 3};
    struct Case {
        int32_t colour;
        bool written;
    } cases[] = {{-1, false}, {0, true}, {7, true}};
    for (const Case &c : cases) {
        // The writers append, so a buffer shared by the cases would let one case's colour group
        // answer for the next.
        std::string buf;
        char layer[] = "L";
        char lt[] = "BYLAYER";
        DXFLine(&buf, 1, &a, &b, c.colour, layer, lt, 0);
        EXPECT_EQ(has(buf, "  62\r" + std::to_string(c.colour) + "\r"), c.written) << c.colour;
        // The bare group code is searched too, so that for -1 a colour group with some other value
        // also fails.
        EXPECT_EQ(has(buf, "  62\r"), c.written) << c.colour;
    }
}

TEST(DxfWriteTest, BlanksOfLayerAndLinetypeBecomeUnderscoresInPlace) {
    std::string buf;
    char layer[] = "Wall 1";
    char lt[] = "DASHED 2";
    const Point3D c{0, 0, 0};
    DXFCircle(&buf, 1, &c, 5, -1, layer, lt, 0);
    // The closing group code 0 has no value yet: the name of the next entity, or the section's
    // end, supplies it. Colour -1 leaves no 62 group between the linetype and the thickness.
    EXPECT_EQ(buf,
              crlf("CIRCLE\r   8\rWall_1\r   6\rDASHED_2\r  39\r0.000000\r  10\r0.000000\r  20\r0.000000\r"
                   "  30\r0.000000\r  40\r5.000000\r   0\r"));
    // The caller's own arrays are changed, so the names must be passed in writable storage, not as
    // string literals.
    EXPECT_STREQ(layer, "Wall_1");
    EXPECT_STREQ(lt, "DASHED_2");
}

TEST(DxfWriteTest, LineWritesThicknessBeforeItsScaledEnds) {
    std::string buf;
    char layer[] = "0";
    char lt[] = "BYLAYER";
    const Point3D a{1, 2, 3}, b{4, 5, 6};
    // The scale 2 doubles the coordinates, (4, 5, 6) to (8, 10, 12), but the thickness 2 stays 2.
    // The linetype BYLAYER writes no group 6.
    DXFLine(&buf, 2, &a, &b, -1, layer, lt, 2);
    EXPECT_EQ(buf, crlf("LINE\r   8\r0\r  39\r2.000000\r  10\r2.000000\r  20\r4.000000\r  30\r6.000000\r"
                        "  11\r8.000000\r  21\r10.000000\r  31\r12.000000\r   0\r"));
}

TEST(DxfWriteTest, TriangleFaceRepeatsItsThirdCorner) {
    std::string buf;
    char layer[] = "0";
    const Point3D c[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    DXFFace(&buf, 1, 3, c, 2, layer);
    EXPECT_TRUE(has(buf, "  12\r0.000000\r  22\r1.000000\r  32\r0.000000\r  13\r0.000000\r  23\r1.000000\r"
                         "  33\r0.000000\r   0\r"));
    EXPECT_EQ(buf.rfind(crlf("3DFACE\r   8\r0\r  62\r2\r"), 0), 0u);
}

TEST(DxfWriteTest, PolylineFlagsAndEmptyPolyline) {
    char layer[] = "0";
    char lt[] = "BYLAYER";
    const Point3D p{1, 1, 1};
    // Any nonzero value closes the polyline: 5 gives the flag 9 just as 1 does, and is not added
    // into it.
    for (int32_t closed : {0, 1, 5}) {
        std::string buf;
        DXFPoly(&buf, 1, 1, &p, -1, layer, lt, 0, closed);
        // 3D polylines, so that each vertex keeps its height: 9 closed, 8 open.
        EXPECT_TRUE(has(buf, closed ? "  70\r9\r" : "  70\r8\r")) << closed;
        EXPECT_TRUE(has(buf, "VERTEX\r  10\r1.000000\r"));
    }
    std::string empty;
    // With a count of 0 the points may be null; the header, with its closed flag, and the SEQEND
    // are still written.
    DXFPoly(&empty, 1, 0, nullptr, -1, layer, lt, 0, 1);
    EXPECT_EQ(empty, crlf("POLYLINE\r   8\r0\r  66\r1\r  70\r9\r   0\rSEQEND\r   0\r"));
}

TEST(DxfWriteTest, CircleAndArcRadiiAreWrittenAtTheScale) {
    struct Case {
        float scale, radius;
        const char *written;
    };
    // For example 150 at the scale 0.01 is written as 1.5.
    const Case cases[] = {{0.01f, 150, "1.500000"}, {2.5f, 10, "25.000000"}, {1, 7, "7.000000"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.written);
        char layer[] = "0";
        char lt[] = "BYLAYER";
        const Point3D centre{100, 200, 0};
        std::string circle, arc;
        DXFCircle(&circle, c.scale, &centre, c.radius, -1, layer, lt, 0);
        DXFArc(&arc, c.scale, &centre, c.radius, 0, 90, -1, layer, lt, 0);
        EXPECT_TRUE(has(circle, std::string("  40\r") + c.written + "\r   0\r")) << circle;
        EXPECT_TRUE(has(arc, std::string("  40\r") + c.written + "\r  50\r0.000000\r  51\r90.000000\r"))
            << arc;
    }
}

TEST(DxfWriteTest, EveryLineEndsWithCarriageReturnAndLineFeed) {
    std::string buf;
    char layer[] = "0";
    char lt[] = "BYLAYER";
    const Point3D p[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 2}};
    DXFPoly(&buf, 1, 3, p, 1, layer, lt, 0, 1);
    DXFFace(&buf, 1, 3, p, 1, layer);
    DXFText(&buf, 1, p, "a", 1, kDxfAlignTop, layer, 1, 0, 1, 0);
    // The head and tail are joined on so that their line ends are checked along with the
    // entities'.
    buf = DxfSectionHead(1.0f) + buf + kDxfSectionTail;
    for (std::size_t k = 0; k < buf.size(); ++k) {
        if (buf[k] == '\r') {
            // For a carriage return in last place, k + 1 is the string's terminating null, so the
            // check fails without reading past the end.
            EXPECT_EQ(buf[k + 1], '\n') << k;
        }
        if (buf[k] == '\n') {
            EXPECT_EQ(buf[k - 1], '\r') << k;
        }
    }
    EXPECT_EQ(buf.substr(buf.size() - 5), "EOF\r\n");
}

TEST(DxfWriteTest, TextScalesPositionAndHeightButNotAngles) {
    std::string buf;
    char layer[] = "0";
    const Point3D p{1, 2, 0};
    // Position (1, 2) and height 5 double to (2, 4) and 10, while the angle 90 and the width
    // factor 0.8 stay. The position is written twice, in the 11 and the 10 groups, and a slant of
    // 0 comes out as 0.000001. Group codes are padded less than in the other entities, so a search
    // for 62 after two blanks misses a text's colour.
    DXFText(&buf, 2, &p, "12", 3, kDxfAlignCentre, layer, 5, 90, 0.8f, 0);
    EXPECT_EQ(buf,
              crlf("TEXT\r 8\r0\r 6\rCONTINUOUS\r 62\r3\r 72\r1\r 73\r2\r 11\r2.000000\r 21\r4.000000\r"
                   " 31\r0.000000\r 10\r2.000000\r 20\r4.000000\r 30\r0.000000\r 40\r10.000000\r  1\r12\r"
                   " 50\r90.000000\r 41\r0.800000\r 51\r0.000001\r 0\r"));
}

TEST(DxfWriteTest, TextLineBreaksCannotSplitTheEntity) {
    std::string buf;
    char layer[] = "0";
    const Point3D p{0, 0, 0};
    // Each break becomes one blank. Left in, the first would end the text's value at "a", and a
    // reader would take "b" for a group code.
    DXFText(&buf, 1, &p, "a\rb\nc", -1, kDxfAlignLeft, layer, 1, 0, 1, 0);
    EXPECT_TRUE(has(buf, "  1\ra b c\r 50\r"));
}

TEST(DxfWriteTest, NumbersKeepThePointUnderACommaLocale) {
    CommaLocale comma;
    if (!comma.enter()) GTEST_SKIP() << comma.why();
    std::string buf;
    const Point3D p{1.5f, 0, 0};
    DXFPolyVertex(&buf, 1, &p);
    // The comma locale is left before the comparison, so that a failing check is reported under
    // the usual one.
    comma.leave();
    EXPECT_EQ(buf, crlf("VERTEX\r  10\r1.500000\r  20\r0.000000\r  30\r0.000000\r   0\r"));
}

} // namespace
