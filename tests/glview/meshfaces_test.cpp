// Faces and openings as meshes: the cell mesh of a rectangle on its grid lines, exact clipping of
// concave outlines and openings (the area of the cells equals the element's), the averaged light
// of shared points, the upper colour on the side of the face's normal in both forms, opaque and
// see-through openings, one alert for result grids that cannot be built, and the lines.
#include "../elementi/model_fixture.h"
#include "mesh_testing.h"

#include "calc/resultgrids.h"
#include "glview/glparams.h"
#include "glview/meshcolour.h"
#include "glview/meshfaces.h"
#include "glview/meshlines.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/globals.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

constexpr int32_t kUp = 20, kDown = 40; // palette indices of the two sides

class MeshFacesTest : public ModelTest {
protected:
    // A face in the plane z = 0 through the given corners, square cells of `cell` cm.
    static int32_t Face2D(std::initializer_list<Point3D> corners, int32_t cell = 100) {
        FACE f{};
        f.vertices[0] = static_cast<uint16_t>(corners.size());
        int k = 1;
        for (const Point3D &p : corners)
            f.vertices[k++] = static_cast<uint16_t>(AppendPt3D(p));
        f.grid0 = cell;
        f.grid1 = -cell;
        f.colUP = kUp;
        f.colDN = kDown;
        f.vis = 1;
        return AddFace2List(&f) == kFaceAdded ? NFace : 0;
    }
    static int32_t Hole2D(int32_t f, std::initializer_list<Point3D> corners, int32_t col) {
        HOLE h = Hole[0];
        h.col = col;
        h.vertices[0] = static_cast<uint16_t>(corners.size());
        int k = 1;
        for (const Point3D &p : corners)
            h.vertices[k++] = static_cast<uint16_t>(AppendPt3D(p));
        return AddHole2Face(&h, f);
    }
    // Result grids for the faces made, both sides of every cell lit 500 in every channel, shown in
    // true colour as the light over a saturation of 1000.
    static void LightEveryCellEvenly() {
        ASSERT_EQ(DimVectors(0), 1);
        NReflex = 1;
        Treshold = 0;
        Saturation = 1000;
        EyeFilter = 0;
        ModeMap[0] = 0;
        const int32_t down = LuxDownOffset();
        for (int32_t c = 1; c <= FaceMaskDim; ++c)
            Lux0[std::size_t(c)] = Lux0[std::size_t(c + down)] = CGDC{500, 500, 500};
    }
    static Point3D Normal(int32_t f) { return Point3D{Face[f].ucs.ZX, Face[f].ucs.ZY, Face[f].ucs.ZZ}; }

    // Signed area of polygon p of a cell mesh about n.
    static double PolygonArea(const FaceMesh &m, int32_t p, const Point3D &n) {
        const int32_t a = m.starts[std::size_t(p)], b = m.starts[std::size_t(p) + 1];
        double x = 0, y = 0, z = 0;
        for (int32_t k = a; k < b; ++k) {
            const Point3D &u = m.points[std::size_t(m.indices[std::size_t(k)])];
            const Point3D &v = m.points[std::size_t(m.indices[std::size_t(k + 1 < b ? k + 1 : a)])];
            x += double(u.y) * v.z - double(u.z) * v.y;
            y += double(u.z) * v.x - double(u.x) * v.z;
            z += double(u.x) * v.y - double(u.y) * v.x;
        }
        return 0.5 * (x * n.x + y * n.y + z * n.z);
    }
    static double TriangleArea(const GLMesh &g, std::size_t t, const Point3D &n) {
        const Point3D &a = g.vertices[g.triangles[t]].p, &b = g.vertices[g.triangles[t + 1]].p,
                      &c = g.vertices[g.triangles[t + 2]].p;
        const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y,
                     vz = c.z - a.z;
        return 0.5 * ((uy * vz - uz * vy) * n.x + (uz * vx - ux * vz) * n.y + (ux * vy - uy * vx) * n.z);
    }
    static bool Same(const CGDC &a, const CGDC &b) {
        return std::fabs(a.r - b.r) < 1e-5f && std::fabs(a.g - b.g) < 1e-5f && std::fabs(a.b - b.b) < 1e-5f;
    }
    // The recorded area seen from the side of n in colour `seen`, and from the other side in `other`:
    // every triangle must be in one of the two colours by the side it shows.
    static void ExpectSides(const GLMesh &g, const Point3D &n, const CGDC &seen, const CGDC &other,
                            double area, const char *what) {
        double front = 0, back = 0;
        for (std::size_t t = 0; t < g.triangles.size(); t += 3) {
            const double a = TriangleArea(g, t, n);
            const CGDC &c = g.vertices[g.triangles[t]].c;
            if (std::fabs(a) < 1e-3) continue; // a sliver shows no side
            if (a > 0) {
                front += a;
                EXPECT_TRUE(Same(c, seen)) << what << ": the normal's side";
            } else {
                back -= a;
                EXPECT_TRUE(Same(c, other)) << what << ": the other side " << c.r << " " << c.g << " " << c.b
                                            << " want " << other.r << " " << other.g << " " << other.b;
            }
        }
        EXPECT_NEAR(front, area, 1e-3 * area) << what;
        EXPECT_NEAR(back, area, 1e-3 * area) << what;
    }
};

