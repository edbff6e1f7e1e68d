// Object mesh dispatch, the builders' common frame, and the mini-face meshes of free forms and
// furniture.
#include "glview/meshobjects.h"

#include "calc/resultgrids.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dUtils.h"
#include "glview/glparams.h"
#include "glview/meshcolour.h"
#include "glview/meshobjframe.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "shell/alerts.h"
#include "shell/globals.h"

#include <algorithm>
#include <new>

namespace {

constexpr CGDC kWhite{1.0f, 1.0f, 1.0f};

// Object numbers start at 1, so 0 is refused along with negatives and anything above NObjt.
// Callers test this before they read Objt[i].
bool objtIndexValid(int32_t i) {
    return i >= 1 && i <= NObjt;
}

// The run of object i lies inside the mini-face table.
bool runValid(const OBJT &o) {
    // Both ends of the run are inclusive: mini equal to mend is a run of one mini-face, and mend
    // below mini is an empty run, which fails here.
    return o.mini >= 1 && o.mend >= o.mini && o.mend <= NMini;
}

// Any n0 other than 3 counts as four corners. Sizing, filling and drawing all go through this
// function, so their slot numbers agree.
int32_t cornerCount(int32_t m) {
    return Mini[m].n0 == 3 ? 3 : 4;
}

// The mini-face mesh of object i: every corner a slot of its own, recorded with clockwise
// polygons as front faces.
void miniMesh(MeshRecorder &rec, int32_t i) {
    const OBJT &o = Objt[i];
    if (!runValid(o)) return;
    // Summed in 64 bits so that ObjtMeshBegin can compare the true total with its limit before
    // narrowing it.
    int64_t n = 0;
    for (int32_t m = o.mini; m <= o.mend; ++m)
        n += cornerCount(m);
    ObjtMesh &mesh = ObjtMeshScratch();
    if (!ObjtMeshBegin(&mesh, rec, i, n, false)) return;
    int32_t k = 0;
    for (int32_t m = o.mini; m <= o.mend; ++m)
        for (int32_t c = 1; c <= cornerCount(m); ++c)
            ObjtMeshSlot(&mesh, k++, m, c);
    // Must follow the last slot and precede the first face, because ObjtMeshFace reads the
    // assembled colours.
    ObjtMeshAssemble(&mesh);
    rec.FrontFaceCW(true);
    for (const bool back : {false, true}) {
        ObjtMeshPass(rec, mesh, back);
        // Each pass walks the slots again in the order they were filled. The back pass reverses
        // the corners: a quad at k = 8 is sent as 11, 10, 9, 8, a triangle at k = 4 as 6, 5, 4. A
        // triangle's fourth index is only filler and may even equal n; ObjtMeshFace range-checks
        // it for quads alone.
        k = 0;
        for (int32_t m = o.mini; m <= o.mend; ++m) {
            const int32_t v = cornerCount(m);
            if (back)
                ObjtMeshFace(rec, mesh, true, v, k + v - 1, k + v - 2, k + v - 3, k);
            else
                ObjtMeshFace(rec, mesh, false, v, k, k + 1, k + 2, k + 3);
            k += v;
        }
    }
    rec.FrontFaceCW(false);
}

} // namespace

// ---- The common frame ----

ObjtMesh &ObjtMeshScratch() {
    // Every build on a thread shares this one mesh, so an object must be fully recorded before the
    // next ObjtMeshBegin overwrites it.
    static thread_local ObjtMesh mesh;
    return mesh;
}

bool ObjtMeshGate(int32_t i) {
    return objtIndexValid(i) && Objt[i].vis != 0 && ObjtUseCode(Objt[i]) == 0;
}

