// Luminaire body models: the worked examples drawn through the aiming frame and a mirror copy,
// entity names in any case, closed and open polylines, the end of the file, the files that draw
// nothing, names and files that may not be used (drawn as boxes and reported once), damaged and
// randomly broken files, one read per drawing pass, and the drawing against a plain reading of the
// file through the placement's own frame.
#include "sorg_testing.h"

#include "exchange/dxfread.h"
#include "input/regions.h"
#include "shell/appinfo.h"
#include "support/prefs.h"
#include "platform/keyboard.h"
#include "support/keys.h"
#include "support/strings.h"
#include "../support/test_tempdir.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// A DXF text of the given entities (each already "0\nNAME\n..." pairs).
std::string Dxf(const std::string &entities) {
    // Each item is a pair of lines, a group code and its value. The HEADER section in front makes
    // the reader search for ENTITIES and not start at the first section it meets.
    return "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}
std::string Face3D(Point3D a, Point3D b, Point3D c, Point3D d) {
    std::string s = "0\n3DFACE\n8\n0\n";
    const Point3D p[4] = {a, b, c, d};
    // Corner k has its x, y and z under the codes 10 + k, 20 + k and 30 + k, so the fourth corner
    // uses 13, 23 and 33.
    for (int k = 0; k < 4; ++k)
        s += std::to_string(10 + k) + "\n" + std::to_string(p[k].x) + "\n" + std::to_string(20 + k) + "\n" +
             std::to_string(p[k].y) + "\n" + std::to_string(30 + k) + "\n" + std::to_string(p[k].z) + "\n";
    return s;
}
std::string Line(Point3D a, Point3D b) {
    // The start point uses the codes 10, 20 and 30, the end point 11, 21 and 31.
    return "0\nLINE\n10\n" + std::to_string(a.x) + "\n20\n" + std::to_string(a.y) + "\n30\n" +
           std::to_string(a.z) + "\n11\n" + std::to_string(b.x) + "\n21\n" + std::to_string(b.y) + "\n31\n" +
           std::to_string(b.z) + "\n";
}
std::string Polyline(std::initializer_list<Point3D> pts, int flags) {
    // Bit 1 of the flags under code 70 closes the outline. The vertices follow as records of their
    // own, and SEQEND ends the list.
    std::string s = "0\nPOLYLINE\n66\n1\n70\n" + std::to_string(flags) + "\n";
    for (const Point3D &p : pts)
        s += "0\nVERTEX\n10\n" + std::to_string(p.x) + "\n20\n" + std::to_string(p.y) + "\n30\n" +
             std::to_string(p.z) + "\n";
    return s + "0\nSEQEND\n";
}

// Local coordinates. The aiming frame of the worked example turns Y over, so the corner (10, 10,
// 0) is drawn at (10, -10, 0).
const Point3D kSquare[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};

class SorgModelTest : public SorgTest {
protected:
    void SetUp() override {
        SorgTest::SetUp();
        // Model files are looked up under the preference folder, then SorgDirC, then
        // QD3D_SorgLibC, so the folders made here must match the two names set below.
        app = dir.path() / "app";
        models = app / "Lum" / "3D";
        fs::create_directories(models);
        ASSERT_EQ(SetPrefFolder(app.string()), noErr);
        std::strcpy(SorgDirC, "Lum/");
        std::strcpy(QD3D_SorgLibC, "3D/");
        myGLparam[0] = 0; // body models in use
        // Makes the fallback box a single face, which the tests can tell apart by its four
        // segments.
        Sorg[0].BsizeZ = 0;
    }
    void TearDown() override {
        // Both names are global, so they are emptied for the tests that run afterwards without a
        // model folder.
        SorgDirC[0] = '\0';
        QD3D_SorgLibC[0] = '\0';
        SorgTest::TearDown();
    }

    void Write(const std::string &name, const std::string &text) const {
        // Binary mode keeps line ends and control bytes as given, which the damaged and binary
        // examples depend on.
        std::ofstream(models / name, std::ios::binary) << text;
    }
    // The worked example's placement (X = (1, 0, 0), Y = (0, -1, 0), Z = (0, 0, -1) at the origin)
    // naming the model file.
    static int32_t PlaceWithModel(const char *name) {
        // The name goes into the template and is copied from there by the build, so it also stays
        // in force for later placements until it is set again.
        std::strcpy(Sorg[0].f3Dname, name);
        return Place({0, 0, 0}, {0, 0, -100}, {100, 0, 0});
    }

    TestDir dir{"sorgmodel"};
    fs::path app, models;
};

TEST_F(SorgModelTest, AFaceThroughTheAimingFrameAndItsMirrorCopy) {
    Write("lamp.dxf", Dxf(Face3D(kSquare[0], kSquare[1], kSquare[2], kSquare[3])));
    const int32_t s = PlaceWithModel("lamp.dxf");
    Prepare();
    EXPECT_EQ(DrawSorg_Model(s), kSorgModelFound);
    EXPECT_EQ(Drawn(), Sorted(Outline({{0, 0, 0}, {10, 0, 0}, {10, -10, 0}, {0, -10, 0}})));

    list.clear();
    // Set on the placement, since a change to the template after the build would not reach it.
    Sorg[s].sym = 1;
    symbeamP[0] = Point3D{0, 500, 0};
    DrawSorg(s);
    std::vector<Seg> want = Outline({{0, 0, 0}, {10, 0, 0}, {10, -10, 0}, {0, -10, 0}});
    // The copy mirrors y and then adds 500: the corner drawn at (10, -10, 0) goes to (10, 10, 0)
    // and ends at (10, 510, 0).
    for (const Seg &e : Outline({{0, 500, 0}, {10, 500, 0}, {10, 510, 0}, {0, 510, 0}}))
        want.push_back(e);
    EXPECT_EQ(Drawn(), Sorted(want)) << "the model instead of the box, and no aiming symbol";
    EXPECT_EQ(Count(platform::OpKind::FrameRect), 0u);
}

TEST_F(SorgModelTest, EntityNamesInAnyCaseAndPolylines) {
    const std::string entities = Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 1) +
                                 Polyline({{0, 0, 5}, {10, 0, 5}, {10, 10, 5}}, 0) +
                                 Line({0, 0, 0}, {0, 0, 9});
    Write("upper.dxf", Dxf(entities));
    std::string lower = Dxf(entities);
    // Changes the whole text, so section names and EOF are in lower case as well as the entity
    // names.
    lowercase(lower.data());
    Write("lower.dxf", lower);
    const int32_t s = PlaceWithModel("upper.dxf");
    const int32_t t = PlaceWithModel("lower.dxf");
    Prepare();
    DrawSorg_Model(s);
    const std::vector<Seg> upper = Drawn();
    // The flag adds the closing edge: three vertices give three segments when closed and two when
    // open, and the line adds one.
    EXPECT_EQ(upper.size(), 3u + 2u + 1u) << "a closed polyline of three vertices, an open one, a line";
    list.clear();
    DrawSorg_Model(t);
    EXPECT_EQ(Drawn(), upper);
}

