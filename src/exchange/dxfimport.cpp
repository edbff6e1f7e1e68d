// DXF import readers and driver (see dxfimport.h).
#include "exchange/dxfimport.h"

#include "elementi/arcs.h"
#include "elementi/faces.h"
#include "elementi/grup.h"
#include "elementi/holes.h"
#include "elementi/lines.h"
#include "elementi/objects.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "exchange/dxfsettings.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "input/rgnhandles.h"
#include "input/selection.h"
#include "input/ucs.h"
#include "persist/elemio.h"
#include "platform/alertbox.h"
#include "shell/layers.h"
#include "support/progress.h"
#include "support/strings.h"
#include "support/unicode.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <new>
#include <vector>

int32_t importedFace = 0;
int32_t importedObjt = 0;
int32_t importedLine = 0;
uint32_t DXFlinea = 0;

namespace {

// The most a polyline or a face holds, and the edges of an arc or circle.
constexpr int kMaxImportVertices = 95;
constexpr int32_t kMinArcEdges = 3;
constexpr int32_t kMaxArcEdges = 92;
// Layer names keep at most this many characters (the layer table's room).
constexpr std::size_t kLayerNameMax = sizeof(LyerName[0]) - 1;
constexpr int32_t kMaxImportLayers = 255;
// Angles and extrusion components beyond these are no drawing's.
constexpr double kMaxAngle = 1.0e6;     // degrees
constexpr double kMaxDirection = 1.0e6; // unitless
// The frame of an imported object: its axes 100 cm long along the model's x and y.
constexpr float kObjtAxisLength = 100.0f;

constexpr const char *kBadCoordinate = "a coordinate that is no finite number within the model's range";
constexpr const char *kBadWhole = "a value that is no whole number";
constexpr const char *kBadReal = "a value that is no finite number within range";
constexpr const char *kBadMesh = "a polygon mesh whose size is out of range";
constexpr const char *kShortMesh = "a polygon mesh with fewer vertices than its size";

// Reports progress and polls for cancel: true when the user asked to stop.
bool cancelled(DxfSource *src) {
    if (!src->progress) return false;
    if (src->size > 0) src->progress->setFraction(double(src->size - src->text.length) / double(src->size));
    return src->progress->cancelRequested();
}

int32_t bad(DxfSource *src, const char *what) {
    DxfDamaged(&src->text, what);
    return kDxfBadValue;
}

// A length of the drawing in model centimetres.
int32_t length(DxfSource *src, const DxfPair &pair, float *out) {
    double v = 0.0;
    if (!DxfPairReal(pair, &v)) return bad(src, kBadCoordinate);
    const double cm = v / double(DXFsca);
    if (!std::isfinite(cm) || std::fabs(cm) > kMaxCoordinate) return bad(src, kBadCoordinate);
    *out = static_cast<float>(cm);
    return kDxfRead;
}
int32_t bounded(DxfSource *src, const DxfPair &pair, double limit, float *out) {
    double v = 0.0;
    if (!DxfPairReal(pair, &v) || std::fabs(v) > limit) return bad(src, kBadReal);
    *out = static_cast<float>(v);
    return kDxfRead;
}
int32_t whole(DxfSource *src, const DxfPair &pair, int32_t *out) {
    return DxfPairInt(pair, out) ? kDxfRead : bad(src, kBadWhole);
}
// A layer name in Mac OS Roman, cut to the layer table's room, its letters as the drawing writes
// them (a model layer "Walls" and the drawing's layer "Walls" are one layer).
void layerName(DxfSource *src, const DxfPair &pair, char *out) {
    static const DxfReport plain;
    const std::string name = DxfNameToMacRoman(pair.value, src->report ? *src->report : plain);
    const std::size_t n = std::min(name.size(), kLayerNameMax);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
}

void passOver(DxfSource *src, const std::string &kind) {
    if (src->report) src->report->passOver(kind);
}

// Reads the pairs of one entity, handing each to use (which returns kDxfRead or a failure), up to
// the group code 0 that ends it: kDxfRead or the failure.
template <class Use> int32_t readEntity(DxfSource *src, Use &&use) {
    DxfPair pair;
    for (;;) {
        const int32_t r = DxfReadEntityPair(&src->text, &pair);
        DXFlinea = static_cast<uint32_t>(src->text.line);
        if (r == kDxfEntityEnd) return kDxfRead;
        if (r == kDxfTextEnd) return kDxfEndOfFile;
        if (r == kDxfDamaged) return kDxfBadValue;
        const int32_t u = use(pair);
        if (u != kDxfRead) return u;
        if (cancelled(src)) return kDxfCancelled;
    }
}

// Coordinate groups 10..13, 20..23, 30..33 of points 0..3.
bool coordinate(int32_t code, int *axis, int *index) {
    if (code < 10 || code > 33 || code % 10 > 3) return false;
    *axis = code / 10 - 1;
    *index = code % 10;
    return true;
}
float &axisOf(Point3D &p, int axis) {
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// A point of the drawing (in the entity's plane when plane is given) in model coordinates.
Point3D toModel(const Point3D &p, const Sys3D *plane) {
    Point3D w = p, m;
    if (plane) PtToGlobal(&w, &p, plane);
    PtToGlobal(&m, &w, &World);
    return m;
}

// The number of the model point p (an equal one reused); 0 when it cannot be appended.
int32_t pointOf(const Point3D &p) {
    return AddPt3D2List(p);
}

// Room for n more points: kDxfRead or `failure`.
int32_t room(int32_t n, int32_t failure) {
    return SetPointHSize(NPunt + n) == noErr ? kDxfRead : failure;
}

// The extrusion direction groups.
int32_t extrusion(DxfSource *src, const DxfPair &pair, Point3D *n) {
    float v = 0.0f;
    const int32_t r = bounded(src, pair, kMaxDirection, &v);
    if (r == kDxfRead) (pair.code == 210 ? n->x : pair.code == 220 ? n->y : n->z) = v;
    return r;
}

// The groups many entities carry: 8 layer, 62 colour and, when n is given, 210/220/230 the
// extrusion direction. kDxfRead or a failure when the pair was one of them, kDxfSkipped when not.
int32_t commonGroup(DxfSource *src, const DxfPair &pair, char *layer, int32_t *colour, Point3D *n) {
    if (pair.code == 8) {
        layerName(src, pair, layer);
        return kDxfRead;
    }
    if (pair.code == 62) return whole(src, pair, colour);
    if (n && (pair.code == 210 || pair.code == 220 || pair.code == 230)) return extrusion(src, pair, n);
    return kDxfSkipped;
}

// The frame of a mini-face from three of its corners: 1 2 3, else for a quadrilateral 1 2 4 and
// 2 3 4; the origin at the centroid of all corners. false when no triple spans a plane.
bool miniFrame(MINI *m) {
    const Point3D c[4] = {WorldPointOrOrigin(m->n1), WorldPointOrOrigin(m->n2), WorldPointOrOrigin(m->n3),
                          WorldPointOrOrigin(m->n4)};
    const int count = m->n0 == 4 ? 4 : 3;
    const int triples[3][3] = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}};
    bool made = false;
    for (int t = 0; t < (count == 4 ? 3 : 1) && !made; ++t)
        made = SetLocUCS(&m->ucs, &c[triples[t][0]], &c[triples[t][1]], &c[triples[t][2]]) != 0;
    if (!made) return false;
    Point3D centre{0, 0, 0};
    GravityPt3D(&centre, c, count);
    m->ucs.OX = centre.x, m->ucs.OY = centre.y, m->ucs.OZ = centre.z;
    UcsAllign(&m->ucs);
    return true;
}

