// DXF import: each entity reader on small hand-written texts, the DXF rules the readers follow
// (extrusion directions, the closed flag, CR LF line ends), the bounds on names, texts and mesh
// sizes, hostile texts, the one-object gathering, the round trip through the export and files
// written by another program (ezdxf).
#include "exchange/dxfimport.h"

#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"
#include "../support/test_tempdir.h"
#include "ezdxf_reader.h"

#include "exchange/dxfexport.h"
#include "exchange/importdispatch.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace {

class DxfImportTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        DXFsca = 1;
        PolygonEdgeNum = 36;
    }

    // Writes text (lines joined by line ends) into a file and imports it.
    int32_t ImportLines(const std::vector<std::string> &lines, bool oneObject = false,
                        const char *eol = "\n") {
        std::string text;
        for (const std::string &l : lines)
            text += l + eol;
        return ImportText(text, oneObject);
    }
    int32_t ImportText(const std::string &text, bool oneObject = false) {
        const std::filesystem::path file = dir.path() / "in.dxf";
        std::ofstream(file, std::ios::binary) << text;
        summary = ImportSummary{};
        return ImportFile(file.string(), kKindDXF, oneObject, nullptr, &summary);
    }

    // The entities section around the given lines.
    static std::vector<std::string> Section(std::vector<std::string> body) {
        std::vector<std::string> all = {"0", "SECTION", "2", "ENTITIES"};
        all.insert(all.end(), body.begin(), body.end());
        all.insert(all.end(), {"0", "ENDSEC", "0", "EOF"});
        return all;
    }

    static std::vector<std::string> Line(float x0, float y0, float x1, float y1,
                                         const char *layer = nullptr) {
        std::vector<std::string> l = {"0", "LINE"};
        if (layer) l.insert(l.end(), {"8", layer});
        l.insert(l.end(), {"10", std::to_string(x0), "20", std::to_string(y0), "30", "0", "11",
                           std::to_string(x1), "21", std::to_string(y1), "31", "0"});
        return l;
    }

    static std::vector<std::string> Face3D(const char *layer, float z) {
        const std::string Z = std::to_string(z);
        return {"0",  "3DFACE", "8",  layer, "10", "0",   "20", "0", "30", Z,   "11", "100", "21", "0",
                "31", Z,        "12", "100", "22", "100", "32", Z,   "13", "0", "23", "100", "33", Z};
    }

    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto &p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    static Point3D V(const uint16_t *list, int k) { return P(list[k]); }

    ImportSummary summary;
    TestDir dir{"dxfimport"};
};

TEST_F(DxfImportTest, LinesTakeTheirLayerAndColour) {
    std::strcpy(LyerName[1], "WALLS");
    const int32_t layers = NLyer;
    ASSERT_EQ(ImportLines(Section(Join({Line(0, 0, 100, 0, "WALLS"),
                                        Line(0, 0, 0, 50),
                                        {"0", "LINE", "62", "5", "10", "1", "20", "2", "30", "3"},
                                        Line(0, 0, 10, 0, "Kitchen"),
                                        Line(0, 0, 20, 0, "walls")}))),
              kImportDone);
    ASSERT_EQ(NLin_, 5);
    EXPECT_EQ(summary.lines, 5);
    // Names keep their letters as written and are compared exactly: WALLS in the file is the
    // model's layer WALLS, walls another layer, and Kitchen a new layer of that name.
    EXPECT_EQ(Lin_[1].layer, 1);
    EXPECT_EQ(Lin_[2].layer, layers); // no group 8: the layer with the empty name
    EXPECT_STREQ(LyerName[Lin_[2].layer], "");
    EXPECT_EQ(Lin_[3].layer, layers);
    EXPECT_STREQ(LyerName[Lin_[4].layer], "Kitchen");
    EXPECT_EQ(Lin_[4].layer, layers + 1);
    EXPECT_STREQ(LyerName[Lin_[5].layer], "walls");
    EXPECT_EQ(Lin_[5].layer, layers + 2);
    EXPECT_EQ(NLyer, layers + 3);
    EXPECT_EQ(Lin_[1].col, Lin_[0].col); // no colour and no layer table: a new line's colour
    EXPECT_EQ(Lin_[3].col, 5);
    EXPECT_TRUE(Near(P(Lin_[1].n1), Point3D{100, 0, 0}));
    EXPECT_TRUE(Near(P(Lin_[3].n0), Point3D{1, 2, 3}));
}

TEST_F(DxfImportTest, ArcsAndCircles) {
    PolygonEdgeNum = 36;
    ASSERT_EQ(ImportLines(Section({"0",   "ARC", "10", "0", "20",  "0",  "30", "0",  "40", "100", "50",
                                   "300", "51",  "30", "0", "ARC", "40", "10", "50", "0",  "51",  "90"})),
              kImportDone);
    ASSERT_EQ(NPlin, 2);
    // From 300 to 30 degrees: a sweep of 90 starting at 300.
    EXPECT_FLOAT_EQ(Plin[1].ang, 90.0f);
    EXPECT_TRUE(Near(V(Plin[1].vertices, 2), Point3D{50, -86.6025f, 0}, 1e-3f));
    EXPECT_TRUE(Near(V(Plin[1].vertices, 38), Point3D{86.6025f, 50, 0}, 1e-3f));
    // 0 to 90 with 36 edges: centre, 37 arc points, centre.
    EXPECT_EQ(Plin[2].vertices[0], 39);
    EXPECT_FLOAT_EQ(Plin[2].rx, 10.0f);

    PolygonEdgeNum = 92;
    ASSERT_EQ(ImportLines(Section({"0", "CIRCLE", "10", "5", "20", "5", "30", "0", "40", "2"})), kImportDone);
    EXPECT_EQ(Plin[3].vertices[0], 95);
    EXPECT_FLOAT_EQ(Plin[3].ang, 360.0f);
}

// An arc runs counter-clockwise from its start angle to its end angle; an end equal to the start
// is a full turn. Each arc's first, middle and last points against the angles worked by hand.
TEST_F(DxfImportTest, ArcSweepsFullTurnRightAnglesAndAcrossZero) {
    PolygonEdgeNum = 36;
    const struct {
        const char *start, *end;
        float sweep, first, middle, last; // degrees
    } cases[] = {
        {"30", "30", 360, 30, 210, 30},   // the same angle: a full turn
        {"0", "90", 90, 0, 45, 90},       // a quarter
        {"90", "0", 270, 90, 225, 360},   // three quarters, through 180
        {"350", "10", 20, 350, 360, 370}, // across 0 degrees
        {"-90", "450", 180, -90, 0, 90},  // angles beyond a turn
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + c.end);
        ResetAllModelState();
        ASSERT_EQ(ImportLines(Section({"0", "ARC", "10", "100", "20", "50", "30", "5", "40", "20", "50", c.start,
                                       "51", c.end})),
                  kImportDone);
        ASSERT_EQ(NPlin, 1);
        const PLIN &arc = Plin[1];
        EXPECT_FLOAT_EQ(arc.ang, c.sweep);
        ASSERT_EQ(arc.vertices[0], 39); // centre, 37 points, centre
        EXPECT_TRUE(Near(V(arc.vertices, 1), Point3D{100, 50, 5}));
        EXPECT_TRUE(Near(V(arc.vertices, 39), Point3D{100, 50, 5}));
        const auto on = [](float degrees) {
            const double t = degrees * M_PI / 180.0;
            return Point3D{float(100 + 20 * std::cos(t)), float(50 + 20 * std::sin(t)), 5};
        };
        EXPECT_TRUE(Near(V(arc.vertices, 2), on(c.first), 1e-3f));
        EXPECT_TRUE(Near(V(arc.vertices, 20), on(c.middle), 1e-3f));
        EXPECT_TRUE(Near(V(arc.vertices, 38), on(c.last), 1e-3f));
    }
}

