// The recorder of the viewer's scene: immediate-mode calls into vertex, triangle and segment
// arrays.
#include "glview/mesh.h"

#include <utility>

// Empties the arrays together, so no index outlives the vertices it refers to. Call it only
// between primitives: an open recorder keeps first_ as a position in vertices, and End computes
// its count from it.
void GLMesh::Clear() {
    vertices.clear();
    triangles.clear();
    triangleResults.clear();
    lines.clear();
    lineWidths.clear();
    primitives = 0;
}

void MeshRecorder::Begin(MeshPrim prim) {
    // A primitive still open is finished first, so its vertices are not mixed into the new one.
    if (open_) End();
    open_ = true;
    prim_ = prim;
    first_ = mesh_->vertices.size();
}

// Copies the current normal and colour into the vertex, so both must be set before the call;
// setting them later affects only later vertices.
void MeshRecorder::Vertex(const Point3D &p) {
    if (!open_) return;
    mesh_->vertices.push_back(MeshVertex{p, normal_, colour_});
}

void MeshRecorder::End() {
    if (!open_) return;
    open_ = false;
    std::vector<MeshVertex> &v = mesh_->vertices;
    const auto first = static_cast<uint32_t>(first_);
    const auto count = static_cast<uint32_t>(v.size() - first_);
    const std::size_t trianglesBefore = mesh_->triangles.size(), linesBefore = mesh_->lines.size();
    // Turns primitive-relative numbers into mesh indices. Both cw_ and results_ are read here,
    // during End, so their values at that moment apply to the whole primitive, unlike colour and
    // normal.
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        if (cw_) std::swap(b, c);
        std::vector<uint32_t> &t = mesh_->triangles;
        t.push_back(first + a);
        t.push_back(first + b);
        t.push_back(first + c);
        mesh_->triangleResults.push_back(results_ ? 1 : 0);
    };
    auto segment = [&](uint32_t a, uint32_t b) {
        mesh_->lines.push_back(first + a);
        mesh_->lines.push_back(first + b);
        mesh_->lineWidths.push_back(lineWidth_);
    };
    // Counts the leading vertices that were consumed: seven vertices under kTriangles give two
    // triangles and used = 6, so the seventh is cut off below.
    uint32_t used = 0;
    switch (prim_) {
    case MeshPrim::kTriangles:
        for (; used + 3 <= count; used += 3)
            triangle(used, used + 1, used + 2);
        break;
    case MeshPrim::kQuads:
        for (; used + 4 <= count; used += 4) {
            triangle(used, used + 1, used + 2);
            triangle(used, used + 2, used + 3);
        }
        break;
    case MeshPrim::kPolygon:
        if (count >= 3) {
            // Five vertices give (0,1,2), (0,2,3) and (0,3,4); a fan from vertex 0 covers the
            // outline correctly only if it is convex.
            for (uint32_t k = 1; k + 1 < count; ++k)
                triangle(0, k, k + 1);
            used = count;
        }
        break;
    case MeshPrim::kLines:
        for (; used + 2 <= count; used += 2)
            segment(used, used + 1);
        break;
    case MeshPrim::kLineStrip:
        if (count >= 2) {
            for (uint32_t k = 0; k + 1 < count; ++k)
                segment(k, k + 1);
            used = count;
        }
        break;
    }
    // Vertices that made nothing (an incomplete primitive) are dropped again.
    v.resize(first_ + used);
    // Rises by one per primitive, however many triangles or segments it gave.
    if (mesh_->triangles.size() != trianglesBefore || mesh_->lines.size() != linesBefore) ++mesh_->primitives;
}