TEST_F(SorgModelTest, FilesWithNothingToDrawAreDrawnAsBoxesAndReportedOncePerFile) {
    const std::string face = Face3D(kSquare[0], kSquare[1], kSquare[2], kSquare[3]);
    // A polyface mesh, the usual export of a 3D body: flag 64, its vertices and then its faces as
    // vertex records (flag 128) naming corners 71..74.
    const std::string polyface =
        "0\nPOLYLINE\n66\n1\n70\n64\n71\n3\n72\n1\n0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n192\n"
        "0\nVERTEX\n10\n10\n20\n0\n30\n0\n70\n192\n0\nVERTEX\n10\n0\n20\n10\n30\n0\n70\n192\n"
        "0\nVERTEX\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n0\nSEQEND\n";
    // The cut-off case drops 40 characters: 15 of the closing ENDSEC and EOF records and 25 of the
    // face, which are the y and z of its last corner. In the last case a second face follows EOF,
    // so reading on would give eight segments and not four.
    const struct {
        const char *what;
        std::string text;
        std::size_t segments; // of the model; 0: the box instead, and the note
    } cases[] = {
        {"a binary DXF", "AutoCAD Binary DXF\r\n\x1a" + std::string(1, '\0') + "\x02\x00SECTION", 0},
        {"no entities section", "0\nSECTION\n2\nHEADER\n" + face + "0\nEOF\n", 0},
        {"empty", "", 0},
        {"an entity cut off by the end of the text", Dxf(face).substr(0, Dxf(face).size() - 40), 0},
        {"a mesh has no outline", Dxf("0\nPOLYLINE\n70\n16\n71\n2\n72\n2\n0\nVERTEX\n10\n1\n0\nSEQEND\n"), 0},
        {"a polyface mesh", Dxf(polyface), 0},
        {"light-weight polylines, arcs and circles",
         Dxf("0\nLWPOLYLINE\n90\n2\n10\n0\n20\n0\n10\n5\n20\n5\n0\nARC\n10\n0\n20\n0\n30\n0\n40\n5\n50\n0\n51"
             "\n90\n"
             "0\nCIRCLE\n10\n0\n20\n0\n30\n0\n40\n5\n"),
         0},
        {"text after EOF is never read", Dxf(face) + face + "garbage\n\x01\x02", 4},
    };
    for (const auto &c : cases) {
        Write("lamp.dxf", c.text);
        ResetAllModelState();
        // The base version is called on purpose, so the model folders are kept. It also sets the
        // depth back to 10, so the box in this loop has six faces and not the single flat one.
        SorgTest::SetUp();
        ASSERT_EQ(SetPrefFolder(app.string()), noErr);
        myGLparam[0] = 0;
        // A placement without a model name draws its box. Standing at the same points as the one
        // with the file, it supplies the outline to compare with.
        const int32_t box = PlaceWithModel("");
        const int32_t s = PlaceWithModel("lamp.dxf");
        Prepare();
        list.clear();
        DrawSorg(box);
        const std::vector<Seg> boxOutline = Drawn();
        ASSERT_FALSE(boxOutline.empty());
        // The second pass shows that the box is drawn again although the note is not repeated.
        for (int pass = 0; pass < 2; ++pass) {
            list.clear();
            DrawSorg(s);
            if (c.segments == 0) {
                EXPECT_EQ(Drawn(), boxOutline) << c.what << ": the box";
            } else {
                EXPECT_EQ(Drawn().size(), c.segments) << c.what;
            }
        }
        EXPECT_EQ(AlertCount(), c.segments == 0 ? 1 : 0) << c.what << ": once for the file";
        if (c.segments == 0) {
            EXPECT_STREQ(LastAlertKey(), kSorgModelUndrawableAlert) << c.what;
        }
    }

    // Another file with nothing to draw has a note of its own.
    Write("other.dxf", "");
    const int32_t t = PlaceWithModel("other.dxf");
    Prepare();
    // lamp.dxf now holds the last case, which can be drawn, so the single alert counted here
    // belongs to other.dxf.
    DrawSorg(0);
    EXPECT_EQ(AlertCount(), 1) << "other.dxf";
    const int32_t u = PlaceWithModel("Other.DXF"); // the same file under another case
    // The new placement added points, and these need view coordinates before they can be drawn.
    Prepare();
    DrawSorg(t);
    DrawSorg(u);
    EXPECT_EQ(AlertCount(), 1);
}