struct Box {
    Point3D min{FLT_MAX, FLT_MAX, FLT_MAX}, max{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    void widen(const Point3D &p) {
        min.x = std::min(min.x, p.x), min.y = std::min(min.y, p.y), min.z = std::min(min.z, p.z);
        max.x = std::max(max.x, p.x), max.y = std::max(max.y, p.y), max.z = std::max(max.z, p.z);
    }
    void widen(const MINI &m) {
        const uint16_t list[5] = {static_cast<uint16_t>(m.n0 == 4 ? 4 : 3), m.n1, m.n2, m.n3, m.n4};
        MiniFaceGetLimits(list, &min, &max);
    }
};

// A new object NObjt + 1 from the template: its type, layer and colour, its run starting at
// `mini` (the table must have room for it). kDxfRead or kDxfNoTableRoom.
int32_t newObjt(int32_t type, int32_t layer, int32_t colour, int32_t mini) {
    if (Objt.Resize(NObjt + 2) != noErr) return kDxfNoTableRoom;
    OBJT o = Objt[0];
    o.user = 0;
    o.type = type;
    o.layer = layer;
    o.vis = 1;
    o.model[0] = '\0';
    o.cUP = o.cDN = colour;
    o.mini = mini;
    o.mend = mini - 1;
    o.nxy = o.nz = 0;
    o.g0 = o.g1 = 1;
    o.rgn = NewRgnHandle();
    ++NObjt;
    Objt[NObjt] = o;
    ++importedObjt;
    return kDxfRead;
}

// Sizes, defining points and frame of object i from the box of its mini-faces: the origin at the
// box's minimum, the axes those of the model.
int32_t finishObjt(int32_t i, const Box &box) {
    OBJT &o = Objt[i];
    const bool empty = box.min.x > box.max.x;
    const Point3D p0 = empty ? Point3D{0, 0, 0} : box.min;
    o.sizeX = empty ? 0.0f : std::fabs(box.max.x - box.min.x);
    o.sizeY = empty ? 0.0f : std::fabs(box.max.y - box.min.y);
    o.sizeZ = empty ? 0.0f : std::fabs(box.max.z - box.min.z);
    if (room(3, kDxfNoTableRoom) != kDxfRead) return kDxfNoTableRoom;
    const Point3D p1{p0.x + kObjtAxisLength, p0.y, p0.z}, p2{p0.x, p0.y + kObjtAxisLength, p0.z};
    o.n0 = pointOf(p0), o.n1 = pointOf(p1), o.n2 = pointOf(p2);
    if (!o.n0 || !o.n1 || !o.n2) return kDxfNoPointRoom;
    SetLocUCS(&o.ucs, &p0, &p1, &p2);
    return kDxfRead;
}

// The vertices of a polyline up to its SEQEND: each through the plane, appended to list (a
// count-prefixed list of 95 entries) unless it repeats the first or the last entry. A vertex
// without a height of its own lies at the elevation. Vertices beyond the list's room and arc
// segments (bulges, group 42) are noted in the report.
int32_t readVertices(DxfSource *src, const Sys3D *plane, uint16_t *list, float elevation = 0.0f) {
    Point3D p{0, 0, 0};
    int32_t dropped = 0, kept = 0;
    bool bulged = false;
    const auto note = [&] {
        if (!src->report) return;
        if (dropped > 0) {
            ++src->report->cut;
            src->report->cutMost = std::max(src->report->cutMost, kept + dropped);
        }
        if (bulged) ++src->report->bulged;
    };
    char name[kDxfLineSize];
    for (;;) {
        const DxfText before = src->text;
        const int32_t r = DxfNextEntity(&src->text, name);
        DXFlinea = static_cast<uint32_t>(src->text.line);
        if (r == kDxfTextEnd) return kDxfEndOfFile;
        if (r == kDxfDamaged) return kDxfBadValue;
        uppercase(name);
        if (std::strcmp(name, "SEQEND") == 0) {
            note();
            return readEntity(src, [](const DxfPair &) { return kDxfRead; });
        }
        if (std::strcmp(name, "VERTEX") != 0) {
            // A polyline cut short by another entity: that entity is the driver's to read.
            src->text = before;
            note();
            return kDxfRead;
        }
        p.z = 0;
        const int32_t rv = readEntity(src, [&](const DxfPair &pair) {
            int axis = 0, index = 0;
            if (pair.code == 42) {
                float bulge = 0;
                const int32_t b = bounded(src, pair, kMaxDirection, &bulge);
                if (bulge != 0) bulged = true;
                return b;
            }
            if (!coordinate(pair.code, &axis, &index) || index != 0) return kDxfRead;
            return length(src, pair, &axisOf(p, axis));
        });
        if (rv != kDxfRead) return rv;
        if (p.z == 0) p.z = elevation;
        if (room(2, kDxfNoTableRoom) != kDxfRead) return kDxfNoTableRoom;
        const int32_t n = pointOf(toModel(p, plane));
        if (n == 0) return kDxfNoPointRoom;
        const int count = list[0];
        if (count == 0 || (n != list[1] && n != list[count])) {
            if (count < kMaxImportVertices) {
                list[++list[0]] = static_cast<uint16_t>(n);
                ++kept;
            } else {
                ++dropped;
            }
        }
    }
}

// Arc points: centre, N + 1 points from the start angle through the sweep, centre; in the plane of
// the extrusion direction.
int32_t arcVertices(const Point3D &c, float r, double start, double sweep, const Sys3D *plane, PLIN *out) {
    if (room(kMaxImportVertices + 1, kDxfNoTableRoom) != kDxfRead) return kDxfNoTableRoom;
    const int32_t edges = std::clamp(PolygonEdgeNum, kMinArcEdges, kMaxArcEdges);
    int count = 0;
    auto add = [&](const Point3D &p) {
        const int32_t n = pointOf(toModel(p, plane));
        if (n == 0) return false;
        out->vertices[++count] = static_cast<uint16_t>(n);
        return true;
    };
    if (!add(c)) return kDxfNoPointRoom;
    for (int32_t i = 0; i <= edges; ++i) {
        const double t = (start + i * sweep / edges) * M_PI / 180.0;
        if (!add(Point3D{float(c.x + r * std::cos(t)), float(c.y + r * std::sin(t)), c.z}))
            return kDxfNoPointRoom;
    }
    if (!add(c)) return kDxfNoPointRoom;
    out->vertices[0] = static_cast<uint16_t>(count);
    return kDxfRead;
}

// ARC and CIRCLE: full is true for a circle.
int32_t loadArc(DxfSource *src, PLIN *out, bool full) {
    Point3D c{0, 0, 0}, n{0, 0, 1};
    float radius = 0, a0 = 0, a1 = 0;
    int32_t colour = kDxfColourByLayer;
    char layer[kDxfLineSize] = "";
    const int32_t r = readEntity(src, [&](const DxfPair &pair) {
        if (const int32_t g = commonGroup(src, pair, layer, &colour, &n); g != kDxfSkipped) return g;
        int axis = 0, index = 0;
        switch (pair.code) {
        case 40:
            return length(src, pair, &radius);
        case 50:
            return full ? kDxfRead : bounded(src, pair, kMaxAngle, &a0);
        case 51:
            return full ? kDxfRead : bounded(src, pair, kMaxAngle, &a1);
        default:
            if (coordinate(pair.code, &axis, &index) && index == 0)
                return length(src, pair, &axisOf(c, axis));
            return kDxfRead;
        }
    });
    if (r != kDxfRead) return r;
    if (!(radius > 0)) { // no arc to draw
        passOver(src, std::string(full ? "CIRCLE" : "ARC") + " without a radius");
        return kDxfSkipped;
    }
    double sweep = 360.0;
    if (!full) {
        sweep = std::fmod(double(a1) - a0, 360.0);
        if (sweep <= 0) sweep += 360.0;
    }
    PlinToPlin(&Plin[0], out);
    out->col = DxfEntityColour(colour, layer, src->layerColours, Plin[0].col);
    out->vis = 1;
    out->rx = out->ry = radius;
    out->ang = static_cast<float>(sweep);
    const Sys3D plane = DxfExtrusionPlane(n);
    const int32_t rv = arcVertices(c, radius, full ? 0.0 : a0, sweep, &plane, out);
    if (rv != kDxfRead) return rv;
    out->layer = AssignLayer(layer);
    ++importedLine;
    if (src->report) ++src->report->sectors;
    return kDxfRead;
}

// True when an element of any kind lies on layer n.
bool layerUsed(int32_t n) {
    for (int32_t i = 1; i <= NFace; ++i)
        if (Face[i].layer == n) return true;
    for (int32_t i = 1; i <= NObjt; ++i)
        if (Objt[i].layer == n) return true;
    for (int32_t i = 1; i <= NSorg; ++i)
        if (Sorg[i].layer == n) return true;
    for (int32_t i = 1; i <= NLin_; ++i)
        if (Lin_[i].layer == n) return true;
    for (int32_t i = 1; i <= NPlin; ++i)
        if (Plin[i].layer == n) return true;
    return false;
}

} // namespace

