// Faces and openings as meshes for the OpenGL viewer, in two forms. Without the results mesh
// (myGLparam[3] 0) each face is a flat two-sided polygon, triangulated with its openings cut out,
// and each opaque or glazed opening a polygon of its own (Poly_CreateFace, Poly_CreateHole). With
// it, each face and opaque opening is cut into the cells of its face's calculation grid (MeshFace), whose
// points carry the calculated light as display colours (Mesh_CreateFace, Mesh_CreateHole).
//
// Both forms put a face's upper colour (colUP) on the side its plane normal points to and its
// lower colour (colDN) on the other. The viewer calls them once per element when it builds its
// scene, faces first, in table order.
#pragma once

#include "glview/mesh.h"
#include "support/colour.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Records face f as two sides of triangles with its openings cut out: nothing for a hidden face or
// a calculation grid (use 1 or 2).
void Poly_CreateFace(MeshRecorder &rec, int32_t f);
// Records opaque hole h (colour word below 0) of a visible face, both sides in its own colour, and
// glazed hole h (above 0) of a visible face that is no calculation grid in its glass colour; a
// void hole stays open.
void Poly_CreateHole(MeshRecorder &rec, int32_t h);

// The cell mesh of one face or hole. Lists numbered from 1 (entry 0 holds nothing): points in world
// centimetres, each unique within 0.01 cm (EqualPt3D); the point numbers of all polygons one after
// the other; starts[p] the first index position of polygon p and starts[polygons + 1] = index count
// + 1; with colours, two display colours a point: entry 2v - 1 on the face's upper side (side 0),
// entry 2v on its lower side (side 1). Every polygon lists its points clockwise as seen from the
// side the face's normal points to.
struct FaceMesh {
    std::vector<Point3D> points;
    std::vector<int32_t> indices;
    std::vector<int32_t> starts;
    std::vector<CGDC> colours;  // empty without colours
    std::vector<float> weights; // cells that gave each point light (working data)
    int32_t polygons = 0;
    int32_t indexCount = 0;
    int32_t pointCount = 0;
    // Finding an equal point: buckets of the face-plane coordinates.
    std::unordered_map<uint64_t, int32_t> lookup;
};

// Builds the cell mesh of element e (a face number, or minus a hole number, meshed on its owner
// face's grid) into *mesh (cleared first), with colours when asked. A cell of the grid that
// belongs to the face (FaceMask not 0) and lies wholly inside the element is one quadrilateral of
// its four corners; a cell the element's outline (or, for a face, an opening's) crosses is the part
// of it inside the element, in triangles. 1 when built (no cells without result grids); 0 when
// memory ran out.
int32_t MeshFace(int32_t e, FaceMesh *mesh, bool withColours);

// Records face f as its cell mesh, both sides, coloured by the results when they are shown: 1 when
// recorded or not to be recorded, also when the result grids cannot be built; 0 when memory ran out.
int32_t Mesh_CreateFace(MeshRecorder &rec, int32_t f);
// Records opaque hole h as its cell mesh (a glazed one as Poly_CreateHole does): 1 when recorded
// or not to be recorded; 0 when the result grids cannot be built or memory ran out.
int32_t Mesh_CreateHole(MeshRecorder &rec, int32_t h);

// The result meshes build missing result grids once: after a build failed (its alert shown once)
// they do not try again until this is called (the viewer calls it when the model changes).
void MeshGrids_Retry();
