// Object transforms: rebuild-then-replace of parametric objects (number, selection, groups and
// the followed coordinate system kept; later runs of both owner kinds shifted), the vertex copies
// of free-form objects, scaling of the parameters, and refusals that leave the object in place.
#include "objt_testing.h"

#include "fGraf3D/3dSystems.h"

#include <cmath>
#include <functional>

namespace {

// Builds the objects the tests transform and reads their defining points back. The free-form
// object is put together by hand in the tables, while the boxes go through BuildAt. In the tests a
// transform returns -4 when it has worked and 0 when it has refused.
class ObjtTransformTest : public ModelTest {
protected:
    // The second and third points lie one unit along world X and Y from the corner, so the frame
    // is world-aligned; the sizes come from the record.
    static int32_t Box(float x = 0, float y = 0) {
        return BuildAt(ObjtRecord(kObjtBox, 100, 50, 30), {x, y, 0}, {x + 1, y, 0}, {x, y + 1, 0});
    }
    static Point3D Def(int32_t i, int k) {
        const int32_t n = k == 0 ? Objt[i].n0 : k == 1 ? Objt[i].n1 : Objt[i].n2;
        return PtWd[std::size_t(n)];
    }
    // A free-form object of three triangles and one quadrilateral (its frame world-aligned).
    static int32_t FreeForm(int32_t cUP = 7, int32_t cDN = 9) {
        // Both tables are used from 1, so index n needs a size of n + 1: one new object takes
        // NObjt + 2, four mini-faces take NMini + 5. The growth comes first because the lines
        // below write straight into the new slots.
        EXPECT_EQ(Objt.Resize(NObjt + 2), noErr);
        EXPECT_EQ(Mini.Resize(NMini + 5), noErr);
        const int32_t o = ++NObjt;
        Objt[o] = ObjtRecord(kObjtFree, 0, 0, 0);
        Objt[o].cUP = cUP;
        Objt[o].cDN = cDN;
        // The run is inclusive at both ends: mini is the number the first face is about to get,
        // and mend is read from NMini after the fourth, so mend - mini + 1 is 4.
        Objt[o].mini = NMini + 1;
        for (int k = 0; k < 3; ++k) {
            const float x = 100.0f * k;
            const int32_t idx[4] = {Pt(x, 0, 0), Pt(x + 50, 0, 0), Pt(x, 50, 10), 0};
            BuildMini(&Mini[++NMini], idx, 3, o);
        }
        const int32_t quad[4] = {Pt(0, 0, -20), Pt(50, 0, -20), Pt(50, 50, -20), Pt(0, 50, -20)};
        BuildMini(&Mini[++NMini], quad, 4, o);
        Objt[o].mend = NMini;
        Objt[o].n0 = Pt(0, 0, -20);
        Objt[o].n1 = Pt(100, 0, -20);
        Objt[o].n2 = Pt(0, 100, -20);
        // World-aligned at the lowest corner of its vertices, with their extents as sizes.
        UcsToIdentity(&Objt[o].ucs);
        Objt[o].ucs.OZ = -20;
        UcsAllign(&Objt[o].ucs);
        // x runs from 0 to 200 + 50, y from 0 to 50 and z from -20 to 10. The sizes are written by
        // hand, so a changed vertex above needs a changed size here.
        Objt[o].sizeX = 250;
        Objt[o].sizeY = 50;
        Objt[o].sizeZ = 30;
        Objt[o].rgn = NewRgnHandle();
        return o;
    }
};

TEST_F(ObjtTransformTest, RotatingABoxRebuildsItUnderItsOwnNumber) {
    const int32_t first = Box(100, 0);
    const int32_t other = Box(500, 0);
    const int32_t s = MakeSorg(3); // a luminaire body after both runs
    // The higher number is selected first, so the later comparison also shows that the order of
    // the selection survives, not just its contents.
    Select(kKindObjt, {other, first});
    const int32_t g = MakeGroup({{kKindObjt, first}, {kKindLine, 7}});
    const int32_t runLen = Objt[first].mend - Objt[first].mini + 1;
    const int32_t otherStart = Objt[other].mini, sorgStart = Sorg[s].Bmini;

    // The 0 asks for replacement, where 1 keeps the old object. A quarter turn takes (x, y) to
    // (-y, x), so the corner (100, 0) lands on (0, 100), and world Y becomes the object's local X.
    EXPECT_EQ(RotateObjt(first, 0, float(M_PI / 2)), -4);
    EXPECT_EQ(NObjt, 2);
    EXPECT_TRUE(Near(Def(first, 0), {0, 100, 0}));
    EXPECT_TRUE(Near(LocalDirOf(first, {0, 1, 0}), {1, 0, 0}, 1e-5f)) << "the frame turned with it";
    EXPECT_EQ(Selected(kKindObjt), (std::vector<int32_t>{other, first}));
    EXPECT_EQ(Members(g), (std::vector<GrupMember>{{kKindObjt, first}, {kKindLine, 7}}));
    // Later runs of both owner kinds moved down by the old run; the new run is last.
    EXPECT_EQ(Objt[other].mini, otherStart - runLen);
    EXPECT_EQ(Sorg[s].Bmini, sorgStart - runLen);
    EXPECT_EQ(Objt[first].mend, NMini);
    EXPECT_RUNS_HOLD();
}

TEST_F(ObjtTransformTest, TheFollowedCoordinateSystemFollowsTheRebuiltObject) {
    const int32_t o = Box(0, 0);
    // With a second object present, o is not the last one, so a rebuilt object added at the end
    // has to be brought back to number o for ucsN to hold.
    Box(300, 0);
    Select(kKindObjt, {o});
    DoUCS(1);
    ASSERT_EQ(ucsT, kKindObjt);
    const Point3D v{10, 20, 0};
    EXPECT_EQ(MoveObjt(o, &v), -4);
    EXPECT_EQ(ucsT, kKindObjt);
    EXPECT_EQ(ucsN, o);
}

TEST_F(ObjtTransformTest, RotatingWithKeepAddsACopyAndSelectsIt) {
    const int32_t o = Box(100, 0);
    Select(kKindObjt, {o});
    const ModelSnapshot before = ModelSnapshot::Take();
    const OBJT old = Objt[o];
    EXPECT_EQ(RotateObjt(o, 1, float(M_PI)), -4);
    EXPECT_EQ(NObjt, 2);
    EXPECT_EQ(std::memcmp(&Objt[o], &old, sizeof old), 0) << "object i is untouched";
    EXPECT_EQ(Selected(kKindObjt), (std::vector<int32_t>{2}));
    EXPECT_TRUE(Near(Def(2, 0), {-100, 0, 0}));
    EXPECT_EQ(NMini, before.nMini + 6);
    EXPECT_RUNS_HOLD();
}

TEST_F(ObjtTransformTest, MirroringATable) {
    // A table turned by 30 degrees, mirrored across the world XZ plane: the first defining point of
    // the result is the mirror image of n0 + sizeX X.
    const float c = std::cos(0.5235988f), sn = std::sin(0.5235988f);
    const int32_t t = BuildAt(ObjtRecord(kObjtTable, 120, 60, 75, 8), {10, 40, 0}, {10 + c, 40 + sn, 0},
                              {10 - sn, 40 + c, 0});
    // The far end of the X side: 120 cos 30 = 103.92 and 120 sin 30 = 60 give (113.92, 100), whose
    // mirror image is (113.92, -100). Mirroring makes a right-handed frame left-handed; starting
    // from this end, with X running back, keeps Z upwards.
    const Point3D corner{10 + 120 * c, 40 + 120 * sn, 0};
    EXPECT_EQ(MirrorObjt(t, 0), -4);
    EXPECT_TRUE(Near(Def(t, 0), {corner.x, -corner.y, 0}, 2e-3f)) << Str(Def(t, 0));
    EXPECT_NEAR(LocalDirOf(t, {0, 0, 1}).z, 1, 1e-5) << "right-handed: still standing on its legs";
    EXPECT_RUNS_HOLD();
}

TEST_F(ObjtTransformTest, MirroringAFreeFormObjectExchangesItsColours) {
    struct Case {
        const char *what;
        int16_t use;
        bool swapped;
    } cases[] = {
        {"ordinary surface", 0, true},
        {"use code 2", 2, true},
        {"glossy: cDN holds the gloss factor", 32, false},
        {"transmitting: cDN holds the factor", 64, false},
    };
    for (const Case &k : cases) {
        ResetAllModelState();
        const int32_t o = FreeForm(7, 1500000);
        Objt[o].user = k.use;
        // The two factor cases keep 1500000 in cDN, the others get the colour 9. An exchange would
        // put the factor into cUP, so with use codes 32 and 64 both fields must stay as they are.
        if (k.use != 32 && k.use != 64) Objt[o].cDN = 9;
        const int32_t up = Objt[o].cUP, dn = Objt[o].cDN;
        ASSERT_EQ(MirrorObjt(o, 0), -4) << k.what;
        EXPECT_EQ(Objt[o].cUP, k.swapped ? dn : up) << k.what;
        EXPECT_EQ(Objt[o].cDN, k.swapped ? up : dn) << k.what;
        ASSERT_EQ(MirrorObjt(o, 0), -4) << k.what;
        EXPECT_EQ(Objt[o].cUP, up) << k.what << ": twice restores them";
        EXPECT_EQ(Objt[o].cDN, dn) << k.what;
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtTransformTest, FreeFormVertexCopies) {
    const int32_t o = FreeForm();
    // The vertices are recorded in run order, face by face. The comparison below walks the
    // transformed run the same way with one running index, so it also pins the order of the faces
    // and of the vertices within them.
    std::vector<Point3D> before;
    for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
        for (int k = 1; k <= Mini[m].n0; ++k)
            before.push_back(PtWd[VertexOf(m, k)]);
    struct Case {
        const char *what;
        std::function<int32_t()> op;
        std::function<Point3D(const Point3D &)> expect;
    } cases[] = {
        {"move",
         [o] {
             const Point3D v{5, -7, 3};
             return MoveObjt(o, &v);
         },
         [](const Point3D &p) {
             return Point3D{p.x + 5, p.y - 7, p.z + 3};
         }},
        {"rotate a quarter turn", [o] { return RotateObjt(o, 0, float(M_PI / 2)); },
         [](const Point3D &p) {
             return Point3D{-p.y, p.x, p.z};
         }},
        {"mirror", [o] { return MirrorObjt(o, 0); },
         [](const Point3D &p) {
             return Point3D{p.x, -p.y, p.z};
         }},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t f = FreeForm();
        const int32_t p = NPunt;
        ASSERT_EQ(c.op(), -4) << c.what;
        // The operations captured the number o of the object built before the reset, so they act
        // on f only if the rebuilt model gives it the same number.
        ASSERT_EQ(f, o);
        // Three triangles and a quadrilateral: 3 x 3 + 4 vertices and 3 defining points, even
        // though the triangles share positions.
        EXPECT_EQ(NPunt, p + 16) << c.what;
        std::size_t k = 0;
        Point3D lo{1e9, 1e9, 1e9};
        for (int32_t m = Objt[f].mini; m <= Objt[f].mend; ++m)
            for (int v = 1; v <= Mini[m].n0; ++v, ++k) {
                const Point3D want = c.expect(before[k]);
                EXPECT_TRUE(Near(PtWd[VertexOf(m, v)], want, 1e-3f)) << c.what << " vertex " << k;
                lo = Point3D{std::min(lo.x, want.x), std::min(lo.y, want.y), std::min(lo.z, want.z)};
            }
        // The expected corner comes from the transformed vertices, not from the transformed old
        // corner. For the quarter turn, y from 0 to 50 becomes x from -50 to 0, so the corner is
        // (-50, 0, -20).
        EXPECT_TRUE(Near(Def(f, 0), lo, 1e-3f)) << c.what << ": frame at the lowest corner";
        EXPECT_TRUE(Near(Def(f, 1), {lo.x + 100, lo.y, lo.z}, 1e-3f)) << c.what;
        EXPECT_FLOAT_EQ(Objt[f].ucs.XX, 1) << c.what << ": world-aligned";
        EXPECT_RUNS_HOLD();
    }
}

TEST_F(ObjtTransformTest, ScalingMultipliesTheParameters) {
    struct Case {
        Point3D f;
        // The grid step takes the mean of the three factors and is cut to a whole number: 50 x 2
        // is 100, while 50 x 0.01 is 0.5, which is cut to 0 and raised to 1.
        int32_t g0;
    } cases[] = {
        {{2, 2, 2}, 100},
        {{1, 1, 2}, 66},            // trunc (50 x 4 / 3)
        {{0.01f, 0.01f, 0.01f}, 1}, // a step never drops to 0
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        OBJT r = ObjtRecord(kObjtBox, 100, 50, 30);
        r.Rx = 10;
        r.Rd = 4;
        r.Axy = 33;
        const int32_t o = BuildAt(r, {10, 0, 0});
        ASSERT_EQ(ScaleObjt(o, &c.f), -4);
        EXPECT_EQ(Objt[o].g0, c.g0);
        EXPECT_FLOAT_EQ(Objt[o].sizeY, 50 * c.f.y);
        // Rx and Rd follow the x factor alone: with {1, 1, 2} they stay 10 and 4 although z
        // doubles.
        EXPECT_FLOAT_EQ(Objt[o].Rx, 10 * c.f.x);
        EXPECT_FLOAT_EQ(Objt[o].Rd, 4 * c.f.x);
        EXPECT_FLOAT_EQ(Objt[o].Axy, 33) << "the aperture is not scaled";
        EXPECT_TRUE(Near(Def(o, 0), {10 * c.f.x, 0, 0}));
        EXPECT_RUNS_HOLD();
    }
    // A free-form object scales through its builder: its vertices double about the World origin.
    ResetAllModelState();
    const int32_t o = FreeForm();
    const Point3D two{2, 2, 2};
    ASSERT_EQ(ScaleObjt(o, &two), -4);
    EXPECT_TRUE(Near(PtWd[VertexOf(Objt[o].mini, 2)], {100, 0, 0}, 1e-3f));
    EXPECT_FLOAT_EQ(Objt[o].sizeZ, 60);
}

TEST_F(ObjtTransformTest, DuplicateLeavesTheObjectAndTheSelection) {
    const int32_t o = Box();
    Select(kKindObjt, {o});
    const Point3D v{0, 200, 0};
    EXPECT_EQ(DuplicateObjt(o, &v), -4);
    EXPECT_EQ(NObjt, 2);
    // Unlike a rotation that keeps the original, a duplicate does not take over the selection.
    EXPECT_EQ(Selected(kKindObjt), (std::vector<int32_t>{o}));
    EXPECT_TRUE(Near(Def(2, 0), {0, 200, 0}));
    const int32_t f = FreeForm();
    EXPECT_EQ(DuplicateObjt(f, &v), -4);
    EXPECT_TRUE(Near(Def(NObjt, 0), {Def(f, 0).x, Def(f, 0).y + 200, Def(f, 0).z}, 1e-3f));
    EXPECT_RUNS_HOLD();
}

TEST_F(ObjtTransformTest, RefusedTransformsLeaveTheObjectInPlace) {
    // A zero y factor would leave the frame without a Y axis.
    const Point3D v{1, 0, 0}, nanV{NAN, 0, 0}, flat{1, 0, 1};
    struct Case {
        const char *what;
        std::function<void(int32_t)> setup;
        std::function<int32_t(int32_t)> op;
    } cases[] = {
        {"a type without a builder", [](int32_t i) { Objt[i].type = 17; },
         [v](int32_t i) { return MoveObjt(i, &v); }},
        {"a defining point out of range", [](int32_t i) { Objt[i].n1 = NPunt + 5; },
         [](int32_t i) { return RotateObjt(i, 0, 1); }},
        {"a NaN displacement", [](int32_t) {}, [nanV](int32_t i) { return DuplicateObjt(i, &nanV); }},
        {"a factor that flattens the frame", [](int32_t) {},
         [flat](int32_t i) { return ScaleObjt(i, &flat); }},
        {"a NaN angle", [](int32_t) {}, [](int32_t i) { return RotateObjt(i, 1, NAN); }},
        {"no memory", [](int32_t) { Mem_FailResizesAfter(0); }, [](int32_t i) { return MirrorObjt(i, 0); }},
        {"a free-form run beyond the table",
         [](int32_t i) {
             Objt[i].type = kObjtFree;
             Objt[i].mend = NMini + 3;
         },
         [v](int32_t i) { return MoveObjt(i, &v); }},
        {"a measuring object without an aperture",
         [](int32_t i) {
             Objt[i].type = kObjtMeasuring;
             Objt[i].Rx = Objt[i].Ry = 100;
             Objt[i].Rd = 1;
         },
         [](int32_t i) { return MirrorObjt(i, 0); }},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = Box();
        Box(300, 0);
        Select(kKindObjt, {o});
        c.setup(o);
        // Taken after the setup, because several setups alter the object themselves; the
        // comparison must show only what the refused transform did.
        const ModelSnapshot before = ModelSnapshot::Take();
        EXPECT_EQ(c.op(o), 0) << c.what;
        // Ends the forced resize failure of the memory case before the next case builds its boxes.
        Mem_Reset();
        EXPECT_EQ(ModelSnapshot::Take().Diff(before), "") << c.what;
    }
}

} // namespace