TEST_F(SorgModelTest, UnusableNamesAndFilesAreDrawnAsBoxesAndReportedOnce) {
    const std::string good = Dxf(Line({0, 0, 0}, {5, 5, 5}));
    fs::create_directories(app / "outside");
    // Valid models are put outside the model folder, so the names leading there are refused for
    // their location and not because a file is missing or damaged.
    std::ofstream(app / "outside" / "x.dxf") << good;
    std::ofstream(app / "Lum" / "x.dxf") << good;
    // The link's name lies inside the model folder but its target does not, so checking the name
    // alone would accept it.
    fs::create_symlink(app / "outside" / "x.dxf", models / "link.dxf");
    fs::create_directories(models / "folder.dxf");
    // Starts with a complete drawing and exceeds the limit by the length of that drawing, so its
    // size is the reason for the refusal.
    Write("huge.dxf", good + std::string(kSorgModelMaxBytes, ' '));
    Write("damaged.dxf", Dxf("0\nLINE\n10\n1..5\n"));
    // Kept in a named string because the array below stores a pointer into it.
    const std::string absolute = (app / "outside" / "x.dxf").string();
    const char *names[] = {"missing.dxf", "../x.dxf",   "sub/../../x.dxf", absolute.c_str(), "::x.dxf",
                           "link.dxf",    "folder.dxf", "huge.dxf",        "damaged.dxf"};
    for (const char *name : names) {
        const int32_t s = PlaceWithModel(name);
        ASSERT_GT(s, 0);
        // These two names resolve to ordinary files in the folder, so a path is returned. They
        // fail later, one for its size and the other for the number 1..5.
        const bool readable = std::strcmp(name, "huge.dxf") == 0 || std::strcmp(name, "damaged.dxf") == 0;
        EXPECT_EQ(SorgModelPath(name).empty(), !readable) << name;
    }
    Prepare();
    for (int32_t s = 1; s <= NSorg; ++s) {
        list.clear();
        EXPECT_EQ(DrawSorg_Model(s), kSorgModelMissing) << Sorg[s].f3Dname;
        EXPECT_TRUE(Drawn().empty()) << Sorg[s].f3Dname;
        list.clear();
        DrawSorg(s);
        EXPECT_EQ(Drawn(), Sorted(Outline({{30, 15, 0}, {-30, 15, 0}, {-30, -15, 0}, {30, -15, 0}})))
            << Sorg[s].f3Dname << ": the box instead";
    }
    // Nine unusable files, each tried twice, give one alert in all, while files with nothing to
    // draw have a note each.
    EXPECT_EQ(AlertCount(), 1);
    EXPECT_STREQ(LastAlertKey(), kSorgModelMissingAlert);

    // Names as old projects hold them: folders after ':', a leading ':', another case.
    fs::create_directories(models / "Sub");
    Write("Sub/Lamp.DXF", good);
    // The different spellings must all resolve to the name as it stands on disk, so separators and
    // letter case in the project do not matter.
    for (const char *name : {"Sub:Lamp.DXF", ":Sub:Lamp.DXF", "sub/lamp.dxf", "Sub//Lamp.DXF"})
        EXPECT_EQ(SorgModelPath(name), fs::canonical(models / "Sub" / "Lamp.DXF").string()) << name;
}

