// Test measure: the luminous flux of a luminaire record's candela table integrated over the sphere,
// finer than the photometric summary's 10-degree zones, to check the readers' intensities against
// an independent integration of each file's own grid.
#pragma once

#include "photometry/sorg.h"

#include <cmath>

// Flux of the candela table, lumens per 1000 lamp lumens: the intensities are taken as linear
// between gamma degrees and constant over each 10-degree C-plane sector. 0 without a table.
inline double Sorg_CandFlux(const SORG *s) {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kDeg = kPi / 180.0;
    constexpr double kPlaneWidth = 2.0 * kPi / kCandPlanes; // radians of C per plane
    if (!Sorg_Row(s, 0)) return 0.0;
    // Per gamma interval [a, b] with the intensity linear from I0 to I1, the exact integral of
    // I(t) sin t dt is I0 (cos a - cos b) + (I1 - I0)/(b - a) (sin b - sin a - (b - a) cos b).
    double w0[kCandGammas - 1], w1[kCandGammas - 1];
    const double h = kDeg;
    for (int g = 0; g + 1 < kCandGammas; ++g) {
        const double a = g * kDeg, b = (g + 1) * kDeg;
        const double lin = (std::sin(b) - std::sin(a) - h * std::cos(b)) / h;
        w0[g] = std::cos(a) - std::cos(b) - lin;
        w1[g] = lin;
    }
    double sum = 0.0;
    for (int c = 0; c < kCandPlanes; ++c) {
        const float *row = Sorg_Row(s, c);
        for (int g = 0; g + 1 < kCandGammas; ++g)
            sum += w0[g] * row[g] + w1[g] * row[g + 1];
    }
    return sum * kPlaneWidth;
}

// Flux of the luminaire, lumens: Sorg_CandFlux x lumen x Lnum / 1000.
inline double Sorg_LuminaireFlux(const SORG *s) {
    return Sorg_CandFlux(s) * s->lumen * s->Lnum / 1000.0;
}
