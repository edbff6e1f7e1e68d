// Stand-in for settings that the modeller dialogs own, until those dialogs define them: the
// graphic scale of the model, the offsets of the luminaires' mirror copies, the extrusion vector
// and the offset distance. Replace with the
// dialogs' own definitions; keep the names.
#pragma once

#include "fGraf3D/3d.h"

// Graphic scale of the model; luminaire bodies are drawn scaled by 1 / GScale about their
// position.
extern float GScale;
// Offsets of the mirror copies 1, 2 and 3 of luminaire placements, cm.
extern Point3D symbeamP[3];

// Distance of the offset dialog, cm.
extern float OffsetValue;

// GScale 1, no offsets, offset distance 0, extrusion (0, 0, 100).
void Dialogs_StandinReset();
// Extrusion vector: in the axes of the current user coordinate system for faces, lines and
// polylines, in the coordinates of the hole's face for holes; cm.
extern Point3D Extr;