TEST_F(MeshFacesTest, ARectangleOnGridLinesIsOneQuadACellWithSharedAveragedCorners) {
    const int32_t f = Face2D({{0, 0, 0}, {300, 0, 0}, {300, 200, 0}, {0, 200, 0}});
    ASSERT_NE(f, 0);
    ASSERT_EQ(DimVectors(0), 1);
    // Results: the light of each cell its number, the down side ten times that.
    NReflex = 1;
    Treshold = 0;
    Saturation = 1000;
    EyeFilter = 0;
    ModeMap[0] = 0;
    Face[f].colUP = Face[f].colDN = 0; // white: the colour is the light over Saturation
    const int32_t down = LuxDownOffset();
    for (int32_t c = 1; c <= FaceMaskDim; ++c) {
        Lux0[std::size_t(c)] = CGDC{float(c), float(c), float(c)};
        Lux0[std::size_t(c + down)] = CGDC{10.0f * c, 10.0f * c, 10.0f * c};
    }
    FaceMesh m;
    ASSERT_EQ(MeshFace(f, &m, true), 1);
    EXPECT_EQ(m.polygons, 3 * 2);
    EXPECT_EQ(m.pointCount, 4 * 3);
    EXPECT_EQ(m.indexCount, 4 * 6);
    for (int32_t p = 1; p <= m.polygons; ++p) {
        EXPECT_EQ(m.starts[std::size_t(p) + 1] - m.starts[std::size_t(p)], 4);
        EXPECT_NEAR(PolygonArea(m, p, Normal(f)), -100.0 * 100.0, 1e-2) << "clockwise seen from the normal";
    }
    // The two inner points: each the average of the four cells around it.
    int inner = 0;
    for (int32_t v = 1; v <= m.pointCount; ++v) {
        Point3D l;
        PtToLocal(&l, &m.points[std::size_t(v)], &Face[f].ucs);
        if (l.x < 50 || l.x > 250 || l.y < 50 || l.y > 150) continue;
        ++inner;
        double sum = 0;
        int cells = 0;
        for (int32_t r = 1; r <= Face[f].rows; ++r)
            for (int32_t k = 1; k <= Face[f].columns; ++k) {
                const int32_t cell = Face[f].offset + (r - 1) * Face[f].columns + k;
                if (FaceMask[std::size_t(cell)] == 0) continue;
                Point3D c0, c2;
                PtFromLux(&c0, 1, r, k, f); // corner (x0, y0)
                PtFromLux(&c2, 4, r, k, f); // corner (x1, y1)
                const Point3D &p = m.points[std::size_t(v)];
                if (p.x >= std::min(c0.x, c2.x) - 0.01f && p.x <= std::max(c0.x, c2.x) + 0.01f &&
                    p.y >= std::min(c0.y, c2.y) - 0.01f && p.y <= std::max(c0.y, c2.y) + 0.01f) {
                    sum += cell;
                    ++cells;
                }
            }
        ASSERT_EQ(cells, 4);
        EXPECT_NEAR(m.colours[2 * std::size_t(v) - 1].r, sum / 4 / 1000, 1e-6);
        EXPECT_NEAR(m.colours[2 * std::size_t(v)].g, 10 * sum / 4 / 1000, 1e-6);
    }
    EXPECT_EQ(inner, 2);
}

