// Scenes for the calculation, built in code, and the readings of the result grids that their
// checks need. Plain functions over the model tables (no test framework), shared by the
// calculation tests and the calculation benchmark.
#pragma once

#include "calc/calcsettings.h"
#include "calc/callight.h"
#include "calc/shoot.h"
#include "calc/calcstate.h"
#include "calc/resultgrids.h"
#include "calc/site.h"
#include "elementi/faces.h"
#include "elementi/holes.h"
#include "elementi/objects.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3dSystems.h"
#include "fGraf3D/3dUtils.h"
#include "photometry/sorg.h"
#include "shell/globals.h"
#include "support/colour.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace scene {

// Runs the calculate command with `passes` reflection passes (below 0: the document's) on
// `threads` workers (0: every core), reporting to monitor, never saving.
inline CalcRunResult RunCalculation(CalcMonitor &monitor, int32_t passes, int32_t threads) {
    CalcThreads = threads;
    CalcRunOptions options;
    options.passes = passes;
    options.allowSave = false;
    return CalLight(monitor, options);
}

// The candela value of an isotropic source: 1000 lm spread evenly over the sphere, per 1000 lm.
inline constexpr float kIsotropicCdPerKlm = 79.5774715f;

inline int32_t Point(Point3D p) {
    return AppendPt3D(p);
}

// A rectangle from corner o along edges u and v (cm), cells gx along u and gy along v (a
// rectangular grid, grid1 = -gy), both sides palette colour `colour`, face use `use`; its normal
// is u x v. Returns the face, or 0.
inline int32_t Rect(Point3D o, Point3D u, Point3D v, int32_t gx, int32_t gy, int32_t colour,
                    int32_t use = 0) {
    const Point3D b{o.x + u.x, o.y + u.y, o.z + u.z}, c{b.x + v.x, b.y + v.y, b.z + v.z},
        d{o.x + v.x, o.y + v.y, o.z + v.z};
    FACE f{};
    f.vertices[0] = 4;
    f.vertices[1] = static_cast<uint16_t>(Point(o));
    f.vertices[2] = static_cast<uint16_t>(Point(b));
    f.vertices[3] = static_cast<uint16_t>(Point(c));
    f.vertices[4] = static_cast<uint16_t>(Point(d));
    f.grid0 = gx;
    f.grid1 = -gy;
    f.colUP = f.colDN = colour;
    f.user = use;
    return AddFace2List(&f) == kFaceAdded ? NFace : 0;
}

// The six faces of the box [0, w] x [0, d] x [0, h], normals inward (outward when told), cells of
// sx, sy, sz along the x, y and z axes; in the order floor, ceiling, walls y = 0, y = d, x = 0,
// x = w. Turned by `turn` degrees about the z axis when told.
inline void Box(float w, float d, float h, int32_t sx, int32_t sy, int32_t sz, int32_t colour,
                bool outward = false, double turn = 0.0) {
    const double a = turn * 3.14159265358979323846 / 180.0;
    const auto turned = [&](Point3D p) {
        if (turn == 0.0) return p;
        return Point3D{static_cast<float>(p.x * std::cos(a) - p.y * std::sin(a)),
                       static_cast<float>(p.x * std::sin(a) + p.y * std::cos(a)), p.z};
    };
    // The rectangle with its normal u x v inward, or v x u outward.
    const auto side = [&](Point3D o, Point3D u, Point3D v, int32_t gu, int32_t gv) {
        if (outward)
            Rect(turned(o), turned(v), turned(u), gv, gu, colour);
        else
            Rect(turned(o), turned(u), turned(v), gu, gv, colour);
    };
    side({0, 0, 0}, {w, 0, 0}, {0, d, 0}, sx, sy); // floor
    side({0, 0, h}, {0, d, 0}, {w, 0, 0}, sy, sx); // ceiling
    side({0, 0, 0}, {0, 0, h}, {w, 0, 0}, sz, sx); // wall y = 0
    side({0, d, 0}, {w, 0, 0}, {0, 0, h}, sx, sz); // wall y = d
    side({0, 0, 0}, {0, d, 0}, {0, 0, h}, sy, sz); // wall x = 0
    side({w, 0, 0}, {0, 0, h}, {0, d, 0}, sz, sy); // wall x = w
}

