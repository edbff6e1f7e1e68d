// The tunnel model builder (see tbuild.h).
#include "tunnel/tbuild.h"

#include "catalogue/photoviews.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/maincam.h"
#include "elementi/objects.h"
#include "elementi/objt_build.h"
#include "elementi/plines.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "fGraf3D/3dSystems.h"
#include "input/rgnhandles.h"
#include "photometry/catalogue.h"
#include "platform/palette.h"
#include "shell/globals.h"
#include "shell/layers.h"
#include "shell/menus.h"
#include "support/colour.h"
#include "support/numeric.h"
#include "support/strings.h"
#include "wizards/lattice.h"
#include "wizards/roadgrid.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

int32_t TsorCol[kTunnelColours] = {};

namespace tunnel {
SORG tSorg{};
} // namespace tunnel

using tunnel::tSorg;

namespace {

constexpr int32_t kRows = 9;
constexpr double kObserverBack = 6000; // lane observers stand 60 m before the portal
constexpr float kObserverEye = 150;
constexpr double kTransitionObserverBack = 8600;

int32_t paletteIndexOf(const CGDC &c) {
    return platform::nearestPaletteIndex(PaletR, 256, CGDC2RGB(c));
}

double cm(float metres) {
    return 100.0 * static_cast<double>(metres);
}

bool finiteAll(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(),
                       [](float v) { return std::isfinite(v) && std::fabs(v) <= 1.0e6f; });
}

// Road section width W, cm.
double roadWidth(const TunnelDef &t) {
    return cm(t.walkLeft) + cm(t.walkRight) + t.lanes * cm(t.laneWidth) + cm(t.emergencyLeft) +
           cm(t.emergencyRight);
}

// The sections built: 0 alone with the permanent-only setting, else 0..stepCount.
int32_t lastSection(const TunnelDef &t) {
    return t.permanentOnly != 0 ? 0 : t.stepCount;
}

// Start of section s (its xEnd of the next section, the portal for the first), m from the portal.
float sectionStart(const TunnelDef &t, int32_t s) {
    return s >= t.stepCount ? 0.0f : t.steps[s + 1].xEnd;
}

// The vault's geometry: half-height of the ellipse at the road edge and the polar angle of the
// road edge; with a whitened zone, the angle of its top.
struct VaultAngles {
    double h1 = 0, alpha1 = 0, alpha2 = 0;
};

// False when the road does not fit inside the ellipse or the whitened zone's top lies outside it
// (the square roots would be of negative numbers).
bool vaultAngles(const TunnelDef &t, VaultAngles *out) {
    const double Rx = cm(t.height);
    const double Ry = 50.0 * static_cast<double>(t.width);
    const double a = 0.5 * roadWidth(t);
    const double q1 = 1.0 - (a * a) / (Ry * Ry);
    if (!(q1 > 0)) return false;
    VaultAngles v;
    v.h1 = Rx * std::sqrt(q1);
    v.alpha1 = rad2gra(static_cast<float>(std::atan2(a, v.h1)));
    if (t.whiteWallHeight > 0) {
        const double d = cm(t.whiteWallHeight) - v.h1;
        const double q2 = 1.0 - (d * d) / (Rx * Rx);
        if (!(q2 > 0)) return false;
        const double h2 = Ry * std::sqrt(q2);
        v.alpha2 = rad2gra(static_cast<float>(std::atan2(h2, d)));
        if (!(180.0 - v.alpha2 - v.alpha1 > 0)) return false;
    }
    *out = v;
    return true;
}

// The range of luminaire positions of section s, cm in the model frame.
void sectionRange(const TunnelDef &t, int32_t s, float *xStart, float *xEnd) {
    const double halfL = 0.5 * cm(t.length);
    const TunnelStep &st = t.steps[s];
    if (s == 0) {
        const auto k =
            static_cast<int32_t>(0.5 * static_cast<double>(t.length) / static_cast<double>(st.spacing));
        *xStart = static_cast<float>(-cm(st.spacing) * k);
        *xEnd = static_cast<float>(cm(st.spacing) * k);
        return;
    }
    *xEnd = static_cast<float>(cm(st.xEnd - st.spacing + t.reinfOffsetX) - halfL);
    *xStart = s == t.stepCount ? static_cast<float>(-halfL)
                               : static_cast<float>(cm(sectionStart(t, s) + t.reinfOffsetX) - halfL);
}

int32_t cameraLayer() {
    return NLyer >= 4 ? 4 : 0;
}

void setOrigin(Sys3D *ucs, const Point3D &o) {
    ucs->OX = o.x;
    ucs->OY = o.y;
    ucs->OZ = o.z;
    UcsAllign(ucs);
}

