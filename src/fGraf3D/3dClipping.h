// View-volume clipping of eye-space points and segments against thePort3D: the canonical pyramid
// |x| <= |z|, |y| <= |z| (side planes, switchable) cut by the depths -32767 and the port's _far.
// Boundaries are inside. Two result senses: ClipPt and ClipLine return 1 for visible; the
// projecting variants ClipPt3D, ClipPt3Df, ClipLine3D and ClipLine3Df return 0 for visible.
#pragma once

#include "fGraf3D/3d.h"

#include <cstdint>

// Outcode bits: one per violated boundary.
inline constexpr uint8_t kClipDown = 0x01;   // y < -|z|
inline constexpr uint8_t kClipUp = 0x02;     // y > |z|
inline constexpr uint8_t kClipLeft = 0x04;   // x > |z|
inline constexpr uint8_t kClipRight = 0x08;  // x < -|z|
inline constexpr uint8_t kClipBeyond = 0x10; // z < kClipBeyondDepth
inline constexpr uint8_t kClipBehind = 0x20; // z > thePort3D._far
// The fixed far-side depth of the view volume (eye units); the port's near field plays no part.
inline constexpr float kClipBeyondDepth = -32767.0f;

// Non-zero (the start-up value 1): the four side planes take part in clipping; zero: only depth.
extern uint8_t canonicalClip;
// Stores the flag and returns the address of canonicalClip.
uint8_t *SetCanonicalClipping(uint8_t flag);

// Writes the outcode of the eye-space point p.
void ClipEncode(const Point3D *p, uint8_t *code);
// Moves p towards q onto the boundary of the first set bit of *code, in the order 0x10, 0x20,
// 0x01, 0x02, 0x04, 0x08.
void Push(const uint8_t *code, Point3D *p, const Point3D *q);
// Move p along the line p-q onto one boundary; q is not changed.
void PushDown(Point3D *p, const Point3D *q);
void PushUp(Point3D *p, const Point3D *q);
void PushLeft(Point3D *p, const Point3D *q);
void PushRight(Point3D *p, const Point3D *q);
void PushBeyond(Point3D *p, const Point3D *q);
void PushBehind(Point3D *p, const Point3D *q);

// 1 when p is inside the view volume, else 0.
int32_t ClipPt(const Point3D *p);
// Clips the segment in place: 1 when some part is inside (p, q its ends), 0 when none is.
int32_t ClipLine(Point3D *p, Point3D *q);
// Projects p into out (pixels cut towards zero to 16 bits); 0 when p is inside, 1 when clipped.
int32_t ClipPt3D(const Point3D *p, Point *out);
// The same with float pixels out[0] = x, out[1] = y.
int32_t ClipPt3Df(const Point3D *p, float *out);
// Clips the segment in place, then projects its (clipped) ends; 0 when some part is visible,
// 1 when none is. The projections are written in both cases.
int32_t ClipLine3D(Point3D *p, Point3D *q, Point *outP, Point *outQ);
int32_t ClipLine3Df(Point3D *p, Point3D *q, float *outP, float *outQ);
