// Stand-in for the calculation state and services read by the result evaluation.
#include "calc/calc_standin.h"

#include "elementi/faces.h"
#include "fGraf3D/3dSystems.h"
#include "input/gridres.h"

#include <algorithm>
#include <cmath>

// Works out where a cell of a face's grid lies in the world and how many candela one luminaire
// sends towards a point. Both are changes of frame: PtFromLux builds a face-local point from Face
// and GridRes and takes it to world coordinates, while CalcIntensity takes Q into a copy of the
// caller's frame moved to P and reads the angles there.
Point3D *PtFromLux(Point3D *out, int32_t code, int32_t row, int32_t column, int32_t f) {
    const FACE &face = Face[f];
    float colStep = static_cast<float>(GridRes == 0 ? face.grid0 : face.grid1);
    float rowStep = colStep;
    // A negative grid1 overrides GridRes: 50 and -30 give columns 50 apart and rows 30 apart.
    if (face.grid1 < 0) {
        colStep = static_cast<float>(face.grid0);
        rowStep = static_cast<float>(-face.grid1);
    }
    const float back = code == 0 ? 0.0f : 0.5f;
    const Point3D local{face.limL + colStep * (static_cast<float>(column) - back),
                        face.limT + rowStep * (static_cast<float>(row) - back), 0.0f};
    return PtToGlobal(out, &local, &face.ucs);
}

float CalcIntensity(const SORG *s, const Point3D *P, const Point3D *Q, const Sys3D *F, const Point3D *) {
    Sys3D frame = *F;
    frame.OX = P->x;
    frame.OY = P->y;
    frame.OZ = P->z;
    Point3D q;
    PtToLocal(&q, Q, &frame);
    // The floor of 1 avoids dividing by zero when P and Q coincide; gamma is then 90 degrees.
    const double d = std::fmax(1.0, std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z));
    const double gamma = std::acos(std::fmax(-1.0, std::fmin(1.0, q.z / d)));
    const int row = std::min(180, static_cast<int>(gamma * 57.29577951 + 0.5));
    double c = std::atan2(double(q.y), double(q.x));
    if (c < 0.0) c += 2.0 * 3.14159265358979;
    const int i = std::min(35, static_cast<int>(c * 5.729578));
    // Plane 35 wraps round to plane 0, closing the circle.
    const int j = i == 35 ? 0 : i + 1;
    const float *ri = Sorg_Row(s, i);
    const float *rj = Sorg_Row(s, j);
    if (ri == nullptr || rj == nullptr) return 0.0f;
    const double t0 = ri[row], t1 = rj[row];
    const double t = t0 + t1 > 0.0 ? t0 + (t1 - t0) * (c - i * 0.1745329) * 5.729578 : 0.0;
    return static_cast<float>(s->lumen * t * 0.001 * s->manut * s->Lnum);
}

void CalcStandin_Reset() {
    CalcSettings_StandinReset();
}
