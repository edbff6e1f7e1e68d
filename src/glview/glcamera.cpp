// The camera, trackball and animation of the OpenGL view.
#include "glview/glcamera.h"

#include "fGraf3D/3d.h"
#include "glview/gldraw.h"
#include "glview/glwindow.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

float EYEPOS_RATIO = 130.0f;
float WSCALE_RATIO = 150000.0f;

float gTrackBallRotation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
GLWindowInfo *gTrackingWindowInfo = nullptr;
uint8_t gTrackball = 0, gDolly = 0, gPan = 0;
uint8_t gTrackAboutEye = 0;
int32_t gDollyPanStartPoint[2] = {0, 0};

namespace {

constexpr double kDegToRad = 0.0174532925;
// Limits of the camera's aperture, degrees.
constexpr double kApertureMin = 0.1;
constexpr double kApertureMax = 179.9;

// One row of a port's system scaled to unit length (the system of a parallel view carries its
// zoom as a scale); a row of zeros stays as it is.
Point3D unitAxis(float a, float b, float c) {
    const float len = std::sqrt(a * a + b * b + c * c);
    if (!(len > 0.0f) || !std::isfinite(len)) return Point3D{a, b, c};
    return Point3D{a / len, b / len, c / len};
}

// Current context of the record, or false (the matrices are then left alone).
bool makeCurrent(const GLWindowInfo *record) {
    return record != nullptr && record->context != nullptr && platform::makeGLViewCurrent(record->context);
}

// ---- quaternions of the trackball ----

struct Quat {
    double w, x, y, z;
};

Quat quatOf(const float r[4]) {
    const double len = std::sqrt(double(r[1]) * r[1] + double(r[2]) * r[2] + double(r[3]) * r[3]);
    if (!(len > 0.0) || !std::isfinite(r[0])) return Quat{1, 0, 0, 0};
    const double half = r[0] * kDegToRad / 2.0;
    const double s = std::sin(half) / len;
    return Quat{std::cos(half), r[1] * s, r[2] * s, r[3] * s};
}

Quat mul(const Quat &a, const Quat &b) {
    return Quat{a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

void angleAxisOf(Quat q, float r[4]) {
    const double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    if (!(n > 0.0)) {
        r[0] = r[1] = r[2] = r[3] = 0.0f;
        return;
    }
    q = Quat{q.w / n, q.x / n, q.y / n, q.z / n};
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-12) {
        r[0] = 0.0f;
        r[1] = 1.0f;
        r[2] = r[3] = 0.0f;
        return;
    }
    r[0] = static_cast<float>(2.0 * std::atan2(s, q.w) / kDegToRad);
    r[1] = static_cast<float>(q.x / s);
    r[2] = static_cast<float>(q.y / s);
    r[3] = static_cast<float>(q.z / s);
}

// v turned by the unit quaternion q.
void turn(const Quat &q, const double v[3], double out[3]) {
    const Quat r = mul(mul(q, Quat{0.0, v[0], v[1], v[2]}), Quat{q.w, -q.x, -q.y, -q.z});
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.z;
}

// The trackball's start: sphere centre and radius, and the start point on the sphere.
double gBallCentre[2] = {0.0, 0.0};
double gBallRadius = 1.0;
double gBallStart[3] = {0.0, 0.0, 1.0};
long gBallStartXY[2] = {0, 0};

// A window point on the sphere, or beyond its rim on the hyperbolic sheet that joins it smoothly.
void onBall(long x, long y, double v[3]) {
    const double px = (double(x) - gBallCentre[0]) / gBallRadius;
    const double py = (gBallCentre[1] - double(y)) / gBallRadius;
    const double d2 = px * px + py * py;
    const double pz = d2 <= 0.5 ? std::sqrt(1.0 - d2) : 0.5 / std::sqrt(d2);
    const double n = std::sqrt(d2 + pz * pz);
    v[0] = px / n;
    v[1] = py / n;
    v[2] = pz / n;
}

int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void glResetCamera(GLCamera *camera) {
    camera->rotPoint[0] = camera->rotPoint[1] = camera->rotPoint[2] = 0.0;
    camera->aperture = APERTURE;
    camera->viewPos[0] = thePort3D.eyeIN.x / EYEPOS_RATIO;
    camera->viewPos[1] = thePort3D.eyeIN.y / EYEPOS_RATIO;
    camera->viewPos[2] = -thePort3D.eyeIN.z / EYEPOS_RATIO;
    camera->viewDir[0] = camera->viewDir[1] = 0.0;
    camera->viewDir[2] = -camera->viewPos[2];
    camera->viewUp[0] = 0.0;
    camera->viewUp[1] = 1.0;
    camera->viewUp[2] = 0.0;
}

namespace {

// Distance (port units) from the port's eye, straight ahead, to the point the camera looks at: the
// plane of the model's origin when it lies ahead; when the eye has passed it (the eye within the
// model, the origin behind it), the depth of the middle of the box lo .. hi ahead, or half the box's
// size when that middle lies behind too; 0 when there is no box either.
double portTargetDistance(const Port3D &port, const Point3D &lo, const Point3D &hi) {
    const Point3D &e = port.eyeIN;
    if (e.z > 0.0f) return e.z;
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z)) return 0.0;
    const Sys3D &m = port.sys;
    const Point3D z = unitAxis(m.XZ, m.YZ, m.ZZ);
    const double cx = (double(lo.x) + hi.x) / 2, cy = (double(lo.y) + hi.y) / 2,
                 cz = (double(lo.z) + hi.z) / 2;
    const double dx = double(hi.x) - lo.x, dy = double(hi.y) - lo.y, dz = double(hi.z) - lo.z;
    const double ahead = cx * z.x + cy * z.y + cz * z.z + e.z;
    const double half = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
    const double d = ahead > 1.0 ? ahead : half;
    return d > 0.0 && std::isfinite(d) ? d : 0.0;
}

bool placePortCamera(GLCamera *camera, float worldScale, double target) {
    const Port3D &port = thePort3D;
    const Point3D &e = port.eyeIN;
    const double s = worldScale > 0.0f && std::isfinite(worldScale) ? worldScale : 1.0;
    if (port.parallel != 0 || !(target > 0.0) || !std::isfinite(target) || !std::isfinite(e.x) ||
        !std::isfinite(e.y) || !std::isfinite(e.z))
        return false;
    // The frames turn the model so that x and y of the port's eye frame become -x and -y and its
    // depth +z: the port's eye stands at (x, y, -z) of its offset whichever side of the model's
    // origin it is on, and looks straight ahead along +z at the point `target` away.
    camera->viewPos[0] = s * e.x;
    camera->viewPos[1] = s * e.y;
    camera->viewPos[2] = -s * e.z;
    camera->viewDir[0] = camera->viewDir[1] = 0.0;
    camera->viewDir[2] = s * target;
    camera->viewUp[0] = camera->viewUp[2] = 0.0;
    camera->viewUp[1] = 1.0;
    return true;
}

} // namespace

