// View-volume clipping by outcodes: an outside end is pushed towards the other end onto one
// boundary plane at a time, at most five times per segment.
#include "fGraf3D/3dClipping.h"

#include <cmath>
#include <cstdint>

uint8_t canonicalClip = 1;

namespace {

// Pushes per segment: a segment that needs more counts as invisible.
constexpr int kMaxPushes = 5;

// Moves p onto a side boundary s*c = |z| (c the x or y coordinate, s = +1 for the x > |z| and
// y > |z| bits, -1 for the others). The boundary is two planes that meet at the eye: s*c = z in
// front of it and s*c = -z behind it. The front plane is tried first with its own parameter
// (frontT); when its crossing does not lie on the segment in front of the eye, the end is moved
// onto the rear plane instead, which is where a segment behind the eye leaves the volume.
void pushSide(Point3D *p, const Point3D *q, bool onX, float s, float frontT) {
    const float c0 = onX ? p->x : p->y;
    const float c1 = onX ? q->x : q->y;
    const float z0 = p->z, z1 = q->z;
    float t = frontT;
    float zSign = 1.0f;
    const float frontC = c0 + t * (c1 - c0);
    if (!(t >= 0.0f && t <= 1.0f && s * frontC >= 0.0f)) {
        // Rear plane s*c = -z: g(t) = s*c(t) + z(t) = 0.
        const float g0 = s * c0 + z0;
        const float g1 = s * c1 + z1;
        const float rearT = g0 / (g0 - g1);
        const float rearC = c0 + rearT * (c1 - c0);
        if (rearT >= 0.0f && rearT <= 1.0f && s * rearC >= 0.0f) {
            t = rearT;
            zSign = -1.0f;
        }
    }
    const float x = p->x + t * (q->x - p->x);
    const float y = p->y + t * (q->y - p->y);
    p->x = x;
    p->y = y;
    p->z = zSign * s * (onX ? x : y);
}

void pushDepth(Point3D *p, const Point3D *q, float depth) {
    const float t = (depth - p->z) / (q->z - p->z);
    p->x = p->x + t * (q->x - p->x);
    p->y = p->y + t * (q->y - p->y);
    p->z = depth;
}

} // namespace

uint8_t *SetCanonicalClipping(uint8_t flag) {
    canonicalClip = flag;
    return &canonicalClip;
}

void ClipEncode(const Point3D *p, uint8_t *code) {
    uint8_t c = 0;
    if (canonicalClip != 0) {
        const float a = std::fabs(p->z);
        if (p->y < -a) c |= kClipDown;
        if (p->y > a) c |= kClipUp;
        if (p->x > a) c |= kClipLeft;
        if (p->x < -a) c |= kClipRight;
    }
    if (p->z < kClipBeyondDepth) c |= kClipBeyond;
    if (p->z > thePort3D._far) c |= kClipBehind;
    *code = c;
}

void PushLeft(Point3D *p, const Point3D *q) {
    const float t = (p->z - p->x) / ((q->x - p->x) - (q->z - p->z));
    pushSide(p, q, true, 1.0f, t);
}

void PushRight(Point3D *p, const Point3D *q) {
    const float t = (p->z + p->x) / ((p->x + p->z) - (q->x + q->z));
    pushSide(p, q, true, -1.0f, t);
}

void PushUp(Point3D *p, const Point3D *q) {
    const float t = (p->z - p->y) / ((q->y - p->y) - (q->z - p->z));
    pushSide(p, q, false, 1.0f, t);
}

void PushDown(Point3D *p, const Point3D *q) {
    const float t = (p->z + p->y) / ((p->y + p->z) - (q->y + q->z));
    pushSide(p, q, false, -1.0f, t);
}

void PushBeyond(Point3D *p, const Point3D *q) {
    pushDepth(p, q, kClipBeyondDepth);
}

void PushBehind(Point3D *p, const Point3D *q) {
    pushDepth(p, q, thePort3D._far);
}

void Push(const uint8_t *code, Point3D *p, const Point3D *q) {
    const uint8_t c = *code;
    if (c & kClipBeyond)
        PushBeyond(p, q);
    else if (c & kClipBehind)
        PushBehind(p, q);
    else if (c & kClipDown)
        PushDown(p, q);
    else if (c & kClipUp)
        PushUp(p, q);
    else if (c & kClipLeft)
        PushLeft(p, q);
    else if (c & kClipRight)
        PushRight(p, q);
}

int32_t ClipPt(const Point3D *p) {
    uint8_t code;
    ClipEncode(p, &code);
    return code == 0;
}

int32_t ClipLine(Point3D *p, Point3D *q) {
    uint8_t cp, cq;
    ClipEncode(p, &cp);
    ClipEncode(q, &cq);
    if (cp == 0 && cq == 0) return 1;
    if (cp & cq) return 0;
    for (int i = 0; i < kMaxPushes; ++i) {
        if (cp != 0) {
            Push(&cp, p, q);
            ClipEncode(p, &cp);
        } else {
            Push(&cq, q, p);
            ClipEncode(q, &cq);
        }
        if (cp == 0 && cq == 0) return 1;
        if (cp & cq) return 0;
    }
    return 0;
}

int32_t ClipPt3D(const Point3D *p, Point *out) {
    Point3D pix;
    Project(p, &pix);
    out->h = PixelToInt16(pix.x);
    out->v = PixelToInt16(pix.y);
    return ClipPt(p) ? 0 : 1;
}

int32_t ClipPt3Df(const Point3D *p, float *out) {
    Point3D pix;
    Project(p, &pix);
    out[0] = pix.x;
    out[1] = pix.y;
    return ClipPt(p) ? 0 : 1;
}

int32_t ClipLine3D(Point3D *p, Point3D *q, Point *outP, Point *outQ) {
    const int32_t visible = ClipLine(p, q);
    ClipPt3D(p, outP);
    ClipPt3D(q, outQ);
    return visible ? 0 : 1;
}

int32_t ClipLine3Df(Point3D *p, Point3D *q, float *outP, float *outQ) {
    const int32_t visible = ClipLine(p, q);
    ClipPt3Df(p, outP);
    ClipPt3Df(q, outQ);
    return visible ? 0 : 1;
}
