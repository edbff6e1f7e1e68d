// Helpers of the object tests: building an object of a type at three points, reading positions in
// an object's frame, a mini-face's normal, and a snapshot of everything an object operation may
// change, to show that a refused operation changed nothing.
#pragma once

#include "objt_fakes.h"
#include "model_fixture.h"

#include "elementi/miniruns.h"
#include "elementi/objt_build.h"
#include "fGraf3D/3dSystems.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Builds o at P0 with X towards P1 and P2 on the positive Y side; the new object's number or 0.
inline int32_t BuildAt(const OBJT &o, Point3D p0 = {0, 0, 0}, Point3D p1 = {1, 0, 0},
                       Point3D p2 = {0, 1, 0}) {
    const Point3D pts[3] = {p0, p1, p2};
    return BuildObjt(o, pts) ? NObjt : 0;
}

// World point n in the frame of object i.
inline Point3D LocalOf(int32_t i, int32_t n) {
    Point3D l;
    PtToLocal(&l, &PtWd[std::size_t(n)], &Objt[i].ucs);
    return l;
}

// A direction in the axes of object i's frame.
inline Point3D LocalDirOf(int32_t i, const Point3D &v) {
    const Sys3D &f = Objt[i].ucs;
    return Point3D{f.XX * v.x + f.XY * v.y + f.XZ * v.z, f.YX * v.x + f.YY * v.y + f.YZ * v.z,
                   f.ZX * v.x + f.ZY * v.y + f.ZZ * v.z};
}

inline Point3D NormalOf(int32_t m) {
    return Point3D{Mini[m].ucs.ZX, Mini[m].ucs.ZY, Mini[m].ucs.ZZ};
}
inline Point3D AxisXOf(int32_t m) {
    return Point3D{Mini[m].ucs.XX, Mini[m].ucs.XY, Mini[m].ucs.XZ};
}
inline Point3D AxisYOf(int32_t m) {
    return Point3D{Mini[m].ucs.YX, Mini[m].ucs.YY, Mini[m].ucs.YZ};
}

inline bool Near(const Point3D &a, const Point3D &b, float tol = 1e-3f) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

inline std::string Str(const Point3D &p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Vertex k (1..4) of mini-face m.
inline uint16_t VertexOf(int32_t m, int k) {
    const MINI &r = Mini[m];
    return k == 1 ? r.n1 : k == 2 ? r.n2 : k == 3 ? r.n3 : r.n4;
}

// Everything an object operation may change: counts, records (bytes), points, luminaire runs,
// the object selection and the groups' members.
struct ModelSnapshot {
    int32_t nObjt = 0, nMini = 0, nPunt = 0, nGrup = 0;
    std::vector<uint8_t> objt, mini;
    std::vector<Point3D> points;
    std::vector<int32_t> sorgRuns, selection;
    std::vector<uint32_t> regions; // the objects' region handles (zeroed in the record bytes)
    std::vector<GrupMember> members;

    static ModelSnapshot Take() {
        ModelSnapshot s;
        s.nObjt = NObjt;
        s.nMini = NMini;
        s.nPunt = NPunt;
        s.nGrup = NGrup;
        const auto *o = reinterpret_cast<const uint8_t *>(&Objt[0]);
        s.objt.assign(o, o + sizeof(OBJT) * std::size_t(NObjt + 1));
        for (int32_t i = 0; i <= NObjt; ++i) {
            s.regions.push_back(Objt[i].rgn);
            std::memset(&s.objt[sizeof(OBJT) * std::size_t(i) + offsetof(OBJT, rgn)], 0, sizeof(uint32_t));
        }
        const auto *m = reinterpret_cast<const uint8_t *>(&Mini[0]);
        s.mini.assign(m, m + sizeof(MINI) * std::size_t(NMini + 1));
        s.points.assign(PtWd.begin(), PtWd.begin() + NPunt + 1);
        for (int32_t i = 1; i <= NSorg; ++i) {
            s.sorgRuns.push_back(Sorg[i].Bmini);
            s.sorgRuns.push_back(Sorg[i].Bmend);
        }
        s.selection = actO;
        for (int32_t g = 1; g <= NGrup; ++g) {
            const GrupMember *gm = GrupMembers(g);
            if (gm) s.members.insert(s.members.end(), gm, gm + Grup[g].count);
            s.members.push_back(GrupMember{-1, -1});
        }
        return s;
    }

    // The first difference from other, "" when there is none. Region handles are numbers of a
    // side table, which differ between two ways to the same model: regions false leaves them out.
    std::string Diff(const ModelSnapshot &b, bool regionsToo = true) const {
        if (nObjt != b.nObjt || nMini != b.nMini || nPunt != b.nPunt || nGrup != b.nGrup)
            return "counts " + std::to_string(nObjt) + "/" + std::to_string(b.nObjt) + " objects, " +
                   std::to_string(nMini) + "/" + std::to_string(b.nMini) + " mini-faces, " +
                   std::to_string(nPunt) + "/" + std::to_string(b.nPunt) + " points";
        if (objt != b.objt) {
            std::size_t at = 0;
            while (objt[at] == b.objt[at])
                ++at;
            return "object records: object " + std::to_string(at / sizeof(OBJT)) + " byte " +
                   std::to_string(at % sizeof(OBJT));
        }
        if (regionsToo && regions != b.regions) return "region handles";
        if (mini != b.mini) return "mini-face records";
        if (std::memcmp(points.data(), b.points.data(), sizeof(Point3D) * points.size()) != 0)
            return "points";
        if (sorgRuns != b.sorgRuns) return "luminaire runs";
        if (selection != b.selection) return "object selection";
        if (members != b.members) return "group members";
        return "";
    }
};

// Tests of the machinery that rebuilds grid-laid objects: the sheet builder takes the place of the
// sphere's (type 6), so that the counts at each step are plain to see.
class GridSheetTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Objt_PlugBuilder(kObjtSphere, BuildGridSheet);
    }
    void TearDown() override {
        Objt_PlugBuilder(kObjtSphere, nullptr);
        ModelTest::TearDown();
    }
};