TEST_F(MeshFacesTest, CutCellsFollowConcaveOutlinesAndOpenings) {
    struct Case {
        const char *what;
        std::vector<Point3D> outline, hole;
        double area;
    } cases[] = {
        {"an L-shape off the grid lines",
         {{0, 0, 0}, {330, 0, 0}, {330, 140, 0}, {145, 140, 0}, {145, 275, 0}, {0, 275, 0}},
         {},
         330.0 * 140 + 145.0 * 135},
        {"a square with a slanted opening",
         {{0, 0, 0}, {410, 0, 0}, {410, 390, 0}, {0, 390, 0}},
         {{120, 130, 0}, {260, 90, 0}, {300, 250, 0}, {150, 280, 0}},
         0},
        {"a concave outline with a hole near its notch",
         {{0, 0, 0}, {400, 0, 0}, {400, 400, 0}, {230, 170, 0}, {0, 400, 0}},
         {{40, 40, 0}, {90, 40, 0}, {90, 210, 0}, {40, 210, 0}},
         0},
    };
    // Each case in the plane z = 0 and tilted out of it (turned 35 degrees about x, then 20 about z):
    // the tilted face has the same areas.
    auto tilt = [](const Point3D &p) {
        const double a = 35 * M_PI / 180, b = 20 * M_PI / 180;
        const double y = p.y * std::cos(a), z = p.y * std::sin(a);
        return Point3D{float(p.x * std::cos(b) - y * std::sin(b)), float(p.x * std::sin(b) + y * std::cos(b)),
                       float(z)};
    };
    for (const bool tilted : {false, true})
        for (Case &c : cases) {
            ResetAllModelState();
            auto place = [&](const Point3D &p) { return tilted ? tilt(p) : p; };
            FACE face{};
            const int32_t n = static_cast<int32_t>(c.outline.size());
            face.vertices[0] = static_cast<uint16_t>(n);
            for (int32_t k = 0; k < n; ++k)
                face.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(place(c.outline[std::size_t(k)])));
            face.grid0 = 50;
            face.grid1 = -50;
            face.vis = 1;
            ASSERT_EQ(AddFace2List(&face), kFaceAdded) << c.what;
            const int32_t f = NFace;
            double outlineArea = 0, holeArea = 0;
            for (int32_t k = 0; k < n; ++k) {
                const Point3D &a = c.outline[std::size_t(k)], &b = c.outline[std::size_t((k + 1) % n)];
                outlineArea += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
            }
            int32_t h = 0;
            if (!c.hole.empty()) {
                HOLE hr = Hole[0];
                hr.col = -3; // opaque
                hr.vertices[0] = static_cast<uint16_t>(c.hole.size());
                for (std::size_t k = 0; k < c.hole.size(); ++k) {
                    hr.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(place(c.hole[k])));
                    const Point3D &a = c.hole[k], &b = c.hole[(k + 1) % c.hole.size()];
                    holeArea += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
                }
                h = AddHole2Face(&hr, f);
                ASSERT_NE(h, 0) << c.what;
            }
            ASSERT_EQ(DimVectors(0), 1) << c.what;
            const Point3D normal = Normal(f);
            for (const int32_t e : {f, -h}) {
                if (e == 0) continue;
                FaceMesh m;
                ASSERT_EQ(MeshFace(e, &m, false), 1) << c.what;
                double area = 0;
                for (int32_t p = 1; p <= m.polygons; ++p) {
                    const double a = PolygonArea(m, p, normal);
                    EXPECT_LE(a, 1e-6) << c.what << ": every polygon clockwise seen from the normal";
                    area -= a;
                }
                const double want =
                    e > 0 ? std::fabs(outlineArea) - std::fabs(holeArea) : std::fabs(holeArea);
                EXPECT_NEAR(area, want, 1e-4 * want) << c.what << (e > 0 ? ": the face" : ": the opening");
                for (int32_t v = 1; v <= m.pointCount; ++v)
                    for (int32_t w = v + 1; w <= m.pointCount; ++w)
                        ASSERT_EQ(EqualPt3D(&m.points[std::size_t(v)], &m.points[std::size_t(w)]), 0)
                            << c.what << ": points " << v << " and " << w << " are one point";
            }
        }
}

