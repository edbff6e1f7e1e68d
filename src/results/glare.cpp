// Glare indices and the contrast rendering factor of calculation-grid cells.
#include "results/glare.h"

#include "calc/calcsettings.h"
#include "calc/direct.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "elementi/faces.h"
#include "elementi/sources.h"
#include "fGraf3D/3dSystems.h"
#include "input/selection.h"
#include "results/cellaccess.h"
#include "shell/globals.h"

#include <algorithm>
#include <cmath>

// Guth's position index (IES; CIE 117-1995 reproduces it for UGR), rows T/R 0.0..3.0, columns
// H/R 0.0..1.9. Kept as published, also 6.20 at T/R 2.3, H/R 0.6.
const float PositionIndexTable[kPositionIndexRows][kPositionIndexColumns] = {
    {1.00f, 1.26f, 1.53f, 1.90f,  2.35f,  2.86f,  3.50f,  4.20f,  5.00f,  6.00f,
     7.00f, 8.10f, 9.25f, 10.35f, 11.70f, 13.15f, 14.70f, 16.20f, 17.00f, 17.00f},
    {1.05f, 1.22f, 1.46f, 1.80f,  2.20f,  2.75f,  3.40f,  4.10f,  4.80f,  5.80f,
     6.80f, 8.00f, 9.10f, 10.30f, 11.60f, 13.00f, 14.60f, 16.10f, 17.00f, 17.00f},
    {1.12f, 1.30f, 1.50f, 1.80f, 2.20f,  2.66f,  3.18f,  3.88f,  4.60f,  5.50f,
     6.50f, 7.60f, 8.75f, 9.85f, 11.20f, 12.70f, 14.00f, 15.70f, 17.00f, 17.00f},
    {1.22f, 1.38f, 1.60f, 1.87f, 2.25f,  2.70f,  3.25f,  3.90f,  4.60f,  5.45f,
     6.45f, 7.40f, 8.40f, 9.50f, 10.85f, 12.10f, 13.70f, 15.00f, 17.00f, 17.00f},
    {1.32f, 1.47f, 1.70f, 1.96f, 2.35f,  2.80f,  3.30f,  3.90f,  4.60f,  5.40f,
     6.40f, 7.30f, 8.30f, 9.40f, 10.60f, 11.90f, 13.20f, 14.60f, 16.00f, 17.00f},
    {1.43f, 1.60f, 1.82f, 2.10f, 2.48f,  2.91f,  3.40f,  3.98f,  4.70f,  5.50f,
     6.40f, 7.30f, 8.30f, 9.40f, 10.50f, 11.75f, 13.00f, 14.40f, 15.70f, 17.00f},
    {1.55f, 1.72f, 1.98f, 2.30f, 2.65f,  3.10f,  3.60f,  4.10f,  4.80f,  5.50f,
     6.40f, 7.35f, 8.40f, 9.40f, 10.50f, 11.70f, 13.00f, 14.10f, 15.40f, 17.00f},
    {1.70f, 1.88f, 2.12f, 2.48f, 2.87f,  3.30f,  3.78f,  4.30f,  4.88f,  5.60f,
     6.50f, 7.40f, 8.50f, 9.50f, 10.50f, 11.70f, 12.85f, 14.00f, 15.20f, 17.00f},
    {1.82f, 2.00f, 2.32f, 2.70f, 3.08f,  3.50f,  3.92f,  4.50f,  5.10f,  5.75f,
     6.60f, 7.50f, 8.60f, 9.50f, 10.60f, 11.75f, 12.80f, 14.00f, 15.10f, 17.00f},
    {1.95f, 2.20f, 2.54f, 2.90f, 3.30f,  3.70f,  4.20f,  4.75f,  5.30f,  6.00f,
     6.65f, 7.70f, 8.70f, 9.65f, 10.75f, 11.80f, 12.90f, 14.00f, 15.00f, 16.00f},
    {2.11f, 2.40f, 2.75f, 3.10f, 3.50f,  3.91f,  4.40f,  5.00f,  5.60f,  6.20f,
     7.00f, 7.90f, 8.80f, 9.75f, 10.80f, 11.90f, 12.95f, 14.00f, 15.00f, 16.00f},
    {2.30f, 2.55f, 2.92f, 3.30f, 3.72f,  4.20f,  4.70f,  5.25f,  5.80f,  6.55f,
     7.20f, 8.15f, 9.00f, 9.90f, 10.95f, 12.00f, 13.00f, 14.00f, 15.00f, 16.00f},
    {2.40f, 2.75f, 3.12f, 3.50f,  3.90f,  4.36f,  4.85f,  5.50f,  6.05f,  6.70f,
     7.50f, 8.30f, 9.20f, 10.00f, 11.02f, 12.10f, 13.10f, 14.00f, 15.00f, 16.00f},
    {2.55f, 2.90f, 3.30f, 3.70f,  4.20f,  4.65f,  5.20f,  5.70f,  6.30f,  7.00f,
     7.70f, 8.55f, 9.35f, 10.20f, 11.20f, 12.25f, 13.20f, 14.00f, 15.00f, 16.00f},
    {2.70f, 3.10f, 3.50f, 3.90f,  4.35f,  4.85f,  5.35f,  5.85f,  6.50f,  7.25f,
     8.00f, 8.70f, 9.50f, 10.40f, 11.40f, 12.40f, 13.25f, 14.05f, 15.00f, 16.00f},
    {2.85f, 3.15f, 3.65f, 4.10f,  4.55f,  5.00f,  5.50f,  6.20f,  6.80f,  7.50f,
     8.20f, 8.85f, 9.70f, 10.55f, 11.50f, 12.50f, 13.30f, 14.05f, 15.02f, 16.00f},
    {2.95f, 3.40f, 3.80f, 4.25f,  4.75f,  5.20f,  5.75f,  6.30f,  7.00f,  7.65f,
     8.40f, 9.00f, 9.80f, 10.80f, 11.76f, 12.60f, 13.40f, 14.20f, 15.10f, 16.00f},
    {3.10f, 3.55f, 4.00f,  4.50f,  4.90f,  5.40f,  5.95f,  6.50f,  7.20f,  7.80f,
     8.50f, 9.20f, 10.00f, 10.85f, 11.85f, 12.75f, 13.45f, 14.20f, 15.10f, 16.00f},
    {3.25f, 3.70f, 4.20f,  4.65f,  5.10f,  5.60f,  6.10f,  6.75f,  7.40f,  8.00f,
     8.65f, 9.35f, 10.10f, 11.00f, 11.90f, 12.80f, 13.50f, 14.20f, 15.10f, 16.00f},
    {3.43f, 3.86f, 4.30f,  4.75f,  5.20f,  5.70f,  6.30f,  6.90f,  7.50f,  8.17f,
     8.80f, 9.50f, 10.20f, 11.00f, 12.00f, 12.82f, 13.55f, 14.20f, 15.10f, 16.00f},
    {3.50f, 4.00f, 4.50f,  4.90f,  5.35f,  5.80f,  6.40f,  7.10f,  7.70f,  8.30f,
     8.90f, 9.60f, 10.40f, 11.10f, 12.00f, 12.85f, 13.60f, 14.30f, 15.10f, 16.00f},
    {3.60f, 4.17f, 4.65f,  5.05f,  5.50f,  6.00f,  6.60f,  7.20f,  7.82f,  8.45f,
     9.00f, 9.75f, 10.50f, 11.20f, 12.10f, 12.90f, 13.70f, 14.35f, 15.10f, 16.00f},
    {3.75f, 4.25f, 4.72f,  5.20f,  5.60f,  6.10f,  6.70f,  7.35f,  8.00f,  8.55f,
     9.15f, 9.85f, 10.60f, 11.30f, 12.10f, 12.90f, 13.70f, 14.40f, 15.15f, 16.00f},
    {3.85f, 4.35f, 4.80f,  5.25f,  5.70f,  6.22f,  6.20f,  7.40f,  8.10f,  8.65f,
     9.30f, 9.90f, 10.70f, 11.40f, 12.20f, 12.95f, 13.70f, 14.40f, 15.20f, 16.00f},
    {3.95f, 4.40f,  4.90f,  5.35f,  5.80f,  6.30f,  6.90f,  7.50f,  8.20f,  8.80f,
     9.40f, 10.00f, 10.80f, 11.50f, 12.25f, 13.00f, 13.75f, 14.45f, 15.20f, 16.00f},
    {4.00f, 4.50f,  4.95f,  5.40f,  5.85f,  6.40f,  6.95f,  7.55f,  8.25f,  8.85f,
     9.50f, 10.05f, 10.85f, 11.55f, 12.30f, 13.00f, 13.80f, 14.50f, 15.25f, 16.00f},
    {4.07f, 4.55f,  5.05f,  5.47f,  5.95f,  6.45f,  7.00f,  7.65f,  8.35f,  8.95f,
     9.55f, 10.10f, 10.90f, 11.60f, 12.32f, 13.00f, 13.80f, 14.50f, 15.25f, 16.00f},
    {4.10f, 4.60f,  5.10f,  5.53f,  6.00f,  6.50f,  7.05f,  7.70f,  8.40f,  9.00f,
     9.60f, 10.16f, 10.92f, 11.63f, 12.35f, 13.00f, 13.80f, 14.50f, 15.25f, 16.00f},
    {4.15f, 4.62f,  5.15f,  5.56f,  6.05f,  6.55f,  7.08f,  7.73f,  8.45f,  9.05f,
     9.65f, 10.20f, 10.95f, 11.65f, 12.35f, 13.00f, 13.80f, 14.50f, 15.25f, 16.00f},
    {4.20f, 4.65f,  5.17f,  5.60f,  6.07f,  6.57f,  7.12f,  7.75f,  8.50f,  9.10f,
     9.70f, 10.23f, 10.95f, 11.65f, 12.35f, 13.00f, 13.80f, 14.50f, 15.25f, 16.00f},
    {4.22f, 4.87f,  5.20f,  5.65f,  6.12f,  6.60f,  7.15f,  7.80f,  8.55f,  9.12f,
     9.70f, 10.23f, 10.95f, 11.65f, 12.35f, 13.00f, 13.80f, 14.50f, 15.25f, 16.00f},
};

