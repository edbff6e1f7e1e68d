// The OpenGL view's context state, frames, lights, fog and scene.
#include "glview/gldraw.h"

#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "glview/glparams.h"
#include "glview/glwindow.h"
#include "glview/mesh.h"
#include "glview/meshcolour.h"
#include "glview/meshfaces.h"
#include "glview/meshlines.h"
#include "glview/meshlum.h"
#include "glview/meshobjects.h"
#include "platform/fonts.h"
#include "results/cellcolour.h"
#include "results/modemap.h"
#include "shell/globals.h"
#include "support/colour.h"
#include "view/grid.h"
#include "view/view.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

// Prepares a view's GL context, turns the model into one mesh and draws it from a display list
// under lights and fog. glBuild comes first: it fixes the scale, measures the visible points,
// places the camera and marks the scene dirty. glDrawAll then draws a frame, and its call to
// glDrawObjects compiles the list again only if the scene is dirty or has no list yet. glSeenLight
// records the same meshes with light codes for colours and reads the pixels back to find the
// median light in view. TRANSFORM_SCALE is global, so it is set from the record's worldScale
// before a scene is recorded.
float TRANSFORM_SCALE = 0.01f;

Point3D glTransformPt(const Point3D &p) {
    return Point3D{p.x * TRANSFORM_SCALE, p.y * TRANSFORM_SCALE, p.z * TRANSFORM_SCALE};
}

Point3D glTransform3d(float x, float y, float z) {
    return Point3D{x * TRANSFORM_SCALE, y * TRANSFORM_SCALE, z * TRANSFORM_SCALE};
}

void glPoint(const Point3D &p) {
    glVertex3d(p.x, p.y, p.z);
}

void Normalize3v(float v[3]) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector stays zero instead of being divided by its length.
    if (len == 0.0f) return;
    v[0] /= len;
    v[1] /= len;
    v[2] /= len;
}

namespace {

void segment(float x0, float y0, float z0, float x1, float y1, float z1) {
    glBegin(GL_LINES);
    glPoint(glTransform3d(x0, y0, z0));
    glPoint(glTransform3d(x1, y1, z1));
    glEnd();
}

} // namespace

// Strokes a letter centred on (x, y, z), in unscaled model units; size 10 gives half a height of 5
// and half a width of 3.5. Only Y depends on the plane: it stands in the y-z plane for 'x' and in
// the x-y plane otherwise. X is drawn in the x-y plane and Z in the y-z plane, and other letters
// draw nothing.
void glDrawChar(float x, float y, float z, char plane, char letter, float size) {
    const float h = 0.5f * size, w = 0.35f * size;
    if (plane != 'x' && plane != 'y' && plane != 'z') return;
    switch (letter) {
    case 'X':
        segment(x - w, y - h, z, x + w, y + h, z);
        segment(x - w, y + h, z, x + w, y - h, z);
        break;
    case 'Y':
        if (plane == 'x') {
            segment(x, y - w, z + h, x, y, z);
            segment(x, y, z, x, y + w, z + h);
            segment(x, y, z, x, y, z - h);
        } else {
            segment(x - w, y + h, z, x, y, z);
            segment(x, y, z, x + w, y + h, z);
            segment(x, y, z, x, y - h, z);
        }
        break;
    case 'Z':
        segment(x, y - w, z + h, x, y + w, z + h);
        segment(x, y + w, z + h, x, y - w, z - h);
        segment(x, y - w, z - h, x, y + w, z - h);
        break;
    default:
        break;
    }
}

// Four times the distance from the origin to the farthest corner of the box. For lo (-3, 0, 0) and
// hi (1, 4, 0) the largest magnitudes are 3 and 4, the distance is 5 and the extent 20. An empty
// box, or one that is only the origin, gives 1, so that the clip distances derived from it stay
// usable.
float glSceneExtent(const Point3D &lo, const Point3D &hi) {
    // Written as a negated test so that NaN coordinates are turned away together with an inverted
    // box.
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return 1.0f;
    const double x = std::max(std::fabs(double(lo.x)), std::fabs(double(hi.x)));
    const double y = std::max(std::fabs(double(lo.y)), std::fabs(double(hi.y)));
    const double z = std::max(std::fabs(double(lo.z)), std::fabs(double(hi.z)));
    const double r = std::sqrt(x * x + y * y + z * z);
    if (!(r > 0.0) || !std::isfinite(r)) return 1.0f;
    return static_cast<float>(4.0 * r);
}

