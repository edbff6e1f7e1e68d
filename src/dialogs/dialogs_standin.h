// Stand-in for settings that the modeller dialogs own, until those dialogs define them: the
// offsets of the luminaires' mirror copies, the extrusion vector and the offset distance. Replace with the
// dialogs' own definitions; keep the names. The graphic scale GScale is a calculation setting
// (calc/calcsettings.h), included here for the code that reaches it through this header.
#pragma once

#include "calc/calcsettings.h"
#include "fGraf3D/3d.h"

// Offsets of the mirror copies 1, 2 and 3 of luminaire placements, cm.
extern Point3D symbeamP[3];

// Distance of the offset dialog, cm.
extern float OffsetValue;

// No offsets, offset distance 0, extrusion (0, 0, 100).
void Dialogs_StandinReset();
// Extrusion vector: in the axes of the current user coordinate system for faces, lines and
// polylines, in the coordinates of the hole's face for holes; cm.
extern Point3D Extr;