bool glPortCamera(GLCamera *camera, float worldScale) {
    return placePortCamera(camera, worldScale,
                           portTargetDistance(thePort3D, Point3D{1, 1, 1}, Point3D{0, 0, 0}));
}

void glFrameCamera(GLCamera *camera, float worldScale, const Point3D &lo, const Point3D &hi) {
    if (placePortCamera(camera, worldScale, portTargetDistance(thePort3D, lo, hi))) return;
    const Sys3D &m = thePort3D.sys;
    const double s = worldScale > 0.0f && std::isfinite(worldScale) ? worldScale : 1.0;
    camera->viewUp[0] = camera->viewUp[2] = 0.0;
    camera->viewUp[1] = 1.0;
    camera->viewDir[0] = camera->viewDir[1] = 0.0;
    const bool box = lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z;
    if (!box) {
        camera->viewPos[0] = camera->viewPos[1] = 0.0;
        camera->viewPos[2] = -s * 1000.0;
        camera->viewDir[2] = s * 1000.0;
        return;
    }
    // The middle of the box in the port's (unit) eye frame, before the eye's offset.
    const Point3D x = unitAxis(m.XX, m.YX, m.ZX), y = unitAxis(m.XY, m.YY, m.ZY),
                  z = unitAxis(m.XZ, m.YZ, m.ZZ);
    const double cx = (double(lo.x) + hi.x) / 2, cy = (double(lo.y) + hi.y) / 2,
                 cz = (double(lo.z) + hi.z) / 2;
    const double dx = double(hi.x) - lo.x, dy = double(hi.y) - lo.y, dz = double(hi.z) - lo.z;
    const double radius = std::max(1.0, std::sqrt(dx * dx + dy * dy + dz * dz) / 2);
    const double half = std::clamp(camera->aperture, 1.0, 179.0) * kDegToRad / 2.0;
    const double distance = radius / std::sin(half);
    const double r[3] = {cx * x.x + cy * x.y + cz * x.z, cx * y.x + cy * y.y + cz * y.z,
                         cx * z.x + cy * z.y + cz * z.z};
    camera->viewPos[0] = -s * r[0];
    camera->viewPos[1] = -s * r[1];
    camera->viewPos[2] = s * (r[2] - distance);
    // Straight ahead along +z, at the middle of the box.
    camera->viewDir[2] = s * distance;
}

