// Objects as meshes of the OpenGL viewer's scene. Two routes: the furniture route (types 0 to 5,
// the free-form object among them) records each mini-face as it is, as a smooth-coloured mesh
// (Mesh_CreateFurn, results mesh on) or as flat polygons coloured per mini-face (Poly_CreateFurn,
// results mesh off); the form route (Mesh_CreateObjt) sends every other form to the builder of its
// type, which rebuilds one mesh of shared vertices from the corners of its mini-faces, with a
// normal at every vertex. Both record each surface twice, the upper colour (cUP) on the front pass
// and the lower colour (cDN) on the back pass, or the results of the mini-faces' two sides.
//
// The viewer calls both routes once per object when it builds its scene; every object is recorded
// by one route only.
#pragma once

#include "glview/mesh.h"

#include <cstdint>

// The form route: the mesh builder of object i's type (none for types 0 to 5, which the furniture
// route records, and for the measuring object).
void Mesh_CreateObjt(MeshRecorder &rec, int32_t i);

// The furniture route: object i of type 0 to 5 (visible) as a mesh of its mini-faces' corners,
// each mini-face coloured flat from its own results.
void Mesh_CreateFurn(MeshRecorder &rec, int32_t i);
// The same mesh for the free forms of the form route (free mesh 13, pendentive 15), drawn when the
// object is visible and its use code is 0.
void Mesh_CreateFree(MeshRecorder &rec, int32_t i);
// Object i of type 0 to 5 as flat polygons, one a mini-face side, in the colour of its results (or
// cUP and cDN); a table's four legs as lines 2 pixels wide.
void Poly_CreateFurn(MeshRecorder &rec, int32_t i);

// The smooth forms (meshforms.cpp), called by Mesh_CreateObjt.
void Mesh_CreateQuadric(MeshRecorder &rec, int32_t i);    // type 12
void Mesh_CreateRevolution(MeshRecorder &rec, int32_t i); // types 6, 7, 8, 9 and 16
void Mesh_CreateDish(MeshRecorder &rec, int32_t i);       // type 14
void Mesh_CreateCrossVault(MeshRecorder &rec, int32_t i); // type 10
void Mesh_CreateCros2Vault(MeshRecorder &rec, int32_t i); // type 11
