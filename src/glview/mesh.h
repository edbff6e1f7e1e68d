// The OpenGL viewer's scene as plain data: vertices with position, normal and colour, triangles
// and line segments. The mesh builders (meshfaces.h, meshobjects.h, meshlum.h, meshlines.h) write
// it through a MeshRecorder, whose calls follow the immediate-mode drawing they replace (begin a
// primitive, set the current colour and normal, emit vertices, end it); the recorder turns quads
// and polygons into triangles and line strips into segments, so that the viewer only uploads and
// draws arrays. Nothing here calls OpenGL.
//
// Every triangle of the mesh is stored counter-clockwise as seen from the side it shows: a
// primitive recorded while clockwise polygons count as front faces (FrontFaceCW) is stored with
// its order reversed. With back faces culled, each side of a two-sided surface then shows its own
// triangles.
#pragma once

#include "fGraf3D/3d.h"
#include "support/colour.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One vertex of the scene: position in viewer units, normal (not necessarily unit length) and
// colour (0..1 channels).
struct MeshVertex {
    Point3D p;
    Point3D n;
    CGDC c;
};

struct GLMesh {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> triangles; // three vertex numbers a triangle, counter-clockwise front
    // One a triangle: 1 when its colours are the calculated light itself (result colours), which
    // the view shows as they are, without its lights, so that they are the colours the legend
    // gives; 0 for surface colours that the view's lights shade.
    std::vector<uint8_t> triangleResults;
    std::vector<uint32_t> lines;   // two vertex numbers a segment
    std::vector<float> lineWidths; // one a segment, pixels
    std::size_t primitives = 0;    // primitives recorded that gave a triangle or a segment

    std::size_t TriangleCount() const { return triangles.size() / 3; }
    std::size_t SegmentCount() const { return lines.size() / 2; }
    void Clear();
};

// What a primitive's vertices make.
enum class MeshPrim {
    kTriangles, // every three vertices a triangle
    kQuads,     // every four a quadrilateral (two triangles)
    kPolygon,   // one convex polygon of all (a fan of triangles)
    kLines,     // every two a segment
    kLineStrip, // a chain of segments
};

class MeshRecorder {
public:
    // scale: the model-to-viewer scale that ScaledPoint applies (centimetres times scale).
    explicit MeshRecorder(GLMesh *mesh, float scale = 1.0f) : mesh_(mesh), scale_(scale) {}

    float Scale() const { return scale_; }
    // A world point (cm) in viewer units.
    Point3D ScaledPoint(const Point3D &p) const { return Point3D{p.x * scale_, p.y * scale_, p.z * scale_}; }

    void Begin(MeshPrim prim);
    void End();
    void Colour(const CGDC &c) { colour_ = c; }
    void Colour(float r, float g, float b) { colour_ = CGDC{r, g, b}; }
    const CGDC &CurrentColour() const { return colour_; }
    void Normal(const Point3D &n) { normal_ = n; }
    // Emits a vertex (viewer units) with the current colour and normal.
    void Vertex(const Point3D &p);
    // Clockwise polygons count as front faces (true) or counter-clockwise ones (false, the
    // standing state).
    void FrontFaceCW(bool cw) { cw_ = cw; }
    bool FrontIsCW() const { return cw_; }
    void LineWidth(float w) { lineWidth_ = w; }
    float CurrentLineWidth() const { return lineWidth_; }
    // The primitives that follow carry result colours (true) or surface colours to be lit by the
    // view's lights (false, the standing state).
    void ResultColours(bool on) { results_ = on; }
    bool HasResultColours() const { return results_; }

private:
    GLMesh *mesh_;
    float scale_;
    CGDC colour_{1.0f, 1.0f, 1.0f};
    Point3D normal_{0.0f, 0.0f, 1.0f};
    bool cw_ = false;
    bool results_ = false;
    float lineWidth_ = 1.0f;
    bool open_ = false;
    MeshPrim prim_ = MeshPrim::kTriangles;
    std::size_t first_ = 0; // the primitive's first vertex
};

// ---- Tessellation of planar contours ----

// How the contours' winding numbers decide what is inside.
enum class TessWinding {
    kOdd,       // odd winding number: holes are cut out whatever their direction
    kAbsGeqTwo, // winding number +-2 or more: the overlap of two positive regions
};

// Triangulates planar contours: points holds the contours one after the other, ends[k] the index
// after contour k's last point. The plane's normal orients the result: every triangle comes out
// counter-clockwise seen from the side normal points to. Crossing edges get new vertices at their
// crossings, appended to points. The triangles (three indices into points) are appended to
// *triangles. Returns false, with no triangles appended, when the contours cannot be taken apart
// (too few points, numbers that are not finite, or the tessellator refused them).
bool TessellateContours(std::vector<Point3D> *points, const std::vector<uint32_t> &ends,
                        const Point3D &normal, TessWinding winding, std::vector<uint32_t> *triangles);
