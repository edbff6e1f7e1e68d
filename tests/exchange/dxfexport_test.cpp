// The whole-model DXF export, read back by an independent reader (ezdxf): entity kinds, counts,
// layers, colours and coordinates; the one frame for every element kind; the mirrored luminaire
// copies; the object meshes; and the save that never leaves a half-written file.
#include "exchange/dxfexport.h"

#include "../elementi/model_fixture.h"
#include "../elementi/objt_testing.h"
#include "../support/test_tempdir.h"
#include "ezdxf_reader.h"

#include "exchange/dxfwrite.h"
#include "exchange/importdispatch.h"
#include "support/savefile.h"

#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

class DxfExportTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        DXFsca = 1;
        DXFtx0 = 10;
        std::strcpy(LyerName[0], "0");
    }

    // Exports the model and reads the file back with ezdxf.
    std::vector<std::string> ExportAndRead(int32_t explode = 0) {
        const std::filesystem::path file = dir.path() / "model.dxf";
        EXPECT_EQ(ExportAllDXF(file.string(), explode), noErr);
        std::vector<std::string> lines;
        std::string error;
        EXPECT_TRUE(ezdxf_reader::Read(file, &lines, &error)) << error;
        return lines;
    }

    // A plain object of type `type` with nxy x nz subdivisions and `minis` triangles of fresh points.
    int32_t MeshObjt(int32_t type, int32_t nxy, int32_t nz, int32_t minis) {
        const int32_t o = MakeObjt(minis, 0, type);
        Objt[o].nxy = nxy;
        Objt[o].nz = nz;
        return o;
    }

    TestDir dir{"dxfexport"};
};

TEST_F(DxfExportTest, FaceWithTwoHolesGivesThreeClosedPolylines) {
    SKIP_WITHOUT_EZDXF();
    std::strcpy(LyerName[2], "Walls 2");
    const int32_t f = MakeSquareFace(0, 0, 400, 2);
    Face[f].colUP = 7;
    MakeHole(f, {Pt(10, 10, 0), Pt(50, 10, 0), Pt(50, 50, 0)}, 3);
    MakeHole(f, {Pt(100, 100, 0), Pt(150, 100, 0), Pt(150, 150, 0), Pt(100, 150, 0)}, -4);
    const auto lines = ExportAndRead();
    const auto polys = ezdxf_reader::Entities(lines, "POLYLINE");
    ASSERT_EQ(polys.size(), 3u);
    // Closed 3D polylines (9): each vertex keeps its own height in other programs.
    EXPECT_EQ(polys[0], "POLYLINE Walls_2 7 9 0 0 4"); // the face on its layer, as its holes
    EXPECT_EQ(polys[1], "POLYLINE Walls_2 3 9 0 0 3");
    EXPECT_EQ(polys[2], "POLYLINE Walls_2 256 9 0 0 4"); // an opaque hole's negative colour: the layer's
    EXPECT_NE(std::find(lines.begin(), lines.end(), "V 400.0000 400.0000 0.0000"), lines.end());
}

TEST_F(DxfExportTest, EveryKindIsWrittenInTheUserFrame) {
    SKIP_WITHOUT_EZDXF();
    // World moved by (100, 200, 0): every element kind comes out 100, 200 lower.
    UcsToIdentity(&World);
    World.OX = 100, World.OY = 200;
    MakeLine(Pt(100, 200, 0), Pt(300, 200, 0));
    MakePlin({Pt(100, 200, 0), Pt(100, 400, 0)});
    MakeSquareFace(100, 200, 10);
    const int32_t s = MakeSorg(0);
    Sorg[s].Bn0 = Pt(150, 250, 300);
    Sorg[s].Bn1 = Pt(150, 250, 0);
    Sorg[s].Bc1 = 0;
    DXFsca = 0.01f; // metres in the drawing
    const auto lines = ExportAndRead();
    const auto line = ezdxf_reader::Entities(lines, "LINE");
    ASSERT_EQ(line.size(), 2u); // the line and the luminaire's aiming line
    EXPECT_NE(
        std::find(line.begin(), line.end(), "LINE 0 0 0.5000 0.5000 3.0000 0.5000 0.5000 0.0000 0.0000"),
        line.end());
    EXPECT_NE(
        std::find(line.begin(), line.end(), "LINE 0 0 0.0000 0.0000 0.0000 2.0000 0.0000 0.0000 0.0000"),
        line.end());
    const auto circle = ezdxf_reader::Entities(lines, "CIRCLE");
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_NE(circle[0].find(" 0.5000 0.5000 3.0000 0.1000"), std::string::npos) << circle[0];
    EXPECT_NE(std::find(lines.begin(), lines.end(), "V 0.0000 2.0000 0.0000"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "V 0.1000 0.1000 0.0000"), lines.end());
}