TEST_F(SorgModelTest, RandomlyBrokenFilesNeverLeaveBadPoints) {
    const std::string base = Dxf(Face3D(kSquare[0], kSquare[1], kSquare[2], kSquare[3]) +
                                 Polyline({{1, 2, 3}, {4, 5, 6}}, 1) + Line({7, 8, 9}, {1, 1, 1}));
    // The fixed seed repeats the same 400 texts in each run, so a failing round can be reproduced.
    std::mt19937 random(2158);
    // The null character inside the string is part of the alphabet, since \0 ends before the x.
    // The size minus one leaves out just the terminator.
    const char alphabet[] = "0123456789.-+eE \n\r\t\0xZ";
    for (int round = 0; round < 400; ++round) {
        std::string text = base;
        const int edits = 1 + int(random() % 6);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
            case 0:
                text[at] = alphabet[random() % (sizeof alphabet - 1)];
                break;
            case 1:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                // Inserts up to 400 copies of one character, which gives overlong lines and
                // numbers.
                text.insert(at, std::string(1 + random() % 400, alphabet[random() % (sizeof alphabet - 1)]));
                break;
            }
            // The next edit takes a remainder by the text's size, which must not be zero.
            if (text.empty()) text = "0";
        }
        // About one text in four is cut at a random place, possibly down to nothing.
        if (random() % 4 == 0) text.resize(random() % text.size());
        SorgBodyModel model;
        const int32_t r = ReadSorgBodyModel(text, &model);
        // A broken text may still hold something to draw, so both results are accepted. The checks
        // below apply to the model whichever result was returned.
        ASSERT_TRUE(r == kSorgModelFound || r == kSorgModelMissing);
        // An entity is a range of the shared point list. It needs two points to make a line, and
        // its end must stay within the list, or drawing would read past it.
        for (const SorgBodyModel::Entity &ent : model.entities) {
            ASSERT_GE(ent.count, 2u);
            ASSERT_LE(std::size_t(ent.first) + ent.count, model.points.size());
        }
        for (const Point3D &p : model.points)
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
                        std::fabs(p.x) <= kDxfMaxCoordinate * 2 && std::fabs(p.y) <= kDxfMaxCoordinate * 2 &&
                        std::fabs(p.z) <= kDxfMaxCoordinate * 2);
    }
}