// A luminaire of `lumens` at p aimed straight down, every candela value cdPerKlm per 1000 lm
// (isotropic by default), point source, white lamp, no body mini-faces. Returns its number.
inline int32_t Luminaire(Point3D p, float lumens, float cdPerKlm = kIsotropicCdPerKlm) {
    Sorg.Resize(NSorg + 2);
    const int32_t s = ++NSorg;
    SORG &r = Sorg[s];
    Sorg_Init(&r);
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g < kCandGammas; ++g)
            Sorg_Row(&r, c)[g] = cdPerKlm;
    r.lumen = lumens;
    r.Lnum = 1;
    r.manut = 1.0f;
    r.on = 1;
    r.vis = 1;
    r.Lred = r.Lgreen = r.Lblue = 65535;
    r.lsizeX = r.lsizeY = r.lsizeZ = 0.0f;
    for (float *shade : {r.Sleft, r.Stop, r.Srigh, r.Sbot, r.Sgrid})
        shade[0] = shade[1] = shade[2] = 0.0f;
    r.Bn0 = Point(p);
    r.Bn1 = Point({p.x, p.y, p.z - 100});
    r.Bn2 = Point({p.x + 100, p.y, p.z});
    r.Bmini = 0;
    r.Bmend = -1;
    const Point3D a = PtWd[static_cast<std::size_t>(r.Bn0)], b = PtWd[static_cast<std::size_t>(r.Bn1)],
                  c = PtWd[static_cast<std::size_t>(r.Bn2)];
    SetInvUCS(&r.Bucs, &a, &b, &c);
    r.sym = 0;
    return s;
}

// A downlight of `lumens` at p: intensity proportional to the cosine of gamma below the
// horizontal, none above (1000 / pi cd per 1000 lm straight down).
inline int32_t Downlight(Point3D p, float lumens) {
    const int32_t s = Luminaire(p, lumens, 0.0f);
    constexpr double kPiD = 3.14159265358979323846;
    for (int c = 0; c < kCandPlanes; ++c)
        for (int g = 0; g <= 90; ++g)
            Sorg_Row(&Sorg[s], c)[g] = static_cast<float>(1000.0 / kPiD * std::cos(g * kPiD / 180.0));
    return s;
}

// The reflectance of palette entry i: its luminance times multLum.
inline double Reflectance(int32_t i) {
    CGDC c;
    RGB2CGDC(&PaletR[i], &c);
    return CGDCLuminance(c.r, c.g, c.b) * multLum;
}

// The illuminance of side index i: the luminance of Lux0 + Lux1.
inline double Illuminance(int32_t i) {
    const CGDC &a = Lux0[static_cast<std::size_t>(i)], &b = Lux1[static_cast<std::size_t>(i)];
    return CGDCLuminance(a.r + b.r, a.g + b.g, a.b + b.b);
}

// The cell of face f whose representative point lies nearest to p: its up-side index (0 none).
inline int32_t CellNear(int32_t f, Point3D p) {
    const FACE &face = Face[f];
    int32_t best = 0;
    float bestD = 1e30f;
    for (int32_t r = 1; r <= face.rows; ++r)
        for (int32_t k = 1; k <= face.columns; ++k) {
            const int32_t c = face.offset + (r - 1) * face.columns + k;
            const int32_t code = FaceMask[static_cast<std::size_t>(c)];
            if (code == kCellOutside) continue;
            Point3D q;
            PtFromLux(&q, code < 0 ? kCellFull : code, r, k, f);
            const float d = DistPt3D(&p, &q);
            if (d < bestD) {
                bestD = d;
                best = c;
            }
        }
    return best;
}

// Calls visit(c, code, sx, sy) for every cell c (its up-side index) of every face of use 0 with a
// cell size sx x sy, in face and cell order.
template <class Visit> void ForEachReflectingCell(Visit &&visit) {
    for (int32_t f = 1; f <= NFace; ++f) {
        const FACE &face = Face[f];
        float sx, sy;
        if (face.user != kUseReflecting || !FaceCellSize(face, &sx, &sy)) continue;
        for (int32_t c = face.offset + 1; c <= face.offset + face.columns * face.rows; ++c)
            visit(c, FaceMask[static_cast<std::size_t>(c)], sx, sy);
    }
}