TEST_F(DxfExportTest, MirroredLuminaireCopiesArePlacedAsTheCalculationLightsFromThem) {
    SKIP_WITHOUT_EZDXF();
    const int32_t s = MakeSorg(0);
    Sorg[s].Bn0 = Pt(100, 50, 300);
    Sorg[s].Bn1 = Pt(120, 60, 0);
    Sorg[s].sym = 3;
    Sorg[s].Bc1 = 4;
    symbeamP[0] = Point3D{0, 1000, 0};
    symbeamP[1] = Point3D{2000, 0, 0};
    symbeamP[2] = Point3D{2000, 1000, 0};
    const auto lines = ExportAndRead();
    const auto lineEnts = ezdxf_reader::Entities(lines, "LINE");
    const std::vector<std::string> expected = {
        "LINE 0 4 100.0000 50.0000 300.0000 120.0000 60.0000 0.0000 0.0000",
        // position mirrored and moved by the copy's offset; aimed at the mirrored aiming point
        "LINE 0 4 100.0000 950.0000 300.0000 120.0000 -60.0000 0.0000 0.0000",
        "LINE 0 4 1900.0000 50.0000 300.0000 -120.0000 60.0000 0.0000 0.0000",
        "LINE 0 4 1900.0000 950.0000 300.0000 -120.0000 -60.0000 0.0000 0.0000",
    };
    EXPECT_EQ(lineEnts, expected);
    EXPECT_EQ(ezdxf_reader::Entities(lines, "CIRCLE").size(), 4u);
    const auto texts = ezdxf_reader::Entities(lines, "TEXT");
    ASSERT_EQ(texts.size(), 8u);
    for (const std::string &t : texts)
        EXPECT_EQ(t.substr(t.size() - 2), " 1") << t; // every copy carries the luminaire's own number
}

TEST_F(DxfExportTest, CylinderIsOnePolygonMesh) {
    SKIP_WITHOUT_EZDXF();
    OBJT o = Objt[0];
    o.type = kObjtBarrel;
    o.Rx = o.Ry = 150;
    o.Rz = 0;
    o.Rd = 1; // subdivision factor
    o.Axy = 360;
    o.sizeZ = 150;
    o.g0 = o.g1 = 50;
    const int32_t i = BuildAt(o);
    ASSERT_NE(i, 0);
    ASSERT_EQ(Objt[i].nxy, 12);
    ASSERT_EQ(Objt[i].nz, 3);
    std::strcpy(LyerName[0], "Furniture");
    const auto lines = ExportAndRead();
    const auto polys = ezdxf_reader::Entities(lines, "POLYLINE");
    ASSERT_EQ(polys.size(), 1u);
    std::istringstream in(polys[0]);
    std::string kind, layer;
    int colour = 0, flags = 0, m = 0, n = 0, vertices = 0;
    in >> kind >> layer >> colour >> flags >> m >> n >> vertices;
    EXPECT_EQ(layer, "Furniture#o1");
    EXPECT_TRUE(flags & 16);
    EXPECT_EQ(m, 4);
    EXPECT_EQ(n, 13);
    EXPECT_EQ(vertices, 52);
    // Each of the 4 rows of 13 vertices is one ring at one height, 50 cm apart, from 0 to 150.
    std::vector<float> z;
    for (const std::string &l : lines) {
        if (l.rfind("V ", 0) != 0) continue;
        std::istringstream v(l.substr(2));
        float x = 0, y = 0, h = 0;
        v >> x >> y >> h;
        z.push_back(h);
    }
    ASSERT_EQ(z.size(), 52u);
    std::vector<float> rows;
    for (int r = 0; r < 4; ++r) {
        for (int c = 1; c < 13; ++c)
            EXPECT_NEAR(z[std::size_t(r * 13 + c)], z[std::size_t(r * 13)], 1e-3) << r << " " << c;
        rows.push_back(z[std::size_t(r * 13)]);
    }
    std::sort(rows.begin(), rows.end());
    for (int r = 0; r < 4; ++r)
        EXPECT_NEAR(rows[std::size_t(r)], 50.0f * r, 1e-3);
}

