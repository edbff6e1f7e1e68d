// The result drawing as DXF and the value labels: the flat outline of a face or an object's
// developed layout on either side, the title, the holes, and one label per cell in each object
// type's own layout, never past the object's own mini-faces.
#include "exchange/dxfresult.h"

#include "../elementi/model_fixture.h"
#include "../results/result_fixture.h"
#include "../support/test_tempdir.h"
#include "ezdxf_reader.h"

#include "calc/resultgrids.h"
#include "exchange/dxfwrite.h"
#include "platform/localized.h"
#include "results/modemap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

int count(const std::string &text, const std::string &part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class DxfResultTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        platform::setLanguage(platform::Language::English);
        DXFsca = 1;
        DXFtx0 = 10;
        DXFtx1 = 20;
        std::strcpy(LyerName[0], "Floor");
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        ModelTest::TearDown();
    }
    TestDir dir{"dxfresult"};
};

TEST_F(DxfResultTest, FaceSeenFromItsLowerSideIsMirrored) {
    SKIP_WITHOUT_EZDXF();
    const int32_t f = MakeSquareFace(0, 0, 100);
    FACE &face = Face[f];
    // 400 x 300 cm
    face.vertices[2] = static_cast<uint16_t>(Pt(400, 0, 0));
    face.vertices[3] = static_cast<uint16_t>(Pt(400, 300, 0));
    face.vertices[4] = static_cast<uint16_t>(Pt(0, 300, 0));
    UcsToIdentity(&face.ucs);
    face.colUP = 3;
    face.colDN = 6;
    MakeHole(f, {Pt(10, 10, 0), Pt(50, 10, 0), Pt(50, 50, 0)}, -5);
    MakeHole(f, {Pt(100, 100, 0), Pt(150, 100, 0), Pt(150, 150, 0)}, 2);
    const std::filesystem::path file = dir.path() / "result.dxf";
    ASSERT_EQ(ExportResultDXF(file.string(), kKindFace, f, 1), noErr);
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(ezdxf_reader::Read(file, &lines, &error)) << error;
    const auto polys = ezdxf_reader::Entities(lines, "POLYLINE");
    ASSERT_EQ(polys.size(), 3u);
    EXPECT_EQ(polys[0], "POLYLINE Floor 6 9 0 0 4");
    EXPECT_EQ(polys[1], "POLYLINE Floor 5 9 0 0 3"); // holes in their own (absolute) colours
    EXPECT_EQ(polys[2], "POLYLINE Floor 2 9 0 0 3");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "V -400.0000 300.0000 0.0000"), lines.end());
    const auto texts = ezdxf_reader::Entities(lines, "TEXT");
    ASSERT_EQ(texts.size(), 5u); // four corner numbers and the title
    EXPECT_NE(texts[4].find("Face 1 (lower side), area 12 m2"), std::string::npos) << texts[4];
}

TEST_F(DxfResultTest, RingSectorsOnEitherSide) {
    const int32_t o = MakeObjt(4, 0, kObjtSphere);
    Objt[o].Rx = 100;
    Objt[o].Rd = 20;
    Objt[o].Axy = 90;
    Objt[o].nxy = 2;
    Objt[o].nz = 2;
    std::string front, back;
    IResult2DXF(kKindObjt, o, 0, &front);
    IResult2DXF(kKindObjt, o, 1, &back);
    EXPECT_EQ(count(front, "ARC\r\n"), 2);
    EXPECT_NE(front.find("  50\r\n0.000000\r\n  51\r\n90.000000\r\n"), std::string::npos);
    EXPECT_NE(back.find("  50\r\n90.000000\r\n  51\r\n180.000000\r\n"), std::string::npos);
    Objt[o].Axy = 360;
    std::string full;
    IResult2DXF(kKindObjt, o, 0, &full);
    EXPECT_EQ(count(full, "CIRCLE\r\n"), 2);
    EXPECT_EQ(count(full, "ARC\r\n"), 0);
}