// Every corner of a 3D face keeps its own height (groups 30, 31, 32 and 33).
TEST_F(DxfImportTest, A3DFaceKeepsTheHeightOfEachCorner) {
    // A tilted plane z = 10 + 0.1 x + 0.2 y.
    ASSERT_EQ(ImportLines(Section({"0",  "3DFACE", "8",  "roof", "10", "0",   "20", "0",   "30", "10",
                                   "11", "100",    "21", "0",    "31", "20",  "12", "100", "22", "100",
                                   "32", "40",     "13", "0",    "23", "100", "33", "30"})),
              kImportDone);
    ASSERT_EQ(NObjt, 1);
    const MINI &m = Mini[Objt[1].mini];
    ASSERT_EQ(m.n0, 4);
    EXPECT_TRUE(Near(P(m.n1), Point3D{0, 0, 10}));
    EXPECT_TRUE(Near(P(m.n2), Point3D{100, 0, 20}));
    EXPECT_TRUE(Near(P(m.n3), Point3D{100, 100, 40}));
    EXPECT_TRUE(Near(P(m.n4), Point3D{0, 100, 30}));
    EXPECT_FLOAT_EQ(Objt[1].sizeZ, 30.0f);
}

TEST_F(DxfImportTest, ExtrusionFollowsTheArbitraryAxisRule) {
    // Extrusion (0, 0, -1): the entity's X axis is (-1, 0, 0), so x is mirrored, never kept.
    ASSERT_EQ(ImportLines(Section({"0",      "CIRCLE", "10",  "10",  "20",  "5",   "30",  "0",     "40",
                                   "1",      "210",    "0",   "220", "0",   "230", "-1",  "0",     "POLYLINE",
                                   "70",     "0",      "210", "0",   "220", "0",   "230", "-1",    "0",
                                   "VERTEX", "10",     "10",  "20",  "5",   "30",  "0",   "0",     "VERTEX",
                                   "10",     "20",     "20",  "5",   "30",  "0",   "0",   "SEQEND"})),
              kImportDone);
    ASSERT_EQ(NPlin, 2);
    EXPECT_TRUE(Near(V(Plin[1].vertices, 1), Point3D{-10, 5, 0}));
    EXPECT_TRUE(Near(V(Plin[2].vertices, 1), Point3D{-10, 5, 0}));
    EXPECT_TRUE(Near(V(Plin[2].vertices, 2), Point3D{-20, 5, 0}));
    // An ARC in the plane x = 0 (extrusion (1, 0, 0)): its points have x 0 and y, z on the circle.
    ASSERT_EQ(ImportLines(Section({"0",  "ARC", "10", "0",  "20",  "0", "30",  "0", "40",  "10",
                                   "50", "0",   "51", "90", "210", "1", "220", "0", "230", "0"})),
              kImportDone);
    const PLIN &arc = Plin[3];
    for (int k = 1; k <= arc.vertices[0]; ++k)
        EXPECT_NEAR(V(arc.vertices, k).x, 0.0f, 1e-4f);
    EXPECT_TRUE(Near(V(arc.vertices, 2), Point3D{0, 10, 0}, 1e-3f));
    EXPECT_TRUE(Near(V(arc.vertices, 38), Point3D{0, 0, 10}, 1e-3f));
}

TEST_F(DxfImportTest, OnlyTheClosedBitClosesAPolyline) {
    auto poly = [](std::vector<std::string> header) {
        std::vector<std::string> l = {"0", "POLYLINE"};
        l.insert(l.end(), header.begin(), header.end());
        for (const char *xy : {"0 0", "100 0", "100 100"}) {
            std::istringstream in(xy);
            std::string x, y;
            in >> x >> y;
            l.insert(l.end(), {"0", "VERTEX", "10", x, "20", y, "30", "0"});
        }
        l.insert(l.end(), {"0", "SEQEND"});
        return l;
    };
    ASSERT_EQ(ImportLines(Section(Join(
                  {poly({}), poly({"70", "8"}), poly({"70", "0"}), poly({"70", "1"}), poly({"70", "9"})}))),
              kImportDone);
    EXPECT_EQ(NPlin, 3); // no flag, a 3D polyline, flag 0: open
    EXPECT_EQ(NFace, 2); // flags 1 and 9
    EXPECT_EQ(summary.faces, 2);
    EXPECT_EQ(summary.lines, 3);
}

TEST_F(DxfImportTest, PolylineVerticesRepeatedOrBeyondTheLimitAreDropped) {
    std::vector<std::string> l = {"0", "POLYLINE", "70", "0"};
    for (int k = 0; k < 400; ++k) {
        const std::string x = std::to_string(k / 2 * 10); // each point twice in a row
        l.insert(l.end(), {"0", "VERTEX", "10", x, "20", "0"});
    }
    l.insert(l.end(), {"0", "VERTEX", "10", "0", "20", "0", "0", "SEQEND"});
    ASSERT_EQ(ImportLines(Section(l)), kImportDone);
    ASSERT_EQ(NPlin, 1);
    // 200 distinct points, each twice in a row: the first 95 are kept.
    EXPECT_EQ(Plin[1].vertices[0], 95);
    EXPECT_TRUE(Near(V(Plin[1].vertices, 95), Point3D{940, 0, 0}));
}

TEST_F(DxfImportTest, RunsOf3DFacesBecomeOneObjectPerLayer) {
    ASSERT_EQ(ImportLines(Section(Join({Face3D("a", 0), Face3D("a", 50), Face3D("a", 100), Face3D("b", 0),
                                        Face3D("b", 10), Line(0, 0, 1, 1)}))),
              kImportDone);
    ASSERT_EQ(NObjt, 2);
    EXPECT_EQ(summary.objects, 2);
    EXPECT_EQ(Objt[1].mend - Objt[1].mini + 1, 3);
    EXPECT_EQ(Objt[2].mend - Objt[2].mini + 1, 2);
    EXPECT_EQ(Objt[1].type, kObjtFree);
    EXPECT_FLOAT_EQ(Objt[1].sizeX, 100.0f);
    EXPECT_FLOAT_EQ(Objt[1].sizeZ, 100.0f);
    EXPECT_FLOAT_EQ(Objt[2].sizeZ, 10.0f);
    EXPECT_STREQ(LyerName[Objt[2].layer], "b");
    for (int32_t m = Objt[2].mini; m <= Objt[2].mend; ++m)
        EXPECT_EQ(Mini[m].ownN, 2);
    EXPECT_EQ(NLin_, 1); // the entity after the run is read by the driver
}

TEST_F(DxfImportTest, TrianglesDegenerateFacesAndUnnamedLayers) {
    ASSERT_EQ(
        ImportLines(Section(
            {"0", "3DFACE", "62", "5",  "10", "0",  "20", "0",  "11", "10", "21",
             "0", "12",     "0",  "22", "10", "13", "0",  "23", "10", // the fourth corner repeats the third
             "0", "3DFACE", "62", "5",  "10", "0",  "20", "0",  "11", "10", "21",
             "0", "12",     "20", "22", "0"})), // three corners on a line: no plane, dropped
        kImportDone);
    ASSERT_EQ(NObjt, 1);
    EXPECT_EQ(Objt[1].mend, Objt[1].mini);
    EXPECT_EQ(Mini[Objt[1].mini].n0, 3);
    EXPECT_EQ(Mini[Objt[1].mini].n4, Mini[Objt[1].mini].n3);
    EXPECT_STREQ(LyerName[Objt[1].layer], "5"); // no layer: named after its colour
    // A run whose only face has no plane makes no object.
    ResetAllModelState();
    ASSERT_EQ(ImportLines(Section({"0", "3DFACE", "10", "0", "11", "1", "12", "2"})), kImportDone);
    EXPECT_EQ(NObjt, 0);
    EXPECT_EQ(NMini, 0);
}