// Reads Objt[i] before any test, so the caller must already have checked i. The optional arrays
// are cleared first because later steps take an empty array to mean "not used", and leftovers of
// the previous object would be taken for this one's.
bool ObjtMeshBegin(ObjtMesh *m, const MeshRecorder &rec, int32_t i, int64_t n, bool normals) {
    const OBJT &o = Objt[i];
    m->i = i;
    m->scale = rec.Scale();
    m->bad = false;
    m->normals.clear();
    m->colours.clear();
    m->counts.clear();
    // The limit of 16,777,216 slots keeps n, and the 2n of the colour array, well inside int32_t.
    if (n <= 0 || n > int64_t{1} << 24 || !runValid(o)) return false;
    m->n = static_cast<int32_t>(n);
    const bool bw = BWdrawing > 0;
    m->colour[0] = bw ? kWhite : PaletteColourf(o.cUP);
    m->colour[1] = bw ? kWhite : PaletteColourf(o.cDN);
    try {
        m->points.assign(static_cast<std::size_t>(n), Point3D{0, 0, 0});
        m->source.assign(static_cast<std::size_t>(n), 0);
        if (normals) m->normals.assign(static_cast<std::size_t>(n), Point3D{0, 0, 1});
    } catch (const std::bad_alloc &) {
        SysBeep();
        return false;
    }
    // Running out of memory here is not fatal: both arrays are emptied and the mesh is still
    // recorded in its plain colours.
    if (MeshShowsResults()) {
        try {
            m->counts.assign(static_cast<std::size_t>(n), 1);
            // The first n entries are the front colours and the next n the back colours.
            m->colours.assign(static_cast<std::size_t>(2 * n), CGDC{0, 0, 0});
        } catch (const std::bad_alloc &) {
            m->counts.clear();
            m->colours.clear();
        }
    }
    return true;
}

void ObjtMeshSlot(ObjtMesh *m, int32_t k, int32_t mf, int32_t c) {
    const OBJT &o = Objt[m->i];
    // A slot out of range is not written at all, whereas a mini-face outside the run is replaced
    // by the run's first, so that the reads below stay inside the object.
    if (k < 0 || k >= m->n) {
        m->bad = true;
        return;
    }
    if (mf < o.mini || mf > o.mend) {
        m->bad = true;
        mf = o.mini;
    }
    m->source[static_cast<std::size_t>(k)] = mf;
    Mesh_ColorVertex(m->points.data(), m->colours.empty() ? nullptr : m->colours.data(),
                     m->counts.empty() ? nullptr : m->counts.data(), k, m->n, mf, c, m->scale);
}

void ObjtMeshAssemble(ObjtMesh *m) {
    if (m->colours.empty()) return;
    Mesh_ColorVertexAssemble(m->colours.data(), m->counts.data(), m->n, m->colour);
}

void ObjtMeshPass(MeshRecorder &rec, const ObjtMesh &m, bool back) {
    rec.Colour(m.colour[back ? 1 : 0]);
}

void ObjtMeshFace(MeshRecorder &rec, const ObjtMesh &m, bool back, int32_t count, int32_t a, int32_t b,
                  int32_t c, int32_t d) {
    if (m.bad) return;
    // A vertex out of range drops this polygon only, while a bad mesh drops them all. For a
    // triangle, a stands in for the unused d.
    for (const int32_t s : {a, b, c, count == 4 ? d : a})
        if (s < 0 || s >= m.n) return;
    // With n = 100, slot 5 has its front colour at 5 and its back colour at 105.
    const CGDC *colours = m.colours.empty() ? nullptr : m.colours.data() + (back ? m.n : 0);
    rec.ResultColours(colours != nullptr);
    Mesh_NewFace(rec, m.points.data(), m.normals.empty() ? nullptr : m.normals.data(), colours, count, a, b,
                 c, d);
    rec.ResultColours(false);
}

// ---- Dispatch and the mini-face meshes ----

void Mesh_CreateObjt(MeshRecorder &rec, int32_t i) {
    if (!objtIndexValid(i)) return;
    switch (Objt[i].type) {
    case kObjtFreeMesh:
    case kObjtPendentive:
        Mesh_CreateFree(rec, i);
        break;
    case kObjtSphere:
    case kObjtBarrel:
    case kObjtCone:
    case kObjtAnnulus:
    case kObjtDome:
        Mesh_CreateRevolution(rec, i);
        break;
    case kObjtCross:
        Mesh_CreateCrossVault(rec, i);
        break;
    case kObjtCross2:
        Mesh_CreateCros2Vault(rec, i);
        break;
    case kObjtQuadric:
        Mesh_CreateQuadric(rec, i);
        break;
    case kObjtDish:
        Mesh_CreateDish(rec, i);
        break;
    default: // the free form (0) and the furniture (1 to 5) take the furniture route only
        break;
    }
}