DxfSource DxfSourceOf(const char *bytes, std::size_t size, Progress *progress) {
    DxfSource src;
    src.text = DxfText{bytes, size};
    src.size = size;
    src.progress = progress;
    return src;
}

int32_t DXFLook4Entities(DxfSource *src) {
    char line[kDxfLineSize];
    for (;;) {
        const int32_t r = sLineIn(&src->text, line);
        DXFlinea = static_cast<uint32_t>(src->text.line);
        if (r == kDxfTextEnd) return kDxfEndOfFile;
        if (r == kDxfLineCut) continue;
        uppercase(line);
        if (TrimBlanks(line) == "ENTITIES") return kDxfEntitiesFound;
        if (cancelled(src)) return kDxfEndOfFile;
    }
}

int32_t AssignLayer(const char *name) {
    char cut[sizeof LyerName[0]] = {}; // every byte is copied into the layer's name (and its file)
    CopyTextField(cut, name, sizeof cut);
    for (int32_t n = std::min(NLyer, int32_t(kMaxLayers)) - 1; n >= 0; --n)
        if (std::strcmp(LyerName[n], cut) == 0) return n;
    if (NLyer >= kMaxImportLayers || NLyer < 0) return ALyer;
    const int32_t n = NLyer++;
    std::memcpy(LyerName[n], cut, sizeof cut);
    SetLayerBit(n, true);
    return n;
}

