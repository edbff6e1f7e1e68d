// Settings that the modeller dialogs keep between uses and projects store: the offsets of the
// luminaires' mirror copies (luminaire dialog), the extrusion vector (extrude dialog) and the
// offset distance (offset dialog). The graphic scale GScale is a calculation setting
// (calc/calcsettings.h), included here for the code that reaches it through this header.
#pragma once

#include "calc/calcsettings.h"
#include "fGraf3D/3d.h"

// Offsets of the mirror copies 1, 2 and 3 of luminaire placements, cm; set in the luminaire
// dialog (dialogs/sorgdlg.h), which also resets them.
extern Point3D symbeamP[3];

// Distance of the offset dialog, cm (dialogs/offsetdlg.h).
extern float OffsetValue;

// Extrusion vector: in the axes of the current user coordinate system for faces, lines and
// polylines, in the coordinates of the hole's face for holes; cm (dialogs/extrudedlg.h).
extern Point3D Extr;
