// Faces and openings as flat two-sided polygons, and as result meshes of their grid cells.
#include "glview/meshfaces.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "glview/glparams.h"
#include "glview/meshcolour.h"
#include "results/cellcolour.h"
#include "shell/globals.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int32_t kListMax = 95; // vertices of an outline
constexpr int32_t kHolesMax = 23;
constexpr CGDC kWhite{1.0f, 1.0f, 1.0f};

bool faceShown(const FACE &face) {
    return face.vis != 0 && face.user != 1 && face.user != 2;
}

int32_t listCount(const uint16_t *list, int32_t max) {
    return std::clamp<int32_t>(list[0], 0, max);
}

// The face owning hole h, 0 when there is none.
int32_t ownerOf(int32_t h) {
    if (h < 1 || h > NHole) return 0;
    const int32_t f = Hole[h].ownN;
    return f >= 1 && f <= NFace ? f : 0;
}

// The palette index of an opaque hole's colour word.
int32_t holeColour(int32_t col) {
    return -col - 1;
}

// Appends the points of a vertex list, times scale, as one contour.
void addContour(const uint16_t *list, float scale, std::vector<Point3D> *pts, std::vector<uint32_t> *ends) {
    const int32_t n = listCount(list, kListMax);
    for (int32_t k = 1; k <= n; ++k) {
        const Point3D &p = WorldPointOrOrigin(list[k]);
        pts->push_back(Point3D{p.x * scale, p.y * scale, p.z * scale});
    }
    ends->push_back(static_cast<uint32_t>(pts->size()));
}

// Records the triangles of pts twice: as given in colour `front` (seen from the normal's side),
// reversed in colour `back`.
void recordTwoSides(MeshRecorder &rec, const std::vector<Point3D> &pts, const std::vector<uint32_t> &tris,
                    const CGDC &front, const CGDC &back, const Point3D &normal) {
    if (tris.empty()) return;
    const Point3D reverse{-normal.x, -normal.y, -normal.z};
    rec.Colour(front);
    rec.Normal(normal);
    rec.Begin(MeshPrim::kTriangles);
    for (const uint32_t i : tris)
        rec.Vertex(pts[i]);
    rec.End();
    rec.Colour(back);
    rec.Normal(reverse);
    rec.Begin(MeshPrim::kTriangles);
    for (std::size_t k = tris.size(); k-- > 0;)
        rec.Vertex(pts[tris[k]]);
    rec.End();
}

Point3D normalOf(const FACE &face) {
    return Point3D{face.ucs.ZX, face.ucs.ZY, face.ucs.ZZ};
}

} // namespace

void Poly_CreateFace(MeshRecorder &rec, int32_t f) {
    if (f < 1 || f > NFace) return;
    const FACE &face = Face[f];
    if (!faceShown(face)) return;
    try {
        std::vector<Point3D> pts;
        std::vector<uint32_t> ends, tris;
        addContour(face.vertices, rec.Scale(), &pts, &ends);
        const int32_t holes = listCount(face.holes, kHolesMax);
        for (int32_t k = 1; k <= holes; ++k) {
            const int32_t h = face.holes[k];
            if (h >= 1 && h <= NHole) addContour(Hole[h].vertices, rec.Scale(), &pts, &ends);
        }
        if (!TessellateContours(&pts, ends, normalOf(face), TessWinding::kOdd, &tris)) return;
        const bool bw = BWdrawing >= 1;
        recordTwoSides(rec, pts, tris, bw ? kWhite : PaletteColourf(face.colUP),
                       bw ? kWhite : PaletteColourf(face.colDN), normalOf(face));
    } catch (const std::bad_alloc &) {
        // nothing recorded for this face
    }
}

void Poly_CreateHole(MeshRecorder &rec, int32_t h) {
    const int32_t f = ownerOf(h);
    // A void opening stays open; a glazed one shows its glass colour, an opaque one its panel's.
    if (f == 0 || Face[f].vis == 0 || Hole[h].col == 0) return;
    if (Hole[h].col > 0 && !faceShown(Face[f])) return;
    try {
        std::vector<Point3D> pts;
        std::vector<uint32_t> ends, tris;
        addContour(Hole[h].vertices, rec.Scale(), &pts, &ends);
        if (!TessellateContours(&pts, ends, normalOf(Face[f]), TessWinding::kOdd, &tris)) return;
        CGDC c = PaletteColourf(Hole[h].col > 0 ? Hole[h].col - 1 : holeColour(Hole[h].col));
        if (BWdrawing == 1) c = kWhite;
        if (BWdrawing == 2) c = CGDC{1.0f, 0.0f, 0.0f};
        recordTwoSides(rec, pts, tris, c, c, normalOf(Face[f]));
    } catch (const std::bad_alloc &) {
    }
}

