// The object life cycle around the builders: the template from the preferences, the new-object
// command, the replacement of an object by its rebuilt copy, and the collection of points under
// the mini-faces.
#include "objt_testing.h"

#include "../support/test_tempdir.h"
#include "calc/resultgrids.h"
#include "input/pointinput_testhooks.h"
#include "support/prefs.h"

#include <fstream>
#include <functional>

namespace {

class ObjtLifecycleTest : public ModelTest {};

TEST_F(ObjtLifecycleTest, TheTemplateComesFromThePreferences) {
    TestDir dir("objt");
    struct Case {
        const char *what;
        const char *lines;
        std::function<void(const OBJT &)> check;
    } cases[] = {
        {"the shipped values", "",
         [](const OBJT &t) {
             EXPECT_EQ(t.type, kObjtBox);
             EXPECT_EQ(t.g0, 50);
             EXPECT_EQ(t.g1, 25);
             EXPECT_FLOAT_EQ(t.Axy, 180);
             EXPECT_FLOAT_EQ(t.Ry, 100);
             EXPECT_FLOAT_EQ(t.Rz, 100) << "the quadric's extent along y";
         }},
        {"every key read",
         "O_type_\t1\rO_sizex\t160,5\rO_sizey\t80\rO_sizez\t 75 \rO_rad_x\t3\rO_rad_y\t4\rO_rad_z\t5\r"
         "O_radsu\t6\rO_apert\t10\rO_grlow\t40\rO_grhig\t20\rO_colup\t7\rO_coldn\t255\r",
         [](const OBJT &t) {
             EXPECT_EQ(t.type, kObjtTable);
             EXPECT_FLOAT_EQ(t.sizeX, 160.5f) << "a decimal comma is read";
             EXPECT_FLOAT_EQ(t.sizeZ, 75);
             EXPECT_FLOAT_EQ(t.Rz, 5);
             EXPECT_FLOAT_EQ(t.Rd, 6);
             EXPECT_FLOAT_EQ(t.Axy, 10);
             EXPECT_EQ(t.g0, 40);
             EXPECT_EQ(t.cDN, 255);
         }},
        {"unusable values keep the defaults",
         "O_type_\t99\rO_sizex\tnan\rO_sizey\t1e30\rO_sizez\tabc\rO_grlow\t0\rO_grhig\t-5\rO_colup\t256\r"
         "O_coldn\t2.5\r",
         [](const OBJT &t) {
             EXPECT_EQ(t.type, kObjtBox);
             EXPECT_FLOAT_EQ(t.sizeX, 100);
             EXPECT_FLOAT_EQ(t.sizeY, 100);
             EXPECT_FLOAT_EQ(t.sizeZ, 100);
             EXPECT_EQ(t.g0, 50) << "a grid of 0 is refused";
             EXPECT_EQ(t.g1, 25);
             EXPECT_EQ(t.cUP, 86);
             EXPECT_EQ(t.cDN, 129);
         }},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        {
            std::ofstream out(dir.path() / "QRVLpref.txt", std::ios::binary);
            out << "G_unLen\t0\r" << c.lines << "\r";
        }
        ASSERT_EQ(SetPrefFolder(dir.path().string()), noErr);
        Objt[0].layer = 3;
        Objt[0].mini = 9;
        Objt_InitTemplate();
        const OBJT &t = Objt[0];
        c.check(t);
        EXPECT_EQ(t.layer, 3) << c.what << ": the template keeps the active layer";
        EXPECT_EQ(t.mini, 0) << c.what;
        EXPECT_EQ(t.ucs.XX, 1) << c.what << ": identity frame";
        EXPECT_TRUE(RgnHandleLive(t.rgn)) << c.what;
    }
}

// The template as a fresh start gives it, from its built-in values (an empty preferences file)
// and from the preferences file shipped with the program, chosen as a quadric surface: its
// extents of 100 cm along x and y give a grid of cells at either grid step.
TEST_F(ObjtLifecycleTest, TheDefaultTemplateBuildsAQuadricSurface) {
    TestDir dir("objtquadric");
    const std::filesystem::path shipped =
        std::filesystem::path(QRV_SOURCE_DIR) / "resources" / "QRVLpref.txt";
    struct Case {
        const char *what;
        bool shippedFile;
        int16_t gridRes;
        int32_t cells; // along x and along y
    } cases[] = {
        {"built-in values, low grid", false, 0, 2},
        {"built-in values, high grid", false, 1, 4},
        {"shipped preferences, low grid", true, 0, 2},
        {"shipped preferences, high grid", true, 1, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ResetAllModelState();
        if (c.shippedFile) {
            std::filesystem::copy_file(shipped, dir.path() / "QRVLpref.txt",
                                       std::filesystem::copy_options::overwrite_existing);
        } else {
            std::ofstream out(dir.path() / "QRVLpref.txt", std::ios::binary | std::ios::trunc);
            out << "G_unLen\t0\r\r";
        }
        ASSERT_EQ(SetPrefFolder(dir.path().string()), noErr);
        Objt_InitTemplate();
        GridRes = c.gridRes;
        OBJT rec = Objt[0];
        rec.type = kObjtQuadric;
        const Point3D pts[3] = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
        ASSERT_EQ(BuildObjt(rec, pts), 1);
        ASSERT_EQ(NObjt, 1);
        const OBJT &o = Objt[1];
        EXPECT_EQ(o.nxy, c.cells);
        EXPECT_EQ(o.nz, c.cells);
        EXPECT_EQ(o.mend - o.mini + 1, 2 * c.cells * c.cells);
        // The grid spans the extents, centred on the first point.
        float lo = 1e30f, hi = -1e30f;
        for (int32_t m = o.mini; m <= o.mend; ++m)
            for (int32_t v : {Mini[m].n1, Mini[m].n2, Mini[m].n3}) {
                lo = std::min(lo, PtWd[v].y);
                hi = std::max(hi, PtWd[v].y);
            }
        EXPECT_FLOAT_EQ(lo, -50);
        EXPECT_FLOAT_EQ(hi, 50);
    }
    GridRes = 0;
    ResetPrefs();
}

TEST_F(ObjtLifecycleTest, NewObjtBuildsTheTemplateAtThreePoints) {
    Objt[0] = ObjtRecord(kObjtBed, 200, 90, 80);
    const Point3D pts[3] = {{10, 20, 0}, {60, 20, 0}, {10, 90, 0}};
    PointInput_AnswerNext3Points(pts);
    Pt(5, 5, 5); // an unreferenced point is collected afterwards
    EXPECT_EQ(NewObjt(), 0);
    ASSERT_EQ(NObjt, 1);
    EXPECT_EQ(Objt[1].type, kObjtBed);
    EXPECT_TRUE(Near(PtWd[std::size_t(Objt[1].n0)], {10, 20, 0}));
    EXPECT_EQ(NPunt, 15) << "the unreferenced point went";
    EXPECT_EQ(UndoSnapshotCount(), 1);
    EXPECT_EQ(Changed, 1);
    EXPECT_EQ(Objt[1].vis, 1) << "the visibility pass ran";
    EXPECT_RUNS_HOLD();

    // Cancelled point input, refused discarding of the results, a refused build.
    EXPECT_EQ(NewObjt(), 0);
    NReflex = 1;
    Alerts_SetCautionAnswer(2);
    PointInput_AnswerNext3Points(pts);
    EXPECT_EQ(NewObjt(), 0);
    Alerts_SetCautionAnswer(1);
    NReflex = 0;
    const Point3D line[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    PointInput_AnswerNext3Points(line);
    EXPECT_EQ(NewObjt(), 0);
    EXPECT_EQ(NObjt, 1);
    EXPECT_EQ(UndoSnapshotCount(), 2) << "the snapshot precedes the refused build only";
}

TEST_F(ObjtLifecycleTest, AReplacedObjectKeepsEveryGroupAndTheOthersTheirs) {
    const int32_t a = BuildAt(ObjtRecord(kObjtBox, 10, 10, 10));
    const int32_t b = BuildAt(ObjtRecord(kObjtBed, 10, 10, 10));
    const int32_t g1 = MakeGroup({{kKindObjt, a}, {kKindObjt, b}});
    const int32_t g2 = MakeGroup({{kKindObjt, a}});
    Select(kKindObjt, {b, a});
    const Point3D v{0, 0, 50};
    ASSERT_EQ(MoveObjt(a, &v), -4);
    EXPECT_EQ(Members(g1), (std::vector<GrupMember>{{kKindObjt, a}, {kKindObjt, b}}));
    EXPECT_EQ(Members(g2), (std::vector<GrupMember>{{kKindObjt, a}}));
    EXPECT_EQ(Selected(kKindObjt), (std::vector<int32_t>{b, a}));
    EXPECT_EQ(Objt[a].type, kObjtBox);
    EXPECT_EQ(Objt[b].type, kObjtBed);
    // Deleting still drops the member and dissolves a group left empty.
    KillObjt(a);
    EXPECT_EQ(NGrup, 1);
    EXPECT_EQ(Members(1), (std::vector<GrupMember>{{kKindObjt, 1}}));
}

TEST_F(ObjtLifecycleTest, CollectingPointsRenumbersTheRepeatedVertexOfATriangle) {
    // Points before the triangle's are collected, so its points move down: the fourth word, which
    // repeats the third vertex, must move with it.
    Pt(1, 1, 1);
    Pt(2, 2, 2);
    const int32_t o = MakeObjt(2, 0, kObjtFree);
    ASSERT_EQ(DeletePts(), 0);
    for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m) {
        EXPECT_EQ(Mini[m].n4, Mini[m].n3);
        EXPECT_LE(Mini[m].n4, NPunt);
    }
    EXPECT_RUNS_HOLD();
}

} // namespace