TEST_F(DxfExportTest, QuadricMeshAndExplodedObjects) {
    SKIP_WITHOUT_EZDXF();
    MeshObjt(kObjtQuadric, 2, 1, 4);
    auto lines = ExportAndRead();
    auto polys = ezdxf_reader::Entities(lines, "POLYLINE");
    ASSERT_EQ(polys.size(), 1u);
    EXPECT_EQ(polys[0], "POLYLINE 0#o1 0 16 2 8 16");
    // Exploded: one 3DFACE per mini-face, a triangle repeating its third corner.
    lines = ExportAndRead(1);
    const auto faces = ezdxf_reader::Entities(lines, "3DFACE");
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_EQ(faces[0], "3DFACE 0#o1 0 0.0000 0.0000 1.0000 10.0000 0.0000 1.0000 0.0000 10.0000 1.0000 "
                        "0.0000 10.0000 1.0000");
}

TEST_F(DxfExportTest, ARunTooShortForItsCountsIsWrittenAsFaces) {
    SKIP_WITHOUT_EZDXF();
    MeshObjt(kObjtBarrel, 12, 3, 5); // a damaged record: 36 mini-faces expected
    const auto lines = ExportAndRead();
    EXPECT_TRUE(ezdxf_reader::Entities(lines, "POLYLINE").empty());
    EXPECT_EQ(ezdxf_reader::Entities(lines, "3DFACE").size(), 5u);
}

TEST_F(DxfExportTest, LinesAndPolylines) {
    SKIP_WITHOUT_EZDXF();
    const int32_t l = MakeLine(Pt(0, 0, 0), Pt(10, 0, 0));
    Lin_[l].col = -5;
    Lin_[l].thick = 2;
    const int32_t a = Pt(0, 0, 0);
    MakePlin({a, Pt(10, 0, 0), Pt(10, 10, 0), a});
    const auto lines = ExportAndRead();
    EXPECT_EQ(ezdxf_reader::Entities(lines, "LINE"),
              std::vector<std::string>{"LINE 0 5 0.0000 0.0000 0.0000 10.0000 0.0000 0.0000 2.0000"});
    // A closed polyline is written open (an open 3D polyline, 8), its first point repeated at the end.
    EXPECT_EQ(ezdxf_reader::Entities(lines, "POLYLINE"), std::vector<std::string>{"POLYLINE 0 0 8 0 0 4"});
}

TEST_F(DxfExportTest, SelectionChoosesTheElements) {
    MakeLine(Pt(0, 0, 0), Pt(10, 0, 0));
    const int32_t f = MakeSquareFace(0, 0, 100);
    const int32_t h = MakeHole(f, {Pt(10, 10, 0), Pt(20, 10, 0), Pt(20, 20, 0)});
    const std::string all = DxfModelText(0);
    EXPECT_NE(all.find("LINE\r\n"), std::string::npos);
    EXPECT_NE(all.find("POLYLINE\r\n"), std::string::npos);
    Select(kKindHole, {h});
    EXPECT_EQ(DxfModelText(0), DxfSectionHead(DXFsca) + kDxfSectionTail);
    Select(kKindLine, {1});
    const std::string one = DxfModelText(0);
    EXPECT_NE(one.find("LINE\r\n"), std::string::npos);
    EXPECT_EQ(one.find("POLYLINE\r\n"), std::string::npos);
}

// Signs that plain-ASCII exports spell out are spelled out; accented letters are written in the
// code page the header declares (ANSI_1252); what it lacks becomes '_'.
TEST_F(DxfExportTest, LayerNamesAreWrittenInTheDeclaredCodePage) {
    const struct {
        const char *name, *written;
    } cases[] = {
        {"Angle 90\xA1", "Angle_90deg"},
        {"W\x8a"
         "nde B\x9f"
         "ro",
         "W\xe4"
         "nde_B\xfc"
         "ro"},                        // a and u with diaeresis
        {"Pi \xb9 \xa4", "Pi___\xa7"}, // pi (none in ANSI_1252) and the section sign
    };
    int32_t layer = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        std::strcpy(LyerName[layer], c.name);
        MakeLine(Pt(0, 0, 0), Pt(10, 0, 0), layer);
        EXPECT_NE(DxfModelText(0).find(std::string("   8\r\n") + c.written + "\r\n"), std::string::npos);
        ++layer;
    }
    const std::string text = DxfModelText(0);
    EXPECT_NE(text.find("$ACADVER\r\n   1\r\nAC1009\r\n"), std::string::npos);
    EXPECT_NE(text.find("$DWGCODEPAGE\r\n   3\r\nANSI_1252\r\n"), std::string::npos);
}

