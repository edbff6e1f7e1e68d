// The direct component: its emitters, their shot and the sports glare environment term.
#include "calc/direct.h"

#include "calc/calcsettings.h"
#include "calc/intensity.h"
#include "calc/occlusion.h"
#include "calc/refill.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "calc/transfer.h"
#include "dialogs/dialogsettings.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/maincam.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "shell/globals.h"
#include "shell/layers.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

const float aSkyStep[4] = {1.0f, Pi / 4.0f, Pi / 6.0f, Pi / 12.0f};
const float zSkyStep[4] = {1.0f, Pi / 8.0f, Pi / 10.0f, Pi / 12.0f};

float LumVeloPLAY = 0.0f;

namespace {

// Sky patches go round below this azimuth and up to below this elevation, radians.
constexpr float kFullTurn = 6.28f;
constexpr float kRightAngle = 1.57f;
// Midpoint steps per azimuth cell and per elevation interval of the integral of a sky patch's
// share: the shares come within 10^-4 of their exact values.
constexpr int kSkyShareSteps = 32;
// The luminous body is sampled point by point closer than this many times its diagonal.
constexpr float kBodyNearFactor = 5.0f;
// The sports glare rating: the share of the playing field's luminance that veils.
constexpr float kVeilShare = 0.035f;
constexpr double kVeilExponent = 0.9;

// A source far away along the unit direction d: the emitter point 10^7 cm out, the ray in RAGG.
ShotEmitter farSource(int32_t kind, const Point3D &d) {
    ShotEmitter e{kind, 0, TheShot};
    e.state.ELST = 0;
    e.state.PTST = Point3D{Infinity3D * d.x, Infinity3D * d.y, Infinity3D * d.z};
    e.state.Dist4Elst = FLT_MAX;
    SetShotRay(&e.state, d);
    return e;
}

void addSun(std::vector<ShotEmitter> &out) {
    ShotEmitter e = farSource(kEmitSun, Point3D{Sun.sys.ZX, Sun.sys.ZY, Sun.sys.ZZ});
    std::memcpy(e.state.RAGG, &Sun.sys, sizeof(Sys3D)); // words 0..12: the sun frame
    out.push_back(e);
}

// A sky patch stands for the sky around it. Along the azimuth, that is the cell between the
// half-way azimuths to its neighbours (the zenith patch: the whole turn). Along the elevation, the
// sky between two rings of patches (the zenith patch the topmost ring) is shared between them
// linearly: a direction gives each ring the share of its nearness. The band between the horizon
// and the lowest ring goes to the lowest ring alone. Every direction's shares add up to 1 and none
// is negative, so the patches carry the whole sky's light and each slice's light lies in the sky.
// (Carrying the band to the lowest two rings along the line of their shares, as the shares were
// once taken, gave the second ring negative light: planes tilted between horizontal and vertical
// then received up to a quarter too much.)
//
// What a patch gives a plane is the integral, over the sky it stands for, of the sky's relative
// luminance F / N times its linear weight times the plane's cosine. The patch carries it as the
// first moments of that light (the integral of F / N times the weight times the unit direction)
// over kSkySlices slices of its azimuth cell: a plane of normal n takes the sum over the slices of
// n . moment where it is positive. The sum is exact wherever a slice lies wholly in front of the
// plane; the slices keep the error of a cell cut by the plane small. So an unobstructed horizontal
// plane receives the whole sky's light at every level, however few the patches, a vertical one
// within a few per cent at level 0 and a few tenths of one at level 3, and a tilted one, whose plane
// cuts the slices along their elevation too, somewhat less closely (the moments taken by the
// midpoint rule come within 10^-4).
struct SkyPatch {
    Point3D direction;
    double moment[kSkySlices][3] = {};
};

std::vector<SkyPatch> skyPatches(const std::vector<float> &azimuths, const std::vector<float> &elevations) {
    constexpr double kTurn = 2.0 * std::numbers::pi;
    constexpr int kSliceSteps = kSkyShareSteps / kSkySlices;
    const std::size_t nA = azimuths.size(), nE = elevations.size();
    // Ring elevations: the horizon (no patch), the rings of patches, the zenith.
    std::vector<double> ring{0.0};
    ring.insert(ring.end(), elevations.begin(), elevations.end());
    ring.push_back(std::numbers::pi / 2.0);
    // moment[r][i][k][c]: the light given to ring r in slice k of the azimuth cell of patch i.
    using Slices = std::array<std::array<double, 3>, kSkySlices>;
    std::vector<std::vector<Slices>> moment(ring.size(), std::vector<Slices>(nA, Slices{}));
    for (std::size_t i = 0; i < nA; ++i) {
        const double before = i == 0 ? azimuths[nA - 1] - kTurn : azimuths[i - 1];
        const double after = i + 1 == nA ? azimuths[0] + kTurn : azimuths[i + 1];
        const double a0 = (before + azimuths[i]) / 2.0, da = (after - before) / 2.0 / kSkyShareSteps;
        for (std::size_t r = 0; r + 1 < ring.size(); ++r) {
            const double de = (ring[r + 1] - ring[r]) / kSkyShareSteps;
            for (int j = 0; j < kSkyShareSteps; ++j) {
                const double x = (j + 0.5) / kSkyShareSteps, e = ring[r] + (j + 0.5) * de;
                const double ce = std::cos(e), se = std::sin(e);
                for (int k = 0; k < kSkySlices; ++k) {
                    double light[3] = {0.0, 0.0, 0.0};
                    for (int q = 0; q < kSliceSteps; ++q) {
                        const double phi = a0 + (k * kSliceSteps + q + 0.5) * da;
                        const double l = SkyLuminanceFactor(SkyModel, e, phi) * ce * de * da;
                        light[0] += l * ce * std::cos(phi);
                        light[1] += l * ce * std::sin(phi);
                        light[2] += l * se;
                    }
                    for (int c = 0; c < 3; ++c) {
                        moment[r][i][k][c] += (1.0 - x) * light[c];
                        moment[r + 1][i][k][c] += x * light[c];
                    }
                }
            }
        }
        for (int k = 0; k < kSkySlices; ++k)
            for (int c = 0; c < 3; ++c)
                moment[1][i][k][c] += moment[0][i][k][c];
    }
    const double N = SkyHorizontalIntegral(SkyModel);
    std::vector<SkyPatch> out;
    for (std::size_t i = 0; i < nA; ++i)
        for (std::size_t r = 1; r <= nE; ++r) {
            const float a = azimuths[i], e = elevations[r - 1];
            SkyPatch p;
            p.direction = Point3D{std::cos(a) * std::cos(e), std::sin(a) * std::cos(e), std::sin(e)};
            for (int k = 0; k < kSkySlices; ++k)
                for (int c = 0; c < 3; ++c)
                    p.moment[k][c] = moment[r][i][k][c] / N;
            out.push_back(p);
        }
    // The zenith patch: its slices are the quarters of the turn, each gathering the slices of the
    // azimuth cells in it.
    SkyPatch zenith;
    zenith.direction = Point3D{0.0f, 0.0f, 1.0f};
    const std::size_t slices = nA * kSkySlices;
    for (std::size_t i = 0; i < nA; ++i)
        for (int k = 0; k < kSkySlices; ++k) {
            const std::size_t quarter = (i * kSkySlices + static_cast<std::size_t>(k)) * kSkySlices / slices;
            for (int c = 0; c < 3; ++c)
                zenith.moment[quarter][c] += moment[nE + 1][i][k][c] / N;
        }
    out.push_back(zenith);
    return out;
}

void addSky(std::vector<ShotEmitter> &out) {
    const int level = std::clamp(precSkyStep, 0, 3);
    // Azimuth and elevation accumulate in single precision, as the patch counts rely on.
    std::vector<float> azimuths, elevations;
    for (float a = 0.0f; a < kFullTurn; a += aSkyStep[level])
        azimuths.push_back(a);
    for (float e = zSkyStep[level]; e < kRightAngle; e += zSkyStep[level])
        elevations.push_back(e);
    for (const SkyPatch &p : skyPatches(azimuths, elevations)) {
        ShotEmitter e = farSource(kEmitSky, p.direction);
        // SUST: the patch's light as seen along its direction, what a plane facing it receives.
        double along = 0.0;
        for (int k = 0; k < kSkySlices; ++k) {
            along += p.moment[k][0] * p.direction.x + p.moment[k][1] * p.direction.y +
                     p.moment[k][2] * p.direction.z;
            for (int c = 0; c < 3; ++c)
                e.state.RAGG[kSkySliceWords[k] + c] = static_cast<float>(p.moment[k][c]);
        }
        e.state.SUST = static_cast<float>(along);
        out.push_back(e);
    }
}

// The part of polygon poly (points in a plane, z ignored) inside the rectangle x0..x1, y0..y1: its
// area and centroid. Area 0 when they do not overlap.
struct Overlap {
    double area = 0.0;
    double cx = 0.0, cy = 0.0;
};
Overlap overlapWithRect(std::vector<Point3D> poly, double x0, double y0, double x1, double y1) {
    // Sutherland-Hodgman against the four sides, then the shoelace.
    const auto clip = [&](auto keep, auto cross) {
        std::vector<Point3D> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Point3D &p = poly[i], &q = poly[(i + 1) % poly.size()];
            const bool kp = keep(p), kq = keep(q);
            if (kp) out.push_back(p);
            if (kp != kq) out.push_back(cross(p, q));
        }
        poly.swap(out);
    };
    const auto onX = [](double x) {
        return [x](const Point3D &p, const Point3D &q) {
            const double t = (x - p.x) / (double(q.x) - p.x);
            return Point3D{static_cast<float>(x), static_cast<float>(p.y + t * (double(q.y) - p.y)), 0.0f};
        };
    };
    const auto onY = [](double y) {
        return [y](const Point3D &p, const Point3D &q) {
            const double t = (y - p.y) / (double(q.y) - p.y);
            return Point3D{static_cast<float>(p.x + t * (double(q.x) - p.x)), static_cast<float>(y), 0.0f};
        };
    };
    clip([&](const Point3D &p) { return p.x >= x0; }, onX(x0));
    clip([&](const Point3D &p) { return p.x <= x1; }, onX(x1));
    clip([&](const Point3D &p) { return p.y >= y0; }, onY(y0));
    clip([&](const Point3D &p) { return p.y <= y1; }, onY(y1));
    Overlap o;
    double a2 = 0.0, sx = 0.0, sy = 0.0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Point3D &p = poly[i], &q = poly[(i + 1) % poly.size()];
        const double c = double(p.x) * q.y - double(q.x) * p.y;
        a2 += c;
        sx += (double(p.x) + q.x) * c;
        sy += (double(p.y) + q.y) * c;
    }
    if (std::fabs(a2) <= 0.0) return o;
    o.area = std::fabs(a2) / 2.0;
    o.cx = sx / (3.0 * a2);
    o.cy = sy / (3.0 * a2);
    return o;
}