Point3D centroid(const uint16_t *vertices) {
    double x = 0, y = 0, z = 0;
    const int n = vertices[0];
    for (int k = 1; k <= n; ++k) {
        const Point3D &p = PtWd[vertices[k]];
        x += p.x, y += p.y, z += p.z;
    }
    return Point3D{static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n)};
}

// A face copied from the template with the given vertices, its plane frame on the first three
// and its origin at the centroid.
FACE &newFace(std::initializer_list<int32_t> vertices) {
    ++NFace;
    FACE &f = Face[NFace];
    FaceToFace(&Face[0], &f, 1);
    f.vertices[0] = static_cast<uint16_t>(vertices.size());
    int k = 1;
    for (int32_t v : vertices)
        f.vertices[k++] = static_cast<uint16_t>(v);
    f.holes[0] = 0;
    f.vis = 1;
    SetLocUCS(&f.ucs, &PtWd[f.vertices[1]], &PtWd[f.vertices[2]], &PtWd[f.vertices[3]]);
    setOrigin(&f.ucs, centroid(f.vertices));
    f.rgn = NewRgnHandle();
    return f;
}

// A hole of face `owner` copied from the template.
void newHole(int32_t owner, int32_t colour, std::initializer_list<int32_t> vertices) {
    ++NHole;
    HOLE &h = Hole[NHole];
    HoleToHole(&Hole[0], &h, 1);
    h.ownT = 1;
    h.ownN = owner;
    h.col = colour;
    h.vertices[0] = static_cast<uint16_t>(vertices.size());
    int k = 1;
    for (int32_t v : vertices)
        h.vertices[k++] = static_cast<uint16_t>(v);
    h.rgn = NewRgnHandle();
    FACE &f = Face[owner];
    f.holes[++f.holes[0]] = static_cast<uint16_t>(NHole);
}

// The vaulted section: one arc over the road, or two whitened wall arcs and the vault.
void buildVault(const TunnelDef &t, const VaultAngles &v) {
    const auto L = static_cast<float>(cm(t.length));
    const Point3D pts[3] = {{-L / 2, 0, 0}, {-L / 2, 0, -100}, {-L / 2, 100, 0}};
    OBJT o{};
    o.user = 0;
    o.layer = NLyer > 2 ? 2 : 0;
    o.vis = 1;
    o.type = kObjtBarrel;
    o.flags = 0;
    o.sizeZ = L;
    o.Rx = static_cast<float>(cm(t.height));
    o.Ry = 50.0f * t.width;
    o.Rd = 2;
    o.g0 = 100;
    o.g1 = 50;
    const auto a1 = static_cast<float>(v.alpha1);
    const auto a2 = static_cast<float>(v.alpha2);
    if (t.whiteWallHeight > 0) {
        o.layer = NLyer > 1 ? 1 : 0;
        o.cUP = o.cDN = paletteIndexOf(t.wallColour);
        o.Rz = a1;
        o.Axy = 180 - a2 - a1;
        (void)BuildObjt_cylin(o, pts);
        o.Rz = 180 + a2;
        (void)BuildObjt_cylin(o, pts);
        o.Rz = 180 - a2;
        o.Axy = 2 * a2;
    } else {
        o.Rz = a1;
        o.Axy = 2 * (180 - a1);
    }
    o.cUP = o.cDN = paletteIndexOf(t.vaultColour);
    (void)BuildObjt_cylin(o, pts);
    if (NObjt < 1 || NMini < 1) return;
    // The arcs are built centred on the road level; lift them so that they start on the road edges.
    const MINI &first = Mini[Objt[1].mini];
    const Point3D lift{0, 0, -PtWd[first.n1].z};
    for (int32_t i = NObjt; i >= 1; --i)
        (void)MoveObjt(i, &lift);
}

