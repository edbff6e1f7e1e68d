// Luminous flux of a luminaire record's candela table, integrated over the sphere. A stand-in
// for the zonal flux of the photometric summary, which will replace it: the converters and the
// command line need the total flux now.
#pragma once

#include "photometry/sorg.h"

// Flux of the candela table, lumens per 1000 lamp lumens: the intensities are taken as linear
// between gamma degrees and constant over each 10-degree C-plane sector. 0 without a table.
double Sorg_CandFlux(const SORG *s);
// Flux of the luminaire, lumens: Sorg_CandFlux x lumen x Lnum / 1000.
double Sorg_LuminaireFlux(const SORG *s);
