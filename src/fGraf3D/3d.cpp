// The current view port, its initialisation and derived fields, and the window-to-eye-plane
// conversion of mouse positions. Transform and Project are inline in the header.
#include "fGraf3D/3d.h"

#include "platform/canvas.h"

#include <cmath>
#include <cstring>

Port3D thePort3D{};

namespace {

// Depths of a freshly initialised port (eye units).
constexpr float kInitialNear = -32767.0f;
constexpr float kInitialFar = 32767.0f;

} // namespace

void ResetGraf3D() {
    std::memset(&thePort3D, 0, sizeof thePort3D);
    SetCanonicalClipping(1);
    platform::setCurrentCanvas(nullptr);
}

void InitGraf3D(Port3D *port) {
    const Rect bounds = platform::currentCanvas().portRect();
    InitGraf3D(port, &bounds);
}

void InitGraf3D(Port3D *port, const Rect *bounds) {
    UcsToIdentity(&port->sys);
    SetPt3D(&port->pen, 0.0f, 0.0f, 0.0f);
    ViewPort(port, bounds);
    port->near = kInitialNear;
    port->_far = kInitialFar;
    port->parallel = 0;
    port->zoom = 1.0f;
    Set3DSpace(port);
}

void ViewPort(Port3D *port, const Rect *r) {
    port->vRect = *r;
    port->viewH = static_cast<float>(r->right - r->left);
    port->viewV = static_cast<float>(r->bottom - r->top);
    port->centerX = port->viewH / 2.0f;
    port->centerY = port->viewV / 2.0f;
}

Port3D *Set3DSpace(Port3D *port) {
    const float k = std::fabs(port->eyeIN.z / port->zoom);
    port->sys.OX = port->eyeIN.x;
    port->sys.OY = port->eyeIN.y;
    port->sys.OZ = port->eyeIN.z;
    port->xLeft = (port->vRect.left - port->centerX) * k - port->eyeIN.x;
    port->xRight = (port->vRect.right - port->centerX) * k - port->eyeIN.x;
    port->yTop = (port->vRect.top - port->centerY) * k - port->eyeIN.y;
    port->yBottom = (port->vRect.bottom - port->centerY) * k - port->eyeIN.y;
    SetPt3D(&port->eye, 0.0f, 0.0f, -port->eyeIN.z);
    port->xDelta = port->xRight - port->xLeft;
    port->yDelta = port->yBottom - port->yTop;
    return port;
}

void Identity() {
    UcsToIdentity(&thePort3D.sys);
}

namespace {

// One axis of the window-to-eye-plane conversion. A view without extent on that axis (an empty
// window) has no mouse positions on it: 0 rather than the NaN of a division by zero.
float mouseAxis(float delta, float pixel, float center, float size) {
    if (size == 0.0f) return 0.0f;
    return delta * (pixel - center) / size;
}

} // namespace

Point3D *CGMouse3DGet(Point3D *out, const float *p) {
    const Port3D &port = thePort3D;
    return SetPt3D(out, mouseAxis(port.xDelta, p[0], port.centerX, port.viewH),
                   mouseAxis(port.yDelta, p[1], port.centerY, port.viewV), 0.0f);
}

Point3D CGMouse3DGet(const float *p) {
    Point3D out;
    CGMouse3DGet(&out, p);
    return out;
}

Point3D *GetMouse3D(Point3D *out, const Point *pt) {
    const float p[2] = {static_cast<float>(pt->h), static_cast<float>(pt->v)};
    return CGMouse3DGet(out, p);
}

Point3D GetMouse3D(const Point *pt) {
    Point3D out;
    GetMouse3D(&out, pt);
    return out;
}