// The area-weighted mean illuminance over the full cells of the faces of use 0, both sides of a
// cell added (the light a closed room's surfaces receive).
inline double MeanOverSurfaces() {
    double sum = 0.0, area = 0.0;
    const int32_t down = LuxDownOffset();
    ForEachReflectingCell([&](int32_t c, int32_t code, float sx, float sy) {
        if (code != kCellFull) return;
        sum += (Illuminance(c) + Illuminance(c + down)) * sx * sy;
        area += double(sx) * sy;
    });
    return area > 0 ? sum / area : 0.0;
}

// ---- The scenes of tests/data/scenes/calc_*.txt ----

inline constexpr int32_t kHalfGrey = 157; // the palette entry nearest reflectance 0.5 (0.5016)
inline constexpr int32_t kBlack = 255;

// A hole of face f through the given corners, empty (col 0, transmittance 1) unless told.
inline int32_t Opening(int32_t f, std::initializer_list<Point3D> corners, int32_t col = 0,
                       float trsp = 1.0f) {
    HOLE h = Hole[0];
    h.col = col;
    h.trsp = trsp;
    h.thic = 0.0f;
    h.vertices[0] = static_cast<uint16_t>(corners.size());
    int k = 1;
    for (const Point3D &p : corners)
        h.vertices[k++] = static_cast<uint16_t>(Point(p));
    return AddHole2Face(&h, f);
}