// The cells of every opening whose daylight is shot. A cell counts for the part of it that lies in
// the opening: it emits with that area from that part's centroid (a cell touched by the opening at
// a corner or an edge emits nothing), so the cells together have the opening's area. Every cell the
// opening covers takes part, whatever its coverage code: an opening narrower than a cell may hold
// no cell corner, and the sky patches do not pass an opening whose daylight is shot.
void addDaylight(std::vector<ShotEmitter> &out) {
    std::vector<Point3D> outline;
    for (int32_t h = 1; h <= NHole; ++h) {
        const int32_t f = Hole[h].ownN;
        if (f < 1 || f > NFace || !DaylightHoleShot(Hole[h])) continue;
        const FACE &face = Face[f];
        float sx, sy;
        if (!FaceCellSize(face, &sx, &sy) || face.offset < 0 ||
            face.offset + int64_t(face.columns) * face.rows > FaceMaskDim)
            continue;
        outline.clear();
        const HOLE &hole = Hole[h];
        for (int k = 1; k <= std::min<int>(hole.vertices[0], kHoleMaxVertices); ++k) {
            Point3D l;
            PtToLocal(&l, &WorldPointOrOrigin(hole.vertices[k]), &face.ucs);
            outline.push_back(Point3D{l.x, l.y, 0.0f});
        }
        if (outline.size() < 3) continue;
        const double left = double(face.limL) * CalcGridScale, top = double(face.limT) * CalcGridScale;
        // The rows and columns the opening's outline reaches.
        double u0 = outline[0].x, u1 = u0, v0 = outline[0].y, v1 = v0;
        for (const Point3D &p : outline) {
            u0 = std::min(u0, double(p.x));
            u1 = std::max(u1, double(p.x));
            v0 = std::min(v0, double(p.y));
            v1 = std::max(v1, double(p.y));
        }
        if (!(std::isfinite(u0) && std::isfinite(u1) && std::isfinite(v0) && std::isfinite(v1))) continue;
        const auto along = [](double lo, double origin, double step, int32_t n) {
            return static_cast<int32_t>(std::clamp(std::floor((lo - origin) / step) + 1.0, 1.0, double(n)));
        };
        const int32_t k0 = along(u0, left, sx, face.columns), k1 = along(u1, left, sx, face.columns);
        const int32_t r0 = along(v0, top, sy, face.rows), r1 = along(v1, top, sy, face.rows);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t k = k0; k <= k1; ++k) {
                const double x0 = left + double(sx) * (k - 1), y0 = top + double(sy) * (r - 1);
                const Overlap o = overlapWithRect(outline, x0, y0, x0 + sx, y0 + sy);
                if (!(o.area > 0.0)) continue;
                ShotEmitter e{kEmitHoleCell, h, TheShot};
                e.state.ELST = f;
                e.state.UCST = face.ucs;
                e.state.SUST = static_cast<float>(o.area);
                const Point3D local{static_cast<float>(o.cx), static_cast<float>(o.cy), 0.0f};
                PtToGlobal(&e.state.PTST, &local, &face.ucs);
                e.state.Dist4Elst = FLT_MAX;
                out.push_back(e);
            }
    }
}

