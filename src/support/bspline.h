// Open uniform B-spline curves through a control polygon, sampled at evenly spaced parameters
// (isolines are smoothed with them before drawing or export). Arrays are 1-based: element 0 of
// every array exists but carries no point.
#pragma once

#include "fGraf3D/3d.h"
#include "platform/qdtypes.h"

#include <cstdint>
#include <functional>

// Samples *m points p[1..*m] of the open uniform B-spline of order k (degree + 1) through the
// control points b[1..n]; p[0] is set to (0, 0, 0). p must hold *m + 1 points. The first sample is
// b[1], the last b[n]. Returns noErr; paramErr (p untouched) when n < 1, k < 1, k > n or *m < 2;
// memFullErr when the working memory cannot be had (p then cleared).
// Each sample sums only the k control points whose basis functions can be non-zero at its
// parameter, so a sampling costs about *m x k x k however long the control polygon is; the samples
// are, to the bit, those of summing basis() times b[j] over all j = 1..n in turn (for finite
// control points: a non-finite one spoils only the samples it shapes).
OSErr curve_bsplineOpened(int16_t n, int16_t k, int16_t *m, const Point3D *b, Point3D *p);
// What the sampling returns when it was stopped (the user's cancel code).
inline constexpr OSErr kSamplingStopped = -128;
// Samples taken between two calls of the stop of the sampling below.
inline constexpr int kSamplesBetweenStops = 16;
// The same, asking `stop` before the first sample and after every kSamplesBetweenStops samples:
// once it says true, the sampling ends with kSamplingStopped, *m the samples taken (p[1..*m] as
// above, the rest (0, 0, 0)).
OSErr curve_bsplineOpened(int16_t n, int16_t k, int16_t *m, const Point3D *b, Point3D *p,
                          const std::function<bool()> &stop);
// Fills the open uniform knot vector x[1..n + k]: k zeros, 1 .. n - k, then k copies of n - k + 1.
void knot(int16_t n, int16_t k, int16_t *x);
// Fills N[1..n] with the order-k basis functions at parameter t over the knots x[1..n + k]
// (Cox-de Boor); N is left unchanged when the working array cannot be had.
void basis(int16_t k, float t, int16_t n, const int16_t *x, float *N);
