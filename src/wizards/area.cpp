// The outdoor area project: estimate and build.
#include "wizards/area.h"

#include "elementi/faces.h"
#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "fGraf3D/3d.h"
#include "input/rgnhandles.h"
#include "shell/globals.h"
#include "wizards/adef.h"
#include "wizards/cie.h"
#include "wizards/lattice.h"
#include "wizards/roadgrid.h"

#include <algorithm>
#include <cmath>

// Estimates how many luminaires a rectangular area needs for a target illuminance, and builds such
// an area into the model. The build takes its sizes from ADEF and the count from its caller, then
// adds four corners, an optional ground face and a centred lattice, writing the lattice used back
// to ADEF. Size and lattice checks come before anything is added. Face[0] and tSor[0] act as
// templates and must be set up beforehand.
int16_t createSurface = 1;
PhotometricSummary AREApcal = {};

namespace {

constexpr int32_t kAreaLuminaireLayer = 4;
constexpr float kOrientationOffset = 10.0f;
constexpr float kMaxAreaLength = 1.0e7f;
// The corners of the area, added as points whether or not the ground face is made.
constexpr int32_t kAreaCorners = 4;

bool usable(float v) {
    return std::isfinite(v) && v > 0 && v <= kMaxAreaLength;
}

} // namespace

// The ratio L*W / (H*(L+W)), for example 1 for 1000 by 1000 at height 500, selects the utilisation
// U; lux times area over the utilised flux, rounded up, is the count. Test valid before using the
// result, since a count above the limit is still left in it.
AreaEstimate Area_Estimate(float L, float W, float H, float lux, float rf, const SORG &s,
                           PhotometricSummary *p) {
    AreaEstimate e{};
    Sorg_CalcData(&s, p);
    const float hk = H * (L + W);
    if (!(hk > 0) || !std::isfinite(hk)) return e;
    const float k = L * W / hk;
    const float U = Sorg_CalcCU(p, k, 0, 0, rf);
    const double flux = static_cast<double>(s.Lnum) * U * s.lumen;
    if (!(U > 0) || !(flux > 0)) return e;
    e.count = std::ceil(static_cast<double>(lux) * L * W / flux);
    if (!std::isfinite(e.count) || e.count > 1.0e6) return e;
    e.power = e.count * s.Ewtot;
    // Rows follow the proportions of the area: 12 luminaires with L/W = 3 give sqrt(4) = 2 rows.
    e.rows = static_cast<int32_t>(0.5 + std::sqrt(e.count / (static_cast<double>(L) / W)));
    // Far wider than long, the rows round above the luminaires: one column, a row each.
    if (e.count >= 1) e.rows = std::min(e.rows, static_cast<int32_t>(e.count));
    e.valid = true;
    return e;
}

// When the lattice places nothing without having too many rows, zero placements are counted, so
// just the corners must fit.
bool AREA_CheckLattice(int32_t count, int32_t rows, std::string *why) {
    const Lattice lattice = Wizard_Lattice(count, rows, LatticeStart::Truncated);
    if (lattice.result == LatticeResult::TooManyRows) {
        if (why) *why = "there are more rows than luminaires";
        return false;
    }
    const int64_t placements =
        lattice.result == LatticeResult::Placed ? int64_t(lattice.columns) * lattice.rows : 0;
    const LatticePoints need =
        Wizard_LatticePoints(placements, SorgBuildPoints(tSor[0]), kAreaCorners, NPunt);
    if (need.fits) return true;
    if (why) *why = Wizard_LatticePointsText(placements, need);
    return false;
}