double glPortAperture(const Port3D &port, int32_t width, int32_t height) {
    const double zoom = port.zoom;
    const double w = double(port.vRect.right) - port.vRect.left,
                 h = double(port.vRect.bottom) - port.vRect.top;
    if (port.parallel != 0 || !(zoom > 0.0) || !std::isfinite(zoom) || !(w > 0.0) || !(h > 0.0) ||
        width <= 0 || height <= 0)
        return 0.0;
    // Half the port's view across and up, as tangents of the angles from its axis.
    const double across = w / 2.0 / zoom, up = h / 2.0 / zoom;
    const double aspect = double(width) / height;
    // The aperture spans the smaller side of the window; the whole of the port's view fits in.
    const double t = aspect >= 1.0 ? std::max(up, across / aspect) : std::max(across, up * aspect);
    return std::clamp(2.0 * std::atan(t) / kDegToRad, kApertureMin, kApertureMax);
}

namespace {

double farDistance(const GLWindowInfo &record) {
    return std::max(record.farClip - record.camera.viewPos[2], 1.0);
}

} // namespace

double glLeastNearDistance(const GLWindowInfo &record) {
    // A near plane much closer than the far one leaves the depth buffer no resolution: it stays
    // within a ratio of 1 : 4000 of it.
    return std::max(0.00001, farDistance(record) / 4000.0);
}

float glNearClipMost(const GLWindowInfo &record) {
    return static_cast<float>(-record.camera.viewPos[2] - glLeastNearDistance(record));
}

void glProjectionFrustum(const GLWindowInfo &record, double f[6]) {
    const GLCamera &c = record.camera;
    const double nearD = std::max(-c.viewPos[2] - record.nearClip, glLeastNearDistance(record));
    const double farD = farDistance(record);
    const double h = std::tan(c.aperture * kDegToRad / 2.0) * nearD;
    const double aspect = c.viewHeight > 0 ? double(c.viewWidth) / c.viewHeight : 1.0;
    if (aspect >= 1.0) {
        f[0] = -aspect * h;
        f[1] = aspect * h;
        f[2] = -h;
        f[3] = h;
    } else {
        f[0] = -h;
        f[1] = h;
        f[2] = -h / aspect;
        f[3] = h / aspect;
    }
    f[4] = nearD;
    f[5] = farD;
}

void glUpdateProjection(GLWindowInfo *record) {
    if (!makeCurrent(record)) return;
    double f[6];
    glProjectionFrustum(*record, f);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(f[0], f[1], f[2], f[3], f[4], f[5]);
    glMatrixMode(GL_MODELVIEW);
}

