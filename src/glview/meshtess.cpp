// Triangulation of planar contours with the system's GLU polygon tessellator. It needs no drawing
// context: its callbacks collect triangles here. It is the sweep-line tessellator that takes
// concave outlines, any number of holes, holes touching the outline and crossing edges (with the
// combine callback, new vertices at the crossings) alike, which an ear-clipping triangulator with
// hole bridges only does with much care of its own.
#include "glview/mesh.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

struct TessState {
    std::vector<Point3D> *points;
    std::vector<uint32_t> out;
    bool failed = false;
    bool triangles = false; // the primitive open is GL_TRIANGLES
};

void GLAPIENTRY onBegin(GLenum type, void *data) {
    auto *st = static_cast<TessState *>(data);
    st->triangles = type == GL_TRIANGLES;
    if (!st->triangles) st->failed = true; // not expected with the edge-flag callback set
}

void GLAPIENTRY onVertex(void *vertex, void *data) {
    auto *st = static_cast<TessState *>(data);
    if (st->triangles) st->out.push_back(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(vertex)));
}

void GLAPIENTRY onEnd(void *) {}

// Registered so that the tessellator emits separate triangles only (no fans or strips).
void GLAPIENTRY onEdgeFlag(GLboolean, void *) {}

void GLAPIENTRY onCombine(GLdouble coords[3], void *[4], GLfloat[4], void **outData, void *data) {
    auto *st = static_cast<TessState *>(data);
    const auto index = static_cast<uintptr_t>(st->points->size());
    st->points->push_back(
        Point3D{static_cast<float>(coords[0]), static_cast<float>(coords[1]), static_cast<float>(coords[2])});
    *outData = reinterpret_cast<void *>(index);
}

void GLAPIENTRY onError(GLenum, void *data) {
    static_cast<TessState *>(data)->failed = true;
}

// The tessellator of this thread, made once.
class Tess {
public:
    Tess() : t_(gluNewTess()) {
        if (t_ == nullptr) return;
        gluTessCallback(t_, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(onBegin));
        gluTessCallback(t_, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(onVertex));
        gluTessCallback(t_, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(onEnd));
        gluTessCallback(t_, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(onEdgeFlag));
        gluTessCallback(t_, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(onCombine));
        gluTessCallback(t_, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(onError));
    }
    ~Tess() {
        if (t_ != nullptr) gluDeleteTess(t_);
    }
    Tess(const Tess &) = delete;
    Tess &operator=(const Tess &) = delete;
    GLUtesselator *get() const { return t_; }

private:
    GLUtesselator *t_;
};

bool finite(const Point3D &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

bool TessellateContours(std::vector<Point3D> *points, const std::vector<uint32_t> &ends,
                        const Point3D &normal, TessWinding winding, std::vector<uint32_t> *triangles) {
    static thread_local Tess tess;
    GLUtesselator *t = tess.get();
    if (t == nullptr || points->size() < 3 || !finite(normal)) return false;
    for (const Point3D &p : *points)
        if (!finite(p)) return false;

    const std::size_t inputCount = points->size();
    std::vector<GLdouble> coords(inputCount * 3); // stays in place until the polygon ends
    for (std::size_t k = 0; k < inputCount; ++k) {
        coords[3 * k] = (*points)[k].x;
        coords[3 * k + 1] = (*points)[k].y;
        coords[3 * k + 2] = (*points)[k].z;
    }
    TessState st{points, {}};
    gluTessProperty(t, GLU_TESS_WINDING_RULE,
                    winding == TessWinding::kOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_ABS_GEQ_TWO);
    gluTessNormal(t, normal.x, normal.y, normal.z);
    gluTessBeginPolygon(t, &st);
    uint32_t start = 0;
    for (const uint32_t end : ends) {
        if (end > inputCount || end < start) break;
        if (end - start >= 2) {
            gluTessBeginContour(t);
            for (uint32_t k = start; k < end; ++k)
                gluTessVertex(t, &coords[3 * k], reinterpret_cast<void *>(static_cast<uintptr_t>(k)));
            gluTessEndContour(t);
        }
        start = end;
    }
    gluTessEndPolygon(t);
    if (st.failed || st.out.size() % 3 != 0) {
        points->resize(inputCount);
        return false;
    }
    // Orient every triangle counter-clockwise about the normal.
    const double nx = normal.x, ny = normal.y, nz = normal.z;
    for (std::size_t k = 0; k < st.out.size(); k += 3) {
        const Point3D &a = (*points)[st.out[k]], &b = (*points)[st.out[k + 1]], &c = (*points)[st.out[k + 2]];
        const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
        const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
        const double d = (uy * vz - uz * vy) * nx + (uz * vx - ux * vz) * ny + (ux * vy - uy * vx) * nz;
        if (d < 0.0) std::swap(st.out[k + 1], st.out[k + 2]);
    }
    triangles->insert(triangles->end(), st.out.begin(), st.out.end());
    return true;
}
