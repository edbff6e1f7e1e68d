// Luminaires as viewer meshes: the mirror copies placed by the calculation's rule, the lamp colour
// of the luminous area and the black-and-white pens, and body models: a CR LF file with a closed
// polyline of 101 vertices, an open one and a 3D face; and the files that draw the body box
// instead (missing, outside the folder, nothing to draw).
#include "../elementi/sorg_testing.h"
#include "../support/test_tempdir.h"
#include "mesh_testing.h"
#include "dialogs/dialogsettings.h"
#include "elementi/sources.h"
#include "glview/glparams.h"
#include "glview/meshlum.h"
#include "results/cellcolour.h"
#include "shell/appinfo.h"
#include "shell/globals.h"
#include "support/prefs.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

namespace fs = std::filesystem;

namespace {

using Key = std::tuple<long, long, long>;
// Coordinates become whole hundredths, so points computed by different routes compare equal in a
// set despite float noise: 12.341 and 12.344 both give 1234.
Key KeyOf(const Point3D &p) {
    return Key{std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100)};
}

class MeshLumTest : public SorgTest {
protected:
    // The temporary app folder becomes the preference folder and the two C strings name the
    // subfolders below it. Together they make a plain file name in f3Dname resolve to app/Lum/3D.
    void SetUp() override {
        SorgTest::SetUp();
        app = dir.path() / "app";
        models = app / "Lum" / "3D";
        fs::create_directories(models);
        ASSERT_EQ(SetPrefFolder(app.string()), noErr);
        std::strcpy(SorgDirC, "Lum/");
        std::strcpy(QD3D_SorgLibC, "3D/");
    }
    // These strings are globals that outlive the fixture, so they are emptied before the next test
    // can look for models through them.
    void TearDown() override {
        SorgDirC[0] = '\0';
        QD3D_SorgLibC[0] = '\0';
        SorgTest::TearDown();
    }
    // Binary mode keeps the line ends exactly as given; a text stream on Windows would turn CR LF
    // into CR CR LF. The unnamed stream closes at the end of the statement, so the file is
    // complete before anything reads it.
    void Write(const fs::path &file, const std::string &text) const {
        std::ofstream(file, std::ios::binary) << text;
    }

    // Mirror 0 records the luminaire itself, 1 to 3 its copies. The recorder writes into g through
    // the pointer, so g must outlive it.
    static GLMesh Record(int32_t s, int32_t mirror) {
        GLMesh g;
        MeshRecorder rec(&g);
        Poly_CreateSources(rec, s, mirror);
        return g;
    }
    // The set drops order and repeats, so comparing two of them checks places only; tests that
    // care about the number of vertices compare that separately.
    static std::set<Key> Positions(const GLMesh &g) {
        std::set<Key> out;
        for (const MeshVertex &v : g.vertices)
            out.insert(KeyOf(v.p));
        return out;
    }

    TestDir dir{"meshlum"};
    fs::path app, models;
};

TEST_F(MeshLumTest, MirrorCopiesArePlacedAsTheCalculationPlacesThem) {
    const int32_t s = Place({120, 80, 250}, {150, 80, 0}, {220, 80, 250});
    ASSERT_NE(s, 0);
    // Both low bits are set so that all three copies are drawn. With 1, copies 2 and 3 disappear,
    // as the end of the test checks.
    Sorg[s].sym = 3;
    // The three offsets differ in every coordinate, so a copy placed with another copy's offset
    // lands on other points and fails.
    symbeamP[0] = Point3D{10, 500, 1};
    symbeamP[1] = Point3D{700, 20, 2};
    symbeamP[2] = Point3D{900, 600, 3};
    myGLparam[0] = 1; // the symbols
    const GLMesh self = Record(s, 0);
    ASSERT_GT(self.TriangleCount(), 0u);
    const Point3D *P = symbeamP;
    // Copy 1 flips y, copy 2 flips x and copy 3 flips both; z is only shifted. The point (120, 80,
    // 250) goes to (130, 420, 251), (580, 100, 252) and (780, 520, 253).
    auto rule = [&](const Point3D &p, int k) {
        switch (k) {
        case 1:
            return Point3D{p.x + P[0].x, P[0].y - p.y, p.z + P[0].z};
        case 2:
            return Point3D{P[1].x - p.x, p.y + P[1].y, p.z + P[1].z};
        default:
            return Point3D{P[2].x - p.x, P[2].y - p.y, p.z + P[2].z};
        }
    };
    for (int k = 1; k <= 3; ++k) {
        const GLMesh copy = Record(s, k);
        ASSERT_EQ(copy.vertices.size(), self.vertices.size()) << "copy " << k;
        std::set<Key> want;
        for (const MeshVertex &v : self.vertices)
            want.insert(KeyOf(rule(v.p, k)));
        EXPECT_EQ(Positions(copy), want) << "copy " << k;
        // The calculation's own rule gives the same points.
        std::set<Key> calc;
        for (const MeshVertex &v : self.vertices) {
            // SorgMirror does only the sign changes, so the offset is added here. Copies count
            // from 1 and the offsets from 0, hence k - 1.
            const Point3D m = SorgMirror(v.p, k);
            calc.insert(KeyOf(Point3D{m.x + P[k - 1].x, m.y + P[k - 1].y, m.z + P[k - 1].z}));
        }
        EXPECT_EQ(Positions(copy), calc) << "copy " << k;
    }
    // Without the bit the copy is not drawn.
    Sorg[s].sym = 1;
    EXPECT_EQ(Record(s, 2).TriangleCount(), 0u);
    EXPECT_EQ(Record(s, 3).TriangleCount(), 0u);
}