// The rectangular section: two walls (with their whitened panels) and the ceiling.
OSErr buildBox(const TunnelDef &t) {
    const bool white = t.whiteWallHeight > 0;
    if (SetPointHSize(NPunt + 13) != noErr || Face.Resize(NFace + 4) != noErr ||
        (white && Hole.Resize(NHole + 3) != noErr))
        return kTunnelNoMemory;
    const auto L = static_cast<float>(cm(t.length));
    const auto H = static_cast<float>(cm(t.height));
    const auto W = static_cast<float>(roadWidth(t));
    const Point3D base[4] = {{-L / 2, W / 2, 0}, {L / 2, W / 2, 0}, {L / 2, -W / 2, 0}, {-L / 2, -W / 2, 0}};
    int32_t p[13] = {};
    for (int k = 0; k < 4; ++k)
        p[k + 1] = AppendPt3D(base[k]);
    for (int k = 0; k < 4; ++k)
        p[k + 5] = AppendPt3D(Point3D{base[k].x, base[k].y, H});
    if (white)
        for (int k = 0; k < 4; ++k)
            p[k + 9] = AppendPt3D(Point3D{base[k].x, base[k].y, static_cast<float>(cm(t.whiteWallHeight))});
    const int32_t vault = paletteIndexOf(t.vaultColour);
    const int32_t wallHole = -paletteIndexOf(t.wallColour);

    FACE &left = newFace({p[1], p[2], p[6], p[5]});
    ChooseGrid(L, H, 0, t.standard, 0, &left);
    left.grid1 = static_cast<int32_t>(static_cast<float>(left.grid0) * 0.5f);
    left.user = 0;
    left.colUP = left.colDN = vault;
    left.layer = NLyer > 2 ? 1 : 0;
    const int32_t leftN = NFace;
    if (white) newHole(leftN, wallHole, {p[1], p[2], p[10], p[9]});

    FACE &right = newFace({p[3], p[4], p[8], p[7]});
    right.grid0 = Face[leftN].grid0;
    right.grid1 = Face[leftN].grid1;
    right.colUP = Face[leftN].colUP;
    right.colDN = Face[leftN].colDN;
    right.layer = Face[leftN].layer;
    right.user = 0;
    if (white) newHole(NFace, wallHole, {p[3], p[4], p[12], p[11]});

    FACE &ceiling = newFace({p[5], p[6], p[7], p[8]});
    ChooseGrid(L, W, 0, t.standard, t.lanes, &ceiling);
    ceiling.grid1 = static_cast<int32_t>(static_cast<float>(ceiling.grid0) * 0.5f);
    ceiling.user = 0;
    ceiling.colUP = ceiling.colDN = vault;
    ceiling.layer = NLyer >= 4 ? 2 : 0;
    return noErr;
}

// Without a road standard (0, the square grid) ChooseGrid sizes the cells by the face's longest
// side: along a tunnel of a few hundred metres that is a cell of 20 m or more, a single row across
// the whole carriageway, with no road axis, no lanes and no luminance profile along the tunnel to
// speak of. The road then takes square cells of a third of a lane (down to whole 10 cm, at least
// 10 cm), halved at the high grid resolution; the road standards keep their own grids.
void fitRoadGridToLanes(const TunnelDef &t, FACE *road) {
    if (t.standard >= 1) return;
    const int32_t step = std::max<int32_t>(10, 10 * static_cast<int32_t>(cm(t.laneWidth) / 30));
    if (step >= road->grid0) return;
    road->grid0 = step;
    road->grid1 = std::max<int32_t>(1, step / 2);
}

// The road face with its sidewalk panels, and the measurement plane 10 cm above it.
OSErr buildRoad(const TunnelDef &t) {
    const int k = (t.walkLeft > 0) + (t.walkRight > 0);
    if (SetPointHSize(NPunt + 13) != noErr || Face.Resize(NFace + 2) != noErr ||
        (k != 0 && Hole.Resize(NHole + k + 1) != noErr))
        return kTunnelNoMemory;
    const auto L = static_cast<float>(cm(t.length));
    const auto W = static_cast<float>(roadWidth(t));
    const int32_t r1 = AppendPt3D(Point3D{-L / 2, -W / 2, 0});
    const int32_t r2 = AppendPt3D(Point3D{L / 2, -W / 2, 0});
    const int32_t r3 = AppendPt3D(Point3D{L / 2, W / 2, 0});
    const int32_t r4 = AppendPt3D(Point3D{-L / 2, W / 2, 0});
    int32_t rightIn[2] = {}, leftIn[2] = {};
    if (t.walkRight > 0) {
        const auto y = static_cast<float>(-0.5 * W + cm(t.walkRight));
        rightIn[0] = AppendPt3D(Point3D{-L / 2, y, 0});
        rightIn[1] = AppendPt3D(Point3D{L / 2, y, 0});
    }
    if (t.walkLeft > 0) {
        const auto y = static_cast<float>(0.5 * W - cm(t.walkLeft));
        leftIn[0] = AppendPt3D(Point3D{L / 2, y, 0});
        leftIn[1] = AppendPt3D(Point3D{-L / 2, y, 0});
    }
    FACE &road = newFace({r1, r2, r3, r4});
    ChooseGrid(L, static_cast<float>(t.lanes * cm(t.laneWidth)), 0, t.standard, t.lanes, &road);
    fitRoadGridToLanes(t, &road);
    road.user = t.pavement == 0 ? 8 : 16;
    road.colUP = road.colDN = blackPalCol;
    road.laneW = static_cast<float>(cm(t.laneWidth));
    road.laneN = t.lanes;
    road.walkL = static_cast<float>(cm(t.walkLeft));
    road.walkR = static_cast<float>(cm(t.walkRight));
    road.qo = t.q0;
    road.layer = 1;
    const int32_t roadN = NFace;
    const int32_t walkColour = -paletteIndexOf(t.vaultColour);
    if (t.walkRight > 0) newHole(roadN, walkColour, {r1, r2, rightIn[1], rightIn[0]});
    if (t.walkLeft > 0) newHole(roadN, walkColour, {r3, r4, leftIn[1], leftIn[0]});
    if (DuplicateFace(roadN, Point3D{0, 0, 10}) == kFaceOpDone && NFace > roadN) {
        FACE &plane = Face[NFace];
        plane.user = 1;
        for (int h = 1; h <= plane.holes[0]; ++h)
            Hole[plane.holes[h]].col = 0;
    }
    return noErr;
}

