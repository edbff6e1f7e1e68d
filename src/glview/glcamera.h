// The OpenGL view's camera: its reset from the main 3D port, the projection and model-view
// matrices, resizing, dolly and pan, the virtual trackball that turns mouse drags into
// angle-and-axis rotations, and the animation that keeps the model turning.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

struct GLWindowInfo;
namespace platform {
struct GLViewRecord;
}

struct GLCamera {
    double viewPos[3];  // eye position, view units
    double viewDir[3];  // viewing direction; the look-at centre is viewPos + viewDir
    double viewUp[3];   // up direction
    double rotPoint[3]; // rotation point: the point the camera looks at (viewPos + viewDir)
    double aperture;    // field of view, degrees
    int32_t viewWidth;  // viewport, pixels
    int32_t viewHeight;
};

// Port eye units per view unit for the camera position, and port zoom per view unit per
// centimetre.
extern float EYEPOS_RATIO;
extern float WSCALE_RATIO;

// Drag state of the one view: the live trackball rotation (degrees, axis), the record dragged, the
// kind of drag and the pointer at the previous dolly or pan step.
extern float gTrackBallRotation[4];
extern GLWindowInfo *gTrackingWindowInfo;
extern uint8_t gTrackball, gDolly, gPan;
// Set while a trackball drag turns the model about the eye (the drag began with the eye within
// the model) instead of about the point the camera looks at.
extern uint8_t gTrackAboutEye;
extern int32_t gDollyPanStartPoint[2];

// The camera from thePort3D: eye from eyeIN, looking at the plane z = 0, up y, aperture APERTURE.
void glResetCamera(GLCamera *camera);

// The camera of the main view's port thePort3D, in a model scaled by worldScale: the eye where the
// port's eye stands in the model (within a room when the main view looks from within it, whatever
// the port's zoom), looking the port's way at the point straight ahead on the plane of the model's
// origin (the port's eye distance away), up the port's up. False, with the camera unchanged, for a
// port that gives no eye (a parallel projection) or whose eye has passed the plane of the model's
// origin (glFrameCamera places that one, knowing the model).
bool glPortCamera(GLCamera *camera, float worldScale);
// The camera of a new view: the port's camera (glPortCamera); an eye that has passed the plane of
// the model's origin (a view from within the model whose origin lies behind the eye) stays where it
// stands and looks the port's way at the depth of the middle of the box lo .. hi (model
// centimetres, the model's visible points), or half the box's size ahead when that middle lies
// behind it too; for a port without an eye, the eye on the port's line of sight through the middle
// of the box far enough back that the whole box fits in the camera's aperture (an empty box, lo
// above hi: 1000 cm in front of the origin).
void glFrameCamera(GLCamera *camera, float worldScale, const Point3D &lo, const Point3D &hi);
// The aperture (degrees) in which a window of width x height pixels shows all that the port shows
// through its lens (its zoom over its view rectangle), spanning the window's smaller side as the
// projection does; 0 for a port without a lens (parallel, or a zoom or rectangle that is empty).
double glPortAperture(const Port3D &port, int32_t width, int32_t height);

// The perspective frustum of the record's camera and clip distances: left, right, bottom, top,
// near, far (the aperture is the vertical field of a wide window, the horizontal one of a tall one).
void glProjectionFrustum(const GLWindowInfo &record, double frustum[6]);
// The least distance of the near plane from the eye (a share of the far plane's distance that the
// depth buffer can resolve), and the near clip distance that puts the near plane there: a near clip
// beyond it would put the plane behind the eye and change nothing that is drawn.
double glLeastNearDistance(const GLWindowInfo &record);
float glNearClipMost(const GLWindowInfo &record);
// Rebuild the record's projection and model-view matrices (nothing drawn; without context only the
// animation increments are cleared).
void glUpdateProjection(GLWindowInfo *record);
void glUpdateModelView(GLWindowInfo *record);
// Follows the window's size: -50 without record or context, else 1.
int32_t glResize(platform::GLViewRecord *window);

// One animation step of dt seconds: velocities accelerate (turning back at +-2), the increments
// are composed into objectRotation about x, then y, then z.
void glUpdateRotation(double dt, float rotation[3], float velocity[3], float acceleration[3],
                      float objectRotation[4]);
// One animation tick of the window.
void timerWindowCB(platform::GLViewRecord *window);

// One drag step to the pointer (x, y), window coordinates.
void glMouseDolly(float x, float y, GLWindowInfo *record);
void glMousePan(float x, float y, GLWindowInfo *record);

// The virtual trackball: a sphere centred in the rectangle with a radius of half its smaller side.
void startTrackball(long x, long y, long left, long top, long width, long height);
// The rotation (degrees, unit axis) that carries the start point to (x, y); unchanged while the
// pointer has hardly moved.
void rollToTrackball(long x, long y, float rotation[4]);
// Composes the angle-axis rotation delta into rotation (delta applied after rotation).
void addToRotationTrackball(const float delta[4], float rotation[4]);

// True when the eye stands within the box of the record's model (modelLo .. modelHi), as the
// current model view places it; false without a context or a model box.
bool glEyeWithinModel(const GLWindowInfo &record);
// Trackball drags of the record: start, one step, end (folding the live rotation into
// worldRotation). A drag begun with the eye within the model turns it about the eye, so that the
// eye keeps its place however far ahead the point looked at lies.
void glTrackballStart(float x, float y, GLWindowInfo *record);
void glTrackballEnd(GLWindowInfo *record);