void glUpdateModelView(GLWindowInfo *record) {
    if (record == nullptr) return;
    if (makeCurrent(record)) {
        GLCamera &c = record->camera;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(c.viewPos[0], c.viewPos[1], c.viewPos[2], c.viewPos[0] + c.viewDir[0],
                  c.viewPos[1] + c.viewDir[1], c.viewPos[2] + c.viewDir[2], c.viewUp[0], c.viewUp[1],
                  c.viewUp[2]);
        // The model turns about the point the camera looks at. A drag begun with the eye within
        // the model turns it about the eye instead: the point looked at may lie far ahead, and a
        // turn of a degree about it would carry an eye that stands near a wall through the wall.
        const bool live = gTrackingWindowInfo == record && gTrackBallRotation[0] != 0.0f;
        if (live && gTrackAboutEye != 0) {
            glTranslated(c.viewPos[0], c.viewPos[1], c.viewPos[2]);
            glRotatef(gTrackBallRotation[0], gTrackBallRotation[1], gTrackBallRotation[2],
                      gTrackBallRotation[3]);
            glTranslated(-c.viewPos[0], -c.viewPos[1], -c.viewPos[2]);
        }
        for (int i = 0; i < 3; ++i)
            c.rotPoint[i] = c.viewPos[i] + c.viewDir[i];
        glTranslated(c.rotPoint[0], c.rotPoint[1], c.rotPoint[2]);
        if (live && gTrackAboutEye == 0)
            glRotatef(gTrackBallRotation[0], gTrackBallRotation[1], gTrackBallRotation[2],
                      gTrackBallRotation[3]);
        glRotatef(record->worldRotation[0], record->worldRotation[1], record->worldRotation[2],
                  record->worldRotation[3]);
        glRotatef(record->objectRotation[0], record->objectRotation[1], record->objectRotation[2],
                  record->objectRotation[3]);
        glTranslated(-c.rotPoint[0], -c.rotPoint[1], -c.rotPoint[2]);
        glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        const Sys3D &s = thePort3D.sys;
        const Point3D x = unitAxis(s.XX, s.YX, s.ZX), y = unitAxis(s.XY, s.YY, s.ZY),
                      z = unitAxis(s.XZ, s.YZ, s.ZZ);
        const GLfloat m[16] = {x.x, y.x, z.x, 0.0f, x.y,  y.y,  z.y,  0.0f,
                               x.z, y.z, z.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        glMultMatrixf(m);
    }
    record->rotation[0] = record->rotation[1] = record->rotation[2] = 0.0f;
}

int32_t glResize(platform::GLViewRef window) {
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr || record->context == nullptr) return -50;
    if (!platform::makeGLViewCurrent(window)) return 0;
    const Rect b = platform::glViewPortBounds(window);
    const int32_t width = b.right - b.left;
    const int32_t height = b.bottom - b.top;
    glViewport(0, 0, width, height);
    if (width != record->camera.viewWidth || height != record->camera.viewHeight) {
        record->camera.viewWidth = width;
        record->camera.viewHeight = height;
        glUpdateProjection(record);
    }
    return 1;
}

void glUpdateRotation(double dt, float rotation[3], float velocity[3], float acceleration[3],
                      float objectRotation[4]) {
    for (int i = 0; i < 3; ++i) {
        velocity[i] += static_cast<float>(30.0 * acceleration[i] * dt);
        if (velocity[i] > 2.0f) {
            acceleration[i] = -acceleration[i];
            velocity[i] = 2.0f;
        } else if (velocity[i] < -2.0f) {
            acceleration[i] = -acceleration[i];
            velocity[i] = -2.0f;
        }
        rotation[i] += static_cast<float>(30.0 * velocity[i] * dt);
        while (rotation[i] > 360.0f)
            rotation[i] -= 360.0f;
        while (rotation[i] < -360.0f)
            rotation[i] += 360.0f;
    }
    const float rx[4] = {rotation[0], 1.0f, 0.0f, 0.0f};
    const float ry[4] = {rotation[1], 0.0f, 1.0f, 0.0f};
    const float rz[4] = {rotation[2], 0.0f, 0.0f, 1.0f};
    addToRotationTrackball(rx, objectRotation);
    addToRotationTrackball(ry, objectRotation);
    addToRotationTrackball(rz, objectRotation);
}

