// Objects as meshes: the display colour of a light (threshold, saturation, eye response, false
// colour), the vertex slots, the vertex counts of the quadric, sphere, dish and vaults (built by the
// object builders or laid out as they lay them out), the averaged seam of a closed solid, the
// colours of the furniture mesh against the result evaluation's, and each object drawn by one route.
#include "../elementi/objt_testing.h"

#include "calc/resultgrids.h"
#include "glview/glparams.h"
#include "glview/meshcolour.h"
#include "glview/meshobjects.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "shell/globals.h"

#include <cmath>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

namespace {

// A NaN component makes its comparison false, so a colour that is not a number never counts as
// equal.
bool SameColour(const CGDC &a, const CGDC &b, float tol = 1e-5f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

using Key = std::tuple<long, long, long>;
// The set needs exact equality, which whole hundredths give: a cosine that comes out as 1e-6 and a
// true 0 share the key 0.
Key KeyOf(const Point3D &p) {
    return Key{std::lround(p.x * 100), std::lround(p.y * 100), std::lround(p.z * 100)};
}

// The distinct positions a mesh records.
std::set<Key> Positions(const GLMesh &g) {
    // Neighbouring cells and the two passes repeat their points, so the size of this set counts
    // places, not recorded vertices.
    std::set<Key> out;
    for (const MeshVertex &v : g.vertices)
        out.insert(KeyOf(v.p));
    return out;
}

// The distinct corners of object i's mini-faces.
std::set<Key> Corners(int32_t i) {
    std::set<Key> out;
    // The range mini to mend includes both ends, and corners count from 1 up to n0, so a triangle
    // contributes three.
    for (int32_t m = Objt[i].mini; m <= Objt[i].mend; ++m)
        for (int k = 1; k <= Mini[m].n0; ++k)
            out.insert(KeyOf(PtWd[VertexOf(m, k)]));
    return out;
}

// o changed by f.
OBJT With(OBJT o, const std::function<void(OBJT &)> &f) {
    // o is a copy, so the record passed in stays as it was and the call can stand inside a table's
    // initialiser.
    f(o);
    return o;
}

class MeshObjectsTest : public ModelTest {
protected:
    // Results on: light shown over Saturation 1000 against white, no eye response.
    static void ResultsOn() {
        // With threshold 0 and saturation 1000 the shown value is simply light / 1000, so 500
        // gives 0.5. Tests that need another setting change it after this call.
        NReflex = 1;
        Treshold = 0;
        Saturation = 1000;
        EyeFilter = 0;
        ModeMap[0] = 0;
        myGLparam[1] = 0;
    }

    // An object of `type` whose mini-faces lie as the builders of the grid forms lay them: rows
    // r < nz of nxy cells over grid points P(r, c); quadric cells two triangles (P(r, c),
    // P(r, c+1), P(r+1, c)) and (P(r, c+1), P(r+1, c+1), P(r+1, c)); revolution cells quads
    // P(r, c), P(r, c+1), P(r+1, c+1), P(r+1, c), the last row triangles onto the pole when pole.
    static int32_t GridObjt(int32_t type, int32_t nxy, int32_t nz, bool pole, float axy,
                            const std::function<Point3D(int32_t, int32_t)> &P) {
        EXPECT_EQ(Objt.Resize(NObjt + 2), noErr);
        const int32_t o = NObjt + 1;
        // The first mini-face number is taken before any is added, so that first to NMini spans
        // exactly this object's faces at the end.
        const int32_t first = NMini + 1;
        // The reference m is taken only after Resize, so that it refers to the array as it stands
        // after growing.
        auto add = [&](int32_t n, Point3D a, Point3D b, Point3D c, Point3D d) {
            EXPECT_EQ(Mini.Resize(NMini + 2), noErr);
            MINI &m = Mini[++NMini];
            m = MINI{};
            m.n0 = static_cast<uint16_t>(n);
            // Corner indexes are stored in 16 bits, so a grid built here must keep its point
            // numbers below 65536.
            m.n1 = static_cast<uint16_t>(AppendPt3D(a));
            m.n2 = static_cast<uint16_t>(AppendPt3D(b));
            m.n3 = static_cast<uint16_t>(AppendPt3D(c));
            // A triangle repeats its third corner as the fourth and ignores d, which is why
            // callers pass an empty point there.
            m.n4 = n == 3 ? m.n3 : static_cast<uint16_t>(AppendPt3D(d));
            m.ownT = kKindObjt;
            m.ownN = o;
            // The normal: the centre of the cell's first three corners, away from the axis.
            const Point3D ctr{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, 0};
            const float l = std::sqrt(ctr.x * ctr.x + ctr.y * ctr.y);
            // The normal lies flat in the xy plane: a centre at (3, 4) gives (0.6, 0.8, 0). On the
            // axis the length is 0, so the division is skipped and the normal points along z.
            m.ucs.ZX = l > 0 ? ctr.x / l : 0;
            m.ucs.ZY = l > 0 ? ctr.y / l : 0;
            m.ucs.ZZ = l > 0 ? 0 : 1;
        };
        // Rows are the outer loop, so with one face per cell the cell (r, c) is first + r * nxy +
        // c. The seam test relies on this to find the first and last cell of a row.
        for (int32_t r = 0; r < nz; ++r)
            for (int32_t c = 0; c < nxy; ++c) {
                if (type == kObjtQuadric) {
                    add(3, P(r, c), P(r, c + 1), P(r + 1, c), {});
                    add(3, P(r, c + 1), P(r + 1, c + 1), P(r + 1, c), {});
                } else if (pole && r == nz - 1) {
                    // Each triangle of this row ends at P(nz, 0), so P must return the pole for
                    // that row.
                    add(3, P(r, c), P(r, c + 1), P(nz, 0), {});
                } else {
                    add(4, P(r, c), P(r, c + 1), P(r + 1, c + 1), P(r + 1, c));
                }
            }
        ++NObjt;
        OBJT &rec = Objt[o];
        rec = OBJT{};
        rec.type = type;
        rec.vis = 1;
        // The two sides get different colours so that front and back passes can be told apart in
        // the mesh.
        rec.cUP = 10;
        rec.cDN = 20;
        rec.nxy = nxy;
        rec.nz = nz;
        // Rd is zero just when the last row runs onto a pole; it must agree with the faces added
        // above.
        rec.Rd = pole ? 0.0f : 5.0f;
        rec.Axy = axy;
        rec.mini = first;
        rec.mend = NMini;
        // Origin and unit points on x and y match the identity system set below, so the object's
        // own coordinates equal the world's.
        rec.n0 = AppendPt3D({0, 0, 0});
        rec.n1 = AppendPt3D({1, 0, 0});
        rec.n2 = AppendPt3D({0, 1, 0});
        UcsToIdentity(&rec.ucs);
        return o;
    }

    // Taking the drawing as a function lets one mesh collect several calls, as the furniture test
    // does with its two routes.
    static GLMesh Record(const std::function<void(MeshRecorder &)> &draw) {
        GLMesh g;
        MeshRecorder rec(&g);
        draw(rec);
        return g;
    }
};

TEST_F(MeshObjectsTest, DisplayColourOfALight) {
    // The light is divided by the saturation, cut at 1, then rooted: 250 gives 0.25 and its square
    // root 0.5, while 62.5 gives 0.0625 and its fourth root 0.5. A luminance equal to the
    // threshold still counts as below it.
    struct Case {
        const char *what;
        CGDC light;
        float treshold;
        int32_t eye;
        CGDC want; // r < 0: the threshold colour
    } cases[] = {
        {"luminance exactly at the threshold", {100, 100, 100}, 100, 0, {-1, 0, 0}},
        {"just above it", {101, 101, 101}, 100, 0, {0.101f, 0.101f, 0.101f}},
        {"no light", {0, 0, 0}, 0, 0, {-1, 0, 0}},
        {"not a number", {std::nanf(""), 0, 0}, 0, 0, {-1, 0, 0}},
        {"above saturation is cut at 1", {4000, 500, 10}, 0, 0, {1, 0.5f, 0.01f}},
        {"square root", {250, 40, 0}, 0, 1, {0.5f, 0.2f, 0}},
        {"fourth root", {62.5f, 0, 0}, 0, 2, {0.5f, 0, 0}},
    };
    for (const Case &c : cases) {
        // The globals are reset for each case, so the threshold or eye setting of one cannot leak
        // into the next.
        ResultsOn();
        Treshold = c.treshold;
        EyeFilter = c.eye;
        CGDC e = c.light;
        MeshDisplayColour(&e, CGDC{1, 1, 1});
        // A negative red cannot be a real colour, so it marks the cases that expect the threshold
        // colour from the palette.
        const CGDC want = c.want.r < 0 ? PaletteColourf(TrshColor) : c.want;
        EXPECT_TRUE(SameColour(e, want, 1e-4f)) << c.what << ": " << e.r << " " << e.g << " " << e.b;
    }
    // False colour: the spectrum entry of the light's index.
    ResultsOn();
    ModeMap[0] = kMapFalseColour;
    CGDC e{500, 500, 500};
    const CGDC white{1, 1, 1};
    // The index must be fetched while e still holds the light, because MeshDisplayColour
    // overwrites e with the colour to show.
    const int32_t k = SetFalseColor(&e, &white);
    CGDC want;
    // The index counts from the start of the current spectrum, which begins at spectreMap inside
    // the table.
    RGB2CGDC(&spectreC[std::size_t(spectreMap + k)], &want);
    MeshDisplayColour(&e, white);
    EXPECT_TRUE(SameColour(e, want));
}

TEST_F(MeshObjectsTest, VertexSlots) {
    const int32_t o = MakeObjt(1);
    // This follows MakeObjt because the light vectors written below must reach the object's
    // mini-faces.
    ASSERT_EQ(DimVectors(0), 1);
    ResultsOn();
    const int32_t m = Objt[o].mini;
    // The front of mini-face m is at FaceMaskDim + m and its back lies FaceMaskDim + NMini further
    // on. The parts add up: 3 + 1 = 4 in front, 7 behind.
    Lux0[std::size_t(FaceMaskDim + m)] = CGDC{3, 3, 3};
    Lux1[std::size_t(FaceMaskDim + m)] = CGDC{1, 1, 1};
    Lux2[std::size_t(2 * FaceMaskDim + NMini + m)] = CGDC{7, 7, 7};
    Point3D pts[2];
    // With two points the first two colours are the fronts and the next two the backs, so slot 0
    // uses entries 0 and 2. The 50s are old values that show whether a call replaces or adds.
    CGDC colours[4] = {{50, 50, 50}, {50, 50, 50}, {50, 50, 50}, {50, 50, 50}};
    int32_t counts[2] = {1, 2};
    Mesh_ColorVertex(pts, colours, counts, 0, 2, m, 4, 2.0f);
    EXPECT_TRUE(Near(pts[0], Point3D{0, 20, 2.0f * float(m)})) << "a triangle's fourth corner is its third";
    EXPECT_TRUE(SameColour(colours[0], CGDC{4, 4, 4})) << "count 1 replaces what was there";
    EXPECT_TRUE(SameColour(colours[2], CGDC{7, 7, 7}));
    EXPECT_EQ(counts[0], 1);
    // Slot 1 starts at count 2, so the front light 4 is added to the old 50 and the count rises to
    // 3.
    Mesh_ColorVertex(pts, colours, counts, 1, 2, m, 1, 1.0f);
    EXPECT_TRUE(SameColour(colours[1], CGDC{54, 54, 54})) << "another count adds";
    EXPECT_EQ(counts[1], 3);

    // No results, or render mode 2: the assembly changes nothing.
    const CGDC surface[2] = {{1, 1, 1}, {1, 1, 1}};
    for (const auto &[reflex, mode] : {std::pair{0, 0}, std::pair{1, 2}}) {
        NReflex = reflex;
        myGLparam[1] = static_cast<uint8_t>(mode);
        // Values of 5 and 6 lie far above the shown range of 0 to 1, so a conversion to display
        // colours could not go unnoticed.
        CGDC c[2] = {{5, 5, 5}, {6, 6, 6}};
        int32_t n1[1] = {1};
        Mesh_ColorVertexAssemble(c, n1, 1, surface);
        EXPECT_TRUE(SameColour(c[0], CGDC{5, 5, 5}) && SameColour(c[1], CGDC{6, 6, 6}));
    }
}

TEST_F(MeshObjectsTest, GridFormsTakeOneVertexAGridPoint) {
    // A grid of nxy by nz cells has (nxy + 1) * (nz + 1) points: 3 x 2 gives 12 points and 12
    // triangles. With a pole the top row shrinks to one point, so 4 x 3 gives 16 points and 16 + 4
    // triangles. The barrel leaves that fan out and keeps 15 points and 16 triangles.
    struct Case {
        const char *what;
        int32_t type, nxy, nz;
        bool pole;
        std::size_t vertices, trianglesAPass;
    } cases[] = {
        {"quadric 1 x 1", kObjtQuadric, 1, 1, false, 4, 2},
        {"quadric 3 x 2", kObjtQuadric, 3, 2, false, 12, 12},
        {"sphere sector with a pole", kObjtSphere, 4, 3, true, 5 * 3 + 1, 2 * 4 * 2 + 4},
        {"dome sector open at the top", kObjtDome, 4, 3, false, 5 * 4, 2 * 4 * 3},
        {"barrel, no fan onto a pole", kObjtBarrel, 4, 3, true, 5 * 3, 2 * 4 * 2},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = GridObjt(c.type, c.nxy, c.nz, c.pole, 90, [&](int32_t r, int32_t col) {
            // The pole test comes first so that the whole last row falls on one point. Elsewhere
            // the radius shrinks by 20 a row and four steps of 0.3 radians span only 1.2, so the
            // sector stays open.
            if (c.pole && r == c.nz) return Point3D{0, 0, 100};
            const float a = 0.3f * float(col), rad = 100 - 20 * float(r);
            return Point3D{rad * std::cos(a), rad * std::sin(a), 10.0f * float(r)};
        });
        const GLMesh g = Record([&](MeshRecorder &rec) { Mesh_CreateObjt(rec, o); });
        EXPECT_EQ(Positions(g).size(), c.vertices) << c.what;
        // The barrel's mini-faces include the pole although its mesh does not draw it, so its two
        // sets differ by that point.
        if (c.type != kObjtBarrel) {
            EXPECT_EQ(Positions(g), Corners(o)) << c.what << ": every corner, nothing else";
        }
        // The table counts one pass; the mesh holds a front and a back pass.
        EXPECT_EQ(g.TriangleCount(), 2 * c.trianglesAPass) << c.what;
    }
}

TEST_F(MeshObjectsTest, BuiltFormsMeshAllTheirCorners) {
    // Zero in nxy or vertices means that number is not checked. With m = 2 the nine expected
    // positions are (m + 1) squared.
    struct Case {
        const char *what;
        OBJT rec;
        int32_t nxy; // 0: any
        std::size_t vertices;
    } cases[] = {
        {"dish, m = 2", With(ObjtRecord(kObjtDish, 100, 100, 50), [](OBJT &o) { o.g0 = 50; }), 4, 9},
        {"cross vault, m = 2", With(ObjtRecord(kObjtCross, 100, 100, 50), [](OBJT &o) { o.g0 = 50; }), 4, 9},
        {"dish", ObjtRecord(kObjtDish, 400, 300, 50), 0, 0},
        {"cross vault", ObjtRecord(kObjtCross, 400, 300, 80), 0, 0},
        {"second cross-vault form", ObjtRecord(kObjtCross2, 400, 300, 80), 0, 0},
        {"quadric", CurvedRecord(kObjtQuadric, 0.001f, 0.002f, 0, 0, 400, 200, 0, 0, 100), 0, 0},
        {"sphere sector", CurvedRecord(kObjtSphere, 0, 0, 45, 100, 60, 50, 0, 90, 30), 0, 0},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = BuildAt(c.rec);
        ASSERT_NE(o, 0) << c.what;
        if (c.nxy != 0) {
            ASSERT_EQ(Objt[o].nxy, c.nxy) << c.what;
        }
        const GLMesh g = Record([&](MeshRecorder &rec) { Mesh_CreateObjt(rec, o); });
        ASSERT_GT(g.TriangleCount(), 0u) << c.what;
        if (c.vertices != 0) {
            EXPECT_EQ(Positions(g).size(), c.vertices) << c.what;
        }
        const std::set<Key> corners = Corners(o), seen = Positions(g);
        for (const Key &k : seen)
            EXPECT_TRUE(corners.count(k) == 1) << c.what << ": a vertex that is no corner";
        for (const MeshVertex &v : g.vertices) {
            // The length need not be 1: a normal only has to be finite and long enough to give a
            // direction.
            const double len = std::sqrt(v.n.x * v.n.x + v.n.y * v.n.y + v.n.z * v.n.z);
            EXPECT_TRUE(std::isfinite(len) && len > 1e-6) << c.what << ": a normal at every vertex";
        }
        // Both passes cover the same area, one from each side.
        double front = 0, back = 0;
        // The index list holds three entries for each triangle, hence the step of 3.
        for (std::size_t t = 0; t < g.triangles.size(); t += 3) {
            const Point3D &a = g.vertices[g.triangles[t]].p, &b = g.vertices[g.triangles[t + 1]].p,
                          &d = g.vertices[g.triangles[t + 2]].p;
            const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = d.x - a.x, vy = d.y - a.y,
                         vz = d.z - a.z;
            // Half the length of the cross product of two edges is the area: edges (3, 0, 0) and
            // (0, 4, 0) give 6. The colour of the first corner then decides which pass gets it,
            // which works only while cUP and cDN show different colours.
            const double cz = ux * vy - uy * vx,
                         area = 0.5 * std::sqrt((uy * vz - uz * vy) * (uy * vz - uz * vy) +
                                                (uz * vx - ux * vz) * (uz * vx - ux * vz) + cz * cz);
            (SameColour(g.vertices[g.triangles[t]].c, PaletteColourf(Objt[o].cUP)) ? front : back) += area;
        }
        EXPECT_NEAR(front, back, 1e-3 * (front + back)) << c.what;
    }
}

TEST_F(MeshObjectsTest, AClosedSolidAveragesItsSeam) {
    const int32_t nxy = 6, nz = 2;
    const int32_t o = GridObjt(kObjtBarrel, nxy, nz, false, 360, [&](int32_t r, int32_t c) {
        // The remainder sends column 6 back to column 0, so both ends of a row have identical
        // coordinates instead of nearly equal ones.
        const double a = 2 * M_PI * (c % nxy) / nxy;
        return Point3D{float(100 * std::cos(a)), float(100 * std::sin(a)), 50.0f * float(r)};
    });
    ASSERT_EQ(DimVectors(0), 1);
    ResultsOn();
    // Faces get 100, 200, 300 and so on, so the first row runs from 100 to 600. The seam lies
    // between its first and last cell and must show (100 + 600) / 2 / 1000 = 0.35.
    for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m)
        Lux0[std::size_t(FaceMaskDim + m)] = CGDC{float(100 * (m - Objt[o].mini + 1)), 0, 0};
    const GLMesh g = Record([&](MeshRecorder &rec) { Mesh_CreateObjt(rec, o); });
    // The vertices on the seam (angle 0): one normal and one colour, whichever cell they close.
    std::vector<const MeshVertex *> seam;
    for (std::size_t t = 0; t < g.triangles.size() / 2; ++t) { // the front pass
        const MeshVertex &v = g.vertices[g.triangles[t]];
        // Only the bottom end of the seam is taken, at z = 0. One level up, the cells of the
        // second row meet there too and their light would enter the average.
        if (std::fabs(v.p.y) < 1e-3f && v.p.x > 0 && std::fabs(v.p.z) < 1e-3f) seam.push_back(&v);
    }
    ASSERT_GE(seam.size(), 2u);
    // The cells on either side of the seam are the first and the last of the bottom row.
    const Point3D n0 = NormalOf(Objt[o].mini), n1 = NormalOf(Objt[o].mini + nxy - 1);
    const Point3D avg{n0.x + n1.x, n0.y + n1.y, n0.z + n1.z};
    for (const MeshVertex *v : seam) {
        // Normals are compared up to a factor, since their length is free. Dividing by avg.x is
        // possible because both cells face towards positive x.
        const float k = v->n.x / avg.x;
        EXPECT_NEAR(v->n.y, k * avg.y, 1e-4f) << "the seam's normal is the average of the cells beside it";
        EXPECT_NEAR(v->c.r, (100 + 600) / 2 / 1000.0f, 1e-5f) << "the seam's colour too";
    }
}

TEST_F(MeshObjectsTest, FurnitureColoursAreTheResultColoursOfItsMiniFaces) {
    const int32_t o = BuildAt(ObjtRecord(kObjtBox, 100, 60, 40));
    ASSERT_NE(o, 0);
    ASSERT_EQ(DimVectors(0), 1);
    ResultsOn();
    for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m) {
        // The light grows with m and differs between the sides, so a colour taken from the wrong
        // mini-face or the wrong side does not match.
        Lux0[std::size_t(FaceMaskDim + m)] = CGDC{50.0f * m, 30.0f * m, 10.0f * m};
        Lux1[std::size_t(2 * FaceMaskDim + NMini + m)] = CGDC{20.0f * m, 90.0f, 5.0f};
    }
    myGLparam[3] = 1;
    const GLMesh g = Record([&](MeshRecorder &rec) { Mesh_CreateFurn(rec, o); });
    std::size_t v = 0;
    // The expected order is all fronts first and then all backs, each in mini-face order; v runs
    // on through both.
    for (const bool back : {false, true})
        for (int32_t m = Objt[o].mini; m <= Objt[o].mend; ++m) {
            CGDC want;
            const int32_t cell = FaceMaskDim + m + (back ? FaceMaskDim + NMini : 0);
            IndexTruefColor(0, cell, back ? Objt[o].cDN : Objt[o].cUP, &want);
            // Every corner of a mini-face carries the same flat colour. The bound is asserted
            // before indexing, and the final count shows that nothing extra was recorded.
            for (int k = 0; k < Mini[m].n0; ++k, ++v) {
                ASSERT_LT(v, g.vertices.size());
                EXPECT_TRUE(SameColour(g.vertices[v].c, want, 1e-4f))
                    << "mini-face " << m << (back ? " back" : " front");
            }
        }
    EXPECT_EQ(v, g.vertices.size());
}