// ---- Result meshes ----

namespace {

bool gridsFailed = false; // a build of missing result grids failed: not tried again

// The cell mesh every element is built in, so that a scene build allocates once, not once an
// element.
FaceMesh &scratchMesh() {
    static thread_local FaceMesh mesh;
    return mesh;
}

// Builds the result grids when there are none: false when that failed now or before.
bool haveGrids() {
    if (FaceMaskDim >= 0) return true;
    if (gridsFailed) return false;
    if (DimVectors(1) != 0 && FaceMaskDim >= 0) return true;
    gridsFailed = true;
    return false;
}

// Records the polygons of mesh m twice: reversed (seen from the normal's side) with the upper-side
// colours or `front`, forward with the lower-side colours or `back`.
void recordCells(MeshRecorder &rec, const FaceMesh &m, const CGDC &front, const CGDC &back,
                 const Point3D &normal) {
    const bool colours = !m.colours.empty();
    const float s = rec.Scale();
    rec.ResultColours(colours);
    for (int32_t pass = 0; pass < 2; ++pass) {
        rec.Colour(pass == 0 ? front : back);
        rec.Normal(pass == 0 ? normal : Point3D{-normal.x, -normal.y, -normal.z});
        for (int32_t p = 1; p <= m.polygons; ++p) {
            const int32_t a = m.starts[static_cast<std::size_t>(p)],
                          b = m.starts[static_cast<std::size_t>(p) + 1];
            if (b - a < 3) continue;
            rec.Begin(MeshPrim::kPolygon);
            for (int32_t k = 0; k < b - a; ++k) {
                const int32_t at = pass == 0 ? b - 1 - k : a + k;
                const auto v = static_cast<std::size_t>(m.indices[static_cast<std::size_t>(at)]);
                if (colours) rec.Colour(m.colours[2 * v - (pass == 0 ? 1 : 0)]);
                const Point3D &q = m.points[v];
                rec.Vertex(Point3D{q.x * s, q.y * s, q.z * s});
            }
            rec.End();
        }
    }
    rec.ResultColours(false);
}

} // namespace

void MeshGrids_Retry() {
    gridsFailed = false;
}

int32_t Mesh_CreateFace(MeshRecorder &rec, int32_t f) {
    if (f < 1 || f > NFace) return 1;
    const FACE &face = Face[f];
    if (!faceShown(face)) return 1;
    if (!haveGrids()) return 1;
    FaceMesh &m = scratchMesh();
    if (MeshFace(f, &m, MeshShowsResults()) == 0) return 0;
    CGDC front = PaletteColourf(face.colUP), back = PaletteColourf(face.colDN);
    if (face.user == 8 || face.user == 16) {
        front = froadColor;
        back = PaletteColourf(face.colUP);
    } else if (face.user == 32 || face.user == 64) {
        back = front;
    }
    if (BWdrawing > 0) front = back = kWhite;
    recordCells(rec, m, front, back, normalOf(face));
    return 1;
}

int32_t Mesh_CreateHole(MeshRecorder &rec, int32_t h) {
    const int32_t f = ownerOf(h);
    if (f == 0 || Face[f].vis == 0 || Hole[h].col == 0) return 1;
    // A glazed opening has no cells of its own: its glass, whole, in its colour.
    if (Hole[h].col > 0) {
        Poly_CreateHole(rec, h);
        return 1;
    }
    if (!haveGrids()) return 0;
    FaceMesh &m = scratchMesh();
    if (MeshFace(-h, &m, MeshShowsResults()) == 0) return 0;
    const FACE &face = Face[f];
    CGDC c = PaletteColourf(holeColour(Hole[h].col));
    if (face.user == 1 || face.user == 2) c = CGDC{0, 0, 0};
    if (face.user == 8 || face.user == 16) c = froadColor;
    if (face.user == 32 || face.user == 64) c = PaletteColourf(face.colUP);
    if (BWdrawing > 0) c = kWhite;
    recordCells(rec, m, c, c, normalOf(face));
    return 1;
}