// A bar across the road at the end of every reinforcement section with a post at the axis.
OSErr buildMarkers(const TunnelDef &t) {
    const int32_t S = t.stepCount;
    if (SetPointHSize(NPunt + 1 + 4 * S) != noErr || Plin.Resize(NPlin + S + 1) != noErr)
        return kTunnelNoMemory;
    const auto W = static_cast<float>(roadWidth(t));
    const auto H = static_cast<float>(cm(t.height));
    for (int32_t s = 1; s <= S; ++s) {
        const auto x = static_cast<float>(cm(t.steps[s].xEnd) - 0.5 * cm(t.length));
        const int32_t a = AppendPt3D(Point3D{x, -W / 2, 1});
        const int32_t b = AppendPt3D(Point3D{x, 0, 1});
        const int32_t c = AppendPt3D(Point3D{x, 0, H});
        const int32_t d = AppendPt3D(Point3D{x, W / 2, 1});
        ++NPlin;
        PLIN &p = Plin[NPlin];
        PlinToPlin(&Plin[0], &p);
        p.vis = 1;
        p.layer = NLyer >= 6 ? 6 : 1;
        p.thick = 1;
        p.type = 0;
        p.col = Tunnel_SectionColour(s);
        const int32_t v[5] = {a, b, c, b, d};
        p.vertices[0] = 5;
        for (int k = 0; k < 5; ++k)
            p.vertices[k + 1] = static_cast<uint16_t>(v[k]);
        p.rgn = NewRgnHandle();
    }
    return noErr;
}

// The first layer of the section layers, appending "0".."S" when there are too few layers.
int32_t sectionLayers(const TunnelDef &t) {
    if (t.permanentOnly != 0) return 4;
    const int32_t S = t.stepCount;
    int32_t base = NLyer >= 4 ? 4 : 1;
    if (NLyer < S + 4 && NLyer + S + 1 <= kMaxLayers) {
        base = NLyer;
        for (int32_t s = 0; s <= S; ++s) {
            char name[64] = {}; // every byte is copied into the layer's name (and its file)
            std::snprintf(name, sizeof name, "%ld", static_cast<long>(s));
            std::memcpy(LyerName[NLyer], name, sizeof name);
            SetLayerBit(NLyer, true);
            ++NLyer;
        }
        ClearLayerMenu();
        BuildLayerMenu();
    }
    return base;
}

void buildLuminaires(const TunnelDef &t, const TunnelSorgLoader &load) {
    const int32_t base = sectionLayers(t);
    for (int32_t s = 0; s <= lastSection(t); ++s) {
        if (tSorg.CAND == 0 && Sorg_Init(&tSorg) == 0) return;
        if (!load(s, &tSorg)) continue;
        tSorg.on = 1;
        tSorg.vis = 1;
        tSorg.layer = base + s;
        tSorg.manut = t.maintenance;
        tSorg.Bc0 = whitePalCol;
        tSorg.Bc1 = t.permanentOnly != 0 ? redPalCol : Tunnel_SectionColour(s) - 1;
        float xStart = 0, xEnd = 0;
        sectionRange(t, s, &xStart, &xEnd);
        (void)Tunnel_BuildSorgRinf(static_cast<int16_t>(s), xStart, xEnd,
                                   static_cast<float>(cm(t.steps[s].spacing)));
    }
}