// The body sampling of luminaire s at the body precision: half extents, step and weight.
void bodySampling(const SORG &s, ShotState *st) {
    const int p = std::clamp(Prec4Sorg[0], 0, 2);
    const float step = Step4Sorg[p];
    std::fill(std::begin(st->Num_4Sorg), std::end(st->Num_4Sorg), 0.0f);
    st->Mult4Sorg = 1.0f;
    st->Dist4Sorg = 0.0f;
    if (p < 1 || !(step > 0.0f)) return;
    const float half[3] = {std::fabs(s.lsizeX) * 0.5f, std::fabs(s.lsizeY) * 0.5f,
                           std::fabs(s.lsizeZ) * 0.5f};
    // A body that would need more samples than the bound is sampled at the coarser step that
    // spans it with the bound.
    float st0 = step;
    for (const float h : half)
        if (std::isfinite(h)) st0 = std::max(st0, h / float(kMaxBodySamplesPerSide));
    double count = 1.0;
    for (int a = 0; a < 3; ++a) {
        const float n = std::isfinite(half[a]) ? std::ceil(half[a] / st0) : 0.0f;
        st->Num_4Sorg[a] = n * st0;
        count *= 2.0 * n + 1.0;
    }
    st->Num_4Sorg[3] = st0;
    st->Mult4Sorg = static_cast<float>(1.0 / count);
    st->Dist4Sorg =
        kBodyNearFactor * std::sqrt(s.lsizeX * s.lsizeX + s.lsizeY * s.lsizeY + s.lsizeZ * s.lsizeZ);
}