int32_t DXFLoadLine(DxfSource *src, LINE *out) {
    Point3D p[2] = {};
    int32_t colour = kDxfColourByLayer;
    char layer[kDxfLineSize] = "";
    const int32_t r = readEntity(src, [&](const DxfPair &pair) {
        int axis = 0, index = 0;
        if (const int32_t g = commonGroup(src, pair, layer, &colour, nullptr); g != kDxfSkipped) return g;
        if (coordinate(pair.code, &axis, &index) && index <= 1)
            return length(src, pair, &axisOf(p[index], axis));
        return kDxfRead;
    });
    if (r != kDxfRead) return r;
    if (room(3, kDxfNoTableRoom) != kDxfRead) return kDxfNoTableRoom;
    LineToLine(&Lin_[0], out, 1);
    out->col = DxfEntityColour(colour, layer, src->layerColours, Lin_[0].col);
    out->n0 = pointOf(toModel(p[0], nullptr));
    out->n1 = pointOf(toModel(p[1], nullptr));
    if (!out->n0 || !out->n1) return kDxfNoPointRoom;
    out->layer = AssignLayer(layer);
    ++importedLine;
    return kDxfRead;
}

int32_t DXFLoadArc(DxfSource *src, PLIN *out) {
    return loadArc(src, out, false);
}

int32_t DXFLoadCircle(DxfSource *src, PLIN *out) {
    return loadArc(src, out, true);
}

int32_t DXFLoadPLine(DxfSource *src, FACE *face, PLIN *polyline) {
    PlinToPlin(&Plin[0], polyline);
    polyline->vertices[0] = 0;
    FaceToFace(&Face[0], face, 1);
    face->vertices[0] = 0;
    face->holes[0] = 0;
    int32_t flags = 0, M = 0, N = 0, colour = kDxfColourByLayer;
    Point3D n{0, 0, 1};
    float elevation = 0; // a 2D polyline's height in its plane: group 30 of its header, or 38
    char layer[kDxfLineSize] = "";
    const int32_t r = readEntity(src, [&](const DxfPair &pair) {
        if (const int32_t g = commonGroup(src, pair, layer, &colour, &n); g != kDxfSkipped) return g;
        if (pair.code == 30 || pair.code == 38) return length(src, pair, &elevation);
        if (pair.code == 70) return whole(src, pair, &flags);
        if (pair.code == 71) return whole(src, pair, &M);
        if (pair.code == 72) return whole(src, pair, &N);
        return kDxfRead;
    });
    if (r != kDxfRead) return r;
    constexpr int32_t kClosed = 1, k3DPolyline = 8, kPolygonMesh = 16, kPolyfaceMesh = 64;
    if (flags & kPolygonMesh) {
        if (M < 1 || N < 1 || M > kMaxWorldPoints || N > kMaxWorldPoints || int64_t(M) * N > kMaxWorldPoints)
            return bad(src, kBadMesh);
        return DXFLoadPLine_Mesh(src, layer, colour, N, M);
    }
    if (flags & kPolyfaceMesh) {
        // The mesh's vertices are no outline: nothing of them to report but the mesh itself.
        DxfReport *report = src->report;
        src->report = nullptr;
        uint16_t ignored[kMaxImportVertices + 1] = {};
        const int32_t rv = readVertices(src, nullptr, ignored);
        src->report = report;
        if (rv == kDxfRead) passOver(src, "POLYLINE polyface mesh");
        return rv == kDxfRead ? kDxfSkipped : rv;
    }
    // A 3D polyline's vertices are in world coordinates; a 2D polyline lies in its entity plane, at
    // its elevation.
    const bool flat = (flags & k3DPolyline) == 0;
    const Sys3D plane = DxfExtrusionPlane(flat ? n : Point3D{0, 0, 1});
    return DXFLoadPLine_2D(src, layer, colour, (flags & kClosed) ? 1 : 0, &plane, face, polyline,
                           flat ? elevation : 0.0f);
}

int32_t DXFLoadPLine_2D(DxfSource *src, const char *layer, int32_t colour, int32_t closed, const Sys3D *plane,
                        FACE *face, PLIN *polyline, float elevation) {
    FaceToFace(&Face[0], face, 1);
    face->vertices[0] = 0;
    face->holes[0] = 0;
    polyline->vertices[0] = 0;
    uint16_t list[kMaxImportVertices + 1] = {};
    const int32_t r = readVertices(src, plane, list, elevation);
    if (r != kDxfRead) return r;
    // A closed outline needs three corners to be a face; fewer stay a polyline.
    if (closed && list[0] >= 3) {
        std::memcpy(face->vertices, list, sizeof list);
        // Both sides take the drawing's colour; without one, the colours of a new face.
        face->colUP = DxfEntityColour(colour, layer, src->layerColours, Face[0].colUP);
        face->colDN = DxfEntityColour(colour, layer, src->layerColours, Face[0].colDN);
        face->layer = AssignLayer(layer);
        ++importedFace;
    } else {
        std::memcpy(polyline->vertices, list, sizeof list);
        polyline->col = DxfEntityColour(colour, layer, src->layerColours, Plin[0].col);
        polyline->layer = AssignLayer(layer);
        ++importedLine;
    }
    return kDxfRead;
}

int32_t DXFLoad3DFace(DxfSource *src, int32_t owner, char *layer) {
    Point3D c[4] = {};
    bool fourth = false;
    int32_t colour = kDxfColourByLayer;
    layer[0] = '\0';
    const int32_t r = readEntity(src, [&](const DxfPair &pair) {
        int axis = 0, index = 0;
        if (const int32_t g = commonGroup(src, pair, layer, &colour, nullptr); g != kDxfSkipped) return g;
        if (!coordinate(pair.code, &axis, &index)) return kDxfRead;
        if (index == 3) fourth = true;
        return length(src, pair, &axisOf(c[index], axis));
    });
    if (r != kDxfRead) return r;
    int32_t count = fourth ? 4 : 3;
    if (count == 4 && EqualPt3D(&c[3], &c[2])) count = 3;
    if (room(count, kDxfNoTableRoom) != kDxfRead || Mini.Resize(NMini + 2) != noErr) return kDxfNoTableRoom;
    MINI m{};
    m.n0 = static_cast<uint16_t>(count);
    m.ownN = owner;
    m.ownT = kKindObjt;
    m.col = DxfEntityColour(colour, layer, src->layerColours, Face[0].colUP);
    uint16_t *corner[4] = {&m.n1, &m.n2, &m.n3, &m.n4};
    for (int32_t k = 0; k < count; ++k) {
        const int32_t n = pointOf(toModel(c[k], nullptr));
        if (n == 0) return kDxfNoPointRoom;
        *corner[k] = static_cast<uint16_t>(n);
    }
    if (count == 3) m.n4 = m.n3;
    // A face without a layer goes to a layer named after its colour number (0 when it has none).
    if (layer[0] == '\0') std::snprintf(layer, kDxfLineSize, "%d", colour == kDxfColourByLayer ? 0 : colour);
    if (!miniFrame(&m)) { // no three corners span a plane: dropped
        passOver(src, "3DFACE without area");
        return kDxfSkipped;
    }
    Mini[++NMini] = m;
    return kDxfRead;
}