void addCamera(const Point3D &eye) {
    const int32_t n = AppendPt3D(eye);
    if (n == 0) return;
    ++NCamr;
    CAMR &c = Camr[static_cast<std::size_t>(NCamr)];
    c.eye = n;
    c.layer = cameraLayer();
    c.vis = 1;
    if (c.ucs.XX == 0 && c.ucs.YY == 0 && c.ucs.ZZ == 0) c.ucs = Sys3D{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    setOrigin(&c.ucs, eye);
    c.rgn = NewRgnHandle();
}

// One observer per lane (at most six) 60 m before the portal; then, while fewer than four, the
// observers before the first luminaire, the last of the threshold zone and the last of the
// transition zone.
void buildCameras(const TunnelDef &t) {
    for (int32_t i = 1; i <= NCamr; ++i) {
        DisposeRgnHandle(Camr[static_cast<std::size_t>(i)].rgn);
        Camr[static_cast<std::size_t>(i)].rgn = 0;
    }
    NCamr = 0;
    const int32_t c = std::min<int32_t>(t.lanes, kCamrMax);
    const double halfL = 0.5 * cm(t.length);
    if (SetPointHSize(NPunt + c) == noErr) {
        const double wl = cm(t.laneWidth);
        double y = t.lanes > 1 ? -0.5 * (t.lanes - 1) * wl : 0.0;
        for (int32_t i = 1; i <= c; ++i, y += wl)
            addCamera(
                Point3D{static_cast<float>(-halfL - kObserverBack), static_cast<float>(y), kObserverEye});
    }
    if (t.permanentOnly != 0 || NCamr >= 4) return;
    float hmax = 0;
    for (int32_t s = 0; s <= t.stepCount; ++s)
        for (int32_t j = 0; j < kRows; ++j)
            if (t.steps[s].rowOn[j] != 0) hmax = std::max(hmax, t.rows[j].z);
    const double d = 100.0 * (static_cast<double>(hmax) - 1.5) / std::tan(gra2rad(20.0f));
    // Distances are compared from the portal: the luminaires' x counts from the tunnel centre.
    float xa = FLT_MAX;
    double ub = 0, uc = 0;
    const double sd = cm(t.stoppingDistance);
    const double tr = cm(t.stoppingDistance + t.transitionLength);
    for (int32_t i = 1; i <= NSorg; ++i) {
        const float x = PtWd[static_cast<std::size_t>(Sorg[i].Bn0)].x;
        xa = std::min(xa, x);
        const double u = static_cast<double>(x) + halfL;
        if (u > ub && u < sd) ub = u;
        if (u > uc && u < tr) uc = u;
    }
    if (xa == FLT_MAX) return;
    const double eyes[3] = {static_cast<double>(xa) - d, ub - halfL - d,
                            uc - halfL - kTransitionObserverBack};
    for (double x : eyes) {
        if (NCamr >= kCamrMax || SetPointHSize(NPunt + 1) != noErr) break;
        addCamera(Point3D{static_cast<float>(x), 0, kObserverEye});
    }
}

// The section's catalogue name, up to its terminating zero or the field's end.
std::string catalogueOf(const TunnelStep &st) {
    return std::string(st.catalogue, strnlen(st.catalogue, sizeof st.catalogue));
}

// Why section s gets no luminaires: the same words for the build, OK and the optimiser.
std::string noLuminaire(int32_t s) {
    const TunnelStep &st = TDEF.steps[s];
    return "section " + std::to_string(s) + " has no usable luminaire (catalogue \"" + catalogueOf(st) +
           "\", row " + std::to_string(st.row) + ")";
}

bool defaultLoad(int32_t s, SORG *into) {
    return Tunnel_LoadSectionSorg(s, into, nullptr);
}

// Turns p about F's Z axis to the polar angle `angle` (set) or by it (added).
void turnAbout(const Sys3D &F, Point3D *p, double angle, bool add) {
    Point3D local{};
    PtToLocal(&local, p, &F);
    const double r = std::hypot(static_cast<double>(local.x), static_cast<double>(local.y));
    const double a =
        add ? angle + std::atan2(static_cast<double>(local.y), static_cast<double>(local.x)) : angle;
    local.x = static_cast<float>(r * std::cos(a));
    local.y = static_cast<float>(r * std::sin(a));
    PtToGlobal(p, &local, &F);
}

void placeLuminaire(const TunnelStep &st, const Point3D &row, float x) {
    Point3D p[3] = {{x, static_cast<float>(cm(row.y)), static_cast<float>(cm(row.z))},
                    {x, static_cast<float>(cm(row.y)), 0},
                    {x - 50, static_cast<float>(cm(row.y)), static_cast<float>(cm(row.z))}};
    if (st.azimuth != 0) {
        Sys3D F{};
        SetInvUCS(&F, &p[0], &p[1], &p[2]);
        const double az = gra2rad(row.y > 0 ? -st.azimuth : st.azimuth);
        for (Point3D &q : p)
            turnAbout(F, &q, az, false);
    }
    if (st.tilt != 0) {
        Sys3D F{};
        SetLocUCS(&F, &p[0], &p[1], &p[2]);
        for (Point3D &q : p)
            turnAbout(F, &q, gra2rad(st.tilt), true);
    }
    (void)BuildSorg(tSorg, p); // a refused luminaire is left out
}

// Walks the luminaire positions of section `section` of t, one every sp cm from xStart to xEnd in
// every row the section uses (staggered rows for the permanent lighting), calling at(row, x) for
// each luminaire placed: the positions Tunnel_BuildSorgRinf places and Tunnel_CountLuminaires
// counts. Nothing when sp is not a positive number or the range is not finite.
template <class At>
void walkSection(const TunnelDef &t, int16_t section, float xStart, float xEnd, float sp, At at) {
    if (section < 0 || section >= kTunnelSteps) return;
    if (!(sp > 0) || !std::isfinite(sp) || !std::isfinite(xStart) || !std::isfinite(xEnd)) return;
    if (t.permanentOnly != 0) {
        xStart -= 2 * sp;
        xEnd += 2 * sp;
    }
    if ((static_cast<double>(xEnd) - xStart) / sp > kTunnelMaxPerRow) return;
    const TunnelStep &st = t.steps[section];
    const bool stagger = section == 0 && t.permanentLayout == 1 && st.rowsUsed > 1;
    bool skip = false;
    for (int32_t j = 0; j < kRows; ++j) {
        if (st.rowOn[j] == 0) continue;
        float x = xStart - sp;
        // Positions accumulate in single precision; the count bounds a step lost in rounding.
        for (int64_t n = 0; n <= static_cast<int64_t>(kTunnelMaxPerRow) + 2; ++n) {
            x += sp;
            if (!skip) at(j, x);
            if (stagger) skip = !skip;
            if (!(x < xEnd)) break;
        }
    }
}

// Whether section s of t is built with luminaires: rows in use and a spacing.
bool sectionLit(const TunnelStep &st) {
    bool lit = false;
    for (const int16_t on : st.rowOn)
        lit = lit || on != 0;
    return lit && st.spacing > 0.0f;
}

// The points the faces, markers, road markings and lane observers of t take, the vault's arcs
// excepted (their subdivisions are the object builder's): what the build adds beside the
// luminaires at the least.
int64_t structurePoints(const TunnelDef &t) {
    int64_t n = t.tunnelType != 0 ? (t.whiteWallHeight > 0 ? 12 : 8) : 0;
    const int walks = (t.walkLeft > 0) + (t.walkRight > 0);
    n += 2 * (4 + 2 * walks); // the road and the measurement plane above it
    if (t.permanentOnly == 0) n += 4 * int64_t{t.stepCount};
    if (t.lanes >= 1) n += 2 * (2 * int64_t{t.lanes} - 1 + (t.emergencyLeft > 0) + (t.emergencyRight > 0));
    return n + std::clamp<int32_t>(t.lanes, 0, kCamrMax);
}

} // namespace