void addLuminaires(std::vector<ShotEmitter> &out) {
    for (int32_t i = 1; i <= NSorg; ++i) {
        const SORG &s = Sorg[i];
        if (s.on == 0 || s.vis == 0) continue;
        ShotEmitter e{kEmitSorg, i, TheShot};
        e.state.ELST = 0;
        e.state.Dist4Elst = FLT_MAX;
        bodySampling(s, &e.state);
        e.state.UCST = s.Bucs;
        e.state.PTST = Point3D{s.Bucs.OX, s.Bucs.OY, s.Bucs.OZ};
        out.push_back(e);
        // The mirrored copies, each in the frame through its mirrored points.
        for (int32_t k = 1; k <= 3; ++k) {
            if (!SorgHasCopy(s, k)) continue;
            Point3D o;
            Sys3D frame;
            SorgCopyFrame(s, k, 1.0f, &o, &frame);
            ShotEmitter c = e;
            c.state.UCST = frame;
            c.state.PTST = o;
            out.push_back(c);
        }
    }
}

// The sports glare environment term from the last face of use 4.
float playingFieldVeil() {
    int32_t field = 0;
    for (int32_t f = 1; f <= NFace; ++f)
        if (Face[f].user == kUsePlayingField) field = f;
    if (field == 0) return 0.0f;
    const FACE &face = Face[field];
    CGDC sum{0, 0, 0};
    int32_t n = 0;
    const int64_t cells = static_cast<int64_t>(face.columns) * face.rows;
    if (face.columns > 0 && face.rows > 0 && face.offset >= 0 && face.offset + cells <= FaceMaskDim) {
        for (int64_t c = face.offset + 1; c <= face.offset + cells; ++c) {
            if (FaceMask[static_cast<std::size_t>(c)] != kCellFull) continue;
            const CGDC &a = Lux0[static_cast<std::size_t>(c)], &b = Lux1[static_cast<std::size_t>(c)];
            CGDCAccumulate(&sum, a.r + b.r, a.g + b.g, a.b + b.b);
            ++n;
        }
    }
    CGDC Em{0, 0, 0};
    if (n > 0) Em = CGDC{sum.r / float(n), sum.g / float(n), sum.b / float(n)};
    const CGDC colour = PaletteCGDC(face.colUP);
    const float Lve = kVeilShare * multLum * CGDCLuminance(colour.r, colour.g, colour.b) *
                      CGDCLuminance(Em.r, Em.g, Em.b) / Pi;
    const double p = std::pow(static_cast<double>(Lve), kVeilExponent);
    return p > 0.0 ? static_cast<float>(1.0 / p) : 0.0f;
}

} // namespace