int32_t DXFLoad3DFaceObjt(DxfSource *src) {
    int32_t current = 0, currentLayer = -1, status = kDxfEntityEnd;
    Box box;
    char name[kDxfLineSize], layer[kDxfLineSize];
    for (bool first = true;; first = false) {
        if (!first) {
            const DxfText before = src->text;
            const int32_t r = DxfNextEntity(&src->text, name);
            uppercase(name);
            if (r != kDxfLineTaken || std::strcmp(name, "3DFACE") != 0) {
                src->text = before; // the driver reads this entity again
                break;
            }
        }
        const int32_t r = DXFLoad3DFace(src, current ? current : NObjt + 1, layer);
        if (r == kDxfSkipped) continue;
        if (r != kDxfRead) {
            status = r;
            break;
        }
        const int32_t L = AssignLayer(layer);
        if (current && L == currentLayer) {
            Objt[current].mend = NMini;
            box.widen(Mini[NMini]);
            continue;
        }
        if (current) {
            const int32_t f = finishObjt(current, box);
            if (f != kDxfRead) return f;
        }
        const int32_t made = newObjt(kObjtFree, L, Mini[NMini].col, NMini);
        if (made != kDxfRead) {
            --NMini; // the face has no object to belong to
            return made;
        }
        current = NObjt, currentLayer = L;
        Objt[current].mend = NMini;
        Objt[current].ucs = Mini[NMini].ucs;
        Mini[NMini].ownN = current;
        box = Box{};
        box.widen(Mini[NMini]);
    }
    // An object is finished whatever stopped the run, so that it never keeps an unset frame.
    if (current) {
        const int32_t f = finishObjt(current, box);
        if (f != kDxfRead) return f;
    }
    return status;
}

int32_t DXFLoadPLine_Mesh(DxfSource *src, const char *layer, int32_t colour, int32_t N, int32_t M) {
    const int64_t quads = int64_t(M - 1) * (N - 1);
    if (NotEnoughMemory(static_cast<std::size_t>(quads) * sizeof(MINI) + sizeof(OBJT))) return kDxfSkipped;
    const int32_t count = M * N;
    if (room(count + 3, kDxfNoPointRoom) != kDxfRead) return kDxfNoPointRoom;
    std::vector<int32_t> index;
    try {
        index.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return kDxfNoPointRoom;
    }
    Box box;
    char name[kDxfLineSize];
    for (int32_t v = 0; v < count; ++v) {
        const int32_t r = DxfNextEntity(&src->text, name);
        if (r == kDxfTextEnd) return kDxfEndOfFile;
        if (r == kDxfDamaged) return kDxfBadValue;
        uppercase(name);
        if (std::strcmp(name, "VERTEX") != 0) return bad(src, kShortMesh);
        Point3D p{0, 0, 0};
        const int32_t rv = readEntity(src, [&](const DxfPair &pair) {
            int axis = 0, idx = 0;
            if (!coordinate(pair.code, &axis, &idx) || idx != 0) return kDxfRead;
            return length(src, pair, &axisOf(p, axis));
        });
        if (rv != kDxfRead) return rv;
        const Point3D m = toModel(p, nullptr);
        index[static_cast<std::size_t>(v)] = pointOf(m);
        if (index[static_cast<std::size_t>(v)] == 0) return kDxfNoPointRoom;
        box.widen(m);
    }
    if (Mini.Resize(NMini + static_cast<int32_t>(quads) + 1) != noErr) return kDxfNoTableRoom;
    colour = DxfEntityColour(colour, layer, src->layerColours, Face[0].colUP);
    const int32_t made = newObjt(kObjtFreeMesh, AssignLayer(layer), colour, NMini + 1);
    if (made != kDxfRead) return made;
    const int32_t o = NObjt;
    auto at = [&](int32_t r, int32_t c) {
        return static_cast<uint16_t>(index[static_cast<std::size_t>(r * N + c)]);
    };
    for (int32_t r = 0; r + 1 < M; ++r)
        for (int32_t c = 0; c + 1 < N; ++c) {
            MINI m{};
            m.n0 = 4;
            m.n1 = at(r, c), m.n2 = at(r, c + 1), m.n3 = at(r + 1, c + 1), m.n4 = at(r + 1, c);
            m.ownN = o;
            m.ownT = kKindObjt;
            m.col = colour;
            miniFrame(&m); // a quadrilateral folded onto a line (a pole row) keeps the identity frame
            Mini[++NMini] = m;
        }
    Objt[o].mend = NMini;
    Objt[o].nxy = N;
    Objt[o].nz = M;
    const int32_t f = finishObjt(o, box);
    if (f != kDxfRead) return f;
    // The grid step across the mesh's width, at least 1 cm (a step of 0 would be no grid).
    Objt[o].g0 = Objt[o].g1 = std::max(1, static_cast<int32_t>(Objt[o].sizeX / float(N)));
    return kDxfRead;
}