TEST_F(MeshFacesTest, TheUpperColourShowsOnTheNormalsSideInBothForms) {
    struct Case {
        const char *what;
        std::vector<Point3D> outline;
    } cases[] = {
        {"counter-clockwise", {{0, 0, 0}, {300, 0, 0}, {300, 200, 0}, {0, 200, 0}}},
        {"clockwise", {{0, 0, 0}, {0, 200, 0}, {300, 200, 0}, {300, 0, 0}}},
        {"an L-shape starting at its reflex corner",
         {{100, 100, 0}, {100, 300, 0}, {0, 300, 0}, {0, 0, 0}, {300, 0, 0}, {300, 100, 0}}},
    };
    for (const Case &c : cases) {
        for (const bool resultsMesh : {false, true}) {
            ResetAllModelState();
            FACE face{};
            face.vertices[0] = static_cast<uint16_t>(c.outline.size());
            double area = 0;
            for (std::size_t k = 0; k < c.outline.size(); ++k) {
                face.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(c.outline[k]));
                const Point3D &a = c.outline[k], &b = c.outline[(k + 1) % c.outline.size()];
                area += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
            }
            face.grid0 = 100;
            face.grid1 = -100;
            face.colUP = kUp;
            face.colDN = kDown;
            face.vis = 1;
            ASSERT_EQ(AddFace2List(&face), kFaceAdded);
            GLMesh g;
            MeshRecorder rec(&g);
            if (resultsMesh)
                EXPECT_EQ(Mesh_CreateFace(rec, NFace), 1);
            else
                Poly_CreateFace(rec, NFace);
            const std::string what = std::string(c.what) + (resultsMesh ? ", cell mesh" : ", tessellated");
            ExpectSides(g, Normal(NFace), PaletteColourf(kUp), PaletteColourf(kDown), std::fabs(area),
                        what.c_str());
        }
    }
}

// A face tilted more than 45 degrees from the horizontal: each side's triangles face the way their
// normal points (the back's normal the front's turned round), and a mirror (use 32) or a
// translucent face (use 64), whose lower word holds a factor and not a colour, shows its upper
// colour on both sides in the cell mesh.
TEST_F(MeshFacesTest, EachSideFacesItsNormalInTheColourItsUseGives) {
    const std::vector<Point3D> outline{{0, 0, 0}, {300, 0, 0}, {300, 100, 200}, {0, 100, 200}};
    const struct {
        int32_t use, back;
        bool resultsMesh;
    } cases[] = {{0, kDown, false}, {0, kDown, true}, {32, kUp, true}, {64, kUp, true}};
    for (const auto &c : cases) {
        const std::string what =
            "use " + std::to_string(c.use) + (c.resultsMesh ? ", cell mesh" : ", tessellated");
        SCOPED_TRACE(what);
        ResetAllModelState();
        FACE face{};
        face.vertices[0] = static_cast<uint16_t>(outline.size());
        for (std::size_t k = 0; k < outline.size(); ++k)
            face.vertices[k + 1] = static_cast<uint16_t>(AppendPt3D(outline[k]));
        face.grid0 = 100;
        face.grid1 = -100;
        face.colUP = kUp;
        face.colDN = kDown;
        face.user = c.use;
        face.vis = 1;
        ASSERT_EQ(AddFace2List(&face), kFaceAdded);
        GLMesh g;
        MeshRecorder rec(&g);
        if (c.resultsMesh)
            EXPECT_EQ(Mesh_CreateFace(rec, NFace), 1);
        else
            Poly_CreateFace(rec, NFace);
        ExpectSides(g, Normal(NFace), PaletteColourf(kUp), PaletteColourf(c.back), 300.0 * std::sqrt(5.0e4),
                    what.c_str());
        EXPECT_EQ(TrianglesFacingAwayFromTheirNormal(g), std::vector<std::size_t>{});
    }
}