TEST_F(MeshLumTest, SymbolColours) {
    const int32_t s = PlaceDown(0, 0);
    ASSERT_NE(s, 0);
    // 65535 is the full 16-bit value and must come out as 1.0 in the mesh colour.
    Sorg[s].Lred = 65535;
    Sorg[s].Lgreen = Sorg[s].Lblue = 0;
    Sorg[s].Bc0 = 30;
    myGLparam[0] = 1;
    // Drawing 0 shows the lamp in its own colour and the body in palette colour 30, drawing 1
    // makes both black, and drawing 2 gives the body the same red as the lamp.
    struct Case {
        int32_t bw;
        CGDC lamp, body;
    } cases[] = {
        {0, {1, 0, 0}, PaletteColourf(30)},
        {1, {0, 0, 0}, {0, 0, 0}},
        {2, {1, 0, 0}, {1, 0, 0}},
    };
    for (const Case &c : cases) {
        BWdrawing = c.bw;
        const GLMesh g = Record(s, 0);
        // The luminous area is recorded first, once for each side: a four-cornered one fills
        // vertices 0 to 7, a triangle 0 to 5. What follows is the body, and the size check ensures
        // there is some.
        const int32_t lampCorners = Mini[Sorg[s].Bmini].n0 == 3 ? 3 : 4;
        ASSERT_GT(g.vertices.size(), std::size_t(2 * lampCorners));
        for (std::size_t k = 0; k < g.vertices.size(); ++k) {
            const CGDC &want = k < std::size_t(2 * lampCorners) ? c.lamp : c.body;
            EXPECT_NEAR(g.vertices[k].c.r, want.r, 1e-5f) << "drawing " << c.bw << " vertex " << k;
            EXPECT_NEAR(g.vertices[k].c.g, want.g, 1e-5f) << "drawing " << c.bw << " vertex " << k;
        }
    }
}

