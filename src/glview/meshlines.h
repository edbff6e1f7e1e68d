// The model's lines and polylines as line segments of the OpenGL viewer's scene.
#pragma once

#include "glview/mesh.h"

// Records every visible line that is not a dimension line (type 2) as one segment, and every
// visible polyline as a chain through its vertex list (a closed one repeats its first point), each
// in its palette colour (black in black-and-white drawing) and pen width; leaves the width at 1.
void Line_Create(MeshRecorder &rec);