void timerWindowCB(platform::GLViewRef window) {
    GLWindowInfo *record = GLRecordOf(window);
    if (record == nullptr) return;
    const int64_t now = nowMicros();
    const double dt = double(now - record->lastTime) / 1e6;
    record->lastTime = now;
    if (dt > 10.0) return;
    if (gTrackball != 0 && gTrackingWindowInfo == record) {
        handleWindowUpdate(window);
        return;
    }
    glUpdateRotation(dt, record->rotation, record->velocity, record->acceleration, record->objectRotation);
    glUpdateModelView(record);
    handleWindowUpdate(window);
}

namespace {

// The distance that dolly and pan steps are proportional to: the eye's distance from the plane of
// the model's origin, but at least a tenth of the model's size, so that the eye keeps moving at
// that plane and beyond it (where the distance would shrink to nothing and change sign).
float dragDistance(const GLWindowInfo &record) {
    const float toPlane = std::fabs(static_cast<float>(record.camera.viewPos[2]));
    const float least =
        0.1f * (record.modelSize > 0.0f && std::isfinite(record.modelSize) ? record.modelSize : 0.0f);
    return std::max(toPlane, least);
}

// How far (a share of the model's radius) the eye may go past the model's middle.
constexpr double kPast = 0.25;

// The depth of the middle of the model's box in front of the eye, and the radius of its sphere,
// both in eye units, as the current model-view matrix places them; false without a context or a
// model box.
bool modelDepth(const GLWindowInfo &record, double *depth, double *radius) {
    const Point3D &lo = record.modelLo, &hi = record.modelHi;
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) || !makeCurrent(&record)) return false;
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double cx = (double(lo.x) + hi.x) / 2, cy = (double(lo.y) + hi.y) / 2, cz = (double(lo.z) + hi.z) / 2;
    // The eye looks down its -z.
    *depth = -(m[2] * cx + m[6] * cy + m[10] * cz + m[14]);
    const double scale = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    *radius = scale * std::sqrt(double(hi.x - lo.x) * (hi.x - lo.x) + double(hi.y - lo.y) * (hi.y - lo.y) +
                                double(hi.z - lo.z) * (hi.z - lo.z)) / 2;
    return std::isfinite(*depth) && std::isfinite(*radius);
}

} // namespace

void glMouseDolly(float x, float y, GLWindowInfo *record) {
    GLCamera &c = record->camera;
    const float d = (static_cast<float>(gDollyPanStartPoint[1]) - y) * dragDistance(*record) / 300.0f;
    double before = 0.0, radius = 0.0;
    const bool measured = modelDepth(*record, &before, &radius);
    const double start = c.viewPos[2];
    c.viewPos[2] += d;
    if (c.viewPos[2] == 0.0) c.viewPos[2] = 0.0001;
    glUpdateModelView(record);
    // The eye goes no further than a quarter of the way from the model's middle to the far side of
    // its sphere: beyond, the model would fall behind the eye and later steps, growing with the
    // eye's distance, would carry it out of reach. A step that goes too far is shortened (the depth
    // changes in proportion to the step); one that brings the model back in front goes through.
    double after = 0.0;
    if (measured && modelDepth(*record, &after, &radius) && after < before && after < -kPast * radius) {
        const double share = before > -kPast * radius ? (before + kPast * radius) / (before - after) : 0.0;
        c.viewPos[2] = start + share * (c.viewPos[2] - start);
        if (c.viewPos[2] == 0.0) c.viewPos[2] = 0.0001;
        glUpdateModelView(record);
    }
    glUpdateProjection(record);
    gDollyPanStartPoint[0] = static_cast<int32_t>(x);
    gDollyPanStartPoint[1] = static_cast<int32_t>(y);
}

void glMousePan(float x, float y, GLWindowInfo *record) {
    GLCamera &c = record->camera;
    const float k = 900.0f / dragDistance(*record);
    const float dx = (static_cast<float>(gDollyPanStartPoint[0]) - x) / k;
    const float dy = (static_cast<float>(gDollyPanStartPoint[1]) - y) / k;
    c.viewPos[0] -= dx;
    c.viewPos[1] -= dy;
    glUpdateModelView(record);
    gDollyPanStartPoint[0] = static_cast<int32_t>(x);
    gDollyPanStartPoint[1] = static_cast<int32_t>(y);
}

