// Threshold increment of road lighting and the road luminance estimated from illuminance.
#include "calc/roadglare.h"

#include "calc/calcsettings.h"
#include "calc/calcclose.h"
#include "calc/calcstate.h"
#include "calc/direct.h"
#include "calc/intensity.h"
#include "calc/resultgrids.h"
#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "shell/globals.h"
#include "support/colour.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

int32_t DriverAge = 23;

namespace {

constexpr double kDegPerRad = 180.0 / 3.14159265358979323846;
// Road luminance from illuminance: the average luminance coefficient of a dry road, sr^-1.
constexpr double kRoadQ0 = 0.2;
// Glare constant at age 0 and the age of its doubling, of the age-dependent glare constant.
constexpr double kAgeConstant = 9.86;
constexpr double kAgeScale = 66.4;
// TI = a Lv / L^b: above kTILumBreak cd/m2 (a, b) = (95, 1.05), else (65, 0.8).
constexpr double kTILumBreak = 5.0;
constexpr double kCmToM = 0.01;
constexpr double kMinDistM = 0.01;
// The band limits are met within this much (radians), so that a luminaire placed at exactly 1 or
// 20 degrees counts whatever the rounding of its coordinates.
constexpr double kBandTolerance = 1e-6;

Point3D scaled(const Point3D &p, float g) {
    return Point3D{p.x * g, p.y * g, p.z * g};
}

// One copy of a luminaire as the glare sees it: its position and frame, at the graphic scale.
struct GlareCopy {
    Point3D P;
    Sys3D F;
};

// The luminaire itself and its mirror copies (as the direct component places them), scaled by g.
std::vector<GlareCopy> glareCopies(const SORG &s, float g) {
    std::vector<GlareCopy> out;
    const Point3D origin{s.Bucs.OX, s.Bucs.OY, s.Bucs.OZ};
    GlareCopy self{scaled(origin, g), s.Bucs};
    self.F.OX = self.P.x;
    self.F.OY = self.P.y;
    self.F.OZ = self.P.z;
    out.push_back(self);
    for (int32_t k = 1; k <= 3; ++k) {
        if (!SorgHasCopy(s, k)) continue;
        GlareCopy c{};
        SorgCopyFrame(s, k, g, &c.P, &c.F);
        out.push_back(c);
    }
    return out;
}

} // namespace

double GlareAgeFactor(int32_t age) {
    const double a = static_cast<double>(age) / kAgeScale;
    return kAgeConstant * (1.0 + a * a * a * a);
}

float CalAvgLuminanceFromE(int32_t face) {
    if (face < 1 || face > NFace) return 0.0f;
    const FACE &f = Face[face];
    if (f.user != kUseRoadC1 && f.user != kUseRoadC2) return 0.0f;
    if (f.columns < 1 || f.rows < 1 || f.offset < 0) return 0.0f;
    const int64_t last = static_cast<int64_t>(f.offset) + static_cast<int64_t>(f.columns) * f.rows;
    if (last > FaceMaskDim || static_cast<uint64_t>(last) >= FaceMask.size() ||
        static_cast<uint64_t>(last) >= Lux0.size() || static_cast<uint64_t>(last) >= Lux1.size())
        return 0.0f;
    double sum = 0.0;
    int64_t count = 0;
    for (int64_t c = f.offset + 1; c <= last; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (FaceMask[i] <= 0) continue;
        const CGDC &a = Lux0[i], &b = Lux1[i];
        sum += CGDCLuminance(a.r + b.r, a.g + b.g, a.b + b.b);
        ++count;
    }
    if (count == 0) return 0.0f;
    const double L = kRoadQ0 / (static_cast<double>(Pi) * static_cast<double>(count)) * sum;
    return std::isfinite(L) ? static_cast<float>(L) : 0.0f;
}

int32_t CalGlareTI(int32_t face, CAMR *cam) {
    const double k = GlareAgeFactor(DriverAge);
    LumMed = CalAvgLuminanceFromE(face);
    cam->Lveil = 0.0f;
    cam->TI = 0.0f;
    const float g = CalcScale();
    const Point3D eye0 = cam->eye >= 1 && static_cast<std::size_t>(cam->eye) < PtWd.size()
                             ? PtWd[static_cast<std::size_t>(cam->eye)]
                             : Point3D{cam->ucs.OX, cam->ucs.OY, cam->ucs.OZ};
    const Point3D E = scaled(eye0, g);
    const double lower = kTILowerDeg / kDegPerRad - kBandTolerance;
    const double upper = kTIUpperDeg / kDegPerRad + kBandTolerance;
    const Point3D noOffset{0, 0, 0};
    double Lv = 0.0;
    int32_t count = 0;
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        if (s.vis == 0) continue;
        for (const GlareCopy &c : glareCopies(s, g)) {
            const double vx = (double(c.P.x) - E.x) * kCmToM, vy = (double(c.P.y) - E.y) * kCmToM,
                         vz = (double(c.P.z) - E.z) * kCmToM;
            const double d = std::max(std::sqrt(vx * vx + vy * vy + vz * vz), kMinDistM);
            const double theta = std::atan2(vz / d, vx / d);
            if (!(theta >= lower && theta <= upper)) continue;
            double I = CalcIntensity(&s, &c.P, &E, &c.F, &noOffset);
            if (s.manut > 0.0f && std::isfinite(s.manut)) I /= s.manut;
            if (!(I > 0.0) || !std::isfinite(I)) continue;
            const double Ev = I * std::cos(theta) / (d * d);
            const double deg = std::max(theta * kDegPerRad, kTILowerDeg);
            Lv += k * Ev / (deg * deg);
            ++count;
        }
    }
    double TI = 0.0;
    if (LumMed > kTILumBreak)
        TI = 95.0 * Lv / std::pow(static_cast<double>(LumMed), 1.05);
    else if (LumMed > 0.0f)
        TI = 65.0 * Lv / std::pow(static_cast<double>(LumMed), 0.8);
    cam->Lveil = std::isfinite(Lv) ? static_cast<float>(Lv) : 0.0f;
    cam->TI = std::isfinite(TI) ? static_cast<float>(TI) : 0.0f;
    return count;
}

void RoadGlare_Reset() {
    DriverAge = 23;
}