namespace {

// The CGI's direct-illuminance weight 1 + Ed / 500.
constexpr double kCGIDirectWeight = 0.002;
// CRF scale: the contrast ratio of the reference sphere lighting is 1 / 109.05125.
constexpr double kCRFScale = 109.05125;
// Model lengths (cm) to metres and areas (cm2) to square metres.
constexpr double kCmToM = 0.01;
constexpr double kCm2ToM2 = 0.0001;

// Logarithmic glare scales: 8 log10(...) for CGI and UGR; 27 + 24 log10(...) for GR.
constexpr double kGlareLogScale = 8.0;
constexpr double kGRConstant = 27.0;
constexpr double kGRLogScale = 24.0;
constexpr double kGRVeilScale = 10.0;

// A glare index that is not a finite number above 0 counts as no glare.
float positiveOrZero(double v) {
    return std::isfinite(v) && v > 0.0 ? static_cast<float>(v) : 0.0f;
}

std::optional<float> finiteOrNone(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return static_cast<float>(v);
}

inline Point3D originOf(const Sys3D &s) {
    return Point3D{s.OX, s.OY, s.OZ};
}

} // namespace

float PositionIndex(float x, float y, float z) {
    // Cut towards zero (a NaN or a huge ratio held at the table's last row or column).
    auto step = [](double ratio, int last) {
        const double v = 10.0 * std::fabs(ratio);
        return v < last ? static_cast<int>(v) : last;
    };
    const int row = step(static_cast<double>(y) / x, kPositionIndexRows - 1);
    const int column = step(static_cast<double>(z) / x, kPositionIndexColumns - 1);
    return PositionIndexTable[row][column];
}