// No case has both flags set, which would draw the object twice. Both may be false: the measuring
// object and a free mesh with use 4 are drawn by neither route.
TEST_F(MeshObjectsTest, EachObjectIsRecordedByOneRoute) {
    struct Case {
        const char *what;
        int32_t type, use;
        bool furniture, form;
    } cases[] = {
        {"free form", kObjtFree, 0, true, false},
        {"free form of another use", kObjtFree, 4, true, false},
        {"a box", kObjtBox, 0, true, false},
        {"a free mesh", kObjtFreeMesh, 0, false, true},
        {"a free mesh of another use", kObjtFreeMesh, 4, false, false},
        {"a pendentive", kObjtPendentive, 0, false, true},
        {"the measuring object", kObjtMeasuring, 0, false, false},
    };
    for (const Case &c : cases) {
        ResetAllModelState();
        const int32_t o = MakeObjt(3, 0, c.type);
        Objt[o].vis = 1;
        Objt[o].user = c.use;
        // Both furniture calls record into one mesh, so it does not matter which of them draws a
        // given type.
        const GLMesh furn = Record([&](MeshRecorder &rec) {
            Mesh_CreateFurn(rec, o);
            Poly_CreateFurn(rec, o);
        });
        const GLMesh form = Record([&](MeshRecorder &rec) { Mesh_CreateObjt(rec, o); });
        EXPECT_EQ(furn.TriangleCount() > 0, c.furniture) << c.what;
        EXPECT_EQ(form.TriangleCount() > 0, c.form) << c.what;
    }
    // Without results every mini-face shows cUP on its front pass, cDN on its back pass.
    ResetAllModelState();
    const int32_t o = MakeObjt(2, 0, kObjtBox);
    Objt[o].vis = 1;
    Objt[o].cUP = 30;
    Objt[o].cDN = 60;
    const GLMesh g = Record([&](MeshRecorder &rec) { Mesh_CreateFurn(rec, o); });
    // Two triangles make 6 vertices a pass, so 12 in all: 0 to 5 belong to the front and 6 to 11
    // to the back.
    ASSERT_EQ(g.vertices.size(), 12u);
    for (std::size_t k = 0; k < 12; ++k)
        EXPECT_TRUE(SameColour(g.vertices[k].c, PaletteColourf(k < 6 ? 30 : 60))) << k;
}

TEST_F(MeshObjectsTest, ATablesLegs) {
    const int32_t o = BuildAt(ObjtRecord(kObjtTable, 120, 80, 75, 5));
    ASSERT_NE(o, 0);
    const GLMesh g = Record([&](MeshRecorder &rec) { Poly_CreateFurn(rec, o); });
    // The legs are drawn as lines, one segment for each of the four.
    ASSERT_EQ(g.SegmentCount(), 4u);
    for (std::size_t s = 0; s < 4; ++s) {
        // The line list holds index pairs, so segment s uses entries 2s and 2s + 1, upper end
        // first. Their height difference must equal the table's 75, while widths are stored once
        // per segment.
        const Point3D &top = g.vertices[g.lines[2 * s]].p, &foot = g.vertices[g.lines[2 * s + 1]].p;
        EXPECT_NEAR(top.z - foot.z, 75.0f, 1e-3f);
        EXPECT_FLOAT_EQ(g.lineWidths[s], 2.0f);
    }
}

} // namespace
