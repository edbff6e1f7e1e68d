// Vertex editing shared by lines, polylines and cameras.
#include "elementi/vertexedit.h"

#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/worldpoints.h"
#include "input/rgnhandles.h"
#include "input/ucs.h"

#include <cmath>

bool ValidPtIndex(int32_t p) {
    return p >= 1 && p <= NPunt;
}

bool ValidPtList(const uint16_t *list, int count) {
    // Entry 0 is the list's own count word, so checking starts at 1; the bound comes from the
    // caller, and a count of 0 passes.
    for (int k = 1; k <= count; ++k)
        if (!ValidPtIndex(list[k])) return false;
    return true;
}

bool FinitePt3D(const Point3D &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

int32_t IndexOfPt3D(const Point3D &p) {
    if (!FinitePt3D(p)) return 0;
    return AddPt3D2List(p);
}

// NPunt itself does not change here: with NPunt 10 and k 3 the arrays get room for 13, and mark_
// keeps 10 for Rollback.
PointReserve::PointReserve(int32_t k) : mark_(NPunt), ok_(SetPointHSize(NPunt + (k > 0 ? k : 0)) == noErr) {}

// NPunt is not lowered, so points appended under the reserve stay unless Rollback ran first.
PointReserve::~PointReserve() {
    SetPointHSize(NPunt);
}

void PointReserve::Rollback() {
    if (NPunt > mark_) NPunt = mark_; // the lookup index notices the lowered count by itself
    SetPointHSize(NPunt);
}

Point3D MovedPt3D(const Point3D &p, const Point3D &v) {
    Point3D out;
    AddPt3D(&out, &p, &v);
    return out;
}

Point3D ScaledPt3D(const Point3D &p, const Point3D &s) {
    Point3D l, out;
    PtToLocal(&l, &p, &World);
    Scale3Pt3D(&l, &s);
    PtToGlobal(&out, &l, &World);
    return out;
}

Point3D RotatedPt3D(const Point3D &p, float a) {
    Point3D l, out;
    PtToLocal(&l, &p, &World);
    // Polar form about the World origin, z untouched: local (3, 4) gives r = 5, and a quarter turn
    // yields (-4, 3).
    const double r = std::sqrt(static_cast<double>(l.x) * l.x + static_cast<double>(l.y) * l.y);
    const double t = std::atan2(static_cast<double>(l.y), static_cast<double>(l.x)) + a;
    l.x = static_cast<float>(r * std::cos(t));
    l.y = static_cast<float>(r * std::sin(t));
    PtToGlobal(&out, &l, &World);
    return out;
}

Point3D MirroredPt3D(const Point3D &p) {
    Point3D l, out;
    PtToLocal(&l, &p, &World);
    l.y = -l.y;
    PtToGlobal(&out, &l, &World);
    return out;
}

bool TinyVector3D(const Point3D &v) {
    const Point3D zero{0, 0, 0};
    return EqualPt3D(&v, &zero) != 0;
}

Point3D ExtrusionVector() {
    Point3D tip, e;
    // Extr is converted as if it were a point, which adds the World origin; subtracting that
    // origin leaves the pure direction and length.
    PtToGlobal(&tip, &Extr, &World);
    const Point3D origin{World.OX, World.OY, World.OZ};
    SubPt3D(&e, &tip, &origin);
    return e;
}

int32_t AppendQuadFace(const uint16_t vertices[4], const Sys3D &ucs) {
    // Records 0..NFace take NFace + 1 slots, so one more face needs NFace + 2. Resizing only when
    // short matters: an unconditional call would cut off room reserved for further faces.
    if (Face.Records() < NFace + 2 && Face.Resize(NFace + 2) != noErr) return 0;
    ++NFace;
    FACE &f = Face[NFace];
    // The template copy must come first, as the assignments below override its fields.
    FaceToFace(&Face[0], &f, 1);
    f.vertices[0] = 4;
    for (int k = 0; k < 4; ++k)
        f.vertices[k + 1] = vertices[k];
    f.holes[0] = 0;
    f.ucs = ucs;
    f.vis = 1;
    f.rgn = NewRgnHandle();
    return NFace;
}
