// Free-form builder (types 0 and 13). A free-form object has no parameters to compute a shape
// from: its shape is its run of mini-faces. Building one copies the run of an existing object, the
// source (the owner of the record's first mini-face), into a new object placed by the three given
// points and stretched per axis by the ratio of the record's sizes to the source's. It is reached
// when a free-form object is duplicated, scaled, pasted over or edited, each time with the
// object's own record: with its own points and sizes the copy coincides with the source.
#include "elementi/objt_build.h"

#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"

#include <vector>

namespace {

// The ratio of a wanted size to the source's; a source size of 0 gives 1.
float sizeRatio(float want, float source) {
    return source == 0.0f ? 1.0f : want / source;
}

} // namespace

int32_t BuildObjt_free(OBJT o, const Point3D *pts) {
    ObjtBuild b(o);
    if (!b.Frame(pts)) return 0;
    // The source, from the record's first mini-face. A record without a run (the template) or
    // read from a file or the clipboard may name anything: every number is checked first.
    if (o.mini < 1 || o.mini > NMini || Mini[o.mini].ownT != kKindObjt) return 0;
    const int32_t s = Mini[o.mini].ownN;
    if (!ObjtRunUsable(s)) return 0;
    const OBJT &src = Objt[s];
    const Sys3D srcFrame = src.ucs;
    const int32_t first = src.mini, len = src.mend - src.mini + 1;
    const float rx = sizeRatio(o.sizeX, src.sizeX), ry = sizeRatio(o.sizeY, src.sizeY),
                rz = sizeRatio(o.sizeZ, src.sizeZ);
    // (Objt may move when the tables grow: nothing of src is read after this.)

    // Each vertex keeps its place in the source's frame, stretched by the ratios, and is placed at
    // the same place in the new frame. All are computed before anything is appended, so that a
    // vertex that would not be finite refuses the build.
    const Sys3D frame = b.rec().ucs;
    auto place = [&](const Point3D &p) {
        Point3D L, Q;
        PtToLocal(&L, &p, &srcFrame);
        L = Point3D{L.x * rx, L.y * ry, L.z * rz};
        return *PtToGlobal(&Q, &L, &frame);
    };
    std::vector<Point3D> verts;
    if (!CollectRunVertices(first, len, place, verts)) return 0;
    // The provisional defining points and the three final ones come on top of the vertices.
    if (!b.Claim(static_cast<int32_t>(verts.size()) + 6, len)) return 0;
    b.DefiningPoints();
    b.CopyRun(first, len, verts);
    return b.Store();
}