// The box's diagonal, which unlike the extent does not depend on where the origin lies: a box
// moved far away keeps its size while its extent grows.
float glSceneSize(const Point3D &lo, const Point3D &hi) {
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return 1.0f;
    const double x = double(hi.x) - lo.x, y = double(hi.y) - lo.y, z = double(hi.z) - lo.z;
    const double d = std::sqrt(x * x + y * y + z * z);
    if (!(d > 0.0) || !std::isfinite(d)) return 1.0f;
    return static_cast<float>(d);
}

// Saves both matrices and leaves the model-view stack selected. Each call needs a matching
// glPopBothMatrices with the returned mode, or the matrix stacks fill up and the caller's matrix
// mode is lost.
int32_t glPushIdentityMatrices() {
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    return mode;
}

void glPopBothMatrices(int32_t savedMode) {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(savedMode));
}

void glFrameModelCamera(GLWindowInfo *record) {
    const Point3D &lo = record->modelLo, &hi = record->modelHi;
    if (lo.x <= hi.x) {
        // The model box is kept in scaled units while glFrameCamera takes centimetres, so the
        // scale is divided out again; TRANSFORM_SCALE must still be the one the box was made with.
        const float k = 1.0f / TRANSFORM_SCALE;
        glFrameCamera(&record->camera, record->worldScale, Point3D{lo.x * k, lo.y * k, lo.z * k},
                      Point3D{hi.x * k, hi.y * k, hi.z * k});
    } else {
        // A lo above hi tells glFrameCamera that there are no visible points.
        glFrameCamera(&record->camera, record->worldScale, Point3D{1, 1, 1}, Point3D{0, 0, 0});
    }
    for (float &r : record->worldRotation) r = 0.0f;
    for (float &r : record->objectRotation) r = 0.0f;
    // Half the extent is twice the distance from the origin to the farthest corner.
    record->farClip = record->extent * 0.5f - 0.001f;
    const float span = SezMax - SezMin;
    // The share of the section range that lies beyond ClipNear: with SezMin 0, SezMax 200 and
    // ClipNear 50 it is 1 - 50 / 200 = 0.75, so the near clip is three quarters of the far one. A
    // range of no length cuts nothing and gives 1.
    const float cut = span != 0.0f ? 1.0f - (ClipNear - SezMin) / span : 1.0f;
    record->nearClip = (record->extent * 0.5f - 0.001f) * (std::isfinite(cut) ? cut : 1.0f);
    // A near clip past the eye would draw the same as one at the eye.
    record->nearClip = std::min(record->nearClip, glNearClipMost(*record));
}

