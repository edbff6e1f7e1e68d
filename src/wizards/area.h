// The outdoor area project: a rectangular area centred on the origin lit by a regular lattice of
// identical luminaires, estimated by the lumen method and added to the current model (with an
// optional ground face carrying a calculation grid). Unlike the other wizards it does not clear
// the project.
#pragma once

#include "photometry/sorg.h"
#include "photometry/summary.h"
#include "wizards/roadgrid.h"

#include <cstdint>
#include <string>

// Whether the ground face is asked for (the check box), kept while the program runs.
extern int16_t createSurface;
// Photometric summary of the area luminaire.
extern PhotometricSummary AREApcal;

struct AreaEstimate {
    bool valid;   // false: "N.D."
    double count; // luminaires needed
    double power; // their total power, W
    int32_t rows; // suggested rows
};

// The estimate for an area of L x W m lit from H m by luminaire s (summary p, computed here) at
// `lux`, over ground of reflectance rf.
AreaEstimate Area_Estimate(float L, float W, float H, float lux, float rf, const SORG &s,
                           PhotometricSummary *p);

// Whether the lattice of count luminaires in rows rows of tSor[0] can be added to the model as it
// stands: not more rows than luminaires, and the area's corners and every placement's points
// within the model's limit. false with the reason (what the lattice needs, what fits) in *why.
bool AREA_CheckLattice(int32_t count, int32_t rows, std::string *why);

// Adds the area of ADEF with `count` luminaires in ADEF.sorgR rows of the luminaire tSor[0] (and
// the ground face when createSurface is set); ADEF.sorgC becomes the lattice's columns. false
// with *why when the lattice is refused (AREA_CheckLattice), a size is not usable or memory runs
// short: nothing is added then, except when memory runs short while the luminaires are placed
// (what was added stays; *why says how many were placed).
bool AREA_Build(int32_t count, std::string *why);

// The smallest grid step of the area's ground face, cm: its fine step is half the step, truncated.
inline constexpr int32_t kAreaMinGrid = 2;
// The area's grid step as typed: Wizard_CheckGridStep from kAreaMinGrid.
inline bool Area_CheckGrid(double grid, std::string *why) {
    return Wizard_CheckGridStep(grid, kAreaMinGrid, why);
}