float AreaApparente(const float *size, const Sys3D *axes, const Point3D *u) {
    const double cx = u->x * axes->XX + u->y * axes->XY + u->z * axes->XZ;
    const double cy = u->x * axes->YX + u->y * axes->YY + u->z * axes->YZ;
    const double cz = u->x * axes->ZX + u->y * axes->ZY + u->z * axes->ZZ;
    // A box's faces seen from behind count as well; a round opening is the disc seen along u.
    const LuminousShape shape = Sorg_LuminousShape(size[0], size[1], size[2]);
    return static_cast<float>(Sorg_LuminousAreaSeen(shape, cx, cy, cz, false));
}

float ExtractCGI(int32_t cell) {
    std::size_t c, d;
    if (!CellSides(cell, &c, &d)) return 0.0f;
    const double Ed = Lux2[c].r;
    const double Ei = Lux2[c].g;
    const double X = Lux0[d].b;
    if (!(Ed + Ei > 0.0) || X == 0.0) return 0.0f;
    return positiveOrZero(kGlareLogScale * std::log10(X * 2.0 * (1.0 + kCGIDirectWeight * Ed) / (Ed + Ei)));
}

float ExtractUGR(int32_t cell) {
    if (ActiveCount(kKindFace) < 1) return 0.0f;
    return FaceCellUGR(actF[1], cell);
}