int32_t glBuild(platform::GLViewRef window) {
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr) return -50;
    // Cleared before the attempt, so that after a failure glDrawAll and glSeenLight find no
    // context and draw nothing, although 0 is returned here.
    record->context = nullptr;
    if (!platform::makeGLViewCurrent(window)) return 0;
    record->context = window;
    record->displayNotify = true;

    glEnable(GL_DEPTH_TEST);
    const GLenum mode = myGLparam[2] == 0 ? GL_FILL : myGLparam[2] == 1 ? GL_LINE : GL_POINT;
    glPolygonMode(GL_FRONT_AND_BACK, mode);
    glEnable(GL_POLYGON_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glPolygonOffset(1.0f, 1.0f);
    glEnable(GL_MULTISAMPLE);

    record->worldScale = thePort3D.zoom / WSCALE_RATIO;
    // A zero, negative or NaN scale would collapse or mirror the model, or spoil every point, so a
    // fixed scale takes its place.
    if (!(record->worldScale > 0.0f) || !std::isfinite(record->worldScale)) record->worldScale = 0.01f;
    if (BWdrawing < 1) {
        const CGDC c = PaletteColourf(BckgColor);
        glClearColor(c.r, c.g, c.b, 1.0f);
    } else {
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    glResetCamera(&record->camera);

    // The transformed points carry the scale every frame sends; their bounding box gives the
    // scene's extent (all three directions, so that a flat model is not clipped away) and size.
    TRANSFORM_SCALE = record->worldScale;
    // The box starts inverted, so the first visible point sets both corners. With no visible point
    // it stays inverted, which the extent, the size and glFrameModelCamera all recognise as empty.
    Point3D lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
               std::numeric_limits<float>::max()};
    Point3D hi{-lo.x, -lo.y, -lo.z};
    for (int32_t i = 1; i <= NPunt; ++i) {
        if (PtON[i] == 0) continue;
        const Point3D p = glTransformPt(PtWd[i]);
        PtTr[i] = p;
        lo = Point3D{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = Point3D{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    record->extent = glSceneExtent(lo, hi);
    record->modelSize = glSceneSize(lo, hi);
    record->modelLo = lo;
    record->modelHi = hi;
    // The camera of the main view: its eye, its target and its lens (unless the view comes back to
    // the port it was closed on, with the aperture it was left at).
    const Rect bounds = platform::glViewPortBounds(window);
    // Set after glResetCamera, which writes an aperture of its own, and before glFrameModelCamera,
    // which may place the eye by how much of the box fits in the aperture.
    record->camera.aperture = glOpeningAperture(bounds.right - bounds.left, bounds.bottom - bounds.top);
    glFrameModelCamera(record);

    platform::FontSpec face;
    face.font = platform::kGenevaFont;
    face.size = 9;
    face.style = platform::kBold;
    record->fontList = glBuildFont(face);
    record->sceneDirty = true;

    // The matrices are built last, because they depend on the camera and clip distances set above
    // and need the record's context.
    glResize(window);
    glUpdateModelView(record);
    return 0;
}

void glSetLight() {
    // Value 2 turns lighting off, and the vertex colours then show unshaded. Otherwise
    // GL_COLOR_MATERIAL lets those same vertex colours act as the material, and GL_NORMALIZE keeps
    // normals at unit length under a scaling matrix.
    if (myGLparam[1] != 2) {
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glEnable(GL_NORMALIZE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_NORMALIZE);
        glDisable(GL_COLOR_MATERIAL);
    }
    const GLfloat a = myGLdiffLight;
    const GLfloat ambient[4] = {a, a, a, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

    // GL transforms a light's position and direction by the model-view matrix current at the call.
    // Under the identity the light stays fixed to the eye, one unit behind it and shining along
    // the line of sight, however the model is turned.
    const int32_t matrixMode = glPushIdentityMatrices();

    const GLfloat d = myGLdirLight;
    const GLfloat diffuse[4] = {d, d, d, 1.0f};
    const GLfloat position[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const GLfloat direction[3] = {0.0f, 0.0f, -1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, diffuse);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, direction);
    // GL accepts a spot cutoff of 0 to 90 degrees and an exponent of 0 to 128; a value outside
    // raises an error and leaves the old setting, hence the clamps. A myGLptLight of 0.5 gives a
    // cone of 44.5 degrees to either side of its axis.
    glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, std::clamp(89.0f * myGLptLight + 0.0000001f, 0.0f, 90.0f));
    glLightf(GL_LIGHT0, GL_SPOT_EXPONENT, std::clamp(127.0f * myGLdecayLight, 0.0f, 128.0f));
    // The light is divided by this value alone, as the other two terms are zero: about 0.5 doubles
    // it. The tiny addend keeps the divisor above zero when myGLspotLight is 0.
    glLightf(GL_LIGHT0, GL_CONSTANT_ATTENUATION, 0.9999f * myGLspotLight + 0.0000001f);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.0f);
    glLightf(GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.0f);

    glPopBothMatrices(matrixMode);
}

void glSetFog(const GLWindowInfo *record) {
    // Linear fog that starts at or beyond its end would cover everything in the fog colour.
    const bool linearBackwards = myGLfogMode == 0 && !(myGLfogStart < record->farClip);
    // A density of zero switches fog off in linear mode too, although GL uses the density only in
    // the exponential modes. Linear fog is governed by the start and end set below.
    if (myGLfogDensity > 0.0f && !linearBackwards) {
        glEnable(GL_FOG);
        const GLfloat colour[4] = {0.7f, 0.7f, 0.7f, 1.0f};
        glFogfv(GL_FOG_COLOR, colour);
        glFogi(GL_FOG_MODE, myGLfogMode == 0 ? GL_LINEAR : myGLfogMode == 1 ? GL_EXP : GL_EXP2);
        glFogf(GL_FOG_DENSITY, myGLfogDensity);
        glHint(GL_FOG_HINT, GL_DONT_CARE);
        glFogf(GL_FOG_START, myGLfogStart);
        glFogf(GL_FOG_END, record->farClip);
    } else {
        glDisable(GL_FOG);
    }
}

namespace {

// The scene's meshes, in the order the scene is sent: lines, faces, holes and objects (plain or
// with their result meshes), the objects' own meshes, then every luminaire with its mirror copies.
void recordScene(GLMesh *mesh) {
    MeshRecorder rec(mesh, TRANSFORM_SCALE);
    Line_Create(rec);
    if (myGLparam[3] == 0) {
        for (int32_t f = 1; f <= NFace; ++f)
            Poly_CreateFace(rec, f);
        for (int32_t h = 1; h <= NHole; ++h)
            Poly_CreateHole(rec, h);
        for (int32_t o = 1; o <= NObjt; ++o)
            Poly_CreateFurn(rec, o);
    } else {
        for (int32_t f = 1; f <= NFace; ++f)
            Mesh_CreateFace(rec, f);
        for (int32_t h = 1; h <= NHole; ++h)
            Mesh_CreateHole(rec, h);
        for (int32_t o = 1; o <= NObjt; ++o)
            Mesh_CreateFurn(rec, o);
    }
    for (int32_t o = 1; o <= NObjt; ++o)
        Mesh_CreateObjt(rec, o);
    for (int32_t s = 1; s <= NSorg; ++s) {
        Poly_CreateSources(rec, s, 0);
        const int32_t sym = Sorg[s].sym;
        if ((sym & 1) != 0) Poly_CreateSources(rec, s, 1);
        if ((sym & 2) != 0) Poly_CreateSources(rec, s, 2);
        // The copy mirrored both ways is needed only when both bits are set: a sym of 3 sends
        // copies 0, 1, 2 and 3, a sym of 2 only 0 and 2.
        if ((sym & 3) == 3) Poly_CreateSources(rec, s, 3);
    }
}

// The mesh's triangles in surface colours (lit by the view's lights) and those in result colours.
void splitTriangles(const GLMesh &mesh, std::vector<uint32_t> *lit, std::vector<uint32_t> *results) {
    lit->reserve(mesh.triangles.size());
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        // A triangle without an entry in triangleResults counts as a lit one.
        const bool result = t / 3 < mesh.triangleResults.size() && mesh.triangleResults[t / 3] != 0;
        std::vector<uint32_t> &to = result ? *results : *lit;
        to.insert(to.end(), mesh.triangles.begin() + std::ptrdiff_t(t),
                  mesh.triangles.begin() + std::ptrdiff_t(t + 3));
    }
}

// Called while a display list is being compiled. GL runs the client-state and pointer calls at
// once and copies the array data into the list at each glDrawElements, so the mesh and the index
// vectors may be freed afterwards.
void sendMesh(const GLMesh &mesh) {
    if (mesh.vertices.empty()) return;
    const GLsizei stride = sizeof(MeshVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &mesh.vertices[0].p);
    glNormalPointer(GL_FLOAT, stride, &mesh.vertices[0].n);
    glColorPointer(3, GL_FLOAT, stride, &mesh.vertices[0].c);
    // The triangles in surface colours under the view's lights, then those in result colours as
    // they are.
    std::vector<uint32_t> lit, results;
    splitTriangles(mesh, &lit, &results);
    if (!lit.empty())
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(lit.size()), GL_UNSIGNED_INT, lit.data());
    if (!results.empty()) {
        // The push and pop are compiled into the list, so each replay returns to the lighting that
        // glSetLight chose for that frame. Enabling lighting outright here would light the lines
        // even in the unlit mode.
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(GL_LIGHTING);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(results.size()), GL_UNSIGNED_INT, results.data());
        glPopAttrib();
    }
    // Segments in runs of one width.
    std::size_t k = 0;
    const std::size_t segments = mesh.SegmentCount();
    while (k < segments) {
        std::size_t end = k + 1;
        // The line width cannot change within one draw call, so neighbours of equal width share a
        // call: widths 1, 1, 2 make two calls, of 4 and 2 indices.
        while (end < segments && mesh.lineWidths[end] == mesh.lineWidths[k])
            ++end;
        glLineWidth(mesh.lineWidths[k]);
        glDrawElements(GL_LINES, static_cast<GLsizei>(2 * (end - k)), GL_UNSIGNED_INT,
                       mesh.lines.data() + 2 * k);
        k = end;
    }
    glLineWidth(1.0f);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void drawAxes() {
    struct Axis {
        float x, y, z, r, g, b;
        char letter, plane;
    };
    const Axis axes[3] = {
        {1, 0, 0, 1, 0, 0, 'X', 'z'}, {0, 1, 0, 0, 1, 0, 'Y', 'x'}, {0, 0, 1, 0, 0, 1, 'Z', 'x'}};
    for (const Axis &a : axes) {
        glLineWidth(2.0f);
        glColor3f(a.r, a.g, a.b);
        segment(0.0f, 0.0f, 0.0f, 100.0f * a.x, 100.0f * a.y, 100.0f * a.z);
        glLineWidth(1.0f);
        // The letter sits a little past the end of its 100-unit axis, so that the line does not
        // run through it.
        glDrawChar(110.0f * a.x, 110.0f * a.y, 110.0f * a.z, a.plane, a.letter, 10.0f);
    }
}

} // namespace