TEST_F(DxfImportTest, PolygonMeshIsAFreeMeshObject) {
    std::vector<std::string> l = {"0", "POLYLINE", "8", "m", "62", "3", "70", "16", "71", "3", "72", "4"};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            l.insert(l.end(), {"0", "VERTEX", "10", std::to_string(c * 50), "20", std::to_string(r * 50),
                               "30", std::to_string(r * c)});
    l.insert(l.end(), {"0", "SEQEND"});
    ASSERT_EQ(ImportLines(Section(l)), kImportDone);
    ASSERT_EQ(NObjt, 1);
    const OBJT &o = Objt[1];
    EXPECT_EQ(o.type, kObjtFreeMesh);
    EXPECT_EQ(o.nz, 3);
    EXPECT_EQ(o.nxy, 4);
    EXPECT_EQ(o.mend - o.mini + 1, 6);
    EXPECT_EQ(o.cUP, 3);
    EXPECT_FLOAT_EQ(o.sizeX, 150.0f);
    EXPECT_EQ(o.g0, 37);
    EXPECT_EQ(NFace + NPlin, 0);
}

TEST_F(DxfImportTest, MeshSizesOutOfRangeAreRefused) {
    for (const auto &[m, n] : std::vector<std::pair<const char *, const char *>>{
             {"-3", "4"}, {"0", "4"}, {"70000", "70000"}, {"65535", "2"}, {"2147483647", "2147483647"}}) {
        const int32_t faces = NObjt;
        EXPECT_EQ(ImportLines(Section({"0", "POLYLINE", "70", "16", "71", m, "72", n, "0", "VERTEX", "10",
                                       "0", "0", "SEQEND"})),
                  kImportFailed)
            << m << " x " << n;
        EXPECT_EQ(NObjt, faces);
        EXPECT_NE(summary.why.find("polygon mesh"), std::string::npos) << summary.why;
    }
}

TEST_F(DxfImportTest, NamesAreBounded) {
    const std::string longName(300, 'L');
    ASSERT_EQ(ImportLines(Section(Line(0, 0, 1, 0, longName.c_str()))), kImportDone);
    EXPECT_EQ(std::string(LyerName[Lin_[1].layer]), std::string(63, 'L'));
}

TEST_F(DxfImportTest, CrLfLineEndsReadAsOneLineEnd) {
    ASSERT_EQ(ImportLines(Section(Join({Line(0, 0, 100, 0), Line(0, 0, 0, 100)})), false, "\r\n"),
              kImportDone);
    EXPECT_EQ(NLin_, 2);
    EXPECT_TRUE(Near(P(Lin_[2].n1), Point3D{0, 100, 0}));
}

TEST_F(DxfImportTest, ScaleAndUserFrame) {
    DXFsca = 0.01f; // the drawing in metres
    UcsToIdentity(&World);
    World.OX = 1000;
    ASSERT_EQ(ImportLines(Section(Line(0, 0, 2.5f, 0))), kImportDone);
    EXPECT_TRUE(Near(P(Lin_[1].n0), Point3D{1000, 0, 0}));
    EXPECT_TRUE(Near(P(Lin_[1].n1), Point3D{1250, 0, 0}));
}