BuildCount Tunnel_CountLuminaires(const TunnelDef &t, const std::function<int32_t(int32_t s)> &pointsOf,
                                  int32_t *most) {
    BuildCount c;
    int64_t points = 0, largest = -1;
    if (most) *most = 0;
    for (int32_t s = 0; s <= lastSection(t); ++s) {
        if (!sectionLit(t.steps[s])) continue;
        const int32_t each = pointsOf(s);
        if (each <= 0) continue; // a section without a luminaire gets none
        float xStart = 0, xEnd = 0;
        sectionRange(t, s, &xStart, &xEnd);
        int64_t n = 0;
        walkSection(t, static_cast<int16_t>(s), xStart, xEnd, static_cast<float>(cm(t.steps[s].spacing)),
                    [&n](int32_t, float) { ++n; });
        c.luminaires += n;
        points += n * each;
        if (n > largest && most) *most = s;
        largest = std::max(largest, n);
        c.pointsEach = std::max(c.pointsEach, each);
    }
    c.luminairePoints = points; // sections of different luminaires
    return c;
}

BuildCount Tunnel_CountBuild(const TunnelDef &t, const std::function<int32_t(int32_t s)> &pointsOf,
                             int32_t *most) {
    BuildCount c = Tunnel_CountLuminaires(t, pointsOf, most);
    c.points = structurePoints(t);
    return c;
}