// Only sets the mark; the list is compiled again at the next glDrawObjects, so several changes
// between two frames cost one rebuild.
void glScenePass(GLWindowInfo *record) {
    if (record != nullptr) record->sceneDirty = true;
}

// The view's context must be current, since the list is created in it and called from it.
void glDrawObjects(GLWindowInfo *record) {
    TRANSFORM_SCALE = record->worldScale;
    if (record->sceneDirty || record->sceneList == 0) {
        if (record->sceneList == 0) record->sceneList = glGenLists(1);
        GLMesh mesh;
        recordScene(&mesh);
        glNewList(record->sceneList, GL_COMPILE);
        // The axes are part of the list, so a change of Grid shows only after the scene has been
        // marked dirty.
        if (Grid != 0) drawAxes();
        glLineWidth(1.0f);
        glDisable(GL_LINE_STIPPLE);
        sendMesh(mesh);
        glEndList();
        record->sceneDirty = false;
    }
    glCallList(record->sceneList);
}

// Draws the scene with the matrices now in force, so it sees what the last projection and model
// view show. It returns 0 when there is no context, no result to show or too little of it in view.
// It draws over the colour and depth buffers, which glDrawAll clears before its own frame.
double glSeenLight(GLWindowInfo *record) {
    if (record == nullptr || record->context == nullptr || !MeshShowsResults()) return 0.0;
    platform::GLViewRef window = record->window;
    const Rect bounds = platform::glViewPortBounds(window);
    const int32_t width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    if (width <= 0 || height <= 0 || !platform::makeGLViewCurrent(window)) return 0.0;
    // The scene with the light codes in place of the result colours.
    TRANSFORM_SCALE = record->worldScale;
    GLMesh mesh;
    {
        // The destructor switches the codes off as the block is left, even by an exception;
        // otherwise the next recorded scene would show codes in place of result colours.
        struct Codes {
            Codes() { MeshLightCodes(true); }
            ~Codes() { MeshLightCodes(false); }
        } codes;
        recordScene(&mesh);
    }
    std::vector<uint32_t> lit, results;
    splitTriangles(mesh, &lit, &results);
    // Leaving here also ensures that the mesh has vertices before the address of the first one is
    // taken below.
    if (results.empty()) return 0.0;
    std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);

    // Drawn as it is, each pixel the code of the one surface it shows: no lights, fog, blending or
    // smoothed edges that would mix codes; everything else (and nothing) in blue.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_SMOOTH);
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_DITHER);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &mesh.vertices[0].p);
    glColor3f(0.0f, 0.0f, 1.0f);
    // Surfaces without results are drawn too, so that through the depth test they hide the results
    // behind them, as they do for the eye.
    if (!lit.empty())
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(lit.size()), GL_UNSIGNED_INT, lit.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(3, GL_FLOAT, stride, &mesh.vertices[0].c);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(results.size()), GL_UNSIGNED_INT, results.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    glPopAttrib();

    // The median of the codes of the pixels that show results.
    std::array<std::size_t, 256> counts{};
    std::size_t shown = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        if (pixels[i + 1] >= 250 && pixels[i + 2] <= 5) {
            ++counts[pixels[i]];
            ++shown;
        }
    // Results on less than a hundredth of the picture say nothing of what the eye sees.
    if (shown == 0 || shown < pixels.size() / 4 / 100) return 0.0;
    std::size_t below = 0;
    for (std::size_t code = 0; code < counts.size(); ++code) {
        below += counts[code];
        // The first code at which half the pixels are reached: for three pixels with codes 10, 20
        // and 200 the count is 1 at 10 and 2 at 20, where 2 * 2 >= 3, so 20 is taken. Dividing by
        // 255 returns the byte to the range 0 .. 1.
        if (2 * below >= shown) return MeshLightOfCode(double(code) / 255.0);
    }
    return 0.0;
}

bool glColourScaleShown() {
    return (ModeMap[0] & kMapFalseColour) != 0 && NReflex > 0;
}

// Lights and fog are set on every frame, outside the display list, so changing their parameters
// needs no rebuild of the scene. Both must be set before glDrawObjects, as the list is drawn under
// the state it finds.
void glDrawAll(platform::GLViewRef window) {
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr || record->context == nullptr) return;
    if (!platform::makeGLViewCurrent(window)) return;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPointSize(1.0f);
    glSetLight();
    glSetFog(record);
    glDrawObjects(record);
    if (record->info != 0) glDrawInfo(record);
    if (glColourScaleShown()) glDrawColorScale(record);
    // The window shows the frame once the drawing returns (the buffers are swapped for it).
}