#define EXPECT_RUNS_HOLD() EXPECT_EQ(MiniRunsFault(), "")

// ---- Curved objects ----

// A record of a curved type with its radii, opening and aperture (the sizes as ObjtRecord gives
// them), grid steps g0 and g1.
inline OBJT CurvedRecord(int32_t type, float sx, float sy, float sz, float rx, float ry, float rz, float rd,
                         float axy, int32_t g0 = 50, int32_t g1 = 25) {
    OBJT o = ObjtRecord(type, sx, sy, sz, axy);
    o.Rx = rx;
    o.Ry = ry;
    o.Rz = rz;
    o.Rd = rd;
    o.g0 = g0;
    o.g1 = g1;
    return o;
}

// Every vertex of object i's run in the object's frame, mini-face by mini-face.
inline std::vector<Point3D> LocalVertices(int32_t i) {
    std::vector<Point3D> out;
    for (int32_t m = Objt[i].mini; m <= Objt[i].mend; ++m)
        for (int k = 1; k <= Mini[m].n0; ++k)
            out.push_back(LocalOf(i, VertexOf(m, k)));
    return out;
}

// The edges of object i's run that only one mini-face has, vertices taken as the same point when
// their coordinates agree within tol (points that coincide are separate entries in the builders'
// meshes): each as its two ends in the object's frame.
inline std::vector<std::pair<Point3D, Point3D>> OpenEdges(int32_t i, float tol = 0.02f) {
    std::vector<Point3D> ids; // one position per distinct point
    auto id = [&](uint16_t n) {
        const Point3D p = LocalOf(i, n);
        for (std::size_t k = 0; k < ids.size(); ++k)
            if (Near(ids[k], p, tol)) return static_cast<int32_t>(k);
        ids.push_back(p);
        return static_cast<int32_t>(ids.size() - 1);
    };
    std::vector<std::pair<int32_t, int32_t>> edges;
    for (int32_t m = Objt[i].mini; m <= Objt[i].mend; ++m) {
        const int n = Mini[m].n0;
        for (int k = 1; k <= n; ++k) {
            const int32_t a = id(VertexOf(m, k)), b = id(VertexOf(m, k % n + 1));
            edges.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    std::vector<std::pair<Point3D, Point3D>> open;
    for (const auto &e : edges)
        if (std::count(edges.begin(), edges.end(), e) == 1)
            open.emplace_back(ids[std::size_t(e.first)], ids[std::size_t(e.second)]);
    return open;
}

// The normal of mini-face m in the frame of object i, and its centroid there.
inline Point3D LocalNormal(int32_t i, int32_t m) {
    return LocalDirOf(i, NormalOf(m));
}
inline Point3D LocalCentroid(int32_t i, int32_t m) {
    const Point3D o{Mini[m].ucs.OX, Mini[m].ucs.OY, Mini[m].ucs.OZ};
    Point3D l;
    PtToLocal(&l, &o, &Objt[i].ucs);
    return l;
}
