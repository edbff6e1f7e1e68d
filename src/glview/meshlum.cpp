// Luminaires and their body models in the OpenGL viewer's scene.
#include "glview/meshlum.h"

#include "elementi/objects.h"
#include "elementi/sorgmodel.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "glview/glparams.h"
#include "photometry/sorg.h"
#include "results/cellcolour.h"
#include "shell/appinfo.h"
#include "shell/globals.h"
#include "support/strings.h"
#include "support/textfile.h"

#include "dialogs/dialogsettings.h"

#include <new>
#include <string>
#include <vector>

namespace {

// World point p of copy k: itself for k 0, else mirrored and moved as the calculation does.
Point3D copyPoint(const Point3D &p, int32_t k) {
    if (k < 1 || k > 3) return p;
    return SorgMirrorMoved(p, k);
}

// The Newell normal of a closed chain.
Point3D chainNormal(const std::vector<Point3D> &p) {
    double x = 0, y = 0, z = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const Point3D &a = p[k], &b = p[(k + 1) % p.size()];
        x += (double(a.y) - b.y) * (double(a.z) + b.z);
        y += (double(a.z) - b.z) * (double(a.x) + b.x);
        z += (double(a.x) - b.x) * (double(a.y) + b.y);
    }
    return Point3D{float(x), float(y), float(z)};
}

void symbol(MeshRecorder &rec, const SORG &s, int32_t mirror) {
    if (s.Bmini < 1 || s.Bmend > NMini) return;
    const bool turned = mirror == 1 || mirror == 2; // one reflection turns the outline over
    for (int32_t m = s.Bmini; m <= s.Bmend; ++m) {
        const MINI &mf = Mini[m];
        const uint16_t corners[4] = {mf.n1, mf.n2, mf.n3, mf.n4};
        const int32_t v = mf.n0 == 3 ? 3 : 4;
        Point3D pts[4];
        for (int32_t k = 0; k < v; ++k)
            pts[k] = rec.ScaledPoint(copyPoint(WorldPointOrOrigin(corners[k]), mirror));
        CGDC colour = m == s.Bmini ? CGDC{s.Lred / 65535.0f, s.Lgreen / 65535.0f, s.Lblue / 65535.0f}
                                   : PaletteColourf(s.Bc0);
        if (BWdrawing == 1) colour = CGDC{0, 0, 0};
        if (BWdrawing == 2) colour = CGDC{1, 0, 0};
        rec.Colour(colour);
        for (const bool back : {false, true}) {
            const bool reversed = back != turned;
            rec.Begin(MeshPrim::kPolygon);
            for (int32_t k = 0; k < v; ++k)
                rec.Vertex(pts[reversed ? v - 1 - k : k]);
            rec.End();
        }
    }
}

} // namespace

int16_t SorModel_Init(MeshRecorder &rec, const SORG &s, int32_t mirror) {
    if (QD3D_SorgLibC[0] == '\0' || s.f3Dname[0] == '\0') return kSorModelNone;
    char name[sizeof(s.f3Dname)];
    CopyTextField(name, s.f3Dname, sizeof name);
    const std::string path = SorgModelPath(name);
    if (path.empty()) return kSorModelMissing;
    try {
        std::string bytes;
        if (ReadWholeFile(path, bytes, kSorgModelMaxBytes) != noErr) return kSorModelMissing;
        SorgBodyModel model;
        if (ReadSorgBodyModel(std::move(bytes), &model) != kSorgModelFound) return kSorModelMissing;
        if (model.entities.empty()) return kSorModelNone;
        CGDC colour = PaletteColourf(s.Bc0);
        if (BWdrawing == 1) colour = CGDC{1, 1, 1};
        if (BWdrawing == 2) colour = CGDC{1, 0, 0};
        rec.Colour(colour);
        std::vector<Point3D> pts;
        std::vector<uint32_t> ends, tris;
        for (const SorgBodyModel::Entity &e : model.entities) {
            pts.clear();
            for (uint32_t k = 0; k < e.count; ++k) {
                Point3D w;
                PtToGlobal(&w, &model.points[e.first + k], &s.Bucs);
                pts.push_back(rec.ScaledPoint(copyPoint(w, mirror)));
            }
            if (!e.closed) {
                rec.Begin(MeshPrim::kLineStrip);
                for (const Point3D &p : pts)
                    rec.Vertex(p);
                rec.End();
                continue;
            }
            const Point3D normal = chainNormal(pts);
            ends.assign(1, static_cast<uint32_t>(pts.size()));
            tris.clear();
            if (!TessellateContours(&pts, ends, normal, TessWinding::kOdd, &tris)) continue;
            rec.Normal(normal);
            rec.Begin(MeshPrim::kTriangles);
            for (const uint32_t i : tris)
                rec.Vertex(pts[i]);
            rec.End();
            rec.Normal(Point3D{-normal.x, -normal.y, -normal.z});
            rec.Begin(MeshPrim::kTriangles);
            for (std::size_t k = tris.size(); k-- > 0;)
                rec.Vertex(pts[tris[k]]);
            rec.End();
        }
    } catch (const std::bad_alloc &) {
        return kSorModelMissing;
    }
    return kSorModelDrawn;
}

void Poly_CreateSources(MeshRecorder &rec, int32_t s, int32_t mirror) {
    if (s < 1 || s > NSorg || mirror < 0 || mirror > 3) return;
    const SORG &r = Sorg[s];
    if (r.vis == 0) return;
    if (mirror > 0 && !SorgHasCopy(r, mirror)) return;
    const int16_t code = myGLparam[0] == 0 ? SorModel_Init(rec, r, mirror) : kSorModelNone;
    if (code != kSorModelDrawn) symbol(rec, r, mirror);
}