// The accented names read back as written, by ezdxf and by the program's own import.
TEST_F(DxfExportTest, AccentedLayerNamesReadBackInEzdxfAndOurImport) {
    SKIP_WITHOUT_EZDXF();
    std::strcpy(LyerName[1], "W\x8a"
                             "nde B\x9f"
                             "ro");
    MakeLine(Pt(0, 0, 0), Pt(10, 0, 0), 1);
    const auto lines = ExportAndRead();
    ASSERT_EQ(ezdxf_reader::Entities(lines, "LINE").size(), 1u);
    EXPECT_EQ(ezdxf_reader::Entities(lines, "LINE")[0].substr(0, 17),
              "LINE W\xc3\xa4nde_B\xc3\xbcro"); // UTF-8
    ResetAllModelState();
    ImportSummary summary;
    ASSERT_EQ(ImportFile((dir.path() / "model.dxf").string(), kKindDXF, false, nullptr, &summary),
              kImportDone);
    ASSERT_EQ(NLin_, 1);
    EXPECT_STREQ(LyerName[Lin_[1].layer], "W\x8a"
                                          "nde_B\x9f"
                                          "ro");
}

// Each element is written on its own model layer (an object on the layer named after its layer and
// its number), and the header declares the drawing's unit when the scale is a unit's: ezdxf reads
// both, and the program's own import puts every element back on a layer of its model layer's name
// and finds the declared unit equal to the scale, so it warns of nothing.
TEST_F(DxfExportTest, EveryElementOnItsModelLayerAndTheUnitInTheHeader) {
    SKIP_WITHOUT_EZDXF();
    const char *names[] = {"0", "Walls", "Ceilings", "Luminaires", "Furniture", "Drawing aids"};
    for (int32_t k = 0; k < 6; ++k)
        std::strcpy(LyerName[k], names[k]);
    const int32_t f = MakeSquareFace(0, 0, 400, 1);
    MakeHole(f, {Pt(10, 10, 0), Pt(50, 10, 0), Pt(50, 50, 0)}, 3);
    MakeSquareFace(0, 0, 300, 2);
    MakeLine(Pt(0, 0, 0), Pt(100, 0, 0), 5);
    MakePlin({Pt(0, 0, 0), Pt(0, 100, 0), Pt(50, 100, 0)});
    const int32_t s = MakeSorg(0, 3);
    Sorg[s].Bn0 = Pt(200, 200, 280);
    Sorg[s].Bn1 = Pt(200, 200, 0);
    const int32_t o = MeshObjt(kObjtQuadric, 2, 1, 4);
    Objt[o].layer = 4;
    const struct {
        float scale; // drawing units per cm
        const char *insunits;
    } cases[] = {{10.0f, "4"},        {1.0f, "5"},          {0.01f, "6"}, {0.1f, "14"},
                 {1.0f / 2.54f, "1"}, {1.0f / 30.48f, "2"}, {2.0f, "0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        DXFsca = c.scale;
        const auto lines = ExportAndRead();
        EXPECT_EQ(lines.at(0), std::string("HEADER $INSUNITS ") + c.insunits);
        std::vector<std::string> layers;
        for (const std::string &l : lines) {
            std::istringstream in(l);
            std::string kind, layer;
            in >> kind >> layer;
            if (kind != "V" && kind != "HEADER") layers.push_back(kind + " " + layer);
        }
        const std::vector<std::string> expected = {
            "POLYLINE Walls",    "POLYLINE Walls",  "POLYLINE Ceilings", "POLYLINE Furniture#o1",
            "CIRCLE Luminaires", "LINE Luminaires", "TEXT Luminaires",   "TEXT Luminaires",
            "LINE Drawing_aids", "POLYLINE 0"};
        EXPECT_EQ(layers, expected);
    }
    // Read back by the import: the faces on their layers, the drawing's unit the one declared.
    DXFsca = 10.0f;
    (void)ExportAndRead();
    ResetAllModelState();
    for (int32_t k = 0; k < 6; ++k)
        std::strcpy(LyerName[k], names[k]);
    NLyer = 6;
    DXFsca = 10.0f;
    ImportSummary summary;
    ASSERT_EQ(ImportFile((dir.path() / "model.dxf").string(), kKindDXF, false, nullptr, &summary),
              kImportDone);
    ASSERT_EQ(NFace, 3); // the two faces, and the hole (a closed outline) between them
    EXPECT_EQ(Face[1].layer, 1);
    EXPECT_EQ(Face[2].layer, 1);
    EXPECT_EQ(Face[3].layer, 2);
    EXPECT_EQ(NLyer, 6 + 2); // the object's layer and the line's (its blank written as '_')
    bool millimetres = false, warned = false;
    for (const auto &[key, text] : summary.notes) {
        millimetres = millimetres || (key == "declared_unit" && text.rfind("millimetres", 0) == 0);
        warned = warned || key == "warning";
    }
    EXPECT_TRUE(millimetres);
    EXPECT_FALSE(warned);
}

// A roof whose ridge is 5 m up keeps its height in another program: its faces are closed 3D
// polylines whose vertices ezdxf reads at their own heights; the program's own import still takes
// them as faces.
TEST_F(DxfExportTest, FacesKeepTheirHeightsInEzdxfAndComeBackAsFaces) {
    SKIP_WITHOUT_EZDXF();
    MakeFace({Pt(0, 0, 300), Pt(800, 0, 300), Pt(800, 300, 500), Pt(0, 300, 500)});
    MakeFace({Pt(0, 600, 300), Pt(0, 300, 500), Pt(800, 300, 500), Pt(800, 600, 300)});
    const auto lines = ExportAndRead();
    const auto polys = ezdxf_reader::Entities(lines, "POLYLINE");
    ASSERT_EQ(polys.size(), 2u);
    EXPECT_EQ(polys[0], "POLYLINE 0 0 9 0 0 4");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "V 800.0000 300.0000 500.0000"), lines.end());
    ResetAllModelState();
    DXFsca = 1;
    ImportSummary summary;
    ASSERT_EQ(ImportFile((dir.path() / "model.dxf").string(), kKindDXF, false, nullptr, &summary),
              kImportDone);
    ASSERT_EQ(NFace, 2);
    ExpectPositions(Face[1].vertices, {{0, 0, 300}, {800, 0, 300}, {800, 300, 500}, {0, 300, 500}});
}

