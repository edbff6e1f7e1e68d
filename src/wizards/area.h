// The outdoor area project: a rectangular area centred on the origin lit by a regular lattice of
// identical luminaires, estimated by the lumen method and added to the current model (with an
// optional ground face carrying a calculation grid). Unlike the other wizards it does not clear
// the project.
#pragma once

#include "photometry/sorg.h"
#include "photometry/summary.h"

#include <cstdint>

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

// Adds the area of ADEF with `count` luminaires in ADEF.sorgR rows of the luminaire tSor[0] (and
// the ground face when createSurface is set); ADEF.sorgC becomes the lattice's columns. false
// with *why when the lattice is refused (more rows than luminaires), a size is not usable or memory
// runs short: nothing is added then.
bool AREA_Build(int32_t count, const char **why);