int32_t DxfImportEntities(DxfSource *src, std::string *why) {
    int32_t status = kDxfRead;
    char name[kDxfLineSize];
    LINE line{};
    FACE face{};
    PLIN polyline{};
    const char *failure = nullptr;
    while (status == kDxfRead) {
        if (cancelled(src)) {
            status = kDxfCancelled;
            break;
        }
        const int32_t r = DxfNextEntity(&src->text, name);
        DXFlinea = static_cast<uint32_t>(src->text.line);
        if (r == kDxfTextEnd) {
            status = kDxfEndOfFile;
            break;
        }
        if (r == kDxfDamaged) {
            status = kDxfBadValue;
            break;
        }
        uppercase(name);
        int32_t read = kDxfSkipped;
        if (std::strcmp(name, "LINE") == 0) {
            read = DXFLoadLine(src, &line);
            if (read == kDxfRead && AddLine2List(&line) != 0) status = kDxfNoTableRoom;
        } else if (std::strcmp(name, "POLYLINE") == 0) {
            read = DXFLoadPLine(src, &face, &polyline);
            if (read == kDxfRead && face.vertices[0] != 0) {
                const int32_t a = AddFace2List(&face);
                if (a == kFaceDegenerate) {
                    // Corners that span no plane: kept as the polyline they were drawn as.
                    PlinToPlin(&Plin[0], &polyline);
                    std::memcpy(polyline.vertices, face.vertices, sizeof polyline.vertices);
                    polyline.col = face.colUP;
                    polyline.layer = face.layer;
                    --importedFace, ++importedLine;
                    if (AddPlin2List(&polyline) != 0) status = kDxfNoTableRoom;
                } else if (a == kFaceNotPlanar) {
                    status = a;
                    failure = "a closed polyline that is not planar";
                } else if (a != kFaceAdded) {
                    status = kDxfNoTableRoom;
                }
            } else if (read == kDxfRead && polyline.vertices[0] != 0) {
                if (AddPlin2List(&polyline) != 0) status = kDxfNoTableRoom;
            }
        } else if (std::strcmp(name, "CIRCLE") == 0 || std::strcmp(name, "ARC") == 0) {
            read = name[0] == 'C' ? DXFLoadCircle(src, &polyline) : DXFLoadArc(src, &polyline);
            if (read == kDxfRead && AddPlin2List(&polyline) != 0) status = kDxfNoTableRoom;
        } else if (std::strcmp(name, "3DFACE") == 0) {
            read = DXFLoad3DFaceObjt(src);
            if (read == kDxfEntityEnd) read = kDxfRead;
        } else if (std::strcmp(name, "EOF") == 0 || std::strcmp(name, "ENDSEC") == 0) {
            status = kDxfEndOfFile; // the end of the entities
            if (src->report) src->report->ended = true;
        } else if (name[0] != '\0') {
            passOver(src, name);
        }
        if (read != kDxfRead && read != kDxfSkipped) status = read;
    }
    // A cancelled import ended where the user stopped it, not where the file did.
    if (status == kDxfCancelled && src->report) src->report->ended = true;
    if (status == kDxfEndOfFile || status == kDxfCancelled) return kDxfRead;
    if (why) {
        const std::string at =
            "line " + std::to_string(src->text.damage ? src->text.damageLine : src->text.line);
        if (status == kDxfBadValue)
            *why = at + ": " + (src->text.damage ? src->text.damage : "a damaged value");
        else if (failure)
            *why = at + ": " + failure;
        else
            *why = at + ": memory is short";
    }
    return status;
}

int32_t DxfGatherFaces(int32_t NFace0, int32_t NLyer0) {
    const int32_t imported = NFace - NFace0;
    if (imported <= 0) return 0;
    if (Mini.Resize(NMini + imported + 1) != noErr || Objt.Resize(NObjt + 2) != noErr ||
        SetPointHSize(NPunt + 3) != noErr) {
        platform::beep();
        return 1;
    }
    const int32_t o = NObjt + 1;
    OBJT rec = Objt[0];
    rec.model[0] = '\0';
    rec.vis = 1;
    rec.user = 0;
    rec.type = kObjtFree;
    rec.mini = NMini + 1;
    rec.mend = 0;
    rec.nxy = rec.nz = 0;
    Box box;
    std::vector<int32_t> carried;
    for (int32_t f = NFace0 + 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        if (face.vertices[0] < 3 || face.vertices[0] > 4) continue; // stays a face
        MINI m{};
        m.n0 = face.vertices[0];
        m.n1 = face.vertices[1], m.n2 = face.vertices[2], m.n3 = face.vertices[3];
        m.n4 = m.n0 == 4 ? face.vertices[4] : face.vertices[3];
        m.col = face.colUP;
        m.ownN = o;
        m.ownT = kKindObjt;
        m.ucs = face.ucs;
        const Point3D c[4] = {WorldPointOrOrigin(m.n1), WorldPointOrOrigin(m.n2), WorldPointOrOrigin(m.n3),
                              WorldPointOrOrigin(m.n4)};
        Point3D centre{0, 0, 0};
        GravityPt3D(&centre, c, m.n0);
        m.ucs.OX = centre.x, m.ucs.OY = centre.y, m.ucs.OZ = centre.z;
        UcsAllign(&m.ucs);
        Mini[++NMini] = m;
        rec.mend = NMini;
        box.widen(m);
        carried.push_back(f);
    }
    if (carried.empty()) return 0;
    rec.rgn = NewRgnHandle();
    ++NObjt;
    Objt[o] = rec;
    ++importedObjt;
    finishObjt(o, box);
    // The faces carried into the object go, from the last to the first (a deletion moves the last
    // face into the freed slot, and the carried faces are the last ones in increasing order).
    for (auto it = carried.rbegin(); it != carried.rend(); ++it)
        KillFace(*it);
    // The layers the import added that nothing lies on any more go, from the last one down.
    while (NLyer > NLyer0 && !layerUsed(NLyer - 1)) {
        --NLyer;
        SetLayerBit(NLyer, false);
        LyerName[NLyer][0] = '\0';
    }
    return 0;
}

void DxfReport::passOver(const std::string &kind) {
    for (auto &[name, count] : passedOver)
        if (name == kind) {
            ++count;
            return;
        }
    passedOver.emplace_back(kind, 1);
}