void SorgCopyFrame(const SORG &s, int32_t k, Point3D *origin, Point3D *aim, Point3D *orientation) {
    const Point3D b0 = WorldPointOrOrigin(s.Bn0), b1 = WorldPointOrOrigin(s.Bn1),
                  b2 = WorldPointOrOrigin(s.Bn2);
    const float dx = b2.x - b0.x, dy = b2.y - b0.y;
    const Point3D o = SorgMirrorMoved(Point3D{s.Bucs.OX, s.Bucs.OY, s.Bucs.OZ}, k);
    *origin = o;
    *aim = SorgMirror(b1, k);
    if (SorgSymType == 0) {
        *orientation = SorgMirrorMoved(b2, k);
    } else if (k == 1) {
        *orientation = Point3D{o.x - dx, o.y + dy, o.z};
    } else if (k == 2) {
        *orientation = Point3D{o.x + dx, o.y - dy, o.z};
    } else {
        *orientation = Point3D{o.x - dx, o.y - dy, o.z};
    }
}

void SorgCopyFrame(const SORG &s, int32_t k, float g, Point3D *position, Sys3D *frame) {
    Point3D o, a1, a2;
    SorgCopyFrame(s, k, &o, &a1, &a2);
    const auto scaled = [g](const Point3D &p) { return Point3D{p.x * g, p.y * g, p.z * g}; };
    o = scaled(o);
    a1 = scaled(a1);
    a2 = scaled(a2);
    *position = o;
    SetInvUCS(frame, &o, &a1, &a2);
}

std::vector<ShotEmitter> DirectEmitters() {
    std::vector<ShotEmitter> out;
    if (SorgON[kSorgONSun] == kSourceOn && Sun.powSun > 0.0f) addSun(out);
    if (SorgON[kSorgONSky] == kSourceOn && Sun.powSky > 0.0f) addSky(out);
    if (SorgON[kSorgONDaylight] == kSourceOn && Sun.powSky > 0.0f) addDaylight(out);
    if (SorgON[kSorgONLuminaires] == kSourceOn) addLuminaires(out);
    return out;
}

int32_t CalDiretta(const ShotStage &stage) {
    for (std::vector<CGDC> *lux : {&Lux0, &Lux1, &Lux2})
        std::fill(lux->begin(), lux->end(), CGDC{0, 0, 0});
    std::fill(LuxU.begin(), LuxU.end(), LUXU{});
    for (int32_t k = 0; k <= NCamr && k <= kCamrMax; ++k) {
        Camr[static_cast<std::size_t>(k)].Lveil = 0.0f;
        Camr[static_cast<std::size_t>(k)].TI = 0.0f;
    }
    ELST = 0;
    std::memcpy(MLyer4calc, MLyer, sizeof MLyer4calc);
    // Whatever this pass adds is folded when the user keeps an unfinished direct component.
    TresholdOK = 1;
    if (CycleRawBatch(DirectEmitters(), stage) == 0) return 0;
    FaceMask[0] = kGridsDirect;
    NReflex = 1;
    RefillLux(1);
    LumVeloPLAY = playingFieldVeil();
    return 1;
}

int32_t CalDiretta() {
    return CalDiretta(ShotStage{});
}

void Direct_Reset() {
    LumVeloPLAY = 0.0f;
}