TEST_F(MeshFacesTest, OpeningsAndCalculationGrids) {
    const int32_t f = Face2D({{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}});
    const int32_t opaque = Hole2D(f, {{50, 50, 0}, {150, 50, 0}, {150, 150, 0}, {50, 150, 0}}, -8);
    const int32_t glazed = Hole2D(f, {{200, 50, 0}, {300, 50, 0}, {300, 150, 0}, {200, 150, 0}}, 5);
    const int32_t open = Hole2D(f, {{200, 200, 0}, {250, 200, 0}, {250, 250, 0}}, 0);
    ASSERT_NE(open, 0);
    const double faceArea = 400.0 * 300 - 2 * 100 * 100 - 50 * 50 / 2.0;
    for (const bool resultsMesh : {false, true}) {
        GLMesh g;
        MeshRecorder rec(&g);
        if (resultsMesh)
            Mesh_CreateFace(rec, f);
        else
            Poly_CreateFace(rec, f);
        ExpectSides(g, Normal(f), PaletteColourf(kUp), PaletteColourf(kDown), faceArea,
                    "the face around its openings");
        GLMesh none;
        MeshRecorder r2(&none);
        if (resultsMesh)
            Mesh_CreateHole(r2, open);
        else
            Poly_CreateHole(r2, open);
        EXPECT_EQ(none.TriangleCount(), 0u) << "a void opening stays open";
        GLMesh glass;
        MeshRecorder r4(&glass);
        if (resultsMesh)
            Mesh_CreateHole(r4, glazed);
        else
            Poly_CreateHole(r4, glazed);
        ExpectSides(glass, Normal(f), PaletteColourf(4), PaletteColourf(4), 100.0 * 100,
                    "a glazed opening in its glass colour");
        GLMesh filled;
        MeshRecorder r3(&filled);
        if (resultsMesh)
            Mesh_CreateHole(r3, opaque);
        else
            Poly_CreateHole(r3, opaque);
        ExpectSides(filled, Normal(f), PaletteColourf(7), PaletteColourf(7), 100.0 * 100,
                    "an opaque opening");
    }
    // A calculation grid is not drawn; its opaque opening is, black in the cell mesh.
    Face[f].user = 1;
    GLMesh g;
    MeshRecorder rec(&g);
    Poly_CreateFace(rec, f);
    Mesh_CreateFace(rec, f);
    EXPECT_EQ(g.TriangleCount(), 0u);
    Mesh_CreateHole(rec, opaque);
    ExpectSides(g, Normal(f), CGDC{0, 0, 0}, CGDC{0, 0, 0}, 100.0 * 100, "an opening of a calculation grid");
    GLMesh noGlass;
    MeshRecorder r5(&noGlass);
    Poly_CreateHole(r5, glazed);
    Mesh_CreateHole(r5, glazed);
    EXPECT_EQ(noGlass.TriangleCount(), 0u) << "a calculation grid shows no glass";
}

TEST_F(MeshFacesTest, ResultGridsThatCannotBeBuiltAreReportedOnce) {
    // A face too large for the 16-bit limits of its grid at a 1 cm step.
    const int32_t f = Face2D({{0, 0, 0}, {40000, 0, 0}, {40000, 100, 0}, {0, 100, 0}}, 1);
    ASSERT_NE(f, 0);
    const int32_t h = Hole2D(f, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}}, -3);
    Alerts_Reset();
    GLMesh g;
    MeshRecorder rec(&g);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Mesh_CreateFace(rec, f), 1);
        EXPECT_EQ(Mesh_CreateHole(rec, h), 0);
    }
    EXPECT_EQ(AlertCount(), 1) << "one alert, not one an element and frame";
    EXPECT_EQ(g.TriangleCount(), 0u);
    MeshGrids_Retry();
    Mesh_CreateFace(rec, f);
    EXPECT_EQ(AlertCount(), 2) << "after a change of the model the build is tried again";
}

TEST_F(MeshFacesTest, LinesAndPolylines) {
    const int32_t a = Pt(0, 0, 0), b = Pt(100, 0, 0), c = Pt(100, 100, 0);
    const int32_t plain = MakeLine(a, b);
    const int32_t dimension = MakeLine(a, c, 0, kLineTypeDimension);
    const int32_t lane = MakeLine(b, c, 0, kLineTypeLane);
    const int32_t hidden = MakeLine(c, a);
    Lin_[hidden].vis = 0;
    Lin_[plain].col = 3;
    Lin_[plain].thick = 4;
    const int32_t closed = MakePlin({a, b, c, a});
    Plin[closed].vis = 1;
    const int32_t single = MakePlin({a});
    Plin[single].vis = 1;
    ASSERT_NE(dimension * lane, 0);
    GLMesh g;
    MeshRecorder rec(&g);
    Line_Create(rec);
    EXPECT_EQ(g.SegmentCount(), 2u + 3u) << "the plain and the lane line, the closed polyline's three sides";
    EXPECT_FLOAT_EQ(g.lineWidths[0], 4.0f);
    EXPECT_TRUE(Same(g.vertices[0].c, PaletteColourf(2)));
    EXPECT_FLOAT_EQ(rec.CurrentLineWidth(), 1.0f);
    BWdrawing = 1;
    GLMesh bw;
    MeshRecorder r2(&bw);
    Line_Create(r2);
    for (const MeshVertex &v : bw.vertices)
        EXPECT_TRUE(Same(v.c, CGDC{0, 0, 0})) << "black in black-and-white drawing";
}


