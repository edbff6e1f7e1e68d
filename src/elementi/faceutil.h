// Helpers shared by the face and hole operations (faces, holes and their conversions): the
// soundness checks of vertex lists; the point reserve and the finite check are the vertex editing's.
#pragma once

#include "elementi/faces.h"
#include "elementi/vertexedit.h" // PointReserve, FinitePt3D
#include "elementi/worldpoints.h"

#include <cstdint>

// A vertex list an operation may use: 3..95 vertices, each naming a point 1..NPunt.
inline bool SoundVertexList(const uint16_t *list) {
    if (list[0] < 3 || list[0] > kFaceMaxVertices) return false;
    for (int k = 1; k <= list[0]; ++k)
        if (list[k] < 1 || list[k] > NPunt) return false;
    return true;
}