TEST_F(SorgModelTest, APassReadsEachFileOnce) {
    Write("lamp.dxf", Dxf(Line({0, 0, 0}, {5, 5, 5})));
    const int32_t s = PlaceWithModel("lamp.dxf");
    Prepare();
    {
        // While this object lives, files already read are kept. The block ends its life before the
        // last check, which then has to go back to the disk.
        SorgModelPass pass;
        EXPECT_EQ(DrawSorg_Model(s), kSorgModelFound);
        // With the file gone, the second drawing can succeed only from what the pass has kept.
        fs::remove(models / "lamp.dxf");
        EXPECT_EQ(DrawSorg_Model(s), kSorgModelFound) << "the pass keeps what it read";
    }
    EXPECT_EQ(DrawSorg_Model(s), kSorgModelMissing) << "a new pass looks again";
}

TEST_F(SorgModelTest, EscHeldStopsTheDrawingOfAModel) {
    Write("lamp.dxf",
          Dxf(Face3D(kSquare[0], kSquare[1], kSquare[2], kSquare[3]) + Line({0, 0, 0}, {5, 5, 5})));
    const int32_t s = PlaceWithModel("lamp.dxf");
    Sorg[s].sym = 3;
    Prepare();
    // Held before the drawing starts, so the stop must come before the first line. A stopped model
    // is not a missing one, and no box takes its place.
    platform::inject::holdKeys(kKeyMaskEsc);
    DrawSorg(s);
    EXPECT_TRUE(Drawn().empty()) << "nothing of the model or its copies, and no box instead";
    platform::inject::holdKeys(0);
    list.clear();
    DrawSorg(s);
    // The placement and three copies each draw a face of four edges and one line, 20 segments in
    // all.
    EXPECT_EQ(Drawn().size(), 4u * (4 + 1));
}