TEST_F(DxfExportTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    MakeLine(Pt(0, 0, 0), Pt(10, 0, 0));
    const std::filesystem::path file = dir.path() / "old.dxf";
    std::ofstream(file) << "old";
    SaveFile_FailNextBegin(ENOSPC);
    EXPECT_EQ(ExportAllDXF(file.string(), 0), dskFulErr);
    std::ifstream in(file);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old");
    EXPECT_NE(ExportAllDXF((dir.path() / "no" / "such.dxf").string(), 0), noErr);
}

TEST_F(DxfExportTest, HeadlessExportOfASampleReadsInEzdxf) {
    SKIP_WITHOUT_EZDXF();
    const std::filesystem::path out = dir.path() / "room.dxf";
    const std::string cmd = std::string("'") + QRV_CLI_PATH + "' export '" + QRV_TEST_DATA_DIR +
                            "/scenes/room.txt' --out '" + out.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(ezdxf_reader::Read(out, &lines, &error)) << error;
    EXPECT_FALSE(ezdxf_reader::Entities(lines, "POLYLINE").empty());
}

// Every object type with a mesh form, built by its own builder from the template, is written as
// one polygon mesh of the counts its subdivisions give (not as 3D faces).
TEST_F(DxfExportTest, BuiltObjectsOfEveryMeshTypeAreMeshes) {
    int built = 0;
    for (int32_t type : {kObjtSphere, kObjtBarrel, kObjtCone, kObjtAnnulus, kObjtCross, kObjtCross2,
                         kObjtQuadric, kObjtDish, kObjtDome}) {
        ResetAllModelState();
        Objt_InitTemplate();
        OBJT o = Objt[0];
        o.type = type;
        const int32_t i = BuildAt(o);
        if (i == 0) continue; // the template's sizes make no object of this type
        ++built;
        int32_t M = 0, N = 0;
        std::vector<DxfMeshCorner> corners;
        EXPECT_TRUE(DxfObjtMesh(Objt[i], &M, &N, &corners))
            << "type " << type << " nxy " << Objt[i].nxy << " nz " << Objt[i].nz << " minis "
            << Objt[i].mend - Objt[i].mini + 1;
    }
    EXPECT_GE(built, 7);
}

} // namespace