void Tunnel_FillColours() {
    TsorCol[0] = paletteIndexOf(CGDC{1, 1, 1}) + 1;
    for (int k = 1; k <= 18; ++k)
        TsorCol[k] = paletteIndexOf(PrintCol[k - 1]) + 1;
    TsorCol[19] = paletteIndexOf(CGDC{0.5f, 0.5f, 0.5f}) + 1;
}

int32_t Tunnel_SectionColour(int32_t s) {
    return TsorCol[std::clamp<int32_t>(s, 0, kTunnelColours - 1)];
}

bool Tunnel_CheckBuild(const TunnelDef &t, std::string *why, std::size_t *field) {
    std::string reason;
    const auto *record = reinterpret_cast<const unsigned char *>(&t);
    // The reason, and the field at fault as its offset in the record.
    auto fail = [&](const std::string &r, const void *at = nullptr) {
        if (why) *why = r;
        if (field)
            *field = at ? static_cast<std::size_t>(static_cast<const unsigned char *>(at) - record)
                        : kTunnelNoField;
        return false;
    };
    if (!TunnelDef_CheckIndices(t, &reason)) return fail(reason);
    if (!finiteAll({t.length, t.width, t.height, t.whiteWallHeight, t.walkLeft, t.walkRight, t.laneWidth,
                    t.emergencyLeft, t.emergencyRight, t.maintenance, t.reinfOffsetX, t.q0,
                    t.stoppingDistance, t.transitionLength}))
        return fail("a length of the tunnel is not a usable number");
    if (!(t.length > 0)) return fail("the tunnel length and height must be greater than 0", &t.length);
    if (!(t.height > 0)) return fail("the tunnel length and height must be greater than 0", &t.height);
    if (t.lanes < 1 || t.lanes > 100) return fail("the number of lanes must be 1 to 100", &t.lanes);
    if (!(t.laneWidth > 0)) return fail("the lane width must be greater than 0", &t.laneWidth);
    if (t.walkLeft < 0 || t.walkRight < 0 || t.emergencyLeft < 0 || t.emergencyRight < 0)
        return fail("sidewalk and emergency lane widths cannot be negative");
    if (!(t.maintenance >= kTunnelLeastMaintenance && t.maintenance <= 1))
        return fail("the maintenance factor must be at least " + FormatFixed(kTunnelLeastMaintenance, 6) +
                        " and at most 1",
                    &t.maintenance);
    if (t.whiteWallHeight < 0 || (t.tunnelType != 0 && t.whiteWallHeight >= t.height))
        return fail("the whitened wall height must be at least 0 and below the tunnel height",
                    &t.whiteWallHeight);
    if (t.tunnelType == 0) {
        if (!(t.width > 0)) return fail("the tunnel width must be greater than 0", &t.width);
        if (!(roadWidth(t) < cm(t.width)))
            return fail("the road section (lanes, sidewalks and emergency lanes) must be narrower than the "
                        "tunnel width",
                        &t.width);
        VaultAngles v;
        if (!vaultAngles(t, &v))
            return fail("the whitened wall zone reaches outside the vault", &t.whiteWallHeight);
    }
    for (int32_t j = 0; j < kRows; ++j)
        if (!finiteAll({t.rows[j].y, t.rows[j].z}))
            return fail("a luminaire row position is not a usable number");
    for (int32_t s = 0; s <= lastSection(t); ++s) {
        const TunnelStep &st = t.steps[s];
        const std::string name = "section " + std::to_string(s);
        if (!finiteAll({st.spacing, st.azimuth, st.tilt, st.xEnd}))
            return fail(name + ": a value is not a usable number");
        if (!(st.spacing > 0)) return fail(name + ": the spacing must be greater than 0", &st.spacing);
        if (static_cast<double>(t.length) / static_cast<double>(st.spacing) + 5 > kTunnelMaxPerRow)
            return fail(name + ": the spacing is too small for the tunnel length", &st.spacing);
        if (s >= 1 && st.xEnd < sectionStart(t, s))
            return fail(name + ": it cannot end before the section before it");
    }
    for (int32_t s = 0; s <= lastSection(t); ++s) {
        const TunnelStep &st = t.steps[s];
        if (!sectionLit(st)) continue;
        for (int32_t j = 0; j < kRows; ++j)
            if (st.rowOn[j] != 0 && !(t.rows[j].z > 0))
                return fail("section " + std::to_string(s) + " uses luminaire row " + std::to_string(j) +
                                ", whose height is not above the road",
                            &t.rows[j].z);
    }
    return true;
}