bool DxfIsBinary(const char *bytes, std::size_t size) {
    static constexpr char kSentinel[] = "AutoCAD Binary DXF";
    constexpr std::size_t n = sizeof kSentinel - 1;
    return size >= n && std::memcmp(bytes, kSentinel, n) == 0;
}

void DxfReadHeader(const char *bytes, std::size_t size, DxfReport *report) {
    DxfText text{bytes, size};
    DxfPair pair;
    bool inHeader = false;
    bool sectionName = false; // the pair after "0 SECTION" names the section
    std::string variable;     // the header variable whose value comes next
    while (DxfReadPair(&text, &pair) == kDxfLineTaken) {
        const std::string value(TrimBlanks(pair.value));
        if (sectionName) {
            sectionName = false;
            if (pair.code != 2 || value != "HEADER") return; // another section: the header is behind
            inHeader = true;
            continue;
        }
        if (pair.code == 0 && value == "SECTION") {
            // A section inside the header means its ENDSEC is missing: the header is behind.
            if (inHeader) return;
            sectionName = true;
            continue;
        }
        if (pair.code == 0 && value == "ENDSEC" && inHeader) return;
        if (!inHeader) continue;
        if (pair.code == 9) {
            variable = value;
            continue;
        }
        if (variable == "$ACADVER" && pair.code == 1) report->version = value;
        if (variable == "$DWGCODEPAGE" && pair.code == 3) report->codepage = value;
        int32_t units = 0;
        if (variable == "$INSUNITS" && pair.code == 70 && DxfPairInt(pair, &units) && units >= 0 &&
            units <= 20)
            report->insunits = units;
        variable.clear();
    }
}

DxfLayerColours DxfReadLayerColours(const char *bytes, std::size_t size, const DxfReport &report) {
    DxfLayerColours layers;
    DxfText text{bytes, size};
    DxfPair pair;
    bool sectionName = false; // the pair after "0 SECTION" names the section
    bool inLayer = false;     // within a LAYER entry of the table
    std::string name;
    int32_t colour = 0;
    const auto close = [&] {
        if (inLayer && colour != 0 && std::abs(colour) <= 255 && !name.empty()) {
            std::string cut = DxfNameToMacRoman(name, report);
            cut.resize(std::min(cut.size(), kLayerNameMax));
            layers.emplace_back(std::move(cut), std::abs(colour));
        }
        inLayer = false;
    };
    while (DxfReadPair(&text, &pair) == kDxfLineTaken) {
        const std::string value(TrimBlanks(pair.value));
        if (sectionName) {
            sectionName = false;
            if (pair.code == 2 && value == "ENTITIES") break; // the tables stand before the entities
            continue;
        }
        if (pair.code == 0) {
            close();
            sectionName = value == "SECTION";
            if (value == "LAYER") inLayer = true, name.clear(), colour = 0;
            continue;
        }
        if (!inLayer) continue;
        if (pair.code == 2) name.assign(pair.value); // the name as the entities write it
        if (pair.code == 62 && !DxfPairInt(pair, &colour)) colour = 0;
    }
    close();
    return layers;
}

int32_t DxfEntityColour(int32_t colour, const char *layer, const DxfLayerColours &layers, int32_t fallback) {
    // 0 stays: the exports write the model's palette entry 0 as colour 0, and a drawing read back
    // keeps it.
    if (colour >= 0 && colour <= 255) return colour;
    if (colour == kDxfColourByLayer) {
        const auto same = [](const std::string &a, const char *b) {
            std::size_t k = 0;
            for (; k < a.size() && b[k] != '\0'; ++k)
                if (std::toupper(static_cast<unsigned char>(a[k])) != std::toupper(static_cast<unsigned char>(b[k])))
                    return false;
            return k == a.size() && b[k] == '\0';
        };
        for (const auto &[name, c] : layers)
            if (same(name, layer)) return c;
    }
    return fallback;
}

namespace {

struct DxfUnit {
    const char *name;
    double cm;
};
// The $INSUNITS codes 0 .. 20.
constexpr DxfUnit kDxfUnits[] = {
    {"unitless", 0},
    {"inches", 2.54},
    {"feet", 30.48},
    {"miles", 160934.4},
    {"millimetres", 0.1},
    {"centimetres", 1},
    {"metres", 100},
    {"kilometres", 1.0e5},
    {"microinches", 2.54e-6},
    {"mils", 2.54e-3},
    {"yards", 91.44},
    {"angstroms", 1.0e-8},
    {"nanometres", 1.0e-7},
    {"micrometres", 1.0e-4},
    {"decimetres", 10},
    {"decametres", 1000},
    {"hectometres", 1.0e4},
    {"gigametres", 1.0e11},
    {"astronomical units", 1.495978707e13},
    {"light years", 9.4607304725808e17},
    {"parsecs", 3.0856775814913673e18},
};

// The Unicode text of a name in a code page other than ANSI_1252, through the system's converter;
// false when it knows no such code page.
bool codePageToUtf8(std::string_view raw, const std::string &codepage, std::string *out) {
    std::string from;
    if (codepage.rfind("ANSI_", 0) == 0)
        from = "CP" + codepage.substr(5);
    else if (codepage.rfind("DOS", 0) == 0)
        from = "CP" + codepage.substr(3);
    else if (codepage.rfind("ISO8859-", 0) == 0)
        from = "ISO-8859-" + codepage.substr(8);
    else
        return false;
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in(raw), result(raw.size() * 4 + 4, '\0');
    char *inp = in.data(), *outp = result.data();
    std::size_t inLeft = in.size(), outLeft = result.size();
    bool ok = true;
    while (inLeft > 0 && ok) {
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL) ok = false;
            // A byte the code page does not map: a replacement character, and on.
            else if (outLeft >= 3) {
                std::memcpy(outp, "\xEF\xBF\xBD", 3);
                outp += 3, outLeft -= 3, ++inp, --inLeft;
            } else {
                ok = false;
            }
        }
    }
    iconv_close(cd);
    if (!ok) return false;
    result.resize(result.size() - outLeft);
    *out = std::move(result);
    return true;
}

