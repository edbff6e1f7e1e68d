// Occlusion tests: the boxes and the index, the face test with holes and translucent faces, the
// table scans with the obstacle memory, the indexed query, and the entry points over the driver's
// shot state. Object tests by type are in occlusion_objects.cpp.
#include "calc/occlusion.h"

#include "calc/calcsettings.h"
#include "calc/calcstate.h"
#include "calc/occlusion_detail.h"
#include "calc/occlusion_index.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/sources.h"
#include "elementi/tables.h"
#include "elementi/worldpoints.h"
#include "shell/globals.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

std::vector<BOX3D> box;
int32_t OBST_TYPE = kObstFace, OBST_FACE = 1, OBST_MINI = 1, OBST_OBJT = 1, OBST_SORG = 1;

namespace {

// A translucent face or a glazed hole lets light through only when the ray meets it at least this
// steeply (|cos| between the ray and the face normal).
constexpr float kMinTransmitCos = 0.3f;
// Glazing absorption: exp(-exco x path), the path through the glass in metres, thic / 100 / |cos|
// (thic in cm, exco per metre): the defaults 10 cm and 4 per metre let 0.67 through at normal
// incidence.
constexpr double kGlassMetresPerCm = 0.01;
// A segment that crosses an opaque face's plane this close to its outline (cm, the distance at
// which two points are one) meets the face: where faces join, a ray along the joint meets one of
// them, so light never slips between the faces that close a room.
constexpr double kJointGap = 0.01;
// Far more than the double arithmetic of the polygon tests can stray over a model's coordinates
// (cm): a crossing farther than this and the gap outside a face's rectangle meets nothing of it.
constexpr double kOutlineSlack = 1e-3;

// The box of face f that holds every crossing its test can find: its outline's box widened by the
// joint gap. Built with the boxes (faceReaches, entry f), for the scans that test it face by face.
BOX3D widenedByGap(const BOX3D &b) {
    const auto gap = static_cast<float>(kJointGap);
    return BOX3D{{b.min.x - gap, b.min.y - gap, b.min.z - gap}, {b.max.x + gap, b.max.y + gap, b.max.z + gap}};
}
std::vector<BOX3D> faceReaches;
const BOX3D &faceReach(int32_t f) {
    return faceReaches[static_cast<std::size_t>(f)];
}

// IntersectBox3D, here where the scans can have it inline: false when segment a-b lies wholly on
// one side of box b along some axis (touching counts as outside).
inline bool segmentMeetsBox(const Point3D &a, const Point3D &b, const BOX3D &box) {
    return !((box.min.x >= a.x && box.min.x >= b.x) || (box.min.y >= a.y && box.min.y >= b.y) ||
             (box.min.z >= a.z && box.min.z >= b.z) || (a.x >= box.max.x && b.x >= box.max.x) ||
             (a.y >= box.max.y && b.y >= box.max.y) || (a.z >= box.max.z && b.z >= box.max.z));
}

OcclusionIndex theIndex;
// The element counts the index was built for; a model changed since then is not queried through it.
struct IndexedCounts {
    int32_t faces = -1, objects = -1, sorgs = -1, minis = -1;
} indexed;

// The shot-state entry points' caller state.
VisQuery mainQuery;

// The outlines the tests take their crossings against, in plane coordinates: each face's outline
// and then each of its holes in the face's frame, and each mini-face's outline in its own frame;
// worked out by FillBoxes with PlanePolygon::Add's arithmetic, so that a test gives the bits it
// gives working them out itself. And each face's rectangle in its plane that holds its outline and
// holes (invalid where a coordinate is not a number). Good for the counts they were made for, as
// the boxes are.
struct PlaneRun {
    uint32_t first = 0, count = 0;
};
struct PlaneShapes {
    std::vector<Point3D> points;
    std::vector<uint32_t> faceRuns; // face f: its outline's run, then one per hole slot
    std::vector<PlaneRun> runs;
    std::vector<PlaneRun> minis; // mini-face m
    struct Rect {
        float x0, y0, x1, y1;
        bool valid;
    };
    std::vector<Rect> faceRects;
    int32_t faces = -1, holes = -1, minis_ = -1, worldPoints = -1;
};
PlaneShapes shapes;

bool shapesReady() {
    return shapes.faces == NFace && shapes.holes == NHole && shapes.minis_ == NMini &&
           shapes.worldPoints == NPunt && BoxesUsable();
}

// The box of every element's points (FillBoxes), widened by a margin; invalid without boxes.
BOX3D sceneBox{};
bool sceneBoxValid = false;
// The margin: a share of the scene's extent, and at least this many cm.
constexpr double kSceneMarginShare = 0.01;
constexpr double kSceneMarginLeast = 100.0;

// The part of segment a-b inside the widened scene box, where alone it can meet an element. The
// sun and sky points lie 10^7 cm out, where a plane crossing's rounding would be metres: clipped,
// their segments are as exact as those inside the model. A segment whose ends both lie in the box is
// left as it is. False when the segment misses the box (nothing can block it).
bool clipToScene(Point3D &a, Point3D &b) {
    if (!sceneBoxValid) return true;
    const double lo[3] = {sceneBox.min.x, sceneBox.min.y, sceneBox.min.z};
    const double hi[3] = {sceneBox.max.x, sceneBox.max.y, sceneBox.max.z};
    const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    const auto inside = [&](const double *p) {
        return p[0] >= lo[0] && p[0] <= hi[0] && p[1] >= lo[1] && p[1] <= hi[1] && p[2] >= lo[2] &&
               p[2] <= hi[2];
    };
    if (inside(pa) && inside(pb)) return true;
    double t0 = 0.0, t1 = 1.0;
    for (int k = 0; k < 3; ++k) {
        const double d = pb[k] - pa[k];
        if (d == 0.0) {
            if (pa[k] < lo[k] || pa[k] > hi[k]) return false;
            continue;
        }
        double ta = (lo[k] - pa[k]) / d, tb = (hi[k] - pa[k]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = ta > t0 ? ta : t0;
        t1 = tb < t1 ? tb : t1;
        if (!(t0 <= t1)) return false;
    }
    const auto at = [&](double t) {
        return Point3D{static_cast<float>(pa[0] + t * (pb[0] - pa[0])),
                       static_cast<float>(pa[1] + t * (pb[1] - pa[1])),
                       static_cast<float>(pa[2] + t * (pb[2] - pa[2]))};
    };
    if (t0 > 0.0) a = at(t0);
    if (t1 < 1.0) b = at(t1);
    return true;
}

void setSceneBox() {
    sceneBoxValid = false;
    BOX3D all{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
    for (std::size_t i = 1; i < box.size(); ++i) {
        const BOX3D &b = box[i];
        if (!(b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z)) continue;
        all.min =
            Point3D{std::min(all.min.x, b.min.x), std::min(all.min.y, b.min.y), std::min(all.min.z, b.min.z)};
        all.max =
            Point3D{std::max(all.max.x, b.max.x), std::max(all.max.y, b.max.y), std::max(all.max.z, b.max.z)};
    }
    if (!(all.min.x <= all.max.x)) return;
    const double extent = std::max(
        {double(all.max.x) - all.min.x, double(all.max.y) - all.min.y, double(all.max.z) - all.min.z});
    if (!std::isfinite(extent)) return;
    const auto margin = static_cast<float>(kSceneMarginLeast + kSceneMarginShare * extent);
    sceneBox = BOX3D{{all.min.x - margin, all.min.y - margin, all.min.z - margin},
                     {all.max.x + margin, all.max.y + margin, all.max.z + margin}};
    sceneBoxValid = true;
}

float absDot(const Point3D &ray, const Sys3D &s) {
    return std::fabs(ray.x * s.ZX + ray.y * s.ZY + ray.z * s.ZZ);
}

// Glazed hole transmission along the ray, given the normal frame of the face that holds it.
float glazing(const HOLE &h, const Sys3D &ownerFrame, const Point3D &ray) {
    if (h.col == 0) return 1.0f;
    if (h.col < 0) return 0.0f;
    const float c = absDot(ray, ownerFrame);
    if (c < kMinTransmitCos) return 0.0f;
    return static_cast<float>(h.trsp * std::exp(-kGlassMetresPerCm * h.thic * h.exco / c));
}

float holeTransmission(const HOLE &h, const Point3D &ray) {
    if (h.col == 0) return 1.0f;
    if (h.col < 0 || h.ownN < 1 || h.ownN > NFace) return 0.0f;
    return glazing(h, Face[h.ownN].ucs, ray);
}

// Box of a count-prefixed point list whose count may exceed what the list holds.
void widenBox(BOX3D &b, const uint16_t *list, int cap) {
    uint16_t clamped[96];
    const int n = std::min<int>(list[0], std::min(cap, 95));
    clamped[0] = static_cast<uint16_t>(n);
    for (int k = 1; k <= n; ++k)
        clamped[k] = list[k];
    MiniFaceGetLimits(clamped, &b.min, &b.max);
}

void widenBoxByMini(BOX3D &b, const MINI &m) {
    uint16_t list[10];
    const int n = MiniVertexCount(m);
    list[0] = static_cast<uint16_t>(n);
    for (int k = 1; k <= n; ++k)
        list[k] = MiniVertex(m, k);
    MiniFaceGetLimits(list, &b.min, &b.max);
}

bool boxHasPoints(const BOX3D &b) {
    return b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z;
}

OcclusionPrim primOf(const BOX3D &b, int32_t kind, int32_t id) {
    return OcclusionPrim{{b.min.x, b.min.y, b.min.z}, {b.max.x, b.max.y, b.max.z}, kind, id};
}

bool buildIndex() {
    std::vector<OcclusionPrim> prims;
    if (Mem_TakeResizeFault()) return false;
    try {
        prims.reserve(static_cast<std::size_t>(NFace) + NObjt + NMini);
        BOX3D reach;
        for (int32_t f = 1; f <= NFace; ++f) {
            FaceReachBox(f, &reach);
            if (boxHasPoints(reach)) prims.push_back(primOf(reach, kPrimFace, f));
        }
        for (int32_t o = 1; o <= NObjt; ++o) {
            const OBJT &obj = Objt[o];
            if (OcclusionObjtWhole(obj)) {
                ObjtReachBox(o, &reach);
                if (boxHasPoints(reach)) prims.push_back(primOf(reach, kPrimObjt, o));
                continue;
            }
            for (int32_t m = std::max(obj.mini, 1); m <= std::min(obj.mend, NMini); ++m) {
                MiniReachBox(m, &reach);
                if (boxHasPoints(reach)) prims.push_back(primOf(reach, kPrimMini, m));
            }
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    return theIndex.Build(std::move(prims));
}

// Works out the plane outlines (PlaneShapes); none when memory runs out.
void buildShapes() {
    shapes = PlaneShapes{};
    if (Mem_TakeResizeFault()) return;
    PlaneShapes s;
    try {
        std::vector<Point3D> store;
        // A run of world points in the plane coordinates of frame, as PlanePolygon takes them.
        const auto addRun = [&](std::vector<PlaneRun> &to, const Sys3D &frame, const uint16_t *ids, int n) {
            PlanePolygon poly(store, frame);
            for (int k = 0; k < n; ++k)
                poly.Add(ids[k]);
            to.push_back(
                PlaneRun{static_cast<uint32_t>(s.points.size()), static_cast<uint32_t>(store.size())});
            s.points.insert(s.points.end(), store.begin(), store.end());
        };
        s.faceRuns.assign(static_cast<std::size_t>(NFace) + 1, 0);
        s.faceRects.assign(static_cast<std::size_t>(NFace) + 1, PlaneShapes::Rect{0, 0, 0, 0, false});
        s.runs.push_back(PlaneRun{});
        for (int32_t f = 1; f <= NFace; ++f) {
            const FACE &face = Face[f];
            const auto first = static_cast<std::size_t>(s.points.size());
            s.faceRuns[static_cast<std::size_t>(f)] = static_cast<uint32_t>(s.runs.size());
            addRun(s.runs, face.ucs, &face.vertices[1], std::min<int>(face.vertices[0], kFaceMaxVertices));
            const int nHoles = std::min<int>(face.holes[0], kFaceMaxHoles);
            for (int i = 1; i <= nHoles; ++i) {
                const int32_t h = face.holes[i];
                if (h < 1 || h > NHole) {
                    s.runs.push_back(PlaneRun{});
                    continue;
                }
                addRun(s.runs, face.ucs, &Hole[h].vertices[1],
                       std::min<int>(Hole[h].vertices[0], kHoleMaxVertices));
            }
            PlaneShapes::Rect r{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, true};
            for (std::size_t k = first; k < s.points.size(); ++k) {
                const Point3D &p = s.points[k];
                r.valid = r.valid && std::isfinite(p.x) && std::isfinite(p.y);
                r.x0 = std::min(r.x0, p.x);
                r.y0 = std::min(r.y0, p.y);
                r.x1 = std::max(r.x1, p.x);
                r.y1 = std::max(r.y1, p.y);
            }
            s.faceRects[static_cast<std::size_t>(f)] = r;
        }
        s.minis.push_back(PlaneRun{});
        for (int32_t m = 1; m <= NMini; ++m) {
            const MINI &mf = Mini[m];
            uint16_t ids[9];
            const int n = MiniVertexCount(mf);
            for (int k = 1; k <= n; ++k)
                ids[k - 1] = MiniVertex(mf, k);
            addRun(s.minis, mf.ucs, ids, n);
        }
    } catch (const std::bad_alloc &) {
        return;
    }
    s.faces = NFace;
    s.holes = NHole;
    s.minis_ = NMini;
    s.worldPoints = NPunt;
    shapes = std::move(s);
}

// The transmissions recorded by a query, multiplied in descending face number so that the order
// in which the faces were met never changes the rounding.
float applyPasses(VisQuery &q, CGDC *colour) {
    std::sort(q.passes.begin(), q.passes.end(),
              [](const FaceTransmission &x, const FaceTransmission &y) { return x.face > y.face; });
    float T = 1.0f;
    for (const FaceTransmission &p : q.passes) {
        T *= p.factor;
        if (colour) CGDCWeight(colour, &p.tint);
    }
    return T;
}

// The end of a query: 0 when blocked, else the crossed transmissions; and what was seen.
float finishQuery(VisQuery &q, bool blocked, CGDC *colour) {
    if (blocked) {
        q.seen = q.blockOnRay ? SegmentSeen::kOther : SegmentSeen::kBlocked;
        return 0.0f;
    }
    q.seen = q.passes.empty() ? SegmentSeen::kClear : SegmentSeen::kOther;
    return applyPasses(q, colour);
}

// Scan order of a table with a remembered element: from it down to 1, then from the last down to
// the one after it. Nothing remembered (0, or a number no longer in the table): from the last down.
template <class Test> bool scanFromRemembered(int32_t remembered, int32_t count, Test &&test) {
    const int32_t start = remembered >= 1 && remembered <= count ? remembered : 0;
    for (int32_t i = start; i >= 1; --i)
        if (test(i)) return true;
    for (int32_t i = count; i > start; --i)
        if (test(i)) return true;
    return false;
}

// The face and object scans without resetting the collected transmissions.
bool faceScanBlocks(const Point3D &a, const Point3D &b, VisQuery &q) {
    const bool useBoxes = BoxesUsable();
    return scanFromRemembered(q.memory.face, NFace, [&](int32_t f) {
        if (OcclusionTestFace(f, a, b, q, useBoxes) != FaceOutcome::kBlock) return false;
        q.memory.face = f;
        q.memory.type = kObstFace;
        return true;
    });
}

bool objtScanBlocks(const Point3D &a, const Point3D &b, VisQuery &q) {
    const bool useBoxes = BoxesUsable();
    return scanFromRemembered(q.memory.objt, NObjt, [&](int32_t o) {
        if (!OcclusionObjtBlocks(o, a, b, q, useBoxes)) return false;
        q.memory.objt = o;
        q.memory.type = kObstObjt;
        return true;
    });
}

// A mini-face of an object tested mini-face by mini-face blocks: its owner is a candidate and its
// plane test succeeds.
bool indexedMiniBlocks(int32_t m, const Point3D &a, const Point3D &b, VisQuery &q, bool useBoxes) {
    const int32_t owner = Mini[m].ownN;
    if (owner < 1 || owner > NObjt || Objt[owner].mini > m || Objt[owner].mend < m) return false;
    if (!OcclusionObjtCandidate(owner, a, b, useBoxes)) return false;
    return OcclusionMiniBlocks(m, a, b, q, q.outline);
}

// The remembered obstacles of q, the kind that blocked last first (consecutive rays of one emitter
// are usually blocked by the same element; each is tried only when the segment passes its box):
// true when one of them stops segment a-b.
bool rememberedBlocks(const Point3D &a, const Point3D &b, VisQuery &q, const OcclusionIndex::Probe &probe,
                      bool useBoxes) {
    const auto near = [&](int32_t kind, int32_t id) {
        const int32_t prim = theIndex.PrimOf(kind, id);
        return prim >= 0 && theIndex.Near(probe, prim);
    };
    const auto faceBlocks = [&] {
        const int32_t f = q.memory.face;
        if (f < 1 || f > NFace || !near(kPrimFace, f)) return false;
        const std::size_t before = q.passes.size();
        const bool blocks = OcclusionTestFace(f, a, b, q, useBoxes) == FaceOutcome::kBlock;
        q.passes.resize(before); // a pass is recorded when the hierarchy reaches the face
        return blocks;
    };
    const auto objtBlocks = [&] {
        const int32_t o = q.memory.objt, m = q.memory.mini;
        if (o >= 1 && o <= NObjt && near(kPrimObjt, o) && OcclusionObjtBlocks(o, a, b, q, useBoxes))
            return true;
        return m >= 1 && m <= NMini && near(kPrimMini, m) && indexedMiniBlocks(m, a, b, q, useBoxes);
    };
    if (q.memory.type == kObstObjt) return objtBlocks() || faceBlocks();
    return faceBlocks() || objtBlocks();
}

// Element p of the hierarchy stops segment from-to for query w.
bool primStops(const OcclusionPrim &p, const Point3D &from, const Point3D &to, VisQuery &w, bool useBoxes) {
    switch (p.kind) {
    case kPrimFace:
        return OcclusionTestFace(p.id, from, to, w, useBoxes) == FaceOutcome::kBlock;
    case kPrimObjt:
        return OcclusionObjtBlocks(p.id, from, to, w, useBoxes);
    default:
        return indexedMiniBlocks(p.id, from, to, w, useBoxes);
    }
}

// Element p stopped a segment of q: the obstacle to try first next time.
void rememberObstacle(VisQuery &q, const OcclusionPrim &p) {
    if (p.kind == kPrimFace) {
        q.memory.face = p.id;
        q.memory.type = kObstFace;
        return;
    }
    q.memory.objt = p.kind == kPrimObjt ? p.id : Mini[p.id].ownN;
    if (p.kind == kPrimMini) q.memory.mini = p.id;
    q.memory.type = kObstObjt;
}

// The query through the index: the remembered obstacles first, then every candidate of the
// hierarchy.
float indexedVisibility(const Point3D &a, const Point3D &b, CGDC *colour, VisQuery &q) {
    q.passes.clear();
    q.blockOnRay = false;
    const bool useBoxes = BoxesUsable();
    const OcclusionIndex::Probe probe = theIndex.MakeProbe(a, b);
    if (rememberedBlocks(a, b, q, probe, useBoxes)) return finishQuery(q, true, colour);
    const bool blocked = theIndex.AnyHit(probe, [&](const OcclusionPrim &p) {
        if (!primStops(p, a, b, q, useBoxes)) return false;
        rememberObstacle(q, p);
        return true;
    });
    return finishQuery(q, blocked, colour);
}

// The query through the index both ways: segment a-b for q as indexedVisibility answers it, and
// segment b-a for the elements exchanged, whose outcome goes to q.backSeen. The hierarchy is walked
// once; every element it offers is tested each way that is not yet stopped (its own test, with the
// ends in that way's order), until both are. An element that can stop the other way lies as far
// inside the walk's margin as one that can stop this way: the margin covers the rounding of the
// crossings of the segment, whichever end they start from.
float indexedBothWays(const Point3D &a, const Point3D &b, CGDC *colour, VisQuery &q) {
    thread_local VisQuery back;
    back.ELST = q.ELEN;
    back.ELEN = q.ELST;
    back.ray = Point3D{-q.ray.x, -q.ray.y, -q.ray.z};
    back.closeDaylightHoles = q.closeDaylightHoles;
    back.passes.clear();
    back.blockOnRay = false;
    q.passes.clear();
    q.blockOnRay = false;
    const bool useBoxes = BoxesUsable();
    const OcclusionIndex::Probe probe = theIndex.MakeProbe(a, b);
    bool blocked = rememberedBlocks(a, b, q, probe, useBoxes), backBlocked = false;
    theIndex.AnyHit(probe, [&](const OcclusionPrim &p) {
        if (!blocked && primStops(p, a, b, q, useBoxes)) {
            blocked = true;
            rememberObstacle(q, p);
        }
        if (!backBlocked && primStops(p, b, a, back, useBoxes)) backBlocked = true;
        return blocked && backBlocked;
    });
    finishQuery(back, backBlocked, nullptr);
    q.backSeen = back.seen;
    return finishQuery(q, blocked, colour);
}

// Sky patches do not pass the openings whose daylight the openings' cells shoot.
bool closesDaylightHoles(int32_t kind) {
    return kind == kEmitSky && SorgON[kSorgONDaylight] == kSourceOn && Sun.powSky > 0.0f;
}

// Runs a shot-state entry point on the main caller state, synchronised with the shot state and
// the OBST_* globals.
template <class Run> float withMainQuery(Run &&run) {
    VisQuery &q = mainQuery;
    q.ELST = TheShot.ELST;
    q.ELEN = TheShot.ELEN;
    q.ray = ShotRay(TheShot);
    q.memory = ObstacleMemory{OBST_TYPE, OBST_FACE, OBST_OBJT, OBST_SORG, OBST_MINI};
    const float result = run(q);
    OBST_TYPE = q.memory.type;
    OBST_FACE = q.memory.face;
    OBST_OBJT = q.memory.objt;
    OBST_SORG = q.memory.sorg;
    OBST_MINI = q.memory.mini;
    return result;
}

} // namespace

// ---- Shared element tests ----

void PlanePolygon::Add(uint32_t id) {
    Point3D l;
    PtToLocal(&l, &WorldPointOrOrigin(id), &frame_);
    pts_.push_back(Point3D{l.x, l.y, 0.0f});
}

bool PlanePolygon::Touches(const Point3D &p, double gap) const {
    const std::size_t n = pts_.size();
    const double px = p.x, py = p.y, gap2 = gap * gap;
    for (std::size_t i = 0; i < n; ++i) {
        const Point3D &u = pts_[i], &v = pts_[i + 1 == n ? 0 : i + 1];
        const double ex = double(v.x) - u.x, ey = double(v.y) - u.y;
        const double wx = px - u.x, wy = py - u.y;
        const double len2 = ex * ex + ey * ey;
        const double t = len2 > 0.0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0, 1.0) : 0.0;
        const double dx = wx - t * ex, dy = wy - t * ey;
        if (dx * dx + dy * dy <= gap2) return true;
    }
    return false;
}

bool PlanePolygon::Contains(const Point3D &p) const {
    const std::size_t n = pts_.size();
    bool inside = false;
    const double px = p.x, py = p.y;
    for (std::size_t i = 0; i < n; ++i) {
        const Point3D &u = pts_[i], &v = pts_[i + 1 == n ? 0 : i + 1];
        const double xi = u.x, yi = u.y, xj = v.x, yj = v.y;
        if ((py > yi && yj >= py) || (py > yj && yi >= py)) {
            if (px > xi + (xj - xi) * (py - yi) / (yj - yi)) inside = !inside;
        }
    }
    return inside;
}

bool SegmentCrossing(const Sys3D &frame, const Point3D &a, const Point3D &b, Point3D *local) {
    Point3D x;
    if (Intersect(&a, &b, &frame.ZX, &x) != 2) return false;
    Project2D3(local, &x, &frame);
    return true;
}

bool MiniPlaneTest(int32_t m, const Point3D &a, const Point3D &b, std::vector<Point3D> &outline) {
    const MINI &mf = Mini[m];
    Point3D x;
    if (!SegmentCrossing(mf.ucs, a, b, &x)) return false;
    PlanePolygon poly(outline, mf.ucs);
    if (shapesReady()) {
        const PlaneRun &r = shapes.minis[static_cast<std::size_t>(m)];
        poly.Assign(shapes.points.data() + r.first, r.count);
        return poly.Contains(x);
    }
    const int n = MiniVertexCount(mf);
    for (int k = 1; k <= n; ++k)
        poly.Add(MiniVertex(mf, k));
    return poly.Contains(x);
}

BOX3D EmptyBox() {
    return BOX3D{{FLT_MAX, FLT_MAX, FLT_MAX}, {-FLT_MAX, -FLT_MAX, -FLT_MAX}};
}

void WidenBox(BOX3D *b, const Point3D &p) {
    b->min.x = std::min(b->min.x, p.x);
    b->min.y = std::min(b->min.y, p.y);
    b->min.z = std::min(b->min.z, p.z);
    b->max.x = std::max(b->max.x, p.x);
    b->max.y = std::max(b->max.y, p.y);
    b->max.z = std::max(b->max.z, p.z);
}

void WidenByPlaneRect(BOX3D *b, const Sys3D &frame, const uint16_t *ids, int n) {
    float u0 = FLT_MAX, v0 = FLT_MAX, u1 = -FLT_MAX, v1 = -FLT_MAX;
    for (int k = 0; k < n; ++k) {
        Point3D l;
        PtToLocal(&l, &WorldPointOrOrigin(ids[k]), &frame);
        if (!std::isfinite(l.x) || !std::isfinite(l.y)) {
            // An outline with a damaged point can hold any crossing.
            *b = BOX3D{{-FLT_MAX, -FLT_MAX, -FLT_MAX}, {FLT_MAX, FLT_MAX, FLT_MAX}};
            return;
        }
        u0 = std::min(u0, l.x);
        v0 = std::min(v0, l.y);
        u1 = std::max(u1, l.x);
        v1 = std::max(v1, l.y);
    }
    if (!(u0 <= u1 && v0 <= v1)) return;
    for (const float u : {u0, u1})
        for (const float v : {v0, v1}) {
            Point3D p;
            Sys3DApply(&frame, u, v, 0.0f, &p);
            WidenBox(b, p);
        }
}

void FaceReachBox(int32_t f, BOX3D *out) {
    *out = EmptyBox();
    const FACE &face = Face[f];
    WidenByPlaneRect(out, face.ucs, &face.vertices[1], std::min<int>(face.vertices[0], kFaceMaxVertices));
    const int nHoles = std::min<int>(face.holes[0], kFaceMaxHoles);
    for (int i = 1; i <= nHoles; ++i) {
        const int32_t h = face.holes[i];
        if (h < 1 || h > NHole) continue;
        WidenByPlaneRect(out, face.ucs, &Hole[h].vertices[1],
                         std::min<int>(Hole[h].vertices[0], kHoleMaxVertices));
    }
}

bool BoxesUsable() {
    return box.size() == static_cast<std::size_t>(NFace) + NObjt + NSorg + 1;
}

namespace {

// Face f at the crossing x (its plane coordinates) of the segment: a hole that holds it lets the
// light through (a glazed one with its factor), the outline (or, with a gap, a point within the
// gap of it) stops it, unless the face is translucent.
FaceOutcome faceAt(int32_t f, const Point3D &x, VisQuery &q, double gap) {
    const FACE &face = Face[f];
    const bool ready = shapesReady();
    // The run of plane points of face f: 0 its outline, i its hole slot i.
    const auto run = [&](PlanePolygon &poly, int slot) {
        const PlaneRun &r =
            shapes.runs[shapes.faceRuns[static_cast<std::size_t>(f)] + static_cast<std::size_t>(slot)];
        poly.Assign(shapes.points.data() + r.first, r.count);
    };
    if (ready) {
        // A crossing beyond the rectangle of the outline and the holes (by more than the gap and
        // what the double arithmetic of the polygon tests could stray) meets neither.
        const PlaneShapes::Rect &r = shapes.faceRects[static_cast<std::size_t>(f)];
        const double margin = gap + kOutlineSlack;
        if (r.valid &&
            (x.x < r.x0 - margin || x.x > r.x1 + margin || x.y < r.y0 - margin || x.y > r.y1 + margin))
            return FaceOutcome::kMiss;
    }
    // Holes from the last listed: the first that holds the crossing lets the light through there.
    const int nHoles = std::min<int>(face.holes[0], kFaceMaxHoles);
    for (int i = nHoles; i >= 1; --i) {
        const int32_t h = face.holes[i];
        if (h < 1 || h > NHole) continue;
        const HOLE &hole = Hole[h];
        if (hole.col < 0) continue;
        if (q.closeDaylightHoles && DaylightHoleShot(hole)) continue;
        PlanePolygon poly(q.outline, face.ucs);
        if (ready) {
            run(poly, i);
        } else {
            const int nv = std::min<int>(hole.vertices[0], kHoleMaxVertices);
            for (int k = 1; k <= nv; ++k)
                poly.Add(hole.vertices[k]);
        }
        if (!poly.Contains(x)) continue;
        if (hole.col > 0)
            q.passes.push_back(FaceTransmission{f, holeTransmission(hole, q.ray), PaletteCGDC(hole.col)});
        return FaceOutcome::kPass;
    }

    PlanePolygon poly(q.outline, face.ucs);
    if (ready) {
        run(poly, 0);
    } else {
        const int nv = std::min<int>(face.vertices[0], kFaceMaxVertices);
        for (int k = 1; k <= nv; ++k)
            poly.Add(face.vertices[k]);
    }
    if (!poly.Contains(x) && !(gap > 0.0 && poly.Touches(x, gap))) return FaceOutcome::kMiss;
    if (face.user == kUseTranslucent && absDot(q.ray, face.ucs) >= kMinTransmitCos) {
        const CGDC up = PaletteCGDC(face.colUP);
        const float T = CGDCLuminance(up.r, up.g, up.b) * multLum;
        if (T != 0.0f) {
            q.passes.push_back(FaceTransmission{f, T, up});
            return FaceOutcome::kPass;
        }
    }
    q.blockOnRay = face.user == kUseTranslucent;
    return FaceOutcome::kBlock;
}

// Where segment a-b crosses the plane of frame, worked in double precision along the segment
// itself, in the frame's plane coordinates; false when it does not cross it, or only within `keep`
// of b (a receiving point on another face's plane is not shadowed by that face where it stands).
bool exactCrossing(const Sys3D &frame, const Point3D &a, const Point3D &b, double keep, Point3D *local) {
    const double nx = frame.ZX, ny = frame.ZY, nz = frame.ZZ, d = frame.ZD;
    const double da = nx * a.x + ny * a.y + nz * a.z + d, db = nx * b.x + ny * b.y + nz * b.z + d;
    if (!((da > 0.0 && db < 0.0) || (da < 0.0 && db > 0.0))) return false;
    const double t = da / (da - db);
    const double ex = double(b.x) - a.x, ey = double(b.y) - a.y, ez = double(b.z) - a.z;
    if ((1.0 - t) * std::sqrt(ex * ex + ey * ey + ez * ez) <= keep) return false;
    const double x = a.x + t * ex - frame.OX, y = a.y + t * ey - frame.OY, z = a.z + t * ez - frame.OZ;
    *local = Point3D{static_cast<float>(x * frame.XX + y * frame.XY + z * frame.XZ),
                     static_cast<float>(x * frame.YX + y * frame.YY + z * frame.YZ), 0.0f};
    return true;
}

} // namespace

FaceOutcome OcclusionTestFace(int32_t f, const Point3D &a, const Point3D &b, VisQuery &q, bool useBoxes) {
    if (f == q.ELST || f == q.ELEN) return FaceOutcome::kMiss;
    // The box first: the scans pass most faces by it without reading their records.
    if (useBoxes && !segmentMeetsBox(a, b, faceReach(f))) return FaceOutcome::kMiss;
    const FACE &face = Face[f];
    if (face.user == kUseGridUp || face.user == kUseGridDown || face.vis == 0) return FaceOutcome::kMiss;
    Point3D x;
    if (SegmentCrossing(face.ucs, a, b, &x)) {
        const FaceOutcome o = faceAt(f, x, q, 0.0);
        if (o != FaceOutcome::kMiss) return o;
    }
    // The plane crossing follows the segment's first changing axis, which strays by centimetres
    // for a segment steep against that axis: a ray through the joint of two faces could pass both.
    // Taken again exactly, a crossing on the face or within kJointGap of its outline meets it.
    if (!exactCrossing(face.ucs, a, b, kJointGap, &x)) return FaceOutcome::kMiss;
    return faceAt(f, x, q, kJointGap);
}

// ---- Boxes and index ----

void FillBoxes() {
    FreeBoxes();
    const std::size_t entries = static_cast<std::size_t>(NFace) + NObjt + NSorg + 1;
    if (Mem_TakeResizeFault()) return;
    try {
        box.assign(entries, EmptyBox());
    } catch (const std::bad_alloc &) {
        FreeBoxes();
        return;
    }
    for (int32_t f = 1; f <= NFace; ++f)
        widenBox(box[static_cast<std::size_t>(f)], Face[f].vertices, kFaceMaxVertices);
    try {
        faceReaches.resize(static_cast<std::size_t>(NFace) + 1);
    } catch (const std::bad_alloc &) {
        FreeBoxes();
        return;
    }
    for (int32_t f = 1; f <= NFace; ++f)
        faceReaches[static_cast<std::size_t>(f)] = widenedByGap(box[static_cast<std::size_t>(f)]);
    const auto widenByRun = [](BOX3D &b, int32_t first, int32_t last) {
        for (int32_t m = std::max(first, 1); m <= std::min(last, NMini); ++m)
            widenBoxByMini(b, Mini[m]);
    };
    for (int32_t o = 1; o <= NObjt; ++o)
        widenByRun(box[static_cast<std::size_t>(NFace + o)], Objt[o].mini, Objt[o].mend);
    for (int32_t s = 1; s <= NSorg; ++s)
        widenByRun(box[static_cast<std::size_t>(NFace + NObjt + s)], Sorg[s].Bmini, Sorg[s].Bmend);

    setSceneBox();
    buildShapes();
    if (buildIndex())
        indexed = IndexedCounts{NFace, NObjt, NSorg, NMini};
    else
        theIndex.Clear();
}

void FreeBoxes() {
    shapes = PlaneShapes{};
    std::vector<BOX3D>().swap(box);
    std::vector<BOX3D>().swap(faceReaches);
    sceneBoxValid = false;
    theIndex.Clear();
    indexed = IndexedCounts{};
}

bool OcclusionIndexReady() {
    return BoxesUsable() && indexed.faces == NFace && indexed.objects == NObjt && indexed.sorgs == NSorg &&
           indexed.minis == NMini;
}

// ---- Queries ----

float IsVisible4Face(const Point3D *a, const Point3D *b, CGDC *colour, VisQuery *q) {
    q->passes.clear();
    if (faceScanBlocks(*a, *b, *q)) return 0.0f;
    return applyPasses(*q, colour);
}

float IsVisible4Objt(const Point3D *a, const Point3D *b, CGDC *colour, VisQuery *q) {
    (void)colour;
    return objtScanBlocks(*a, *b, *q) ? 0.0f : 1.0f;
}

float IsVisible4Sorg(const Point3D *a, const Point3D *b, int32_t kind, int32_t index, VisQuery *q) {
    const bool useBoxes = BoxesUsable();
    scanFromRemembered(q->memory.sorg, NSorg, [&](int32_t s) {
        const SORG &lum = Sorg[s];
        if (lum.vis == 0 || (kind == kEmitSorg && index == s)) return false;
        if (useBoxes) {
            const BOX3D &bx = box[static_cast<std::size_t>(NFace + NObjt + s)];
            if (!IntersectBox3D(a, b, &bx.min, &bx.max)) return false;
        }
        for (int32_t m = std::min(lum.Bmend, NMini); m >= std::max(lum.Bmini, 1); --m) {
            if (NFace + m == q->ELEN) continue;
            if (MiniPlaneTest(m, *a, *b, q->outline)) {
                q->memory.sorg = s;
                q->memory.type = kObstSorg;
                return true;
            }
        }
        return false;
    });
    return 1.0f;
}

float IsVisibleScan(const Point3D *from, const Point3D *to, CGDC *colour, int32_t kind, int32_t index,
                    VisQuery *q) {
    // The kind that blocked last is tried first. Luminaire bodies never block, so the answer is 0
    // at the first blocking test and otherwise the faces' transmission.
    q->passes.clear();
    q->blockOnRay = false;
    q->closeDaylightHoles = closesDaylightHoles(kind);
    Point3D ca = *from, cb = *to;
    if (!clipToScene(ca, cb)) {
        q->seen = SegmentSeen::kClear;
        return 1.0f;
    }
    const Point3D *a = &ca, *b = &cb;
    bool blocked = false;
    switch (q->memory.type) {
    case kObstFace:
        blocked = faceScanBlocks(*a, *b, *q) || objtScanBlocks(*a, *b, *q);
        if (!blocked) IsVisible4Sorg(a, b, kind, index, q);
        break;
    case kObstObjt:
        blocked = objtScanBlocks(*a, *b, *q) || faceScanBlocks(*a, *b, *q);
        if (!blocked) IsVisible4Sorg(a, b, kind, index, q);
        break;
    default:
        IsVisible4Sorg(a, b, kind, index, q);
        blocked = faceScanBlocks(*a, *b, *q) || objtScanBlocks(*a, *b, *q);
        break;
    }
    return finishQuery(*q, blocked, colour);
}

float IsVisible(const Point3D *a, const Point3D *b, CGDC *colour, int32_t kind, int32_t index, VisQuery *q) {
    q->closeDaylightHoles = closesDaylightHoles(kind);
    q->backSeen = SegmentSeen::kUnknown;
    if (!OcclusionIndexReady()) return IsVisibleScan(a, b, colour, kind, index, q);
    Point3D ca = *a, cb = *b;
    if (!clipToScene(ca, cb)) {
        q->passes.clear();
        q->seen = SegmentSeen::kClear;
        return 1.0f;
    }
    // Both ways only for a segment that lies in the scene's box as it is (the other way's would
    // then be the same).
    const bool whole =
        ca.x == a->x && ca.y == a->y && ca.z == a->z && cb.x == b->x && cb.y == b->y && cb.z == b->z;
    if (q->back && whole) return indexedBothWays(ca, cb, colour, *q);
    return indexedVisibility(ca, cb, colour, *q);
}

float IsVisible(const Point3D *a, const Point3D *b, CGDC *colour, int32_t kind, int32_t index) {
    return withMainQuery([&](VisQuery &q) { return IsVisible(a, b, colour, kind, index, &q); });
}

float IsVisible4Face(const Point3D *a, const Point3D *b, CGDC *colour) {
    return withMainQuery([&](VisQuery &q) { return IsVisible4Face(a, b, colour, &q); });
}

float IsVisible4Objt(const Point3D *a, const Point3D *b, CGDC *colour) {
    return withMainQuery([&](VisQuery &q) { return IsVisible4Objt(a, b, colour, &q); });
}

float IsVisible4Sorg(const Point3D *a, const Point3D *b, int32_t kind, int32_t index) {
    return withMainQuery([&](VisQuery &q) { return IsVisible4Sorg(a, b, kind, index, &q); });
}

namespace {

// Unit roundoff of single precision, and the factor by which the proof's bounds exceed the
// rounding that a plane crossing can collect (a few units per operation, times a margin).
constexpr double kUnitRoundoff = 5.9604644775390625e-8;
constexpr double kProofFactor = 64.0;
// Above this many faces and objects the candidates come from the index instead of a scan.
constexpr int32_t kProofScanLimit = 24;

// Every segment from a point of e to a point of r lies wholly on one side of b along some axis, as
// the box test of the scans sees it (touching counts as outside).
bool boxRejectsAll(const BOX3D &b, const BOX3D &e, const BOX3D &r) {
    return (b.min.x >= e.max.x && b.min.x >= r.max.x) || (b.min.y >= e.max.y && b.min.y >= r.max.y) ||
           (b.min.z >= e.max.z && b.min.z >= r.max.z) || (e.min.x >= b.max.x && r.min.x >= b.max.x) ||
           (e.min.y >= b.max.y && r.min.y >= b.max.y) || (e.min.z >= b.max.z && r.min.z >= b.max.z);
}

// The least and largest value over box b of the affine plane value n . p + d (at corners chosen
// axis by axis).
void planeRange(const double n[3], double d, const BOX3D &b, double *lo, double *hi) {
    const double mn[3] = {b.min.x, b.min.y, b.min.z}, mx[3] = {b.max.x, b.max.y, b.max.z};
    *lo = *hi = d;
    for (int k = 0; k < 3; ++k) {
        const double p = n[k] * mn[k], q = n[k] * mx[k];
        *lo += p < q ? p : q;
        *hi += p < q ? q : p;
    }
}

} // namespace

ShaftProof ProveShaftClear(const BOX3D &ebox, const BOX3D &rbox, int32_t elst, int32_t elen) {
    ShaftProof proof;
    const bool boxes = BoxesUsable();
    double S = 0.0;
    for (const Point3D &c : {ebox.min, ebox.max, rbox.min, rbox.max})
        for (const float v : {c.x, c.y, c.z})
            S = std::fabs(v) > S ? std::fabs(v) : S;
    if (!std::isfinite(S)) return proof;
    double mu = INFINITY;
    const auto faceProven = [&](int32_t g) {
        if (g == elst || g == elen) return true;
        const FACE &f = Face[g];
        if (f.user == kUseGridUp || f.user == kUseGridDown || f.vis == 0) return true;
        if (boxes && boxRejectsAll(faceReach(g), ebox, rbox)) return true;
        const double n[3] = {f.ucs.ZX, f.ucs.ZY, f.ucs.ZZ}, d = f.ucs.ZD;
        double amin, amax, bmin, bmax;
        planeRange(n, d, ebox, &amin, &amax);
        planeRange(n, d, rbox, &bmin, &bmax);
        double m;
        if (amin > 0.0 && bmin > 0.0)
            m = amin < bmin ? amin : bmin;
        else if (amax < 0.0 && bmax < 0.0)
            m = -amax < -bmax ? -amax : -bmax;
        else
            return false;
        m -= kProofFactor * kUnitRoundoff * (std::fabs(d) + S);
        if (m < mu) mu = m;
        return true;
    };
    const auto objtProven = [&](int32_t o) {
        const OBJT &obj = Objt[o];
        if (ObjtUse(obj) != kUseReflecting || obj.vis == 0) return true;
        return boxes && boxRejectsAll(box[static_cast<std::size_t>(NFace + o)], ebox, rbox);
    };
    bool proven = true;
    if (NFace + NObjt > kProofScanLimit && OcclusionIndexReady()) {
        const float lo[3] = {std::min(ebox.min.x, rbox.min.x), std::min(ebox.min.y, rbox.min.y),
                             std::min(ebox.min.z, rbox.min.z)};
        const float hi[3] = {std::max(ebox.max.x, rbox.max.x), std::max(ebox.max.y, rbox.max.y),
                             std::max(ebox.max.z, rbox.max.z)};
        // The index's boxes come from the same points by other float operations: a margin keeps
        // every element whose own box could meet the shaft among the candidates.
        const float margin = static_cast<float>(1e-5 * S) + 0.1f;
        theIndex.Overlapping(lo, hi, margin, [&](const OcclusionPrim &p) {
            switch (p.kind) {
            case kPrimFace:
                proven = faceProven(p.id);
                break;
            case kPrimObjt:
                proven = objtProven(p.id);
                break;
            default: {
                const int32_t owner = p.id >= 1 && p.id <= NMini ? Mini[p.id].ownN : 0;
                proven = owner >= 1 && owner <= NObjt && objtProven(owner);
                break;
            }
            }
            return !proven;
        });
    } else {
        for (int32_t g = 1; g <= NFace && proven; ++g)
            proven = faceProven(g);
        for (int32_t o = 1; o <= NObjt && proven; ++o)
            proven = objtProven(o);
    }
    if (!proven || !(mu > 0.0)) return proof;
    proof.clear = true;
    proof.mu = static_cast<float>((mu < 1e30 ? mu : 1e30) * (1.0 - 1e-6));
    proof.c1 = static_cast<float>(kProofFactor * kUnitRoundoff * 7.0 * S);
    proof.c2 = static_cast<float>(kProofFactor * kUnitRoundoff * 4.0);
    return proof;
}

bool DaylightHoleShot(const HOLE &h) {
    if (SorgON[kSorgONDaylight] != kSourceOn || !(Sun.powSky > 0.0f) || !(h.trsp > 0.0f)) return false;
    if (h.ownN < 1 || h.ownN > NFace) return false;
    const FACE &f = Face[h.ownN];
    return f.user == kUseReflecting && f.vis != 0;
}

float ExtTransparence(const HOLE *h, const float *ragg) {
    return holeTransmission(*h, Point3D{ragg[kRaggRay], ragg[kRaggRay + 1], ragg[kRaggRay + 2]});
}

void ObstacleMemory_Reset() {
    OBST_TYPE = OBST_FACE = OBST_MINI = OBST_OBJT = OBST_SORG = 1;
}

void Occlusion_Reset() {
    FreeBoxes();
    ObstacleMemory_Reset();
    mainQuery = VisQuery{};
}