bool Tunnel_CheckLuminaires(const TunnelSorgLoader &load, std::string *why, std::size_t *field) {
    const TunnelDef &t = TDEF;
    SORG scratch{};
    if (Sorg_Init(&scratch) == 0) {
        if (why) *why = "there is not enough memory for the luminaires";
        return false;
    }
    bool good = true;
    std::vector<int32_t> each(kTunnelSteps, 0);
    for (int32_t s = 0; s <= lastSection(t) && good; ++s) {
        const TunnelStep &st = t.steps[s];
        if (!sectionLit(st)) continue;
        if (load(s, &scratch)) {
            each[static_cast<std::size_t>(s)] = SorgBuildPoints(scratch);
            continue;
        }
        good = false;
        if (why) *why = noLuminaire(s);
    }
    Sorg_Flush(&scratch);
    // Every section's luminaires with the points their own luminaire takes.
    int32_t most = 0;
    std::string reason;
    if (good &&
        !Wizard_CheckBuildFits(Tunnel_CountBuild(
                                   t, [&](int32_t s) { return each[static_cast<std::size_t>(s)]; }, &most),
                               0, &reason)) {
        good = false;
        if (why) *why = "section " + std::to_string(most) + ": " + reason;
        if (field)
            *field =
                static_cast<std::size_t>(reinterpret_cast<const unsigned char *>(&t.steps[most].spacing) -
                                         reinterpret_cast<const unsigned char *>(&t));
    }
    return good;
}

bool Tunnel_LoadSectionSorg(int32_t s, SORG *into, std::string *why) {
    if (s < 0 || s >= kTunnelSteps) return false;
    if (Sorg_Load(catalogueOf(TDEF.steps[s]).c_str(), TDEF.steps[s].row - 1, into) == noErr) return true;
    if (why) *why = noLuminaire(s);
    return false;
}

bool Tunnel_CheckLuminaires(std::string *why, std::size_t *field) {
    return Tunnel_CheckLuminaires(defaultLoad, why, field);
}

int16_t Tunnel_Build(std::string *why) {
    return Tunnel_Build(defaultLoad, why);
}

int16_t Tunnel_Build(const TunnelSorgLoader &load, std::string *why) {
    const TunnelDef &t = TDEF;
    if (!Tunnel_CheckBuild(t, why)) return kTunnelRefused;
    // The points each section's luminaire takes (0: it cannot be loaded, the section stays unlit),
    // so that what the build adds is counted before anything is built.
    std::vector<int32_t> each(kTunnelSteps, 0);
    {
        SORG scratch{};
        if (Sorg_Init(&scratch) == 0) return kTunnelNoMemory;
        for (int32_t s = 0; s <= lastSection(t); ++s)
            if (sectionLit(t.steps[s]) && load(s, &scratch))
                each[static_cast<std::size_t>(s)] = SorgBuildPoints(scratch);
        Sorg_Flush(&scratch);
    }
    const auto pointsOf = [&each](int32_t s) { return each[static_cast<std::size_t>(s)]; };
    int32_t most = 0;
    std::string reason;
    if (!Wizard_CheckBuildFits(Tunnel_CountBuild(t, pointsOf, &most), 0, &reason)) {
        if (why) *why = "section " + std::to_string(most) + ": " + reason;
        return kTunnelRefused;
    }
    if (TsorCol[0] == 0) Tunnel_FillColours();
    if (t.tunnelType == 0) {
        VaultAngles v;
        (void)vaultAngles(t, &v);
        buildVault(t, v);
    } else if (buildBox(t) != noErr) {
        return kTunnelNoMemory;
    }
    if (buildRoad(t) != noErr) return kTunnelNoMemory;
    if (t.permanentOnly == 0 && buildMarkers(t) != noErr) return kTunnelNoMemory;
    Road_BuildAxes(t.lanes, static_cast<float>(cm(t.laneWidth)), static_cast<float>(cm(t.length)),
                   t.emergencyLeft, t.emergencyRight);
    // Counted again with the points the vault's arcs took, before any luminaire is placed; a
    // tunnel that does not fit goes whole.
    BuildCount rest = Tunnel_CountLuminaires(t, pointsOf, &most);
    rest.points = kCamrMax;
    if (!Wizard_CheckBuildFits(rest, NPunt, &reason)) {
        Wizard_ClearModel();
        if (why) *why = "section " + std::to_string(most) + ": " + reason;
        return kTunnelRefused;
    }
    buildLuminaires(t, load);
    buildCameras(t);
    Wizard_FinishModel();
    return kTunnelBuilt;
}

int16_t Tunnel_BuildSorgRinf(int16_t section, float xStart, float xEnd, float sp) {
    const TunnelDef &t = TDEF;
    walkSection(t, section, xStart, xEnd, sp,
                [&](int32_t j, float x) { placeLuminaire(t.steps[section], t.rows[j], x); });
    return 0;
}