TEST_F(MeshLumTest, ABodyModelWithCrLfLinesAndA101VertexPolyline) {
    // In DXF, 66 = 1 announces that vertices follow and 70 = 1 closes the polyline; the second
    // polyline has 70 = 0 and stays open.
    std::string text = "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n66\n1\n70\n1\n";
    for (int k = 0; k < 101; ++k) {
        // Dividing by 101 spreads the points over the whole circle without repeating the first
        // one, so the closing edge comes from the flag alone.
        const double a = 2 * M_PI * k / 101;
        text += "0\nVERTEX\n10\n" + std::to_string(20 * std::cos(a)) + "\n20\n" +
                std::to_string(20 * std::sin(a)) + "\n30\n0\n";
    }
    text += "0\nSEQEND\n0\nPOLYLINE\n66\n1\n70\n0\n";
    for (int k = 0; k < 101; ++k)
        text += "0\nVERTEX\n10\n" + std::to_string(k) + "\n20\n0\n30\n5\n";
    text += "0\nSEQEND\n0\n3DFACE\n10\n0\n20\n0\n30\n9\n11\n10\n21\n0\n31\n9\n12\n10\n22\n10\n32\n9\n13\n0\n2"
            "3\n10\n33\n9\n";
    text += "0\nENDSEC\n0\nEOF\n";
    std::string crlf;
    for (const char ch : text)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    Write(models / "round.dxf", crlf);
    // The name is put in entry 0 before PlaceDown, because the new luminaire takes its model from
    // there; setting it afterwards would leave s without it.
    std::strcpy(Sorg[0].f3Dname, "round.dxf");
    const int32_t s = PlaceDown(0, 0);
    ASSERT_NE(s, 0);
    myGLparam[0] = 0;
    const GLMesh g = Record(s, 0);
    // A polygon of n corners splits into n - 2 triangles: 99 for the ring and 2 for the face,
    // doubled for the two sides, which makes 202.
    EXPECT_EQ(g.TriangleCount(), 2u * 99 + 2u * 2)
        << "the 101-gon and the 3D face, both sides, and no body box";
    EXPECT_EQ(g.SegmentCount(), 100u) << "the open polyline through its 101 vertices";
    // Every vertex of the closed polyline is drawn (none lost to the closing point).
    std::set<Key> ring;
    for (int k = 0; k < 101; ++k) {
        const double a = 2 * M_PI * k / 101;
        const Point3D local{float(20 * std::cos(a)), float(20 * std::sin(a)), 0};
        Point3D w;
        PtToGlobal(&w, &local, &Sorg[s].Bucs);
        // Rounding is to tenths here, scaled back to the unit of Key, because the drawn points
        // passed through six-decimal text. Neighbours on the ring are about 1.24 apart, so they
        // still get different keys.
        ring.insert(Key{std::lround(w.x * 10) * 10, std::lround(w.y * 10) * 10, std::lround(w.z * 10) * 10});
    }
    std::set<Key> drawn;
    for (const MeshVertex &v : g.vertices)
        drawn.insert(
            Key{std::lround(v.p.x * 10) * 10, std::lround(v.p.y * 10) * 10, std::lround(v.p.z * 10) * 10});
    for (const Key &k : ring)
        EXPECT_TRUE(drawn.count(k) == 1);
}

// A closed polyline of a body model is drawn filled on both sides, each side's triangles facing
// the way its normal points (counter-clockwise about it): a triangle, a square and a pentagon.
TEST_F(MeshLumTest, AClosedPolylineIsFilledOnBothSidesFacingItsNormals) {
    // The corners run counter-clockwise and each outline is convex. The expected triangle counts
    // for both sides are 2, 4 and 6.
    const struct {
        const char *name;
        std::vector<std::pair<int, int>> corners;
    } cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}},
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"pentagon", {{0, 0}, {10, 0}, {14, 8}, {5, 14}, {-4, 8}}},
    };
    myGLparam[0] = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n66\n1\n70\n1\n";
        for (const auto &[x, y] : c.corners)
            text += "0\nVERTEX\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n0\n";
        text += "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
        const std::string file = std::string(c.name) + ".dxf";
        Write(models / file, text);
        std::strcpy(Sorg[0].f3Dname, file.c_str());
        const int32_t s = PlaceDown(0, 0);
        ASSERT_NE(s, 0);
        const GLMesh g = Record(s, 0);
        ASSERT_EQ(g.TriangleCount(), 2 * (c.corners.size() - 2));
        EXPECT_EQ(TrianglesFacingAwayFromTheirNormal(g), std::vector<std::size_t>{});
    }
}

TEST_F(MeshLumTest, FilesThatCannotBeDrawnShowTheBodyBox) {
    fs::create_directories(app / "Lum");
    // This file holds a line that could be drawn, so reading it would show up as a segment; the
    // zero segment count below proves it was not used.
    Write(app / "Lum" / "outside.dxf",
          "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n0\n20\n0\n30\n0\n11\n9\n21\n0\n31\n0\n0\nEOF\n");
    // A well-formed file with a header but no entities: it can be read, yet gives nothing to draw.
    Write(models / "empty.dxf", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n");
    const int32_t s = PlaceDown(0, 0);
    ASSERT_NE(s, 0);
    myGLparam[0] = 1;
    // The symbol drawing serves as the reference: its triangle count is what the body box must
    // reach when a model is refused.
    const GLMesh box = Record(s, 0);
    ASSERT_GT(box.TriangleCount(), 0u);
    myGLparam[0] = 0;
    for (const char *name : {"missing.dxf", "../outside.dxf", ":..:outside.dxf", "empty.dxf", ""}) {
        std::strcpy(Sorg[s].f3Dname, name);
        const GLMesh g = Record(s, 0);
        EXPECT_EQ(g.TriangleCount(), box.TriangleCount()) << name;
        EXPECT_EQ(g.SegmentCount(), 0u) << name;
    }
    // A hidden placement draws nothing.
    Sorg[s].vis = 0;
    EXPECT_EQ(Record(s, 0).vertices.size(), 0u);
}

} // namespace