void startTrackball(long x, long y, long left, long top, long width, long height) {
    gBallRadius = std::max(1.0, 0.5 * double(std::min(width, height)));
    gBallCentre[0] = double(left) + 0.5 * double(width);
    gBallCentre[1] = double(top) + 0.5 * double(height);
    gBallStartXY[0] = x;
    gBallStartXY[1] = y;
    onBall(x, y, gBallStart);
}

void rollToTrackball(long x, long y, float rotation[4]) {
    if (std::labs(x - gBallStartXY[0]) < 1 && std::labs(y - gBallStartXY[1]) < 1) return;
    double e[3];
    onBall(x, y, e);
    const double *s = gBallStart;
    // In window terms y grows downwards, but the ball's y was turned upwards in onBall.
    const double ax = s[1] * e[2] - s[2] * e[1];
    const double ay = s[2] * e[0] - s[0] * e[2];
    const double az = s[0] * e[1] - s[1] * e[0];
    const double len = std::sqrt(ax * ax + ay * ay + az * az);
    if (!(len > 1e-12)) return;
    const double dot = std::clamp(s[0] * e[0] + s[1] * e[1] + s[2] * e[2], -1.0, 1.0);
    rotation[0] = static_cast<float>(std::acos(dot) / kDegToRad);
    rotation[1] = static_cast<float>(ax / len);
    rotation[2] = static_cast<float>(ay / len);
    rotation[3] = static_cast<float>(az / len);
}

void addToRotationTrackball(const float delta[4], float rotation[4]) {
    if (delta[0] == 0.0f) return;
    angleAxisOf(mul(quatOf(delta), quatOf(rotation)), rotation);
}

bool glEyeWithinModel(const GLWindowInfo &record) {
    const Point3D &lo = record.modelLo, &hi = record.modelHi;
    if (!(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) || !makeCurrent(&record)) return false;
    // The model view is a turn R and a shift t (x -> R x + t): the eye, at the origin of the eye
    // frame, stands at -R^T t in the model.
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    double e[3];
    for (int i = 0; i < 3; ++i)
        e[i] = -(m[4 * i] * m[12] + m[4 * i + 1] * m[13] + m[4 * i + 2] * m[14]);
    return e[0] >= lo.x && e[0] <= hi.x && e[1] >= lo.y && e[1] <= hi.y && e[2] >= lo.z && e[2] <= hi.z;
}

void glTrackballStart(float x, float y, GLWindowInfo *record) {
    startTrackball(static_cast<long>(x), static_cast<long>(y), 0, 0, record->camera.viewWidth,
                   record->camera.viewHeight);
    gTrackball = 1;
    gTrackingWindowInfo = record;
    gTrackAboutEye = glEyeWithinModel(*record) ? 1 : 0;
}

void glTrackballEnd(GLWindowInfo *record) {
    gTrackball = 0;
    if (gTrackBallRotation[0] != 0.0f) {
        if (gTrackAboutEye != 0) {
            // The turn D about the eye p equals the turn about the point looked at, p + v, composed
            // into the model's turn W (W' = D W), with the eye moved to p + W'^-1 (v - D v): the
            // picture stays as the drag left it.
            GLCamera &c = record->camera;
            const Quat d = quatOf(gTrackBallRotation);
            const Quat w = mul(d, mul(quatOf(record->worldRotation), quatOf(record->objectRotation)));
            double dv[3], back[3];
            turn(d, c.viewDir, dv);
            const double gap[3] = {c.viewDir[0] - dv[0], c.viewDir[1] - dv[1], c.viewDir[2] - dv[2]};
            turn(Quat{w.w, -w.x, -w.y, -w.z}, gap, back);
            for (int i = 0; i < 3; ++i)
                c.viewPos[i] += back[i];
        }
        addToRotationTrackball(gTrackBallRotation, record->worldRotation);
    }
    gTrackBallRotation[0] = gTrackBallRotation[1] = gTrackBallRotation[2] = gTrackBallRotation[3] = 0.0f;
    gTrackAboutEye = 0;
    glUpdateModelView(record);
}