TEST_F(MeshFacesTest, WithResultsEachSideShowsItsOwnColour) {
    // Both sides equally lit, each side in its own palette colour: the light over Saturation
    // tinted by that side's colour, in the cell mesh and in what the view records of it.
    const int32_t f = Face2D({{0, 0, 0}, {300, 0, 0}, {300, 200, 0}, {0, 200, 0}});
    ASSERT_NE(f, 0);
    ASSERT_NO_FATAL_FAILURE(LightEveryCellEvenly());
    CGDC up{500, 500, 500}, dn{500, 500, 500};
    MeshDisplayColour(&up, PaletteColourf(kUp));
    MeshDisplayColour(&dn, PaletteColourf(kDown));
    ASSERT_FALSE(Same(up, dn)) << "the two palette colours tint the light differently";

    FaceMesh m;
    ASSERT_EQ(MeshFace(f, &m, true), 1);
    ASSERT_GT(m.pointCount, 0);
    for (int32_t v = 1; v <= m.pointCount; ++v) {
        EXPECT_TRUE(Same(m.colours[2 * std::size_t(v) - 1], up)) << "point " << v << ": the up side";
        EXPECT_TRUE(Same(m.colours[2 * std::size_t(v)], dn)) << "point " << v << ": the down side";
    }
    GLMesh g;
    MeshRecorder rec(&g);
    ASSERT_EQ(Mesh_CreateFace(rec, f), 1);
    ExpectSides(g, Normal(f), up, dn, 300.0 * 200, "a lit face of two colours");
}

// An opaque opening of colour n, lit as its face is, shows in the results mesh as a face of swatch n
// does: colours 1 (the first swatch), 5 and 255 (the last an opening can take).
TEST_F(MeshFacesTest, AnOpaqueOpeningWithResultsShowsItsOwnSwatch) {
    const int32_t f = Face2D({{0, 0, 0}, {400, 0, 0}, {400, 300, 0}, {0, 300, 0}});
    ASSERT_NE(f, 0);
    const int32_t h = Hole2D(f, {{100, 100, 0}, {300, 100, 0}, {300, 200, 0}, {100, 200, 0}}, -1);
    ASSERT_NE(h, 0);
    ASSERT_NO_FATAL_FAILURE(LightEveryCellEvenly());
    for (const int32_t colour : {1, 5, 255}) {
        // The face itself in swatch `colour` (palette index colour - 1) gives the colours expected.
        Face[f].colUP = Face[f].colDN = colour - 1;
        FaceMesh face;
        ASSERT_EQ(MeshFace(f, &face, true), 1);
        ASSERT_GT(face.pointCount, 0);
        const CGDC expected = face.colours[1];
        for (const int32_t other : {colour - 2, colour}) { // the palette indices of the swatches beside it
            if (other < 0 || other > 255) continue;
            CGDC neighbour{500, 500, 500};
            MeshDisplayColour(&neighbour, PaletteColourf(other));
            ASSERT_FALSE(Same(expected, neighbour)) << colour << ": palette index " << other << " looks different";
        }
        Face[f].colUP = kUp;
        Face[f].colDN = kDown;
        Hole[h].col = -colour;
        FaceMesh hole;
        ASSERT_EQ(MeshFace(-h, &hole, true), 1);
        ASSERT_GT(hole.pointCount, 0) << colour;
        for (int32_t v = 1; v <= hole.pointCount; ++v)
            for (const std::size_t side : {std::size_t{0}, std::size_t{1}})
                EXPECT_TRUE(Same(hole.colours[2 * std::size_t(v) - 1 + side], expected))
                    << "opening of colour " << colour << ", point " << v << ", side " << side;
    }
}

} // namespace
