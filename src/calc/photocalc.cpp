// Optic simulation by ray tracing: the traced rays, the tracing and the luminaire built from them.
#include "calc/photocalc.h"

#include "calc/intensity.h"
#include "calc/occlusion_detail.h"
#include "catalogue/sorgmgr.h"
#include "elementi/faces.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "input/regions.h"
#include "persist/undo.h"
#include "photometry/sorg.h"
#include "platform/localized.h"
#include "shell/alerts.h"
#include "shell/menus.h"
#include "shell/progdlg.h"
#include "support/progress.h"
#include "view/view.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

TracedRay **bpath = nullptr;

namespace {

constexpr double kFar = 1.0e6;                     // length of an emitted or reflected hop, cm
constexpr double kKeptEnd = 0.0005;                // an escaping hop keeps this part of its length
constexpr double kCdnFactor = 4.6566128752457e-08; // an object's cDN back to its fraction
constexpr double kDeg = 3.14159265358979323846 / 180.0;

void freePlanes(TracedRay **planes) {
    if (!planes) return;
    for (int c = 0; c < kRayPlanes; ++c)
        delete[] planes[c];
    delete[] planes;
}

// A zeroed set of blocks, or null when memory runs out (nothing left allocated).
TracedRay **allocatePlanes() {
    auto **planes = new (std::nothrow) TracedRay *[kRayPlanes]();
    if (!planes) return nullptr;
    for (int c = 0; c < kRayPlanes; ++c) {
        planes[c] = new (std::nothrow) TracedRay[kRayGammas]();
        if (!planes[c]) {
            freePlanes(planes);
            return nullptr;
        }
    }
    return planes;
}

bool finitePoint(const Point3D &p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The surfaces that take part, taken from the tables once per run: each one's plane, reflectance
// and outline in its plane's coordinates (laid out as the region code's polygons: the count, then
// the vertices).
class OpticSurfaces {
public:
    OpticSurfaces() {
        for (int32_t f = 1; f <= NFace; ++f) {
            const FACE &face = Face[f];
            if ((face.user & 0x20) == 0 || face.vis == 0) continue;
            const int n = std::min<int>(face.vertices[0], kFaceMaxVertices);
            const double rho = std::clamp(face.colDN, 0, 100) * 0.01;
            add(f, face.ucs, rho, n, [&](int k) { return face.vertices[k]; });
        }
        for (int32_t o = 1; o <= NObjt; ++o) {
            const OBJT &obj = Objt[o];
            if ((obj.user & 0x20) == 0 || obj.vis == 0) continue;
            const double rho = std::clamp(obj.cDN * kCdnFactor, 0.0, 1.0);
            const int32_t last = std::min(obj.mend, NMini);
            for (int32_t m = std::max(obj.mini, 1); m <= last; ++m) {
                const MINI &mf = Mini[m];
                add(NFace + m, mf.ucs, rho, MiniVertexCount(mf), [&](int k) { return MiniVertex(mf, k); });
            }
        }
    }

    // The surface that segment s-e meets nearest to s, other than element skip: its element
    // (0 when none), the point hit and the surface's unit normal and reflectance.
    int32_t Hit(const Point3D &s, const Point3D &e, int32_t skip, Point3D *hit, double normal[3],
                double *rho) const {
        const double sx = s.x, sy = s.y, sz = s.z, dx = double(e.x) - sx, dy = double(e.y) - sy,
                     dz = double(e.z) - sz;
        double best = 2.0; // the segment parameter of the nearest hit so far
        const Surface *found = nullptr;
        Point3D at{};
        for (const Surface &f : surfaces_) {
            if (f.element == skip) continue;
            const double ds = f.n[0] * sx + f.n[1] * sy + f.n[2] * sz + f.d;
            const double de = ds + f.n[0] * dx + f.n[1] * dy + f.n[2] * dz;
            if ((ds > 0.0 && de > 0.0) || (ds < 0.0 && de < 0.0) || ds == de) continue;
            const double t = ds / (ds - de);
            if (!(t >= 0.0 && t <= 1.0) || !(t < best)) continue;
            const Point3D x{float(sx + t * dx), float(sy + t * dy), float(sz + t * dz)};
            Point3D local;
            PtToLocal(&local, &x, &f.frame);
            if (!_PtInRgn3(&local, &outlines_[f.outline])) continue;
            best = t;
            found = &f;
            at = x;
        }
        if (!found) return 0;
        *hit = at;
        std::copy(found->n, found->n + 3, normal);
        *rho = found->rho;
        return found->element;
    }

    bool empty() const { return surfaces_.empty(); }

private:
    struct Surface {
        int32_t element;
        Sys3D frame;
        double n[3], d; // the plane n . p + d = 0, n of unit length
        double rho;
        std::size_t outline;
    };

    template <class Vertex> void add(int32_t element, const Sys3D &frame, double rho, int n, Vertex vertex) {
        if (n < 3) return;
        Surface s{element, frame, {frame.ZX, frame.ZY, frame.ZZ}, frame.ZD, rho, outlines_.size()};
        const double len = std::sqrt(s.n[0] * s.n[0] + s.n[1] * s.n[1] + s.n[2] * s.n[2]);
        if (!(len > 0.5 && len < 2.0) || !std::isfinite(s.d)) return; // no plane to reflect on
        for (double &c : s.n)
            c /= len;
        s.d /= len;
        outlines_.push_back(Point3D{float(n), float(n), float(n)});
        for (int k = 1; k <= n; ++k) {
            Point3D l;
            PtToLocal(&l, &WorldPointOrOrigin(vertex(k)), &frame);
            outlines_.push_back(Point3D{l.x, l.y, 0.0f});
        }
        surfaces_.push_back(s);
    }

    std::vector<Surface> surfaces_;
    std::vector<Point3D> outlines_;
};

int32_t cycle(TracedRay *r, const OpticSurfaces &surfaces) {
    if (r->n < 0 || r->n >= kRayHops - 1 || surfaces.empty()) return 0;
    TracedHop &last = r->hop[r->n];
    Point3D h;
    double n[3], rho = 0.0;
    const int32_t e = surfaces.Hit(last.start, last.end, last.from, &h, n, &rho);
    if (e <= 0) return 0;
    // The mirror image of the incoming direction in the surface's plane.
    double d[3] = {double(last.end.x) - last.start.x, double(last.end.y) - last.start.y,
                   double(last.end.z) - last.start.z};
    const double dn = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
    for (int k = 0; k < 3; ++k)
        d[k] -= 2.0 * dn * n[k];
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return 0;
    TracedHop &next = r->hop[++r->n];
    next.start = h;
    next.end = Point3D{float(h.x + kFar * d[0] / len), float(h.y + kFar * d[1] / len),
                       float(h.z + kFar * d[2] / len)};
    next.from = e;
    r->intensity = static_cast<float>(r->intensity * rho);
    return e;
}

// Traces record r from lamp point l towards end with the lamp's intensity there times scale.
void traceRay(TracedRay &r, const SORG &lamp, const Point3D &l, const Point3D &end,
              const OpticSurfaces &surfaces) {
    r = TracedRay{};
    r.hop[0].start = l;
    r.hop[0].end = end;
    r.hop[0].from = 0;
    const Point3D zero{0.0f, 0.0f, 0.0f};
    const float i = CalcIntensity(&lamp, &l, &end, &lamp.Bucs, &zero);
    r.intensity = std::isfinite(i) && i > 0.0f ? i : 0.0f;
    while (cycle(&r, surfaces) > 0) {
    }
    TracedHop &last = r.hop[r.n];
    last.end = Point3D{float(last.start.x + kKeptEnd * (double(last.end.x) - last.start.x)),
                       float(last.start.y + kKeptEnd * (double(last.end.y) - last.start.y)),
                       float(last.start.z + kKeptEnd * (double(last.end.z) - last.start.z))};
}

// The divisor that turns a ray's candela into candela per 1000 lamp lumens of record s; 0 when the
// record's lamp data give none.
double klmDivisor(const SORG &s) {
    const double k = double(s.manut) * double(s.Lnum) * 0.001 * double(s.lumen);
    return std::isfinite(k) && k > 0.0 ? k : 0.0;
}

// The strings key of why luminaire 1 cannot be the source of the simulation, or null when it can.
const char *sourceFault() {
    const SORG &lamp = Sorg[1];
    const Sys3D &f = lamp.Bucs;
    const Point3D origin{f.OX, f.OY, f.OZ}, x{f.XX, f.XY, f.XZ}, y{f.YX, f.YY, f.YZ}, z{f.ZX, f.ZY, f.ZZ};
    for (const Point3D &p : {origin, x, y, z})
        if (!finitePoint(p) || std::fabs(p.x) > 1e7f || std::fabs(p.y) > 1e7f || std::fabs(p.z) > 1e7f)
            return "OpticBadFrame";
    for (const Point3D &a : {x, y, z}) {
        const double len = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
        if (len < 0.5 || len > 2.0) return "OpticBadFrame";
    }
    if (!Sorg_CheckPhotometry(&lamp) || !(lamp.manut > 0.0f) || klmDivisor(lamp) <= 0.0)
        return "OpticBadLamp";
    return nullptr;
}

} // namespace

int32_t BPath_Allocate() {
    BPath_Free();
    bpath = allocatePlanes();
    return bpath ? 1 : 0;
}

void BPath_Free() {
    freePlanes(bpath);
    bpath = nullptr;
}

int32_t CycleRay(TracedRay *r) {
    if (!r) return 0;
    return cycle(r, OpticSurfaces());
}

OpticStatus PhotoCalc_Trace(Progress &progress, const char **refusal) {
    if (NSorg < 1) return OpticStatus::kNoLuminaire;
    if (const char *fault = sourceFault()) {
        if (refusal) *refusal = fault;
        return OpticStatus::kRefused;
    }
    TracedRay **planes = allocatePlanes();
    if (!planes) {
        BPath_Free();
        return OpticStatus::kNoMemory;
    }
    const SORG &lamp = Sorg[1];
    const Point3D l{lamp.Bucs.OX, lamp.Bucs.OY, lamp.Bucs.OZ};
    const OpticSurfaces surfaces;
    constexpr double kRays = kRayPlanes * (kRayGammas - 2) + 2;
    int done = 0;
    const auto step = [&] {
        progress.setFraction(++done / kRays);
        return progress.cancelRequested();
    };
    bool cancelled = false;
    for (int c = 0; c < kRayPlanes && !cancelled; ++c) {
        const double cc = std::cos(10.0 * c * kDeg), sc = std::sin(10.0 * c * kDeg);
        for (int g = 1; g < kRayGammas - 1 && !cancelled; ++g) {
            const double sg = std::sin(g * kDeg), cg = std::cos(g * kDeg);
            const Point3D end{float(l.x + kFar * sg * cc), float(l.y + kFar * sg * sc),
                              float(l.z - kFar * cg)};
            traceRay(planes[c][g], lamp, l, end, surfaces);
            cancelled = step();
        }
    }
    if (!cancelled) {
        // The two polar rays, traced once in plane 0: straight down, and up (the plane-0 frame's
        // point (-1e6, 1, 1), a hair off the vertical); then shared by every plane. Like every other
        // ray they carry the lamp's full intensity in their direction: the table holds intensities,
        // so a bare lamp gives its own table back at gamma 0 and 180 as well.
        traceRay(planes[0][0], lamp, l, Point3D{l.x, l.y, float(l.z - kFar)}, surfaces);
        traceRay(planes[0][kRayGammas - 1], lamp, l, Point3D{l.x + 1.0f, l.y - 1.0f, float(l.z + kFar)},
                 surfaces);
        cancelled = step() || step();
        for (int c = 1; c < kRayPlanes; ++c) {
            planes[c][0] = planes[0][0];
            planes[c][kRayGammas - 1] = planes[0][kRayGammas - 1];
        }
    }
    if (cancelled) {
        freePlanes(planes);
        return OpticStatus::kCancelled;
    }
    BPath_Free();
    bpath = planes;
    return OpticStatus::kDone;
}

int32_t PhotoCalc_Start() {
    if (NSorg < 1) return 1;
    if (const char *fault = sourceFault()) { // refused before the progress window opens
        StopAlertKey(fault);
        return 1;
    }
    const char *refusal = nullptr;
    OpticStatus status;
    {
        ProgDlgProgress progress(platform::localizedString("OpticTitle"));
        status = PhotoCalc_Trace(progress, &refusal);
        progress.finish("", false);
    }
    switch (status) {
    case OpticStatus::kDone:
        break;
    case OpticStatus::kRefused:
        StopAlertKey(refusal);
        return 1;
    case OpticStatus::kNoMemory:
        SetMenus();
        return 0;
    case OpticStatus::kNoLuminaire:
    case OpticStatus::kCancelled:
        return 1;
    }
    SysBeep();
    FileToSave(1);
    SetMenus();
    return PhotoCalc_Fill();
}

bool PhotoCalc_Cell(const Point3D &v, int32_t *ci, int32_t *gi, float *exitC, float *exitGamma) {
    const double x = v.x, y = v.y, z = v.z;
    const double len = std::sqrt(x * x + y * y + z * z);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    double c = 0.0, gamma = z > 0.0 ? 180.0 : 0.0;
    if (x != 0.0 || y != 0.0) {
        c = std::atan2(y, x) / kDeg;
        if (c < 0.0) c += 360.0;
        gamma = 180.0 - std::acos(std::clamp(z / len, -1.0, 1.0)) / kDeg;
    }
    *exitC = static_cast<float>(c);
    *exitGamma = static_cast<float>(gamma);
    *gi = std::clamp(static_cast<int32_t>(gamma + 0.5), 0, kRayGammas - 1);
    // The nearest C-plane: plane i collects C from 10 i - 5 up to 10 i + 5 degrees, as the gamma
    // index takes the nearest whole degree. (Bins from 10 i - 0.5 to 10 i + 9.5 would turn every
    // reflected ray by up to half a plane towards higher C.)
    *ci = static_cast<int32_t>(c * 0.1 + 0.5) % kRayPlanes;
    if (*gi == 0 || *gi == kRayGammas - 1) *ci = 0; // the poles: one direction whatever the plane
    return true;
}

void PhotoCalc_Assign(int32_t c, int32_t g, int32_t ci, int32_t gi) {
    if (!bpath || c < 0 || c >= kRayPlanes || g < 0 || g >= kRayGammas || ci < 0 || ci >= kCandPlanes ||
        gi < 0 || gi >= kCandGammas)
        return;
    float *row = Sorg_Row(&Sorg[0], ci);
    const double k = klmDivisor(Sorg[0]);
    if (!row || k <= 0.0) return;
    const double v = row[gi] + bpath[c][g].intensity / k;
    if (std::isfinite(v)) row[gi] = static_cast<float>(std::min(v, kSorgMaxIntensity));
}

int32_t PhotoCalc_Fill() {
    if (!bpath) return 0;
    if (NSorg < 1 || sourceFault() != nullptr) {
        StopAlertKey(NSorg < 1 ? "OpticNoLamp" : "OpticBadLamp");
        return 0;
    }
    if (!Sorg_Row(&Sorg[0], 0) && !Sorg_Init(&Sorg[0])) return 0;
    SorgToSorg(&Sorg[1], &Sorg[0], kSorgAll);
    SORG &s = Sorg[0];
    s.model[sizeof s.model - 1] = '\0';
    s.model[std::min<std::size_t>(std::strlen(s.model), 60)] = '\0';
    std::strcat(s.model, "***");
    for (int c = 0; c < kCandPlanes; ++c)
        std::fill_n(Sorg_Row(&s, c), kCandGammas, 0.0f);

    const auto collect = [](int32_t c, int32_t g) {
        TracedRay &r = bpath[c][g];
        const int n = std::clamp(r.n, 0, kRayHops - 1);
        const TracedHop &h = r.hop[n];
        const Point3D v{h.end.x - h.start.x, h.end.y - h.start.y, h.end.z - h.start.z};
        int32_t ci = 0, gi = 0;
        if (PhotoCalc_Cell(v, &ci, &gi, &r.exitC, &r.exitGamma)) PhotoCalc_Assign(c, g, ci, gi);
    };
    for (int c = 0; c < kRayPlanes; ++c)
        for (int g = 1; g < kRayGammas - 1; ++g)
            collect(c, g);
    collect(0, 0);
    collect(0, kRayGammas - 1);
    const float *plane0 = Sorg_Row(&s, 0);
    for (int c = 1; c < kCandPlanes; ++c) {
        Sorg_Row(&s, c)[0] = plane0[0];
        Sorg_Row(&s, c)[kCandGammas - 1] = plane0[kCandGammas - 1];
    }

    SorgMgr();
    DrawView(View, 1);
    return 1;
}

int32_t PhotoCalc_ViewRay() {
    return 0;
}