bool AREA_Build(int32_t count, std::string *why) {
    const float L = ADEF.dimX, W = ADEF.dimY, H = ADEF.sorgH;
    if (!usable(L) || !usable(W) || !usable(H)) {
        if (why) *why = "the length, width and mounting height must be greater than 0";
        return false;
    }
    if (!AREA_CheckLattice(count, ADEF.sorgR, why)) return false;
    const Lattice lattice = Wizard_Lattice(count, ADEF.sorgR, LatticeStart::Truncated);
    // Room is reserved before the first append, so a failure up to here adds no point or face. The
    // new face takes index NFace + 1 and slot 0 is the template, hence NFace + 2 slots.
    if (SetPointHSize(NPunt + kAreaCorners + 1) != noErr ||
        (createSurface && Face.Resize(NFace + 2) != noErr)) {
        if (why) *why = "there is not enough memory to add the area";
        return false;
    }
    const int32_t p1 = AppendPt3D(Point3D{-L / 2, -W / 2, 0});
    const int32_t p2 = AppendPt3D(Point3D{L / 2, -W / 2, 0});
    const int32_t p3 = AppendPt3D(Point3D{L / 2, W / 2, 0});
    const int32_t p4 = AppendPt3D(Point3D{-L / 2, W / 2, 0});
    if (createSurface) {
        FACE &tpl = Face[0];
        // The spacing is written into the template itself and stays there after the copy. A given
        // grid of 75 becomes 75 and, truncated, 37.
        if (ADEF.grid == 0) {
            ChooseGrid(L, W, H, 0, 0, &tpl);
        } else {
            tpl.grid0 = static_cast<int32_t>(ADEF.grid);
            tpl.grid1 = static_cast<int32_t>(tpl.grid0 / 2);
        }
        ++NFace;
        FACE &f = Face[NFace];
        FaceToFace(&tpl, &f, 1);
        f.colUP = f.colDN = ADEF.color;
        f.layer = 0;
        f.vertices[0] = 4;
        f.vertices[1] = static_cast<uint16_t>(p1);
        f.vertices[2] = static_cast<uint16_t>(p2);
        f.vertices[3] = static_cast<uint16_t>(p3);
        f.vertices[4] = static_cast<uint16_t>(p4);
        f.holes[0] = 0;
        f.vis = 1;
        SetLocUCS(&f.ucs, &PtWd[static_cast<std::size_t>(p1)], &PtWd[static_cast<std::size_t>(p2)],
                  &PtWd[static_cast<std::size_t>(p3)]);
        // The frame was set from three corners; its origin moves to the middle of all four before
        // UcsAllign gets it.
        Point3D c{};
        const Point3D corners[4] = {PtWd[static_cast<std::size_t>(p1)], PtWd[static_cast<std::size_t>(p2)],
                                    PtWd[static_cast<std::size_t>(p3)], PtWd[static_cast<std::size_t>(p4)]};
        GravityPt3D(&c, corners, 4);
        f.ucs.OX = c.x;
        f.ucs.OY = c.y;
        f.ucs.OZ = c.z;
        UcsAllign(&f.ucs);
        f.rgn = NewRgnHandle();
    }
    ADEF.sorgC = lattice.columns;
    // An empty lattice still succeeds, leaving the corners and any ground face.
    if (lattice.result != LatticeResult::Placed) return true;
    ADEF.sorgR = lattice.rows;
    const float dx = L / static_cast<float>(lattice.columns);
    const float dy = W / static_cast<float>(lattice.rows);
    SORG &s = tSor[0];
    s.Bc0 = whitePalCol;
    s.Bc1 = redPalCol;
    s.layer = kAreaLuminaireLayer;
    s.on = 1;
    // Starting half a spacing outside the edge puts the outer luminaires half a spacing inside.
    // Along x, L = 1000 with 4 columns starts at -625 and gives -375, -125, 125 and 375.
    float y = -(W + dy) / 2;
    int32_t made = 0;
    for (int32_t r = 0; r < lattice.rows; ++r) {
        y += dy;
        float x = -(L + dx) / 2;
        for (int32_t c = 0; c < lattice.columns; ++c) {
            x += dx;
            // The luminaire's position, the ground point straight below it, and a point offset
            // along x that fixes its rotation.
            const Point3D pts[3] = {{x, y, H}, {x, y, 0}, {x + kOrientationOffset, y, H}};
            made += BuildSorg(s, pts);
        }
    }
    const int32_t wanted = lattice.columns * lattice.rows;
    if (made == wanted) return true;
    if (why)
        *why = "only " + std::to_string(made) + " of " + std::to_string(wanted) +
               " luminaires could be placed: there is not enough memory";
    return false;
}