void Mesh_CreateFree(MeshRecorder &rec, int32_t i) {
    if (ObjtMeshGate(i)) miniMesh(rec, i);
}

// Unlike ObjtMeshGate, this does not look at the use code.
void Mesh_CreateFurn(MeshRecorder &rec, int32_t i) {
    if (objtIndexValid(i) && Objt[i].vis != 0 && Objt[i].type >= 0 && Objt[i].type <= kObjtArmchair)
        miniMesh(rec, i);
}

void Poly_CreateFurn(MeshRecorder &rec, int32_t i) {
    if (!objtIndexValid(i)) return;
    const OBJT &o = Objt[i];
    if (o.vis == 0 || o.type < 0 || o.type > kObjtArmchair || !runValid(o)) return;
    const bool colour = BWdrawing <= 0;
    const bool results = colour && NReflex >= 1 && myGLparam[1] < 2;
    // Without results these two colours serve the whole object; with results they are overwritten
    // for each mini-face.
    CGDC front = PaletteColourf(o.cUP), back = PaletteColourf(o.cDN);
    // Distance from a mini-face's upper-side index to its lower-side one. If FaceMaskDim were 10
    // and NMini 100, mini-face 3 would have its upper side at 13 and its lower side at 13 + 110 =
    // 123.
    const int32_t down = FaceMaskDim + NMini;
    for (int32_t m = o.mini; m <= o.mend; ++m) {
        if (results) {
            const int32_t up = FaceMaskDim + m;
            RGBColor c16;
            if ((ModeMap[0] & kMapFalseColour) != 0) {
                // The clamp keeps the start of the chosen spectrum no later than that of the last
                // one.
                const int32_t at = std::clamp(spectreMap, 0, (kSpectrumCount - 1) * kFalseColourSteps);
                RGB2CGDC(&spectreC[static_cast<std::size_t>(at + IndexFalseColor(0, up, o.cUP))], &front);
                RGB2CGDC(&spectreC[static_cast<std::size_t>(at + IndexFalseColor(0, up + down, o.cDN))],
                         &back);
            } else {
                IndexTrueColor(0, up, o.cUP, &c16);
                RGB2CGDC(&c16, &front);
                IndexTrueColor(0, up + down, o.cDN, &c16);
                RGB2CGDC(&c16, &back);
            }
        }
        const MINI &mf = Mini[m];
        const uint16_t corners[4] = {mf.n1, mf.n2, mf.n3, mf.n4};
        const int32_t v = cornerCount(m);
        rec.ResultColours(results);
        // The second polygon takes the corners backwards, n4 to n1 or n3 to n1, so that it faces
        // the other way.
        for (const bool second : {false, true}) {
            if (colour) rec.Colour(second ? back : front);
            rec.Begin(MeshPrim::kPolygon);
            for (int32_t k = 0; k < v; ++k)
                rec.Vertex(rec.ScaledPoint(WorldPointOrOrigin(corners[second ? v - 1 - k : k])));
            rec.End();
        }
        rec.ResultColours(false);
    }
    // The legs hang from the first two corners of the mini-faces at offsets 1 and 3, so the run
    // must reach offset 3. With mini = 20 these are mini-faces 21 and 23, two legs each.
    if (o.type == kObjtTable && o.mini + 3 <= o.mend) {
        rec.LineWidth(2.0f);
        const Point3D z{o.ucs.ZX, o.ucs.ZY, o.ucs.ZZ};
        rec.Begin(MeshPrim::kLines);
        for (const int32_t m : {o.mini + 1, o.mini + 3})
            for (const uint16_t n : {Mini[m].n1, Mini[m].n2}) {
                const Point3D &top = WorldPointOrOrigin(n);
                Point3D foot;
                // The foot is set off along the table's own z axis, not the world's, so the legs
                // follow a tilted table.
                RefPt3D(&foot, &top, &z, -o.sizeZ);
                rec.Vertex(rec.ScaledPoint(top));
                rec.Vertex(rec.ScaledPoint(foot));
            }
        rec.End();
    }
}