// calc_point_source.txt: an isotropic source of 1000 cd 3 m above a black plane 10.2 m square in
// 20 cm cells, cell centres at every 20 cm from the point below the source; no reflection passes.
inline void PointSourceScene() {
    Rect({-510, -510, 0}, {1020, 0, 0}, {0, 1020, 0}, 20, 20, kBlack);
    Luminaire({0, 0, 300}, 1000.0f, 1000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
    MaxNReflex = 0;
}

// calc_closed_box.txt (colour kHalfGrey) and calc_black_box.txt (kBlack): the
// closed box 6 x 4 x 3 m in 25 cm cells, normals inward, 10,000 lm isotropic at (300, 200, 250);
// the direct component and eleven reflection passes.
inline constexpr float kBoxFlux = 10000.0f;
inline constexpr double kBoxArea = 2.0 * (6 * 4 + 6 * 3 + 4 * 3); // m2
inline void ClosedBoxScene(int32_t colour) {
    Box(600, 400, 300, 25, 25, 25, colour);
    Luminaire({300, 200, 250}, kBoxFlux);
    SorgON[kSorgONLuminaires] = kSourceOn;
    MaxNReflex = 11;
}

// calc_roof_opening.txt: a black room 4 x 4 x 3 m with an empty opening of 1 x 1 m in the middle
// of its roof, under an overcast sky (SkyModel 0) giving 100 W/m2 diffuse at noon; the sky and the
// daylight through openings on, no sun, no luminaires. The roof in 10 cm cells (the opening's
// cells shoot its daylight), the floor in 20 cm cells, the walls in 50 cm cells.
inline constexpr float kRoofHeight = 300.0f;
inline constexpr float kSkyDiffuse = 100.0f; // W/m2
inline void RoofOpeningScene() {
    const float w = 400, h = kRoofHeight;
    Rect({0, 0, 0}, {w, 0, 0}, {0, w, 0}, 20, 20, kBlack); // floor
    const int32_t roof = Rect({0, 0, h}, {0, w, 0}, {w, 0, 0}, 10, 10, kBlack);
    Rect({0, 0, 0}, {0, 0, h}, {w, 0, 0}, 50, 50, kBlack);
    Rect({0, w, 0}, {w, 0, 0}, {0, 0, h}, 50, 50, kBlack);
    Rect({0, 0, 0}, {0, w, 0}, {0, 0, h}, 50, 50, kBlack);
    Rect({w, 0, 0}, {0, 0, h}, {0, w, 0}, 50, 50, kBlack);
    Opening(roof, {{150, 150, h}, {250, 150, h}, {250, 250, h}, {150, 250, h}});
    Sun.powSun = 0.0f;
    Sun.powSky = kSkyDiffuse;
    SkyModel = 0;
    precSkyStep = 1;
    SorgON[kSorgONSky] = SorgON[kSorgONDaylight] = kSourceOn;
    MaxNReflex = 0;
}

// ---- Furniture ----

// A closed box object (six mini-faces) with its corner at o, sizes lx, ly, lz along x, y and z
// (cm), both sides palette colour `colour`, reflecting (use 0), shown. Returns its number, or 0.
inline int32_t Block(Point3D o, float lx, float ly, float lz, int32_t colour) {
    OBJT b{};
    b.type = kObjtBox;
    b.sizeX = lx;
    b.sizeY = ly;
    b.sizeZ = lz;
    b.cUP = b.cDN = colour;
    const Point3D pts[3] = {o, {o.x + 100, o.y, o.z}, {o.x, o.y + 100, o.z}};
    if (BuildObjt(b, pts) != 1) return 0;
    Objt[NObjt].vis = 1;
    return NObjt;
}

// A table of five objects: a top 140 x 80 x 4 cm at 72 cm over the floor point p (its corner) and
// four legs 5 cm square under its corners.
inline void Table(Point3D p, int32_t colour) {
    Block({p.x, p.y, p.z + 72}, 140, 80, 4, colour);
    for (const float dx : {5.0f, 130.0f})
        for (const float dy : {5.0f, 70.0f})
            Block({p.x + dx, p.y + dy, p.z}, 5, 5, 72, colour);
}

// A cupboard of four objects standing on the floor at p (its back corner), 100 cm wide along x, 50
// cm deep along y, 200 cm high: a plinth, the body and two doors 2 cm proud of its front (y + 50).
inline void Cupboard(Point3D p, int32_t colour) {
    Block({p.x + 2, p.y, p.z}, 96, 46, 8, colour);
    Block({p.x, p.y, p.z + 8}, 100, 50, 192, colour);
    Block({p.x + 1, p.y + 50, p.z + 10}, 48, 2, 186, colour);
    Block({p.x + 51, p.y + 50, p.z + 10}, 48, 2, 186, colour);
}

// A furnished room 8 x 6 x 3 m in cells of `cell` cm (4,500 cells of 20 cm; floor reflectance
// 0.2, ceiling 0.7, walls 0.5): four tables in the middle, three cupboards along the wall y = 0 and
// two along x = 0 (40 objects, 240 mini-faces), lit by four isotropic luminaires of 5,000 lm 30 cm
// under the ceiling. Segments between the room's surfaces pass by furniture everywhere, so that
// most pairs need their occlusion test.
inline constexpr int32_t kFloorGrey = 172; // reflectance about 0.2
inline constexpr int32_t kCeilingWhite = 180;
inline void FurnishedRoomScene(int32_t cell = 20) {
    Box(800, 600, 300, cell, cell, cell, kHalfGrey);
    Face[1].colUP = Face[1].colDN = kFloorGrey;
    Face[2].colUP = Face[2].colDN = kCeilingWhite;
    for (const float x : {180.0f, 480.0f})
        for (const float y : {170.0f, 350.0f})
            Table({x, y, 0}, kHalfGrey);
    for (const float x : {150.0f, 300.0f, 450.0f})
        Cupboard({x, 0, 0}, kHalfGrey);
    // Along the wall x = 0 the cupboards' fronts face +x: their boxes turned by swapping the sizes.
    for (const float y : {200.0f, 350.0f}) {
        Block({0, y + 2, 0}, 46, 96, 8, kHalfGrey);
        Block({0, y, 8}, 50, 100, 192, kHalfGrey);
        Block({50, y + 1, 10}, 2, 48, 186, kHalfGrey);
        Block({50, y + 51, 10}, 2, 48, 186, kHalfGrey);
    }
    for (const float x : {250.0f, 550.0f})
        for (const float y : {200.0f, 400.0f})
            Luminaire({x, y, 270}, 5000.0f);
    SorgON[kSorgONLuminaires] = kSourceOn;
}

} // namespace scene
