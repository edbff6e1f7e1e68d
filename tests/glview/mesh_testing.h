// Checks of recorded meshes shared by the mesh tests.
#pragma once

#include "glview/mesh.h"

#include <cstddef>
#include <vector>

// The numbers of the triangles of g that do not face the way their first vertex's normal points
// (a triangle faces the side from which its vertices run counter-clockwise); empty when all do.
inline std::vector<std::size_t> TrianglesFacingAwayFromTheirNormal(const GLMesh &g) {
    std::vector<std::size_t> away;
    for (std::size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
        const MeshVertex &a = g.vertices[g.triangles[t]], &b = g.vertices[g.triangles[t + 1]],
                         &c = g.vertices[g.triangles[t + 2]];
        const double ux = b.p.x - a.p.x, uy = b.p.y - a.p.y, uz = b.p.z - a.p.z;
        const double vx = c.p.x - a.p.x, vy = c.p.y - a.p.y, vz = c.p.z - a.p.z;
        const double facing =
            (uy * vz - uz * vy) * a.n.x + (uz * vx - ux * vz) * a.n.y + (ux * vy - uy * vx) * a.n.z;
        if (!(facing > 0.0)) away.push_back(t / 3);
    }
    return away;
}