float FaceCellUGR(int32_t f, int32_t cell) {
    // Only the luminaires that lit the calculation give glare: none when they were off in it.
    if (SorgON[3] != 2 || f < 1 || f > NFace) return 0.0f;
    const FACE &face = Face[f];
    std::size_t c, d;
    if (!CellSides(cell, &c, &d) || face.columns < 1 || face.rows < 1) return 0.0f;
    // The cell's row and column in the face's grid (cells run row by row from offset + 1).
    const int64_t k = static_cast<int64_t>(cell) - face.offset - 1;
    if (k < 0 || k >= static_cast<int64_t>(face.columns) * face.rows) return 0.0f;
    const double Ei = Lux2[c].g;
    if (!(Ei > 0.0)) return 0.0f;
    const int32_t row = static_cast<int32_t>(k / face.columns) + 1;
    const int32_t column = static_cast<int32_t>(k % face.columns) + 1;
    const int32_t code =
        static_cast<std::size_t>(cell) < FaceMask.size() ? FaceMask[static_cast<std::size_t>(cell)] : 15;

    // The observer at the cell, looking along the face's +x axis, its head along the normal.
    Point3D P;
    PtFromLux(&P, code < 0 ? 15 : code, row, column, f);
    Sys3D observer = face.ucs;
    observer.OX = P.x;
    observer.OY = P.y;
    observer.OZ = P.z;
    UcsAllign(&observer);

    const Point3D noOffset{0.0f, 0.0f, 0.0f};
    double sum = 0.0;
    for (int32_t s = 1; s <= NSorg; ++s) {
        const SORG &lum = Sorg[s];
        if (lum.on == 0 || lum.vis == 0) continue; // switched off or hidden: not in the calculation
        const Point3D pos = originOf(lum.Bucs);
        const double dist = DistPt3D(&pos, &P);
        if (!(dist > 0.0)) continue;
        const double I = CalcIntensity(&lum, &pos, &P, &lum.Bucs, &noOffset);
        if (!(I > 0.0)) continue;
        const Point3D u{static_cast<float>((pos.x - P.x) / dist), static_cast<float>((pos.y - P.y) / dist),
                        static_cast<float>((pos.z - P.z) / dist)};
        const float size[3] = {lum.lsizeX, lum.lsizeY, lum.lsizeZ};
        const double A = AreaApparente(size, &lum.Bucs, &u);
        if (!(A > 0.0)) continue;
        Point3D q;
        PtToLocal(&q, &pos, &observer);
        if (!(q.x > 0.0f)) continue; // behind the observer
        const double p = PositionIndex(q.x, q.y, q.z);
        // L^2 w / p^2 = (I / (p d))^2 / A, with d in metres and A in square metres.
        const double term = I / (p * dist * kCmToM);
        sum += term * term / (A * kCm2ToM2);
    }
    // 0.25 / Lb with the background luminance Lb = Ei / pi.
    return positiveOrZero(kGlareLogScale * std::log10(sum * 0.25 * Pi / Ei));
}

std::optional<float> CellCRF(int32_t cell) {
    std::size_t c, d;
    if (!CellSides(cell, &c, &d)) return 0.0f;
    const double a = Lux1[d].g;
    const double b = Lux1[d].b;
    if (a == 0.0) return std::nullopt;
    return finiteOrNone(std::fabs((a - b) * kCRFScale / a));
}

float ExtractCRF(int32_t cell) {
    return CellCRF(cell).value_or(0.0f);
}

std::optional<float> CellGR(int32_t cell) {
    if (LumVeloPLAY == 0.0f) return 0.0f;
    std::size_t c, d;
    if (!CellSides(cell, &c, &d)) return 0.0f;
    const double veil = static_cast<double>(LumVeloPLAY) * kGRVeilScale * Lux0[d].g;
    if (!(veil > 0.0)) return std::nullopt;
    return finiteOrNone(std::fabs(kGRConstant + kGRLogScale * std::log10(veil)) * GRmult);
}

float ExtractGR(int32_t cell) {
    return CellGR(cell).value_or(0.0f);
}