TEST_F(DxfImportTest, WithoutEntitiesNothingChanges) {
    MakeLine(Pt(0, 0, 0), Pt(1, 0, 0));
    EXPECT_EQ(ImportLines({"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "EOF"}), kImportNoEntities);
    EXPECT_EQ(NLin_, 1);
    EXPECT_EQ(UndoSnapshotCount(), 0);
}

TEST_F(DxfImportTest, HostileTexts) {
    static const char kWithZero[] = "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\0\n0\nEOF\n";
    struct Case {
        const char *name;
        std::string text;
        int32_t status;
        int32_t lines; // lines in the model afterwards
    } cases[] = {
        // Cut short: what was read stays, and the import says the file is incomplete.
        {"truncated inside an entity", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nLINE\n10\n5\n20",
         kImportIncomplete, 1},
        {"no end at all", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2", kImportIncomplete, 0},
        {"cut after the entities", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nENDSEC\n",
         kImportIncomplete, 1},
        {"cut inside its end marker", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nENDSEC\n0\nEO",
         kImportIncomplete, 1},
        {"whole, the marker in lower case and blanks after it",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nENDSEC\n  0\r\neof  \r\n\n", kImportDone, 1},
        // The drawing ends at its end marker: nothing after it is read.
        {"one stray line after its end marker", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nEOF\nx",
         kImportDone, 1},
        {"a second drawing after its end marker",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\r\n0\nSECTION\n2\nENTITIES\n"
         "0\nLINE\n10\n5\n20\n6\n0\nENDSEC\n0\nEOF\n",
         kImportDone, 1},
        {"a damaged value after its end marker",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n0\nENDSEC\n0\nEOF\n0\nLINE\nten\n1e999\n",
         kImportDone, 1},
        {"an EOF that is a value, not the end marker",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nEOF\n10\n1\n20\n2\n0\nENDSEC\n", kImportIncomplete, 1},
        {"a coordinate that is no number", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1.0x\n0\nEOF\n",
         kImportFailed, 0},
        {"an infinite coordinate", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e999\n0\nEOF\n", kImportFailed, 0},
        {"a coordinate beyond the model", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e12\n0\nEOF\n",
         kImportFailed, 0},
        {"a group code that is no number", "0\nSECTION\n2\nENTITIES\n0\nLINE\nten\n1\n0\nEOF\n",
         kImportFailed, 0},
        {"a colour that is no whole number", "0\nSECTION\n2\nENTITIES\n0\nLINE\n62\n1.5\n0\nEOF\n",
         kImportFailed, 0},
        {"a huge radius", "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n40\n1e300\n0\nEOF\n", kImportFailed, 0},
        {"a negative radius", "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n40\n-5\n0\nEOF\n", kImportDone, 0},
        {"an over-long line",
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n" + std::string(5000, '1') + "\n0\nEOF\n", kImportFailed, 0},
        {"a binary zero after a number", std::string(kWithZero, sizeof kWithZero - 1), kImportDone, 1},
        {"a mesh shorter than its size",
         "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n70\n16\n71\n2\n72\n2\n0\nVERTEX\n10\n0\n0\nSEQEND\n0\nEOF\n",
         kImportFailed, 0},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        DXFsca = 1;
        EXPECT_EQ(ImportText(c.text), c.status) << c.name;
        EXPECT_EQ(NLin_, c.lines) << c.name;
        if (c.status == kImportFailed) {
            // "FILE, line N: what", as every reader names a fault.
            EXPECT_EQ(summary.why.rfind((dir.path() / "in.dxf").string() + ", line ", 0), 0u)
                << c.name << ": " << summary.why;
        }
        if (c.status == kImportIncomplete) {
            EXPECT_NE(summary.why.find("incomplete"), std::string::npos) << c.name;
        }
        for (int32_t p = 1; p <= NPunt; ++p)
            EXPECT_TRUE(std::isfinite(P(p).x) && std::fabs(P(p).x) <= 1e7f) << c.name;
    }
}

TEST_F(DxfImportTest, SummaryCountsWhatWasMade) {
    std::vector<std::string> body;
    for (int k = 0; k < 2; ++k) {
        const std::string z = std::to_string(k * 10);
        body = Join({body, {"0",  "POLYLINE", "70", "1",      "0",  "VERTEX", "10", "0", "20", "0",
                            "30", z,          "0",  "VERTEX", "10", "10",     "20", "0", "30", z,
                            "0",  "VERTEX",   "10", "10",     "20", "10",     "30", z,   "0",  "SEQEND"}});
    }
    body = Join({body, Face3D("f", 0), Face3D("f", 5)});
    for (int k = 0; k < 5; ++k)
        body = Join({body, Line(0, float(k), 1, float(k))});
    ASSERT_EQ(ImportLines(Section(body)), kImportDone);
    EXPECT_EQ(summary.faces, 2);
    EXPECT_EQ(summary.objects, 1);
    EXPECT_EQ(summary.lines, 5);
}

TEST_F(DxfImportTest, OneObjectKeepsFacesOfMoreCornersAndLayersInUse) {
    auto closed = [](std::vector<std::pair<int, int>> pts, const char *layer) {
        std::vector<std::string> l = {"0", "POLYLINE", "8", layer, "70", "1"};
        for (auto [x, y] : pts)
            l.insert(l.end(), {"0", "VERTEX", "10", std::to_string(x), "20", std::to_string(y)});
        l.insert(l.end(), {"0", "SEQEND"});
        return l;
    };
    const int32_t layers = NLyer;
    ASSERT_EQ(ImportLines(Section(Join({closed({{0, 0}, {10, 0}, {0, 10}}, "tri"),
                                        closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, "quad"),
                                        closed({{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}, "penta"),
                                        Line(0, 0, 5, 5, "aid")})),
                          true),
              kImportDone);
    ASSERT_EQ(NObjt, 1);
    EXPECT_EQ(Objt[1].mend - Objt[1].mini + 1, 2);
    // The pentagon is no mini-face: it stays a face, on its layer, which stays.
    ASSERT_EQ(NFace, 1);
    EXPECT_EQ(Face[1].vertices[0], 5);
    EXPECT_STREQ(LyerName[Face[1].layer], "penta");
    EXPECT_STREQ(LyerName[Lin_[1].layer], "aid");
    EXPECT_EQ(NLyer, layers + 4); // nothing lies on "quad" any more, but "penta" and "aid" follow it
    // Only faces of five or more corners: no object, every face stays.
    ResetAllModelState();
    ASSERT_EQ(ImportLines(Section(closed({{0, 0}, {10, 0}, {15, 5}, {10, 10}, {0, 10}}, "penta")), true),
              kImportDone);
    EXPECT_EQ(NObjt, 0);
    EXPECT_EQ(NFace, 1);
}

TEST_F(DxfImportTest, UnusedLayersAfterTheGatheringGo) {
    const int32_t layers = NLyer;
    ASSERT_EQ(ImportLines(Section({"0", "POLYLINE", "8",  "only", "70",     "1",  "0",  "VERTEX", "10",
                                   "0", "20",       "0",  "0",    "VERTEX", "10", "10", "20",     "0",
                                   "0", "VERTEX",   "10", "0",    "20",     "10", "0",  "SEQEND"}),
                          true),
              kImportDone);
    EXPECT_EQ(NObjt, 1);
    EXPECT_EQ(NFace, 0);
    EXPECT_EQ(NLyer, layers);
}

TEST_F(DxfImportTest, RoundTripThroughTheExport) {
    DXFsca = 0.01f;
    const int32_t f = MakeFace({Pt(0, 0, 0), Pt(400, 0, 0), Pt(400, 300, 0), Pt(0, 300, 0)});
    Face[f].colUP = 4;
    MakeFace({Pt(0, 0, 0), Pt(0, 0, 250), Pt(0, 300, 250)});
    MakeLine(Pt(10, 20, 30), Pt(40, 50, 60));
    MakePlin({Pt(0, 0, 100), Pt(50, 0, 100), Pt(50, 50, 120)});
    OBJT o = Objt[0];
    o.type = kObjtBarrel;
    o.Rx = o.Ry = 150;
    o.Rz = 0;
    o.Rd = 1;
    o.Axy = 360;
    o.sizeZ = 150;
    o.g0 = o.g1 = 50;
    ASSERT_NE(BuildAt(o, {1000, 0, 0}, {1001, 0, 0}, {1000, 1, 0}), 0);
    std::vector<Point3D> before;
    for (int32_t p = 1; p <= NPunt; ++p)
        before.push_back(P(p));
    const int32_t faces = NFace, lines = NLin_, plines = NPlin, minis = NMini;
    const std::string text = DxfModelText(0);

    ResetAllModelState();
    DXFsca = 0.01f;
    ASSERT_EQ(ImportText(text), kImportDone) << summary.why;
    EXPECT_EQ(NFace, faces);
    EXPECT_EQ(NLin_, lines);
    EXPECT_EQ(NPlin, plines);
    ASSERT_EQ(NObjt, 1);
    EXPECT_EQ(Objt[1].type, kObjtFreeMesh);
    EXPECT_EQ(Objt[1].mend - Objt[1].mini + 1, minis);
    EXPECT_EQ(Face[1].colUP, 4);
    ExpectPositions(Face[1].vertices, {{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}}, 1e-2f);
    EXPECT_TRUE(Near(P(Lin_[1].n0), Point3D{10, 20, 30}, 1e-2f));
    ExpectPositions(Plin[1].vertices, {{0, 0, 100}, {50, 0, 100}, {50, 50, 120}}, 1e-2f);
    // Every point imported was a point of the model (the object's own frame points aside).
    for (int32_t p = 1; p <= NPunt; ++p) {
        bool found = false;
        for (const Point3D &b : before)
            found = found || Near(P(p), b, 1e-2f);
        const OBJT &ob = Objt[1];
        found = found || p == ob.n0 || p == ob.n1 || p == ob.n2;
        EXPECT_TRUE(found) << Str(P(p));
    }
}

TEST_F(DxfImportTest, FilesWrittenByEzdxf) {
    SKIP_WITHOUT_EZDXF();
    const std::filesystem::path file = dir.path() / "ezdxf.dxf", script = dir.path() / "make.py";
    std::ofstream(script) << R"PY(
import sys, ezdxf
doc = ezdxf.new("R12")
msp = doc.modelspace()
msp.add_line((0, 0, 0), (100, 0, 0), dxfattribs={"layer": "Walls", "color": 3})
msp.add_circle((50, 50), 10)
msp.add_arc((0, 0), 20, 0, 90)
msp.add_polyline3d([(0, 0, 0), (10, 0, 5), (10, 10, 5)])
msp.add_polyline2d([(0, 0), (30, 0), (30, 30), (0, 30)], close=True)
msp.add_3dface([(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)])
mesh = msp.add_polymesh((3, 3))
for m in range(3):
    for n in range(3):
        mesh.set_mesh_vertex((m, n), (m * 10, n * 10, m * n))
doc.saveas(sys.argv[1])
)PY";
    ASSERT_EQ(
        std::system((ezdxf_reader::python() + " '" + script.string() + "' '" + file.string() + "'").c_str()),
        0);
    summary = ImportSummary{};
    ASSERT_EQ(ImportFile(file.string(), kKindDXF, false, nullptr, &summary), kImportDone) << summary.why;
    EXPECT_EQ(NLin_, 1);
    EXPECT_EQ(NPlin, 3); // circle, arc, open 3D polyline
    EXPECT_EQ(NFace, 1); // the closed 2D polyline
    EXPECT_EQ(NObjt, 2); // the 3D face and the mesh
    EXPECT_STREQ(LyerName[Lin_[1].layer], "Walls");
    EXPECT_EQ(Lin_[1].col, 3);
    EXPECT_TRUE(Near(P(Lin_[1].n1), Point3D{100, 0, 0}));
    ExpectPositions(Plin[3].vertices, {{0, 0, 0}, {10, 0, 5}, {10, 10, 5}});
    EXPECT_EQ(Face[1].vertices[0], 4);
    EXPECT_EQ(Objt[2].type, kObjtFreeMesh);
    EXPECT_EQ(Objt[2].mend - Objt[2].mini + 1, 4);
}

TEST_F(DxfImportTest, HeadlessRoundTripOfASample) {
    const std::filesystem::path dxf = dir.path() / "room.dxf", out = dir.path() / "room.qrv";
    const std::string cli = std::string("'") + QRV_CLI_PATH + "' ";
    ASSERT_EQ(std::system((cli + "export '" + QRV_TEST_DATA_DIR + "/scenes/room.txt' --out '" + dxf.string() +
                           "' >/dev/null 2>&1")
                              .c_str()),
              0);
    const std::string cmd = cli + "import - '" + dxf.string() + "' --save '" + out.string() + "' 2>/dev/null";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p))
        text += buf;
    EXPECT_EQ(pclose(p), 0) << text;
    EXPECT_NE(text.find("imported_faces: 7\n"), std::string::npos) << text; // six faces and the hole
    EXPECT_NE(text.find("objects: 1\n"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::exists(out));
}

// ---- The summary: what the import passed over, the drawing's unit, what it changed ----

// The text of a summary note by key, all notes of that key joined by " | ".
std::string NoteOf(const ImportSummary &s, const std::string &key) {
    std::string text;
    for (const auto &[k, t] : s.notes)
        if (k == key) text += (text.empty() ? "" : " | ") + t;
    return text;
}

std::string Fixture(const char *name) {
    return std::string(QRV_TEST_DATA_DIR) + "/exchange/" + name;
}

// The output and exit status of a command of the command-line program.
std::string CliRunOutput(const std::string &args, int *status) {
    const std::string cmd = std::string("'") + QRV_CLI_PATH + "' " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    std::string text;
    if (!p) return text;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p))
        text += buf;
    const int rc = pclose(p);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return text;
}

// The output and exit status of the command-line import of a fixture into an empty model.
std::string CliImport(const std::string &args, int *status) {
    return CliRunOutput("import - " + args, status);
}

TEST_F(DxfImportTest, EntitiesPassedOverAreNamedWithTheirCounts) {
    ASSERT_EQ(ImportFile(Fixture("passed-over.dxf"), kKindDXF, false, nullptr, &summary), kImportDone);
    EXPECT_FALSE(summary.madeSomething());
    EXPECT_EQ(NoteOf(summary, "passed_over"), "2 LWPOLYLINE, 1 INSERT");
    // A polyface mesh and a circle without a radius are named for what they are; lines are read.
    ASSERT_EQ(ImportLines(Section(
                  Join({Line(0, 0, 10, 0),
                        {"0", "POLYLINE", "70", "64", "71",     "3",  "72", "1",  "0", "VERTEX", "10",
                         "0", "20",       "0",  "0",  "VERTEX", "10", "1",  "20", "0", "0",      "SEQEND"},
                        {"0", "CIRCLE", "10", "0", "20", "0", "40", "0"},
                        {"0", "HATCH", "8", "a"},
                        {"0", "HATCH", "8", "b"}}))),
              kImportDone);
    EXPECT_EQ(NLin_, 1);
    EXPECT_EQ(NoteOf(summary, "passed_over"), "1 POLYLINE polyface mesh, 1 CIRCLE without a radius, 2 HATCH");
}

TEST_F(DxfImportTest, CommandLineSaysWhatItPassedOverAndFailsWhenNothingCameIn) {
    int status = -1;
    std::string out = CliImport("'" + Fixture("passed-over.dxf") + "'", &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("passed_over: 2 LWPOLYLINE, 1 INSERT\n"), std::string::npos) << out;
    EXPECT_NE(out.find("error: nothing was imported"), std::string::npos) << out;
    out = CliImport("'" + Fixture("room-mm.dxf") + "' --scale 10", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("imported_lines: 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("declared_unit: millimetres (0.1 cm per drawing unit)\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("warning:"), std::string::npos) << out;
}

// A DXF or PDF file beyond its importer's bound is refused before anything is read, naming its size
// and the bound; nothing changes. (The files are sparse: their size costs no disk.)
TEST_F(DxfImportTest, FilesBeyondTheBoundAreRefusedAtOnce) {
    const struct {
        const char *name;
        uint32_t kind;
        std::uintmax_t bound;
        const char *what;
    } cases[] = {{"big.dxf", kKindDXF, kImportMaxDxfBytes, "64 MB an import of a DXF drawing reads"},
                 {"big.pdf", kKindPDF, kImportMaxPdfBytes, "128 MB an import of a PDF page reads"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir.path() / c.name;
        std::ofstream(file, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n1\n0\nENDSEC\n0\nEOF\n";
        std::filesystem::resize_file(file, c.bound + 1);
        summary = ImportSummary{};
        EXPECT_EQ(ImportFile(file.string(), c.kind, false, nullptr, &summary), kImportTooLarge);
        EXPECT_NE(summary.why.find("the file is " + std::to_string(c.bound + 1) + " bytes"), std::string::npos)
            << summary.why;
        EXPECT_NE(summary.why.find(c.what), std::string::npos) << summary.why;
        EXPECT_EQ(NLin_ + NPlin + NFace, 0);
        int status = -1;
        const std::string out = CliImport("'" + file.string() + "'", &status);
        EXPECT_EQ(status, 1) << out;
        EXPECT_NE(out.find("error: " + file.string() + ": the file is " + std::to_string(c.bound + 1) +
                           " bytes"),
                  std::string::npos)
            << out;
        std::filesystem::remove(file);
    }
    // A file within the bound is not refused.
    EXPECT_EQ(ImportTooLarge(Fixture("room-mm.dxf"), kKindDXF), "");
}

TEST_F(DxfImportTest, TheDeclaredUnitIsNamedAndADifferentScaleWarned) {
    struct Case {
        float scale; // drawing units per cm
        const char *declared, *warning;
    };
    const Case cases[] = {
        {0.01f, "millimetres (0.1 cm per drawing unit)",
         "the drawing declares millimetres but the import took 100 cm per drawing unit: its sizes came in "
         "1000 "
         "times too large"},
        {10.0f, "millimetres (0.1 cm per drawing unit)", ""},
        {1000.0f, "millimetres (0.1 cm per drawing unit)",
         "the drawing declares millimetres but the import took 0.001 cm per drawing unit: its sizes came in "
         "100 "
         "times too small"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        ResetAllModelState();
        DXFsca = c.scale;
        ASSERT_EQ(ImportFile(Fixture("room-mm.dxf"), kKindDXF, false, nullptr, &summary), kImportDone);
        EXPECT_EQ(NoteOf(summary, "declared_unit"), c.declared);
        EXPECT_EQ(NoteOf(summary, "warning"), c.warning);
        ASSERT_EQ(NLin_, 1);
        EXPECT_NEAR(P(Lin_[1].n1).x, 14000.0f / c.scale, 1e-3f * 14000.0f / c.scale);
    }
    // Without $INSUNITS nothing is warned.
    ResetAllModelState();
    DXFsca = 1;
    ASSERT_EQ(ImportLines(Section(Line(0, 0, 1, 0))), kImportDone);
    EXPECT_EQ(NoteOf(summary, "declared_unit"), "none");
    EXPECT_EQ(NoteOf(summary, "scale"), "1 cm per drawing unit");
    EXPECT_EQ(NoteOf(summary, "warning"), "");
    std::vector<std::string> header = {"0",         "SECTION", "2", "HEADER", "9",
                                       "$INSUNITS", "70",      "6", "0",      "ENDSEC"};
    const std::vector<std::string> body = Section(Line(0, 0, 1, 0));
    header.insert(header.end(), body.begin(), body.end());
    ASSERT_EQ(ImportLines(header), kImportDone);
    EXPECT_EQ(NoteOf(summary, "declared_unit"), "metres (100 cm per drawing unit)");
    EXPECT_NE(NoteOf(summary, "warning").find("100 times too small"), std::string::npos);
}

// The header is read to its ENDSEC: variables whose value is a group 2 (a name, as $DIMSTYLE, or
// the word HEADER itself) before $INSUNITS end nothing; only a new section does, or the end of the
// header.
TEST_F(DxfImportTest, TheUnitIsFoundWhereverItStandsInTheHeader) {
    const std::vector<std::string> group2First = {
        "9", "$ACADVER",   "1",  "AC1024",   "9", "$DIMSTYLE",    "2",  "Standard",
        "9", "$TEXTSTYLE", "7",  "Standard", "9", "$UCSNAME",     "2",  "",
        "9", "$DIMBLK",    "1",  "",         "9", "$CMLSTYLE",    "2",  "HEADER",
        "9", "$INSUNITS",  "70", "4",        "9", "$MEASUREMENT", "70", "1"};
    const struct {
        const char *what;
        std::vector<std::string> lines;
        int32_t insunits;
    } cases[] = {
        {"group 2 variables first", Join({{"0", "SECTION", "2", "HEADER"}, group2First, {"0", "ENDSEC"}}), 4},
        {"a comment before the header",
         Join({{"999", "written by hand", "0", "SECTION", "2", "HEADER"}, group2First, {"0", "ENDSEC"}}), 4},
        {"after the header's end",
         {"0", "SECTION", "2", "HEADER", "9", "$DIMSTYLE", "2", "Standard", "0", "ENDSEC", "9", "$INSUNITS",
          "70", "4"},
         -1},
        {"a header cut short by the next section",
         {"0", "SECTION", "2", "HEADER", "9", "$DIMSTYLE", "2", "Standard", "0", "SECTION", "2", "TABLES",
          "9", "$INSUNITS", "70", "4"},
         -1},
        {"no header", {"0", "SECTION", "2", "TABLES", "9", "$INSUNITS", "70", "4", "0", "ENDSEC"}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        for (const std::string &l : c.lines)
            text += l + "\r\n";
        DxfReport report;
        DxfReadHeader(text.data(), text.size(), &report);
        EXPECT_EQ(report.insunits, c.insunits);
    }
    // Through the import: the unit is named, and a scale that disagrees is warned of.
    DXFsca = 0.01f; // metres
    ASSERT_EQ(
        ImportLines(Join(
            {{"0", "SECTION", "2", "HEADER"}, group2First, {"0", "ENDSEC"}, Section(Line(0, 0, 14000, 0))})),
        kImportDone);
    EXPECT_EQ(NoteOf(summary, "declared_unit"), "millimetres (0.1 cm per drawing unit)");
    EXPECT_NE(NoteOf(summary, "warning").find("1000 times too large"), std::string::npos)
        << NoteOf(summary, "warning");
}

// A drawing in millimetres written by another program (ezdxf, AutoCAD 2010 form, its header full
// of named styles before $INSUNITS) is read with its unit: named, and warned of when the scale taken
// is another.
TEST_F(DxfImportTest, AMillimetreDrawingOfEzdxfIsReadWithItsUnit) {
    SKIP_WITHOUT_EZDXF();
    const std::filesystem::path file = dir.path() / "mm.dxf", script = dir.path() / "mm.py";
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.new('R2010', units=4)\n"
                             "msp = doc.modelspace()\n"
                             "msp.add_line((0, 0), (14000, 0), dxfattribs={'layer': 'K\\u00fcche'})\n"
                             "msp.add_circle((5000, 4000), 500)\n"
                             "doc.saveas(sys.argv[1])\n";
    ASSERT_EQ(
        std::system((ezdxf_reader::python() + " '" + script.string() + "' '" + file.string() + "'").c_str()),
        0);
    for (const float scale : {10.0f, 0.01f}) {
        SCOPED_TRACE(scale);
        ResetAllModelState();
        DXFsca = scale;
        summary = ImportSummary{};
        ASSERT_EQ(ImportFile(file.string(), kKindDXF, false, nullptr, &summary), kImportDone) << summary.why;
        EXPECT_EQ(NoteOf(summary, "declared_unit"), "millimetres (0.1 cm per drawing unit)");
        EXPECT_EQ(NoteOf(summary, "warning").empty(), scale == 10.0f) << NoteOf(summary, "warning");
        ASSERT_EQ(NLin_, 1);
        EXPECT_NEAR(P(Lin_[1].n1).x, 14000.0f / scale, 1e-3f * 14000.0f / scale);
        EXPECT_STREQ(LyerName[Lin_[1].layer], "K\x9f"
                                              "che"); // its capital kept
    }
}

TEST_F(DxfImportTest, ShapesChangedOnImportAreSaidAndElevationAndExtrusionPlaceOutlines) {
    ASSERT_EQ(ImportFile(Fixture("shapes.dxf"), kKindDXF, false, nullptr, &summary), kImportDone)
        << summary.why;
    EXPECT_EQ(
        NoteOf(summary, "changed"),
        "1 polyline(s) of more than 95 vertices (at most 120) cut to their first 95 (a closed one then "
        "closes with a chord) | 1 polyline(s) with arc segments (bulges) read with straight segments | 1 "
        "arc(s) and circle(s) kept as sectors: the centre is their first and last point");
    ASSERT_EQ(NFace, 2);
    EXPECT_EQ(Face[1].vertices[0], 95);
    // The floor outline at elevation 250 seen from below (extrusion 0 0 -1): its plane's x axis is
    // the model's -x, so it lies mirrored, at z = -250.
    ExpectPositions(Face[2].vertices, {{0, 0, -250}, {-300, 0, -250}, {-300, 200, -250}, {0, 200, -250}});
    // The elevation alone lifts an outline in the drawing's own plane.
    ASSERT_EQ(ImportLines(Section({"0", "POLYLINE", "70", "1",   "30",     "250", "0",   "VERTEX", "10",
                                   "0", "20",       "0",  "0",   "VERTEX", "10",  "100", "20",     "0",
                                   "0", "VERTEX",   "10", "100", "20",     "100", "0",   "SEQEND"})),
              kImportDone);
    ASSERT_EQ(NFace, 3);
    ExpectPositions(Face[3].vertices, {{0, 0, 250}, {100, 0, 250}, {100, 100, 250}});
    EXPECT_EQ(NoteOf(summary, "changed"), "");
}

// A drawing as a CAD library writes it, followed by what other programs leave after the end marker
// (a line of text, zero bytes, a second drawing's header, layer table and entities): its circle is
// imported, nothing after the marker is (no line, no unit, no layer colour), and the summary says
// how many bytes followed the marker; the command line's import and info read it alike.
TEST_F(DxfImportTest, WhatFollowsTheEndMarkerIsNotRead) {
    const std::string file = Fixture("trash-after-eof.dxf");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t marker = bytes.find("\n  0\nEOF\n");
    ASSERT_NE(marker, std::string::npos);
    const std::size_t after = bytes.size() - (marker + std::strlen("\n  0\nEOF\n"));
    ASSERT_GT(after, 200u);
    EXPECT_EQ(DxfEofMarkerEnd(bytes.data(), bytes.size()), bytes.size() - after);

    ASSERT_EQ(ImportFile(file, kKindDXF, false, nullptr, &summary), kImportDone) << summary.why;
    EXPECT_EQ(NPlin, 1); // the circle
    EXPECT_EQ(NLin_, 0); // the second drawing's line
    EXPECT_EQ(NoteOf(summary, "declared_unit"), "none");
    EXPECT_EQ(NoteOf(summary, "passed_over"),
              std::to_string(after) + " bytes after the end marker (a group 0 EOF)");
    EXPECT_EQ(NoteOf(summary, "warning"), "");
    EXPECT_EQ(Plin[1].col, 3); // the drawing's layer colour, not the one after the marker
    EXPECT_STREQ(LyerName[Plin[1].layer], "lamps");

    int status = -1;
    const std::string out = CliImport("'" + file + "'", &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("imported_lines: 1\n"), std::string::npos) << out;
    const std::string info = CliRunOutput("info '" + file + "'", &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find("entities: 1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("bytes_after_end_marker: " + std::to_string(after) + "\n"), std::string::npos)
        << info;
    EXPECT_EQ(info.find("error:"), std::string::npos) << info;
}

// What stands after the end marker: blanks, zero bytes and the end-of-file character (byte 26)
// some programs still append are nothing; anything else is counted as passed over. A drawing
// after the marker is never read, even when none stands before it.
TEST_F(DxfImportTest, OnlyBlanksAfterTheEndMarkerAreNothing) {
    const std::string header = "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n";
    const std::string drawing =
        "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1\n20\n2\n11\n5\n21\n6\n0\nENDSEC\n0\nEOF\n";
    const struct {
        const char *what;
        std::string text;
        int32_t status, lines;
        std::string passedOver;
    } cases[] = {
        {"the end-of-file character", drawing + "\x1A", kImportDone, 1, ""},
        {"blanks, zero bytes and the end-of-file character", drawing + std::string("\r\n \t\0\0\x1A", 7),
         kImportDone, 1, ""},
        {"text", drawing + "x\x1A\n", kImportDone, 1, "3 bytes after the end marker (a group 0 EOF)"},
        {"a drawing, none before the marker", header + drawing, kImportNoEntities, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllModelState();
        EXPECT_EQ(ImportText(c.text), c.status) << summary.why;
        EXPECT_EQ(NLin_, c.lines);
        EXPECT_EQ(NoteOf(summary, "passed_over"), c.passedOver);
    }
}

TEST_F(DxfImportTest, ABinaryDxfIsNamedAsSuch) {
    const int32_t points = NPunt;
    EXPECT_EQ(ImportFile(Fixture("binary.dxf"), kKindDXF, false, nullptr, &summary), kImportBinaryDxf);
    EXPECT_NE(summary.why.find("binary DXF"), std::string::npos) << summary.why;
    EXPECT_EQ(NPunt, points);
    EXPECT_EQ(ImportKindOfFile(Fixture("binary.dxf")), kKindDXF);
    int status = -1;
    const std::string out = CliImport("'" + Fixture("binary.dxf") + "'", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("is a binary DXF file, which is not read"), std::string::npos) << out;
}

TEST_F(DxfImportTest, AccentedLayerNamesComeFromTheDrawingsEncoding) {
    // "Wände Büro" in the program's Mac OS Roman, its capitals kept.
    const std::string expected = "W\x8a"
                                 "nde B\x9f"
                                 "ro";
    for (const char *file : {"layers-r12.dxf", "layers-r2018.dxf", "layers-r2000.dxf"}) {
        SCOPED_TRACE(file);
        ResetAllModelState();
        DXFsca = 1;
        ASSERT_EQ(ImportFile(Fixture(file), kKindDXF, false, nullptr, &summary), kImportDone) << summary.why;
        ASSERT_EQ(NLin_, 1);
        EXPECT_EQ(std::string(LyerName[Lin_[1].layer]), expected);
    }
}

TEST_F(DxfImportTest, AccentedLayerNamesFromEzdxfInEveryVersion) {
    SKIP_WITHOUT_EZDXF();
    for (const char *version : {"R12", "R2000", "R2018"}) {
        SCOPED_TRACE(version);
        ResetAllModelState();
        const std::filesystem::path file = dir.path() / "accents.dxf", script = dir.path() / "make.py";
        std::ofstream(script)
            << "import sys, ezdxf\n"
               "doc = ezdxf.new(sys.argv[2])\n"
               "doc.layers.add('W\\u00e4nde B\\u00fcro')\n"
               "doc.modelspace().add_line((0, 0), (1, 0), dxfattribs={'layer': 'W\\u00e4nde "
               "B\\u00fcro'})\n"
               "doc.saveas(sys.argv[1])\n";
        ASSERT_EQ(std::system((ezdxf_reader::python() + " '" + script.string() + "' '" + file.string() +
                               "' " + version)
                                  .c_str()),
                  0);
        ASSERT_EQ(ImportFile(file.string(), kKindDXF, false, nullptr, &summary), kImportDone) << summary.why;
        ASSERT_EQ(NLin_, 1);
        EXPECT_EQ(std::string(LyerName[Lin_[1].layer]), "W\x8a"
                                                        "nde B\x9f"
                                                        "ro");
    }
}

// Entities at BYLAYER (group 62 256, or no group 62) take their layer's colour from the LAYER
// table; an entity with no colour to take gets the colour a new element of its kind gets.
TEST_F(DxfImportTest, EntitiesAtByLayerTakeTheirLayersColour) {
    Face[0].colUP = 43, Face[0].colDN = 17;
    Lin_[0].col = 200, Plin[0].col = 201;
    const std::vector<std::string> tables = {
        "0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "4",
        // WALLS red, Glass blue, Off switched off (its colour written negative, green), Bare none.
        "0", "LAYER", "2", "WALLS", "70", "0", "62", "1", "6", "CONTINUOUS",
        "0", "LAYER", "2", "Glass", "70", "0", "62", "5", "6", "CONTINUOUS",
        "0", "LAYER", "2", "Off", "70", "0", "62", "-3", "6", "CONTINUOUS",
        "0", "LAYER", "2", "Bare", "70", "0", "6", "CONTINUOUS",
        "0", "ENDTAB", "0", "ENDSEC"};
    const auto square = [](const char *layer, const char *colour) {
        std::vector<std::string> l = {"0", "POLYLINE", "8", layer, "70", "1"};
        if (colour) l.insert(l.end(), {"62", colour});
        for (const auto &[x, y] : {std::pair{"0", "0"}, {"100", "0"}, {"100", "100"}, {"0", "100"}})
            l.insert(l.end(), {"0", "VERTEX", "10", x, "20", y});
        l.insert(l.end(), {"0", "SEQEND"});
        return l;
    };
    const auto line = [](const char *layer, const char *colour) {
        std::vector<std::string> l = {"0", "LINE", "8", layer};
        if (colour) l.insert(l.end(), {"62", colour});
        l.insert(l.end(), {"10", "0", "20", "0", "11", "10", "21", "0"});
        return l;
    };
    std::vector<std::string> text = tables;
    const auto entities = Section(Join({
        line("WALLS", nullptr),      // line 1: BYLAYER by default: red
        line("walls", "256"),        // line 2: BYLAYER, the layer named in other letters: red
        line("WALLS", "2"),          // line 3: its own colour
        line("Bare", nullptr),       // line 4: a layer without a colour: a new line's
        line("Nowhere", "256"),      // line 5: a layer the table lacks: a new line's
        line("Glass", "0"),          // line 6: colour 0, palette entry 0 as the exports write it
        square("WALLS", nullptr),    // face 1: red on both sides
        square("Glass", "256"),      // face 2: blue
        square("Bare", nullptr),     // face 3: a new face's colours
        square("Glass", "-4"),       // face 4: a number that is no colour: a new face's colours
        square("Glass", "7"),        // face 5: its own colour
        {"0", "ARC", "8", "Glass", "10", "0", "20", "0", "40", "10", "50", "0", "51", "90"}, // blue
        {"0", "CIRCLE", "8", "Bare", "10", "0", "20", "0", "40", "10"}, // a new polyline's
        {"0", "POLYLINE", "8", "Off", "70", "0", "0", "VERTEX", "10", "0", "20", "0", "0", "VERTEX", "10",
         "5", "20", "5", "0", "SEQEND"},  // an open polyline on the switched-off layer: green
        Face3D("Off", 0),                 // an object of 3D faces on the switched-off layer: green
        Face3D("Bare", 0),                // an object of 3D faces with no colour: a new face's
    }));
    text.insert(text.end(), entities.begin(), entities.end());
    ASSERT_EQ(ImportLines(text), kImportDone) << summary.why;
    ASSERT_EQ(NLin_, 6);
    const int32_t lines[] = {1, 1, 2, 200, 200, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Lin_[k + 1].col, lines[k]) << "line " << k + 1;
    ASSERT_EQ(NFace, 5);
    const std::pair<int32_t, int32_t> faces[] = {{1, 1}, {5, 5}, {43, 17}, {43, 17}, {7, 7}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Face[k + 1].colUP, faces[k].first) << "face " << k + 1;
        EXPECT_EQ(Face[k + 1].colDN, faces[k].second) << "face " << k + 1;
    }
    ASSERT_EQ(NPlin, 3);
    EXPECT_EQ(Plin[1].col, 5);
    EXPECT_EQ(Plin[2].col, 201);
    EXPECT_EQ(Plin[3].col, 3);
    ASSERT_EQ(NObjt, 2);
    EXPECT_EQ(Objt[1].cUP, 3);
    EXPECT_EQ(Mini[Objt[1].mini].col, 3);
    EXPECT_EQ(Objt[2].cUP, 43);
    EXPECT_EQ(Mini[Objt[2].mini].col, 43);
}

// A BYLAYER entity takes the colour of the layer of its very name, never of a layer whose name
// begins or ends the same: "WALL" red and "WALLS" green, whichever stands first in the table.
// Letters of another case name the same layer, as CAD programs take layer names.
TEST_F(DxfImportTest, ByLayerColoursGoByTheWholeLayerName) {
    const auto layer = [](const char *name, const char *colour) {
        return std::vector<std::string>{"0", "LAYER", "2", name, "70", "0", "62", colour, "6", "CONTINUOUS"};
    };
    const auto line = [](const char *name) {
        return std::vector<std::string>{"0", "LINE", "8", name, "10", "0", "20", "0", "11", "10", "21", "0"};
    };
    for (const bool wallFirst : {true, false}) {
        ResetAllModelState();
        DXFsca = 1;
        std::vector<std::string> text = {"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", "70", "2"};
        const std::vector<std::string> wall = layer("WALL", "1"), walls = layer("WALLS", "3");
        text.insert(text.end(), (wallFirst ? wall : walls).begin(), (wallFirst ? wall : walls).end());
        text.insert(text.end(), (wallFirst ? walls : wall).begin(), (wallFirst ? walls : wall).end());
        text.insert(text.end(), {"0", "ENDTAB", "0", "ENDSEC"});
        const auto entities = Section(Join({line("WALL"), line("WALLS"), line("wall"), line("Walls"), line("WAL")}));
        text.insert(text.end(), entities.begin(), entities.end());
        Lin_[0].col = 200;
        ASSERT_EQ(ImportLines(text), kImportDone) << summary.why;
        ASSERT_EQ(NLin_, 5);
        const int32_t expected[] = {1, 3, 1, 3, 200}; // "WAL": no such layer, a new line's colour
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(Lin_[k + 1].col, expected[k]) << "line " << k + 1 << (wallFirst ? ", WALL first" : ", WALLS first");
    }
}

// A drawing as a CAD library writes it: layers with colours in the table, entities at BYLAYER.
TEST_F(DxfImportTest, ByLayerColoursOfADrawingWrittenByEzdxf) {
    SKIP_WITHOUT_EZDXF();
    Face[0].colUP = Face[0].colDN = 43;
    for (const char *version : {"R12", "R2000"}) {
        SCOPED_TRACE(version);
        ResetAllModelState();
        Face[0].colUP = Face[0].colDN = 43;
        const std::filesystem::path file = dir.path() / "bylayer.dxf", script = dir.path() / "make.py";
        std::ofstream(script) << "import sys, ezdxf\n"
                                 "doc = ezdxf.new(sys.argv[2])\n"
                                 "doc.layers.add('Walls', color=30)\n"
                                 "doc.layers.add('Glazing', color=4)\n"
                                 "msp = doc.modelspace()\n"
                                 "msp.add_polyline2d([(0, 0), (100, 0), (100, 100), (0, 100)], close=True,"
                                 " dxfattribs={'layer': 'Walls'})\n"
                                 "msp.add_polyline2d([(0, 0), (50, 0), (50, 50)], close=True,"
                                 " dxfattribs={'layer': 'Glazing'})\n"
                                 "msp.add_polyline2d([(0, 0), (10, 0), (10, 10)], close=True,"
                                 " dxfattribs={'layer': '0'})\n"
                                 "doc.saveas(sys.argv[1])\n";
        ASSERT_EQ(std::system((ezdxf_reader::python() + " '" + script.string() + "' '" + file.string() +
                               "' " + version)
                                  .c_str()),
                  0);
        ASSERT_EQ(ImportFile(file.string(), kKindDXF, false, nullptr, &summary), kImportDone) << summary.why;
        ASSERT_EQ(NFace, 3);
        EXPECT_EQ(Face[1].colUP, 30);
        EXPECT_EQ(Face[2].colUP, 4);
        EXPECT_EQ(Face[3].colUP, 7); // layer 0 of a new drawing is white/black (7)
    }
}

} // namespace

namespace {

// The import proposes the scale of the unit the drawing declares, and the stored one otherwise.
TEST(DxfImportProposal, TheDeclaredUnitsScaleIsProposed) {
    const struct {
        int32_t insunits;
        float stored, proposed; // drawing units per centimetre
    } cases[] = {
        {4, 0.01f, 10.0f},       // millimetres, where the stored scale was for metres
        {6, 10.0f, 0.01f},       // metres, where it was for millimetres
        {5, 0.01f, 1.0f},        // centimetres
        {1, 1.0f, 1.0f / 2.54f}, // inches
        {-1, 0.01f, 0.01f},      // none declared: the stored scale
        {0, 10.0f, 10.0f},       // unitless: the stored scale
        {42, 10.0f, 10.0f},      // a code no unit has: the stored scale
    };
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(DxfProposedScale(c.insunits, c.stored), c.proposed) << c.insunits;
}

// The arc settings matter only to a drawing whose entities hold arcs or circles.
TEST(DxfImportProposal, ArcsAreFoundOnlyAmongTheEntities) {
    const struct {
        const char *text;
        bool arcs;
    } cases[] = {
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n0\nENDSEC\n0\nEOF\n", false},
        {"0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n0\nARC\n40\n1\n0\nENDSEC\n0\nEOF\n", true},
        {"0\nSECTION\n2\nENTITIES\n0\ncircle\n40\n1\n0\nENDSEC\n0\nEOF\n", true},
        {"  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nCIRCLE\r\n 40\r\n1\r\n  0\r\nENDSEC\r\n", true},
        // An arc in a block definition, which the import does not read; a layer named ARC.
        {"0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n0\nARC\n40\n1\n0\nENDBLK\n0\nENDSEC\n"
         "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nARC\n0\nENDSEC\n0\nEOF\n",
         false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DxfHasArcs(c.text, std::strlen(c.text)), c.arcs) << c.text;
}

} // namespace