TEST_F(DxfResultTest, FlatConeOfHeightZeroHasAFiniteLayout) {
    const int32_t o = MakeObjt(4, 0, kObjtCone);
    Objt[o].Rx = 100;
    Objt[o].Rd = 0;
    Objt[o].sizeZ = 0; // used to divide by sin(atan2(0, Rx)) = 0
    Objt[o].Axy = 90;
    Objt[o].nxy = 2;
    Objt[o].nz = 2;
    std::string text;
    IResult2DXF(kKindObjt, o, 0, &text);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_NE(text.find("  40\r\n100.000000\r\n"), std::string::npos); // the outer arc at Rx
    const auto pts = DxfObjtLabelPoints(o);
    ASSERT_EQ(pts.size(), 4u);
    for (const Point3D &p : pts)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(DxfResultTest, FreeMeshIsARectangleOfGridSteps) {
    const int32_t o = MakeObjt(50, 0, kObjtFreeMesh);
    Objt[o].nxy = 11;
    Objt[o].nz = 6;
    Objt[o].g0 = Objt[o].g1 = 50;
    std::string text;
    IResult2DXF(kKindObjt, o, 0, &text);
    EXPECT_NE(text.find("VERTEX\r\n  10\r\n500.000000\r\n  20\r\n250.000000\r\n"), std::string::npos);
    // Its labels: one per cell of the 10 x 5 rectangle, at the cells' centres.
    const auto pts = DxfObjtLabelPoints(o);
    ASSERT_EQ(pts.size(), 50u);
    EXPECT_FLOAT_EQ(pts[0].x, 25.0f);
    EXPECT_FLOAT_EQ(pts[0].y, 25.0f);
    EXPECT_FLOAT_EQ(pts[49].x, 475.0f);
    EXPECT_FLOAT_EQ(pts[49].y, 225.0f);
}

TEST_F(DxfResultTest, EachTypeLabelsItsOwnLayout) {
    struct Case {
        int32_t type, nxy, nz;
        std::size_t cells;
    } cases[] = {
        {kObjtQuadric, 4, 2, 16},          // a grid of 4 x 2 cells, two triangles each
        {kObjtBarrel, 12, 3, 36},          // rectangle of grid steps
        {kObjtSphere, 12, 3, 36},          // rings
        {kObjtCross, 6, 6, 4 * 4 + 4 * 2}, // diagonal cells split in two
        {kObjtBox, 2, 2, 0},               // no layout
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = MakeObjt(60, 0, c.type);
        Objt[o].nxy = c.nxy;
        Objt[o].nz = c.nz;
        Objt[o].Rx = 100;
        Objt[o].Axy = 360;
        Objt[o].sizeX = Objt[o].sizeY = 400;
        Objt[o].g0 = Objt[o].g1 = 50;
        EXPECT_EQ(DxfObjtLabelPoints(o).size(), c.cells) << c.type;
    }
    // The rectangle of a cylinder is not the ring layout the labels used to take.
    ResetAllModelState();
    const int32_t o = MakeObjt(36, 0, kObjtBarrel);
    Objt[o].nxy = 12, Objt[o].nz = 3, Objt[o].g0 = Objt[o].g1 = 50;
    EXPECT_FLOAT_EQ(DxfObjtLabelPoints(o)[13].x, 75.0f);
    EXPECT_FLOAT_EQ(DxfObjtLabelPoints(o)[13].y, 75.0f);
}

TEST_F(DxfResultTest, ObjectLabelsStopAtTheObjectsOwnMiniFaces) {
    // A free mesh whose counts promise more cells than its run holds: labels for its run only.
    const int32_t o = MakeObjt(3, 0, kObjtFreeMesh);
    MakeObjt(5, 0, kObjtBox); // the next run
    Objt[o].nxy = 11;
    Objt[o].nz = 6;
    Objt[o].g0 = Objt[o].g1 = 50;
    FaceMaskDim = 0;
    ModeMap[kModeMapLabels] = kModeMapOn | 0x10000; // labels on (any quantity)
    Select(kKindObjt, {o});
    std::string text;
    ValoriNumerici(&text);
    EXPECT_LE(count(text, "TEXT\r\n"), 3);
    EXPECT_EQ(text.find(" 62\r\n"), std::string::npos); // object labels take the layer's colour
}

TEST_F(DxfResultTest, NothingSelectedWritesNoLabels) {
    std::string text;
    EXPECT_EQ(ValoriNumerici(&text), 1);
    EXPECT_TRUE(text.empty());
}

class DxfIsolineTest : public ResultGridTest {
protected:
    void SetUp() override {
        ResultGridTest::SetUp();
        platform::setLanguage(platform::Language::English);
        DXFsca = 1;
        DXFtx0 = 10;
        DXFtx1 = 20;
    }
    void TearDown() override {
        platform::resetLocalizedStrings();
        ResultGridTest::TearDown();
    }
    TestDir dir{"dxfisolines"};
};

TEST_F(DxfIsolineTest, IsolinesOfTheResultDrawingAreClosedPolylinesWithTheirLevels) {
    SKIP_WITHOUT_EZDXF();
    // A 400 x 400 cm face whose light falls from 400 lux at its centre by one lux per centimetre:
    // the levels 250, 300 and 350 are rings of radius 150, 100 and 50 about (200, 200).
    const int32_t f = GridFace(1, 40, 40, 10);
    BuildGrids();
    for (int r = 1; r <= 40; ++r)
        for (int c = 1; c <= 40; ++c) {
            const float x = (c - 0.5f) * 10 - 200, y = (r - 0.5f) * 10 - 200;
            At(Lux0, Cell(f, r, c)) = Grey(400.0f - std::hypot(x, y));
        }
    Select(kKindFace, {f});
    ModeMap[kModeMapIsolines] = kModeMapOn | kQtyHorizontal;
    ModeMap[kModeMapLabels] = 0;
    curveNume = 3;
    curveMin = 250;
    curveMax = 350;
    CurvSpPts = 1;
    CurvColor = 7;
    std::strcpy(LyerName[0], "Floor");

    const std::filesystem::path file = dir.path() / "isolines.dxf";
    ASSERT_EQ(ExportResultDXF(file.string(), kKindFace, f, 0), noErr);
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(ezdxf_reader::Read(file, &lines, &error)) << error;

    // After the face's outline, one closed polyline per level on layer "0" in the isoline colour,
    // every vertex on its ring.
    const float radii[] = {150, 100, 50};
    int ring = -1;
    bool inRing = false;
    for (const std::string &l : lines) {
        if (l.rfind("V ", 0) != 0) {
            inRing = l.rfind("POLYLINE 0 7 9 ", 0) == 0;
            ring += inRing ? 1 : 0;
            continue;
        }
        if (!inRing || ring < 0 || ring >= 3) continue;
        float x = 0, y = 0, z = 0;
        ASSERT_EQ(std::sscanf(l.c_str(), "V %f %f %f", &x, &y, &z), 3) << l;
        EXPECT_NEAR(std::hypot(x - 200.0f, y - 200.0f), radii[ring], 10.0f) << l;
    }
    EXPECT_EQ(ring, 2);
    const auto polys = ezdxf_reader::Entities(lines, "POLYLINE");
    ASSERT_EQ(polys.size(), 4u);
    for (std::size_t k = 1; k < polys.size(); ++k)
        EXPECT_EQ(polys[k].rfind("POLYLINE 0 7 9 ", 0), 0u) << polys[k];

    // Each level's text, centred on a point of its ring.
    std::vector<std::string> levels;
    for (const std::string &t : ezdxf_reader::Entities(lines, "TEXT"))
        if (t.rfind("TEXT 0 7 ", 0) == 0) levels.push_back(t.substr(t.rfind(' ') + 1));
    EXPECT_EQ(levels, (std::vector<std::string>{"250", "300", "350"}));

    // Isolines off: none written.
    ModeMap[kModeMapIsolines] = kQtyHorizontal;
    ASSERT_EQ(ExportResultDXF(file.string(), kKindFace, f, 0), noErr);
    ASSERT_TRUE(ezdxf_reader::Read(file, &lines, &error)) << error;
    EXPECT_EQ(ezdxf_reader::Entities(lines, "POLYLINE").size(), 1u);
}

// The values of a face whose grid runs past its outline stand where the result view writes them:
// on the part of a cell the face shows (the first row's in the middle of the 10 cm the face shows
// of it); a cell the face only touches (the last column) has none.
TEST_F(DxfIsolineTest, ValuesStandOnThePartOfTheirCellsTheFaceShows) {
    Select(kKindFace, {OverrunGridFace([](int r, int c) { return 10.0f * static_cast<float>(10 * r + c); })});
    ModeMap[kModeMapLabels] = kModeMapOn | kQtyHorizontal;
    std::string text;
    ValoriNumerici(&text);
    // The insertion point of each TEXT: its 10 and 20 groups.
    std::vector<std::pair<float, float>> at;
    for (std::size_t k = text.find("TEXT\r\n"); k != std::string::npos; k = text.find("TEXT\r\n", k + 1)) {
        const std::size_t x = text.find("\r\n 10\r\n", k), y = text.find("\r\n 20\r\n", k);
        ASSERT_NE(x, std::string::npos);
        ASSERT_NE(y, std::string::npos);
        at.emplace_back(std::stof(text.substr(x + 7)), std::stof(text.substr(y + 7)));
    }
    ASSERT_EQ(at.size(), 20u); // four columns of five rows
    int firstRow = 0;
    for (const auto &[x, y] : at) {
        EXPECT_TRUE(x == 75 || x == 125 || x == 175 || x == 225) << x;
        EXPECT_TRUE(y == 5 || y == 35 || y == 85 || y == 135 || y == 185) << y;
        firstRow += y == 5 ? 1 : 0;
    }
    EXPECT_EQ(firstRow, 4);
}

} // namespace