void appendUtf8(std::string &out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The "\U+XXXX" escapes of a UTF-8 text (how drawings before AutoCAD 2007 write characters their
// code page lacks) as their characters.
std::string unescape(const std::string &utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\\' && i + 6 < utf8.size() && (utf8[i + 1] == 'U' || utf8[i + 1] == 'u') &&
            utf8[i + 2] == '+') {
            char32_t c = 0;
            bool hex = true;
            for (std::size_t k = i + 3; k < i + 7 && hex; ++k) {
                const char h = utf8[k];
                const int d = h >= '0' && h <= '9'   ? h - '0'
                              : h >= 'a' && h <= 'f' ? h - 'a' + 10
                              : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                     : -1;
                hex = d >= 0;
                c = c * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
            }
            if (hex) {
                appendUtf8(out, c);
                i += 6;
                continue;
            }
        }
        out += utf8[i];
    }
    return out;
}

// AutoCAD 2007 (AC1021) and later write their text in UTF-8.
bool writesUtf8(const std::string &version) {
    return version.size() == 6 && version.rfind("AC", 0) == 0 && version.compare("AC1021") >= 0;
}

// A number of the summary, '.' as its decimal point.
std::string number(double v) {
    return FormatGeneral(v, 6);
}

} // namespace

std::string DxfUnitName(int32_t insunits) {
    if (insunits < 0 || insunits >= int32_t(std::size(kDxfUnits))) return {};
    return kDxfUnits[insunits].name;
}

double DxfUnitCentimetres(int32_t insunits) {
    if (insunits < 0 || insunits >= int32_t(std::size(kDxfUnits))) return 0;
    return kDxfUnits[insunits].cm;
}

int32_t DxfUnitOfScale(double scale) {
    constexpr double kTolerance = 1.0e-4; // a float scale typed as 0.1 or 1/2.54
    if (!(scale > 0) || !std::isfinite(scale)) return 0;
    const double cm = 1.0 / scale;
    for (int32_t code = 1; code < int32_t(std::size(kDxfUnits)); ++code)
        if (std::fabs(cm / kDxfUnits[code].cm - 1.0) <= kTolerance) return code;
    return 0;
}

std::string DxfNameToMacRoman(std::string_view raw, const DxfReport &report) {
    bool ascii = true;
    for (const char c : raw)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && raw.find('\\') == std::string_view::npos) return std::string(raw);
    std::string utf8;
    if (writesUtf8(report.version))
        utf8 = std::string(raw);
    else if (report.codepage.empty() || report.codepage == "ANSI_1252" ||
             !codePageToUtf8(raw, report.codepage, &utf8))
        utf8 = Windows1252ToUtf8(raw);
    return Utf8ToMacRoman(unescape(utf8));
}

float DxfProposedScale(int32_t insunits, float stored) {
    const double cm = DxfUnitCentimetres(insunits);
    const float scale = static_cast<float>(1.0 / cm);
    return cm > 0 && std::isfinite(scale) && scale > 0 ? scale : stored;
}

bool DxfHasArcs(const char *bytes, std::size_t size) {
    DxfText text{bytes, size};
    DxfPair pair;
    bool sectionName = false, inEntities = false;
    while (DxfReadPair(&text, &pair) == kDxfLineTaken) {
        if (pair.code != 0 && !sectionName) continue;
        std::string value(TrimBlanks(pair.value));
        uppercase(value.data());
        if (sectionName) {
            sectionName = false;
            inEntities = pair.code == 2 && value == "ENTITIES";
            continue;
        }
        if (value == "SECTION") sectionName = true;
        else if (value == "ENDSEC") inEntities = false;
        else if (inEntities && (value == "ARC" || value == "CIRCLE")) return true;
    }
    return false;
}

std::string DxfDeclaredUnitText(int32_t insunits) {
    const std::string unit = DxfUnitName(insunits);
    const double cm = DxfUnitCentimetres(insunits);
    if (insunits < 0) return "none";
    if (unit.empty()) return "unknown ($INSUNITS " + std::to_string(insunits) + ")";
    if (cm > 0) return unit + " (" + number(cm) + " cm per drawing unit)";
    return unit;
}

std::vector<std::pair<std::string, std::string>> DxfReportLines(const DxfReport &report, float scale) {
    std::vector<std::pair<std::string, std::string>> lines;
    const double used = 1.0 / double(scale); // cm per drawing unit
    const std::string unit = DxfUnitName(report.insunits);
    const double declared = DxfUnitCentimetres(report.insunits);
    lines.emplace_back("declared_unit", DxfDeclaredUnitText(report.insunits));
    lines.emplace_back("scale", number(used) + " cm per drawing unit");
    if (declared > 0 && std::isfinite(used) && std::fabs(used / declared - 1.0) > 1.0e-3) {
        const double ratio = used / declared;
        lines.emplace_back("warning", "the drawing declares " + unit + " but the import took " +
                                          number(used) + " cm per drawing unit: its sizes came in " +
                                          number(ratio > 1 ? ratio : 1 / ratio) + " times too " +
                                          (ratio > 1 ? "large" : "small"));
    }
    if (!report.passedOver.empty()) {
        std::string text;
        for (const auto &[kind, count] : report.passedOver)
            text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + kind;
        lines.emplace_back("passed_over", text);
    }
    if (report.cut > 0)
        lines.emplace_back("changed", std::to_string(report.cut) + " polyline(s) of more than " +
                                          std::to_string(kMaxImportVertices) + " vertices (at most " +
                                          std::to_string(report.cutMost) + ") cut to their first " +
                                          std::to_string(kMaxImportVertices) +
                                          " (a closed one then closes with a chord)");
    if (report.bulged > 0)
        lines.emplace_back("changed",
                           std::to_string(report.bulged) +
                               " polyline(s) with arc segments (bulges) read with straight segments");
    if (report.sectors > 0)
        lines.emplace_back("changed", std::to_string(report.sectors) +
                                          " arc(s) and circle(s) kept as sectors: the centre is their first "
                                          "and last point");
    if (!report.ended)
        lines.emplace_back("warning", "the file ended before the end of its entities (no ENDSEC or EOF): "
                                      "the drawing may be cut short");
    return lines;
}
