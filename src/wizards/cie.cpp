// The CIE utilisation-factor room: estimate and build.
#include "wizards/cie.h"

#include "elementi/sources.h"
#include "elementi/worldpoints.h"
#include "wizards/roadgrid.h"
#include "wizards/room.h"
#include "wizards/roombuild.h"
#include "wizards/wizardmodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SORG tSor[2] = {};
PhotometricSummary CIE_pcal[2] = {};

CIEEstimate CIE_Estimate(const CIEInput &in, const SORG &a, const PhotometricSummary &pa, const SORG &b,
                         const PhotometricSummary &pb) {
    CIEEstimate e{};
    float hl = in.hl;
    float hw = in.hw;
    if (hl > in.H) {
        hl = in.H;
        e.hlCorrected = true;
    }
    if (hw >= hl) {
        hw = static_cast<float>(hl - kCIEPlaneBelowLuminaires);
        e.hwCorrected = true;
    }
    e.hl = hl;
    e.hw = hw;
    float rc = in.rc;
    const float L = in.L, W = in.W;
    // A ceiling void above the luminaires lowers the ceiling's effective reflectance.
    const float d = in.H - hl - hw;
    if (d > 0) rc = (rc * L * W + (L + W) * 2 * d * in.rw) / ((L + W) * 2 * d + L * W);
    const float k = (hl - hw) * (L + W);
    const float effective = (hl - hw) - (in.H - hl);
    if (!(k > 0) || !(effective > 0) || !(L > 0) || !(W > 0)) return e;
    const float RI = L * W / (effective * (L + W));
    const float UA = Sorg_CalcCU(&pa, RI, in.rw, rc, in.rf);
    const float UB = Sorg_CalcCU(&pb, RI, in.rw, rc, in.rf);
    if (!(UA + UB > 0)) return e;
    const double flux =
        0.5 * (static_cast<double>(a.Lnum) * a.lumen * UA + static_cast<double>(b.Lnum) * b.lumen * UB);
    if (!(flux > 0)) return e;
    e.roomIndex = RI;
    e.util = 50 * (UA + UB);
    e.count = std::ceil(static_cast<double>(in.lux) * L * W / flux);
    if (!std::isfinite(e.count) || e.count > 1.0e6) return e;
    e.power = (static_cast<double>(a.Ewtot) + b.Ewtot) * e.count * 0.5;
    e.rows = static_cast<int32_t>(0.5 + std::sqrt(e.count / (static_cast<double>(L) / W)));
    // A room far longer than wide (a corridor) rounds the rows down to 0: the luminaires it needs
    // stand in one row rather than not at all. Far wider than long, the rows round above the
    // luminaires: they stand in one column, a row each, whichever side is called the length.
    if (e.count >= 1) e.rows = std::clamp(e.rows, 1, static_cast<int32_t>(e.count));
    e.valid = true;
    return e;
}

bool CIE_CheckLattice(int32_t count, int32_t rows, int64_t inUse, std::string *why) {
    const Lattice lattice = Wizard_Lattice(count, rows, LatticeStart::Rounded);
    if (lattice.result == LatticeResult::TooManyRows) {
        if (why) *why = "there are more rows than luminaires";
        return false;
    }
    if (lattice.result != LatticeResult::Placed) return true;
    const int64_t placements = int64_t(lattice.columns) * lattice.rows;
    const LatticePoints need =
        Wizard_LatticePoints(placements, std::max(SorgBuildPoints(tSor[0]), SorgBuildPoints(tSor[1])),
                             Room_CablePoints(tSor[0], lattice.rows), inUse);
    if (need.fits) return true;
    if (why) *why = Wizard_LatticePointsText(placements, need);
    return false;
}

bool CIE_Build(int32_t count, int32_t rows, std::string *why) {
    const float X = RoomDim.x, Y = RoomDim.y, H = RoomDim.z;
    const float hw = RoomUSH.x;
    float hl = RoomUSH.y;
    if (hl == H) hl -= 1.0f;
    const float w = RoomShape == kRoofFlat ? H : RoomUSH.z;
    const char *sizeWhy = nullptr;
    if (!Room_CheckSize(RoomShape, X, Y, H, w, &sizeWhy)) {
        if (why) *why = sizeWhy;
        return false;
    }
    const Lattice lattice = Wizard_Lattice(count, rows, LatticeStart::Rounded);
    if (lattice.result == LatticeResult::TooManyRows) return CIE_CheckLattice(count, rows, 0, why);
    const bool placed = lattice.result == LatticeResult::Placed;
    for (SORG &s : tSor) {
        s.Bc0 = whitePalCol;
        s.Bc1 = redPalCol;
    }
    if (std::strncmp(tSor[0].model, tSor[1].model, sizeof tSor[0].model) != 0) tSor[1].Bc1 = kCIETypeBColour;
    const float sx = placed ? X / static_cast<float>(lattice.columns) : 0;
    const float sy = placed ? Y / static_cast<float>(lattice.rows) : 0;
    if (BuildRoom(RoomShape, RoomGrid, X, Y, H, hw, hl, w, RoomCWF[0], RoomCWF[1], RoomCWF[2], nullptr, 0, 0,
                  0, 0) == 0) {
        Wizard_ClearModel(); // no room is kept without its roof
        if (why) *why = Room_NotBuiltText();
        return false;
    }
    // The lattice is checked once the room stands, with the points its faces and roof took, before
    // any luminaire is placed; refused, the room goes too.
    if (!CIE_CheckLattice(count, rows, NPunt, why)) {
        Wizard_ClearModel();
        return false;
    }
    if (!placed) return true;
    const int32_t wanted = lattice.columns * lattice.rows;
    const int32_t made = Room_PlaceLuminaires(tSor, lattice.columns, lattice.rows, X, Y, hl, sx, sy);
    if (made < wanted) {
        // The lattice check counts every point a placement may take, so it is memory that ran
        // out; should the points run out all the same, the message says so.
        const bool pointsOut =
            int64_t(NPunt) + std::max(SorgBuildPoints(tSor[0]), SorgBuildPoints(tSor[1])) > kMaxWorldPoints;
        Wizard_ClearModel();
        if (why)
            *why = "only " + std::to_string(made) + " of " + std::to_string(wanted) +
                   " luminaires could be placed: " +
                   (pointsOut ? "the model's " + std::to_string(kMaxWorldPoints) + " points are used up"
                              : std::string("there is not enough memory"));
        return false;
    }
    return true;
}