// The plain way: the file read through the placement's own frame by the entity readers, each point
// scaled about the position and moved to the copy, drawn like the body outlines.
void DrawPlain(const std::string &file, int32_t i, int32_t copy) {
    // A copy is needed because the text is put into upper case in place, and the reader works
    // directly on its characters.
    std::string text = file;
    uppercase(text.data());
    DxfText t{text.data(), text.size()};
    // A failed ASSERT leaves this function but not the calling test, which then goes on to compare
    // what was drawn.
    ASSERT_EQ(STRLook4Entities(&t), kDxfEntitiesFound);
    const SORG &s = Sorg[i];
    const float k = 1.0f / GScale;
    char name[kDxfLineSize];
    // The file must contain an EOF record or run out of entities for the loop to end. Names are
    // compared in upper case, which the conversion above guarantees.
    while (DxfNextEntity(&t, name) == kDxfLineTaken && std::strcmp(name, "EOF") != 0) {
        Point3D pts[kDxfPolyPoints];
        int32_t n = 0, colour = 0, closed = 0;
        if (std::strcmp(name, "LINE") == 0) {
            float v[6];
            ASSERT_EQ(STRLoadLine4Sorg(&t, &s, v, &colour), kDxfEntityEnd);
            // Copies the coordinates as x, y, z triples, so Point3D has to be three floats in that
            // order without padding.
            std::memcpy(pts, v, sizeof v);
            n = 2;
        } else if (std::strcmp(name, "3DFACE") == 0) {
            float v[12];
            ASSERT_EQ(STRLoad3DFace4Sorg(&t, &s, v, &colour), kDxfEntityEnd);
            std::memcpy(pts, v, sizeof v);
            n = 4;
            closed = 1;
        } else if (std::strcmp(name, "POLYLINE") == 0) {
            int32_t last = 0, mesh = 0;
            ASSERT_EQ(STRLoadPLine4Sorg(&t, &s, pts, &last, &closed, &mesh, &colour), kDxfEntityEnd);
            // The reader returns the index of the last vertex, so the number of points is one
            // more.
            n = last + 1;
        } else {
            continue;
        }
        Point3D view[kDxfPolyPoints];
        for (int j = 0; j < n; ++j) {
            Point3D w = pts[j], l;
            // The readers return world points, so each goes back into the local frame to be scaled
            // about the position. With GScale = 2 the local point (20, 10, 0) becomes (10, 5, 0)
            // before it returns to world coordinates.
            PtToLocal(&l, &w, &s.Bucs);
            ScalePt3D(&l, k);
            PtToGlobal(&w, &l, &s.Bucs);
            if (copy > 0) {
                // The copy is made after the scaling and moved after the mirroring, in the same
                // order as for the box outlines.
                w = SorgMirror(w, copy);
                w = Point3D{w.x + symbeamP[copy - 1].x, w.y + symbeamP[copy - 1].y,
                            w.z + symbeamP[copy - 1].z};
            }
            myTransform(&w, &view[j]);
        }
        Sez3DPolyView(view, n, closed);
    }
}

TEST_F(SorgModelTest, DrawingAgreesWithAPlainReadingThroughTheFrame) {
    // The second polyline carries a tilted extrusion direction (0.3, -0.2, 0.9), not of unit
    // length, so its vertices pass through one more change of axes before they reach the aiming
    // frame.
    const std::string file =
        Dxf(Face3D({-20, -10, 0}, {20, -10, 0}, {20, 10, 0}, {-20, 10, 0}) +
            Polyline({{-20, -10, 0}, {0, 0, 30}, {20, 10, 0}}, 0) +
            "0\nPOLYLINE\n70\n1\n210\n0.3\n220\n-0.2\n230\n0.9\n0\nVERTEX\n10\n5\n20\n6\n30\n"
            "7\n0\nVERTEX\n10\n-5\n20\n6\n30\n7\n0\nVERTEX\n10\n0\n20\n-6\n30\n7\n0\nSEQEND\n" +
            Line({0, 0, 0}, {0, 0, 40}));
    Write("lamp.dxf", file);
    std::strcpy(Sorg[0].f3Dname, "lamp.dxf");
    Sorg[0].sym = 3;
    symbeamP[0] = Point3D{0, 300, 0};
    symbeamP[1] = Point3D{300, 0, 0};
    symbeamP[2] = Point3D{300, 300, 0};
    GScale = 2;
    // A tilted aim and an orientation point that is not square to it keep the frame off the world
    // axes, so swapped axes or signs cannot cancel out.
    const int32_t s = Place({-37.3f, 51.1f, 80}, {10, 40, -20}, {0, 100, 90});
    ASSERT_GT(s, 0);
    Prepare();
    DrawSorg_Model(s);
    const std::string fast = list.dump();
    list.clear();
    // The copies form the outer loop because the two dumps are compared as text: the order of the
    // drawing must agree as well as the lines.
    for (int32_t copy = 0; copy <= 3; ++copy)
        DrawPlain(file, s, copy);
    EXPECT_EQ(fast, list.dump());
    // Four copies of 4 + 2 + 3 + 1 segments make 40. Without this count the two dumps could agree
    // simply because both had lost the same lines to clipping.
    EXPECT_EQ(Drawn().size(), 4u * (4 + 2 + 3 + 1)) << "every entity of every copy is in view";
}

} // namespace
