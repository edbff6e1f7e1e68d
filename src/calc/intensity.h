// Luminous intensity of a placed luminaire and the glare of luminaires seen from a point.
//
// CalcIntensity is the one way the calculation reads a luminaire's photometry: the intensity in
// candela that the luminaire sends towards a point, read from its candela table (interpolated
// between the two 10-degree C-planes, the nearest whole gamma degree), cut by its flaps and its
// louvre grid, and scaled by its lamps and maintenance. CalcCGIsum gives the glare term
// L^2 omega / P^2 of one luminaire at a calculation-grid point, CalcPositionIndex the Guth
// position index P it uses.
//
// All three read the model and their arguments only and change nothing, so workers may call them
// concurrently on a model that nothing changes meanwhile. The CalcCGIsum without a ray
// argument reads the ray of the driver's shot state (RAGG); workers pass their own ray.
#pragma once

#include "fGraf3D/3d.h"
#include "photometry/sorg.h"

// Intensity in cd towards Q of luminaire s standing at P with frame F (z axis gamma 0, x axis
// C 0; origin normally P). o is the position of the emitting sample inside the luminaire in F
// (only o.x and o.y count; zero unless the luminous body is sampled). 0 when a flap or the louvre
// grid cuts the direction, and when the record has no candela table. The direction is Q seen from
// F's origin, however close (a target on the origin reads gamma 0). Flap angles are degrees, as
// the luminaire record holds them.
// 1 / pi in single precision.
inline constexpr float iPi = 0.31830987f;

float CalcIntensity(const SORG *s, const Point3D *P, const Point3D *Q, const Sys3D *F, const Point3D *o);

// Glare term L^2 w / P^2 of luminaire s, standing at lumPt with frame lumFrame (its own Bucs, or
// the frame of a mirrored copy), at receiving point recvPt of a calculation grid whose frame is
// recvFrame (its origin is moved to recvPt; the observer looks along its +x): (I k / P)^2 / A, with
// I the intensity (cd) towards the point, k = 1 / distance in metres (1 cm at least), P the
// position index and A the luminous area in m2 projected along ray (the unit direction from the
// point towards the luminaire): the luminous rectangle lsizeX x lsizeY and, when lsizeZ > 0, the
// four sides of the luminous body (mini-faces Bmini + 2 .. Bmini + 5, turned into lumFrame); for
// signed sizes the outline of their round opening (when it faces the point), cylinder or ball. That
// is the published sum with L in cd/m2 and w in steradians, which the glare index reads as it is.
// 0 when the luminaire sends nothing, lies behind the observer or outside the index's range, or
// shows no luminous area.
float CalcCGIsum(const SORG *s, const Point3D *lumPt, const Sys3D &lumFrame, const Point3D *recvPt,
                 Sys3D recvFrame, const Point3D &ray);
// The same for the luminaire itself (its own frame Bucs) with the ray of the driver's shot state
// (RAGG words 6..8).
float CalcCGIsum(const SORG *s, const Point3D *lumPt, const Point3D *recvPt, Sys3D recvFrame);

// Guth position index of a source at (x, y, z) relative to an observer looking along +x (x the
// distance R along the line of sight, |y| the lateral distance T, z the height H above the eye),
// from the ratios H/R and T/R: 1 on the line of sight, about 7 at 45 degrees straight above it.
// 0 when x is 0, z is not positive, or the source lies outside the range of the published index
// (T/R above 3, H/R above 1.9, or the corners H/R above 1.7 with T/R below 0.4 and H/R above 1.8
// with T/R below 0.8).
float CalcPositionIndex(float x, float y, float z);
